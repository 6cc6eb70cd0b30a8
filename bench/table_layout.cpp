// A long table: 1,000 rows of 5 columns from RTF, loaded and laid out at 800 px, then one
// key press inside one cell and the re-layout it costs. Goals: load + layout under 200 ms,
// the re-layout after the key press under 5 ms.
//
// Usage: bench_table_layout [ROWS] [REPEATS]   (default 1000 rows, 5 repeats; best time counts)

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "richdoc/model/RVTableItem.h"
#include "richdoc/layout/RVTableLayout.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/edit/TRVEditor.h"
#include "richdoc/model/TRVStyle.h"
#include "rtf/builder/RVLoadRTF.h"
#include "rtf/builder/RVRTFReaderProperties.h"

namespace {

// A timetable-like table as a word processor writes it: padding, borders on every cell.
std::string MakeTable(int rows) {
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20\n";
  std::string def = "\\trowd\\trgaph108\\trleft-108\\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddfr3";
  const char* const kBorders = "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                               "\\clbrdrr\\brdrs\\brdrw10";
  for (int c = 1; c <= 5; ++c) def += std::string(kBorders) + "\\cellx" + std::to_string(c * 1900);
  for (int r = 0; r < rows; ++r) {
    rtf += def + "\\pard\\intbl ";
    rtf += "Row " + std::to_string(r) + "\\cell Departure 08:" + std::to_string(10 + r % 50) +
           "\\cell Platform " + std::to_string(r % 12) + "\\cell Some words about the train\\cell " +
           std::to_string(r * 7 % 100) + " minutes\\cell\\row\n";
  }
  rtf += "\\pard after\\par}";
  return rtf;
}

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  const std::string rtf = MakeTable(rows);
  double bestLoad = 1e30, bestLayout = 1e30, bestKey = 1e30, bestWarmLayout = 1e30, bestEditorKey = 1e30;
  int cellsLaidOut = -1, editorCellsLaidOut = -1;
  int height = 0;
  for (int i = 0; i < repeats; ++i) {
    richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault();
    richdoc::TRVDocument doc(&style);
    rtf::TRVRTFReaderProperties props = rtf::MainWindowRTFProperties();
    auto start = Clock::now();
    if (props.ReadFromString(rtf, doc) != rtf::rtf_ec_OK) {
      std::fprintf(stderr, "load failed\n");
      return 1;
    }
    bestLoad = std::min(bestLoad, Ms(start));
    doc.PageWidth(800);
    start = Clock::now();
    doc.Format(800);
    bestLayout = std::min(bestLayout, Ms(start));
    height = doc.DocumentHeight();

    const richdoc::TRVTableItemInfo* table = nullptr;
    for (int k = 0; k < doc.Count() && !table; ++k) table = dynamic_cast<richdoc::TRVTableItemInfo*>(doc.GetItem(k));
    if (!table) {
      std::fprintf(stderr, "no table\n");
      return 1;
    }
    // A key press: one more letter in the text of the cell in the middle of the table.
    richdoc::TRVTableCellData* cell = table->GetCells(table->RowCount() / 2, 3);
    start = Clock::now();
    cell->SetItemText(0, cell->GetItemText(0) + QStringLiteral("x"));
    doc.Reformat();
    bestKey = std::min(bestKey, Ms(start));
    cellsLaidOut = table->LayoutCache().CellsLaidOut();
    // The same through the editor: a letter typed by an editor on the cell and the layout of
    // just what it changed, as the editor widget does after a key press.
    {
      int tableItem = 0;
      while (doc.GetItem(tableItem) != table) ++tableItem;
      richdoc::TRVEditor editor(doc);
      richdoc::TRVEditor cellEditor(editor, {tableItem, table->RowCount() / 2, 2});
      cellEditor.SetCaret(cellEditor.DocumentEnd(), false);
      start = Clock::now();
      cellEditor.InsertText(QStringLiteral("y"));
      const richdoc::TRVChangeRange change = editor.TakeChange();
      doc.FormatChanged(change.First, change.OldEnd(), change.NewEnd(), change.RevisionBefore);
      bestEditorKey = std::min(bestEditorKey, Ms(start));
      editorCellsLaidOut = table->LayoutCache().CellsLaidOut();
    }
    start = Clock::now();
    doc.Format(801);
    bestWarmLayout = std::min(bestWarmLayout, Ms(start));
  }
  std::printf("table %d rows x 5 columns, RTF %zu bytes, page 800 px, document height %d px\n", rows, rtf.size(), height);
  std::printf("load            %8.2f ms\n", bestLoad);
  std::printf("layout          %8.2f ms\n", bestLayout);
  std::printf("load + layout   %8.2f ms   (goal < 200 ms)\n", bestLoad + bestLayout);
  std::printf("key press       %8.2f ms   (goal < 5 ms; cells laid out again: %d)\n", bestKey, cellsLaidOut);
  std::printf("typed in a cell %8.2f ms   (the cell editor and the layout of its change; cells laid out again: %d)\n",
              bestEditorKey, editorCellsLaidOut);
  std::printf("new width       %8.2f ms   (every cell broken again from kept pieces)\n", bestWarmLayout);
  return 0;
}
