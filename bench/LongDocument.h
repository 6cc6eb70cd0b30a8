#pragma once
// The long document the editor benchmarks work on: about the given number of printed pages
// (A4 at 96 pixels per inch, 1123 pixels each) of wrapped paragraphs, some indented, each
// followed by a run in another style.

#include <QString>

#include "richdoc/widget/RichDocEdit.h"

namespace bench {

constexpr int kPageHeight = 1123;

// The editor as a user has it: a window of 800 x 600 with the keyboard focus.
inline void ShowEditor(richdoc::TRichDocEdit& edit) {
  edit.resize(800, 600);
  edit.show();
  edit.setFocus();
}

inline void BuildLongDocument(richdoc::TRichDocEdit& edit, int pages) {
  const QString words = QStringLiteral(
      "The quick brown fox jumps over the lazy dog while the rain keeps falling on the hills, and every "
      "line of this paragraph wraps several times at the width of the window. ");
  richdoc::TRVDocument& doc = edit.Document();
  for (int i = 0; doc.DocumentHeight() < pages * kPageHeight; ++i) {
    for (int k = 0; k < 200; ++k, ++i) {
      doc.AddNL(words + words + words, 0, i % 5 == 0 ? 4 : 0);
      doc.AddNL(QStringLiteral("emphasis %1").arg(i), 2, -1);
    }
    doc.Format(edit.ClientWidth());
  }
  edit.DocumentReplaced();
}

}  // namespace bench
