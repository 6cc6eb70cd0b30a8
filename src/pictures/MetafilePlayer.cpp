/*
 * Replays the records of an EMF or WMF picture onto a QPainter, scaled into a target rectangle.
 * PlayEmf and PlayWmf build one Player and feed it the records in file order, which matters
 * because later records draw with the state earlier ones set. State records change dc_, the object
 * table or path_; drawing records become paths, text or images in logical units and end in Emit,
 * Text, Bitmap or FillLogicalRect. These call Prepare, which rebuilds the painter's settings from
 * dc_ so that nothing leaks from one record into the next. While path_ holds a value, shapes are
 * collected there instead of being painted.
 */
#include "pictures/MetafilePlayer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "pictures/Dib.h"
#include "pictures/MetafileRecords.h"

namespace pictures::metafile {

namespace {

// A poly record longer than the record holding it is skipped anyway; this only stops
// absurd counts from allocating before that check.
constexpr std::uint32_t kMaxPoints = 1u << 24;
// The high bit of an object index marks a stock object of the system; without it the index is a
// slot in the file's own table.
constexpr std::uint32_t kStockObject = 0x80000000u;
constexpr double kMaxCachedGlyphPixels = 1024;
constexpr double kMinGlyphPixels = 1;
// Glyphs stretched more than this in one direction go as outlines too.
constexpr double kMaxGlyphStretch = 16;

// The values are the mode numbers stored in the file and count up from 1, so the order of the
// names must not change: MM_ANISOTROPIC has to stay 8.
enum MapMode { MM_TEXT = 1, MM_LOMETRIC, MM_HIMETRIC, MM_LOENGLISH, MM_HIENGLISH, MM_TWIPS, MM_ISOTROPIC, MM_ANISOTROPIC };
// The values overlap: TA_CENTER (6) contains the bit of TA_RIGHT (2), and TA_BASELINE (24)
// contains that of TA_BOTTOM (8). The wider value must be tested first, and as a whole mask.
enum TextAlign : std::uint32_t { TA_UPDATECP = 1, TA_RIGHT = 2, TA_CENTER = 6, TA_BOTTOM = 8, TA_BASELINE = 24 };
enum ExtTextOptions : std::uint32_t { ETO_OPAQUE = 2, ETO_CLIPPED = 4, ETO_PDY = 0x2000 };
// Raster operation codes as the records store them. Bitmap has branches for these; an image that
// comes with a code it has no branch for is painted as a plain copy.
enum Rop : std::uint32_t {
  BLACKNESS = 0x00000042, SRCCOPY = 0x00CC0020, SRCAND = 0x008800C6, SRCPAINT = 0x00EE0086,
  SRCINVERT = 0x00660046, PATCOPY = 0x00F00021, WHITENESS = 0x00FF0062, DSTCOPY = 0x00AA0029,
};
enum RegionMode { RGN_AND = 1, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY };

// Red sits in the lowest byte: 0x000080FF gives red 255, green 128, blue 0. The top byte is
// dropped.
QColor ColorRef(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Kept in logical units, so Text can size the font by the mapping in force when it draws, not the
// one in force when the font was created.
struct FontSpec {
  double height = 0;  // logical units; negative: character height, positive: cell height
  double escapement = 0;  // tenths of a degree, within one turn
  int weight = 400;
  bool italic = false, underline = false, strikeOut = false;
  int charset = 0;
  QString face;
};

// One slot of the object table. The kind tells which of the other fields count: None is an empty
// slot, and Other holds a place for an object that cannot be selected.
struct GdiObject {
  enum Kind { None, Pen, Brush, Font, Other } kind = None;
  Qt::PenStyle penStyle = Qt::SolidLine;
  double penWidth = 0;
  QColor color = Qt::black;
  QBrush brush;
  FontSpec font;
};

// The drawing state that records change and that SaveDc and RestoreDc copy as a whole. Pens,
// brushes and fonts are held by value, so deleting or replacing a table object does not disturb
// what is already selected.
struct Dc {
  int mapMode = MM_TEXT;
  QPointF windowOrg{0, 0}, viewportOrg{0, 0};
  QSizeF windowExt{1, 1}, viewportExt{1, 1};
  QTransform world;
  Qt::PenStyle penStyle = Qt::SolidLine;
  double penWidth = 0;
  QColor penColor = Qt::black;
  QBrush brush{Qt::white};
  FontSpec font;
  QColor textColor = Qt::black, bkColor = Qt::white;
  bool opaqueBackground = true;
  std::uint32_t textAlign = 0;
  Qt::FillRule fillRule = Qt::OddEvenFill;
  // In logical units, so a later change of mapping also changes the place on the page this point
  // stands for.
  QPointF current;
  // Without a value, only the target box clips. Since the path is already mapped, later mapping
  // changes leave it where it is.
  std::optional<QPainterPath> clip;  // in target coordinates
};

// The caller may pass the index with or without the stock bit, since it is masked off here.
// Numbers without a case give an object of kind None, which Select ignores.
GdiObject StockObject(std::uint32_t index) {
  GdiObject o;
  switch (index & ~kStockObject) {
    case 0: o.kind = GdiObject::Brush; o.brush = QBrush(Qt::white); break;
    case 1: o.kind = GdiObject::Brush; o.brush = QBrush(QColor(192, 192, 192)); break;
    case 2: o.kind = GdiObject::Brush; o.brush = QBrush(QColor(128, 128, 128)); break;
    case 3: o.kind = GdiObject::Brush; o.brush = QBrush(QColor(64, 64, 64)); break;
    case 4: o.kind = GdiObject::Brush; o.brush = QBrush(Qt::black); break;
    case 5: o.kind = GdiObject::Brush; o.brush = QBrush(Qt::NoBrush); break;
    case 6: o.kind = GdiObject::Pen; o.color = Qt::white; break;
    case 7: o.kind = GdiObject::Pen; o.color = Qt::black; break;
    case 8: o.kind = GdiObject::Pen; o.penStyle = Qt::NoPen; break;
    // These stock fonts all become the same face with a character height of 13 logical units; the
    // negative sign marks it as character height, not cell height.
    case 10: case 11: case 12: case 13: case 14: case 16: case 17:
      o.kind = GdiObject::Font;
      o.font.height = -13;
      o.font.face = QStringLiteral("Arial");
      break;
    default: break;
  }
  return o;
}

// The low four bits pick the dash pattern; the higher bits, which carry things like caps and
// joins, are masked off. A value without a case is drawn solid.
Qt::PenStyle PenStyle(std::uint32_t style) {
  switch (style & 0x0F) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
  }
}

// The hatch index counts only for style 2. An index past the six patterns falls back to a solid
// fill, which also keeps the array from being read beyond its end.
QBrush BrushOf(std::uint32_t style, QColor color, std::uint32_t hatch) {
  constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                        Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  switch (style) {
    case 0: return QBrush(color);
    case 1: return QBrush(Qt::NoBrush);
    case 2: return QBrush(color, hatch < 6 ? kHatches[hatch] : Qt::SolidPattern);
    default: return QBrush(color);
  }
}

// Applied to one row of a transform, this gives the scale along that axis as a positive number,
// whatever rotation or mirroring the transform contains.
double Length(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

// Any angle a file gives, as the same direction within one turn.
double Escapement(std::int32_t tenths) { return std::fmod(static_cast<double>(tenths), 3600.0); }

// Plays one picture in one format: enhanced_ decides how coordinates are mapped and must agree
// with the record method that is called. The painter is held by reference and has to outlive the
// Player. Its save stack must stay balanced between calls, because Prepare and the destructor
// count on the levels pushed by the constructor.
class Player {
 public:
  // `objects` is the size of the object table the header declares: objects beyond it are
  // refused, as the system's player refuses them, so a file cannot make the table grow.
  Player(QPainter& painter, const QRectF& target, bool enhanced, const PlayFrame& frame, std::size_t objects)
      : painter_(painter), target_(target), enhanced_(enhanced), frame_(frame), base_(painter.transform()),
        tableSize_(objects) {
    // The frame fills the target; for a WMF the frame is the window the records start with.
    const double sx = frame.frame.width() != 0 ? target.width() / frame.frame.width() : 1;
    // A frame without width or height would mean a division by zero, so that axis keeps scale 1.
    const double sy = frame.frame.height() != 0 ? target.height() / frame.frame.height() : 1;
    // QTransform products apply from left to right: move the frame's corner to the origin, scale,
    // then move to the target's corner. With a frame from x 100, 400 wide, and a target from x 0,
    // 200 wide, x 300 becomes (300 - 100) * 0.5 = 100.
    deviceToTarget_ = QTransform::fromTranslate(-frame.frame.left(), -frame.frame.top()) *
                      QTransform::fromScale(sx, sy) * QTransform::fromTranslate(target.left(), target.top());
    // A WMF starts with the frame as its window, so records that draw before setting a window of
    // their own still land in the target.
    if (!enhanced_) {
      dc_.mapMode = MM_ANISOTROPIC;
      dc_.windowOrg = frame.frame.topLeft();
      dc_.windowExt = frame.frame.size();
    }
    // Text may be drawn before the file selects a font, so the DC starts with a stock one.
    dc_.font = StockObject(kStockObject | 13).font;
    // The outer save level keeps the caller's painter state until the destructor. The hints and
    // the clip that follow are set above it.
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    // Nothing a record draws leaves the picture's box, whatever its coordinates say.
    painter_.setClipRect(target, Qt::IntersectClip);
    // The inner level is the clean state, with hints and target clip set, that Prepare returns to
    // before each drawing step.
    painter_.save();
  }
  // Pops the inner and then the outer level, which gives the caller the painter as it was before
  // construction.
  ~Player() {
    painter_.restore();
    painter_.restore();
  }

  void PlayEmfRecord(std::uint32_t type, const Record& r);
  void PlayWmfRecord(std::uint32_t type, const Record& r);

 private:
  // ---- coordinate mapping ----
  QTransform Mapping() const;
  // The leftmost factor applies first: world transform, then window to viewport, then, for EMF,
  // recording device to target. For WMF, Mapping already ends in target coordinates, so the last
  // factor is the identity.
  QTransform ToTarget() const { return dc_.world * Mapping() * (enhanced_ ? deviceToTarget_ : QTransform()); }
  void Prepare(bool fill, bool stroke);
  QPen CurrentPen(const QTransform& t) const;

  // ---- drawing ----
  void Emit(const QPainterPath& logical, bool fill, bool stroke);
  void Polygon(const std::vector<QPointF>& points, bool closed, bool fill);
  void PolyBezier(const std::vector<QPointF>& points, bool fromCurrent);
  void Arc(const QRectF& box, QPointF start, QPointF end, int kind);  // 0 arc, 1 chord, 2 pie, 3 arcto
  void Text(QPointF reference, const QString& text, const std::vector<double>& dx, std::uint32_t options,
            std::optional<QRectF> box);
  void Bitmap(const QRectF& dest, const QImage& image, QRectF source, std::uint32_t rop);
  void FillLogicalRect(const QRectF& rect, const QBrush& brush);
  void ClipRect(const QRectF& logical, bool exclude);
  void CombineClip(const QPainterPath& path, int mode);
  void Select(const GdiObject& object);
  // Copies the whole Dc, clip and current position included. The object table and a path being
  // built are not part of it and survive a restore unchanged.
  void SaveDc() { saved_.push_back(dc_); }
  void RestoreDc(int which);

  // ---- record readers ----
  static std::vector<QPointF> Points32(const Record& r, std::size_t at, std::uint32_t count);
  static std::vector<QPointF> Points16(const Record& r, std::size_t at, std::uint32_t count);
  // The corners are taken as written, so width or height may be negative; callers that need an
  // ordered rectangle normalise it themselves.
  static QRectF RectL(const Record& r, std::size_t at) {
    return QRectF(QPointF(r.I32(at), r.I32(at + 4)), QPointF(r.I32(at + 8), r.I32(at + 12)));
  }
  static QRectF WmfRect(const Record& r, std::size_t at) {  // bottom, right, top, left
    return QRectF(QPointF(r.I16(at + 6), r.I16(at + 4)), QPointF(r.I16(at + 2), r.I16(at)));
  }
  QImage RecordDib(const Record& r, std::uint32_t offInfo, std::uint32_t infoSize, std::uint32_t offBits,
                   std::uint32_t bitsSize) const;
  void EmfPolyPoly(const Record& r, bool small, bool closed);
  void EmfText(const Record& r, bool wide);
  void EmfCreateFont(const Record& r);
  void WmfText(const Record& r, bool extended);
  void WmfCreateFont(const Record& r);
  void WmfBitmap(std::uint32_t type, const Record& r);
  GdiObject* EmfObject(std::uint32_t index);
  void StoreEmfObject(std::uint32_t index, GdiObject object);
  void StoreWmfObject(GdiObject object);
  void DeleteWmfObject(std::uint16_t index);

  QPainter& painter_;
  QRectF target_;
  bool enhanced_;
  PlayFrame frame_;
  // The painter's transform at construction, leading from target coordinates to the device. It
  // comes last in the transforms set on the painter.
  QTransform base_;
  QTransform deviceToTarget_;
  Dc dc_;
  std::vector<Dc> saved_;
  std::size_t tableSize_;
  // Used slots, grown up to tableSize_ as the file creates objects.
  std::vector<GdiObject> objects_;
  // Free slots below objects_.size(), lowest on top: a WMF object takes the lowest free slot.
  std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> freeSlots_;
  // Whether this holds a value is what switches Emit from painting to collecting, and makes Text,
  // Bitmap and FillLogicalRect do nothing.
  std::optional<QPainterPath> path_;  // in target coordinates while a path is being built
};

// Gives the window-to-viewport step. For EMF the result is in units of the recording device, for
// WMF directly in target coordinates; ToTarget adds the step that EMF still needs.
QTransform Player::Mapping() const {
  const QTransform toOrigin = QTransform::fromTranslate(-dc_.windowOrg.x(), -dc_.windowOrg.y());
  if (!enhanced_) {
    // WMF: the window maps onto the target whatever the mode says.
    const double sx = dc_.windowExt.width() != 0 ? target_.width() / dc_.windowExt.width() : 1;
    // A window extent of zero is accepted from the file and leaves that axis unscaled instead of
    // dividing by zero.
    const double sy = dc_.windowExt.height() != 0 ? target_.height() / dc_.windowExt.height() : 1;
    return toOrigin * QTransform::fromScale(sx, sy) * QTransform::fromTranslate(target_.left(), target_.top());
  }
  double sx = 1, sy = 1;
  // The metric modes fix the size of a logical unit and let y grow upwards, hence the negative y
  // scale. With 4 pixels per millimetre and MM_LOMETRIC's 10 units per millimetre, a unit is 0.4
  // pixels wide and sy is -0.4 for the same density.
  const auto metric = [&](double unitsPerMm) {
    sx = frame_.pxPerMmX / unitsPerMm;
    sy = -frame_.pxPerMmY / unitsPerMm;
  };
  switch (dc_.mapMode) {
    case MM_LOMETRIC: metric(10); break;
    case MM_HIMETRIC: metric(100); break;
    // The English modes and twips are defined per inch, and an inch is 25.4 mm: 100 units per inch
    // are about 3.94 units per millimetre.
    case MM_LOENGLISH: metric(100 / 25.4); break;
    case MM_HIENGLISH: metric(1000 / 25.4); break;
    case MM_TWIPS: metric(1440 / 25.4); break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC: {
      if (dc_.windowExt.width() != 0) sx = dc_.viewportExt.width() / dc_.windowExt.width();
      if (dc_.windowExt.height() != 0) sy = dc_.viewportExt.height() / dc_.windowExt.height();
      // Isotropic mode needs equal scales on both axes, so the smaller one wins and the picture
      // still fits the viewport. Each axis keeps its own sign, as it may be mirrored: scales of 2
      // and -3 become 2 and -2.
      if (dc_.mapMode == MM_ISOTROPIC) {
        const double s = std::min(std::abs(sx), std::abs(sy));
        sx = std::copysign(s, sx);
        sy = std::copysign(s, sy);
      }
      break;
    }
    // MM_TEXT and unknown modes keep scale 1, so a logical unit is one device unit.
    default: break;
  }
  return toOrigin * QTransform::fromScale(sx, sy) *
         QTransform::fromTranslate(dc_.viewportOrg.x(), dc_.viewportOrg.y());
}

// The width stays in logical units because the painter's transform scales it while drawing. The
// caller passes the transform it is going to draw with, so that thin lines can be recognised.
QPen Player::CurrentPen(const QTransform& t) const {
  if (dc_.penStyle == Qt::NoPen) return QPen(Qt::NoPen);
  QPen pen(dc_.penColor);
  pen.setStyle(dc_.penStyle);
  // The square root of the area factor averages the two axes: a mapping that scales by 2 across
  // and 8 down counts as 4.
  const double scale = std::sqrt(std::abs(t.determinant()));
  // Lines that would come out thinner than one unit of the target, zero width included, become
  // cosmetic pens one pixel wide so they do not fade away. Width 5 at scale 0.1 gives 0.5 and
  // takes this branch; width 50 gives 5 and does not.
  if (dc_.penWidth * scale < 1.0) {
    pen.setCosmetic(true);
    pen.setWidthF(1.0);
  } else {
    pen.setWidthF(dc_.penWidth);
  }
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

// Brings the painter to the DC's clip, transform, pen and brush.
void Player::Prepare(bool fill, bool stroke) {
  // Dropping the level and saving again clears the clip, transform, brush and composition mode of
  // the previous drawing step. Intersecting clips would otherwise shrink from record to record.
  painter_.restore();
  painter_.save();
  if (dc_.clip) {
    // The clip path is in target coordinates, so it must be set under base_ alone, before the
    // logical transform goes on.
    painter_.setTransform(base_);
    painter_.setClipPath(*dc_.clip, Qt::IntersectClip);
  }
  const QTransform t = ToTarget();
  painter_.setTransform(t * base_);
  painter_.setPen(stroke ? CurrentPen(t) : QPen(Qt::NoPen));
  if (fill) {
    painter_.setBrush(dc_.brush);
    // The range covers the dense, line and cross patterns, whose gaps are filled with the
    // background colour when the DC is opaque. Solid and texture brushes lie outside it.
    if (dc_.brush.style() > Qt::SolidPattern && dc_.brush.style() < Qt::LinearGradientPattern) {
      painter_.setBackgroundMode(dc_.opaqueBackground ? Qt::OpaqueMode : Qt::TransparentMode);
      painter_.setBackground(dc_.bkColor);
    }
  } else {
    painter_.setBrush(Qt::NoBrush);
  }
}

// The common end of the shape records. While a path is being built, the fill and stroke flags are
// ignored, since the record that later uses the path decides on them.
void Player::Emit(const QPainterPath& logical, bool fill, bool stroke) {
  if (path_) {
    // Mapped at once, because the file may change its mapping before the path is finished; points
    // already added must stay where they were drawn.
    path_->addPath(ToTarget().map(logical));
    return;
  }
  Prepare(fill, stroke);
  QPainterPath path = logical;
  path.setFillRule(dc_.fillRule);
  painter_.drawPath(path);
}

// Serves polygons and polylines alike. Closing adds the edge back to the first point, and an empty
// list draws nothing.
void Player::Polygon(const std::vector<QPointF>& points, bool closed, bool fill) {
  if (points.empty()) return;
  QPainterPath path;
  path.moveTo(points.front());
  for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i]);
  if (closed) path.closeSubpath();
  Emit(path, fill, true);
}

// A curve needs a start point and then three points per segment. With fromCurrent the start is the
// current position; otherwise it is the first point of the list, so 7 points make two segments.
void Player::PolyBezier(const std::vector<QPointF>& points, bool fromCurrent) {
  std::size_t i = 0;
  QPainterPath path;
  if (fromCurrent) {
    path.moveTo(dc_.current);
  } else {
    if (points.empty()) return;
    path.moveTo(points[0]);
    i = 1;
  }
  // One or two points left over at the end cannot form a segment and are not drawn.
  for (; i + 2 < points.size(); i += 3)
    path.cubicTo(points[i], points[i + 1], points[i + 2]);
  if (!points.empty()) dc_.current = points.back();
  Emit(path, false, true);
}

// Angles of GDI arcs come as points on rays from the centre; the arc runs counter-clockwise
// from the start ray to the end ray.
void Player::Arc(const QRectF& box, QPointF start, QPointF end, int kind) {
  const QRectF r = box.normalized();
  // An empty box has no ellipse to follow, and its zero width or height would be a divisor in the
  // angle below.
  if (r.width() <= 0 || r.height() <= 0) return;
  const QPointF c = r.center();
  // Dividing by width and height turns the ellipse into a circle, which is the way QPainterPath
  // measures its angles. The minus sign is there because y grows downwards while angles grow
  // counter-clockwise.
  const auto angle = [&](QPointF p) {
    return std::atan2(-(p.y() - c.y()) / r.height(), (p.x() - c.x()) / r.width()) * 180 / M_PI;
  };
  const double a0 = angle(start);
  // The sweep has to be positive to run counter-clockwise. From 90 to 0 degrees the difference is
  // -90, which becomes 270; equal start and end rays give 360, the whole ellipse.
  double span = angle(end) - a0;
  while (span <= 0) span += 360;
  QPainterPath path;
  if (kind == 2) {
    path.moveTo(c);
    path.arcTo(r, a0, span);
    path.closeSubpath();
  } else {
    path.arcMoveTo(r, a0);
    // ArcTo first joins the current position to the start of the arc with a line, sent as a
    // separate shape before the arc itself.
    if (kind == 3) {
      QPainterPath line;
      line.moveTo(dc_.current);
      line.lineTo(path.currentPosition());
      Emit(line, false, true);
    }
    path.arcTo(r, a0, span);
    if (kind == 1) path.closeSubpath();
    // Must be read after arcTo, when the path's position is the far end of the arc.
    if (kind == 3) dc_.current = path.currentPosition();
  }
  Emit(path, kind == 1 || kind == 2, true);
}

// The brush is passed in, so Prepare is needed only for clip and transform. A path under
// construction takes no fills, and the call is then dropped.
void Player::FillLogicalRect(const QRectF& rect, const QBrush& brush) {
  if (path_) return;
  Prepare(false, false);
  painter_.fillRect(rect.normalized(), brush);
}

// Maps only the reference point through the full transform, then draws upright around it in target
// units. The font gets its size from the length of the transform's axes, so a mapping with y
// upwards does not turn the letters over. The dx list is either empty or holds one logical advance
// per character.
void Player::Text(QPointF reference, const QString& text, const std::vector<double>& dx, std::uint32_t options,
                  std::optional<QRectF> box) {
  if (path_) return;
  const QTransform t = ToTarget();
  // Comes before the check for empty text, because a record without characters can still serve to
  // fill its rectangle.
  if (box && (options & ETO_OPAQUE)) FillLogicalRect(*box, dc_.bkColor);
  if (text.isEmpty()) return;
  // With this flag the record's own reference point is ignored, and text continues from the
  // current position.
  if (dc_.textAlign & TA_UPDATECP) reference = dc_.current;
  const QPointF anchor = t.map(reference);
  const double yScale = Length(t.m21(), t.m22());
  const double xScale = Length(t.m11(), t.m12());
  QFont font(dc_.font.face.isEmpty() ? QStringLiteral("Arial") : dc_.font.face);
  double size = std::abs(dc_.font.height == 0 ? 13.0 : dc_.font.height) * yScale;
  // Keeps extreme heights or mappings from asking for a font of absurd size; below, the rounded
  // pixel size is raised to at least 1, as QFont accepts only positive sizes.
  size = std::clamp(size, 0.5, 2000.0);
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
  if (dc_.font.height > 0) {
    // A positive height is the cell height: ascent plus descent.
    const QFontMetricsF cell(font);
    // The first size is used to measure the cell and is then shrunk in proportion. A wanted height
    // of 20 whose cell measures 23 gives 20 * 20 / 23, about 17 pixels.
    if (cell.height() > 0) font.setPixelSize(std::max(1, static_cast<int>(std::lround(size * size / cell.height()))));
  }
  // Weight 0 means no preference and has to become 400 before the clamp, which would otherwise
  // turn it into the thinnest weight.
  font.setWeight(static_cast<QFont::Weight>(std::clamp(dc_.font.weight == 0 ? 400 : dc_.font.weight, 100, 900)));
  font.setItalic(dc_.font.italic);
  font.setUnderline(dc_.font.underline);
  font.setStrikeOut(dc_.font.strikeOut);
  const QFontMetricsF metrics(font);
  double width = 0;
  if (!dx.empty()) {
    // The advances are in logical units and the width in target units, hence the scale. The sum
    // replaces the font's own width, so alignment and background follow the spacing that is really
    // drawn.
    for (std::size_t i = 0; i < dx.size() && i < static_cast<std::size_t>(text.size()); ++i) width += dx[i] * xScale;
  } else {
    width = metrics.horizontalAdvance(text);
  }
  double x = 0;
  // The centre test has to come first: its value includes the right-align bit, so centred text
  // would otherwise pass as right-aligned.
  if ((dc_.textAlign & TA_CENTER) == TA_CENTER) x = -width / 2;
  else if (dc_.textAlign & TA_RIGHT) x = -width;
  // drawText takes the baseline, while the default alignment puts the reference at the top of the
  // text; the baseline therefore lies one ascent below it. Baseline alignment needs no shift, and
  // bottom alignment moves up by the descent.
  double y = metrics.ascent();
  if ((dc_.textAlign & TA_BASELINE) == TA_BASELINE) y = 0;
  else if (dc_.textAlign & TA_BOTTOM) y = -metrics.descent();

  // Repeated even when the box was filled above, since a box fill is optional and this step sets
  // up the DC's clip in either case.
  Prepare(false, false);
  // The box is in logical units, so it must be added to the clip while the logical transform from
  // Prepare is still set.
  if (box && (options & ETO_CLIPPED)) {
    QPainterPath clip;
    clip.addRect(box->normalized());
    painter_.setClipPath(clip, Qt::IntersectClip);
  }
  // From here on the origin is the anchor and the units are those of the target, so x, y and width
  // can be used directly.
  painter_.setTransform(base_);
  painter_.translate(anchor);
  // Escapement counts counter-clockwise in tenths of a degree and QPainter turns clockwise, hence
  // the sign: 900 becomes a rotation by -90.
  if (dc_.font.escapement != 0) painter_.rotate(-(dc_.font.escapement / 10.0));
  painter_.setFont(font);
  // Filled after the rotation, so the background strip turns with the text.
  if (dc_.opaqueBackground) painter_.fillRect(QRectF(x, y - metrics.ascent(), width, metrics.height()), dc_.bkColor);
  painter_.setPen(dc_.textColor);
  // Qt's glyph cache fails on glyphs of thousands of pixels (a large font on a scaled page)
  // and on glyphs squeezed flat: those are filled as outlines, and text less than a pixel
  // high is not drawn at all.
  const QTransform device = painter_.transform();
  // Measured on the final transform, which includes the caller's own scaling; the font's pixel
  // size alone does not tell how large a glyph gets on the device.
  const double deviceX = Length(device.m11(), device.m12()), deviceY = Length(device.m21(), device.m22());
  if (font.pixelSize() * std::min(deviceX, deviceY) < kMinGlyphPixels) return;
  // Outlines are used for large or uneven scaling: a 100 pixel font at scale 12 reaches 1200 and
  // passes the limit of 1024, and scales of 20 and 1 pass the stretch limit of 16.
  const bool outlines = font.pixelSize() * std::max(deviceX, deviceY) > kMaxCachedGlyphPixels ||
                        std::max(deviceX, deviceY) > kMaxGlyphStretch * std::min(deviceX, deviceY);
  const auto draw = [&](QPointF at, const QString& letters) {
    if (!outlines) return painter_.drawText(at, letters);
    QPainterPath outline;
    outline.addText(at, font, letters);
    painter_.fillPath(outline, dc_.textColor);
  };
  if (dx.empty()) {
    draw(QPointF(x, y), text);
  } else {
    // With explicit advances each character is placed on its own, so the recorded spacing holds
    // even if the substitute font has other widths.
    double pos = x;
    for (qsizetype i = 0; i < text.size(); ++i) {
      draw(QPointF(pos, y), QString(text[i]));
      if (static_cast<std::size_t>(i) < dx.size()) pos += dx[static_cast<std::size_t>(i)] * xScale;
    }
  }
  // The width is in target units and the current position in logical ones: 50 at scale 0.5 moves
  // it on by 100. A scale of zero cannot be inverted and leaves the position alone.
  if (dc_.textAlign & TA_UPDATECP && xScale > 0) dc_.current = reference + QPointF(width / xScale, 0);
}

// Paints an image into a logical rectangle, or a plain fill where the raster operation needs no
// source. A null image is accepted: the black, white and brush operations still work, and the rest
// draw nothing.
void Player::Bitmap(const QRectF& dest, const QImage& image, QRectF source, std::uint32_t rop) {
  // DSTCOPY leaves the destination as it is, so there is nothing to paint.
  if (path_ || rop == DSTCOPY) return;
  if (rop == BLACKNESS || rop == WHITENESS || image.isNull()) {
    if (rop == BLACKNESS) FillLogicalRect(dest, Qt::black);
    else if (rop == WHITENESS) FillLogicalRect(dest, Qt::white);
    else if (rop == PATCOPY) FillLogicalRect(dest, dc_.brush);
    return;
  }
  QImage picture = image;
  // A negative extent asks for a mirrored picture. The pixels are flipped here because the
  // rectangle is normalised before drawing, which loses the sign.
  if (dest.width() < 0 || dest.height() < 0) picture = picture.mirrored(dest.width() < 0, dest.height() < 0);
  // A source rectangle without a positive width and height stands for the whole picture.
  if (source.isEmpty()) source = QRectF(0, 0, picture.width(), picture.height());
  Prepare(false, false);
  // Set after Prepare, whose restore would reset it. The next Prepare takes the mode off again.
  switch (rop) {
    case SRCAND: painter_.setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
    case SRCPAINT: painter_.setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
    case SRCINVERT: painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    default: break;
  }
  painter_.drawImage(dest.normalized(), picture, source);
}

// Combines a path, already in target coordinates, with the current clip. Unknown modes leave the
// clip as it was.
void Player::CombineClip(const QPainterPath& path, int mode) {
  QPainterPath all;
  // Having no clip means everything is visible, but subtracting needs a real shape to cut from; a
  // rectangle reaching a million units past the target on each side takes that role.
  all.addRect(target_.adjusted(-1e6, -1e6, 1e6, 1e6));
  const QPainterPath current = dc_.clip ? *dc_.clip : all;
  switch (mode) {
    case RGN_AND: dc_.clip = current.intersected(path); break;
    case RGN_OR: dc_.clip = dc_.clip ? current.united(path) : all; break;
    case RGN_XOR: dc_.clip = current.subtracted(path).united(path.subtracted(current)); break;
    case RGN_DIFF: dc_.clip = current.subtracted(path); break;
    case RGN_COPY: dc_.clip = path; break;
    default: break;
  }
}

// The rectangle is mapped as a path, so it stays exact under a world transform that rotates it,
// where a mapped rectangle could only give its bounds.
void Player::ClipRect(const QRectF& logical, bool exclude) {
  QPainterPath path;
  path.addRect(logical.normalized());
  CombineClip(ToTarget().map(path), exclude ? RGN_DIFF : RGN_AND);
}

// Copies the attributes into the DC, so no link to the table slot remains. Objects of kind None or
// Other change nothing.
void Player::Select(const GdiObject& object) {
  switch (object.kind) {
    case GdiObject::Pen:
      dc_.penStyle = object.penStyle;
      dc_.penWidth = object.penWidth;
      dc_.penColor = object.color;
      break;
    case GdiObject::Brush: dc_.brush = object.brush; break;
    case GdiObject::Font: dc_.font = object.font; break;
    default: break;
  }
}

// Negative numbers count back from the latest save, positive ones count from the first, starting
// at 1. With three saved states, -1 and 3 both mean index 2. Zero and numbers out of range are
// ignored.
void Player::RestoreDc(int which) {
  const int count = static_cast<int>(saved_.size());
  const int index = which < 0 ? count + which : which - 1;
  if (index < 0 || index >= count) return;
  dc_ = saved_[static_cast<std::size_t>(index)];
  // Removes the restored state and those saved after it, so going back to an early level discards
  // the nested ones.
  saved_.resize(static_cast<std::size_t>(index));
}

// Reads count pairs of 32-bit x and y, 8 bytes each. Throws BadRecord for an oversized count,
// which makes the play loop skip the record.
std::vector<QPointF> Player::Points32(const Record& r, std::size_t at, std::uint32_t count) {
  if (count > kMaxPoints) throw BadRecord{};
  // Called only for its bounds check, so the claimed points are known to lie inside the record
  // before memory is allocated for them.
  r.Bytes(at, std::size_t{count} * 8);
  std::vector<QPointF> points(count);
  for (std::uint32_t i = 0; i < count; ++i) points[i] = QPointF(r.I32(at + i * 8), r.I32(at + i * 8 + 4));
  return points;
}

// The same for pairs of signed 16-bit values, 4 bytes per point. WMF records and the EMF types
// ending in 16 use it.
std::vector<QPointF> Player::Points16(const Record& r, std::size_t at, std::uint32_t count) {
  if (count > kMaxPoints) throw BadRecord{};
  r.Bytes(at, std::size_t{count} * 4);
  std::vector<QPointF> points(count);
  for (std::uint32_t i = 0; i < count; ++i) points[i] = QPointF(r.I16(at + i * 4), r.I16(at + i * 4 + 2));
  return points;
}

QImage Player::RecordDib(const Record& r, std::uint32_t offInfo, std::uint32_t infoSize, std::uint32_t offBits,
                         std::uint32_t bitsSize) const {
  // No header means no bitmap. Callers get a null image and choose their own substitute.
  if (infoSize == 0) return {};
  return DecodeDib(r.Bytes(offInfo, infoSize), r.Bytes(offBits, bitsSize));
}

// Returns null for stock indices and for slots not yet reached. The pointer is valid only until
// objects_ grows, so it must not be kept across a store.
GdiObject* Player::EmfObject(std::uint32_t index) {
  if (index & kStockObject) return nullptr;
  return index < objects_.size() ? &objects_[index] : nullptr;
}

// An EMF record names the slot itself, so the table may have to grow past unused slots, which stay
// of kind None. An occupied slot is overwritten.
void Player::StoreEmfObject(std::uint32_t index, GdiObject object) {
  if (index >= tableSize_) return;
  if (index >= objects_.size()) objects_.resize(index + 1);
  objects_[index] = std::move(object);
}

// A WMF record does not name a slot: later records count on the lowest free one being taken. With
// slots 0 to 2 in use, deleting 2 and then 0 makes the next objects go to 0, 2 and 3. When the
// table is full the object is dropped.
void Player::StoreWmfObject(GdiObject object) {
  if (!freeSlots_.empty()) {
    objects_[freeSlots_.top()] = std::move(object);
    freeSlots_.pop();
  } else if (objects_.size() < tableSize_) {
    objects_.push_back(std::move(object));
  }
}

void Player::DeleteWmfObject(std::uint16_t index) {
  // Skipping empty slots keeps each free slot in the queue once. Pushed twice, it would be handed
  // to two objects, the second replacing the first.
  if (index >= objects_.size() || objects_[index].kind == GdiObject::None) return;
  objects_[index] = GdiObject();
  freeSlots_.push(index);
}

// ---------------------------------------------------------------- EMF

void Player::EmfPolyPoly(const Record& r, bool small, bool closed) {
  const std::uint32_t polys = r.U32(24);
  const std::uint32_t total = r.U32(28);
  if (polys > kMaxPoints || total > kMaxPoints) throw BadRecord{};
  const std::size_t countsAt = 32;
  const std::size_t pointsAt = countsAt + std::size_t{polys} * 4;
  const std::vector<QPointF> points = small ? Points16(r, pointsAt, total) : Points32(r, pointsAt, total);
  QPainterPath path;
  std::size_t next = 0;
  for (std::uint32_t p = 0; p < polys; ++p) {
    const std::uint32_t n = r.U32(countsAt + p * 4);
    // Written as a subtraction so a huge count cannot overflow a sum. With 10 points and counts of
    // 4 and 7, the first polygon is kept, 7 exceeds the remaining 6, and the loop ends with what
    // it has.
    if (n > points.size() - next) break;
    for (std::uint32_t i = 0; i < n; ++i) {
      if (i == 0) path.moveTo(points[next + i]);
      else path.lineTo(points[next + i]);
    }
    if (closed && n > 0) path.closeSubpath();
    next += n;
  }
  Emit(path, closed, true);
}

void Player::EmfCreateFont(const Record& r) {
  GdiObject font;
  font.kind = GdiObject::Font;
  font.font.height = r.I32(12);
  font.font.escapement = Escapement(r.I32(20));
  font.font.weight = r.I32(28);
  font.font.italic = r.U8(32) != 0;
  font.font.underline = r.U8(33) != 0;
  font.font.strikeOut = r.U8(34) != 0;
  font.font.charset = r.U8(35);
  // The face name is a field of 32 UTF-16 units in little-endian order, and ends at the first zero
  // or at the end of the field.
  const auto face = r.Bytes(40, 64);
  std::u16string name;
  for (std::size_t i = 0; i + 1 < face.size(); i += 2) {
    const char16_t c = static_cast<char16_t>(face[i] | (face[i + 1] << 8));
    if (c == 0) break;
    name += c;
  }
  font.font.face = QString::fromStdU16String(name);
  StoreEmfObject(r.U32(8), std::move(font));
}

// String and advances are found through offsets counted from the start of the record. The wide
// form takes two bytes per character, the other one byte, read as Latin-1.
void Player::EmfText(const Record& r, bool wide) {
  const QPointF reference(r.I32(36), r.I32(40));
  const std::uint32_t count = r.U32(44);
  const std::uint32_t offString = r.U32(48);
  const std::uint32_t options = r.U32(52);
  const QRectF box = RectL(r, 56);
  const std::uint32_t offDx = r.U32(72);
  if (count > kMaxPoints) throw BadRecord{};
  QString text;
  if (wide) {
    const auto bytes = r.Bytes(offString, std::size_t{count} * 2);
    std::u16string s(count, u'\0');
    for (std::uint32_t i = 0; i < count; ++i) s[i] = static_cast<char16_t>(bytes[i * 2] | (bytes[i * 2 + 1] << 8));
    text = QString::fromStdU16String(s);
  } else {
    const auto bytes = r.Bytes(offString, count);
    text = QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(count));
  }
  std::vector<double> dx;
  if (offDx != 0) {
    // With ETO_PDY each entry is a pair of x and y advances; the step of 8 bytes skips the y
    // value, and only x is used.
    const std::size_t step = (options & ETO_PDY) ? 8 : 4;
    // The offset is compared first, so the subtraction cannot wrap below zero. If the table does
    // not fit, dx stays empty and the font's own widths are used rather than losing the text.
    if (offDx <= r.Size() && (r.Size() - offDx) / step >= count) {
      dx.resize(count);
      for (std::uint32_t i = 0; i < count; ++i) dx[i] = r.I32(offDx + i * step);
    }
  }
  // A rectangle without area is treated as absent; otherwise, clipping to it would hide the text.
  const bool hasBox = box.width() != 0 && box.height() != 0;
  Text(reference, text, dx, options, hasBox ? std::optional<QRectF>(box) : std::nullopt);
}

// Offsets count from the start of the record, whose first 8 bytes are type and size. The poly
// records hold a bounding box at 8, the count at 24 and the points at 28. Types without a case are
// ignored.
void Player::PlayEmfRecord(std::uint32_t type, const Record& r) {
  switch (type) {
    case EMR_POLYBEZIER: PolyBezier(Points32(r, 28, r.U32(24)), false); break;
    case EMR_POLYBEZIER16: PolyBezier(Points16(r, 28, r.U32(24)), false); break;
    case EMR_POLYBEZIERTO: PolyBezier(Points32(r, 28, r.U32(24)), true); break;
    case EMR_POLYBEZIERTO16: PolyBezier(Points16(r, 28, r.U32(24)), true); break;
    case EMR_POLYGON: Polygon(Points32(r, 28, r.U32(24)), true, true); break;
    case EMR_POLYGON16: Polygon(Points16(r, 28, r.U32(24)), true, true); break;
    case EMR_POLYLINE: Polygon(Points32(r, 28, r.U32(24)), false, false); break;
    case EMR_POLYLINE16: Polygon(Points16(r, 28, r.U32(24)), false, false); break;
    case EMR_POLYLINETO:
    case EMR_POLYLINETO16: {
      auto points = type == EMR_POLYLINETO ? Points32(r, 28, r.U32(24)) : Points16(r, 28, r.U32(24));
      if (points.empty()) break;
      // Puts the current position in front as the starting point, then moves it to the last point
      // before drawing. An empty list has been sorted out above, so the position stays put in that
      // case.
      points.insert(points.begin(), dc_.current);
      dc_.current = points.back();
      Polygon(points, false, false);
      break;
    }
    case EMR_POLYPOLYLINE: EmfPolyPoly(r, false, false); break;
    case EMR_POLYPOLYLINE16: EmfPolyPoly(r, true, false); break;
    case EMR_POLYPOLYGON: EmfPolyPoly(r, false, true); break;
    case EMR_POLYPOLYGON16: EmfPolyPoly(r, true, true); break;
    case EMR_SETWINDOWEXTEX: dc_.windowExt = QSizeF(r.I32(8), r.I32(12)); break;
    case EMR_SETWINDOWORGEX: dc_.windowOrg = QPointF(r.I32(8), r.I32(12)); break;
    case EMR_SETVIEWPORTEXTEX: dc_.viewportExt = QSizeF(r.I32(8), r.I32(12)); break;
    case EMR_SETVIEWPORTORGEX: dc_.viewportOrg = QPointF(r.I32(8), r.I32(12)); break;
    case EMR_SETMAPMODE: dc_.mapMode = r.I32(8); break;
    case EMR_SETBKMODE: dc_.opaqueBackground = r.U32(8) == 2; break;
    case EMR_SETPOLYFILLMODE: dc_.fillRule = r.U32(8) == 2 ? Qt::WindingFill : Qt::OddEvenFill; break;
    case EMR_SETTEXTALIGN: dc_.textAlign = r.U32(8); break;
    case EMR_SETTEXTCOLOR: dc_.textColor = ColorRef(r.U32(8)); break;
    case EMR_SETBKCOLOR: dc_.bkColor = ColorRef(r.U32(8)); break;
    case EMR_MOVETOEX: dc_.current = QPointF(r.I32(8), r.I32(12)); break;
    case EMR_LINETO: {
      const QPointF to(r.I32(8), r.I32(12));
      Polygon({dc_.current, to}, false, false);
      dc_.current = to;
      break;
    }
    case EMR_SETPIXELV: FillLogicalRect(QRectF(r.I32(8), r.I32(12), 1, 1), ColorRef(r.U32(16))); break;
    case EMR_EXCLUDECLIPRECT: ClipRect(RectL(r, 8), true); break;
    case EMR_INTERSECTCLIPRECT: ClipRect(RectL(r, 8), false); break;
    case EMR_SAVEDC: SaveDc(); break;
    case EMR_RESTOREDC: RestoreDc(r.I32(8)); break;
    case EMR_SETWORLDTRANSFORM:
      dc_.world = QTransform(r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28));
      break;
    case EMR_MODIFYWORLDTRANSFORM: {
      const QTransform x(r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28));
      // The order of the product matters: mode 2 applies the new transform before the existing
      // one, mode 3 after it. Mode 1 resets to the identity, and mode 4 replaces the transform.
      switch (r.U32(32)) {
        case 1: dc_.world = QTransform(); break;
        case 2: dc_.world = x * dc_.world; break;
        case 3: dc_.world = dc_.world * x; break;
        case 4: dc_.world = x; break;
        default: break;
      }
      break;
    }
    case EMR_SELECTOBJECT: {
      const std::uint32_t index = r.U32(8);
      // The stock bit is checked first, since such an index has no slot in the table and EmfObject
      // would return null for it.
      if (index & kStockObject) Select(StockObject(index));
      else if (const GdiObject* o = EmfObject(index)) Select(*o);
      break;
    }
    case EMR_DELETEOBJECT:
      // Empties the slot but keeps the table's size, so the other indices stay valid. A selected
      // object lives on as a copy in the DC.
      if (GdiObject* o = EmfObject(r.U32(8))) *o = GdiObject();
      break;
    case EMR_CREATEPEN: {
      GdiObject pen;
      pen.kind = GdiObject::Pen;
      pen.penStyle = PenStyle(r.U32(12));
      pen.penWidth = r.I32(16);
      pen.color = ColorRef(r.U32(24));
      StoreEmfObject(r.U32(8), pen);
      break;
    }
    case EMR_EXTCREATEPEN: {
      GdiObject pen;
      pen.kind = GdiObject::Pen;
      pen.penStyle = PenStyle(r.U32(28));
      pen.penWidth = r.U32(32);
      pen.color = ColorRef(r.U32(40));
      if (r.U32(36) == 1) pen.penStyle = Qt::NoPen;  // a pen drawn with the null brush
      StoreEmfObject(r.U32(8), pen);
      break;
    }
    case EMR_CREATEBRUSHINDIRECT: {
      GdiObject brush;
      brush.kind = GdiObject::Brush;
      brush.brush = BrushOf(r.U32(12), ColorRef(r.U32(16)), r.U32(20));
      StoreEmfObject(r.U32(8), brush);
      break;
    }
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT: {
      GdiObject brush;
      brush.kind = GdiObject::Brush;
      const QImage pattern = RecordDib(r, r.U32(16), r.U32(20), r.U32(24), r.U32(28));
      // When the pattern cannot be decoded, mid grey takes its place, so filled areas remain
      // visible.
      brush.brush = pattern.isNull() ? QBrush(Qt::gray) : QBrush(pattern);
      StoreEmfObject(r.U32(8), brush);
      break;
    }
    case EMR_EXTCREATEFONTINDIRECTW: EmfCreateFont(r); break;
    case EMR_ELLIPSE: {
      QPainterPath path;
      path.addEllipse(RectL(r, 8).normalized());
      Emit(path, true, true);
      break;
    }
    case EMR_RECTANGLE: {
      QPainterPath path;
      path.addRect(RectL(r, 8).normalized());
      Emit(path, true, true);
      break;
    }
    case EMR_ROUNDRECT: {
      QPainterPath path;
      // The record gives the full width and height of the corner ellipse, while Qt expects radii,
      // hence the halves.
      path.addRoundedRect(RectL(r, 8).normalized(), r.I32(24) / 2.0, r.I32(28) / 2.0);
      Emit(path, true, true);
      break;
    }
    case EMR_ARC: Arc(RectL(r, 8), QPointF(r.I32(24), r.I32(28)), QPointF(r.I32(32), r.I32(36)), 0); break;
    case EMR_CHORD: Arc(RectL(r, 8), QPointF(r.I32(24), r.I32(28)), QPointF(r.I32(32), r.I32(36)), 1); break;
    case EMR_PIE: Arc(RectL(r, 8), QPointF(r.I32(24), r.I32(28)), QPointF(r.I32(32), r.I32(36)), 2); break;
    case EMR_ARCTO: Arc(RectL(r, 8), QPointF(r.I32(24), r.I32(28)), QPointF(r.I32(32), r.I32(36)), 3); break;
    // A new path discards one still being built.
    case EMR_BEGINPATH: path_ = QPainterPath(); break;
    // Nothing to do: the collected path stays in path_ until a fill, stroke, clip or abort record
    // takes it.
    case EMR_ENDPATH: break;
    case EMR_ABORTPATH: path_.reset(); break;
    case EMR_CLOSEFIGURE:
      if (path_) path_->closeSubpath();
      break;
    case EMR_FILLPATH:
    case EMR_STROKEPATH:
    case EMR_STROKEANDFILLPATH: {
      if (!path_) break;
      QPainterPath path = *path_;
      // Taken out before painting, because these records use up the path and later shapes must be
      // painted again rather than collected.
      path_.reset();
      const QTransform t = ToTarget();
      Prepare(type != EMR_STROKEPATH, type != EMR_FILLPATH);
      QPen pen = CurrentPen(t);
      // The path is already in target coordinates and is drawn without the logical transform, so
      // the scale that transform would give the pen goes into its width: 5 units at scale 2 become
      // 10. A cosmetic pen is left at its one pixel.
      if (!pen.isCosmetic()) pen.setWidthF(pen.widthF() * std::sqrt(std::abs(t.determinant())));
      // Replaces the logical transform set by Prepare, which would map the path a second time.
      painter_.setTransform(base_);
      painter_.setPen(type != EMR_FILLPATH ? pen : QPen(Qt::NoPen));
      path.setFillRule(dc_.fillRule);
      painter_.drawPath(path);
      break;
    }
    case EMR_SELECTCLIPPATH:
      if (path_) {
        CombineClip(*path_, static_cast<int>(r.U32(8)));
        path_.reset();
      }
      break;
    case EMR_EXTSELECTCLIPRGN: {
      const std::uint32_t size = r.U32(8);
      const int mode = static_cast<int>(r.U32(12));
      // A record without region data and with mode RGN_COPY removes the clip; other modes then
      // have nothing to combine with.
      if (size == 0) {
        if (mode == RGN_COPY) dc_.clip.reset();
        break;
      }
      const std::uint32_t count = r.U32(24);
      if (count > kMaxPoints) throw BadRecord{};
      QPainterPath region;
      for (std::uint32_t i = 0; i < count; ++i) region.addRect(RectL(r, 48 + std::size_t{i} * 16));
      // Region rectangles are in device units of the recording, not logical ones, so window,
      // viewport and world transform are left out here.
      CombineClip(deviceToTarget_.map(region), mode);
      break;
    }
    case EMR_BITBLT:
    case EMR_STRETCHBLT:
    case EMR_ALPHABLEND: {
      const QRectF dest(r.I32(24), r.I32(28), r.I32(32), r.I32(36));
      // In an alpha blend record this field holds the blend settings instead of a raster
      // operation, so it is not read as one.
      const std::uint32_t rop = type == EMR_ALPHABLEND ? SRCCOPY : r.U32(40);
      const std::uint32_t infoSize = r.U32(88);
      if (infoSize == 0) {
        if (rop == PATCOPY) FillLogicalRect(dest, dc_.brush);
        else Bitmap(dest, {}, {}, rop);
        break;
      }
      const QImage image = RecordDib(r, r.U32(84), infoSize, r.U32(92), r.U32(96));
      QRectF source(r.I32(44), r.I32(48), dest.width(), dest.height());
      // Only the stretching forms store a source size of their own; for a plain BitBlt it equals
      // the destination size assigned above.
      if (type != EMR_BITBLT) source.setSize(QSizeF(r.I32(100), r.I32(104)));
      Bitmap(dest, image, source, rop);
      break;
    }
    case EMR_STRETCHDIBITS:
    case EMR_SETDIBITSTODEVICE: {
      const QImage image = RecordDib(r, r.U32(48), r.U32(52), r.U32(56), r.U32(60));
      if (image.isNull()) break;
      const double cxSrc = r.I32(40), cySrc = r.I32(44);
      // The form without stretching has no destination size: it paints at the source's size, and
      // its fields at 68 and beyond have another meaning, which is why the raster operation is
      // fixed below.
      const QRectF dest(r.I32(24), r.I32(28), type == EMR_STRETCHDIBITS ? r.I32(72) : cxSrc,
                        type == EMR_STRETCHDIBITS ? r.I32(76) : cySrc);
      // Source y counts from the bottom row of a bottom-up bitmap.
      const bool bottomUp = r.U32(48) + 12 <= r.Size() && r.U32(r.U32(48)) != 12 && r.I32(r.U32(48) + 8) > 0;
      const double ySrc = r.I32(36);
      // Turns the distance from the bottom into one from the top. In an image 100 rows high, 20
      // rows starting at 10 from the bottom begin at 100 - 10 - 20 = 70.
      const double top = bottomUp ? image.height() - ySrc - cySrc : ySrc;
      Bitmap(dest, image, QRectF(r.I32(32), top, cxSrc, cySrc),
             type == EMR_STRETCHDIBITS ? r.U32(68) : std::uint32_t{SRCCOPY});
      break;
    }
    case EMR_EXTTEXTOUTW: EmfText(r, true); break;
    case EMR_EXTTEXTOUTA: EmfText(r, false); break;
    default: break;  // comments (EMF+ included), palettes, modes without visible effect
  }
}

// ---------------------------------------------------------------- WMF

void Player::WmfCreateFont(const Record& r) {
  GdiObject font;
  font.kind = GdiObject::Font;
  font.font.height = r.I16(6);
  font.font.escapement = Escapement(r.I16(10));
  font.font.weight = r.I16(14);
  font.font.italic = r.U8(16) != 0;
  font.font.underline = r.U8(17) != 0;
  font.font.strikeOut = r.U8(18) != 0;
  font.font.charset = r.U8(19);
  std::string face;
  // The name may be cut short by the end of the record, so reading stops there, at 32 bytes or at
  // a zero byte, whichever comes first.
  for (std::size_t i = 24; i < r.Size() && i < 24 + 32; ++i) {
    const std::uint8_t c = r.U8(i);
    if (c == 0) break;
    face += static_cast<char>(c);
  }
  font.font.face = QString::fromLatin1(face.data(), static_cast<qsizetype>(face.size()));
  StoreWmfObject(std::move(font));
}

// The simple form stores the string first and the position after it; the extended form starts with
// the position and may add a rectangle and advances.
void Player::WmfText(const Record& r, bool extended) {
  if (!extended) {
    const int count = r.I16(6);
    if (count <= 0) return;
    const auto bytes = r.Bytes(8, static_cast<std::size_t>(count));
    // Strings are padded to an even length. Five characters take 6 bytes, so the position follows
    // at 8 + 6 = 14, with y before x.
    const std::size_t after = 8 + (static_cast<std::size_t>(count) + 1) / 2 * 2;
    const QPointF reference(r.I16(after + 2), r.I16(after));
    Text(reference, QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()), count), {}, 0, std::nullopt);
    return;
  }
  const QPointF reference(r.I16(8), r.I16(6));
  const int count = r.I16(10);
  const std::uint16_t options = r.U16(12);
  std::size_t at = 14;
  std::optional<QRectF> box;
  // The rectangle is present only when one of these options is set; otherwise the string starts at
  // 14 right away. This one is stored left, top, right, bottom, unlike the shape records.
  if (options & (ETO_OPAQUE | ETO_CLIPPED)) {
    box = QRectF(QPointF(r.I16(14), r.I16(16)), QPointF(r.I16(18), r.I16(20)));
    at += 8;
  }
  // Without characters the rectangle may still have to be filled, so Text is called anyway.
  if (count <= 0) {
    Text(reference, {}, {}, options, box);
    return;
  }
  const auto bytes = r.Bytes(at, static_cast<std::size_t>(count));
  at += (static_cast<std::size_t>(count) + 1) / 2 * 2;
  std::vector<double> dx;
  // No flag announces the advances: they are there if enough bytes remain after the padded string.
  // If not, the font's own widths apply.
  if (r.Size() >= at + static_cast<std::size_t>(count) * 2) {
    dx.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) dx[static_cast<std::size_t>(i)] = r.I16(at + static_cast<std::size_t>(i) * 2);
  }
  Text(reference, QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()), count), dx, options, box);
}

void Player::WmfBitmap(std::uint32_t type, const Record& r) {
  // The bitmap takes the rest of the record from the given offset, with header, colours and pixels
  // in one piece.
  const auto dibAt = [&](std::size_t at) { return DecodePackedDib(r.Bytes(at, r.Size() - at)); };
  switch (type) {
    case META_STRETCHDIB: {
      const QRectF dest(r.I16(26), r.I16(24), r.I16(22), r.I16(20));
      const QImage image = dibAt(28);
      // The source row counts from the bottom of the bitmap and is turned into a distance from the
      // top in the call below.
      const double srcH = r.I16(12), srcW = r.I16(14), ySrc = r.I16(16), xSrc = r.I16(18);
      Bitmap(dest, image, QRectF(xSrc, image.height() - ySrc - srcH, srcW, srcH), r.U32(6));
      break;
    }
    case META_DIBSTRETCHBLT: {
      // The form without a bitmap carries an unused 16-bit field before the destination, so its
      // four values lie 2 bytes further on and the record ends at 28.
      const bool noBitmap = r.Size() == 28;
      const std::size_t d = noBitmap ? 2 : 0;
      const QRectF dest(r.I16(24 + d), r.I16(22 + d), r.I16(20 + d), r.I16(18 + d));
      if (noBitmap) {
        Bitmap(dest, {}, {}, r.U32(6));
        if (r.U32(6) == PATCOPY) FillLogicalRect(dest, dc_.brush);
        break;
      }
      Bitmap(dest, dibAt(26), QRectF(r.I16(16), r.I16(14), r.I16(12), r.I16(10)), r.U32(6));
      break;
    }
    case META_DIBBITBLT: {
      const bool noBitmap = r.Size() == 26;
      const std::size_t d = noBitmap ? 2 : 0;
      const QRectF dest(r.I16(20 + d), r.I16(18 + d), r.I16(16 + d), r.I16(14 + d));
      if (noBitmap) {
        if (r.U32(6) == PATCOPY) FillLogicalRect(dest, dc_.brush);
        else Bitmap(dest, {}, {}, r.U32(6));
        break;
      }
      Bitmap(dest, dibAt(22), QRectF(r.I16(12), r.I16(10), dest.width(), dest.height()), r.U32(6));
      break;
    }
    case META_SETDIBTODEV: {
      const QRectF dest(r.I16(22), r.I16(20), r.I16(18), r.I16(16));
      Bitmap(dest, dibAt(24), QRectF(r.I16(14), r.I16(12), dest.width(), dest.height()), SRCCOPY);
      break;
    }
    default: break;
  }
}

// Parameters start at offset 6, after the 32-bit size and the 16-bit type. They are stored in
// reverse order of the drawing call, so y comes before x and the height before the width.
void Player::PlayWmfRecord(std::uint32_t type, const Record& r) {
  switch (type) {
    case META_SETWINDOWORG: dc_.windowOrg = QPointF(r.I16(8), r.I16(6)); break;
    case META_SETWINDOWEXT: dc_.windowExt = QSizeF(r.I16(8), r.I16(6)); break;
    case META_OFFSETWINDOWORG: dc_.windowOrg += QPointF(r.I16(8), r.I16(6)); break;
    case META_SCALEWINDOWEXT:
      // Each extent is multiplied by its numerator and divided by its denominator. If either
      // denominator is zero, both axes are left alone, so the window is not scaled on one side
      // only.
      if (r.I16(10) != 0 && r.I16(6) != 0)
        dc_.windowExt = QSizeF(dc_.windowExt.width() * r.I16(12) / r.I16(10),
                               dc_.windowExt.height() * r.I16(8) / r.I16(6));
      break;
    case META_SETMAPMODE: break;  // the window always maps onto the target
    case META_SETBKMODE: dc_.opaqueBackground = r.U16(6) == 2; break;
    case META_SETPOLYFILLMODE: dc_.fillRule = r.U16(6) == 2 ? Qt::WindingFill : Qt::OddEvenFill; break;
    case META_SETTEXTALIGN: dc_.textAlign = r.U16(6); break;
    case META_SETTEXTCOLOR: dc_.textColor = ColorRef(r.U32(6)); break;
    case META_SETBKCOLOR: dc_.bkColor = ColorRef(r.U32(6)); break;
    case META_MOVETO: dc_.current = QPointF(r.I16(8), r.I16(6)); break;
    case META_LINETO: {
      const QPointF to(r.I16(8), r.I16(6));
      Polygon({dc_.current, to}, false, false);
      dc_.current = to;
      break;
    }
    case META_POLYGON: Polygon(Points16(r, 8, r.U16(6)), true, true); break;
    case META_POLYLINE: Polygon(Points16(r, 8, r.U16(6)), false, false); break;
    case META_POLYPOLYGON: {
      const std::uint16_t polys = r.U16(6);
      // The points of all polygons follow the table of 16-bit counts: with 3 polygons they begin
      // at 8 + 6 = 14. From there the offset moves on by 4 bytes per point.
      std::size_t at = 8 + std::size_t{polys} * 2;
      QPainterPath path;
      for (std::uint16_t p = 0; p < polys; ++p) {
        const std::uint16_t n = r.U16(8 + std::size_t{p} * 2);
        const auto points = Points16(r, at, n);
        for (std::size_t i = 0; i < points.size(); ++i) {
          if (i == 0) path.moveTo(points[i]);
          else path.lineTo(points[i]);
        }
        if (!points.empty()) path.closeSubpath();
        at += std::size_t{n} * 4;
      }
      // Reached only after all polygons have been read, so a record cut short throws first and
      // draws nothing at all.
      Emit(path, true, true);
      break;
    }
    case META_RECTANGLE: {
      QPainterPath path;
      path.addRect(WmfRect(r, 6).normalized());
      Emit(path, true, true);
      break;
    }
    case META_ELLIPSE: {
      QPainterPath path;
      path.addEllipse(WmfRect(r, 6).normalized());
      Emit(path, true, true);
      break;
    }
    case META_ROUNDRECT: {
      QPainterPath path;
      path.addRoundedRect(WmfRect(r, 10).normalized(), r.I16(8) / 2.0, r.I16(6) / 2.0);
      Emit(path, true, true);
      break;
    }
    case META_ARC:
    case META_CHORD:
    case META_PIE:
      Arc(WmfRect(r, 14), QPointF(r.I16(12), r.I16(10)), QPointF(r.I16(8), r.I16(6)),
          type == META_ARC ? 0 : type == META_CHORD ? 1 : 2);
      break;
    case META_SETPIXEL: FillLogicalRect(QRectF(r.I16(12), r.I16(10), 1, 1), ColorRef(r.U32(6))); break;
    case META_PATBLT: {
      const QRectF dest(r.I16(16), r.I16(14), r.I16(12), r.I16(10));
      const std::uint32_t rop = r.U32(6);
      if (rop == PATCOPY) FillLogicalRect(dest, dc_.brush);
      else Bitmap(dest, {}, {}, rop);
      break;
    }
    case META_EXCLUDECLIPRECT: ClipRect(WmfRect(r, 6), true); break;
    case META_INTERSECTCLIPRECT: ClipRect(WmfRect(r, 6), false); break;
    case META_SELECTCLIPREGION: dc_.clip.reset(); break;
    case META_SAVEDC: SaveDc(); break;
    case META_RESTOREDC: RestoreDc(r.I16(6)); break;
    case META_SELECTOBJECT: {
      const std::uint16_t index = r.U16(6);
      // Indices past the used slots are ignored, which also covers objects refused because the
      // table was full.
      if (index < objects_.size()) Select(objects_[index]);
      break;
    }
    case META_DELETEOBJECT: DeleteWmfObject(r.U16(6)); break;
    case META_CREATEPENINDIRECT: {
      GdiObject pen;
      pen.kind = GdiObject::Pen;
      pen.penStyle = PenStyle(r.U16(6));
      pen.penWidth = r.I16(8);
      pen.color = ColorRef(r.U32(12));
      StoreWmfObject(pen);
      break;
    }
    case META_CREATEBRUSHINDIRECT: {
      GdiObject brush;
      brush.kind = GdiObject::Brush;
      brush.brush = BrushOf(r.U16(6), ColorRef(r.U32(8)), r.U16(12));
      StoreWmfObject(brush);
      break;
    }
    case META_DIBCREATEPATTERNBRUSH: {
      GdiObject brush;
      brush.kind = GdiObject::Brush;
      // Two 16-bit fields precede the bitmap, which therefore starts at 10. A shorter record gives
      // a null image and, like a failed decode, the grey brush below.
      const QImage pattern = r.Size() > 10 ? DecodePackedDib(r.Bytes(10, r.Size() - 10)) : QImage();
      brush.brush = pattern.isNull() ? QBrush(Qt::gray) : QBrush(pattern);
      StoreWmfObject(brush);
      break;
    }
    case META_CREATEFONTINDIRECT: WmfCreateFont(r); break;
    case META_CREATEPALETTE:
    case META_CREATEPATTERNBRUSH:
    case META_CREATEREGION: {
      // Objects the player does not use still take their slot in the table.
      GdiObject other;
      other.kind = GdiObject::Other;
      StoreWmfObject(other);
      break;
    }
    case META_TEXTOUT: WmfText(r, false); break;
    case META_EXTTEXTOUT: WmfText(r, true); break;
    case META_STRETCHDIB:
    case META_DIBSTRETCHBLT:
    case META_DIBBITBLT:
    case META_SETDIBTODEV: WmfBitmap(type, r); break;
    default: break;
  }
}

}  // namespace

void PlayEmf(QPainter& painter, const QRectF& target, std::span<const std::uint8_t> bytes, const PlayFrame& frame) {
  // The header's object table size (nHandles), checked by TMetafile::FromEmf to be there.
  Player player(painter, target, true, frame, Record(bytes).U16(56));
  std::size_t played = 0;
  ForEachRecord(bytes, true, 0, [&](std::uint32_t type, const Record& r) {
    // Caught per record, so a damaged one costs only itself and playback goes on. State it changed
    // before failing stays changed.
    try {
      player.PlayEmfRecord(type, r);
    } catch (const BadRecord&) {
    }
    // Records that failed count as well, so the limit bounds the work even for a file full of
    // broken ones.
    return ++played < kMaxMetafileRecords;
  });
}

void PlayWmf(QPainter& painter, const QRectF& target, std::span<const std::uint8_t> bytes, std::size_t firstRecord,
             const PlayFrame& frame) {
  // The header just before the first record holds the object table size (mtNoObjects).
  const std::size_t objects = firstRecord >= kWmfHeaderSize ? Record(bytes.subspan(firstRecord - kWmfHeaderSize)).U16(10) : 0;
  // With a table size of 0, which is used when no header precedes the first record, objects are
  // refused and drawing goes on with the DC's starting pen, brush and font.
  Player player(painter, target, false, frame, objects);
  std::size_t played = 0;
  ForEachRecord(bytes, false, firstRecord, [&](std::uint32_t type, const Record& r) {
    try {
      player.PlayWmfRecord(type, r);
    } catch (const BadRecord&) {
    }
    return ++played < kMaxMetafileRecords;
  });
}

}  // namespace pictures::metafile
