#pragma once
// "Pack": the tiles written into the work folder pngs/, the packing tool run through the shell
// in that folder, and the .jar and .jad it leaves moved to the name the user chose.
//
// The GUI's export dialog and lumentile-cli call the same function; the tiling itself comes in
// as a function (ExportTiles with the dialog's or the command line's settings), so this file
// knows nothing of documents or PNG encoding. Nothing here prints or shows anything: what the
// user should see comes back in the result.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/BookContents.h"
#include "export/PackFolders.h"
#include "export/PackShell.h"
#include "export/TileExportOptions.h"

namespace pack {

// "./" rather than a backslash: a POSIX shell would take ".\ " for an escaped blank.
inline constexpr std::string_view kDefaultCommandPrefix = "java -cp ./ qmx/Packsmith";
inline constexpr std::string_view kDefaultLabel = "one";

// Writes the tiles named from prefix, relative to the current folder (the work folder while
// packing); afterwards prefix has been extended by rows "x" columns "_", as ExportTiles does,
// and fileList holds every written file name in writing order. May throw to report a failure
// (the exception's text reaches the user); returning false fails without a text.
using TileWriter = std::function<bool(std::string& prefix, std::vector<std::string>& fileList)>;

struct PackRequest {
  std::string chosenName;  // as the file dialog or --pack gave it; a final ".jar" is removed
  std::string label{kDefaultLabel};
  std::string commandPrefix{kDefaultCommandPrefix};
  PackPlaces places;
  // The book's headings for the viewer's contents, y in the tiles' pixels; none: the tool is
  // not told of contents at all (the viewer's contents screen then says there are none).
  std::optional<std::vector<tiles::BookHeading>> contents;
  // Split a package larger than this many bytes into volumes NAME-1, NAME-2 ...; 0: never.
  std::uint64_t volumeBytes = 0;
};

// The headings with y where the stacked tiles show it: in the row of tiles that holds the
// heading's line (rows start at options.RowTops when cuts keep lines whole), in the tiles'
// pixels (layout pixels times options.Scale).
std::vector<tiles::BookHeading> HeadingsOnTiles(std::vector<tiles::BookHeading> headings,
                                                const tiles::TileExportOptions& options);

// "1M", "800K" or a number of bytes (K = 1000, M = 1000000, as phones count); nullopt when
// the text is none of these or 0.
std::optional<std::uint64_t> ParseVolumeSize(std::string_view text);

// A grid's picture names longer than this go to the tool in a list file ("@FILE"): the whole
// command reaches /bin/sh as one argument, which the system limits to 128 KiB.
inline constexpr std::size_t kMaxCommandLine = 64 * 1024;

struct PackMessage {
  std::string text;
  std::string caption;
  std::string detail;  // what the command said on stderr, shown below the text
};

enum class PackStatus {
  kPacked,         // the tool ended with status 0; the package is at jar and jad
  kToolFailed,     // the tool (or the shell, or java) failed: message holds the JVM box
  kTilesFailed,    // the tiles could not be written; the tool did not run; error says why
  kNoWorkFolder,   // the per-user work folder could not be made; error says why
  kRefused,        // the label or the name cannot make file names or a manifest; error says why
};

struct PackResult {
  PackStatus status = PackStatus::kPacked;
  std::string storedName;              // S: the dialog proposes it next time
  std::filesystem::path jar;           // S.jar, or S-1.jar when the book came in volumes
  std::filesystem::path jad;           // S.jad, or S-1.jad
  // Every .jar delivered: S.jar, or S-1.jar ... S-n.jar (each with its .jad beside it).
  std::vector<std::filesystem::path> jars;
  std::filesystem::path workFolder;    // where pngs/ and the tool ran
  std::string commandLine;             // exactly what the shell received
  int failureFlag = 0;                 // the OR of the exit statuses
  std::optional<PackMessage> message;  // the message box to show, if any
  std::string error;                   // for kTilesFailed, kNoWorkFolder and kRefused
  std::string toolErrors;              // the end of what the command wrote on stderr
};

// Empty when the chosen name and the label can be packed, else why not: the label begins file
// names inside pngs/ (no folder separator) and both reach the manifest and the descriptor as
// single lines (no line break or other control character).
std::string CheckPackNames(const std::string& chosenName, const std::string& label);

// The whole Pack command after the file dialog was accepted. The earlier package at S stays
// as it was unless the tool ends well.
PackResult Pack(const PackRequest& request, const TileWriter& writeTiles,
                const CommandRunner& runCommand = RunThroughShellKeepingErrors);

// The message every click of Save or Pack ends with when its failure flag is not 0: the JVM
// box when the command was not found (status 127) or no shell started, else the tool's
// failure with its status; toolErrors becomes the detail.
std::optional<PackMessage> FailureMessage(int failureFlag, const std::string& toolErrors = {});

// The input box of the prefix button: what to show and, from the box, the text or nullopt when
// the user cancelled.
struct InputBoxRequest {
  std::string caption;
  std::string prompt;
  std::string text;
};
using InputBox = std::function<std::optional<std::string>(const InputBoxRequest&)>;

// The new prefix: the box's text, or the current prefix when the box was cancelled. Nothing
// checks it: the prefix is the user's own command.
std::string EditCommandPrefix(const std::string& currentPrefix, const InputBox& inputBox);

// The command line for the tool, with every name and file quoted as data for the shell;
// toolOptions (such as "--volume", "1000000") come before the package name.
std::string BuildPackCommandLine(std::string_view commandPrefix, std::string_view packageName,
                                 std::string_view tilePrefix, const std::vector<std::string>& fileList,
                                 const std::vector<std::string>& toolOptions = {});

}  // namespace pack
