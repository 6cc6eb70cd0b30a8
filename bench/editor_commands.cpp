// Editing commands in a long document: each command of the Edit, Insert and Lists menus on a
// selection of one printed page in the middle of a document of about 1000 pages, and pasting
// one page, timed from the call to the end of the repaint it causes. Goal: under 50 ms each.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_editor_commands [pages]
//
// Every command is undone after each run (undo and redo are timed too), so each run starts
// from the same document.

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "LongDocument.h"
#include "richdoc/RVPictureItems.h"
#include "richdoc/RVTextItems.h"
#include "richdoc/RichDocEdit.h"
#include "richdoc/TRVStyle.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 7;

// One command and the repaint it causes, in milliseconds.
double Time(const std::function<void()>& command) {
  const auto start = Clock::now();
  command();
  QApplication::processEvents();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Key(richdoc::TRichDocEdit& edit, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(&edit, &press);
}

struct Result {
  const char* name;
  double median, max, undo;
};

class Bench {
 public:
  explicit Bench(richdoc::TRichDocEdit& edit) : edit_(edit) {}

  // A selection from the start of a paragraph in the middle to the place one page lower.
  void SelectPage() {
    const richdoc::TRVDocument& doc = edit_.Document();
    const auto& paras = doc.Layout().Paragraphs();
    const auto& middle = paras[paras.size() / 2];
    const richdoc::TRVPosition start{middle.FirstItem, 0};
    const richdoc::TRVPosition end = doc.HitTest(QPoint(200, middle.Top + bench::kPageHeight));
    edit_.Editor().SetSelection(start, end);
    edit_.SetVScrollPos(middle.Top);
    QApplication::processEvents();
  }

  // Runs the command kRuns times on a page selection, undoing after each run.
  void Run(const char* name, const std::function<void()>& command, bool undoable = true) {
    std::vector<double> times, undos;
    for (int i = 0; i < kRuns; ++i) {
      SelectPage();
      times.push_back(Time(command));
      if (undoable) {
        undos.push_back(Time([&] { edit_.Undo(); }));
        Time([&] { edit_.Redo(); });
        Time([&] { edit_.Undo(); });
      }
    }
    std::sort(times.begin(), times.end());
    std::sort(undos.begin(), undos.end());
    results_.push_back({name, times[times.size() / 2], times.back(), undos.empty() ? 0 : undos[undos.size() / 2]});
  }

  void Report() const {
    for (const Result& r : results_) {
      std::printf("%-26s median %7.2f ms  max %7.2f ms", r.name, r.median, r.max);
      if (r.undo > 0) std::printf("  undo %7.2f ms", r.undo);
      std::printf("%s\n", r.max < 50 ? "" : "  ** over 50 ms");
    }
  }

 private:
  richdoc::TRichDocEdit& edit_;
  std::vector<Result> results_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int pages = argc > 1 ? std::atoi(argv[1]) : 1000;
  richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault();
  richdoc::TRichDocEdit edit(&style);
  edit.resize(800, 600);
  edit.show();
  edit.setFocus();
  QApplication::processEvents();
  bench::BuildLongDocument(edit, pages);
  const richdoc::TRVDocument& doc = edit.Document();
  std::printf("document: %d items, %zu paragraphs, %d pages; one page selected in the middle, %d runs each\n",
              doc.Count(), doc.Layout().Paragraphs().size(), doc.DocumentHeight() / bench::kPageHeight, kRuns);

  Bench b(edit);
  using richdoc::TRVEditor;
  b.Run("copy", [&] { edit.CopyDef(); }, false);
  b.Run("cut", [&] { edit.CutDef(); });
  b.Run("paste one page", [&] { edit.Paste(); });
  b.Run("delete", [&] { edit.DeleteSelection(); });
  b.Run("text style", [&] { edit.ApplyTextStyle(3); });
  b.Run("paragraph style", [&] { edit.ApplyParaStyle(5); });
  b.Run("apply list", [&] { edit.ApplyListStyle(0, 0, 1, false, false); });
  b.Run("insert page break", [&] { edit.InsertPageBreak(); });
  b.Run("insert picture", [&] {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    edit.InsertItem(std::make_unique<richdoc::TRVGraphicItemInfo>(image));
  });
  b.Run("insert break", [&] { edit.InsertItem(std::make_unique<richdoc::TRVBreakItemInfo>()); });
  b.Run("tab over selection", [&] { Key(edit, Qt::Key_Tab); });
  b.Run("ctrl+backspace", [&] { Key(edit, Qt::Key_Backspace, Qt::ControlModifier); });
  b.Run("select current word", [&] { edit.SelectCurrentWord(); }, false);
  b.Run("ctrl+right", [&] { Key(edit, Qt::Key_Right, Qt::ControlModifier); }, false);
  b.Run("shift+ctrl+end", [&] { Key(edit, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier); }, false);
  b.Run("search (match far away)", [&] { edit.SearchText(QStringLiteral("emphasis 1999"), TRVEditor::SearchOptions{}); },
        false);
  b.Report();
  return 0;
}
