/*
 * Runs the RTF reader on a file or a stream and appends the result to existing document data. The
 * four load functions end in one helper that sets the base path, reads, clears the path and merges
 * text runs, also after a failed read. The signature check is separate: the loaders don't call it,
 * so a caller that must refuse other files runs it first.
 */
#include "rtf/builder/RVLoadRTF.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "richdoc/model/RVTextItems.h"

namespace rtf {

using richdoc::TCustomRVData;

namespace {

// Reads with the base path set for linked pictures, then joins the runs the read added.
TRVRTFErrorCode LoadWith(TCustomRVData& data, TRVRTFReaderProperties& properties, const std::string& basePath,
                         const auto& read) {
  // The merge starts at the last old item, so the seam between old and new content is covered:
  // with 5 items before and 3 added, the range is 4 to 7. For empty data lastBefore is -1 and is
  // raised to 0.
  const int lastBefore = data.Count() - 1;
  properties.BasePath = basePath;
  const TRVRTFErrorCode code = read();
  // A BasePath the caller had set is not restored; it is empty after every load.
  properties.BasePath.clear();
  data.MassSimpleConcate(std::max(lastBefore, 0), data.Count() - 1);
  return code;
}

}  // namespace

TRtfSignature CheckRtfSignature(const std::string& fileName) {
  std::error_code ec;
  // Tested first because some systems let a folder be opened and fail only on reading. The error
  // code form doesn't throw, and a missing path goes on to Unreadable.
  if (std::filesystem::is_directory(fileName, ec)) return TRtfSignature::Folder;
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return TRtfSignature::Unreadable;
  constexpr std::string_view kSignature = "{\\rtf";
  constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
  constexpr int kMaxLeadingSpace = 4096;
  char mark[3] = {};
  in.read(mark, sizeof mark);
  if (std::string_view(mark, static_cast<std::size_t>(in.gcount())) != kUtf8ByteOrderMark) {
    // A file shorter than three bytes leaves the stream in a failed state, and the seek would fail
    // without this clear.
    in.clear();
    in.seekg(0);
  }
  char c = 0;
  int skipped = 0;
  while (in.get(c) && std::isspace(static_cast<unsigned char>(c)) && skipped < kMaxLeadingSpace) ++skipped;
  // The stream has failed here only if the loop ran out of bytes. A file with nothing after the
  // optional mark is Empty; one of white space alone is NotRtf.
  if (!in) return skipped == 0 ? TRtfSignature::Empty : TRtfSignature::NotRtf;
  // The loop has already taken the first other byte, so four more complete the five of the
  // signature. Appending by gcount keeps padding zeros out of a short file's comparison.
  std::string start(1, c);
  char rest[4] = {};
  in.read(rest, sizeof rest);
  start.append(rest, static_cast<std::size_t>(in.gcount()));
  return start == kSignature ? TRtfSignature::Rtf : TRtfSignature::NotRtf;
}

const char* RtfSignatureText(TRtfSignature signature) {
  switch (signature) {
    case TRtfSignature::Rtf:
      return "RTF";
    case TRtfSignature::Empty:
      return "empty file";
    case TRtfSignature::NotRtf:
      return "not an RTF file";
    case TRtfSignature::Unreadable:
      return "cannot open the file";
    case TRtfSignature::Folder:
      return "a folder, not a file";
  }
  return "?";
}

TRVRTFReaderProperties MainWindowRTFProperties() {
  TRVRTFReaderProperties properties;
  properties.UnicodeMode = rvruMixed;
  properties.TextStyleMode = rvrsAddIfNeeded;
  properties.ParaStyleMode = rvrsAddIfNeeded;
  return properties;
}

TRVRTFErrorCode LoadRTF(TCustomRVData& data, const std::string& fileName, TRVRTFReaderProperties& properties) {
  const std::string folder = std::filesystem::path(fileName).parent_path().string();
  // "docs/a.rtf" gives "docs/". A bare "a.rtf" keeps an empty path, since adding the slash would
  // point at the root.
  return LoadWith(data, properties, folder.empty() ? folder : folder + "/",
                  [&] { return properties.ReadFromFile(fileName, data); });
}

// The properties are local, so the caller gets the code but not the warnings or error text.
TRVRTFErrorCode LoadRTF(TCustomRVData& data, const std::string& fileName) {
  TRVRTFReaderProperties properties = MainWindowRTFProperties();
  return LoadRTF(data, fileName, properties);
}

TRVRTFErrorCode LoadRTFFromStream(TCustomRVData& data, std::istream& stream, TRVRTFReaderProperties& properties) {
  return LoadWith(data, properties, std::string(), [&] { return properties.ReadFromStream(stream, data); });
}

TRVRTFErrorCode LoadRTFFromStream(TCustomRVData& data, std::istream& stream) {
  TRVRTFReaderProperties properties = MainWindowRTFProperties();
  return LoadRTFFromStream(data, stream, properties);
}

}  // namespace rtf
