/*
 * Measures a planned package against fixed phone limits and words a warning for each limit
 * exceeded. PackWarnings works only from the numbers it is given and touches no files;
 * TotalFileBytes reads sizes from disk and can supply its tileBytes.
 */
#include "export/PackAdvice.h"

#include <algorithm>

#include "export/PackTexts.h"

namespace pack {

namespace {

// Rounds up, so a size just over a limit never reads as equal to it: 1048577 bytes give 1025 KB,
// not 1024.
std::string KiB(std::uint64_t bytes) { return std::to_string((bytes + 1023) / 1024) + " KB"; }

}  // namespace

std::vector<std::string> PackWarnings(const tiles::Grid& grid, std::uint64_t tileBytes, std::uint64_t volumeBytes,
                                      VolumeAdvice advice) {
  std::vector<std::string> warnings;
  // Widened before multiplying so large tiles do not overflow int; a negative side counts as 0. A
  // 240 x 320 tile gives 307200 bytes, within the limit.
  const std::uint64_t decoded =
      std::uint64_t(std::max(grid.TileWidth, 0)) * std::uint64_t(std::max(grid.TileHeight, 0)) * kDecodedBytesPerPixel;
  if (decoded > kPhoneTileBytes) {
    warnings.push_back("a " + std::to_string(grid.TileWidth) + " x " + std::to_string(grid.TileHeight) +
                       " tile takes " + KiB(decoded) + " of a phone's memory once decoded, more than the " +
                       KiB(kPhoneTileBytes) + " many phones can hold; the viewer may stop with too little "
                       "memory. Use tiles of the screen's size, e.g. " + std::to_string(kScreenTileWidth) + " x " +
                       std::to_string(kScreenTileHeight) + ".");
  }
  // A nonzero volume size within the limit gives no warning, whatever tileBytes is, since the
  // pictures are then split.
  if (volumeBytes > kPhoneJarBytes) {
    warnings.push_back("volumes of up to " + KiB(volumeBytes) + " are more than the " + KiB(kPhoneJarBytes) +
                       " many phones accept" + std::string(advice == VolumeAdvice::kCommandLine ? kVolumeAdvice : ".") );
  } else if (volumeBytes == 0 && tileBytes > kPhoneJarBytes) {
    warnings.push_back("the package holds " + KiB(tileBytes) + " of pictures, more than the " + KiB(kPhoneJarBytes) +
                       " many phones accept. Fewer colours (1 bit), a higher compression level or a shorter "
                       "document make it smaller" +
                       std::string(advice == VolumeAdvice::kCommandLine ? kSplitAdvice : "."));
  }
  return warnings;
}

std::uintmax_t TotalFileBytes(const std::vector<std::string>& files, const std::filesystem::path& folder) {
  std::uintmax_t total = 0;
  for (const std::string& file : files) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(folder / file, ec);
    // On failure file_size returns the largest uintmax_t value, which would wrap the sum.
    if (!ec) total += size;
  }
  return total;
}

}  // namespace pack
