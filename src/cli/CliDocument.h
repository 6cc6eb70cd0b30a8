#pragma once
// What the document commands share: a Qt application object for fonts, and loading a file
// into a document by its extension, through the routine the desktop program uses.

#include <QGuiApplication>
#include <memory>
#include <string>

#include "richdoc/model/TRVDocument.h"
#include "rtf/builder/RVRTFReaderProperties.h"
#include "rtf/reader/RtfTypes.h"

namespace cli {

// Qt needs an application object for fonts; the command line has no display. Returns null
// when one exists already.
std::unique_ptr<QGuiApplication> EnsureGuiApplication();

struct LoadResult {
  bool ok = false;
  bool isRtf = false;
  rtf::TRVRTFErrorCode rtfCode = rtf::rtf_ec_OK;  // the reader's result for RTF files
  std::string error;                              // one line naming the file, when !ok
  std::string format;                             // what the file was read as ("RTF", "text" ...)
};

// What --from names: the input's format, instead of the one its first bytes show.
enum class InputFormat { kContent, kRtf, kRvf, kText };

// How input files are read, beyond the main window's settings.
struct ReadOptions {
  rtf::TRVReaderNotes notes = rtf::rvrnSkip;  // --notes skip|end
  InputFormat from = InputFormat::kContent;  // --from rtf|rvf|text
};
// Parses the value of --notes; false for anything but "skip" and "end".
bool ParseNotes(const std::string& text, rtf::TRVReaderNotes& notes);
// Parses the value of --from; false for anything but "rtf", "rvf" and "text".
bool ParseInputFormat(const std::string& text, InputFormat& format);

// The environment variable through which the workers of one batch report each missing font
// once between them (a folder the batch makes).
inline constexpr const char* kFontNotesVariable = "LUMENTILE_FONT_NOTES_DIR";

// The name that stands for standard input (and output, where a command writes there).
inline constexpr const char* kStandardStream = "-";

// The file's format taken from its content unless options.from names one: "{\rtf" is RTF
// (with the main window's reading settings), the RVF signature RVF, anything else text
// (UTF-16 when it tests as such, else UTF-8 or code page 1252), one paragraph per line in
// the Normal style; a file named .rtf or .rvf that is neither is refused. "-" reads
// standard input. What was read before an error stays in the document.
LoadResult LoadDocumentFile(const std::string& fileName, richdoc::TRVDocument& doc,
                            const ReadOptions& options = {});

}  // namespace cli
