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
#include <ctime>
#include <cstdio>
#include <functional>
#include <vector>

#include "LongDocument.h"
#include "richdoc/model/RVPictureItems.h"
#include "richdoc/model/RVTextItems.h"
#include "richdoc/widget/RichDocEdit.h"
#include "richdoc/model/TRVStyle.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 7;

// CPU time of this thread: on a machine shared with other work the wall time also counts
// the time others held the processor.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Times {
  double wall, cpu;
};

// One command and the repaint it causes, in milliseconds.
Times Time(const std::function<void()>& command) {
  const auto start = Clock::now();
  const double cpu = ThreadCpuMs();
  command();
  QApplication::processEvents();
  return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(), ThreadCpuMs() - cpu};
}

void Key(richdoc::TRichDocEdit& edit, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(&edit, &press);
}

struct Result {
  const char* name;
  double median, max, cpuMedian, cpuMax, undo;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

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
    std::vector<double> walls, cpus, undos;
    for (int i = 0; i < kRuns; ++i) {
      SelectPage();
      const Times t = Time(command);
      walls.push_back(t.wall);
      cpus.push_back(t.cpu);
      if (undoable) {
        undos.push_back(Time([&] { edit_.Undo(); }).cpu);
        Time([&] { edit_.Redo(); });
        Time([&] { edit_.Undo(); });
      }
    }
    results_.push_back({name, Median(walls), *std::max_element(walls.begin(), walls.end()), Median(cpus),
                        *std::max_element(cpus.begin(), cpus.end()), Median(undos)});
  }

  void Report() const {
    std::printf("%-26s %21s   %21s   %s\n", "", "wall median / max", "cpu median / max", "undo cpu");
    for (const Result& r : results_) {
      std::printf("%-26s %8.2f / %8.2f ms  %8.2f / %8.2f ms", r.name, r.median, r.max, r.cpuMedian, r.cpuMax);
      if (r.undo > 0) std::printf("  %7.2f ms", r.undo);
      std::printf("%s\n", r.cpuMax < 50 ? "" : "  ** over 50 ms");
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
  bench::ShowEditor(edit);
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
