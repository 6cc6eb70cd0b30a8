/*
 * Cuts the bytes of an EMF or WMF into records and decodes little-endian fields from them.
 * ForEachRecord finds each record's limits and hands the visitor its type with a Record view; the
 * accessors of that view go through the range check in Bytes, so a field that does not fit raises
 * BadRecord instead of being read. Nothing here owns memory: a Record and the spans it returns
 * last only as long as the caller's buffer.
 */
#pragma once
// Record numbers and bounds-checked record access shared by the metafile player and the
// single-bitmap search. Internal to the pictures library.

#include <cstdint>
#include <cstring>
#include <span>

namespace pictures::metafile {

// Raised by a Record accessor that would read outside the record; the player skips the
// record that raised it.
struct BadRecord {};

// Offsets count from the first byte of the record, header included, so the parameters start at 8
// in an EMF record and at 6 in a WMF one.
class Record {
 public:
  explicit Record(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::size_t Size() const { return bytes_.size(); }
  std::uint8_t U8(std::size_t at) const { return Bytes(at, 1)[0]; }
  std::uint16_t U16(std::size_t at) const {
    // Built byte by byte, so neither alignment nor the host's byte order matters: 34 12 gives
    // 0x1234.
    const auto b = Bytes(at, 2);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
  }
  std::int16_t I16(std::size_t at) const { return static_cast<std::int16_t>(U16(at)); }
  std::uint32_t U32(std::size_t at) const {
    const auto b = Bytes(at, 4);
    // Each byte is widened before the shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  }
  std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
  float F32(std::size_t at) const {
    const std::uint32_t bits = U32(at);
    float value;
    // Copies the bit pattern, where a cast would convert the number: 0x3F800000 becomes 1.0f.
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  std::span<const std::uint8_t> Bytes(std::size_t at, std::size_t count) const {
    // The offset is tested first so that the subtraction cannot wrap, and at + count, which could,
    // is never formed. In a 12-byte record, offset 10 with count 4 fails because 4 > 2; offset 12
    // with count 0 gives an empty span.
    if (at > bytes_.size() || count > bytes_.size() - at) throw BadRecord{};
    return bytes_.subspan(at, count);
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableHeaderSize = 22;
constexpr std::size_t kWmfHeaderSize = 18;
constexpr std::size_t kEmfHeaderMinSize = 88;

enum Emr : std::uint32_t {
  EMR_HEADER = 1, EMR_POLYBEZIER = 2, EMR_POLYGON = 3, EMR_POLYLINE = 4, EMR_POLYBEZIERTO = 5,
  EMR_POLYLINETO = 6, EMR_POLYPOLYLINE = 7, EMR_POLYPOLYGON = 8, EMR_SETWINDOWEXTEX = 9,
  EMR_SETWINDOWORGEX = 10, EMR_SETVIEWPORTEXTEX = 11, EMR_SETVIEWPORTORGEX = 12, EMR_EOF = 14,
  EMR_SETPIXELV = 15, EMR_SETMAPMODE = 17, EMR_SETBKMODE = 18, EMR_SETPOLYFILLMODE = 19,
  EMR_SETSTRETCHBLTMODE = 21, EMR_SETTEXTALIGN = 22, EMR_SETTEXTCOLOR = 24, EMR_SETBKCOLOR = 25,
  EMR_MOVETOEX = 27, EMR_EXCLUDECLIPRECT = 29, EMR_INTERSECTCLIPRECT = 30, EMR_SAVEDC = 33,
  EMR_RESTOREDC = 34, EMR_SETWORLDTRANSFORM = 35, EMR_MODIFYWORLDTRANSFORM = 36, EMR_SELECTOBJECT = 37,
  EMR_CREATEPEN = 38, EMR_CREATEBRUSHINDIRECT = 39, EMR_DELETEOBJECT = 40, EMR_ELLIPSE = 42,
  EMR_RECTANGLE = 43, EMR_ROUNDRECT = 44, EMR_ARC = 45, EMR_CHORD = 46, EMR_PIE = 47,
  EMR_SELECTPALETTE = 48, EMR_LINETO = 54, EMR_ARCTO = 55, EMR_BEGINPATH = 59, EMR_ENDPATH = 60,
  EMR_CLOSEFIGURE = 61, EMR_FILLPATH = 62, EMR_STROKEANDFILLPATH = 63, EMR_STROKEPATH = 64,
  EMR_SELECTCLIPPATH = 67, EMR_ABORTPATH = 68, EMR_GDICOMMENT = 70, EMR_EXTSELECTCLIPRGN = 75,
  EMR_BITBLT = 76, EMR_STRETCHBLT = 77, EMR_SETDIBITSTODEVICE = 80, EMR_STRETCHDIBITS = 81,
  EMR_EXTCREATEFONTINDIRECTW = 82, EMR_EXTTEXTOUTA = 83, EMR_EXTTEXTOUTW = 84, EMR_POLYBEZIER16 = 85,
  EMR_POLYGON16 = 86, EMR_POLYLINE16 = 87, EMR_POLYBEZIERTO16 = 88, EMR_POLYLINETO16 = 89,
  EMR_POLYPOLYLINE16 = 90, EMR_POLYPOLYGON16 = 91, EMR_CREATEMONOBRUSH = 93,
  EMR_CREATEDIBPATTERNBRUSHPT = 94, EMR_EXTCREATEPEN = 95, EMR_ALPHABLEND = 114,
};

// These numbers overlap those of Emr (30 is both META_SAVEDC and EMR_INTERSECTCLIPRECT), so a type
// means something only together with the kind of file.
enum Meta : std::uint16_t {
  META_EOF = 0x0000, META_SAVEDC = 0x001E, META_REALIZEPALETTE = 0x0035, META_CREATEPALETTE = 0x00F7,
  META_SETBKMODE = 0x0102, META_SETMAPMODE = 0x0103, META_SETROP2 = 0x0104, META_SETPOLYFILLMODE = 0x0106,
  META_SETSTRETCHBLTMODE = 0x0107, META_RESTOREDC = 0x0127, META_SELECTCLIPREGION = 0x012C,
  META_SELECTOBJECT = 0x012D, META_SETTEXTALIGN = 0x012E, META_DIBCREATEPATTERNBRUSH = 0x0142,
  META_DELETEOBJECT = 0x01F0, META_CREATEPATTERNBRUSH = 0x01F9, META_SETBKCOLOR = 0x0201,
  META_SETTEXTCOLOR = 0x0209, META_SETWINDOWORG = 0x020B, META_SETWINDOWEXT = 0x020C,
  META_SETVIEWPORTORG = 0x020D, META_SETVIEWPORTEXT = 0x020E, META_OFFSETWINDOWORG = 0x020F,
  META_LINETO = 0x0213, META_MOVETO = 0x0214, META_SELECTPALETTE = 0x0234, META_CREATEPENINDIRECT = 0x02FA,
  META_CREATEFONTINDIRECT = 0x02FB, META_CREATEBRUSHINDIRECT = 0x02FC, META_POLYGON = 0x0324,
  META_POLYLINE = 0x0325, META_SCALEWINDOWEXT = 0x0410, META_EXCLUDECLIPRECT = 0x0415,
  META_INTERSECTCLIPRECT = 0x0416, META_ELLIPSE = 0x0418, META_RECTANGLE = 0x041B, META_SETPIXEL = 0x041F,
  META_TEXTOUT = 0x0521, META_POLYPOLYGON = 0x0538, META_ROUNDRECT = 0x061C, META_PATBLT = 0x061D,
  META_ESCAPE = 0x0626, META_CREATEREGION = 0x06FF, META_ARC = 0x0817, META_PIE = 0x081A, META_CHORD = 0x0830,
  META_DIBBITBLT = 0x0940, META_EXTTEXTOUT = 0x0A32, META_DIBSTRETCHBLT = 0x0B41, META_SETDIBTODEV = 0x0D33,
  META_STRETCHDIB = 0x0F43,
};

// Walks the records of an EMF (`emf` true) or of a WMF starting at `start` and calls
// visit(type, record) for each, the record spanning its whole size. Stops at EOF, at a
// record whose size is impossible, or when visit returns false.
template <typename Visit>
void ForEachRecord(std::span<const std::uint8_t> bytes, bool emf, std::size_t start, Visit&& visit) {
  std::size_t at = start;
  // A whole record header must remain, which also keeps the head reads below from throwing. Fewer
  // trailing bytes end the walk quietly.
  while (at + (emf ? 8 : 6) <= bytes.size()) {
    const Record head(bytes.subspan(at));
    std::size_t size;
    std::uint32_t type;
    if (emf) {
      type = head.U32(0);
      size = head.U32(4);
      // A size below the header's own 8 bytes is refused; a zero would leave the walk on the same
      // record for ever.
      if (size < 8 || size % 4 != 0) return;
    } else {
      // A WMF stores the size first and counts it in 16-bit words: 3 words are 6 bytes, a bare
      // header.
      size = std::size_t{head.U32(0)} * 2;
      type = head.U16(4);
      if (size < 6) return;
    }
    if (size > bytes.size() - at) return;
    // The visitor sees the EOF record too, before the walk stops. A BadRecord that escapes it ends
    // the whole walk, so skipping a single record means catching inside visit.
    if (!visit(type, Record(bytes.subspan(at, size)))) return;
    if (type == (emf ? std::uint32_t{EMR_EOF} : std::uint32_t{META_EOF})) return;
    at += size;
  }
}

}  // namespace pictures::metafile
