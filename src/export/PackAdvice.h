#pragma once
// What a phone can take: warnings given before packing, with the numbers and what to change.
// A MIDP phone keeps a decoded picture at 4 bytes per pixel (or close to it), and many heaps
// hold well under a megabyte, so a tile above kPhoneTileBytes decoded risks an
// OutOfMemoryError in the viewer; many phones refuse a .jar above kPhoneJarBytes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "export/TileGrid.h"

namespace pack {

inline constexpr std::uint64_t kPhoneTileBytes = 512 * 1024;
inline constexpr std::uint64_t kPhoneJarBytes = 1024 * 1024;
inline constexpr int kDecodedBytesPerPixel = 4;
// The screen-sized tile a package gets when no tile size was chosen.
inline constexpr int kScreenTileWidth = 240;
inline constexpr int kScreenTileHeight = 320;

// One sentence each, ready for a message box or a line on stderr.
// tileBytes is the size of all tile files together (the package is about that large);
// volumeBytes the largest package asked for (0: one package, however large). Where the caller
// can split a package (the command line's --volume), the advice says so.
enum class VolumeAdvice { kNone, kCommandLine };
std::vector<std::string> PackWarnings(const tiles::Grid& grid, std::uint64_t tileBytes, std::uint64_t volumeBytes = 0,
                                      VolumeAdvice advice = VolumeAdvice::kNone);

// The size of the files together (names relative to folder, when given); a file that cannot
// be read counts 0.
std::uintmax_t TotalFileBytes(const std::vector<std::string>& files, const std::filesystem::path& folder = {});

}  // namespace pack
