#pragma once
// Where the packing tool runs. The tool is started in a folder holding qmx/ (tool, manifest,
// viewer classes) and writes pngs/ and the package there: normally the program's own folder.
// An installation the user cannot write to (under /usr, say) packs in a per-user folder instead,
// which gets a fresh copy of qmx/ each time so it follows upgrades of the installation.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace pack {

inline constexpr std::string_view kToolFolderName = "qmx";
inline constexpr std::string_view kWorkFolderName = "pngs";

struct PackPlaces {
  std::filesystem::path programFolder;    // empty: the program's data folder (ProgramDataFolder)
  std::filesystem::path userCacheFolder;  // empty: $XDG_CACHE_HOME/lumentile, else ~/.cache/lumentile
  std::function<bool(const std::filesystem::path&)> isWritable;  // empty: access(2) with W_OK
};

std::filesystem::path ExecutableFolder();

// The folder of the program's own files (Readme.rvf, default.bmp, qmx/): the executable's
// folder when they sit beside it (a build tree, a folder the program was unpacked into),
// else share/lumentile beside the executable's bin/ (an installation, wherever its prefix
// was moved), else the executable's folder. dataFolderName is what the installation calls it.
inline constexpr std::string_view kDataFolderName = "lumentile";
std::filesystem::path ProgramDataFolder(const std::filesystem::path& executableFolder);
std::filesystem::path ProgramDataFolder();

// XDG_CACHE_HOME counts only when absolute, as the base directory rules say; empty when neither
// variable gives a folder.
std::filesystem::path UserCacheFolder(const char* xdgCacheHome, const char* home);

bool IsWritableFolder(const std::filesystem::path& folder);

// The folder to pack in, made ready; nullopt, with the reason in error, when the per-user
// folder is needed but cannot be made.
std::optional<std::filesystem::path> ResolveWorkFolder(const PackPlaces& places, std::string& error);

}  // namespace pack
