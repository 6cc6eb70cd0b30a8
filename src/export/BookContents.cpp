/*
 * Walks the paragraphs of the current layout and turns those whose style has an outline level
 * above zero into entries for a table of contents. The layout gives each paragraph's item range
 * and position, the document its items, and the style sheet the level and the text as shown.
 */
#include "export/BookContents.h"

#include "richdoc/layout/RVTextMeasurer.h"
#include "richdoc/model/RVMarkerItem.h"
#include "richdoc/model/RVTextItems.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVStyle.h"

namespace tiles {

namespace {

// The paragraph's text as one line: line breaks and tabs become blanks, runs of blanks one.
QString ParagraphText(const richdoc::TRVDocument& doc, const richdoc::TRVParaLayout& para) {
  const richdoc::TRVStyle& style = *doc.GetRVStyle();
  QString text;
  for (int i = para.FirstItem; i < para.FirstItem + para.ItemCount; ++i) {
    const richdoc::TCustomRVItemInfo* item = doc.GetItem(i);
    if (const auto* run = dynamic_cast<const richdoc::TRVTextItemInfo*>(item)) {
      text += richdoc::DisplayTextOf(style.TextStyle(run->StyleNo), run->Text);
    } else if (const auto* marker = dynamic_cast<const richdoc::TRVMarkerItemInfo*>(item)) {
      text += marker->GetShownText(style) + QLatin1Char(' ');
    } else {
      // An item that is neither text nor marker leaves a blank, so the words on both sides of it
      // do not run together.
      text += QLatin1Char(' ');
    }
  }
  return text.simplified();
}

}  // namespace

std::vector<BookHeading> CollectHeadings(const richdoc::TRVDocument& doc) {
  const richdoc::TRVStyle& style = *doc.GetRVStyle();
  std::vector<BookHeading> headings;
  for (const richdoc::TRVParaLayout& para : doc.Layout().Paragraphs()) {
    // A paragraph without items has no first item to take the style from.
    if (para.ItemCount <= 0) continue;
    const int level = style.ParaStyle(doc.GetItem(para.FirstItem)->ParaNo).OutlineLevel;
    if (level <= 0) continue;
    const QString text = ParagraphText(doc, para);
    if (text.isEmpty()) continue;
    // Line tops count from the paragraph's own top: a paragraph at 300 whose first line is at 12
    // gives y = 312.
    const int lineTop = para.Lines.empty() ? para.ContentTop : para.Lines.front().Top;
    headings.push_back({text.toStdString(), level, para.Top + lineTop, para.FirstItem});
  }
  return headings;
}

}  // namespace tiles
