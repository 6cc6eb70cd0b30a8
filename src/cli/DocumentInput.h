#pragma once
// Reading the documents lumentile-cli exports: the file's extension chooses the reader.

#include <memory>
#include <string>

class QGuiApplication;

namespace richdoc {
class TRVDocument;
}

namespace cli {

// Qt needs an application object for fonts; the command line has no display, so it runs on
// the offscreen platform unless the caller chose one. Null when one exists already.
std::unique_ptr<QGuiApplication> MakeGuiApplication();

// Fills an empty document from file: ".rtf", ".txt" (UTF-8, a paragraph per line, in the
// Normal style). Returns an empty string on success, else what went wrong.
std::string LoadDocument(richdoc::TRVDocument& doc, const std::string& file);

}  // namespace cli
