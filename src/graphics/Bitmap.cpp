#include "graphics/Bitmap.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>

#include "graphics/NearestColorMap.h"

namespace graphics {

namespace {

constexpr std::uint32_t kRgbMask = 0xFFFFFF;
constexpr std::uint32_t kWhiteRgb = 0xFFFFFF;

std::uint32_t ToRgbWord(const PaletteColor& c) {
  return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}
std::uint32_t ToRgbWord(TColor color) {
  const TColor c = ColorToRGB(color);
  return (std::uint32_t{GetRValue(c)} << 16) | (std::uint32_t{GetGValue(c)} << 8) | GetBValue(c);
}
TColor FromRgbWord(std::uint32_t rgb) {
  return RGBColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

// The leftmost pixel sits in the highest bits of a byte. At 1 bit, x = 10 is byte 1 shifted right
// by 5; at 4 bits, x = 5 is the low half of byte 2.
std::uint8_t GetIndex(const std::uint8_t* line, int x, int bpp) {
  switch (bpp) {
    case 1: return (line[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? line[x >> 1] & 0x0F : line[x >> 1] >> 4;
    default: return line[x];
  }
}

void SetIndex(std::uint8_t* line, int x, int bpp, std::uint8_t index) {
  switch (bpp) {
    case 1: {
      const int shift = 7 - (x & 7);
      // Clears the pixel's bit before setting it, so the other seven pixels in the byte keep their
      // values.
      line[x >> 3] = static_cast<std::uint8_t>((line[x >> 3] & ~(1 << shift)) | ((index & 1) << shift));
      break;
    }
    case 4:
      if (x & 1)
        line[x >> 1] = static_cast<std::uint8_t>((line[x >> 1] & 0xF0) | (index & 0x0F));
      else
        line[x >> 1] = static_cast<std::uint8_t>((line[x >> 1] & 0x0F) | (index << 4));
      break;
    default: line[x] = index;
  }
}

// Reads count pixels from (x, row) as 0x00RRGGBB words.
void ReadRow(const Bitmap& bitmap, int row, int x, int count, std::uint32_t* out) {
  // Nothing here checks x, row or count; callers clip them to the bitmap first.
  const std::uint8_t* line = bitmap.ScanLine(row);
  switch (bitmap.Format()) {
    case PixelFormat::pf32bit:
      std::memcpy(out, line + static_cast<std::size_t>(x) * 4, static_cast<std::size_t>(count) * 4);
      // The fourth byte of a 32-bit pixel is not part of the colour and would break comparisons
      // with 24-bit values such as kWhiteRgb.
      for (int i = 0; i < count; ++i) out[i] &= kRgbMask;
      break;
    case PixelFormat::pf24bit:
      for (int i = 0; i < count; ++i) {
        const std::uint8_t* p = line + static_cast<std::size_t>(x + i) * 3;
        // Pixels of 24 bits lie in memory as blue, green, red.
        out[i] = (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
      }
      break;
    default: {
      const int bpp = BitsPerPixel(bitmap.Format());
      const auto palette = bitmap.Palette();
      for (int i = 0; i < count; ++i) out[i] = ToRgbWord(palette[GetIndex(line, x + i, bpp)]);
    }
  }
}

// The nearest-colour answers for a bitmap's palette. The default palettes are what the export
// converts every tile to, so their answers are kept for the thread from one copy to the next:
// a fresh table for every tile would search the 256-colour palette again for each of the
// hundreds of shades that smooth text leaves.
class PaletteMap {
 public:
  explicit PaletteMap(std::span<const PaletteColor> palette) {
    for (const PixelFormat format : {PixelFormat::pf1bit, PixelFormat::pf4bit, PixelFormat::pf8bit}) {
      const std::span<const PaletteColor> standard = DefaultPalette(format);
      if (std::equal(palette.begin(), palette.end(), standard.begin(), standard.end())) {
        map_ = &Kept(format);
        return;
      }
    }
    own_.emplace(palette);
    map_ = &*own_;
  }
  NearestColorMap& Map() const { return *map_; }

 private:
  static NearestColorMap& Kept(PixelFormat format) {
    thread_local NearestColorMap mono(DefaultPalette(PixelFormat::pf1bit));
    thread_local NearestColorMap sixteen(DefaultPalette(PixelFormat::pf4bit));
    thread_local NearestColorMap halftone(DefaultPalette(PixelFormat::pf8bit));
    switch (format) {
      case PixelFormat::pf1bit: return mono;
      case PixelFormat::pf4bit: return sixteen;
      default: return halftone;
    }
  }

  std::optional<NearestColorMap> own_;
  NearestColorMap* map_ = nullptr;
};

// Stores colours into one bitmap, remembering the nearest-colour answers across rows.
class RowWriter {
 public:
  explicit RowWriter(Bitmap& target) : target_(target) {
    if (IsIndexed(target.Format())) palette_.emplace(target.Palette());
    if (target.Format() == PixelFormat::pf1bit) {
      const auto palette = target.Palette();
      const auto white = std::find(palette.begin(), palette.end(), PaletteColor{255, 255, 255, 0});
      whiteIndex_ = white == palette.end() ? Map().IndexOf(kWhiteRgb)
                                           : static_cast<std::uint8_t>(white - palette.begin());
      blackIndex_ = static_cast<std::uint8_t>(1 - whiteIndex_);
    }
  }

  void Write(int row, int x, int count, const std::uint32_t* in) {
    std::uint8_t* line = target_.ScanLine(row);
    switch (target_.Format()) {
      case PixelFormat::pf32bit:
        for (int i = 0; i < count; ++i) {
          const std::uint32_t v = in[i] & kRgbMask;
          std::memcpy(line + static_cast<std::size_t>(x + i) * 4, &v, 4);
        }
        break;
      case PixelFormat::pf24bit:
        for (int i = 0; i < count; ++i) {
          std::uint8_t* p = line + static_cast<std::size_t>(x + i) * 3;
          p[0] = static_cast<std::uint8_t>(in[i]);
          p[1] = static_cast<std::uint8_t>(in[i] >> 8);
          p[2] = static_cast<std::uint8_t>(in[i] >> 16);
        }
        break;
      case PixelFormat::pf1bit:
        // Two-colour targets do not use the nearest colour: exact white becomes white and
        // everything else black, so even a very light grey such as 0xFEFEFE turns black.
        for (int i = 0; i < count; ++i)
          SetIndex(line, x + i, 1, (in[i] & kRgbMask) == kWhiteRgb ? whiteIndex_ : blackIndex_);
        break;
      default: WriteIndexed(line, x, count, in);
    }
  }

 private:
  // The palette index of a colour; neighbouring pixels mostly share theirs.
  std::uint8_t Index(std::uint32_t word) {
    const std::uint32_t rgb = word & kRgbMask;
    if (rgb != lastRgb_) {
      lastRgb_ = rgb;
      lastIndex_ = Map().IndexOf(rgb);
    }
    return lastIndex_;
  }

  void WriteIndexed(std::uint8_t* line, int x, int count, const std::uint32_t* in) {
    const int bpp = BitsPerPixel(target_.Format());
    if (bpp == 8) {
      for (int i = 0; i < count; ++i) line[x + i] = Index(in[i]);
      return;
    }
    int i = 0;
    if (bpp == 4) {
      // Whole bytes of two pixels each between a possible odd first and last pixel; runs of
      // one pair (mostly the page's background) reuse the last byte.
      if ((x & 1) != 0 && count > 0) SetIndex(line, x, 4, Index(in[i++]));
      // With x = 3 and count = 6, pixel 3 was written alone, out points at byte 2, the loop stores
      // pixels 4 to 7 as two bytes, and pixel 8 is left to the last loop.
      std::uint8_t* out = line + ((x + i) >> 1);
      for (; i + 1 < count; i += 2) *out++ = PairByte((std::uint64_t{in[i + 1]} << 32) | in[i]);
    }
    for (; i < count; ++i) SetIndex(line, x + i, bpp, Index(in[i]));
  }

  // Two 4-bit pixels from two 0x00RRGGBB words, the first in the low half (the layout of two
  // 32-bit pixels loaded as one little-endian word). A page of text holds few distinct pairs,
  // so their bytes are kept in a small direct-mapped table.
  std::uint8_t PairByte(std::uint64_t pair) {
    pair &= kPairMask;
    PairSlot& slot = pairs_[(pair * 0x9E3779B97F4A7C15ull) >> (64 - kPairCacheBits)];
    if (slot.pair != pair) {
      slot.pair = pair;
      const std::uint8_t high = Index(static_cast<std::uint32_t>(pair));
      slot.byte = static_cast<std::uint8_t>((high << 4) | (Index(static_cast<std::uint32_t>(pair >> 32)) & 0x0F));
    }
    return slot.byte;
  }

 public:
  // Stores count 32-bit pixels from source into a 4-bit row, without a copy of the row.
  void Write4BitFrom32Bit(int row, int x, int count, const std::uint8_t* source) {
    // Follows the same head, pairs and tail steps as WriteIndexed, but reads the words straight
    // from the source row.
    std::uint8_t* line = target_.ScanLine(row);
    const auto load = [source](int i) {
      std::uint32_t word;
      std::memcpy(&word, source + static_cast<std::size_t>(i) * 4, 4);
      return word;
    };
    int i = 0;
    if ((x & 1) != 0 && count > 0) SetIndex(line, x, 4, Index(load(i++)));
    std::uint8_t* out = line + ((x + i) >> 1);
    // Every pair through the table, without a test for runs of one colour: at the edges of
    // glyphs such a test is mispredicted so often that it costs more than it saves.
    for (; i + 1 < count; i += 2) {
      std::uint64_t pair;
      // Copying bytes avoids any alignment demand on source. The left pixel lands in the low half,
      // as PairByte expects, on a little-endian machine.
      std::memcpy(&pair, source + static_cast<std::size_t>(i) * 4, 8);
      *out++ = PairByte(pair);
    }
    if (i < count) SetIndex(line, x + i, 4, Index(load(i)));
  }

  // Stores count 32-bit pixels from source into a row of the 1-, 8- or 24-bit target, without
  // a copy of the row: eight 1-bit pixels a byte, each 8-bit one straight from the table (no
  // test for a repeated colour, which smooth text mispredicts), true colour byte by byte.
  void WriteFrom32Bit(int row, int x, int count, const std::uint8_t* source) {
    std::uint8_t* line = target_.ScanLine(row);
    const auto load = [source](int i) {
      std::uint32_t word;
      std::memcpy(&word, source + static_cast<std::size_t>(i) * 4, 4);
      return word;
    };
    switch (target_.Format()) {
      case PixelFormat::pf1bit: {
        const auto bit = [&](int i) {
          return static_cast<std::uint8_t>(static_cast<std::uint8_t>((load(i) & kRgbMask) == kWhiteRgb) ^ blackIndex_);
        };
        int i = 0;
        for (; i < count && ((x + i) & 7) != 0; ++i) SetIndex(line, x + i, 1, bit(i));
        for (; i + 7 < count; i += 8) {
          std::uint8_t byte = 0;
          for (int k = 0; k < 8; ++k) byte = static_cast<std::uint8_t>(byte << 1 | bit(i + k));
          line[(x + i) >> 3] = byte;
        }
        for (; i < count; ++i) SetIndex(line, x + i, 1, bit(i));
        break;
      }
      case PixelFormat::pf8bit: {
        NearestColorMap& map = Map();
        for (int i = 0; i < count; ++i) line[x + i] = map.IndexOf(load(i));
        break;
      }
      case PixelFormat::pf24bit:
        for (int i = 0; i < count; ++i) {
          const std::uint32_t word = load(i);
          std::uint8_t* p = line + static_cast<std::size_t>(x + i) * 3;
          p[0] = static_cast<std::uint8_t>(word);
          p[1] = static_cast<std::uint8_t>(word >> 8);
          p[2] = static_cast<std::uint8_t>(word >> 16);
        }
        break;
      default: {
        std::vector<std::uint32_t> words(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) words[static_cast<std::size_t>(i)] = load(i);
        Write(row, x, count, words.data());
      }
    }
  }

 private:
  static constexpr std::uint64_t kPairMask = (std::uint64_t{kRgbMask} << 32) | kRgbMask;

  Bitmap& target_;
  std::optional<PaletteMap> palette_;  // indexed formats only
  NearestColorMap& Map() const { return palette_->Map(); }
  std::uint8_t whiteIndex_ = 1;
  std::uint8_t blackIndex_ = 0;
  std::uint32_t lastRgb_ = std::numeric_limits<std::uint32_t>::max();
  std::uint8_t lastIndex_ = 0;
  static constexpr int kPairCacheBits = 8;
  struct PairSlot {
    std::uint64_t pair = std::numeric_limits<std::uint64_t>::max();  // no pair of 24-bit colours
    std::uint8_t byte = 0;
  };
  std::array<PairSlot, std::size_t{1} << kPairCacheBits> pairs_{};
};

// Clips a copy of width × height pixels against both bitmaps; false when nothing is left.
bool ClipCopy(int& dstX, int& dstY, int& srcX, int& srcY, int& width, int& height, const Bitmap& dst,
              const Bitmap& src) {
  const auto clipStart = [&](int& a, int& b, int& size) {
    // Moves both starting points by the same amount so that pixels stay paired: dstX = -3, srcX =
    // 2 and width = 10 become 0, 5 and 7.
    const int shift = std::max({0, -a, -b});
    a += shift;
    b += shift;
    size -= shift;
  };
  clipStart(dstX, srcX, width);
  clipStart(dstY, srcY, height);
  width = std::min({width, dst.Width() - dstX, src.Width() - srcX});
  height = std::min({height, dst.Height() - dstY, src.Height() - srcY});
  // A size can be zero or negative by now, when the areas do not overlap at all.
  return width > 0 && height > 0;
}

}  // namespace

std::span<const PaletteColor> DefaultPalette(PixelFormat format) {
  switch (format) {
    case PixelFormat::pf1bit: return MonochromePalette();
    case PixelFormat::pf4bit: return StandardPalette16();
    case PixelFormat::pf8bit: return HalftonePalette();
    default: return {};
  }
}

Bitmap::Bitmap(int width, int height, PixelFormat format) : format_(format) {
  if (width < 0 || height < 0) throw std::invalid_argument("Bitmap size must not be negative");
  // Computed in 64 bits, so that the product with height below is compared with the limit before
  // it could overflow an int.
  const std::int64_t stride = RowStrideFor(width, format);
  if (stride * height > std::numeric_limits<std::int32_t>::max())
    throw std::length_error("Bitmap too large");
  width_ = width;
  height_ = height;
  stride_ = static_cast<int>(stride);
  // Zero bytes mean palette entry 0 in indexed formats and black in the others.
  bits_.assign(static_cast<std::size_t>(stride) * height, 0);
  const auto palette = DefaultPalette(format);
  palette_.assign(palette.begin(), palette.end());
}

void Bitmap::SetPalette(std::span<const PaletteColor> palette) {
  // Formats without a palette ignore the call. For the others the pixels keep their indices, so
  // they change colour without being rewritten.
  if (!IsIndexed(format_)) return;
  const std::size_t size = palette_.size();
  palette_.assign(palette.begin(), palette.begin() + std::min(size, palette.size()));
  // Keeps the entry count fixed: a longer palette is cut off, a shorter one is filled up with
  // default entries.
  palette_.resize(size);
}

void Bitmap::SetSize(int width, int height) {
  if (width == width_ && height == height_) return;
  // The picture stays at the top left; added area keeps the zero bytes of a new bitmap. If this
  // constructor throws, the current bitmap is unchanged.
  Bitmap resized(width, height, format_);
  // Has to precede CopyRect, which matches colours against the palette of resized.
  resized.palette_ = palette_;
  resized.transparent_ = transparent_;
  resized.transparentColor_ = transparentColor_;
  resized.CopyRect(0, 0, *this, 0, 0, width_, height_);
  *this = std::move(resized);
}

void Bitmap::SetPixelFormat(PixelFormat format) {
  // Besides saving work, this keeps a custom palette, which Converted would replace with the
  // default one.
  if (format == format_) return;
  *this = Converted(format);
}

Bitmap Bitmap::Converted(PixelFormat format) const {
  Bitmap result(width_, height_, format);
  result.transparent_ = transparent_;
  result.transparentColor_ = transparentColor_;
  // The result has the default palette of its format, and the colours are matched to that.
  result.CopyRect(0, 0, *this, 0, 0, width_, height_);
  return result;
}

TColor Bitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return clNone;
  std::uint32_t rgb = 0;
  ReadRow(*this, y, x, 1, &rgb);
  return FromRgbWord(rgb);
}

// Clipping in FillRect makes a position outside the bitmap a call without effect.
void Bitmap::SetPixel(int x, int y, TColor color) { FillRect(x, y, 1, 1, color); }

void Bitmap::Fill(TColor color) { FillRect(0, 0, width_, height_, color); }

void Bitmap::FillRect(int x, int y, int width, int height, TColor color) {
  const int left = std::max(x, 0);
  const int top = std::max(y, 0);
  // The sum is formed in 64 bits because x + width may exceed an int; the minimum then brings it
  // back into range.
  const int right = static_cast<int>(std::min<std::int64_t>(std::int64_t{x} + width, width_));
  const int bottom = static_cast<int>(std::min<std::int64_t>(std::int64_t{y} + height, height_));
  if (left >= right || top >= bottom) return;
  const std::vector<std::uint32_t> row(static_cast<std::size_t>(right - left), ToRgbWord(color));
  RowWriter writer(*this);
  writer.Write(top, left, right - left, row.data());
  // The other rows equal the first: the bytes wholly inside the rectangle are copied from it,
  // the pixels that share a byte with pixels outside it are written one by one.
  const std::int64_t bpp = BitsPerPixel(format_);
  // Rounds the start up and the end down to whole bytes. At 4 bits, left = 3 and right = 10 give
  // bytes 2 to 4 for pixels 4 to 9, with pixel 3 as the head and no tail.
  const std::int64_t firstByte = (left * bpp + 7) / 8;
  const std::int64_t endByte = right * bpp / 8;
  // When the rectangle lies inside one byte, the head covers it all: at 1 bit, left = 2 and right
  // = 5 give firstByte = 1, endByte = 0 and headEnd = 5, so nothing is copied and no tail remains.
  const int headEnd = static_cast<int>(std::min<std::int64_t>(right, firstByte * 8 / bpp));
  const int tailStart = static_cast<int>(std::max<std::int64_t>(headEnd, endByte * 8 / bpp));
  for (int r = top + 1; r < bottom; ++r) {
    if (headEnd > left) writer.Write(r, left, headEnd - left, row.data());
    if (endByte > firstByte)
      std::memcpy(ScanLine(r) + firstByte, ScanLine(top) + firstByte, static_cast<std::size_t>(endByte - firstByte));
    if (right > tailStart) writer.Write(r, tailStart, right - tailStart, row.data());
  }
}

void Bitmap::CopyRect(int dstX, int dstY, const Bitmap& source, int srcX, int srcY, int width, int height) {
  if (!ClipCopy(dstX, dstY, srcX, srcY, width, height, *this, source)) return;
  if (&source == this) {
    const Bitmap copy = source;
    CopyRect(dstX, dstY, copy, srcX, srcY, width, height);
    return;
  }
  RowWriter writer(*this);
  if (source.Format() == PixelFormat::pf32bit && format_ != PixelFormat::pf32bit) {
    // The export's case: the painted page to a tile.
    for (int r = 0; r < height; ++r) {
      const std::uint8_t* from = source.ScanLine(srcY + r) + static_cast<std::size_t>(srcX) * 4;
      if (format_ == PixelFormat::pf4bit)
        writer.Write4BitFrom32Bit(dstY + r, dstX, width, from);
      else
        writer.WriteFrom32Bit(dstY + r, dstX, width, from);
    }
    return;
  }
  std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
  for (int r = 0; r < height; ++r) {
    ReadRow(source, srcY + r, srcX, width, row.data());
    writer.Write(dstY + r, dstX, width, row.data());
  }
}

}  // namespace graphics
