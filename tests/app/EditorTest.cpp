// The editor widget and its editing operations, driven by keys and mouse as a user would.

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QScreen>

#include "AppTestSupport.h"
#include "richdoc/RichDocEdit.h"
#include "richdoc/TRVStyle.h"

using apptest::Dump;
using apptest::Key;
using apptest::PlainText;
using apptest::Type;
using namespace richdoc;

namespace {

class EditorTest : public ::testing::Test {
 protected:
  EditorTest() : style_(TRVStyle::CreateDefault()), edit_(&style_) {
    edit_.resize(400, 300);
    edit_.show();
    edit_.setFocus();
  }

  TRVDocument& Doc() { return edit_.Document(); }
  TRVEditor& Editor() { return edit_.Editor(); }

  // Paragraphs of style-0 text, laid out.
  void Load(std::initializer_list<const char*> paragraphs) {
    for (const char* p : paragraphs) Doc().AddNL(QString::fromUtf8(p), 0, 0);
    edit_.DocumentReplaced();
  }

  void Caret(int itemNo, int offset, bool extend = false) { Editor().SetCaret({itemNo, offset}, extend); }

  TRVStyle style_;
  TRichDocEdit edit_;
};

TEST_F(EditorTest, TypingIntoAnEmptyDocumentMakesOneParagraph) {
  edit_.DocumentReplaced();
  Type(&edit_, QStringLiteral("Hi"));
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#0 Hi:0"));
  EXPECT_EQ(Editor().Caret().Offset, 2);
}

struct KeyCase {
  const char* name;
  int itemNo, offset;
  int key;
  const char* expected;
};

class EditKeyTest : public EditorTest, public ::testing::WithParamInterface<KeyCase> {};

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
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#2 One:0/ Two:1"));
}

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
  EXPECT_EQ(edit_.UndoAction(), rvutNone);
  EXPECT_EQ(edit_.RedoAction(), rvutTyping);
}

TEST_F(EditorTest, TypingAfterTheCaretMovedStartsANewUndoStep) {
  Load({"ab"});
  Caret(0, 2);
  Type(&edit_, QStringLiteral("c"));
  Key(&edit_, Qt::Key_Left);
  Type(&edit_, QStringLiteral("x"));
  edit_.Undo();
  EXPECT_EQ(PlainText(Doc()), QStringLiteral("abc"));
}

TEST_F(EditorTest, ApplyTextStyleSplitsTheItemAtTheSelection) {
  Load({"Hello world"});
  Editor().SetSelection({0, 6}, {0, 11});
  edit_.ApplyTextStyle(1);
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#0 Hello :0/ world:1"));
  EXPECT_EQ(edit_.CurTextStyleNo(), 1);
  EXPECT_EQ(edit_.UndoAction(), rvutStyleNo);
  edit_.Undo();
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#0 Hello world:0"));
}

TEST_F(EditorTest, TextTypedAfterChoosingAStyleUsesIt) {
  Load({"ab"});
  Caret(0, 1);
  edit_.ApplyTextStyle(3);
  Type(&edit_, QStringLiteral("X"));
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#0 a:0/ X:3/ b:0"));
}

TEST_F(EditorTest, ApplyParaStyleCoversEverySelectedParagraph) {
  Load({"one", "two", "three"});
  Editor().SetSelection({0, 1}, {1, 1});
  edit_.ApplyParaStyle(2);
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#2 one:0|#2 two:0|#0 three:0"));
  EXPECT_EQ(edit_.UndoAction(), rvutPara);
}

TEST_F(EditorTest, ArrowsCrossParagraphsAndShiftSelects) {
  Load({"ab", "cd"});
  Caret(0, 2);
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
  const auto start = Doc().GetItemCoords({0, 6});
  const auto end = Doc().GetItemCoords({0, 11});
  ASSERT_TRUE(start && end);
  const QPointF from(start->X + 1, start->LineTop + 2);
  const QPointF to(end->X + 5, end->LineTop + 2);
  QMouseEvent press(QEvent::MouseButtonPress, from, edit_.viewport()->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(edit_.viewport(), &press);
  EXPECT_EQ(Editor().Caret().Offset, 6);
  QMouseEvent move(QEvent::MouseMove, to, edit_.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(edit_.viewport(), &move);
  EXPECT_EQ(Editor().Selection().first.Offset, 6);
  EXPECT_EQ(Editor().Selection().second.Offset, 11);
}

TEST_F(EditorTest, AnEditLaysOutOnlyTheChangedParagraph) {
  Load({"one", "two", "three", "four"});
  Caret(2, 5);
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
  TRVDocLayout fresh;
  fresh.Update(doc, *doc.GetRVStyle(), doc.LeftMargin, doc.Layout().TextWidth(), doc.TopMargin);
  const auto& kept = doc.Layout().Paragraphs();
  const auto& want = fresh.Paragraphs();
  ASSERT_EQ(kept.size(), want.size()) << step;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(kept[i].FirstItem, want[i].FirstItem) << step << " paragraph " << i;
    EXPECT_EQ(kept[i].ItemCount, want[i].ItemCount) << step << " paragraph " << i;
    EXPECT_EQ(kept[i].Top, want[i].Top) << step << " paragraph " << i;
    EXPECT_EQ(kept[i].Lines.size(), want[i].Lines.size()) << step << " paragraph " << i;
  }
  EXPECT_EQ(doc.Layout().Bottom(), fresh.Bottom()) << step;
}

TEST_F(EditorTest, LayoutAfterEachEditEqualsAFreshLayout) {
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
  const QRect view = edit_.viewport()->geometry();
  QScreen* screen = edit_.screen();
  const QImage shown = screen->grabWindow(edit_.winId(), view.x(), view.y(), view.width(), view.height()).toImage();
  const QImage full = edit_.viewport()->grab().toImage();
  ASSERT_EQ(shown.size(), full.size());
  EXPECT_TRUE(shown.convertToFormat(QImage::Format_RGB32) == full.convertToFormat(QImage::Format_RGB32));
}

}  // namespace
