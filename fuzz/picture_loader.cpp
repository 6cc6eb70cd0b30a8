// Feeds arbitrary bytes to the bitmap loaders a document uses: packed DIBs (\dibitmap and
// metafile bitmaps), device-dependent bits (\wbitmap) with sizes from the first bytes, and
// PNG through the program's codec. Bad data must be refused cleanly.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <vector>


#include "pictures/Dib.h"
#include "pictures/PngGraphic.h"
#include "FuzzGuiApplication.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::EnsureGuiApplication();
  const std::span<const std::uint8_t> bytes(data, size);
  (void)pictures::DecodePackedDib(bytes);
  if (size >= 6) {
    const int width = data[0] | ((data[1] & 0x0F) << 8), height = data[2] | ((data[3] & 0x0F) << 8);
    constexpr int kBits[] = {1, 4, 8, 24, 32, 2};
    (void)pictures::DecodeDdb(bytes.subspan(6), width, height, data[4], kBits[data[5] % 6], 1);
  }
  try {
    (void)pictures::PngGraphic::FromBytes(std::vector<std::uint8_t>(data, data + size));
  } catch (const std::exception&) {
  }
  return 0;
}
