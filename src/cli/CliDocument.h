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
};

// How RTF files are read, beyond the main window's settings.
struct ReadOptions {
  rtf::TRVReaderNotes notes = rtf::rvrnSkip;  // --notes skip|end
};
// Parses the value of --notes; false for anything but "skip" and "end".
bool ParseNotes(const std::string& text, rtf::TRVReaderNotes& notes);

// ".rtf" (any case) with the main window's reading settings, ".rvf" as RVF, anything else
// as text (UTF-16 when it tests as such, else UTF-8 or code page 1252), one paragraph per
// line in the Normal style. What was read before an error stays in the document.
LoadResult LoadDocumentFile(const std::string& fileName, richdoc::TRVDocument& doc,
                            const ReadOptions& options = {});

}  // namespace cli
