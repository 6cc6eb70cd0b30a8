// Drawing a PNG image onto a canvas bitmap, converting it to a bitmap, and pixel access.
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "png/ArgbReader.h"
#include "png/PNGExceptions.h"
#include "png/PngLang.h"
#include "png/TChunkIHDR.h"
#include "png/TChunktRNS.h"
#include "png/TPNGObject.h"

namespace png {

namespace {

using graphics::Bitmap;
using graphics::PixelFormat;
using graphics::TColor;
using graphics::TRect;

// Image pixels carry alpha in the top byte; this mask removes it before a word goes into a 32-bit
// canvas.
constexpr std::uint32_t kRgbMask = 0x00FFFFFF;

// Canvas rows as 0x00RRGGBB words; 32-bit canvases are read and written in place.
void ReadCanvas(const Bitmap& canvas, int x, int y, int count, std::uint32_t* out) {
  if (canvas.Format() == PixelFormat::pf32bit) {
    // The canvas's fourth byte comes along unchanged. Blend uses only the three colour bytes of
    // the background, and WriteCanvas clears the top byte again.
    std::memcpy(out, canvas.ScanLine(y) + static_cast<std::size_t>(x) * 4, static_cast<std::size_t>(count) * 4);
    return;
  }
  for (int i = 0; i < count; ++i) {
    const TColor c = canvas.Pixel(x + i, y);
    out[i] = (std::uint32_t{graphics::GetRValue(c)} << 16) | (std::uint32_t{graphics::GetGValue(c)} << 8) |
             graphics::GetBValue(c);
  }
}

void WriteCanvas(Bitmap& canvas, int x, int y, int count, const std::uint32_t* in) {
  if (canvas.Format() == PixelFormat::pf32bit) {
    auto* line = reinterpret_cast<std::uint32_t*>(canvas.ScanLine(y)) + x;
    for (int i = 0; i < count; ++i) line[i] = in[i] & kRgbMask;
    return;
  }
  for (int i = 0; i < count; ++i)
    canvas.SetPixel(x + i, y,
                    graphics::RGBColor(static_cast<int>((in[i] >> 16) & 0xFF), static_cast<int>((in[i] >> 8) & 0xFF),
                                       static_cast<int>(in[i] & 0xFF)));
}

// The part of rect that lies on the canvas.
TRect Clip(const TRect& rect, const Bitmap& canvas) {
  // A rectangle wholly off the canvas gives crossed edges: 120 to 150 on a canvas 100 wide becomes
  // 120 to 100. Callers therefore test IsEmpty before they size a buffer from the result.
  return {std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, canvas.Width()),
          std::min(rect.Bottom, canvas.Height())};
}

// (alpha × image + (255 − alpha) × background + 255) / 256 per component.
std::uint32_t Blend(std::uint32_t image, std::uint32_t background) {
  const std::uint32_t alpha = image >> 24;
  std::uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::uint32_t front = (image >> shift) & 0xFF;
    const std::uint32_t back = (background >> shift) & 0xFF;
    // Adding 255 before the shift makes both ends exact although the divisor is 256: alpha 255
    // gives (255 × front + 255) >> 8 = front, and alpha 0 gives back. In between, alpha 128 with
    // front 255 and back 0 gives 32895 >> 8 = 128. The top byte of the result stays zero.
    result |= ((alpha * front + (255 - alpha) * back + 255) >> 8) << shift;
  }
  return result;
}

// Scales the image to rect with nearest-pixel sampling, as a plain stretched copy does;
// with `masked`, fully transparent pixels leave the canvas as it was.
void StretchDraw(const TPNGObject& image, Bitmap& canvas, const TRect& rect, bool masked) {
  const ArgbReader reader(image);
  const TRect visible = Clip(rect, canvas);
  // Past this test the rectangle has a real width and height, so the divisions below cannot be by
  // zero, and the image has at least one pixel to sample.
  if (visible.IsEmpty() || reader.Width() == 0 || reader.Height() == 0) return;
  const std::int64_t rectWidth = rect.Width();
  const std::int64_t rectHeight = rect.Height();
  std::vector<std::uint32_t> source(reader.Width());
  std::vector<std::uint32_t> line(static_cast<std::size_t>(visible.Width()));
  std::vector<std::uint32_t> columns(line.size());
  // Offsets count from the unclipped rectangle, so clipping hides columns without shifting the
  // scale. An image 4 wide in a rectangle from -2 to 6 starts at canvas column 0 with (0 + 0 + 2)
  // × 4 / 8 = 1. The offset stays below rectWidth, so the index stays below the image width.
  for (std::size_t i = 0; i < columns.size(); ++i)
    columns[i] = static_cast<std::uint32_t>((visible.Left + static_cast<std::int64_t>(i) - rect.Left) *
                                            reader.Width() / rectWidth);
  // No row has number -1, so the first pass loads one; when the image is enlarged, canvas rows
  // that share a source row reuse it.
  std::int64_t loaded = -1;
  for (int y = visible.Top; y < visible.Bottom; ++y) {
    const std::int64_t sourceRow = (y - rect.Top) * static_cast<std::int64_t>(reader.Height()) / rectHeight;
    if (sourceRow != loaded) {
      reader.ReadRow(static_cast<std::uint32_t>(sourceRow), source.data());
      loaded = sourceRow;
    }
    // Skipped pixels are written back with the rest of the row, so the line must first hold the
    // canvas's own colours. Without masking every entry is overwritten and the read is not needed.
    if (masked) ReadCanvas(canvas, visible.Left, y, visible.Width(), line.data());
    for (std::size_t i = 0; i < line.size(); ++i) {
      const std::uint32_t pixel = source[columns[i]];
      if (!masked || (pixel >> 24) != 0) line[i] = pixel;
    }
    WriteCanvas(canvas, visible.Left, y, visible.Width(), line.data());
  }
}

// The leftmost pixel sits in the highest bits of a byte. With 1 bit, x = 10 reads byte 1 shifted
// right by 5; with 4 bits, x = 5 reads the low half of byte 2.
std::uint8_t IndexAt(const std::uint8_t* line, int x, int bits) {
  switch (bits) {
    case 1: return (line[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? line[x >> 1] & 0x0F : line[x >> 1] >> 4;
    default: return line[x];
  }
}

// Squared distance, at most 3 × 255 × 255 = 195075, so it fits an int and needs no root for
// comparing.
int Distance(const graphics::PaletteColor& c, TColor color) {
  const int dr = c.red - graphics::GetRValue(color);
  const int dg = c.green - graphics::GetGValue(color);
  const int db = c.blue - graphics::GetBValue(color);
  return dr * dr + dg * dg + db * db;
}

// The nearest of the first `count` colour-table entries (ties to the lower index).
std::uint8_t NearestIndex(const TChunkIHDR& header, int count, TColor color) {
  int best = 0;
  int bestDistance = INT_MAX;
  for (int i = 0; i < count; ++i) {
    const int d = Distance(header.ColorTable[static_cast<std::size_t>(i)], color);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return static_cast<std::uint8_t>(best);
}

PixelFormat FormatForBits(int bits) {
  switch (bits) {
    case 1: return PixelFormat::pf1bit;
    case 4: return PixelFormat::pf4bit;
    case 8: return PixelFormat::pf8bit;
    default: return PixelFormat::pf24bit;
  }
}

}  // namespace

void TPNGObject::Draw(Bitmap& canvas, const TRect& rect) const {
  // An empty rectangle draws nothing even in partial mode, where its size is otherwise ignored.
  if (!HeaderPresent() || rect.IsEmpty()) return;
  switch (GetTransparencyMode()) {
    case ptmNone: StretchDraw(*this, canvas, rect, false); break;
    case ptmBit: StretchDraw(*this, canvas, rect, true); break;
    case ptmPartial: DrawPartialTrans(canvas, rect); break;
  }
}

// Blends at the image's own size: the rectangle gives only the top-left corner.
void TPNGObject::DrawPartialTrans(Bitmap& canvas, const TRect& rect) const {
  if (!HeaderPresent()) return;
  const ArgbReader reader(*this);
  // The far edges are added in 64 bits and capped at INT_MAX, because a corner near the top of the
  // int range plus the image size would not fit an int.
  const TRect own{rect.Left, rect.Top, static_cast<int>(std::min<std::int64_t>(
                                           std::int64_t{rect.Left} + reader.Width(), INT_MAX)),
                  static_cast<int>(std::min<std::int64_t>(std::int64_t{rect.Top} + reader.Height(), INT_MAX))};
  const TRect visible = Clip(own, canvas);
  if (visible.IsEmpty()) return;
  std::vector<std::uint32_t> source(reader.Width());
  std::vector<std::uint32_t> line(static_cast<std::size_t>(visible.Width()));
  // Image columns cut off at the left edge: with rect.Left = -3 and visible.Left = 0, blending
  // starts at source column 3.
  const int firstColumn = visible.Left - rect.Left;
  for (int y = visible.Top; y < visible.Bottom; ++y) {
    reader.ReadRow(static_cast<std::uint32_t>(y - rect.Top), source.data());
    ReadCanvas(canvas, visible.Left, y, visible.Width(), line.data());
    for (std::size_t i = 0; i < line.size(); ++i)
      line[i] = Blend(source[static_cast<std::size_t>(firstColumn) + i], line[i]);
    WriteCanvas(canvas, visible.Left, y, visible.Width(), line.data());
  }
}

void TPNGObject::AssignTo(Bitmap& dest) const {
  const TChunkIHDR& header = GetHeader();
  const int bits = header.DibBitsPerPixel();
  // This must come before FormatForBits, whose default would turn zero bits into a 24-bit format.
  if (bits == 0) RaiseError<EPNGHeaderNotPresent>(EPNGHeaderNotPresentText);
  const PixelFormat format = FormatForBits(bits);
  Bitmap bitmap(static_cast<int>(header.HeaderFields.Width), static_cast<int>(header.HeaderFields.Height), format);
  // The shorter stride keeps the copy inside both rows, should their lengths differ.
  const auto rowBytes = static_cast<std::size_t>(std::min(bitmap.RowStride(), header.RowStride()));
  for (int y = 0; y < bitmap.Height(); ++y)
    std::memcpy(bitmap.ScanLine(y), header.Scanline(static_cast<std::uint32_t>(y)), rowBytes);
  if (graphics::IsIndexed(format))
    bitmap.SetPalette(std::span(header.ColorTable.data(), static_cast<std::size_t>(graphics::PaletteSize(format))));
  // Only a single transparent colour is carried over; with partial transparency the bitmap gets no
  // alpha.
  if (GetTransparencyMode() == ptmBit) {
    bitmap.SetTransparentColor(GetTransparentColor());
    bitmap.SetTransparent(true);
  }
  // dest is replaced only once the bitmap is complete, so an exception on the way leaves it as it
  // was.
  dest = std::move(bitmap);
}

std::vector<graphics::PaletteColor> TPNGObject::GetPalette() const {
  if (!HeaderPresent()) return {};
  const TChunkIHDR& header = GetHeader();
  const std::uint8_t type = header.HeaderFields.ColorType;
  if (type != COLOR_GRAYSCALE && type != COLOR_PALETTE) return {};
  return {header.ColorTable.begin(), header.ColorTable.end()};
}

TColor TPNGObject::GetPixels(int x, int y) const {
  if (!HeaderPresent() || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) return graphics::clBlack;
  const TChunkIHDR& header = GetHeader();
  const std::uint8_t* line = header.Scanline(static_cast<std::uint32_t>(y));
  if (header.Indexed()) return header.ColorTable[IndexAt(line, x, header.DibBitsPerPixel())].ToColor();
  if (header.DibBitsPerPixel() == 0) return graphics::clBlack;
  const std::uint8_t* p = line + static_cast<std::size_t>(x) * 3;
  return graphics::RGBColor(p[2], p[1], p[0]);
}

void TPNGObject::SetPixels(int x, int y, TColor color) {
  if (!HeaderPresent() || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) return;
  TChunkIHDR& header = GetHeader();
  // Distance and the byte writes below take red, green and blue apart, so the colour is turned
  // into plain RGB first.
  const TColor rgb = graphics::ColorToRGB(color);
  std::uint8_t* line = header.Scanline(static_cast<std::uint32_t>(y));
  const int bits = header.DibBitsPerPixel();
  if (header.Indexed()) {
    // Only the palette's real entries: the table's unused tail holds black that the image
    // does not have.
    const auto* palette = Chunks.ItemFromClass<TChunkPLTE>();
    const bool indexed = header.HeaderFields.ColorType == COLOR_PALETTE;
    const int count = indexed ? (palette ? palette->EntryCount : 0) : 1 << bits;
    if (count == 0) return;
    // The second limit keeps the index within the pixel's bits: with 4 bits and 200 entries only
    // the first 16 are candidates.
    PutIndex(line, x, bits, NearestIndex(header, std::min(count, 1 << bits), rgb));
    return;
  }
  if (bits == 0) return;
  std::uint8_t* p = line + static_cast<std::size_t>(x) * 3;
  p[0] = graphics::GetBValue(rgb);
  p[1] = graphics::GetGValue(rgb);
  p[2] = graphics::GetRValue(rgb);
}

}  // namespace png
