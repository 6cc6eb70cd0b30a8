/*
 * Decodes a PICT stream and draws it step by step through a QPainter. ReadPictHeader finds the
 * version, the coordinate space and the first opcode; PlayPict then calls Player::Next until the
 * end opcode, the opcode limit or the end of the data. Next either changes the State that later
 * opcodes draw with, or reads a shape, line, text or bitmap and draws it through Begin, which sets
 * up the painter anew. Each opcode must consume exactly its own data, since nothing else marks
 * where the next begins; EndOfData thrown at any depth ends the playing.
 */
#include "pictures/PictPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include "codepages/RVCodePage.h"
#include "codepages/SymbolFont.h"

namespace pictures::pict {

namespace {

// Raised when an opcode's data runs past the end of the picture: the drawing stops there.
struct EndOfData {};

// Big-endian reading within the picture.
class Reader {
 public:
  // The span is not copied, so the picture's bytes must outlive the reader. Throughout, pos_ stays
  // at or below the size, which keeps Left() from wrapping round.
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::size_t Pos() const { return pos_; }
  std::size_t Left() const { return bytes_.size() - pos_; }
  void Seek(std::size_t pos) {
    if (pos > bytes_.size()) throw EndOfData{};
    pos_ = pos;
  }
  void Skip(std::size_t n) {
    // Comparing with Left() instead of adding n to pos_ first means that a huge length from the
    // file cannot overflow the sum.
    if (n > Left()) throw EndOfData{};
    pos_ += n;
  }
  // Returns a view into the picture, not a copy, and moves past it. The other reads are built on
  // this one, so they share its bounds check.
  std::span<const std::uint8_t> Bytes(std::size_t n) {
    if (n > Left()) throw EndOfData{};
    const auto out = bytes_.subspan(pos_, n);
    pos_ += n;
    return out;
  }
  std::uint8_t U8() { return Bytes(1)[0]; }
  std::int8_t I8() { return static_cast<std::int8_t>(U8()); }
  std::uint16_t U16() {
    const auto b = Bytes(2);
    return static_cast<std::uint16_t>((b[0] << 8) | b[1]);
  }
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  std::uint32_t U32() {
    // The high word is read in a statement of its own because C++ does not fix the order in which
    // the operands of | are evaluated.
    const std::uint32_t high = U16();
    return (high << 16) | U16();
  }
  // QuickDraw rectangles are top, left, bottom, right; points are v, h.
  QRectF Rect() {
    // Declarators in one statement are evaluated left to right, so the four reads keep the file's
    // order. The result may have a negative width or height; At() normalizes it before drawing.
    const double top = I16(), left = I16(), bottom = I16(), right = I16();
    return QRectF(QPointF(left, top), QPointF(right, bottom));
  }
  QPointF Point() {
    // v comes first in the file, so it is read before h; as two arguments of one call the reads
    // would have no fixed order.
    const double v = I16();
    return QPointF(I16(), v);
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// Only opcodes handled by name in Next are listed. Shape opcodes are worked out from their digits
// there, and the rest go to SkipData.
enum Op : std::uint16_t {
  NOP = 0x00, Clip = 0x01, BkPat = 0x02, TxFont = 0x03, TxFace = 0x04, TxMode = 0x05, SpExtra = 0x06,
  PnSize = 0x07, PnMode = 0x08, PnPat = 0x09, FillPat = 0x0A, OvSize = 0x0B, Origin = 0x0C, TxSize = 0x0D,
  FgColor = 0x0E, BkColor = 0x0F, TxRatio = 0x10, VersionOp = 0x11, BkPixPat = 0x12, PnPixPat = 0x13,
  FillPixPat = 0x14, RGBFgCol = 0x1A, RGBBkCol = 0x1B, Line = 0x20, LineFrom = 0x21, ShortLine = 0x22,
  ShortLineFrom = 0x23, LongText = 0x28, DHText = 0x29, DVText = 0x2A, DHDVText = 0x2B, FontName = 0x2C,
  BitsRect = 0x90, BitsRgn = 0x91, PackBitsRect = 0x98, PackBitsRgn = 0x99, DirectBitsRect = 0x9A,
  DirectBitsRgn = 0x9B, ShortComment = 0xA0, LongComment = 0xA1, OpEndPic = 0xFF, HeaderOp = 0x0C00,
};

// The five ways QuickDraw draws a shape, in the order of the opcodes of each shape kind.
enum class Verb { Frame, Paint, Erase, Invert, Fill };

// Next casts the opcode's high digit less 3 to this type, so the order must stay as it is: 0x30 is
// Rect, 0x50 is Oval, 0x80 is Rgn.
enum class Shape { Rect, RRect, Oval, Arc, Poly, Rgn };

// Pattern transfer modes (pen modes); the source modes 0-3 behave alike for a pattern.
enum Mode { patCopy = 8, patOr = 9, patXor = 10, patBic = 11, notPatCopy = 12, notPatOr = 13, notPatXor = 14,
            notPatBic = 15 };

using Pattern = std::array<std::uint8_t, 8>;
// These names describe bits, not colours: all bits set paints solid in the foreground colour, and
// all bits clear paints solid background or nothing, depending on the mode.
constexpr Pattern kBlack = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr Pattern kWhite = {};

// Bitmaps larger than this are not decoded.
constexpr std::int64_t kMaxBitmapPixels = 64 * 1024 * 1024;
// Stands in when the picture has set no text size, or one of zero or less.
constexpr int kDefaultTextSize = 12;
constexpr double kMaxCachedGlyphPixels = 1024;
constexpr double kMinGlyphPixels = 1;
// Glyphs stretched more than this in one direction go as outlines too.
constexpr double kMaxGlyphStretch = 16;

// The eight colours of the first QuickDraw (FgColor, BkColor).
QColor OldColor(std::uint32_t value) {
  switch (value) {
    case 30: return Qt::white;
    case 69: return Qt::yellow;
    case 137: return Qt::magenta;
    case 205: return Qt::red;
    case 273: return Qt::cyan;
    case 341: return Qt::green;
    case 409: return Qt::blue;
    default: return Qt::black;
  }
}

// The Mac's standard font numbers, as the installed fonts that stand in for them.
QString FontForNumber(int number) {
  switch (number) {
    case 2: case 20: return QStringLiteral("Times New Roman");  // New York, Times
    case 4: case 22: return QStringLiteral("Courier New");      // Monaco, Courier
    case 23: return QStringLiteral("Symbol");
    default: return QStringLiteral("Arial");                     // Chicago, Geneva, Helvetica …
  }
}

QString InstalledFontName(const QString& macName) {
  static const std::map<QString, QString> kTwins = {
      {QStringLiteral("Times"), QStringLiteral("Times New Roman")},
      {QStringLiteral("New York"), QStringLiteral("Times New Roman")},
      {QStringLiteral("Helvetica"), QStringLiteral("Arial")},
      {QStringLiteral("Geneva"), QStringLiteral("Arial")},
      {QStringLiteral("Chicago"), QStringLiteral("Arial")},
      {QStringLiteral("Courier"), QStringLiteral("Courier New")},
      {QStringLiteral("Monaco"), QStringLiteral("Courier New")},
  };
  // The match is exact and case-sensitive; a name without a twin is passed on unchanged, so a font
  // that happens to be installed under it is used.
  const auto twin = kTwins.find(macName);
  return twin != kTwins.end() ? twin->second : macName;
}

bool IsSymbolFont(const QString& name) { return name.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0; }

// PackBits: a count byte n, then n + 1 bytes as they are (n < 128) or one byte repeated
// 257 - n times (n > 128); 128 is nothing. `unit` is 2 for runs of 16-bit pixels.
std::vector<std::uint8_t> UnpackBits(std::span<const std::uint8_t> in, std::size_t want, std::size_t unit) {
  std::vector<std::uint8_t> out;
  // The result has exactly `want` bytes whatever the input holds: short data is padded with zeros
  // and an overlong run is cut, so that callers can index a whole row. With unit 1, the bytes 2,
  // 7, 8, 9, 254, 5 unpack to 7, 8, 9 and then 5 three times, as 257 - 254 = 3.
  out.reserve(want);
  std::size_t i = 0;
  while (i < in.size() && out.size() < want) {
    const std::uint8_t n = in[i++];
    if (n < 128) {
      const std::size_t count = (std::size_t{n} + 1) * unit;
      for (std::size_t k = 0; k < count && i < in.size(); ++k) out.push_back(in[i++]);
    } else if (n > 128) {
      // A repeat needs one whole unit to copy; if the input ends inside it, the row ends here.
      if (i + unit > in.size()) break;
      const std::size_t count = 257 - std::size_t{n};
      for (std::size_t k = 0; k < count; ++k)
        for (std::size_t u = 0; u < unit; ++u) out.push_back(in[i + u]);
      i += unit;
    }
  }
  // A literal or repeat run may have gone past `want`, since the loop tests the size only between
  // runs.
  out.resize(want, 0);
  return out;
}

// A QuickDraw region: its bounding box and, beyond 10 bytes, rows of inversion points.
QRegion ReadRegion(Reader& in) {
  // The size counts its own two bytes and the eight of the box, so 10 is the least possible and
  // means a plain rectangle.
  const std::uint16_t size = in.U16();
  if (size < 10) throw EndOfData{};
  const QRectF box = in.Rect();
  const QRect bounds = box.toRect();
  if (size == 10) {
    return QRegion(bounds.normalized());
  }
  // A reader of its own confines the rows to this region, and leaves the outer reader just past it
  // even if the end marks are missing.
  Reader data(in.Bytes(size - 10u));
  // Each row lists the x positions where the region's inside flips compared with the row
  // above; the spans between the flipped positions hold until the next row.
  std::vector<int> flips;
  // Say row 10 lists 0 and 20, row 15 lists 5 and 10, and row 30 lists 0, 5, 10 and 20. From y 10
  // to 14 the span is 0 to 19; from 15 to 29 the flips are 0, 5, 10, 20, giving 0 to 4 and 10 to
  // 19; row 30 cancels all four and the region ends.
  std::vector<QRect> rects;
  int previousY = bounds.top();
  constexpr std::int16_t kEnd = 0x7FFF;
  while (data.Left() >= 2) {
    const std::int16_t y = data.I16();
    if (y == kEnd) break;
    // The spans gathered so far are emitted before this row's flips are applied, because they
    // describe the band above it. QRect takes its corners inclusively, hence the - 1 on both right
    // and bottom.
    for (std::size_t i = 0; i + 1 < flips.size(); i += 2)
      if (y > previousY && flips[i + 1] > flips[i])
        rects.emplace_back(QPoint(flips[i], previousY), QPoint(flips[i + 1] - 1, y - 1));
    while (data.Left() >= 2) {
      const std::int16_t x = data.I16();
      if (x == kEnd) break;
      // The list is kept sorted, so neighbours pair up as start and end of a span. A position
      // already present is removed, since flipping twice restores the outside.
      const auto at = std::lower_bound(flips.begin(), flips.end(), x);
      if (at != flips.end() && *at == x) flips.erase(at);
      else flips.insert(at, x);
    }
    previousY = y;
  }
  QRegion region;
  region.setRects(rects.data(), static_cast<int>(rects.size()));
  return region;
}

// What state opcodes set and drawing opcodes use. The pen and text locations are kept as the
// picture gives them, with the origin taken off only at drawing, whereas the clip already has it
// taken off.
struct State {
  QPointF penLocation;
  QPointF textLocation;
  QSizeF penSize{1, 1};
  // Kept within patCopy to notPatBic, 8 to 15, which PatternBrush relies on when it takes 4 off
  // the inverted modes.
  int penMode = patCopy;
  Pattern penPattern = kBlack, fillPattern = kBlack, backPattern = kWhite;
  QColor foreground = Qt::black, background = Qt::white;
  QSizeF ovalSize;
  QPointF origin;
  int fontNumber = 0;
  int textFace = 0;
  int textSize = 0;
  QSizeF textRatio{1, 1};
  std::optional<QPainterPath> clip;  // in picture coordinates
};

// Holds the drawing state between opcodes and borrows the painter, which must outlive it. The
// constructor saves the painter once and the destructor restores it; Begin swaps that saved level
// for a new one, so the two stay balanced.
class Player {
 public:
  Player(QPainter& painter, const QRectF& target, const PictHeader& header)
      : painter_(painter), version_(header.version) {
    const QRectF& space = header.space;
    // A space without width or height is drawn unscaled in that direction, which avoids a division
    // by zero.
    const double sx = space.width() != 0 ? target.width() / space.width() : 1;
    const double sy = space.height() != 0 ? target.height() / space.height() : 1;
    // Qt applies the leftmost factor first: move the space to zero, scale, move to the target,
    // then apply the caller's own transform. With a space of 100 x 50 at (0, 0) and a target of
    // 200 x 100 at (10, 10), the point (100, 50) becomes (210, 110) before the caller's transform.
    toTarget_ = QTransform::fromTranslate(-space.left(), -space.top()) * QTransform::fromScale(sx, sy) *
                QTransform::fromTranslate(target.left(), target.top()) * painter.transform();
    painter_.save();
    painter_.setClipRect(target, Qt::IntersectClip);
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
  }
  ~Player() { painter_.restore(); }

  // Plays from the reader's position; returns false at the end of the picture.
  bool Next(Reader& in);

 private:
  std::uint16_t ReadOpcode(Reader& in) {
    if (version_ == 1) return in.U8();
    // Version 2 opcodes begin at even offsets from the start of the picture, so a pad byte follows
    // data of odd length. Version 1 opcodes are single bytes without padding.
    if (in.Pos() % 2) in.Skip(1);
    return in.U16();
  }
  void SkipData(Reader& in, std::uint16_t op);

  // Takes picture coordinates to those of toTarget_ by removing the current origin. It must be
  // applied exactly once to each point; DrawShape clears the origin for polygon frames for that
  // reason.
  QPointF At(QPointF p) const { return p - state_.origin; }
  QRectF At(const QRectF& r) const { return r.normalized().translated(-state_.origin); }
  void Begin(const QPainterPath& clipExtra = {});
  QBrush PatternBrush(const Pattern& pattern, int mode) const;
  void FillPath(const QPainterPath& path, const Pattern& pattern, int mode);
  void Draw(Verb verb, const QPainterPath& area, const QPainterPath& frame);
  void DrawShape(Shape shape, Verb verb);
  void LineTo(QPointF to);
  void Text(Reader& in, QPointF location);
  void Bits(Reader& in, std::uint16_t op);
  static void SkipPixPat(Reader& in, Pattern& pattern);
  static std::vector<QRgb> ColorTable(Reader& in);

  QPainter& painter_;
  int version_;
  QTransform toTarget_;
  State state_;
  // Names given by FontName opcodes, by font number; Text prefers them to the standard numbers.
  std::map<int, QString> fontNames_;
  // The last shape of each kind, kept because the "same" opcodes draw it again without repeating
  // its data.
  QRectF lastRect_, lastRRect_, lastOval_, lastArc_;
  double arcStart_ = 0, arcAngle_ = 0;
  std::vector<QPointF> lastPoly_;
  QRegion lastRgn_;
};

// Must come before each drawing step: it drops the clip, transform, pen and composition mode of
// the step before and applies the current ones. Clips can only be narrowed with IntersectClip, so
// returning to the saved state is what lets a later Clip opcode widen the drawing area again.
void Player::Begin(const QPainterPath& clipExtra) {
  painter_.restore();
  painter_.save();
  // This replaces the painter's transform instead of adding to it, as toTarget_ already contains
  // the caller's.
  painter_.setTransform(toTarget_);
  if (state_.clip) painter_.setClipPath(*state_.clip, Qt::IntersectClip);
  if (!clipExtra.isEmpty()) painter_.setClipPath(clipExtra, Qt::IntersectClip);
  // Fills must not get an outline of their own; Text sets a pen after this.
  painter_.setPen(Qt::NoPen);
}

// A pattern's set bits take the foreground colour, its clear bits the background (copy
// modes) or nothing (or modes); bic modes paint the background where bits are set.
QBrush Player::PatternBrush(const Pattern& pattern, int mode) const {
  const bool inverse = mode >= notPatCopy;
  // The inverted modes lie 4 above their plain partners, so notPatOr (13) is treated as patOr (9)
  // with the bits flipped.
  const int base = inverse ? mode - 4 : mode;
  QColor set = base == patBic ? state_.background : state_.foreground;
  QColor clear = base == patCopy ? state_.background : QColor(Qt::transparent);
  // FillPath combines by exclusive or, and white flips all the colour bits of what lies beneath;
  // clear bits leave it alone.
  if (base == patXor) {
    set = Qt::white;
    clear = Qt::transparent;
  }
  Pattern bits = pattern;
  if (inverse)
    for (auto& b : bits) b = static_cast<std::uint8_t>(~b);
  // Solid patterns become plain brushes, so the tile is built only for mixed bits. A blank pattern
  // in an or mode gives NoBrush, which tells FillPath that there is nothing to draw.
  if (bits == kBlack) return QBrush(set);
  if (bits == kWhite) return clear.alpha() == 0 ? QBrush(Qt::NoBrush) : QBrush(clear);
  // The tile is 8 x 8 picture units and scales with the drawing. The highest bit of each byte is
  // the leftmost pixel, and the first byte is the top row.
  QImage tile(8, 8, QImage::Format_ARGB32);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) tile.setPixelColor(x, y, (bits[static_cast<std::size_t>(y)] >> (7 - x)) & 1 ? set : clear);
  return QBrush(tile);
}

void Player::FillPath(const QPainterPath& path, const Pattern& pattern, int mode) {
  const QBrush brush = PatternBrush(pattern, mode);
  if (brush.style() == Qt::NoBrush) return;
  Begin();
  const int base = mode >= notPatCopy ? mode - 4 : mode;
  // Set after Begin, which would otherwise undo it, and gone again at the next Begin.
  if (base == patXor) painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter_.fillPath(path, brush);
}

// `area` is the whole shape and `frame` only its outline; Frame uses the second and the other
// verbs the first, so a caller may leave the unused one empty.
void Player::Draw(Verb verb, const QPainterPath& area, const QPainterPath& frame) {
  switch (verb) {
    case Verb::Frame: FillPath(frame, state_.penPattern, state_.penMode); break;
    case Verb::Paint: FillPath(area, state_.penPattern, state_.penMode); break;
    case Verb::Erase: FillPath(area, state_.backPattern, patCopy); break;
    // With all bits set, patXor yields a solid white brush, which inverts what is underneath
    // whatever the current colours are.
    case Verb::Invert: FillPath(area, kBlack, patXor); break;
    case Verb::Fill: FillPath(area, state_.fillPattern, patCopy); break;
  }
}

// The pen hangs below and to the right of the path it follows, so a frame lies inside
// its shape: the shape less the shape shrunk by the pen size.
void Player::DrawShape(Shape shape, Verb verb) {
  const QSizeF pen = state_.penSize;
  const bool noPen = pen.width() <= 0 || pen.height() <= 0;
  // Only framing needs a pen; the other verbs go on, even with a pen of size zero.
  if (verb == Verb::Frame && noPen) return;
  QPainterPath area, inner;
  const auto shrunk = [&](const QRectF& r) { return r.adjusted(pen.width(), pen.height(), -pen.width(), -pen.height()); };
  switch (shape) {
    case Shape::Rect: {
      const QRectF r = At(lastRect_);
      area.addRect(r);
      // A rectangle from (10, 10) to (50, 30) with a 1 x 1 pen leaves an inner one from (11, 11)
      // to (49, 29). If the pen is too thick for the shape, the shrunk rectangle is not valid,
      // `inner` stays empty and the frame fills the whole shape.
      if (shrunk(r).isValid()) inner.addRect(shrunk(r));
      break;
    }
    case Shape::RRect: {
      const QRectF r = At(lastRRect_);
      // The file gives the full width and height of the corner oval, while Qt takes radii. The
      // inner corners lose the pen size too, down to square.
      const double rx = state_.ovalSize.width() / 2, ry = state_.ovalSize.height() / 2;
      area.addRoundedRect(r, rx, ry);
      if (shrunk(r).isValid())
        inner.addRoundedRect(shrunk(r), std::max(0.0, rx - pen.width()), std::max(0.0, ry - pen.height()));
      break;
    }
    case Shape::Oval: {
      const QRectF r = At(lastOval_);
      area.addEllipse(r);
      if (shrunk(r).isValid()) inner.addEllipse(shrunk(r));
      break;
    }
    case Shape::Arc: {
      // QuickDraw measures angles clockwise from twelve o'clock, Qt anticlockwise from three.
      const QRectF r = At(lastArc_);
      // A start of 0 and an angle of 90 become 90 and -90: from twelve o'clock clockwise to three.
      const double start = 90 - arcStart_, span = -arcAngle_;
      area.moveTo(r.center());
      area.arcTo(r, start, span);
      area.closeSubpath();
      if (shrunk(r).isValid()) {
        inner.moveTo(r.center());
        inner.arcTo(shrunk(r), start, span);
        inner.closeSubpath();
      }
      if (verb == Verb::Frame) {
        // Only the curved edge of an arc is framed.
        QPainterPath ring;
        ring.addEllipse(r);
        if (shrunk(r).isValid()) ring.addEllipse(shrunk(r));
        ring.setFillRule(Qt::OddEvenFill);
        // Cutting the ring of two ellipses with the wedge leaves the curved band without the two
        // straight sides that a shrunken wedge would add.
        Draw(verb, {}, ring.intersected(area));
        return;
      }
      break;
    }
    case Shape::Poly: {
      if (lastPoly_.size() < 2) return;
      QPolygonF polygon;
      for (const QPointF& p : lastPoly_) polygon << At(p);
      area.addPolygon(polygon);
      area.closeSubpath();
      area.setFillRule(Qt::OddEvenFill);
      if (verb == Verb::Frame) {
        const QPointF saved = state_.penLocation;
        // A polygon's frame is drawn as pen strokes from point to point, with no closing side
        // unless the points themselves return to the start. The points have had the origin removed
        // already and LineTo would remove it again, so it is zero meanwhile. LineTo also moves the
        // pen, so both are put back afterwards.
        const QPointF origin = state_.origin;
        state_.origin = {};
        state_.penLocation = polygon.front();
        for (int i = 1; i < polygon.size(); ++i) LineTo(polygon[i]);
        state_.penLocation = saved;
        state_.origin = origin;
        return;
      }
      break;
    }
    case Shape::Rgn: {
      QPainterPath region;
      region.addRegion(lastRgn_.translated(-state_.origin.toPoint()));
      area = region;
      if (verb == Verb::Frame) {
        // A point is inside the frame's inner edge if the region also covers the points a pen's
        // width to either side and a pen's height above and below. Intersecting with the four
        // shifted copies keeps just those points.
        const QRegion in = lastRgn_.intersected(lastRgn_.translated(static_cast<int>(pen.width()), 0))
                               .intersected(lastRgn_.translated(-static_cast<int>(pen.width()), 0))
                               .intersected(lastRgn_.translated(0, static_cast<int>(pen.height())))
                               .intersected(lastRgn_.translated(0, -static_cast<int>(pen.height())));
        inner.addRegion(in.translated(-state_.origin.toPoint()));
      }
      break;
    }
  }
  Draw(verb, area, area.subtracted(inner));
}

// A line drawn with a pen of w x h covers what the pen's rectangle sweeps from one end to
// the other: the convex hull of the two rectangles.
void Player::LineTo(QPointF to) {
  const QPointF from = At(state_.penLocation);
  const QPointF end = At(to);
  // The pen moves before the size is tested, so that with an empty pen a following LineFrom still
  // starts from the right place.
  state_.penLocation = to;
  const double w = state_.penSize.width(), h = state_.penSize.height();
  if (w <= 0 || h <= 0) return;
  std::vector<QPointF> points;
  // The hull is found by the monotone chain method over the eight corners. A line from (0, 0) to
  // (10, 0) with a 1 x 1 pen gives the rectangle from (0, 0) to (11, 1), and a line of no length
  // gives one pen-sized dot.
  for (const QPointF& p : {from, end})
    for (const QPointF& corner : {QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h)}) points.push_back(p + corner);
  // Both passes below depend on this order, by x and then y.
  std::sort(points.begin(), points.end(), [](QPointF a, QPointF b) { return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y()); });
  const auto cross = [](QPointF o, QPointF a, QPointF b) {
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
  };
  std::vector<QPointF> hull(points.size() * 2);
  // The first pass builds one side of the hull from left to right. A cross product of zero or less
  // marks a point that is inside, in line or repeated, and it is dropped.
  std::size_t k = 0;
  for (const QPointF& p : points) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  // The second pass returns from right to left; `lower` keeps it from removing points that the
  // first pass settled.
  for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // The last point repeats the first, so it is left off; closeSubpath joins the ends.
  hull.resize(k > 0 ? k - 1 : 0);
  QPainterPath path;
  path.addPolygon(QPolygonF(QList<QPointF>(hull.begin(), hull.end())));
  path.closeSubpath();
  FillPath(path, state_.penPattern, state_.penMode);
}

void Player::Text(Reader& in, QPointF location) {
  const std::uint8_t count = in.U8();
  // The characters are consumed before any return, so the reader stands at the next opcode even
  // when nothing is drawn.
  const auto bytes = in.Bytes(count);
  // This is where the text starts, not where it ends: DHText, DVText and DHDVText count their
  // offsets from the start of the previous text. An empty text moves it too.
  state_.textLocation = location;
  if (count == 0) return;
  QString face = fontNames_.count(state_.fontNumber) ? InstalledFontName(fontNames_[state_.fontNumber])
                                                     : FontForNumber(state_.fontNumber);
  QString text;
  const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (IsSymbolFont(face)) {
    // Symbol's codes are its own glyphs: shown as the characters they draw, in any font.
    for (const char c : raw) text += QChar(richdoc::SymbolFontCharacter(static_cast<std::uint8_t>(c)));
    // The characters are Unicode now, so they need a font with ordinary encoding.
    face = QStringLiteral("Times New Roman");
  } else {
    text = QString::fromStdU16String(richdoc::CodePageToUtf16(raw, richdoc::kMacRomanCodePage));
  }
  const double size = state_.textSize > 0 ? state_.textSize : kDefaultTextSize;
  // The vertical ratio goes into the font size and only what is left of the horizontal one into a
  // scale. Size 12 with ratios 1 wide and 2 high becomes a 24-unit font scaled by 0.5 across.
  const double ySize = size * state_.textRatio.height();
  QFont font(face);
  // The size is in picture units; the transform set by Begin brings it to the device.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(std::clamp(ySize, 1.0, 2000.0)))));
  font.setBold(state_.textFace & 1);
  font.setItalic(state_.textFace & 2);
  font.setUnderline(state_.textFace & 4);
  if (state_.textFace & 32) font.setStretch(QFont::Condensed);
  if (state_.textFace & 64) font.setStretch(QFont::Expanded);
  Begin();
  painter_.setFont(font);
  painter_.setPen(state_.foreground);
  const QPointF at = At(location);
  const double xRatio = state_.textRatio.height() != 0 ? state_.textRatio.width() / state_.textRatio.height() : 1;
  // Moving the origin to the text first makes the horizontal scale stretch the letters without
  // shifting where they start.
  painter_.translate(at);
  if (std::abs(xRatio - 1) > 1e-6 && xRatio > 0) painter_.scale(xRatio, 1);
  // Qt's glyph cache fails on glyphs of thousands of pixels and on glyphs squeezed flat (a
  // damaged size, ratio or frame asks for them): those are filled as outlines, and text less
  // than a pixel high is not drawn at all.
  const QTransform device = painter_.transform();
  // These are the lengths of a unit step along x and y after the transform, so they hold for a
  // rotated painter too. A 12-unit font at scale 0.05 is 0.6 pixels high and is left out; at scale
  // 100 it is 1200 and goes as outlines.
  const double xScale = std::hypot(device.m11(), device.m12()), yScale = std::hypot(device.m21(), device.m22());
  if (font.pixelSize() * std::min(xScale, yScale) < kMinGlyphPixels) return;
  if (font.pixelSize() * std::max(xScale, yScale) > kMaxCachedGlyphPixels ||
      std::max(xScale, yScale) > kMaxGlyphStretch * std::min(xScale, yScale)) {
    QPainterPath outline;
    outline.addText(QPointF(0, 0), font, text);
    painter_.fillPath(outline, state_.foreground);
    return;
  }
  painter_.drawText(QPointF(0, 0), text);
}

std::vector<QRgb> Player::ColorTable(Reader& in) {
  in.Skip(4);  // seed
  const std::uint16_t flags = in.U16();
  // The file stores the last index, not the count, so there is at least one entry and at most
  // 65536.
  const std::uint16_t last = in.U16();
  std::vector<QRgb> colors(std::size_t{last} + 1, qRgb(0, 0, 0));
  for (std::size_t i = 0; i <= last; ++i) {
    const std::uint16_t value = in.U16();
    // Components have 16 bits, of which the upper eight are kept.
    const int r = in.U16() >> 8, g = in.U16() >> 8, b = in.U16() >> 8;
    // Device tables number their entries by position; others give each entry's index.
    const std::size_t index = (flags & 0x8000) ? i : value;
    // An index beyond the table is ignored, and slots that no entry names stay black.
    if (index < colors.size()) colors[index] = qRgb(r, g, b);
  }
  return colors;
}

// Takes the 8-byte pattern that precedes the colour data as the pattern to draw with, and reads
// the rest only to find where the opcode ends.
void Player::SkipPixPat(Reader& in, Pattern& pattern) {
  const std::uint16_t type = in.U16();
  const auto bits = in.Bytes(8);
  std::copy(bits.begin(), bits.end(), pattern.begin());
  if (type == 2) {
    in.Skip(6);  // a dithered RGB colour: its 1-bit pattern stands in for it
    return;
  }
  if (type != 1) return;
  // The upper two bits of the word are flags and do not belong to the row length.
  const std::uint16_t rowBytes = in.U16() & 0x3FFF;
  const QRectF bounds = in.Rect();
  // These are the same 36 bytes that Bits goes through field by field after the bounds.
  in.Skip(36);
  ColorTable(in);
  const int rows = static_cast<int>(bounds.height());
  for (int y = 0; y < rows; ++y) {
    // Rows under 8 bytes are stored plain; longer ones begin with their packed length, in two
    // bytes when rowBytes exceeds 250 and in one otherwise.
    if (rowBytes < 8) {
      in.Skip(rowBytes);
    } else {
      in.Skip(rowBytes > 250 ? in.U16() : in.U8());
    }
  }
}

// BitsRect, BitsRgn, PackBitsRect, PackBitsRgn, DirectBitsRect, DirectBitsRgn.
void Player::Bits(Reader& in, std::uint16_t op) {
  const bool direct = op == DirectBitsRect || op == DirectBitsRgn;
  const bool withRegion = op == BitsRgn || op == PackBitsRgn || op == DirectBitsRgn;
  if (direct) in.Skip(4);  // baseAddr
  // The top bit tells a pixel map, which has further fields and colours, from a plain 1-bit
  // bitmap.
  const std::uint16_t rowWord = in.U16();
  const bool pixMap = direct || (rowWord & 0x8000);
  const std::size_t rowBytes = rowWord & 0x3FFF;
  const QRect bounds = in.Rect().toRect();
  int packType = 0, pixelSize = 1, componentCount = 1;
  std::vector<QRgb> colors = {qRgb(255, 255, 255), qRgb(0, 0, 0)};
  if (pixMap) {
    in.Skip(2);  // pmVersion
    packType = in.U16();
    in.Skip(4 + 8 + 2);  // packSize, hRes, vRes, pixelType
    pixelSize = in.U16();
    componentCount = in.U16();
    in.Skip(2 + 4 + 4 + 4);  // cmpSize, planeBytes, pmTable, pmReserved
    // Direct pixels carry their own colours, so no table follows; reading one would put the reader
    // out of step.
    if (!direct) colors = ColorTable(in);
  }
  const QRectF source = in.Rect();
  const QRectF dest = in.Rect();
  const std::uint16_t mode = in.U16();
  QPainterPath mask;
  // The region comes after the mode and before the pixel rows, so it must be read here although it
  // is used only at the end.
  if (withRegion) mask.addRegion(ReadRegion(in).translated(-state_.origin.toPoint()));
  const int width = bounds.width(), height = bounds.height();
  const bool sane = width > 0 && height > 0 && std::int64_t{width} * height <= kMaxBitmapPixels &&
                    (pixelSize == 1 || pixelSize == 2 || pixelSize == 4 || pixelSize == 8 || pixelSize == 16 ||
                     pixelSize == 32);
  if (!sane) throw EndOfData{};  // the data that follows cannot be measured
  // How one row is stored: BitsRect and BitsRgn never pack, and rows under 8 bytes are not
  // packed either; 32-bit pixels come as their component planes (packType 4) or as RGB
  // triples (packType 2); 16-bit pixels are packed as words.
  if (packType == 0) packType = pixelSize == 32 ? 4 : pixelSize == 16 ? 3 : 0;
  // With rows this short, 32-bit pixels are read unpacked as four bytes each, whatever packType
  // said.
  if (pixelSize == 32 && rowBytes < 8) packType = 1;
  const bool packedOp = op != BitsRect && op != BitsRgn;
  std::size_t rowSize = rowBytes;
  bool packed = packedOp && rowBytes >= 8 && packType != 1;
  // Only the 32-bit plane layout uses this: three planes for red, green and blue, or four with one
  // in front that is passed over.
  const int components = std::clamp(componentCount, 3, 4);
  if (pixelSize == 32 && packType == 2) {
    rowSize = std::size_t(width) * 3;
    packed = false;
  } else if (pixelSize == 32 && packType != 1) {
    // A row 10 pixels wide with four components unpacks to 40 bytes: red starts at 10, green at 20
    // and blue at 30.
    rowSize = std::size_t(width) * static_cast<std::size_t>(components);
  }
  // The pixel loop indexes rows without checks, so the row length must cover the width. Ten 1-bit
  // pixels need (10 + 7) / 8 = 2 bytes; a shorter row ends the drawing.
  const std::size_t needed = pixelSize == 32 && packType == 1 ? std::size_t(width) * 4
                                                              : (std::size_t(width) * static_cast<std::size_t>(pixelSize) + 7) / 8;
  if (pixelSize != 32 && rowSize < needed) throw EndOfData{};
  if (pixelSize == 32 && packType == 1 && rowSize < needed) throw EndOfData{};
  QImage image(width, height, QImage::Format_ARGB32);
  // The mask drops the higher bits of the mode, so 65 counts as srcOr just as 1 does.
  const bool transparentWhite = (mode & 63) == 1 || mode == 36;  // srcOr, transparent
  for (int y = 0; y < height; ++y) {
    std::vector<std::uint8_t> row;
    if (!packed) {
      const auto raw = in.Bytes(rowSize);
      row.assign(raw.begin(), raw.end());
    } else {
      const std::size_t count = rowBytes > 250 ? in.U16() : in.U8();
      // UnpackBits receives only this row's `count` bytes, so a damaged row cannot put the
      // following rows out of step. Its padding guarantees rowSize bytes.
      row = UnpackBits(in.Bytes(count), rowSize, pixelSize == 16 ? 2 : 1);
    }
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const std::size_t ux = static_cast<std::size_t>(x);
      QRgb pixel = 0;
      switch (pixelSize) {
        case 32:
          if (packType != 1 && packType != 2) {
            const std::size_t plane = std::size_t(width), skip = components == 4 ? plane : 0;
            pixel = qRgb(row[skip + ux], row[skip + plane + ux], row[skip + 2 * plane + ux]);
          } else if (packType == 2) {
            pixel = qRgb(row[ux * 3], row[ux * 3 + 1], row[ux * 3 + 2]);
          } else {
            // The first of the four bytes is not a colour and is passed over.
            pixel = qRgb(row[ux * 4 + 1], row[ux * 4 + 2], row[ux * 4 + 3]);
          }
          break;
        case 16: {
          const unsigned v = static_cast<unsigned>((row[ux * 2] << 8) | row[ux * 2 + 1]);
          // Repeats the top bits in the low ones so that the full range is reached: 31 becomes 255
          // and 16 becomes 132.
          const auto five = [](unsigned c) { return static_cast<int>((c << 3) | (c >> 2)); };
          pixel = qRgb(five((v >> 10) & 31), five((v >> 5) & 31), five(v & 31));
          break;
        }
        default: {
          const std::size_t bit = ux * static_cast<std::size_t>(pixelSize);
          const std::uint8_t byte = row[bit / 8];
          // Pixels are packed from the high bits down. With 4 bits each, pixel 3 starts at bit 12,
          // so it is in byte 1 with a shift of 8 - 4 - 4 = 0, the low half.
          const unsigned index = (byte >> (8 - pixelSize - bit % 8)) & ((1u << pixelSize) - 1);
          pixel = index < colors.size() ? colors[index] : qRgb(0, 0, 0);
          // A plain bitmap has no colours of its own: set bits take the current foreground and
          // clear bits the background.
          if (!pixMap) pixel = index ? qRgb(state_.foreground.red(), state_.foreground.green(), state_.foreground.blue())
                                     : qRgb(state_.background.red(), state_.background.green(), state_.background.blue());
          break;
        }
      }
      // srcOr and the transparent mode leave the background's pixels alone.
      line[x] = transparentWhite && (pixel & 0xFFFFFF) == 0xFFFFFF ? 0 : (pixel | 0xFF000000u);
    }
  }
  Begin(mask);
  // The source rectangle is in the bitmap's own coordinates, which need not start at zero, while
  // the image does.
  painter_.drawImage(At(dest), image, source.translated(-bounds.topLeft()));
}

// Moves past an opcode that is not drawn. In the ranges tested first the length comes from the
// opcode itself or from a length field: 0x0200 is followed by 2 * 2 = 4 bytes, for example.
void Player::SkipData(Reader& in, std::uint16_t op) {
  // Reserved opcodes carry their own length where the format gives one.
  if (op >= 0x0100 && op <= 0x7FFF) return in.Skip(static_cast<std::size_t>(op >> 8) * 2);
  // The data starts with a four-byte length that does not count itself.
  if (op >= 0x8100 || (op >= 0x00D0 && op <= 0x00FE)) return in.Skip(in.U32());
  // These start with a two-byte length that does not count itself.
  if ((op >= 0x24 && op <= 0x27) || op == 0x2D || op == 0x2E || op == 0x2F || (op >= 0x92 && op <= 0x97) ||
      (op >= 0x9C && op <= 0x9F) || (op >= 0xA2 && op <= 0xAF))
    return in.Skip(in.U16());
  // These have no data, so the next opcode follows at once.
  if ((op >= 0x17 && op <= 0x19) || op == 0x1C || op == 0x1E || (op >= 0xB0 && op <= 0xCF) ||
      (op >= 0x8000 && op <= 0x80FF))
    return;
  switch (op) {
    case 0x15: case 0x16: return in.Skip(2);
    case 0x1D: case 0x1F: return in.Skip(6);
    default: throw EndOfData{};  // a length nobody can know: nothing after it can be read
  }
}

bool Player::Next(Reader& in) {
  const std::uint16_t op = ReadOpcode(in);
  State& s = state_;
  // Shapes: 0x30 rectangles, 0x40 rounded, 0x50 ovals, 0x60 arcs, 0x70 polygons, 0x80
  // regions; +0-4 the verb, +8-12 the same verb on the last shape of the kind.
  if (op >= 0x30 && op <= 0x8F) {
    // Opcode 0x51 has kind 2 and low digit 1, so it paints an oval; 0x58 frames the last oval
    // again and reads no rectangle.
    const int kind = (op >> 4) - 3;
    const int low = op & 0x0F;
    const bool same = low >= 8;
    const int verb = same ? low - 8 : low;
    const auto shape = static_cast<Shape>(kind);
    if (!same) {
      switch (shape) {
        case Shape::Rect: lastRect_ = in.Rect(); break;
        case Shape::RRect: lastRRect_ = in.Rect(); break;
        case Shape::Oval: lastOval_ = in.Rect(); break;
        case Shape::Arc:
          // The stored arc keeps its rectangle, but the "same" form brings new angles, so those
          // are read in both cases.
          lastArc_ = in.Rect();
          arcStart_ = in.I16();
          arcAngle_ = in.I16();
          break;
        case Shape::Poly: {
          const std::size_t start = in.Pos();
          // The size counts itself and the bounding box, 10 bytes in all; a size of 18 leaves room
          // for two points. The box is read only to pass it.
          const std::uint16_t size = in.U16();
          if (size < 10) throw EndOfData{};
          in.Rect();
          lastPoly_.clear();
          while (in.Pos() + 4 <= start + size) lastPoly_.push_back(in.Point());
          // Seeking to the stated end passes over a remainder too short for a point.
          in.Seek(start + size);
          break;
        }
        case Shape::Rgn: lastRgn_ = ReadRegion(in); break;
      }
    } else if (shape == Shape::Arc) {
      arcStart_ = in.I16();
      arcAngle_ = in.I16();
    }
    // Digits 5 to 7 and 13 to 15 stand for no verb; their data has been consumed by now, and
    // nothing is drawn.
    if (verb <= 4) DrawShape(shape, static_cast<Verb>(verb));
    return true;
  }
  switch (op) {
    case NOP: break;
    case OpEndPic: return false;
    case Clip: {
      QPainterPath clip;
      // The origin of this moment is taken off and the result stored, so a later Origin opcode
      // does not move the clip.
      clip.addRegion(ReadRegion(in).translated(-s.origin.toPoint()));
      s.clip = clip;
      break;
    }
    case BkPat: { const auto b = in.Bytes(8); std::copy(b.begin(), b.end(), s.backPattern.begin()); break; }
    case PnPat: { const auto b = in.Bytes(8); std::copy(b.begin(), b.end(), s.penPattern.begin()); break; }
    case FillPat: { const auto b = in.Bytes(8); std::copy(b.begin(), b.end(), s.fillPattern.begin()); break; }
    case BkPixPat: SkipPixPat(in, s.backPattern); break;
    case PnPixPat: SkipPixPat(in, s.penPattern); break;
    case FillPixPat: SkipPixPat(in, s.fillPattern); break;
    case TxFont: s.fontNumber = in.I16(); break;
    case TxFace: s.textFace = in.U8(); break;
    case TxMode: in.Skip(2); break;
    case SpExtra: in.Skip(4); break;
    case PnSize: {
      const double v = in.I16();
      s.penSize = QSizeF(in.I16(), v);
      break;
    }
    // Source modes 0 to 7 are moved up to the pattern modes, so 1 becomes 9, patOr.
    case PnMode: s.penMode = in.U16() & 0x0F; if (s.penMode < patCopy) s.penMode += patCopy; break;
    case OvSize: {
      const double v = in.I16();
      s.ovalSize = QSizeF(in.I16(), v);
      break;
    }
    case Origin: {
      const double dh = in.I16();
      // The offset adds up over successive opcodes, and h comes before v here, unlike in points.
      s.origin += QPointF(dh, in.I16());
      break;
    }
    case TxSize: s.textSize = in.I16(); break;
    case FgColor: s.foreground = OldColor(in.U32()); break;
    case BkColor: s.background = OldColor(in.U32()); break;
    case TxRatio: {
      const QPointF numerator = in.Point(), denominator = in.Point();
      // A zero denominator or a ratio that is not positive counts as 1, and the rest is held
      // between 0.01 and 100. A ratio of 3 to 2 gives 1.5.
      const auto ratio = [](double n, double d) { return d != 0 && n > 0 ? std::clamp(n / d, 0.01, 100.0) : 1.0; };
      s.textRatio = QSizeF(ratio(numerator.x(), denominator.x()), ratio(numerator.y(), denominator.y()));
      break;
    }
    // The header's version opcode lies before the starting position, so this passes over one that
    // turns up later.
    case VersionOp: in.Skip(version_ == 1 ? 1 : 2); break;
    case RGBFgCol: { const int r = in.U16() >> 8, g = in.U16() >> 8; s.foreground = QColor(r, g, in.U16() >> 8); break; }
    case RGBBkCol: { const int r = in.U16() >> 8, g = in.U16() >> 8; s.background = QColor(r, g, in.U16() >> 8); break; }
    case Line: s.penLocation = in.Point(); LineTo(in.Point()); break;
    case LineFrom: LineTo(in.Point()); break;
    case ShortLine: {
      s.penLocation = in.Point();
      // Short offsets are signed bytes, -128 to 127, with h before v.
      const double dh = in.I8();
      LineTo(s.penLocation + QPointF(dh, in.I8()));
      break;
    }
    case ShortLineFrom: {
      const double dh = in.I8();
      LineTo(s.penLocation + QPointF(dh, in.I8()));
      break;
    }
    case LongText: Text(in, in.Point()); break;
    // Text offsets are unsigned bytes, so they only move right or down.
    case DHText: { const double dh = in.U8(); Text(in, s.textLocation + QPointF(dh, 0)); break; }
    case DVText: { const double dv = in.U8(); Text(in, s.textLocation + QPointF(0, dv)); break; }
    case DHDVText: {
      const double dh = in.U8(), dv = in.U8();
      Text(in, s.textLocation + QPointF(dh, dv));
      break;
    }
    case FontName: {
      const std::size_t length = in.U16();
      // The length covers the font number, the name's own length byte and the name: 8 leaves at
      // most 5 characters. Whatever the name's length says, reading goes on at `end`.
      const std::size_t end = in.Pos() + length;
      const int number = in.I16();
      const std::size_t nameLength = in.U8();
      const auto name = in.Bytes(std::min(nameLength, length >= 3 ? length - 3 : 0));
      fontNames_[number] = QString::fromLatin1(reinterpret_cast<const char*>(name.data()), static_cast<qsizetype>(name.size()));
      in.Seek(end);
      break;
    }
    case BitsRect: case BitsRgn: case PackBitsRect: case PackBitsRgn: case DirectBitsRect: case DirectBitsRgn:
      Bits(in, op);
      break;
    case ShortComment: in.Skip(2); break;
    case LongComment: in.Skip(2); in.Skip(in.U16()); break;
    case HeaderOp: in.Skip(24); break;
    default: SkipData(in, op); break;
  }
  return true;
}

}  // namespace

// Yields nothing for data that is too short, has an empty frame or lacks a known version mark,
// which lets a caller try another starting offset.
std::optional<PictHeader> ReadPictHeader(std::span<const std::uint8_t> bytes) {
  try {
    Reader in(bytes);
    in.Skip(2);  // picSize: the low 16 bits of the size, of no use
    PictHeader header;
    header.frame = in.Rect();
    if (header.frame.width() <= 0 || header.frame.height() <= 0) return std::nullopt;
    header.space = header.frame;
    // Version 1 has the two bytes 0x11 0x01 after the frame. The test may have consumed one or two
    // bytes, so the version 2 check below goes back to offset 10.
    if (in.U8() == 0x11 && in.U8() == 0x01) {
      header.version = 1;
      header.opcodes = in.Pos();
      return header;
    }
    in.Seek(10);
    if (in.U16() != VersionOp || in.U16() != 0x02FF) return std::nullopt;
    header.version = 2;
    // Set before the header opcode is looked at, so the player meets that opcode itself and skips
    // its 24 bytes.
    header.opcodes = in.Pos();
    if (in.U16() == HeaderOp) {
      // An extended header gives the resolution of the coordinates and their source box.
      if (in.I16() == -2) {
        in.Skip(2 + 8);
        const QRectF source = in.Rect();
        // Only `space`, which maps coordinates to the target, changes; `frame` keeps the size. An
        // empty source box is ignored.
        if (source.width() > 0 && source.height() > 0) header.space = source;
      }
    }
    return header;
  } catch (const EndOfData&) {
    return std::nullopt;
  }
}

void PlayPict(QPainter& painter, const QRectF& target, std::span<const std::uint8_t> picture, const PictHeader& header) {
  // Created outside the try block, so the painter is restored when the function ends, whether the
  // playing finished or broke off.
  Player player(painter, target, header);
  Reader in(picture);
  try {
    in.Seek(header.opcodes);
    for (std::size_t played = 0; played < kMaxPictOpcodes && in.Left() > 0; ++played)
      if (!player.Next(in)) break;
  } catch (const EndOfData&) {
    // What was drawn before the damage stays.
  }
}

}  // namespace pictures::pict
