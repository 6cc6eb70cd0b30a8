/*
 * Loads RTF from a file or a stream into a document. The load functions with a properties object
 * pass their read to one shared wrapper, and those without one build default properties and call
 * them. The wrapper lets the properties do the parsing, then joins neighbouring text items that
 * differ in nothing but their text, starting at the item that was last before the read. The
 * signature check stands apart: it opens the file itself and touches no document.
 */
#include "rtf/RVLoadRTF.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "richdoc/RVTextItems.h"

namespace rtf {

using richdoc::TCustomRVData;

namespace {

// A text item that can take in the item after it, and an item that can be taken in.
bool CanConcate(const richdoc::TCustomRVItemInfo& first, const richdoc::TCustomRVItemInfo& second) {
  const auto* a = dynamic_cast<const richdoc::TRVTextItemInfo*>(&first);
  const auto* b = dynamic_cast<const richdoc::TRVTextItemInfo*>(&second);
  if (!a || !b) return false;
  // The second item vanishes in a merge, so anything it carries itself, such as a line or page
  // break or a checkpoint, rules the merge out.
  return a->StyleNo == b->StyleNo && b->SameAsPrev() && !b->BR() && !b->PageBreakBefore() && !b->Checkpoint &&
         a->Tag == b->Tag && a->Hint == b->Hint;
}

// The last old item is included in the merge because the first loaded one may continue it; for an
// empty document the start is clamped from -1 to 0. The merge also runs when the read returns an
// error, so a partly loaded document is joined too.
TRVRTFErrorCode LoadWith(TCustomRVData& data, TRVRTFReaderProperties& properties, const std::string& basePath,
                         const auto& read) {
  const int lastBefore = data.Count() - 1;
  properties.BasePath = basePath;
  const TRVRTFErrorCode code = read();
  properties.BasePath.clear();
  MassSimpleConcate(data, std::max(lastBefore, 0), data.Count() - 1);
  return code;
}

}  // namespace

TRtfSignature CheckRtfSignature(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return TRtfSignature::Unreadable;
  constexpr std::string_view kSignature = "{\\rtf";
  constexpr int kMaxLeadingSpace = 4096;
  char c = 0;
  int skipped = 0;
  while (in.get(c) && std::isspace(static_cast<unsigned char>(c)) && skipped < kMaxLeadingSpace) ++skipped;
  // Reaching the end without skipping anything means an empty file; a file of three blanks has
  // skipped == 3 and counts as not RTF.
  if (!in) return skipped == 0 ? TRtfSignature::Empty : TRtfSignature::NotRtf;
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
  }
  return "?";
}

// ParaStyleMode matters for numbering as well: InsertMarker places list markers only under
// rvrsAddIfNeeded.
TRVRTFReaderProperties MainWindowRTFProperties() {
  TRVRTFReaderProperties properties;
  properties.UnicodeMode = rvruMixed;
  properties.TextStyleMode = rvrsAddIfNeeded;
  properties.ParaStyleMode = rvrsAddIfNeeded;
  return properties;
}

void MassSimpleConcate(TCustomRVData& data, int firstItemNo, int lastItemNo) {
  lastItemNo = std::min(lastItemNo, data.Count() - 1);
  if (firstItemNo < 0 || firstItemNo >= lastItemNo) return;
  // Items before the first pair that merges stay where they are.
  while (firstItemNo < lastItemNo && !CanConcate(*data.GetItem(firstItemNo), *data.GetItem(firstItemNo + 1))) {
    ++firstItemNo;
  }
  if (firstItemNo == lastItemNo) return;
  // The document removes items one by one, moving everything behind each; taking the items
  // off the end and putting them back merged keeps a load of many runs linear.
  struct Entry {
    QString text;
    std::unique_ptr<richdoc::TCustomRVItemInfo> item;
  };
  std::vector<Entry> entries;
  entries.reserve(static_cast<std::size_t>(data.Count() - firstItemNo));
  while (data.Count() > firstItemNo) {
    const int last = data.Count() - 1;
    auto* textItem = dynamic_cast<richdoc::TRVTextItemInfo*>(data.GetItem(last));
    QString name = textItem ? QString() : data.GetItemText(last);
    auto item = data.RemoveItem(last);
    // textItem stays valid after the removal because item now owns the object, and its text is
    // moved out before the item itself is.
    entries.push_back({textItem ? std::move(textItem->Text) : std::move(name), std::move(item)});
  }
  std::reverse(entries.begin(), entries.end());
  // Items behind lastItemNo are taken off and put back too, but not merged: for items 3 to 7
  // mergeEnd is 4, so entries from index 5 on are only moved.
  const auto mergeEnd = static_cast<std::size_t>(lastItemNo - firstItemNo);
  std::size_t kept = 0;
  for (std::size_t i = 1; i < entries.size(); ++i) {
    if (i <= mergeEnd && CanConcate(*entries[kept].item, *entries[i].item)) {
      entries[kept].text += entries[i].text;
    } else {
      // The search above made sure that the first pair merges, so kept + 1 is below i here and an
      // entry is never moved onto itself.
      entries[++kept] = std::move(entries[i]);
    }
  }
  entries.resize(kept + 1);
  for (Entry& e : entries) data.InsertItem(data.Count(), e.text, std::move(e.item));
}

TRVRTFErrorCode LoadRTF(TCustomRVData& data, const std::string& fileName, TRVRTFReaderProperties& properties) {
  // Gives "docs/" for "docs/a.rtf" and an empty base path for a bare file name.
  const std::string folder = std::filesystem::path(fileName).parent_path().string();
  return LoadWith(data, properties, folder.empty() ? folder : folder + "/",
                  [&] { return properties.ReadFromFile(fileName, data); });
}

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
