#pragma once
// A default style sheet and a document on it, as the program starts with.

#include <QString>
#include <memory>

#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVStyle.h"

namespace richdoc::test {

inline const QString kLorem = QStringLiteral(
    "Lorem ipsum dolor sit amet, consectetur adipiscing elit. Proin lacinia cursus congue. Mauris ac nibh nec "
    "tortor tempor posuere. Aliquam erat volutpat. Nam dolor orci, eleifend et consectetur malesuada, tincidunt "
    "eget tellus.");

struct DocFixture {
  TRVStyle Style = TRVStyle::CreateDefault();
  TRVDocument Doc{&Style};

  // A paragraph per text, all in text style 0 and paragraph style paraNo.
  void AddParagraphs(std::initializer_list<QString> texts, int paraNo = 0) {
    for (const QString& t : texts) Doc.AddNL(t, 0, paraNo);
  }
  // Fixes the text width to exactly width pixels and lays the document out.
  void FormatAt(int textWidth) {
    Doc.PageWidth(textWidth + Doc.LeftMargin + Doc.RightMargin);
    Doc.Format(textWidth + Doc.LeftMargin + Doc.RightMargin);
  }
  const TRVParaLayout& Para(int i) const { return Doc.Layout().Paragraphs().at(static_cast<size_t>(i)); }
  int TextLeft() const { return Doc.LeftMargin; }
  int TextRight() const { return Doc.LeftMargin + Doc.Layout().TextWidth(); }
};

}  // namespace richdoc::test
