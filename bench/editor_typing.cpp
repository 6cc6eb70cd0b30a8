// Typing in a long document: the time from a key press reaching the editor to the end of the
// repaint that shows it, at the end and in the middle of a document of about 1000 printed
// pages (A4 at 96 pixels per inch, 1123 pixels each). Goal: under 16 ms per key.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_editor_typing [pages]

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "LongDocument.h"
#include "richdoc/widget/RichDocEdit.h"
#include "richdoc/model/TRVStyle.h"

namespace {

constexpr int kKeys = 300;

using Clock = std::chrono::steady_clock;

struct Stats {
  double median, p95, max;
};

Stats Summarise(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back()};
}

// One key press and the repaint it causes, in milliseconds.
double Press(richdoc::TRichDocEdit& edit, int key, const QString& text) {
  const auto start = Clock::now();
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(&edit, &press);
  // Paints what the key press asked to be painted, as the event loop does next.
  QApplication::processEvents();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct KeyTimes {
  std::vector<double> letters, backspaces, enters;
};

// Letters, with a Backspace every tenth key and an Enter every fiftieth.
KeyTimes TypeAt(richdoc::TRichDocEdit& edit, richdoc::TRVPosition where) {
  edit.Editor().SetCaret(where, false);
  edit.viewport()->repaint();
  QApplication::processEvents();
  KeyTimes times;
  for (int i = 0; i < kKeys; ++i) {
    if (i % 50 == 49) {
      times.enters.push_back(Press(edit, Qt::Key_Return, QStringLiteral("\r")));
    } else if (i % 10 == 9) {
      times.backspaces.push_back(Press(edit, Qt::Key_Backspace, QString()));
    } else {
      times.letters.push_back(Press(edit, Qt::Key_A, QStringLiteral("a")));
    }
  }
  return times;
}

void Report(const char* where, const KeyTimes& times) {
  const std::pair<const char*, const std::vector<double>*> kinds[] = {
      {"letter", &times.letters}, {"backspace", &times.backspaces}, {"enter", &times.enters}};
  for (const auto& [kind, ms] : kinds) {
    const Stats s = Summarise(*ms);
    std::printf("%-7s %-9s n=%3zu  median %6.2f ms  p95 %6.2f ms  max %6.2f ms\n", where, kind, ms->size(), s.median,
                s.p95, s.max);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int pages = argc > 1 ? std::atoi(argv[1]) : 1000;
  richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault();
  richdoc::TRichDocEdit edit(&style);
  bench::ShowEditor(edit);
  int paints = 0;
  edit.OnPaint = [&paints](richdoc::TRichDocEdit&, QPainter&) { ++paints; };
  QApplication::processEvents();
  const auto built = Clock::now();
  bench::BuildLongDocument(edit, pages);
  const richdoc::TRVDocument& doc = edit.Document();
  std::printf("document: %d items, %zu paragraphs, height %d px (%d pages), built and laid out in %.0f ms\n",
              doc.Count(), doc.Layout().Paragraphs().size(), doc.DocumentHeight(), doc.DocumentHeight() / bench::kPageHeight,
              std::chrono::duration<double, std::milli>(Clock::now() - built).count());
  Report("end", TypeAt(edit, edit.Editor().DocumentEnd()));
  Report("middle", TypeAt(edit, {doc.Count() / 2, 10}));
  Report("start", TypeAt(edit, {0, 5}));
  // Every key must have been painted, or the numbers above measure nothing.
  std::printf("repaints seen: %d\n", paints);
  return 0;
}
