// The editor widget and its editing operations, driven by keys and mouse as a user would.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <cstring>

#include "AppTestSupport.h"
#include "richdoc/model/RVControlItem.h"
#include "richdoc/model/RVPictureItems.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/model/RVTextItems.h"
#include "richdoc/widget/RichDocEdit.h"
#include "richdoc/model/TRVStyle.h"

using apptest::Dump;
using apptest::Key;
using apptest::PlainText;
using apptest::Type;
using namespace richdoc;

namespace {

// Each test gets a new fixture, so it starts with an empty document and nothing to undo. Tests
// work at three levels: keys and commands go to the widget, Editor() sets carets and selections
// directly, and Doc() builds or reads the items. Items added through Doc() bypass the widget, so
// DocumentReplaced() has to follow before carets, keys or coordinates are used.
class EditorTest : public ::testing::Test {
 protected:
  // The widget has a fixed size and is shown and focused because wrapping, scrolling, painting and
  // focus are all checked later.
  EditorTest() : style_(TRVStyle::CreateDefault()), edit_(&style_) {
    edit_.resize(400, 300);
    edit_.show();
    edit_.setFocus();
  }

  TRVDocument& Doc() { return edit_.Document(); }
  TRVEditor& Editor() { return edit_.Editor(); }

  // Paragraphs of style-0 text, laid out.
  void Load(std::initializer_list<const char*> paragraphs) {
    // A paragraph style of 0 or more starts a new paragraph, so every string becomes one paragraph
    // holding one item. That is why tests can use the paragraph's index as its item number until
    // an edit splits or adds items. Load() appends and does not clear.
    for (const char* p : paragraphs) Doc().AddNL(QString::fromUtf8(p), 0, 0);
    edit_.DocumentReplaced();
  }

  // The offset counts within the item, not within the paragraph. With extend the anchor stays
  // where it was, so the move makes a selection.
  void Caret(int itemNo, int offset, bool extend = false) { Editor().SetCaret({itemNo, offset}, extend); }

  // The widget keeps working with a pointer to the style, so style_ must stay declared before
  // edit_: members are built in this order and destroyed in reverse.
  TRVStyle style_;
  TRichDocEdit edit_;
};

TEST_F(EditorTest, TypingIntoAnEmptyDocumentMakesOneParagraph) {
  edit_.DocumentReplaced();
  Type(&edit_, QStringLiteral("Hi"));
  // Dump() writes '#' and the paragraph style, then each item as text:style, with "/ " between
  // items and '|' between paragraphs. Here that is one paragraph of style 0 with the text "Hi" in
  // style 0. Items that are not text show empty text and a negative style.
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#0 Hi:0"));
  EXPECT_EQ(Editor().Caret().Offset, 2);
}

// A caret place, the key pressed there and the text wanted afterwards, in PlainText() form with
// '|' between paragraphs. Two bars in a row mean an empty paragraph.
struct KeyCase {
  const char* name;
  int itemNo, offset;
  int key;
  const char* expected;
};

class EditKeyTest : public EditorTest, public ::testing::WithParamInterface<KeyCase> {};

// Undo is compared by Dump(), so items and styles must come back too, while redo is compared by
// text alone. In the cases where the key does nothing there is no step to take back, and the same
// checks then show that Undo() and Redo() leave the text as it was.
TEST_P(EditKeyTest, ChangesTheTextAndUndoRestoresIt) {
  const KeyCase& c = GetParam();
  Load({"Hello world", "Second"});
  const QString before = Dump(Doc());
  Caret(c.itemNo, c.offset);
  Key(&edit_, c.key);
  EXPECT_EQ(PlainText(Doc()), QString::fromUtf8(c.expected));
  edit_.Undo();
  EXPECT_EQ(Dump(Doc()), before);
  edit_.Redo();
  EXPECT_EQ(PlainText(Doc()), QString::fromUtf8(c.expected));
}

// The edge cases are the paragraph ends: "Hello world" has offsets 0 to 11, so Delete at 11 pulls
// up "Second", just as Backspace at offset 0 of item 1 does. The case names become part of the
// test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditKeyTest,
    ::testing::Values(KeyCase{"EnterSplits", 0, 5, Qt::Key_Return, "Hello| world|Second"},
                      KeyCase{"EnterAtEndAddsEmpty", 0, 11, Qt::Key_Return, "Hello world||Second"},
                      KeyCase{"EnterAtStartAddsEmptyBefore", 1, 0, Qt::Key_Return, "Hello world||Second"},
                      KeyCase{"BackspaceDeletesChar", 0, 5, Qt::Key_Backspace, "Hell world|Second"},
                      KeyCase{"BackspaceJoinsParagraphs", 1, 0, Qt::Key_Backspace, "Hello worldSecond"},
                      KeyCase{"BackspaceAtStartDoesNothing", 0, 0, Qt::Key_Backspace, "Hello world|Second"},
                      KeyCase{"DeleteDeletesChar", 0, 0, Qt::Key_Delete, "ello world|Second"},
                      KeyCase{"DeleteJoinsParagraphs", 0, 11, Qt::Key_Delete, "Hello worldSecond"},
                      KeyCase{"DeleteAtEndDoesNothing", 1, 6, Qt::Key_Delete, "Hello world|Second"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, JoinedParagraphTakesTheFirstParagraphsStyle) {
  Doc().AddNL(QStringLiteral("One"), 0, 2);
  Doc().AddNL(QStringLiteral("Two"), 1, 3);
  edit_.DocumentReplaced();
  Caret(1, 0);
  Key(&edit_, Qt::Key_Backspace);
  // Only the paragraph style of the second paragraph (3) is lost. Its text keeps style 1, and
  // because that differs from style 0 the two texts stay separate items in the joined paragraph.
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#2 One:0/ Two:1"));
}

// The anchor may lie after the caret, as in "Backwards", and must give the same result as the
// forward selection.
struct SelectionCase {
  const char* name;
  int anchorItem, anchorOffset, caretItem, caretOffset;
  const char* expected;
};

class DeleteSelectionTest : public EditorTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(DeleteSelectionTest, RemovesExactlyTheSelectedText) {
  const SelectionCase& c = GetParam();
  Load({"alpha beta", "gamma", "delta epsilon"});
  const QString before = Dump(Doc());
  Editor().SetSelection({c.anchorItem, c.anchorOffset}, {c.caretItem, c.caretOffset});
  Key(&edit_, Qt::Key_Delete);
  EXPECT_EQ(PlainText(Doc()), QString::fromUtf8(c.expected));
  EXPECT_EQ(edit_.UndoAction(), rvutDelete);
  edit_.Undo();
  EXPECT_EQ(Dump(Doc()), before);
}

// In "AcrossParagraphs" the text kept is "alpha " before offset 6 of item 0 and "epsilon" from
// offset 6 of item 2, joined in one paragraph. Selecting all of a paragraph's text empties it but
// keeps the paragraph; it disappears only when the selection also reaches the start of the next
// one.
INSTANTIATE_TEST_SUITE_P(
    Ranges, DeleteSelectionTest,
    ::testing::Values(SelectionCase{"InsideOneItem", 0, 2, 0, 6, "albeta|gamma|delta epsilon"},
                      SelectionCase{"Backwards", 0, 6, 0, 2, "albeta|gamma|delta epsilon"},
                      SelectionCase{"AcrossParagraphs", 0, 6, 2, 6, "alpha epsilon"},
                      SelectionCase{"WholeParagraphLeavesItEmpty", 1, 0, 1, 5, "alpha beta||delta epsilon"},
                      SelectionCase{"ToEndOfParagraphKeepsNext", 0, 5, 1, 5, "alpha|delta epsilon"},
                      SelectionCase{"WholeParagraphsUpToNextStart", 0, 0, 2, 0, "delta epsilon"},
                      SelectionCase{"Everything", 0, 0, 2, 13, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, TypingOverASelectionReplacesIt) {
  Load({"alpha beta"});
  Editor().SetSelection({0, 0}, {0, 5});
  Type(&edit_, QStringLiteral("omega"));
  EXPECT_EQ(PlainText(Doc()), QStringLiteral("omega beta"));
  // One undo takes back both the five typed letters and the deletion of "alpha" that the first
  // letter caused.
  edit_.Undo();
  EXPECT_EQ(PlainText(Doc()), QStringLiteral("alpha beta"));
}

TEST_F(EditorTest, ConsecutiveTypingIsOneUndoStep) {
  Load({"ab"});
  Caret(0, 2);
  Type(&edit_, QStringLiteral("cde"));
  EXPECT_EQ(edit_.UndoAction(), rvutTyping);
  edit_.Undo();
  EXPECT_EQ(PlainText(Doc()), QStringLiteral("ab"));
  // Nothing is left to undo after one Undo(), which shows that the three keystrokes were recorded
  // as a single step and not as three.
  EXPECT_EQ(edit_.UndoAction(), rvutNone);
  EXPECT_EQ(edit_.RedoAction(), rvutTyping);
}

TEST_F(EditorTest, TypingAfterTheCaretMovedStartsANewUndoStep) {
  Load({"ab"});
  Caret(0, 2);
  Type(&edit_, QStringLiteral("c"));
  // Moving the caret ends the typing step. The text goes from "abc" to "abxc", and the undo
  // removes just the "x"; had the two been joined, it would give "ab".
  Key(&edit_, Qt::Key_Left);
  Type(&edit_, QStringLiteral("x"));
  edit_.Undo();
  EXPECT_EQ(PlainText(Doc()), QStringLiteral("abc"));
}

TEST_F(EditorTest, ApplyTextStyleSplitsTheItemAtTheSelection) {
  Load({"Hello world"});
  Editor().SetSelection({0, 6}, {0, 11});
  edit_.ApplyTextStyle(1);
  // The item is cut at offset 6, the start of the selection, and only the second part gets style
  // 1. The undo must merge the parts again, so the last dump shows one item.
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#0 Hello :0/ world:1"));
  EXPECT_EQ(edit_.CurTextStyleNo(), 1);
  EXPECT_EQ(edit_.UndoAction(), rvutStyleNo);
  edit_.Undo();
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#0 Hello world:0"));
}

TEST_F(EditorTest, TextTypedAfterChoosingAStyleUsesIt) {
  Load({"ab"});
  Caret(0, 1);
  // With no selection the style changes no text; it waits for the next typing. The "X" then splits
  // "ab" into three items, with style 0 kept on both sides.
  edit_.ApplyTextStyle(3);
  Type(&edit_, QStringLiteral("X"));
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#0 a:0/ X:3/ b:0"));
}

TEST_F(EditorTest, ApplyParaStyleCoversEverySelectedParagraph) {
  Load({"one", "two", "three"});
  // The selection begins and ends inside words, yet both paragraphs are changed whole, because a
  // paragraph style belongs to the paragraph and not to the selected text.
  Editor().SetSelection({0, 1}, {1, 1});
  edit_.ApplyParaStyle(2);
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#2 one:0|#2 two:0|#0 three:0"));
  EXPECT_EQ(edit_.UndoAction(), rvutPara);
}

TEST_F(EditorTest, ArrowsCrossParagraphsAndShiftSelects) {
  Load({"ab", "cd"});
  Caret(0, 2);
  // Passing from the end of one paragraph to the start of the next takes one key press, like
  // passing a character. The two Shift+Right presses therefore select exactly "cd", and deleting
  // it leaves an empty second paragraph.
  Key(&edit_, Qt::Key_Right);
  EXPECT_EQ(Editor().Caret().ItemNo, 1);
  EXPECT_EQ(Editor().Caret().Offset, 0);
  Key(&edit_, Qt::Key_Right, Qt::ShiftModifier);
  Key(&edit_, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_TRUE(Editor().HasSelection());
  Key(&edit_, Qt::Key_Backspace);
  EXPECT_EQ(PlainText(Doc()), QStringLiteral("ab|"));
}

TEST_F(EditorTest, HomeEndUpDownFollowTheLines) {
  Load({"first line", "second line", "third"});
  // Each paragraph is short enough to fill one line, so End goes to offset 11, the length of
  // "second line". The document is shorter than a page, so PageDown from the first line reaches
  // the last paragraph.
  Caret(1, 3);
  Key(&edit_, Qt::Key_End);
  EXPECT_EQ(Editor().Caret().Offset, 11);
  Key(&edit_, Qt::Key_Home);
  EXPECT_EQ(Editor().Caret().Offset, 0);
  Key(&edit_, Qt::Key_Down);
  EXPECT_EQ(Editor().Caret().ItemNo, 2);
  Key(&edit_, Qt::Key_Up);
  Key(&edit_, Qt::Key_Up);
  EXPECT_EQ(Editor().Caret().ItemNo, 0);
  Key(&edit_, Qt::Key_PageDown);
  EXPECT_EQ(Editor().Caret().ItemNo, 2);
}

TEST_F(EditorTest, ClickPlacesTheCaretAndDragSelects) {
  Load({"Hello world"});
  // These are document coordinates. They serve as viewport coordinates here because the short text
  // is not scrolled.
  const auto start = Doc().GetItemCoords({0, 6});
  const auto end = Doc().GetItemCoords({0, 11});
  ASSERT_TRUE(start && end);
  // One pixel right of the place before "w" is still nearest to offset 6. The end point lies past
  // the last letter, where the caret must stop at offset 11.
  const QPointF from(start->X + 1, start->LineTop + 2);
  const QPointF to(end->X + 5, end->LineTop + 2);
  QMouseEvent press(QEvent::MouseButtonPress, from, edit_.viewport()->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(edit_.viewport(), &press);
  EXPECT_EQ(Editor().Caret().Offset, 6);
  // Qt reports a move with no button as its cause but with the left button among those held down,
  // and that is what makes it a drag.
  QMouseEvent move(QEvent::MouseMove, to, edit_.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(edit_.viewport(), &move);
  EXPECT_EQ(Editor().Selection().first.Offset, 6);
  EXPECT_EQ(Editor().Selection().second.Offset, 11);
}

TEST_F(EditorTest, AnEditLaysOutOnlyTheChangedParagraph) {
  Load({"one", "two", "three", "four"});
  Caret(2, 5);
  // Inserting through the editor and not through a key leaves the layout still to be done, so that
  // the Reformat() below does the work and its counts can be checked: one paragraph of four laid
  // out, three reused.
  Editor().InsertText(QStringLiteral("!"));
  const TRVLayoutStats stats = Doc().Reformat();
  EXPECT_EQ(stats.ParagraphsLaidOut, 1);
  EXPECT_EQ(stats.ParagraphsReused, 3);
}

TEST_F(EditorTest, EventsReportChangesAndStyleMoves) {
  Doc().AddNL(QStringLiteral("plain"), 0, 0);
  Doc().AddNL(QStringLiteral("head"), 1, 2);
  edit_.DocumentReplaced();
  int changes = 0, textMoves = 0, paraMoves = 0;
  // The handlers are set after DocumentReplaced(), so that loading is not counted. One Down key
  // changes both current styles and must report each once; the typed letter must report one
  // change.
  edit_.OnChange = [&] { ++changes; };
  edit_.OnCurTextStyleChanged = [&] { ++textMoves; };
  edit_.OnCurParaStyleChanged = [&] { ++paraMoves; };
  Key(&edit_, Qt::Key_Down);
  EXPECT_EQ(edit_.CurTextStyleNo(), 1);
  EXPECT_EQ(edit_.CurParaStyleNo(), 2);
  EXPECT_EQ(textMoves, 1);
  EXPECT_EQ(paraMoves, 1);
  Type(&edit_, QStringLiteral("x"));
  EXPECT_EQ(changes, 1);
}

}  // namespace

namespace {

// After every kind of edit the layout kept up to date piece by piece must be the layout of
// the document laid out from scratch.
void ExpectLayoutAsFresh(const TRVDocument& doc, const char* step) {
  // The fresh layout gets the same style, margins and text width as the kept one, so a difference
  // can come only from the piecewise updates.
  TRVDocLayout fresh;
  fresh.Update(doc, *doc.GetRVStyle(), doc.LeftMargin, doc.Layout().TextWidth(), doc.TopMargin);
  const auto& kept = doc.Layout().Paragraphs();
  const auto& want = fresh.Paragraphs();
  // This must stop the comparison before the loop, which indexes both lists by the size of the
  // fresh one. It leaves only this helper; the calling test goes on to its next step.
  ASSERT_EQ(kept.size(), want.size()) << step;
  for (size_t i = 0; i < want.size(); ++i) {
    // FirstItem and Top matter most for paragraphs after the edit: they are reused, but their item
    // numbers and positions must move when items or lines are added or removed above them. For the
    // lines only the number is compared.
    EXPECT_EQ(kept[i].FirstItem, want[i].FirstItem) << step << " paragraph " << i;
    EXPECT_EQ(kept[i].ItemCount, want[i].ItemCount) << step << " paragraph " << i;
    EXPECT_EQ(kept[i].Top, want[i].Top) << step << " paragraph " << i;
    EXPECT_EQ(kept[i].Lines.size(), want[i].Lines.size()) << step << " paragraph " << i;
  }
  EXPECT_EQ(doc.Layout().Bottom(), fresh.Bottom()) << step;
}

TEST_F(EditorTest, LayoutAfterEachEditEqualsAFreshLayout) {
  // The remainders give text styles 0 to 2 and paragraph styles 0 to 3. Over 12 paragraphs each
  // pair of them occurs once, so paragraphs of different heights lie next to each other.
  for (int i = 0; i < 12; ++i)
    Doc().AddNL(QStringLiteral("Paragraph %1 with enough words to wrap over more than one line in the window.").arg(i),
                i % 3, i % 4);
  edit_.DocumentReplaced();
  const auto check = [&](const char* step) { ExpectLayoutAsFresh(Doc(), step); };
  Caret(5, 10);
  Type(&edit_, QStringLiteral(" many more words typed into the middle of the paragraph"));
  check("typing");
  Key(&edit_, Qt::Key_Return);
  check("enter");
  Key(&edit_, Qt::Key_Backspace);
  check("join");
  Editor().SetSelection({2, 5}, {8, 7});
  Key(&edit_, Qt::Key_Delete);
  check("delete across paragraphs");
  Editor().SetSelection({0, 0}, {1, 20});
  edit_.ApplyTextStyle(1);
  check("text style");
  edit_.ApplyParaStyle(5);
  check("paragraph style");
  // The four undos go back through the paragraph style, the text style, the deletion and the join,
  // checking the layout after each, since an undo updates it piecewise too.
  for (int i = 0; i < 4; ++i) {
    edit_.Undo();
    check("undo");
  }
  edit_.Redo();
  check("redo");
  Editor().SetCaret(Editor().DocumentEnd(), false);
  Key(&edit_, Qt::Key_Return);
  Type(&edit_, QStringLiteral("end"));
  check("new last paragraph");
  Editor().SelectAll();
  Key(&edit_, Qt::Key_Backspace);
  check("everything deleted");
}

}  // namespace

namespace {

// What the window shows after edits painted piece by piece (bands, shifted pixels) must be
// what painting the whole view shows.
TEST_F(EditorTest, PartialRepaintsShowWhatAFullPaintShows) {
  for (int i = 0; i < 30; ++i)
    Doc().AddNL(QStringLiteral("Paragraph %1 with enough words to wrap over more than one line here.").arg(i), 0, 0);
  edit_.DocumentReplaced();
  // Events are processed after each edit so that every edit is painted on its own. Without this Qt
  // would merge the updates into one paint, and the piece by piece painting would go untested.
  QApplication::processEvents();
  Caret(3, 12);
  Type(&edit_, QStringLiteral("abc"));
  QApplication::processEvents();
  Key(&edit_, Qt::Key_Return);
  QApplication::processEvents();
  Key(&edit_, Qt::Key_Backspace);
  QApplication::processEvents();
  Type(&edit_, QStringLiteral(" grows the paragraph by a whole line or even two lines of text"));
  QApplication::processEvents();
  const auto expectAsFullPaint = [&](const char* step) {
    const QRect view = edit_.viewport()->geometry();
    // This reads the pixels already on show, at the viewport's place inside the widget's window,
    // whereas grab() below has the viewport painted anew. Pixels left over from an earlier paint
    // appear only in the first.
    const QImage shown =
        edit_.screen()->grabWindow(edit_.winId(), view.x(), view.y(), view.width(), view.height()).toImage();
    const QImage full = edit_.viewport()->grab().toImage();
    ASSERT_EQ(shown.size(), full.size()) << step;
    // Both are brought to one format because images are compared by format as well as by pixels.
    EXPECT_TRUE(shown.convertToFormat(QImage::Format_RGB32) == full.convertToFormat(QImage::Format_RGB32)) << step;
  };
  expectAsFullPaint("edits in view");
  // At the end of the document Enter scrolls the view to keep the caret in it, and Backspace
  // makes the document shorter, so the view scrolls back.
  Key(&edit_, Qt::Key_End, Qt::ControlModifier);
  QApplication::processEvents();
  const int scrollAtEnd = edit_.VScrollPos();
  // Without a scrolled view the steps below would not test scrolling, so a document too short for
  // the window fails here.
  ASSERT_GT(scrollAtEnd, 0);
  for (int i = 0; i < 3; ++i) {
    Key(&edit_, Qt::Key_Return);
    QApplication::processEvents();
  }
  Type(&edit_, QStringLiteral("typed below"));
  QApplication::processEvents();
  const int scrollAfterEnter = edit_.VScrollPos();
  EXPECT_GT(scrollAfterEnter, scrollAtEnd);
  expectAsFullPaint("enter scrolling");
  // Fourteen is the 11 letters of "typed below" and the 3 paragraph breaks made by Enter, so the
  // document is back at its earlier length.
  for (int i = 0; i < 14; ++i) {
    Key(&edit_, Qt::Key_Backspace);
    QApplication::processEvents();
  }
  EXPECT_LT(edit_.VScrollPos(), scrollAfterEnter);
  expectAsFullPaint("backspace scrolling back");
  // Enter on the view's last line in the middle of the document: the view scrolls and the
  // text below moves down.
  Key(&edit_, Qt::Key_Home, Qt::ControlModifier);
  QApplication::processEvents();
  const int scrollAtTop = edit_.VScrollPos();
  // The loop ends with the first Down that scrolls the view, which puts the caret on the view's
  // last line wherever the text happens to wrap. The limit of 100 keeps it from running forever if
  // the view never scrolls.
  for (int i = 0; i < 100 && edit_.VScrollPos() == scrollAtTop; ++i) Key(&edit_, Qt::Key_Down);
  QApplication::processEvents();
  const int scrollInMiddle = edit_.VScrollPos();
  ASSERT_GT(scrollInMiddle, scrollAtTop);
  for (int i = 0; i < 2; ++i) {
    Key(&edit_, Qt::Key_Return);
    QApplication::processEvents();
  }
  Type(&edit_, QStringLiteral("new line"));
  QApplication::processEvents();
  EXPECT_GT(edit_.VScrollPos(), scrollInMiddle);
  expectAsFullPaint("enter scrolling in the middle");
}

}  // namespace

namespace {

// Keys that used to misbehave for a new user.
TEST_F(EditorTest, DownLeavesAParagraphWithSpaceAfterAndUpComesBack) {
  Doc().AddNL(QStringLiteral("framed paragraph"), 0, 5);  // "Framed": space before and after
  Doc().AddNL(QStringLiteral("plain one"), 0, 0);
  Doc().AddNL(QStringLiteral("framed again"), 0, 5);
  edit_.DocumentReplaced();
  Caret(0, 3);
  // The space after the first paragraph lies between the two lines of text. Down must cross it and
  // not stay in the same paragraph; the next Down crosses the space before the third, and the two
  // Up keys cross both again.
  Key(&edit_, Qt::Key_Down);
  EXPECT_EQ(Editor().Caret().ItemNo, 1);
  Key(&edit_, Qt::Key_Down);
  EXPECT_EQ(Editor().Caret().ItemNo, 2);
  Key(&edit_, Qt::Key_Up);
  EXPECT_EQ(Editor().Caret().ItemNo, 1);
  Key(&edit_, Qt::Key_Up);
  EXPECT_EQ(Editor().Caret().ItemNo, 0);
}

TEST_F(EditorTest, TabInsertsATabItemAndKeepsTheFocus) {
  QWidget window;
  // A second widget that takes the focus is needed: with the editor alone in the window, Tab would
  // have nowhere to move the focus to and the last check would prove nothing.
  QLineEdit other(&window);
  edit_.setParent(&window);
  window.show();
  edit_.setFocus();
  ASSERT_EQ(window.focusWidget(), &edit_);
  Load({"ab"});
  Caret(0, 1);
  Key(&edit_, Qt::Key_Tab);
  // Style -12 is the tab, an item of its own that splits "ab". An item that is not text has two
  // places, offset 0 before it and offset 1 after it, so the caret behind the tab is at (1, 1).
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#0 a:0/ :-12/ b:0"));
  EXPECT_EQ(Editor().Caret().ItemNo, 1);
  EXPECT_EQ(Editor().Caret().Offset, 1);
  EXPECT_EQ(window.focusWidget(), &edit_);
  edit_.Undo();
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#0 ab:0"));
  // A QWidget deletes its children when it is destroyed, but edit_ is a member of the fixture. It
  // must leave the window before the window goes out of scope.
  edit_.setParent(nullptr);
}

// The starting place, the arrow key pressed together with Ctrl, and the place the caret must
// reach.
struct WordCase {
  const char* name;
  int itemNo, offset;
  int key;
  int wantItem, wantOffset;
};

class WordMoveTest : public EditorTest, public ::testing::WithParamInterface<WordCase> {};

TEST_P(WordMoveTest, CtrlArrowsMoveByWords) {
  const WordCase& c = GetParam();
  Load({"alpha beta, gamma", "delta"});
  Caret(c.itemNo, c.offset);
  Key(&edit_, c.key, Qt::ControlModifier);
  EXPECT_EQ(Editor().Caret().ItemNo, c.wantItem);
  EXPECT_EQ(Editor().Caret().Offset, c.wantOffset);
}

// In "alpha beta, gamma" the words start at 0, 6 and 12, the comma is at 10 and the text ends at
// 17. A comma is a stop of its own: going right, 6 leads to 10 and then to 12; going left, 12
// leads back to 10. A paragraph's end is a stop as well, before the next paragraph's start.
INSTANTIATE_TEST_SUITE_P(
    Words, WordMoveTest,
    ::testing::Values(WordCase{"RightToNextWordStart", 0, 0, Qt::Key_Right, 0, 6},
                      WordCase{"RightFromInsideAWord", 0, 2, Qt::Key_Right, 0, 6},
                      WordCase{"RightStopsAtPunctuation", 0, 6, Qt::Key_Right, 0, 10},
                      WordCase{"RightSkipsPunctuationAndBlank", 0, 10, Qt::Key_Right, 0, 12},
                      WordCase{"RightFromLastWordToParagraphEnd", 0, 13, Qt::Key_Right, 0, 17},
                      WordCase{"RightAtParagraphEndToNextParagraph", 0, 17, Qt::Key_Right, 1, 0},
                      WordCase{"LeftToWordStart", 0, 8, Qt::Key_Left, 0, 6},
                      WordCase{"LeftFromWordStartToPreviousWord", 0, 6, Qt::Key_Left, 0, 0},
                      WordCase{"LeftOverBlankAndPunctuation", 0, 12, Qt::Key_Left, 0, 10},
                      WordCase{"LeftAtParagraphStartToPreviousEnd", 1, 0, Qt::Key_Left, 0, 17}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The modifiers are the ones held besides Shift, which the test adds itself.
struct ShiftCase {
  const char* name;
  int itemNo, offset;
  int key;
  Qt::KeyboardModifiers modifiers;
  const char* selected;
};

class ShiftKeyTest : public EditorTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(ShiftKeyTest, ShiftWithAMovementSelectsWhatItPasses) {
  const ShiftCase& c = GetParam();
  Load({"alpha beta", "gamma delta"});
  Caret(c.itemNo, c.offset);
  Key(&edit_, c.key, c.modifiers | Qt::ShiftModifier);
  EXPECT_EQ(Editor().GetSelText(), QString::fromUtf8(c.selected));
}

// The selected text always reads in document order, even when selected backwards, with "\n"
// between paragraphs. Down from the line's start includes the paragraph's end, hence the "\n"
// closing "alpha beta\n".
INSTANTIATE_TEST_SUITE_P(
    Keys, ShiftKeyTest,
    ::testing::Values(ShiftCase{"CtrlRightSelectsAWord", 0, 0, Qt::Key_Right, Qt::ControlModifier, "alpha "},
                      ShiftCase{"CtrlLeftSelectsBack", 1, 3, Qt::Key_Left, Qt::ControlModifier, "gam"},
                      ShiftCase{"CtrlEndSelectsToTheEnd", 0, 6, Qt::Key_End, Qt::ControlModifier, "beta\ngamma delta"},
                      ShiftCase{"CtrlHomeSelectsToTheStart", 1, 5, Qt::Key_Home, Qt::ControlModifier, "alpha beta\ngamma"},
                      ShiftCase{"EndSelectsTheLineRest", 0, 6, Qt::Key_End, Qt::NoModifier, "beta"},
                      ShiftCase{"DownSelectsALine", 0, 0, Qt::Key_Down, Qt::NoModifier, "alpha beta\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, CtrlHomeAndCtrlEndGoToTheDocumentEnds) {
  Load({"one", "two", "three"});
  Caret(1, 1);
  Key(&edit_, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(Editor().Caret().ItemNo, 2);
  EXPECT_EQ(Editor().Caret().Offset, 5);
  Key(&edit_, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(Editor().Caret().ItemNo, 0);
  EXPECT_EQ(Editor().Caret().Offset, 0);
}

struct WordDeleteCase {
  const char* name;
  int itemNo, offset;
  int key;
  const char* expected;
};

class WordDeleteTest : public EditorTest, public ::testing::WithParamInterface<WordDeleteCase> {};

TEST_P(WordDeleteTest, CtrlBackspaceAndCtrlDeleteRemoveWordsAsOneStep) {
  const WordDeleteCase& c = GetParam();
  Load({"alpha beta gamma", "delta"});
  const QString before = Dump(Doc());
  Caret(c.itemNo, c.offset);
  Key(&edit_, c.key, Qt::ControlModifier);
  EXPECT_EQ(PlainText(Doc()), QString::fromUtf8(c.expected));
  edit_.Undo();
  EXPECT_EQ(Dump(Doc()), before);
}

// Ctrl+Backspace at 10 removes "beta" back to offset 6 and leaves the blanks on both sides, so two
// remain. Ctrl+Delete at 6 runs to the start of the next word at 11 and so takes the blank after
// "beta" too. At a paragraph's edge both remove only the paragraph break.
INSTANTIATE_TEST_SUITE_P(
    Words, WordDeleteTest,
    ::testing::Values(WordDeleteCase{"BackspaceAtWordEnd", 0, 10, Qt::Key_Backspace, "alpha  gamma|delta"},
                      WordDeleteCase{"BackspaceInsideAWord", 0, 8, Qt::Key_Backspace, "alpha ta gamma|delta"},
                      WordDeleteCase{"BackspaceAtParagraphStartJoins", 1, 0, Qt::Key_Backspace, "alpha beta gammadelta"},
                      WordDeleteCase{"DeleteAtWordStart", 0, 6, Qt::Key_Delete, "alpha gamma|delta"},
                      WordDeleteCase{"DeleteLastWord", 0, 11, Qt::Key_Delete, "alpha beta |delta"},
                      WordDeleteCase{"DeleteAtParagraphEndJoins", 0, 16, Qt::Key_Delete, "alpha beta gammadelta"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- clipboard

// A selection holding a table puts the cells' text on the clipboard too, a line each.
TEST_F(EditorTest, CopiedTextHoldsTheTextOfTablesInTheSelection) {
  Load({"before"});
  auto table = std::make_unique<TRVTableItemInfo>(2, 2, &style_);
  const char* const kCells[2][2] = {{"A1", "B1"}, {"A2", "B2"}};
  // The cells are filled before the table moves into the document, since the test gives up its
  // pointer there. The clipboard text must follow the same order, row by row: A1, B1, A2, B2.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) table->GetCells(r, c)->AddNL(QString::fromLatin1(kCells[r][c]), 0, 0);
  table->ParaNo = 0;
  Doc().AddItem(QString(), std::move(table));
  Doc().AddNL(QStringLiteral("after"), 0, 0);
  edit_.DocumentReplaced();
  Key(&edit_, Qt::Key_A, Qt::ControlModifier);
  Key(&edit_, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before\nA1\nB1\nA2\nB2\nafter"));
}

TEST_F(EditorTest, CopyPutsTheSelectedTextOnTheClipboardAndCutRemovesIt) {
  Load({"alpha beta", "gamma"});
  Editor().SetSelection({0, 6}, {1, 3});
  Key(&edit_, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("beta\ngam"));
  EXPECT_EQ(PlainText(Doc()), QStringLiteral("alpha beta|gamma"));
  // Copying leaves the selection in place, so Ctrl+X works on the same range. It leaves "alpha "
  // and "ma" joined in one paragraph, and the step counts as a deletion.
  Key(&edit_, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(PlainText(Doc()), QStringLiteral("alpha ma"));
  EXPECT_EQ(edit_.UndoAction(), rvutDelete);
}

TEST_F(EditorTest, PastingTextMakesParagraphsAndTabsInOneStep) {
  Load({"[]"});
  QApplication::clipboard()->setText(QStringLiteral("one\ttwo\r\nthree\nfour"));
  Caret(0, 1);
  Key(&edit_, Qt::Key_V, Qt::ControlModifier);
  // Both "\r\n" and "\n" make one paragraph break, and the tab becomes an item. The first and last
  // pieces merge with the brackets, which have the same style, so "four]" is item 4 and the caret
  // stands at offset 4, before the "]".
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#0 [one:0/ :-12/ two:0|#0 three:0|#0 four]:0"));
  EXPECT_EQ(Editor().Caret().ItemNo, 4);
  EXPECT_EQ(Editor().Caret().Offset, 4);
  EXPECT_EQ(edit_.UndoAction(), rvutInsert);
  edit_.Undo();
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#0 []:0"));
}

TEST_F(EditorTest, ReadOnlyRefusesEditsButMovesSelectsAndCopies) {
  Load({"alpha beta"});
  edit_.SetReadOnly(true);
  // This text serves twice: Ctrl+V must not put it into the document, and Ctrl+X must not replace
  // it on the clipboard.
  QApplication::clipboard()->setText(QStringLiteral("pasted"));
  Caret(0, 5);
  Type(&edit_, QStringLiteral("xyz"));
  for (int key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return, Qt::Key_Tab}) Key(&edit_, key);
  Key(&edit_, Qt::Key_V, Qt::ControlModifier);
  Key(&edit_, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
  // The selected blank, from offset 5 to 6, shows that the refused keys did not move the caret
  // either. Shift+End then extends the same selection to " beta".
  EXPECT_EQ(Editor().GetSelText(), QStringLiteral(" "));
  Key(&edit_, Qt::Key_End, Qt::ShiftModifier);
  Key(&edit_, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(PlainText(Doc()), QStringLiteral("alpha beta"));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("pasted"));
  Key(&edit_, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral(" beta"));
  EXPECT_EQ(edit_.UndoAction(), rvutNone);
}

// ---------------------------------------------------------------- commands

TEST_F(EditorTest, PageBreaksAreInsertedAndRemovedAsOneStepEach) {
  Load({"alpha beta"});
  Caret(0, 6);
  edit_.InsertPageBreak();
  EXPECT_EQ(PlainText(Doc()), QStringLiteral("alpha |beta"));
  // The break is a mark on the first item of the new paragraph, not an item of its own. Inserting
  // it splits the text and sets the mark in one step.
  EXPECT_TRUE(Doc().GetItem(1)->PageBreakBefore());
  EXPECT_TRUE(edit_.CanRemovePageBreak());
  EXPECT_EQ(edit_.UndoAction(), rvutInsertPageBreak);
  ASSERT_EQ(Doc().Layout().Paragraphs().size(), 2u);
  EXPECT_TRUE(Doc().Layout().Paragraphs()[1].PageBreakBefore);
  // Removing the break clears the mark but leaves item 1 in place. So the first undo sets the mark
  // again, and only the second joins the text back into "alpha beta".
  edit_.RemoveCurrentPageBreak();
  EXPECT_FALSE(Doc().GetItem(1)->PageBreakBefore());
  EXPECT_FALSE(edit_.CanRemovePageBreak());
  EXPECT_EQ(edit_.UndoAction(), rvutRemovePageBreak);
  edit_.Undo();
  EXPECT_TRUE(Doc().GetItem(1)->PageBreakBefore());
  edit_.Undo();
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#0 alpha beta:0"));
}

TEST_F(EditorTest, SelectCurrentWordTakesTheWordAtTheCaret) {
  Load({"alpha beta, gamma"});
  Caret(0, 8);
  edit_.SelectCurrentWord();
  EXPECT_EQ(Editor().GetSelText(), QStringLiteral("beta"));
  // Offset 10 is just behind "beta" and before the comma; a caret touching the end of a word still
  // selects that word.
  Caret(0, 10);
  edit_.SelectCurrentWord();
  EXPECT_EQ(Editor().GetSelText(), QStringLiteral("beta"));
}

// The place wanted is one number, item number times 100 plus offset, so 100 is the start of item
// 1. This is unambiguous while the texts are shorter than 100 characters.
struct SearchCase {
  const char* name;
  const char* what;
  bool matchCase, down, wholeWord;
  int fromOffset;
  int foundAt;  // -1: not found
};

class SearchTest : public EditorTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SearchTest, FindsTheNextMatchAndSelectsIt) {
  const SearchCase& c = GetParam();
  Load({"Cat catalog cat", "CAT"});
  Caret(0, c.fromOffset);
  const bool found = edit_.SearchText(QString::fromUtf8(c.what), {c.matchCase, c.down, c.wholeWord});
  if (c.foundAt < 0) {
    EXPECT_FALSE(found);
    return;
  }
  ASSERT_TRUE(found);
  const auto [start, end] = Editor().Selection();
  EXPECT_EQ(start.ItemNo * 100 + start.Offset, c.foundAt);
  // strlen() counts bytes, which equals the number of characters only as long as the words
  // searched for are plain ASCII.
  EXPECT_EQ(end.Offset - start.Offset, static_cast<int>(strlen(c.what)));
}

// "Cat catalog cat" has matches at 0, 4 and 12. Searching down from 1 finds 4, but as a whole word
// 12, since the match at 4 continues as "catalog". Searching up from 11 for a whole word skips 4
// for the same reason and finds 0.
INSTANTIATE_TEST_SUITE_P(
    Options, SearchTest,
    ::testing::Values(SearchCase{"IgnoringCase", "cat", false, true, false, 1, 4},
                      SearchCase{"MatchingCase", "CAT", true, true, false, 0, 100},
                      SearchCase{"WholeWordSkipsCatalog", "cat", false, true, true, 1, 12},
                      SearchCase{"UpFromTheEnd", "cat", true, false, false, 15, 12},
                      SearchCase{"UpWholeWord", "cat", false, false, true, 11, 0},
                      SearchCase{"NothingAfterTheLast", "dog", false, true, false, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, RepeatedSearchWalksThroughEveryMatch) {
  Load({"a cat, a cat", "and a cat"});
  const TRVEditor::SearchOptions options{false, true, true};
  // Every search goes on from the match the last one selected and crosses into the next paragraph.
  // The loop ends only because a search past the last match returns false and does not start again
  // at the top.
  int found = 0;
  while (edit_.SearchText(QStringLiteral("cat"), options)) ++found;
  EXPECT_EQ(found, 3);
}

// ---------------------------------------------------------------- inserting items

TEST_F(EditorTest, ItemsGoInlineAndABreakStandsInItsOwnParagraph) {
  Load({"alpha beta", ""});
  Caret(0, 6);
  edit_.InsertItem(std::make_unique<TRVBulletItemInfo>(0, nullptr));
  // The bullet (-6) stays in the line and splits its text, while the break (-1) below also splits
  // the paragraph: "alp" stands before it and "ha " with the bullet and "beta" after it.
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#0 alpha :0/ :-6/ beta:0|#0 :0"));
  EXPECT_EQ(edit_.UndoAction(), rvutInsert);
  Caret(0, 3);
  edit_.InsertItem(std::make_unique<TRVBreakItemInfo>());
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#0 alp:0|#0 :-1|#0 ha :0/ :-6/ beta:0|#0 :0"));
  // Into an empty paragraph, an item takes the place of its empty text.
  Editor().SetCaret(Editor().DocumentEnd(), false);
  edit_.InsertItem(std::make_unique<TRVBulletItemInfo>(1, nullptr));
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#0 alp:0|#0 :-1|#0 ha :0/ :-6/ beta:0|#0 :-6"));
  edit_.Undo();
  edit_.Undo();
  edit_.Undo();
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#0 alpha beta:0|#0 :0"));
}

TEST_F(EditorTest, ListsAreAppliedToEverySelectedParagraphAndRemoved) {
  Load({"one", "two", "three"});
  Editor().SetSelection({0, 1}, {1, 2});
  edit_.ApplyListStyle(0, 0, 1, false, false);
  // A list marker is an item (-11) put before each paragraph's text, so "one" moves from item 0 to
  // 1 and "two" from 1 to 3. The selection must be renumbered with them, which the selected text
  // "ne\ntw" shows.
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#0 :-11/ one:0|#0 :-11/ two:0|#0 three:0"));
  EXPECT_EQ(edit_.UndoAction(), rvutList);
  EXPECT_EQ(Editor().GetSelText(), QStringLiteral("ne\ntw"));
  edit_.RemoveLists(false);
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#0 one:0|#0 two:0|#0 three:0"));
  edit_.Undo();
  edit_.Undo();
  // The first undo brings the markers back and the second takes them away, so this dump equals the
  // one before the undos. The redo type tells that steps really were undone.
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#0 one:0|#0 two:0|#0 three:0"));
  EXPECT_EQ(edit_.RedoAction(), rvutList);
}

TEST_F(EditorTest, AFragmentIsPastedWithItsParagraphsAndStyles) {
  Load({"[]"});
  TRVDocument fragment(&style_);
  fragment.AddNL(QStringLiteral("bold"), 1, 2);
  // A paragraph style of -1 adds the item to the current paragraph, so "bold" and " tail" are one
  // paragraph.
  fragment.AddNL(QStringLiteral(" tail"), 0, -1);
  fragment.AddNL(QStringLiteral("next"), 3, 5);
  Caret(0, 1);
  // The first pasted paragraph joins the one at the caret and takes its style, 0 and not 2. The
  // last keeps its own style 5 and receives the "]" that stood behind the caret. The items are
  // moved and not copied, so the fragment is empty afterwards.
  Editor().InsertFragment(fragment);
  edit_.Format();
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#0 [:0/ bold:1/  tail:0|#5 next:3/ ]:0"));
  EXPECT_EQ(fragment.Count(), 0);
  edit_.Undo();
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#0 []:0"));
}

// ---------------------------------------------------------------- controls and background

TEST_F(EditorTest, AControlIsAWidgetInTheTextAndAClickSelectsIt) {
  Load({"ab"});
  Caret(0, 1);
  TRVControl control;
  control.ClassName = QStringLiteral("TButton");
  control.Caption = QStringLiteral("OK");
  edit_.InsertItem(std::make_unique<TRVControlItemInfo>(control));
  QApplication::processEvents();
  auto* button = qobject_cast<QPushButton*>(edit_.ControlWidget(1));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), QStringLiteral("OK"));
  EXPECT_TRUE(button->isVisible());
  // The item's rectangle is in document coordinates; subtracting the scroll positions gives the
  // widget's place in the viewport.
  EXPECT_EQ(button->pos(), Doc().GetItemRect(1)->topLeft() - QPoint(edit_.HPos(), edit_.VScrollPos()));
  EXPECT_EQ(button->size(), QSize(control.Width, control.Height));
  // The caret is moved away first, so that the selection found below can only come from the click.
  // The press goes to the button itself, because the button lies over the viewport and receives
  // the mouse there.
  Caret(0, 0);
  const QPointF inside(5, 5);
  QMouseEvent press(QEvent::MouseButtonPress, inside, button->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(button, &press);
  // From the end of "a" (where the place before the control is kept) to after the control.
  EXPECT_EQ(Editor().Selection().first.ItemNo, 0);
  EXPECT_EQ(Editor().Selection().first.Offset, 1);
  EXPECT_EQ(Editor().Selection().second.ItemNo, 1);
  EXPECT_EQ(Editor().Selection().second.Offset, 1);
  edit_.Undo();
  QApplication::processEvents();
  // The button is still read after the undo, so removing the item must hide the widget and not
  // delete it at once.
  EXPECT_FALSE(button->isVisible());
}

TEST_F(EditorTest, ACenteredBackgroundPictureShowsInTheMiddleOfTheWindow) {
  Load({""});
  QImage picture(20, 20, QImage::Format_RGB32);
  picture.fill(QColor(255, 0, 0));
  edit_.BackgroundBitmap = picture;
  const QPoint middle = edit_.viewport()->rect().center();
  // Setting the picture alone must not show it; the background style decides. The later checks use
  // a point near the bottom left corner, which a centered 20 by 20 picture cannot reach but a
  // tiled one covers.
  EXPECT_NE(edit_.viewport()->grab().toImage().pixelColor(middle), QColor(255, 0, 0));
  edit_.SetBackgroundStyle(bsCentered);
  EXPECT_EQ(edit_.viewport()->grab().toImage().pixelColor(middle), QColor(255, 0, 0));
  EXPECT_NE(edit_.viewport()->grab().toImage().pixelColor(QPoint(2, edit_.viewport()->height() - 3)), QColor(255, 0, 0));
  edit_.SetBackgroundStyle(bsTiled);
  EXPECT_EQ(edit_.viewport()->grab().toImage().pixelColor(QPoint(2, edit_.viewport()->height() - 3)), QColor(255, 0, 0));
}

}  // namespace

namespace {

TEST_F(EditorTest, ASelectedPictureIsCopiedAsAnImageTooAndPastedBack) {
  Load({"ab"});
  QImage image(6, 4, QImage::Format_RGB32);
  image.fill(QColor(0, 128, 0));
  Caret(0, 1);
  edit_.InsertItem(std::make_unique<TRVGraphicItemInfo>(image));
  // From the end of "a" to behind the picture: this range holds the picture and no text.
  Editor().SetSelection({0, 1}, {1, 1});
  Key(&edit_, Qt::Key_C, Qt::ControlModifier);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_TRUE(data->hasImage());
  EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(6, 4));
  // Setting the caret drops the selection, so the paste adds a second picture at the end and does
  // not replace the first.
  Editor().SetCaret(Editor().DocumentEnd(), false);
  edit_.PasteBitmap(false);
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#0 a:0/ :-3/ b:0/ :-3"));
}

TEST_F(EditorTest, DraggingAResizableControlsCornerResizesItAsOneStep) {
  Load({"ab"});
  Caret(0, 1);
  TRVControl control;
  control.ClassName = QStringLiteral("TEdit");
  control.Caption = QStringLiteral("Hello");
  auto item = std::make_unique<TRVControlItemInfo>(control);
  item->Resizable = true;
  edit_.InsertItem(std::move(item));
  QWidget* widget = edit_.ControlWidget(1);
  ASSERT_NE(widget, nullptr);
  const QSize before = widget->size();
  // Positions are relative to the control, and the events go straight to it as they would under a
  // real mouse. Qt lists no held button on a release, hence the separate argument.
  const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  };
  // The grab point is 2 pixels inside the corner, and the size must grow by the mouse's movement,
  // not jump to its position: for a width w the mouse goes from w - 2 to w + 28, and the result is
  // w + 30.
  const QPointF corner(before.width() - 2, before.height() - 2);
  send(QEvent::MouseButtonPress, corner, Qt::LeftButton);
  send(QEvent::MouseMove, corner + QPointF(30, 10), Qt::LeftButton);
  send(QEvent::MouseButtonRelease, corner + QPointF(30, 10), Qt::NoButton);
  const auto* resized = dynamic_cast<const TRVControlItemInfo*>(Doc().GetItem(1));
  ASSERT_NE(resized, nullptr);
  EXPECT_EQ(resized->Control.Width, before.width() + 30);
  EXPECT_EQ(resized->Control.Height, before.height() + 10);
  EXPECT_EQ(edit_.UndoAction(), rvutModifyItem);
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#0 a:0/ :-5/ b:0"));
  edit_.Undo();
  // The item is looked up again, so the check does not depend on the pointer taken before the
  // undo. One undo restores the width, so the whole drag was one step.
  EXPECT_EQ(dynamic_cast<const TRVControlItemInfo*>(Doc().GetItem(1))->Control.Width, before.width());
}

}  // namespace
