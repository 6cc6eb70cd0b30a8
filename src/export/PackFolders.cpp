/*
 * Settles which folder the packing tool runs in. ResolveWorkFolder takes the program folder from
 * places or works it out from the running executable, and returns it unless it holds qmx/ and
 * cannot be written. In that case qmx/ is copied into the per-user cache folder and that folder is
 * returned. A failed copy comes back as false with its reason in error.
 */
#include "export/PackFolders.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace pack {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCacheFolderName = "lumentile";

fs::path UserCacheFolderFromEnvironment() {
  return UserCacheFolder(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
}

// The installation's qmx/ is copied over the previous copy, so an upgraded tool is used.
bool CopyToolFolder(const fs::path& from, const fs::path& to, std::string& error) {
  std::error_code ec;
  fs::create_directories(to, ec);
  if (!ec) {
    // Without overwrite_existing the second pack would fail on the files the first one left there.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  }
  if (ec) {
    error = to.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace

fs::path ExecutableFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : exe.parent_path();
}

fs::path ProgramDataFolder(const fs::path& executableFolder) {
  std::error_code ec;
  for (const std::string_view own : {kToolFolderName, std::string_view("Readme.rvf"), std::string_view("default.bmp")})
    if (fs::exists(executableFolder / own, ec)) return executableFolder;
  // With the executable in /usr/bin this gives /usr/share/lumentile.
  const fs::path shared = executableFolder.parent_path() / "share" / kDataFolderName;
  if (fs::is_directory(shared, ec)) return shared;
  return executableFolder;
}

fs::path ProgramDataFolder() { return ProgramDataFolder(ExecutableFolder()); }

fs::path UserCacheFolder(const char* xdgCacheHome, const char* home) {
  // The null test comes first because a path cannot be built from a null pointer. A relative value
  // falls through to HOME.
  if (xdgCacheHome != nullptr && fs::path(xdgCacheHome).is_absolute()) {
    return fs::path(xdgCacheHome) / kCacheFolderName;
  }
  if (home != nullptr && *home != '\0') {
    return fs::path(home) / ".cache" / kCacheFolderName;
  }
  return {};
}

bool IsWritableFolder(const fs::path& folder) {
  // Creating files in a directory takes search permission as well as write permission.
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::optional<fs::path> ResolveWorkFolder(const PackPlaces& places, std::string& error) {
  const fs::path program = places.programFolder.empty() ? ProgramDataFolder() : places.programFolder;
  const auto isWritable = places.isWritable ? places.isWritable : IsWritableFolder;
  std::error_code ec;
  const fs::path tool = program / kToolFolderName;
  // Without qmx/ there is nothing to copy; packing there lets the tool's absence show as the
  // usual failure of the command.
  if (!fs::is_directory(tool, ec) || isWritable(program)) {
    return program;
  }
  const fs::path cache = places.userCacheFolder.empty() ? UserCacheFolderFromEnvironment() : places.userCacheFolder;
  // An empty cache path would make the copy land in qmx relative to the current folder.
  if (cache.empty()) {
    error = "no HOME or XDG_CACHE_HOME for a per-user folder";
    return std::nullopt;
  }
  if (!CopyToolFolder(tool, cache / kToolFolderName, error)) {
    return std::nullopt;
  }
  return cache;
}

}  // namespace pack
