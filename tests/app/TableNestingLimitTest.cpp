// Tables nest at most kMaxTableNesting deep, and the readers refuse (RVF) or flatten (RTF)
// deeper files. The editor must not make what it could not read back: a table inserted into a
// cell, pasted or brought by Insert File where it would stand deeper is refused with a
// message and changes nothing; up to the limit everything goes in and the saved files load.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "AppTestSupport.h"
#include "TableWindowTest.h"
#include "app/DocumentFiles.h"
#include "richdoc/files/RVRTFWriter.h"
#include "richdoc/model/RVCellAddress.h"
#include "richdoc/model/RVTableItem.h"
#include "rtf/builder/RVDocumentFiles.h"

using richdoc::kMaxTableNesting;
using richdoc::TableNestingDepth;
using richdoc::TRVTableItemInfo;

namespace {

// depth tables, each in the one cell of the one before; the innermost cell reads "deep".
// No borders or padding, so that 64 levels still fit a window.
std::unique_ptr<TRVTableItemInfo> NestedTables(richdoc::TRVStyle* style, int depth) {
  auto outer = std::make_unique<TRVTableItemInfo>(1, 1, style);
  TRVTableItemInfo* table = outer.get();
  for (int level = 1;; ++level) {
    table->BorderWidth = table->CellBorderWidth = table->CellPadding = 0;
    table->BorderHSpacing = table->BorderVSpacing = table->CellHSpacing = table->CellVSpacing = 0;
    richdoc::TRVTableCellData* cell = table->GetCells(0, 0);
    cell->Clear();
    if (level == depth) {
      cell->AddNL(QStringLiteral("deep"), 0, 0);
      break;
    }
    auto inner = std::make_unique<TRVTableItemInfo>(1, 1, style);
    TRVTableItemInfo* next = inner.get();
    cell->AddItem({}, std::move(inner));
    table = next;
  }
  return outer;
}

// The cell of the depth-th table of such a chain that stands first in the document.
richdoc::TRVCellAddress InnerCell(int depth) {
  return richdoc::TRVCellAddress(std::vector<richdoc::TRVCellStep>(static_cast<size_t>(depth), {0, 0, 0}));
}

class TableNestingLimitTest : public apptest::TableWindowTest {
 protected:
  // A document of tables nested depth deep, with the caret in the cell of the innermost one.
  void CaretInCellAtDepth(int depth) {
    Doc().Clear();
    Doc().AddItem({}, NestedTables(Edit()->Style(), depth));
    Edit()->DocumentReplaced();
    Edit()->EditCell(InnerCell(depth));
    ASSERT_EQ(Edit()->ActiveEditor().Cell().Depth(), depth);
  }
  QAction* Action(const char* name) { return main_.findChild<QAction*>(QString::fromLatin1(name)); }
  // A table of two levels on the clipboard, in every rich format the editor reads.
  void CopyTwoLevelTable() {
    richdoc::TRVDocument fragment(Edit()->Style());
    fragment.AddItem({}, NestedTables(Edit()->Style(), 2));
    auto* data = new QMimeData;
    for (const auto& format : Edit()->ClipboardFormats)
      if (format.Write) data->setData(format.MimeType, format.Write(fragment));
    data->setText(QStringLiteral("table"));
    QApplication::clipboard()->setMimeData(data);
  }
  QString TooDeep() const {
    return QStringLiteral("Tables cannot be nested more than %1 levels deep. The table was not inserted here.")
        .arg(kMaxTableNesting);
  }
};

TEST_F(TableNestingLimitTest, TheExamplesAreDisabledAndRefusedInACellAtTheLimit) {
  CaretInCellAtDepth(kMaxTableNesting);
  main_.mpdTable->aboutToShow();
  for (const char* name : {"mitInserttable1", "mitInsertTable2", "mitInsertTable3", "mitInsertTable4"})
    EXPECT_FALSE(Action(name)->isEnabled()) << name;
  const QString before = apptest::Dump(Doc());
  // A handler reached anyway (a stale menu, a shortcut) refuses with the message; Example 3
  // would have typed its text first.
  for (const auto& handler : std::vector<std::function<void()>>{[&] { main_.mitInserttable1Click(); },
                                                                [&] { main_.mitInsertTable3Click(); }}) {
    const apptest::ShownMessage shown = apptest::CatchMessage(handler);
    EXPECT_TRUE(shown.Shown);
    EXPECT_EQ(shown.Text, TooDeep());
    EXPECT_EQ(apptest::Dump(Doc()), before);
  }
  EXPECT_EQ(TableNestingDepth(Doc()), kMaxTableNesting);
}

TEST_F(TableNestingLimitTest, OneLevelBelowTheLimitAnExampleGoesInAndTheFilesLoadBack) {
  CaretInCellAtDepth(kMaxTableNesting - 1);
  main_.mpdTable->aboutToShow();
  ASSERT_TRUE(Action("mitInsertTable4")->isEnabled());
  const apptest::ShownMessage shown = apptest::CatchMessage([&] { Action("mitInsertTable4")->trigger(); });
  EXPECT_FALSE(shown.Shown) << shown.Text.toStdString();
  EXPECT_EQ(TableNestingDepth(Doc()), kMaxTableNesting);

  QTemporaryDir dir;
  for (const rtf::TDocFormat format : {rtf::TDocFormat::RVF, rtf::TDocFormat::RTF}) {
    const QString file = dir.filePath(format == rtf::TDocFormat::RVF ? QStringLiteral("deep.rvf") : QStringLiteral("deep.rtf"));
    ASSERT_TRUE(rtf::SaveDocument(Doc(), file, format, {})) << Doc().FileError.toStdString();
    richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault();
    richdoc::TRVDocument loaded(&style);
    const rtf::TDocLoadResult result = rtf::LoadDocument(loaded, file, format);
    EXPECT_TRUE(result.Ok) << result.Error.toStdString();
    EXPECT_TRUE(result.Warnings.isEmpty()) << result.Warnings.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(TableNestingDepth(loaded), kMaxTableNesting) << file.toStdString();
  }
}

// Ctrl+V and the two Paste As entries with a table of two levels, one level too deep.
TEST_F(TableNestingLimitTest, PastingATableTooDeepIsRefusedWithTheMessage) {
  const std::vector<std::pair<const char*, std::function<void()>>> pastes = {
      {"Ctrl+V", [this] { apptest::Key(Edit(), Qt::Key_V, Qt::ControlModifier); }},
      {"mitPasteAsRVF", [this] { Action("mitPasteAsRVF")->trigger(); }},
      {"mitPasteAsRTF", [this] { Action("mitPasteAsRTF")->trigger(); }},
  };
  for (const auto& [name, paste] : pastes) {
    SCOPED_TRACE(name);
    CaretInCellAtDepth(kMaxTableNesting - 1);
    CopyTwoLevelTable();
    main_.mpdEdit->aboutToShow();
    const QString before = apptest::Dump(Doc());
    const apptest::ShownMessage shown = apptest::CatchMessage(paste);
    EXPECT_EQ(shown.Text, TooDeep());
    EXPECT_EQ(apptest::Dump(Doc()), before);
    EXPECT_EQ(Edit()->Editor().UndoCount(), 0u) << "nothing to undo after a refusal";
  }
  // One level higher the same clipboard goes in, in one piece.
  CaretInCellAtDepth(kMaxTableNesting - 2);
  CopyTwoLevelTable();
  const apptest::ShownMessage shown = apptest::CatchMessage([&] { apptest::Key(Edit(), Qt::Key_V, Qt::ControlModifier); });
  EXPECT_FALSE(shown.Shown) << shown.Text.toStdString();
  EXPECT_EQ(TableNestingDepth(Doc()), kMaxTableNesting);
}

TEST_F(TableNestingLimitTest, InsertFileWithTablesTooDeepIsRefusedWithTheMessage) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("two-levels.rtf"));
  {
    richdoc::TRVDocument twoLevels(Edit()->Style());
    twoLevels.AddItem({}, NestedTables(Edit()->Style(), 2));
    ASSERT_TRUE(richdoc::SaveRTF(twoLevels, file));
  }
  app::TDocumentFileDialog::Override() = [&](QWidget*, const app::DocumentFileRequest&) {
    return std::optional<app::DocumentFileChoice>({file, 2});
  };
  CaretInCellAtDepth(kMaxTableNesting - 1);
  const QString before = apptest::Dump(Doc());
  apptest::ShownMessage shown = apptest::CatchMessage([&] { Action("mitInsertFile")->trigger(); });
  EXPECT_EQ(shown.Text, TooDeep());
  EXPECT_EQ(apptest::Dump(Doc()), before);

  CaretInCellAtDepth(kMaxTableNesting - 2);
  shown = apptest::CatchMessage([&] { Action("mitInsertFile")->trigger(); });
  EXPECT_FALSE(shown.Shown) << shown.Text.toStdString();
  EXPECT_EQ(TableNestingDepth(Doc()), kMaxTableNesting);
  app::TDocumentFileDialog::Override() = nullptr;
}

}  // namespace
