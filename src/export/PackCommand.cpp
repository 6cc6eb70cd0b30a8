#include "export/PackCommand.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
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

bool SamePath(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

// Replaces `to` by `from`; across file systems it copies and deletes. True when the file moved.
bool MoveReplacing(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (!fs::is_regular_file(from, ec)) return false;
  if (SamePath(from, to)) return true;
  fs::rename(from, to, ec);
  if (ec == std::errc::cross_device_link && fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec)) {
    fs::remove(from, ec);
  }
  return !ec;
}

void DeleteFile(const fs::path& file) {
  std::error_code ignored;
  fs::remove(file, ignored);
}

// A new empty file of a name no one else has, beside `near`; empty path when none can be made.
fs::path ReserveUniqueFile(const fs::path& near, std::string_view tag) {
  std::string pattern = near.string() + std::string(tag) + "XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return {};
  ::close(fd);
  return pattern;
}

// The files NAME.jar and NAME.jad in the folder where the tool runs, held aside while it runs:
// the tool may leave a broken file of that name before failing, and the one there before
// (an earlier package, which is the user's own when S names that very folder) must then come
// back unchanged. What the tool made is delivered only when it ended well.
class HeldPackage {
 public:
  explicit HeldPackage(std::vector<fs::path> files) : files_(std::move(files)) {
    for (const fs::path& file : files_) {
      std::error_code ec;
      fs::path kept;
      if (fs::is_regular_file(file, ec)) {
        kept = ReserveUniqueFile(file, ".kept-");
        if (!kept.empty() && !MoveReplacing(file, kept)) {
          DeleteFile(kept);
          kept.clear();
        }
      }
      kept_.push_back(kept);
    }
  }
  ~HeldPackage() {
    // Whatever stands there now is the failed tool's: the earlier files come back.
    if (!released_) {
      for (std::size_t i = 0; i < files_.size(); ++i) {
        if (!kept_[i].empty()) {
          MoveReplacing(kept_[i], files_[i]);
        } else {
          DeleteFile(files_[i]);
        }
      }
    }
  }
  HeldPackage(const HeldPackage&) = delete;
  HeldPackage& operator=(const HeldPackage&) = delete;

  // The tool ended well: its files stay, the earlier ones go.
  void Release() {
    released_ = true;
    for (const fs::path& kept : kept_) {
      if (!kept.empty()) DeleteFile(kept);
    }
  }

 private:
  std::vector<fs::path> files_;
  std::vector<fs::path> kept_;
  bool released_ = false;
};

// Lines for the tool (the list of pictures, the headings) in a file of its own in pngs/;
// removed when the command is over.
class WorkListFile {
 public:
  WorkListFile(std::string_view tag, std::string_view errorText, const std::vector<std::string>& lines,
               std::string& error) {
    path_ = ReserveUniqueFile(fs::path(kWorkFolderName) / "", tag);
    std::FILE* f = path_.empty() ? nullptr : std::fopen(path_.c_str(), "wb");
    if (f == nullptr) {
      error = std::string(errorText) + (fs::path(kWorkFolderName) / "").string() + ": " + std::strerror(errno);
      return;
    }
    bool ok = true;
    for (const std::string& line : lines) ok = ok && std::fprintf(f, "%s\n", line.c_str()) > 0;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) error = std::string(errorText) + path_.string() + ": " + std::strerror(errno);
  }
  ~WorkListFile() {
    if (!path_.empty()) DeleteFile(path_);
  }
  WorkListFile(const WorkListFile&) = delete;
  WorkListFile& operator=(const WorkListFile&) = delete;

  std::string Path() const { return path_.string(); }
  std::string Argument() const { return "@" + path_.string(); }

 private:
  fs::path path_;
};

// The headings as the tool reads them: LEVEL TAB Y TAB TEXT, the text on one line.
std::vector<std::string> HeadingLines(const std::vector<tiles::BookHeading>& headings) {
  std::vector<std::string> lines;
  for (const tiles::BookHeading& h : headings) {
    std::string text = h.text;
    std::replace_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    lines.push_back(std::to_string(h.level) + "\t" + std::to_string(h.y) + "\t" + text);
  }
  return lines;
}

fs::path Volume(const fs::path& base, int number, std::string_view extension) {
  return fs::path(base.native() + "-" + std::to_string(number) + std::string(extension));
}

// NAME.jar/.jad and every volume NAME-N.jar/.jad that stands in folder now.
std::vector<fs::path> PackageFiles(const fs::path& folder, const std::string& name) {
  std::vector<fs::path> files{folder / (name + std::string(kJarExtension)), folder / (name + std::string(kJadExtension))};
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    const std::string_view rest = std::string_view(file).substr(std::min(file.size(), name.size() + 1));
    const bool isVolume = file.starts_with(name + "-") && (rest.ends_with(kJarExtension) || rest.ends_with(kJadExtension)) &&
                          rest.size() > kJarExtension.size() &&
                          std::all_of(rest.begin(), rest.end() - kJarExtension.size(), [](char c) { return c >= '0' && c <= '9'; });
    if (isVolume) files.push_back(it->path());
  }
  return files;
}

bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7f'; });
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

// After the tool ended well: its package goes to S. A descriptor at S that the tool did not
// replace would describe another jar, so it goes. A book in volumes goes to S-1 ... S-n, and
// later volumes of an earlier, longer book of that name go too: they would read as its end.
void DeliverPackage(const fs::path& work, const std::string& name, const fs::path& s, PackResult& result) {
  std::error_code ec;
  int volumes = 0;
  while (fs::exists(Volume(work / name, volumes + 1, kJarExtension), ec)) ++volumes;
  if (volumes > 0 && !fs::exists(work / (name + std::string(kJarExtension)), ec)) {
    result.jar = Volume(s, 1, kJarExtension);
    result.jad = Volume(s, 1, kJadExtension);
    for (int n = 1; n <= volumes; ++n) result.jars.push_back(Volume(s, n, kJarExtension));
    if (SamePath(s, work / name)) return;
    for (int n = 1; n <= volumes; ++n) {
      DeleteFile(Volume(s, n, kJadExtension));
      MoveReplacing(Volume(work / name, n, kJarExtension), Volume(s, n, kJarExtension));
      MoveReplacing(Volume(work / name, n, kJadExtension), Volume(s, n, kJadExtension));
    }
    for (int n = volumes + 1; fs::exists(Volume(s, n, kJarExtension), ec) || fs::exists(Volume(s, n, kJadExtension), ec);
         ++n) {
      DeleteFile(Volume(s, n, kJarExtension));
      DeleteFile(Volume(s, n, kJadExtension));
    }
    return;
  }
  const fs::path workJar = work / (name + std::string(kJarExtension));
  const fs::path workJad = work / (name + std::string(kJadExtension));
  result.jars.push_back(result.jar);
  if (SamePath(s, work / name)) return;
  if (fs::exists(workJar, ec) || fs::exists(workJad, ec)) DeleteFile(result.jad);
  MoveReplacing(workJar, result.jar);
  MoveReplacing(workJad, result.jad);
}

}  // namespace

std::string BuildPackCommandLine(std::string_view commandPrefix, std::string_view packageName,
                                 std::string_view tilePrefix, const std::vector<std::string>& fileList,
                                 const std::vector<std::string>& toolOptions) {
  std::string line(commandPrefix);
  for (const std::string& option : toolOptions) {
    line += ' ';
    line += ShellQuote(option);
  }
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

std::string CheckPackNames(const std::string& chosenName, const std::string& label) {
  const std::string name = fs::path(WithoutJarExtension(chosenName)).filename().string();
  if (name.empty()) return std::string(kBadPackageName) + "'" + chosenName + "'";
  if (HasControlCharacter(name)) return std::string(kBadPackageName) + "it holds a line break or control character";
  if (label.find('/') != std::string::npos || label.find('\\') != std::string::npos)
    return std::string(kBadLabel) + "'" + label + "' holds a folder separator";
  if (HasControlCharacter(label)) return std::string(kBadLabel) + "it holds a line break or control character";
  return {};
}

PackResult Pack(const PackRequest& request, const TileWriter& writeTiles, const CommandRunner& runCommand) {
  PackResult result;
  result.storedName = WithoutJarExtension(request.chosenName);
  // S is taken relative to the caller's folder before the work folder becomes current.
  const fs::path s = fs::absolute(result.storedName);
  const std::string name = s.filename().string();
  result.jar = WithExtension(s, kJarExtension);
  result.jad = WithExtension(s, kJadExtension);
  if (std::string refused = CheckPackNames(request.chosenName, request.label); !refused.empty()) {
    result.error = std::move(refused);
    result.status = PackStatus::kRefused;
    return result;
  }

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

  HeldPackage held(PackageFiles(result.workFolder, name));
  std::error_code ignored;
  fs::create_directory(result.workFolder / kWorkFolderName, ignored);

  std::string tilePrefix = std::string(kWorkFolderName) + "/" + request.label;
  std::vector<std::string> fileList;
  if (!WriteTiles(writeTiles, tilePrefix, fileList, result)) {
    return result;
  }

  std::vector<std::string> toolOptions;
  std::optional<WorkListFile> contentsFile;
  if (request.contents) {
    contentsFile.emplace(".contents-", kNoContentsList, HeadingLines(*request.contents), result.error);
    if (!result.error.empty()) {
      result.status = PackStatus::kTilesFailed;
      return result;
    }
    toolOptions.insert(toolOptions.end(), {"--contents", contentsFile->Path()});
  }
  if (request.volumeBytes > 0) toolOptions.insert(toolOptions.end(), {"--volume", std::to_string(request.volumeBytes)});
  result.commandLine = BuildPackCommandLine(request.commandPrefix, name, tilePrefix, fileList, toolOptions);
  std::optional<WorkListFile> listFile;
  if (result.commandLine.size() > kMaxCommandLine) {
    listFile.emplace(".pictures-", kNoPictureList, fileList, result.error);
    if (!result.error.empty()) {
      result.status = PackStatus::kTilesFailed;
      return result;
    }
    result.commandLine =
        BuildPackCommandLine(request.commandPrefix, name, tilePrefix, {listFile->Argument()}, toolOptions);
  }
  const CommandOutcome outcome = runCommand(result.commandLine);
  result.failureFlag |= outcome.status;
  result.toolErrors = outcome.errorOutput;
  const bool toolSucceeded = result.failureFlag == 0;
  if (toolSucceeded) {
    DeliverPackage(result.workFolder, name, s, result);
    held.Release();
  }
  result.status = toolSucceeded ? PackStatus::kPacked : PackStatus::kToolFailed;
  result.message = FailureMessage(result.failureFlag, result.toolErrors);
  return result;
}

std::vector<tiles::BookHeading> HeadingsOnTiles(std::vector<tiles::BookHeading> headings,
                                                const tiles::TileExportOptions& options) {
  const std::vector<int>& tops = options.RowTops;
  const std::int64_t tileHeight = options.Grid.TileHeight;
  for (tiles::BookHeading& h : headings) {
    std::int64_t y = h.y;
    if (!tops.empty()) {
      // The last row starting at or above the heading holds it, below that row's top.
      const auto row = std::upper_bound(tops.begin(), tops.end(), h.y) - tops.begin() - 1;
      if (row >= 0) y = row * tileHeight + (h.y - tops[static_cast<std::size_t>(row)]);
    }
    h.y = static_cast<int>(tiles::DevicePixels(y, options.Scale));
  }
  return headings;
}

std::optional<std::uint64_t> ParseVolumeSize(std::string_view text) {
  std::uint64_t unit = 1;
  if (text.ends_with('K') || text.ends_with('k')) unit = 1000;
  if (text.ends_with('M') || text.ends_with('m')) unit = 1000 * 1000;
  if (unit > 1) text.remove_suffix(1);
  std::uint64_t count = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || count == 0 ||
      count > UINT64_MAX / unit)
    return std::nullopt;
  return count * unit;
}

std::optional<PackMessage> FailureMessage(int failureFlag, const std::string& toolErrors) {
  if (failureFlag == 0) {
    return std::nullopt;
  }
  // A command the shell cannot find, or no shell at all: most likely no Java runtime.
  if (failureFlag == kCommandNotFound || failureFlag == kNoShell) {
    return PackMessage{std::string(kJvmMessage), std::string(kJvmCaption), toolErrors};
  }
  return PackMessage{std::string(kToolFailedMessage) + std::to_string(failureFlag) + ".",
                     std::string(kToolFailedCaption), toolErrors};
}

std::string EditCommandPrefix(const std::string& currentPrefix, const InputBox& inputBox) {
  const std::optional<std::string> entered =
      inputBox({std::string(kPrefixCaption), std::string(kPrefixPrompt), currentPrefix});
  return entered ? *entered : currentPrefix;
}

}  // namespace pack
