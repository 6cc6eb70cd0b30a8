// What a user of other word processors expects of the main window: lists that go on and end
// with Enter, the file name deciding the writer, File › Save without a dialog, the usual keys
// and the menu letters. Keys go through Qt's shortcut handling as a user's would.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include "AppTestSupport.h"
#include "app/AppWindows.h"
#include "app/DocumentFiles.h"
#include "app/FindDialog.h"
#include "app/MainWindow.h"
#include "app/ReplaceDialog.h"
#include "richdoc/model/RVTableItem.h"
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

  // Runs action and answers every message box it opens with answer; returns their texts.
  QStringList Answering(QMessageBox::StandardButton answer, const std::function<void()>& action) {
    QStringList texts;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts << box->text();
        box->done(answer);
      }
    });
    timer.start();
    action();
    return texts;
  }
  void Load(std::initializer_list<const char*> paragraphs) {
    for (const char* p : paragraphs) Doc().AddNL(QString::fromUtf8(p), 0, 0);
    Edit()->DocumentReplaced();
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

// ---------------------------------------------------------------- find and replace

TEST_F(HabitsTest, FindStaysOpenAsksToGoOnFromTheStartAndGivesTheFocusBack) {
  Load({"fish one", "two fish"});
  Edit()->Editor().SetCaret({1, 0}, false);
  main_.findChild<QAction*>(QStringLiteral("mitSearch"))->trigger();
  main_.FindDialog1->edtFind->setText(QStringLiteral("fish"));
  main_.FindDialog1->btnFindNext->click();
  EXPECT_EQ(Edit()->Editor().Selection().first.ItemNo, 1);
  EXPECT_TRUE(main_.FindDialog1->isVisible()) << "the dialog stays for the next search";
  // Past the last match: Yes goes on from the start and finds the first one.
  const QStringList asked = Answering(QMessageBox::Yes, [&] { main_.FindDialog1->btnFindNext->click(); });
  EXPECT_EQ(asked, QStringList{QStringLiteral("The end of the document was reached. Continue from the beginning?")});
  EXPECT_EQ(Edit()->Editor().Selection().first.ItemNo, 0);
  EXPECT_EQ(Edit()->Editor().GetSelText(), QStringLiteral("fish"));
  // A word that is nowhere: from the start, no question, only "Can't find".
  Edit()->Editor().SetCaret(Edit()->Editor().DocumentStart(), false);
  main_.FindDialog1->edtFind->setText(QStringLiteral("whale"));
  EXPECT_EQ(Answering(QMessageBox::Yes, [&] { main_.FindDialog1->btnFindNext->click(); }),
            QStringList{QStringLiteral("Can't find")});
  main_.FindDialog1->btnCancel->click();
  EXPECT_FALSE(main_.FindDialog1->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return Edit()->hasFocus(); }, 2000)) << "the keyboard is back in the text";
}

TEST_F(HabitsTest, ReplaceFindsReplacesOneAndAllInOneUndoStepAlsoInCells) {
  Load({"Cat cat concat", "cat"});
  auto table = std::make_unique<richdoc::TRVTableItemInfo>(1, 2, Edit()->Style());
  table->GetCells(0, 0)->AddNL(QStringLiteral("cat in a cell"), 0, 0);
  table->GetCells(0, 1)->AddNL(QStringLiteral("no"), 0, 0);
  Edit()->Editor().SetCaret(Edit()->Editor().DocumentEnd(), false);
  Edit()->InsertItem(std::move(table));
  Edit()->Editor().Reset();
  Edit()->Format();
  const QString loaded = PlainText(Doc());
  QTest::keyClick(Edit(), Qt::Key_H, Qt::ControlModifier);
  app::ReplaceDialog& dialog = *main_.ReplaceDialog1;
  ASSERT_TRUE(dialog.isVisible());
  dialog.edtFind->setText(QStringLiteral("cat"));
  dialog.edtReplace->setText(QStringLiteral("dog"));
  dialog.cbMatchCase->setChecked(true);
  dialog.cbWholeWord->setChecked(true);
  // Replace: the first click finds, the second replaces it and shows the next match.
  dialog.btnReplace->click();
  EXPECT_EQ(Edit()->ActiveEditor().GetSelText(), QStringLiteral("cat"));
  EXPECT_EQ(PlainText(Doc()), loaded);
  dialog.btnReplace->click();
  EXPECT_TRUE(PlainText(Doc()).startsWith(QStringLiteral("Cat dog concat|cat"))) << PlainText(Doc()).toStdString();
  // Replace All: the rest, whole words of that case only, in the text and the cell.
  const QStringList told = Answering(QMessageBox::Ok, [&] { dialog.btnReplaceAll->click(); });
  ASSERT_EQ(told.size(), 1);
  EXPECT_EQ(told[0], QStringLiteral("2 replacement(s) made.")) << "not Cat, not concat";
  EXPECT_TRUE(PlainText(Doc()).startsWith(QStringLiteral("Cat dog concat|dog"))) << PlainText(Doc()).toStdString();
  const auto* cells = dynamic_cast<const richdoc::TRVTableItemInfo*>(Doc().GetItem(Doc().Count() - 1));
  ASSERT_NE(cells, nullptr);
  EXPECT_EQ(PlainText(*cells->GetCells(0, 0)), QStringLiteral("dog in a cell"));
  EXPECT_EQ(Doc().ConsistencyFault(), QString());
  // One Undo takes back all of Replace All, one more the single Replace.
  Edit()->Undo();
  EXPECT_EQ(PlainText(*cells->GetCells(0, 0)), QStringLiteral("cat in a cell"));
  EXPECT_TRUE(PlainText(Doc()).startsWith(QStringLiteral("Cat dog concat|cat"))) << PlainText(Doc()).toStdString();
  Edit()->Undo();
  EXPECT_EQ(PlainText(Doc()), loaded);
  Edit()->Redo();
  Edit()->Redo();
  EXPECT_EQ(PlainText(*cells->GetCells(0, 0)), QStringLiteral("dog in a cell"));
}

// ---------------------------------------------------------------- read-only

TEST_F(HabitsTest, ReadOnlyDisablesEveryEntryThatWouldChangeTheDocument) {
  QApplication::clipboard()->setText(QStringLiteral("to paste"));
  Type(Edit(), QStringLiteral("some text"));
  Edit()->SelectAll();
  main_.UpdateUndoMenu();
  const char* changing[] = {"mitUndo", "mitCut", "mitPaste", "mitDelete", "mitInsertPageBreak", "mitReplace",
                            "mitBold", "mitInsertFile", "mitPicture", "mitBreak", "mitApplyLists", "mitInserttable1"};
  const auto usable = [&](const char* name) {
    QAction* entry = Action(name);
    if (!entry) return false;
    // An entry of a disabled menu cannot be chosen either.
    bool menuOn = true;
    for (QObject* owner : entry->associatedObjects())
      if (auto* menu = qobject_cast<QMenu*>(owner)) menuOn = menuOn && menu->menuAction()->isEnabled();
    return entry->isEnabled() && menuOn;
  };
  for (const char* name : changing) EXPECT_TRUE(usable(name)) << name << " while editing";
  Action("mitReadOnly")->trigger();
  emit main_.mpdEdit->aboutToShow();
  for (const char* name : changing) EXPECT_FALSE(usable(name)) << name << " while read-only";
  EXPECT_TRUE(usable("mitCopy")) << "copying does not change the document";
  EXPECT_FALSE(main_.cmbText->isEnabled());
  Action("mitReadOnly")->trigger();
  for (const char* name : changing) EXPECT_TRUE(usable(name)) << name << " editing again";
}

}  // namespace
