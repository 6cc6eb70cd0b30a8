/*
 * Turns the bytes of a Windows metafile into a picture with a size in pixels, replays it on
 * demand, and recognises a metafile that merely wraps one bitmap. The factories check the header,
 * work out two separate things, the frame (the part of the drawing's own space that fills the
 * target) and the size in pixels at 96 per inch, and then store the bytes unchanged. Paint hands
 * those bytes and the frame to the EMF or WMF player, and SingleBitmap walks the same records
 * again without painting. The helpers for WMF exist because its header may give neither size nor
 * origin, so these have to be gathered from several sources.
 */
#include "pictures/Metafile.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "pictures/Dib.h"
#include "pictures/MetafilePlayer.h"
#include "pictures/MetafileRecords.h"
#include "pictures/PictureFormats.h"
#include "pictures/PicturesTexts.h"
#include "pictures/QtGraphic.h"

namespace pictures {

using namespace metafile;

namespace {

// A metafile's own size is kept within this, so that a damaged header cannot ask for a
// picture of gigabytes.
constexpr int kMaxSide = 8192;
constexpr double kHimetricPerInch = 2540;
constexpr double kScreenPpi = 96;

// The absolute value lets a mirrored extent give an ordinary size, and the lower limit keeps a
// side from rounding to nothing: -200 gives 200, 0.3 gives 1 and 10000 gives 8192.
int ClampSide(double pixels) { return std::clamp(static_cast<int>(std::lround(std::abs(pixels))), 1, kMaxSide); }

// The length is tested first, so that the key is read only when a whole placeable header is there.
bool IsPlaceable(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kPlaceableHeaderSize && Record(bytes).U32(0) == kPlaceableKey;
}

// Where the first WMF record starts, or 0 when the bytes hold no WMF header.
std::size_t WmfFirstRecord(std::span<const std::uint8_t> bytes) {
  const std::size_t header = IsPlaceable(bytes) ? kPlaceableHeaderSize : 0;
  if (bytes.size() < header + kWmfHeaderSize) return 0;
  const Record r(bytes.subspan(header));
  const std::uint16_t type = r.U16(0);
  const std::uint16_t words = r.U16(2);
  // The header states its own length in 16-bit words, hence the division by 2. Returning 0 for
  // failure is unambiguous, because a valid result is at least kWmfHeaderSize.
  if ((type != 1 && type != 2) || words != kWmfHeaderSize / 2) return 0;
  return header + kWmfHeaderSize;
}

// The rectangle, in logical units, that the drawing records of a WMF cover: points, the
// boxes of shapes, bitmaps' destinations and a text's reference point with room for its
// letters (the height of the last font created, half of it a letter across).
QRectF WmfRecordBounds(std::span<const std::uint8_t> bytes, std::size_t first) {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool any = false;
  const auto add = [&](double x, double y) {
    // The first point sets all four edges; starting from the zeros above would pull 0,0 into every
    // rectangle.
    if (!any) {
      left = right = x;
      top = bottom = y;
      any = true;
      return;
    }
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  };
  // WMF stores call parameters last to first, so y comes before x here and in the offsets below;
  // only the point arrays of polygons hold x first.
  const auto box = [&](const Record& r, std::size_t at) {  // bottom, right, top, left
    add(r.I16(at + 6), r.I16(at + 4));
    add(r.I16(at + 2), r.I16(at));
  };
  const auto points = [&](const Record& r, std::size_t at, std::size_t count) {
    // The bytes returned are not used: asking for the whole array first means that a BadRecord for
    // an overlong count comes before any of its points has widened the bounds.
    r.Bytes(at, count * 4);
    for (std::size_t i = 0; i < count; ++i) add(r.I16(at + i * 4), r.I16(at + i * 4 + 2));
  };
  // An estimate, since no font is measured: 10 letters at height 12 reserve a box 60 wide and 12
  // high, to the right of and below the reference point.
  const auto text = [&](double x, double y, std::size_t count, double height) {
    add(x, y);
    add(x + static_cast<double>(count) * height / 2, y + height);
  };
  double fontHeight = 12;
  std::size_t seen = 0;
  ForEachRecord(bytes, false, first, [&](std::uint32_t type, const Record& r) {
    try {
      switch (type) {
        case META_MOVETO: case META_LINETO: add(r.I16(8), r.I16(6)); break;
        case META_RECTANGLE: case META_ELLIPSE: box(r, 6); break;
        case META_ROUNDRECT: box(r, 10); break;
        case META_ARC: case META_PIE: case META_CHORD: box(r, 14); break;
        case META_POLYGON: case META_POLYLINE: points(r, 8, r.U16(6)); break;
        case META_POLYPOLYGON: {
          const std::size_t polys = r.U16(6);
          std::size_t total = 0;
          // The point counts of all polygons come first, then all points in one run. With two
          // polygons of 3 and 4 points, the counts fill bytes 8 to 11 and 7 points start at byte
          // 12.
          for (std::size_t p = 0; p < polys; ++p) total += r.U16(8 + p * 2);
          points(r, 8 + polys * 2, total);
          break;
        }
        case META_SETPIXEL: add(r.I16(12), r.I16(10)); break;
        case META_PATBLT: add(r.I16(16), r.I16(14)); add(r.I16(16) + r.I16(12), r.I16(14) + r.I16(10)); break;
        case META_STRETCHDIB: add(r.I16(26), r.I16(24)); add(r.I16(26) + r.I16(22), r.I16(24) + r.I16(20)); break;
        case META_DIBSTRETCHBLT: {
          // The form without a bitmap is exactly 28 bytes long and has an unused word before the
          // destination fields, which moves them by 2.
          const std::size_t d = r.Size() == 28 ? 2 : 0;
          add(r.I16(24 + d), r.I16(22 + d));
          add(r.I16(24 + d) + r.I16(20 + d), r.I16(22 + d) + r.I16(18 + d));
          break;
        }
        case META_DIBBITBLT: {
          const std::size_t d = r.Size() == 26 ? 2 : 0;
          add(r.I16(20 + d), r.I16(18 + d));
          add(r.I16(20 + d) + r.I16(16 + d), r.I16(18 + d) + r.I16(14 + d));
          break;
        }
        case META_SETDIBTODEV: add(r.I16(22), r.I16(20)); add(r.I16(22) + r.I16(18), r.I16(20) + r.I16(16)); break;
        case META_CREATEFONTINDIRECT:
          // The height may be negative in a font record, so its size alone counts; 0 asks for a
          // default height and leaves the last known one in force.
          if (r.I16(6) != 0) fontHeight = std::abs(r.I16(6));
          break;
        case META_TEXTOUT: {
          const std::size_t count = static_cast<std::size_t>(std::max<int>(0, r.I16(6)));
          // The string is padded to an even length, and y and x follow it: 5 letters take 6 bytes,
          // so y is at 14 and x at 16.
          const std::size_t after = 8 + (count + 1) / 2 * 2;
          text(r.I16(after + 2), r.I16(after), count, fontHeight);
          break;
        }
        case META_EXTTEXTOUT:
          text(r.I16(8), r.I16(6), static_cast<std::size_t>(std::max<int>(0, r.I16(10))), fontHeight);
          break;
        default: break;
      }
    } catch (const BadRecord&) {
    }
    // Malformed records count too, so the limit bounds the walk whatever the records hold.
    return ++seen < metafile::kMaxMetafileRecords;
  });
  if (!any) return {};
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

}  // namespace

std::unique_ptr<TMetafile> TMetafile::FromEmf(std::vector<std::uint8_t> bytes) {
  // The header fields read below reach up to byte 88, so the length is checked before any of them.
  if (bytes.size() < kEmfHeaderMinSize) throw EInvalidGraphic(std::string(kInvalidMetafileText));
  const Record header(bytes);
  if (header.U32(0) != EMR_HEADER || header.U32(40) != kEmfSignature || header.U32(4) < kEmfHeaderMinSize)
    throw EInvalidGraphic(std::string(kInvalidMetafileText));
  std::unique_ptr<TMetafile> m(new TMetafile());
  m->enhanced_ = true;
  const double devW = header.I32(72), devH = header.I32(76), mmW = header.I32(80), mmH = header.I32(84);
  // All four values must be positive to be used as divisors and scales; otherwise the default of
  // 96 pixels per inch stays.
  if (devW > 0 && devH > 0 && mmW > 0 && mmH > 0) {
    m->devicePxPerMmX_ = devW / mmW;
    m->devicePxPerMmY_ = devH / mmH;
  }
  // The frame, in 0.01 mm, is the picture's extent; the bounds, in device pixels, only
  // what was drawn. A frame that says nothing gives way to the bounds.
  const double fl = header.I32(24), ft = header.I32(28), fr = header.I32(32), fb = header.I32(36);
  // The frame is converted twice: to pixels of the reference device for playing, and to 96 per
  // inch for the picture's size. A frame 2540 wide on a device of 10 pixels per mm gives
  // frameWidth_ 254 but width_ 96.
  if (fr > fl && fb > ft) {
    m->frameLeft_ = fl / 100 * m->devicePxPerMmX_;
    m->frameTop_ = ft / 100 * m->devicePxPerMmY_;
    m->frameWidth_ = (fr - fl) / 100 * m->devicePxPerMmX_;
    m->frameHeight_ = (fb - ft) / 100 * m->devicePxPerMmY_;
    m->width_ = ClampSide((fr - fl) / kHimetricPerInch * kScreenPpi);
    m->height_ = ClampSide((fb - ft) / kHimetricPerInch * kScreenPpi);
  } else {
    const double bl = header.I32(8), bt = header.I32(12), br = header.I32(16), bb = header.I32(20);
    m->frameLeft_ = bl;
    m->frameTop_ = bt;
    // The bounds include their last pixel, so 0 to 99 is 100 wide. The minimum of 1 covers empty
    // bounds, whose right edge may lie left of the left one.
    m->frameWidth_ = std::max(1.0, br - bl + 1);
    m->frameHeight_ = std::max(1.0, bb - bt + 1);
    m->width_ = ClampSide(m->frameWidth_);
    m->height_ = ClampSide(m->frameHeight_);
  }
  m->SetOriginal("emf", std::move(bytes));
  return m;
}

std::unique_ptr<TMetafile> TMetafile::FromWmf(std::vector<std::uint8_t> bytes, const MetafilePict& pict) {
  const std::size_t first = WmfFirstRecord(bytes);
  if (first == 0) throw EInvalidGraphic(std::string(kInvalidMetafileText));
  std::unique_ptr<TMetafile> m(new TMetafile());
  // The window the records set up first is the picture's space.
  std::optional<QPointF> org;
  std::optional<QSizeF> ext;
  // Only the first origin and the first extent count, and the walk ends once both are known. A
  // malformed record leaves its value unset, so a later one can still supply it.
  ForEachRecord(bytes, false, first, [&](std::uint32_t type, const Record& r) {
    try {
      if (type == META_SETWINDOWORG && !org) org = QPointF(r.I16(8), r.I16(6));
      if (type == META_SETWINDOWEXT && !ext) ext = QSizeF(r.I16(8), r.I16(6));
    } catch (const BadRecord&) {
    }
    return !(org && ext);
  });
  // A zero extent cannot be scaled to a target, so it is treated as missing and the sources below
  // get their turn.
  if (ext && (ext->width() == 0 || ext->height() == 0)) ext.reset();
  double ownWidth = 0, ownHeight = 0;
  if (IsPlaceable(bytes)) {
    const Record p(bytes);
    const double left = p.I16(6), top = p.I16(8), right = p.I16(10), bottom = p.I16(12);
    // The box is in units of which `inch` make one inch: 2880 units at 1440 per inch give 192
    // pixels. A zero count falls back to 1440, which also avoids dividing by zero.
    const double inch = p.U16(14) > 0 ? p.U16(14) : 1440;
    if (right != left && bottom != top) {
      if (!org) org = QPointF(left, top);
      if (!ext) ext = QSizeF(right - left, bottom - top);
      ownWidth = (right - left) / inch * kScreenPpi;
      ownHeight = (bottom - top) / inch * kScreenPpi;
    }
  }
  // The extents from RTF are used only when the placeable header gave no size. In modes 7 and 8
  // they are 0.01 mm, so 5080 becomes 192 pixels; in other modes they are taken as pixels.
  if (ownWidth == 0 && pict.xExt > 0 && pict.yExt > 0) {
    const bool himetric = pict.mm == 7 || pict.mm == 8;
    ownWidth = himetric ? pict.xExt / kHimetricPerInch * kScreenPpi : pict.xExt;
    ownHeight = himetric ? pict.yExt / kHimetricPerInch * kScreenPpi : pict.yExt;
  }
  // Without a window, what the records draw is the picture: a logo of 154 × 28 units
  // drawn at the origin fills its box instead of a corner of an arbitrary window.
  // (A window extent without an origin has the system's origin, 0,0.)
  if (!ext) {
    const QRectF drawn = WmfRecordBounds(bytes, first);
    if (!drawn.isEmpty()) {
      if (!org) org = drawn.topLeft();
      // The extent runs from the origin in force, not from the drawing's left edge: a drawing from
      // 10 to 164 gives 154 with its own origin, but 164 with a given origin of 0. A drawing
      // wholly left of or above the origin yields no extent.
      if (drawn.right() > org->x() && drawn.bottom() > org->y())
        ext = QSizeF(drawn.right() - org->x(), drawn.bottom() - org->y());
    }
  }
  // The last resort is the picture's own size, or 100 units a side, so the frame is never left
  // with a zero side.
  if (!ext || ext->width() == 0 || ext->height() == 0)
    ext = QSizeF(ownWidth != 0 ? ownWidth : 100, ownHeight != 0 ? ownHeight : 100);
  if (!org) org = QPointF(0, 0);
  // With no physical size known, one logical unit counts as one pixel.
  if (ownWidth == 0 || ownHeight == 0) {
    ownWidth = ext->width();
    ownHeight = ext->height();
  }
  m->frameLeft_ = org->x();
  m->frameTop_ = org->y();
  m->frameWidth_ = ext->width();
  m->frameHeight_ = ext->height();
  m->width_ = ClampSide(ownWidth);
  m->height_ = ClampSide(ownHeight);
  // The bytes are given away only here, after the last read of them.
  m->SetOriginal("wmf", std::move(bytes));
  return m;
}

void TMetafile::Paint(QPainter& painter, const QRectF& target) const {
  if (target.isEmpty()) return;
  PlayFrame frame;
  frame.frame = QRectF(frameLeft_, frameTop_, frameWidth_, frameHeight_);
  frame.pxPerMmX = devicePxPerMmX_;
  frame.pxPerMmY = devicePxPerMmY_;
  // The frame is in device pixels for EMF and in logical units for WMF, so each must go to its own
  // player.
  if (enhanced_) PlayEmf(painter, target, Bytes(), frame);
  else PlayWmf(painter, target, Bytes(), WmfFirstRecord(Bytes()), frame);
}

QImage TMetafile::ToImage() const { return PaintedImage(width_, height_); }

void TMetafile::Draw(graphics::Bitmap& canvas, const graphics::TRect& rect) const { DrawPainted(canvas, rect); }

std::optional<QImage> TMetafile::SingleBitmap() const {
  std::optional<QImage> found;
  bool failed = false;
  // Returning false ends the walk. A second bitmap or one that cannot be decoded rules out the
  // whole metafile, even though `found` may already hold an image.
  const auto take = [&](QImage image) {
    if (found || image.isNull()) {
      failed = true;
      return false;
    }
    found = std::move(image);
    return true;
  };
  if (enhanced_) {
    ForEachRecord(Bytes(), true, 0, [&](std::uint32_t type, const Record& r) {
      try {
        switch (type) {
          case EMR_STRETCHDIBITS:
          case EMR_SETDIBITSTODEVICE:
            // The record holds offset and length pairs for the bitmap's info and its bits, counted
            // from the start of the record. An info length of 0 means there is no bitmap, and the
            // null image makes `take` fail.
            return take(r.U32(52) == 0 ? QImage()
                                       : DecodeDib(r.Bytes(r.U32(48), r.U32(52)), r.Bytes(r.U32(56), r.U32(60))));
          case EMR_HEADER: case EMR_SETWINDOWEXTEX: case EMR_SETWINDOWORGEX: case EMR_SETVIEWPORTEXTEX:
          case EMR_EOF: case EMR_SETMAPMODE: case EMR_SETSTRETCHBLTMODE: case EMR_SETTEXTCOLOR:
          case EMR_SETBKCOLOR: case EMR_SAVEDC: case EMR_RESTOREDC: case EMR_SELECTOBJECT:
          case EMR_SELECTPALETTE: case EMR_GDICOMMENT: case EMR_EXTSELECTCLIPRGN:
            return true;
          default:
            failed = true;
            return false;
        }
      } catch (const BadRecord&) {
        failed = true;
        return false;
      }
    });
  } else {
    // The WMF records that become the allowed EMF records when Windows converts the file.
    ForEachRecord(Bytes(), false, WmfFirstRecord(Bytes()), [&](std::uint32_t type, const Record& r) {
      try {
        switch (type) {
          // The packed bitmap follows the fixed parameters and runs to the end of the record;
          // those parameters end at byte 28 here and at byte 24 in the next case.
          case META_STRETCHDIB: return take(DecodePackedDib(r.Bytes(28, r.Size() - 28)));
          case META_SETDIBTODEV: return take(DecodePackedDib(r.Bytes(24, r.Size() - 24)));
          case META_EOF: case META_SETWINDOWEXT: case META_SETWINDOWORG: case META_SETVIEWPORTEXT:
          case META_SETMAPMODE: case META_SETSTRETCHBLTMODE: case META_SETTEXTCOLOR: case META_SETBKCOLOR:
          case META_SAVEDC: case META_RESTOREDC: case META_SELECTOBJECT: case META_SELECTPALETTE:
          case META_ESCAPE: case META_SELECTCLIPREGION:
            return true;
          default:
            failed = true;
            return false;
        }
      } catch (const BadRecord&) {
        failed = true;
        return false;
      }
    });
  }
  // This test must come first, because a failure after the first bitmap leaves `found` filled.
  // Without a failure, `found` is still empty if no record drew a bitmap.
  if (failed) return std::nullopt;
  return found;
}

}  // namespace pictures
