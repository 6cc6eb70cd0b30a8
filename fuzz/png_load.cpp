// Feeds arbitrary bytes to TPNGObject::LoadFromStream; an image that loads is also drawn,
// read pixel by pixel and saved again, so the paths behind a successful load see hostile
// headers too. Seed with tests/data/pngsuite.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "graphics/Bitmap.h"
#include "png/ArgbReader.h"
#include "png/PNGExceptions.h"
#include "png/Stream.h"
#include "png/TPNGObject.h"

namespace {

// A header may legally ask for 65535 × 65535 pixels from a file of a few bytes; such sizes are
// kept out so the fuzzer spends its time on the decoder rather than on page faults.
constexpr std::uint64_t kMaxFuzzPixels = 1u << 22;

bool DeclaresHugeImage(const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i + 12 <= size; ++i) {
    if (std::memcmp(data + i, "IHDR", 4) != 0) continue;
    const std::uint64_t width = png::GetBigEndian32(data + i + 4);
    const std::uint64_t height = png::GetBigEndian32(data + i + 8);
    if (width * height > kMaxFuzzPixels) return true;
  }
  return false;
}

void Exercise(png::TPNGObject& image) {
  graphics::Bitmap canvas(37, 23, graphics::PixelFormat::pf32bit);
  image.Draw(canvas, {-3, 2, 30, 40});
  image.DrawPartialTrans(canvas, {5, -4, 9, 9});
  const png::ArgbReader reader(image);
  std::vector<std::uint32_t> row(reader.Width());
  for (std::uint32_t y = 0; y < reader.Height(); ++y) reader.ReadRow(y, row.data());
  image.SetPixels(0, 0, image.GetPixels(image.GetWidth() - 1, image.GetHeight() - 1));
  graphics::Bitmap copy;
  image.AssignTo(copy);
  png::TMemoryStream out;
  image.SaveToStream(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (DeclaresHugeImage(data, size)) return 0;
  png::TMemoryStream stream;
  stream.Write(data, size);
  stream.SetPosition(0);
  png::TPNGObject image;
  try {
    image.LoadFromStream(stream);
  } catch (const png::Exception&) {
    return 0;
  }
  Exercise(image);
  return 0;
}
