// What a user of other word processors expects of the main window: lists that go on and end
// with Enter, the file name deciding the writer, File › Save without a dialog, the usual keys
// and the menu letters. Keys go through Qt's shortcut handling as a user's would.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include "AppTestSupport.h"
#include "app/AppWindows.h"
#include "app/DocumentFiles.h"
#include "app/MainWindow.h"
#include "richdoc/model/RVMarkerItem.h"
#include "richdoc/model/TRVStyle.h"
#include "richdoc/widget/RichDocEdit.h"

using apptest::Key;
using apptest::PlainText;
using apptest::Type;

namespace {

class HabitsTest : public ::testing::Test {
 protected:
  HabitsTest() : main_(*windows_.Form1) {
    main_.show();
    // Window keys only reach the active window.
    main_.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main_));
    Edit()->setFocus();
  }
  ~HabitsTest() override { app::TDocumentFileDialog::Override() = nullptr; }

  richdoc::TRichDocEdit* Edit() { return main_.RichDocEdit1; }
  richdoc::TRVDocument& Doc() { return Edit()->Document(); }
  QAction* Action(const char* name) { return main_.findChild<QAction*>(QString::fromLatin1(name)); }
  QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  // The next file dialog answers with this file and filter; the request is kept.
  void Choose(const QString& fileName, int filterIndex) {
    dialogs_ = 0;
    app::TDocumentFileDialog::Override() = [=, this](QWidget*, const app::DocumentFileRequest& request) {
      ++dialogs_;
      request_ = request;
      return std::optional<app::DocumentFileChoice>({fileName, filterIndex});
    };
  }
  QByteArray Head(const QString& path, int bytes = 5) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
  }
  // Paragraphs with a list marker, in order.
  std::vector<bool> Markers() {
    std::vector<bool> out;
    for (int i = 0; i < Doc().Count(); ++i)
      if (Doc().IsParaStart(i)) out.push_back(Doc().GetItemStyle(i) == richdoc::rvsListMarker);
    return out;
  }

  QTemporaryDir dir_;
  app::AppWindows windows_;
  app::MainWindow& main_;
  app::DocumentFileRequest request_;
  int dialogs_ = 0;
};

// ---------------------------------------------------------------- lists

TEST_F(HabitsTest, EnterContinuesAListAndEndsItOnAnEmptyItem) {
  Type(Edit(), QStringLiteral("one"));
  Action("mitApplyLists")->trigger();
  Key(Edit(), Qt::Key_Return);
  Type(Edit(), QStringLiteral("two"));
  EXPECT_EQ(PlainText(Doc()), QStringLiteral("one|two"));
  EXPECT_EQ(Markers(), (std::vector<bool>{true, true}));
  Key(Edit(), Qt::Key_Return);  // an empty third item …
  EXPECT_EQ(Markers(), (std::vector<bool>{true, true, true}));
  Key(Edit(), Qt::Key_Return);  // … which Enter takes out of the list
  Type(Edit(), QStringLiteral("after"));
  EXPECT_EQ(PlainText(Doc()), QStringLiteral("one|two|after"));
  EXPECT_EQ(Markers(), (std::vector<bool>{true, true, false}));
  // Enter inside an item splits it into two items.
  Edit()->Editor().SetCaret({Doc().GetFirstParaItem(0) + 1, 1}, false);
  Key(Edit(), Qt::Key_Return);
  EXPECT_EQ(PlainText(Doc()), QStringLiteral("o|ne|two|after"));
  EXPECT_EQ(Markers(), (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(Doc().ConsistencyFault(), QString());
}

TEST_F(HabitsTest, BackspaceAtAnItemsStartRemovesTheMarkerFirstAndJoiningDropsIt) {
  Type(Edit(), QStringLiteral("one"));
  Key(Edit(), Qt::Key_Return);
  Type(Edit(), QStringLiteral("two"));
  Edit()->SelectAll();
  Action("mitApplyLists")->trigger();
  Key(Edit(), Qt::Key_End, Qt::ControlModifier);
  Key(Edit(), Qt::Key_Home);
  Key(Edit(), Qt::Key_Backspace);
  EXPECT_EQ(Markers(), (std::vector<bool>{true, false}));
  EXPECT_EQ(PlainText(Doc()), QStringLiteral("one|two"));
  Key(Edit(), Qt::Key_Backspace);
  EXPECT_EQ(PlainText(Doc()), QStringLiteral("onetwo"));
  EXPECT_EQ(Markers(), (std::vector<bool>{true}));

  // Delete at the end of a paragraph joins the list item after it without its bullet.
  Key(Edit(), Qt::Key_End, Qt::ControlModifier);
  Key(Edit(), Qt::Key_Return);
  Type(Edit(), QStringLiteral("three"));
  EXPECT_EQ(Markers(), (std::vector<bool>{true, true}));
  Edit()->Editor().SetCaret({0, 0}, false);
  Edit()->RemoveLists(false);
  Key(Edit(), Qt::Key_End);
  Key(Edit(), Qt::Key_Delete);
  EXPECT_EQ(PlainText(Doc()), QStringLiteral("onetwothree"));
  EXPECT_EQ(Markers(), (std::vector<bool>{false}));
  EXPECT_EQ(Doc().ConsistencyFault(), QString());
}

// ---------------------------------------------------------------- files

TEST(SaveFilterTest, ATypedExtensionChoosesTheWriter) {
  const QStringList filters = app::FilterRows(app::texts::kSaveFilters);
  const struct {
    const char* name;
    int chosen, expected;
  } cases[] = {
      {"notes.rtf", 1, 2},  {"notes.RTF", 1, 2},   {"notes.rvf", 2, 1}, {"notes.txt", 1, 3},
      {"notes.txt", 4, 4},  // the chosen filter already writes .txt
      {"page.html", 1, 5},  {"page.htm", 6, 6},    {"notes.doc", 2, 2}, {"notes", 4, 4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(app::TDocumentFileDialog::FilterForName(filters, c.chosen, QString::fromLatin1(c.name)), c.expected)
        << c.name << " chosen " << c.chosen;
}

TEST_F(HabitsTest, ANameTypedWithAnRtfExtensionIsWrittenAsRtfWhateverTheFilter) {
  Type(Edit(), QStringLiteral("Hello"));
  // The user types notes.rtf with the first (RVF) filter chosen.
  Choose(Path("notes.rtf"), 1);
  Action("mitSave")->trigger();
  EXPECT_EQ(Head(Path("notes.rtf")), QByteArray("{\\rtf"));
}

TEST_F(HabitsTest, CtrlSWritesTheDocumentsOwnFileAgainAndOpensTheDialogOnlyWithoutOne) {
  // Without a file: the dialog.
  Type(Edit(), QStringLiteral("First"));
  Choose(Path("first.rtf"), 2);
  QTest::keyClick(Edit(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(dialogs_, 1);
  ASSERT_EQ(Head(Path("first.rtf")), QByteArray("{\\rtf"));

  // Loaded from a file: Ctrl+S writes it again in its format, no dialog.
  Choose(Path("first.rtf"), 2);
  app::MainWindow::UnsavedPromptOverride() = [](QWidget*) { return int(QMessageBox::Discard); };
  QTest::keyClick(Edit(), Qt::Key_O, Qt::ControlModifier);
  app::MainWindow::UnsavedPromptOverride() = nullptr;
  Key(Edit(), Qt::Key_End, Qt::ControlModifier);
  Type(Edit(), QStringLiteral(" again"));
  dialogs_ = 0;
  QTest::keyClick(Edit(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(dialogs_, 0);
  EXPECT_EQ(Head(Path("first.rtf")), QByteArray("{\\rtf"));
  QFile saved(Path("first.rtf"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().contains("First again"));

  // Ctrl+Shift+S: the Save & Export dialog with the current name proposed.
  Choose(Path("copy.rvf"), 1);
  QTest::keyClick(Edit(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(dialogs_, 1);
  EXPECT_EQ(request_.title, QStringLiteral("Save & Export"));
  EXPECT_EQ(request_.proposed, Path("first.rtf"));
  EXPECT_TRUE(QFile::exists(Path("copy.rvf")));
}

// ---------------------------------------------------------------- keys and menus

TEST_F(HabitsTest, TheFileMenuHasTheStandardKeys) {
  const struct {
    const char* action;
    QKeySequence key;
  } cases[] = {{"mitClear", QKeySequence(Qt::CTRL | Qt::Key_N)},  {"mitLoad", QKeySequence(Qt::CTRL | Qt::Key_O)},
               {"mitSaveFile", QKeySequence(Qt::CTRL | Qt::Key_S)}, {"mitSave", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
               {"mitPrint", QKeySequence(Qt::CTRL | Qt::Key_P)},  {"mitExit", QKeySequence(Qt::CTRL | Qt::Key_Q)}};
  for (const auto& c : cases) {
    ASSERT_NE(Action(c.action), nullptr) << c.action;
    EXPECT_EQ(Action(c.action)->shortcut(), c.key) << c.action;
  }
  // Ctrl+N through the keyboard clears the document (nothing unsaved to ask about).
  app::MainWindow::UnsavedPromptOverride() = [](QWidget*) { return int(QMessageBox::Discard); };
  Type(Edit(), QStringLiteral("gone"));
  QTest::keyClick(Edit(), Qt::Key_N, Qt::ControlModifier);
  app::MainWindow::UnsavedPromptOverride() = nullptr;
  EXPECT_EQ(Doc().Count(), 0);
}

TEST_F(HabitsTest, CtrlBIUToggleTheLookOfTheSelectionThroughTextStyles) {
  richdoc::TRVStyle& sheet = main_.RVStyle1;
  Type(Edit(), QStringLiteral("plain"));
  Edit()->SelectAll();
  const int plain = Doc().GetItemStyle(0);
  const size_t stylesBefore = sheet.TextStyles.size();
  for (const auto& [key, look] : {std::pair{Qt::Key_B, richdoc::fsBold}, std::pair{Qt::Key_I, richdoc::fsItalic},
                                  std::pair{Qt::Key_U, richdoc::fsUnderline}}) {
    QTest::keyClick(Edit(), key, Qt::ControlModifier);
    const richdoc::TFontInfo& on = sheet.TextStyle(Doc().GetItemStyle(0));
    EXPECT_TRUE(on.Style & look) << look;
    QTest::keyClick(Edit(), key, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetItemStyle(0), plain) << look;
  }
  // Each look was added once and found again the second time.
  EXPECT_EQ(sheet.TextStyles.size(), stylesBefore + 3);
  EXPECT_EQ(PlainText(Doc()), QStringLiteral("plain"));
  // Without a selection the typing goes on in the look.
  Key(Edit(), Qt::Key_End);
  QTest::keyClick(Edit(), Qt::Key_B, Qt::ControlModifier);
  Type(Edit(), QStringLiteral("bold"));
  EXPECT_TRUE(sheet.TextStyle(Doc().GetItemStyle(Doc().Count() - 1)).Style & richdoc::fsBold);
}

TEST_F(HabitsTest, MenusHaveAltLettersAndF10OpensTheMenuBar) {
  for (QAction* menu : main_.menuBar()->actions())
    EXPECT_TRUE(menu->text().contains(QLatin1Char('&'))) << menu->text().toStdString();
  QTest::keyClick(Edit(), Qt::Key_F10);
  EXPECT_NE(main_.menuBar()->activeAction(), nullptr);
}

}  // namespace
