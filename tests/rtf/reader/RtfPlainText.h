#pragma once
// The text of a document as its runs give it, as UTF-8 lines, and the normalisation used to
// compare it with the plain text another program exported.

#include <string>
#include <vector>

#include "rtf/reader/RtfReader.h"

namespace rtf::test {

struct PlainTextResult {
  TRVRTFErrorCode result = rtf_ec_OK;
  std::string text;  // runs joined; a paragraph or line start begins a new line
};

// Reads `path` with text and table events assigned. 8-bit runs are converted with the code
// page of their font's character set (the document's \ansicpg for the default set). Hidden
// runs are kept, as the reference exporter keeps them.
PlainTextResult ExtractPlainText(const std::string& path);

// Lines with blanks collapsed and trimmed, empty lines and list markers at line starts
// removed.
std::vector<std::string> NormalizedLines(const std::string& text);

}  // namespace rtf::test
