#pragma once
// A PNG image held as its list of chunks. The export assigns a bitmap, sets the encoding
// options once and saves many images in turn:
//
//   png::TPNGObject png;
//   png.Filters = {png::pfSub, png::pfPaeth};
//   png.CompressionLevel = 9;
//   png.InterlaceMethod = png::imAdam7;
//   for (const graphics::Bitmap& tile : tiles) {
//     png.Assign(tile);                       // keeps the three options
//     png.SetTransparentColor(graphics::clWhite);
//     png.SaveToFile(name);
//   }

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Bitmap.h"
#include "graphics/Colors.h"
#include "graphics/Palettes.h"
#include "graphics/Rect.h"
#include "png/PNGShared.h"
#include "png/TPNGList.h"

namespace png {

class IdatDecoder;
class IdatEncoder;
class TChunkIHDR;
class CountingStream;
class TStream;

enum TPNGTransparencyMode { ptmNone, ptmBit, ptmPartial };

class TPNGObject {
 public:
  TPNGObject();
  ~TPNGObject();
  TPNGObject(const TPNGObject&) = delete;
  TPNGObject& operator=(const TPNGObject&) = delete;

  // Options: plain values that take effect at the next save and survive every assignment.
  TFilters Filters{pfSub};
  TCompressionLevel CompressionLevel = 7;
  TInterlaceMethod InterlaceMethod = imNone;
  std::uint32_t MaxIdatSize() const { return maxIdatSize_; }
  // Stores values of 65535 or more; anything smaller gives 65535.
  void SetMaxIdatSize(std::uint32_t value);

  // Lookups applied to every colour sample read and written; identity unless a gAMA chunk
  // was read.
  std::array<std::uint8_t, 256> DecodeGamma{};
  std::array<std::uint8_t, 256> EncodeGamma{};

  TPNGList Chunks;

  // A bitmap of 1, 4, 8, 24 or 32 bits per pixel becomes IHDR, [PLTE], [tRNS], IDAT, IEND;
  // the bitmap's transparency marks give the tRNS chunk. Raises EPngError for a bitmap
  // without pixels, leaving the image as it was.
  void Assign(const graphics::Bitmap& bitmap);
  void Assign(const TPNGObject& source) { AssignPNG(source); }
  void AssignHandle(const graphics::Bitmap& bitmap, bool transparent, graphics::TColor transparentColor);
  void AssignPNG(const TPNGObject& source);

  // Replaces the content with the PNG image read from the stream. Raises the codec's
  // exceptions on damaged data; the chunks read before the failure stay in the list.
  void LoadFromStream(TStream& stream);
  // Raises EFOpenError when the file cannot be opened.
  void LoadFromFile(const std::string& fileName);

  // Draws into the canvas rectangle: opaque images and single-colour transparency are
  // stretched to the rectangle, images with alpha are blended at their own size at its
  // top-left corner. Nothing happens without a header.
  void Draw(graphics::Bitmap& canvas, const graphics::TRect& rect) const;
  void DrawPartialTrans(graphics::Bitmap& canvas, const graphics::TRect& rect) const;
  // The image as a bitmap of its own pixel format with its colour table; single-colour
  // transparency becomes the bitmap's transparency marks. Raises EPNGHeaderNotPresent
  // without a header.
  void AssignTo(graphics::Bitmap& dest) const;
  // The 256 colour-table entries for grey and indexed images; empty for the others.
  std::vector<graphics::PaletteColor> GetPalette() const;
  // Colour of a pixel as shown (0 outside the image); SetPixels ignores positions outside.
  graphics::TColor GetPixels(int x, int y) const;
  void SetPixels(int x, int y, graphics::TColor color);

  // The signature, then every chunk in list order.
  void SaveToStream(TStream& stream);
  // Writes a temporary file beside the target and renames it over the target only when
  // everything was written, so a failed save leaves no half-written file. Raises
  // EFCreateError ("Cannot create file <name>") or EWriteError.
  void SaveToFile(const std::string& fileName);

  bool GetEmpty() const { return Chunks.Count() == 0; }
  int GetWidth() const;
  int GetHeight() const;
  // Always raise EPngError: the size follows the assigned image.
  [[noreturn]] void SetWidth(int value);
  [[noreturn]] void SetHeight(int value);

  void ClearChunks();
  void InitializeGamma();
  bool HeaderPresent() const;
  // Raises EPNGHeaderNotPresent when there is no header.
  TChunkIHDR& GetHeader() const;

  // Byte count of one PNG row and the filters' left-neighbour distance; both 0 without header.
  void GetPixelInfo(std::uint32_t& lineSize, int& offset) const;
  std::uint8_t* GetScanline(std::uint32_t row) const;
  std::uint8_t* GetAlphaScanline(std::uint32_t row) const;
  // Palette entry as 0x00RRGGBB; raises EPngError outside the palette.
  std::uint32_t GetPaletteItem(int index) const;

  void SetTransparentColor(graphics::TColor color);
  graphics::TColor GetTransparentColor() const;
  TPNGTransparencyMode GetTransparencyMode() const;
  bool GetTransparent() const { return GetTransparencyMode() != ptmNone; }
  void RemoveTransparency();
  void CreateAlpha();

  void AddtEXt(const std::string& keyword, const std::string& text);
  void AddzTXt(const std::string& keyword, const std::string& text);

  // The image data encoder, kept across saves so its buffers and deflate state are reused.
  IdatEncoder& Encoder();
  // The image data decoder, kept across loads for the same reason.
  IdatDecoder& Decoder();

 private:
  void LoadChunks(CountingStream& stream, TChunkName& name, std::uint64_t& chunkStart);
  void BuildFromBitmap(const graphics::Bitmap& bitmap);

  std::uint32_t maxIdatSize_ = kDefaultMaxIdatSize;
  std::unique_ptr<IdatEncoder> encoder_;
  std::unique_ptr<IdatDecoder> decoder_;
};

}  // namespace png
