#include "export/PackCommand.h"

#include <exception>
#include <system_error>

#include "export/PackTexts.h"

namespace pack {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kManifestPath = "qmx/MANIFEST.MF";
constexpr std::string_view kViewerClasses[] = {"qmx/Sheetview.class", "qmx/Sheetpaint.class"};

// The tool runs in the work folder, as it expects; the caller's folder comes back however the
// command ends, so a failed tiling does not leave the process somewhere else.
class CurrentFolderGuard {
 public:
  CurrentFolderGuard(const fs::path& folder, std::error_code& ec) : saved_(fs::current_path(ec)) {
    if (!ec) {
      fs::current_path(folder, ec);
    }
    entered_ = !ec;
  }
  ~CurrentFolderGuard() {
    if (entered_) {
      std::error_code ignored;
      fs::current_path(saved_, ignored);
    }
  }
  CurrentFolderGuard(const CurrentFolderGuard&) = delete;
  CurrentFolderGuard& operator=(const CurrentFolderGuard&) = delete;

 private:
  fs::path saved_;
  bool entered_ = false;
};

enum class MoveMode { kKeepTarget, kReplaceTarget };

bool SamePath(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

// A move that fails quietly, like the platform's: when the source is missing, when source and
// target are one file, and (unless asked to replace) when the target exists. Across file
// systems it copies and deletes. True when the file moved.
bool MoveFile(const fs::path& from, const fs::path& to, MoveMode mode) {
  std::error_code ec;
  if (!fs::is_regular_file(from, ec) || SamePath(from, to)) {
    return false;
  }
  if (mode == MoveMode::kKeepTarget && fs::exists(to, ec)) {
    return false;
  }
  fs::rename(from, to, ec);
  if (ec == std::errc::cross_device_link &&
      fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec)) {
    fs::remove(from, ec);
  }
  return !ec;
}

void DeleteFile(const fs::path& file) {
  std::error_code ignored;
  fs::remove(file, ignored);
}

std::string WithoutJarExtension(const std::string& chosenName) {
  if (chosenName.ends_with(kJarExtension)) {
    return chosenName.substr(0, chosenName.size() - kJarExtension.size());
  }
  return chosenName;
}

fs::path WithExtension(const fs::path& base, std::string_view extension) {
  return fs::path(base.native() + std::string(extension));
}

// Tiles are written with the work folder current; any failure becomes the result's error.
bool WriteTiles(const TileWriter& writeTiles, std::string& prefix, std::vector<std::string>& fileList,
                PackResult& result) {
  try {
    if (writeTiles(prefix, fileList)) {
      return true;
    }
    result.error = kTilesFailed;
  } catch (const std::exception& e) {
    result.error = e.what();
  }
  result.status = PackStatus::kTilesFailed;
  return false;
}

// After the tool: its package goes to S. When it failed, the earlier package that was moved
// out of the way goes back and the earlier descriptor stays, so a failure costs the user nothing.
void DeliverPackage(const fs::path& work, const std::string& name, const fs::path& s, bool toolSucceeded,
                    bool earlierJarMovedOut, PackResult& result) {
  const fs::path workJar = work / (name + std::string(kJarExtension));
  const fs::path workJad = work / (name + std::string(kJadExtension));
  if (!toolSucceeded) {
    if (earlierJarMovedOut) {
      MoveFile(workJar, result.jar, MoveMode::kKeepTarget);
    }
    return;
  }
  MoveFile(workJar, result.jar, MoveMode::kReplaceTarget);
  if (!SamePath(s, work / name) && fs::exists(workJad)) {
    DeleteFile(result.jad);
  }
  MoveFile(workJad, result.jad, MoveMode::kReplaceTarget);
}

}  // namespace

std::string BuildPackCommandLine(std::string_view commandPrefix, std::string_view packageName,
                                 std::string_view tilePrefix, const std::vector<std::string>& fileList) {
  std::string line(commandPrefix);
  line += ' ';
  line += ShellQuote(std::string(packageName) + ":" + std::string(tilePrefix));
  line += ' ';
  line += ShellQuote(kManifestPath);
  for (const std::string& file : fileList) {
    line += ' ';
    line += ShellQuote(file);
  }
  for (std::string_view viewerClass : kViewerClasses) {
    line += ' ';
    line += ShellQuote(viewerClass);
  }
  return line;
}

PackResult Pack(const PackRequest& request, const TileWriter& writeTiles, const CommandRunner& runCommand) {
  PackResult result;
  result.storedName = WithoutJarExtension(request.chosenName);
  // S is taken relative to the caller's folder before the work folder becomes current.
  const fs::path s = fs::absolute(result.storedName);
  const std::string name = s.filename().string();
  result.jar = WithExtension(s, kJarExtension);
  result.jad = WithExtension(s, kJadExtension);

  const std::optional<fs::path> work = ResolveWorkFolder(request.places, result.error);
  if (!work) {
    result.error = std::string(kNoWorkFolder) + result.error;
    result.status = PackStatus::kNoWorkFolder;
    return result;
  }
  result.workFolder = *work;
  std::error_code ec;
  CurrentFolderGuard inWorkFolder(result.workFolder, ec);
  if (ec) {
    result.error = std::string(kNoWorkFolder) + result.workFolder.string() + ": " + ec.message();
    result.status = PackStatus::kNoWorkFolder;
    return result;
  }

  const bool earlierJarMovedOut =
      MoveFile(result.jar, result.workFolder / (name + std::string(kJarExtension)), MoveMode::kKeepTarget);
  std::error_code ignored;
  fs::create_directory(result.workFolder / kWorkFolderName, ignored);

  std::string tilePrefix = std::string(kWorkFolderName) + "/" + request.label;
  std::vector<std::string> fileList;
  if (!WriteTiles(writeTiles, tilePrefix, fileList, result)) {
    return result;
  }

  result.commandLine = BuildPackCommandLine(request.commandPrefix, name, tilePrefix, fileList);
  result.failureFlag |= runCommand(result.commandLine);
  const bool toolSucceeded = result.failureFlag == 0;
  DeliverPackage(result.workFolder, name, s, toolSucceeded, earlierJarMovedOut, result);
  result.status = toolSucceeded ? PackStatus::kPacked : PackStatus::kToolFailed;
  result.message = FailureMessage(result.failureFlag);
  return result;
}

std::optional<PackMessage> FailureMessage(int failureFlag) {
  if (failureFlag == 0) {
    return std::nullopt;
  }
  return PackMessage{std::string(kJvmMessage), std::string(kJvmCaption)};
}

std::string EditCommandPrefix(const std::string& currentPrefix, const InputBox& inputBox) {
  const std::optional<std::string> entered =
      inputBox({std::string(kPrefixCaption), std::string(kPrefixPrompt), currentPrefix});
  return entered ? *entered : currentPrefix;
}

}  // namespace pack
