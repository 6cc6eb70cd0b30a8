#pragma once
// Small fixtures for the builder tests: a style sheet, a document, and loading RTF text.

#include <QString>
#include <string>
#include <string_view>

#include "richdoc/model/RVTableItem.h"
#include "richdoc/model/RVTextItems.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVStyle.h"
#include "rtf/builder/RVLoadRTF.h"
#include "rtf/builder/RVRTFReaderProperties.h"

#include <ostream>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace buildertest {

// A document on the start-up style sheet, loaded with the main window's settings unless a
// test changes `props`.
struct DocFixture {
  richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault({QStringLiteral("Arial")});
  richdoc::TRVDocument doc{&style};
  rtf::TRVRTFReaderProperties props = rtf::MainWindowRTFProperties();

  rtf::TRVRTFErrorCode Load(std::string_view rtfText) { return props.ReadFromString(rtfText, doc); }

  const richdoc::TFontInfo& TextStyleOf(int itemNo) const {
    return style.TextStyles.at(static_cast<std::size_t>(doc.GetItem(itemNo)->StyleNo));
  }
  const richdoc::TParaInfo& ParaStyleOf(int itemNo) const {
    return style.ParaStyles.at(static_cast<std::size_t>(doc.GetItemPara(itemNo)));
  }
  // The first item whose text is `text`, or -1.
  int FindText(const QString& text) const {
    for (int i = 0; i < doc.Count(); ++i) {
      if (doc.GetItem(i)->IsText() && doc.GetItemText(i) == text) return i;
    }
    return -1;
  }
};

// Paragraphs separated by "\n", new lines inside a paragraph by "\n", tab items as "\t";
// a table gives its cells' text in reading order, one cell after another.
inline QString DocumentText(const richdoc::TCustomRVData& data) {
  QString out;
  for (int i = 0; i < data.Count(); ++i) {
    if (i > 0 && data.IsFromNewLine(i)) out += QLatin1Char('\n');
    const richdoc::TCustomRVItemInfo* item = data.GetItem(i);
    if (const auto* table = dynamic_cast<const richdoc::TRVTableItemInfo*>(item)) {
      bool first = true;
      table->ForEachCell([&](int, int, const richdoc::TRVTableCellData& cell) {
        if (!first) out += QLatin1Char('\n');
        first = false;
        out += DocumentText(cell);
      });
    } else if (item->StyleNo == richdoc::rvsTab) {
      out += QLatin1Char('\t');
    } else if (item->IsText()) {
      out += data.GetItemText(i);
    }
  }
  return out;
}

}  // namespace buildertest
