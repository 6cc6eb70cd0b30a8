// Two faults that stopped real work: Backspace or Delete at a paragraph's end sending the
// caret into the next paragraph, and the editing run after which a search crashed. Both
// are driven with the exact keys a user pressed.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <vector>

#include "AppTestSupport.h"
#include "app/AppWindows.h"
#include "app/DocumentFiles.h"
#include "app/FindDialog.h"
#include "app/MainWindow.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/widget/RichDocEdit.h"

using apptest::Key;
using apptest::PlainText;
using apptest::Type;

namespace {

// Drives a main window with synthetic key presses, clicks and dialog answers, then compares the
// document's plain text, the selected text and the model's own consistency report. The fixture
// owns the application windows; file dialogs are answered through a process-wide override, which
// has to be set before the action that asks for a file. Key sequences are written as lists of
// presses and replayed in order at wherever the caret stands, so each step depends on the ones
// before it. The parameterized cases share one starting text and differ only in their keys, while
// the two longer tests spell out whole editing sessions.
QString DataFile(const char* name) { return QStringLiteral(LT_TEST_DATA_DIR "/") + QString::fromLatin1(name); }

class EditingBlockersTest : public ::testing::Test {
 protected:
  EditingBlockersTest() : main_(*windows_.Form1) {
    main_.show();
    Edit()->setFocus();
  }
  // The override outlives the fixture, so it is cleared here; otherwise a later test in the same
  // process would get this test's file choice.
  ~EditingBlockersTest() override { app::TDocumentFileDialog::Override() = nullptr; }

  richdoc::TRichDocEdit* Edit() { return main_.RichDocEdit1; }
  QAction* Action(const char* name) { return main_.findChild<QAction*>(QString::fromLatin1(name)); }
  // The lambda copies both arguments, so it stays valid after this call returns. It gives the same
  // answer to each request until Choose is called again.
  void Choose(const QString& fileName, int filterIndex) {
    app::TDocumentFileDialog::Override() = [=](QWidget*, const app::DocumentFileRequest&) {
      return std::optional<app::DocumentFileChoice>({fileName, filterIndex});
    };
  }
  void Click(QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, Edit()->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(Edit()->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Edit()->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Edit()->viewport(), &release);
  }
  // Searches through the Find dialog; returns the text of the box that says nothing was found.
  QString Search(const QString& what) {
    main_.FindDialog1->edtFind->setText(what);
    QString box;
    // Queued before the click because the click does not return while a modal box is open; the
    // box's own event loop runs this and closes it. With no box open, nothing is recorded and the
    // result stays an empty string.
    QTimer::singleShot(0, [&] {
      if (auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        box = shown->text();
        shown->done(QMessageBox::Ok);
      }
    });
    main_.FindDialog1->btnFindNext->click();
    return box;
  }

  // Must be declared before main_: members are initialized in declaration order, and main_ is
  // bound to a form that windows_ owns.
  app::AppWindows windows_;
  app::MainWindow& main_;
};

// Keys as a user gives them: text to type, or one key with its modifiers.
struct Press {
  const char* text;
  // Zero marks an entry as text to type; with any other value the text is ignored.
  int key = 0;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

void PressKeys(QWidget* target, const std::vector<Press>& presses) {
  for (const Press& p : presses) {
    if (p.key == 0) {
      Type(target, QString::fromUtf8(p.text));
    } else {
      Key(target, p.key, p.modifiers);
    }
  }
}

const Press kEnter{"", Qt::Key_Return};
const Press kUp{"", Qt::Key_Up};
const Press kEnd{"", Qt::Key_End};
const Press kLeft{"", Qt::Key_Left};
const Press kBackspace{"", Qt::Key_Backspace};
const Press kDelete{"", Qt::Key_Delete};

struct DeleteAtEndCase {
  // Becomes part of the generated test name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  std::vector<Press> keys;  // after "abc def" Enter "ghi", on the first line's end
  // Paragraphs are separated by "|" in this text.
  const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name instead of its raw
// bytes.
void PrintTo(const DeleteAtEndCase& c, std::ostream* out) { *out << c.name; }

class DeleteAtParagraphEndTest : public EditingBlockersTest, public ::testing::WithParamInterface<DeleteAtEndCase> {};

// The caret stays at the end of the paragraph it deleted in: the next key types there and a
// second Backspace deletes another character instead of joining the paragraphs.
TEST_P(DeleteAtParagraphEndTest, KeepsTheCaretInItsParagraph) {
  // Typing leaves the caret after "ghi"; Up and End bring it behind "abc def", where each case
  // starts.
  PressKeys(Edit(), {{"abc def"}, kEnter, {"ghi"}, kUp, kEnd});
  PressKeys(Edit(), GetParam().keys);
  EXPECT_EQ(PlainText(Edit()->Document()), QString::fromUtf8(GetParam().expected));
  EXPECT_EQ(Edit()->Document().ConsistencyFault(), QString());
}

// The typed Z reveals where the caret went. In BackspaceTwice, "abc def" shrinks to "abc d" and Z
// gives "abc dZ|ghi"; a caret that slipped into the next paragraph would put Z beside "ghi"
// instead.
INSTANTIATE_TEST_SUITE_P(
    Keys, DeleteAtParagraphEndTest,
    ::testing::Values(DeleteAtEndCase{"Backspace", {kBackspace, {"Z"}}, "abc deZ|ghi"},
                      DeleteAtEndCase{"BackspaceTwice", {kBackspace, kBackspace, {"Z"}}, "abc dZ|ghi"},
                      DeleteAtEndCase{"DeleteBeforeTheLastChar", {kLeft, kDelete, {"Z"}}, "abc deZ|ghi"},
                      DeleteAtEndCase{"ShiftLeftDelete", {{"", Qt::Key_Left, Qt::ShiftModifier}, kDelete, {"Z"}},
                                      "abc deZ|ghi"},
                      DeleteAtEndCase{"TypingOverTheSelectedLastWord",
                                      {{"", Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier}, {"Z"}},
                                      "abc Z|ghi"},
                      DeleteAtEndCase{"CtrlX",
                                      {{"", Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier},
                                       {"", Qt::Key_X, Qt::ControlModifier},
                                       {"Z"}},
                                      "abc Z|ghi"},
                      DeleteAtEndCase{"CtrlBackspace", {{"", Qt::Key_Backspace, Qt::ControlModifier}, {"Z"}}, "abc Z|ghi"}),
    [](const auto& info) { return std::string(info.param.name); });

// The issue's own keys: abc, Enter, def; End on the first line, Backspace, Z, Backspace.
TEST_F(EditingBlockersTest, BackspaceAtAParagraphsEndStaysThereInTheTextAndInATableCell) {
  // The first line goes "abc", "ab", "abZ", "ab", so the last Backspace must remove the Z and
  // leave the paragraph break alone.
  PressKeys(Edit(), {{"abc"}, kEnter, {"def"}, kUp, kEnd, kBackspace, {"Z"}, kBackspace});
  EXPECT_EQ(PlainText(Edit()->Document()), QStringLiteral("ab|def"));

  // The model is cleared directly, so the widget is told before it is used again. The table then
  // becomes item 0, which both EditCell and GetItem below rely on.
  Edit()->Document().Clear();
  Edit()->DocumentReplaced();
  Edit()->InsertItem(std::make_unique<richdoc::TRVTableItemInfo>(1, 2, Edit()->Style()));
  Edit()->EditCell(0, 0, 0);
  // The extra Y checks the caret once more after the second Backspace: "ab" becomes "abY".
  PressKeys(Edit(), {{"abc"}, kEnter, {"def"}, kUp, kEnd, kBackspace, {"Z"}, kBackspace, {"Y"}});
  const auto* table = dynamic_cast<const richdoc::TRVTableItemInfo*>(Edit()->Document().GetItem(0));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(PlainText(*table->GetCells(0, 0)), QStringLiteral("abY|def"));
}

TEST_F(EditingBlockersTest, TheEditingRunBeforeTheSearchCrashLeavesAValidCaretAndSearchesWork) {
  Choose(DataFile("rtf/rtfpipe__Test01.rtf"), 2);
  Action("mitLoad")->trigger();
  main_.cmbText->setCurrentIndex(2);
  // Qt does not emit activated when the index is set from code, so the signal a user's choice
  // would send is emitted by hand.
  emit main_.cmbText->activated(2);
  Key(Edit(), Qt::Key_End, Qt::ControlModifier);
  // Replaces the earlier answer; without this the insert command would be given the first file
  // again.
  Choose(DataFile("rtf/striprtf__simple_table.rtf"), 2);
  Action("mitInsertFile")->trigger();
  Key(Edit(), Qt::Key_Home, Qt::ControlModifier);
  Type(Edit(), QStringLiteral("start "));
  Key(Edit(), Qt::Key_Right, Qt::ControlModifier);
  Key(Edit(), Qt::Key_Right, Qt::ControlModifier);
  Type(Edit(), QStringLiteral("middle"));
  Key(Edit(), Qt::Key_Return);
  Key(Edit(), Qt::Key_Delete, Qt::ControlModifier);
  Key(Edit(), Qt::Key_Down);
  Key(Edit(), Qt::Key_Down);
  Key(Edit(), Qt::Key_Backspace);
  Key(Edit(), Qt::Key_Backspace);
  Key(Edit(), Qt::Key_Down, Qt::ShiftModifier);
  Key(Edit(), Qt::Key_Delete);
  Type(Edit(), QStringLiteral("typed"));
  Key(Edit(), Qt::Key_End, Qt::ControlModifier);
  Key(Edit(), Qt::Key_V, Qt::ControlModifier);
  Key(Edit(), Qt::Key_Tab);
  Type(Edit(), QStringLiteral("after tab"));
  Click({60, 40});
  Key(Edit(), Qt::Key_Home, Qt::ControlModifier);
  // The text is absent, so the message box must appear; its wording is the returned value.
  EXPECT_EQ(Search(QStringLiteral("qqqzzz")), QStringLiteral("Can't find"));
  Key(Edit(), Qt::Key_End, Qt::ControlModifier);
  Type(Edit(), QStringLiteral("end"));
  Key(Edit(), Qt::Key_A, Qt::ControlModifier);
  Key(Edit(), Qt::Key_C, Qt::ControlModifier);
  Key(Edit(), Qt::Key_End, Qt::ControlModifier);
  Click({60, 40});
  Key(Edit(), Qt::Key_Home, Qt::ControlModifier);
  // An empty result means no box appeared. The word was typed earlier in this run, and the
  // selection check below confirms that the search landed on it.
  EXPECT_EQ(Search(QStringLiteral("typed")), QString());
  EXPECT_EQ(Edit()->ActiveEditor().GetSelText(), QStringLiteral("typed"));
  EXPECT_EQ(Edit()->Document().ConsistencyFault(), QString());
}

}  // namespace
