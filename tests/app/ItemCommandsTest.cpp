// Checkpoints, hyperlinks and the item properties dialog, driven through the main window's
// menus and dialogs as a user would.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "AppTestSupport.h"
#include "app/AppWindows.h"
#include "app/DocumentFiles.h"
#include "app/EditorDialogs.h"
#include "app/LumentileApplication.h"
#include "app/MainWindow.h"
#include "app/PropFrm.h"
#include "pictures/PictureFormats.h"
#include "richdoc/model/RVControlItem.h"
#include "richdoc/model/RVPictureItems.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/model/RVTextItems.h"
#include "richdoc/widget/RichDocEdit.h"
#include "richdoc/model/TRVStyle.h"

using apptest::CatchMessage;
using namespace richdoc;

namespace {

// Items added in this text style act as hyperlinks and get a jump number, while the tests use
// style 0 for plain text.
constexpr int kJumpStyle = 4;  // "Jump Arial"

// A test fills the document directly through Doc(), calls Loaded() so that the editor takes note,
// and places the caret on the item in question. It then triggers a menu action inside WithDialog,
// works the dialog's widgets there, and checks the document and the undo caption afterwards. The
// windows are created anew for each test, so documents and undo steps do not carry over.
class ItemCommandsTest : public ::testing::Test {
 protected:
  ItemCommandsTest() : main_(*windows_.Form1) {
    main_.resize(500, 400);
    main_.show();
    Edit()->setFocus();
  }
  ~ItemCommandsTest() override {
    // Both hooks are static and outlive the fixture, while the lambdas put there capture the
    // fixture or a test's local variables. Left set, they would be called in a later test with
    // dangling references.
    app::TDocumentFileDialog::Override() = nullptr;
    app::LumentileApplication::ExceptionSink() = nullptr;
  }

  TRichDocEdit* Edit() { return main_.RichDocEdit1; }
  TRVDocument& Doc() { return Edit()->Document(); }
  void Caret(int itemNo, int offset) { Edit()->Editor().SetCaret({itemNo, offset}, false); }
  // The tests change the document without going through the editor, so this has to follow before
  // the caret, item rectangles or mouse events are used.
  void Loaded() { Edit()->DocumentReplaced(); }
  app::CheckpointDialog& CP() { return *windows_.frmCP; }
  app::CheckpointListDialog& List() { return *windows_.frmList; }
  app::ItemPropertiesDialog& Prop() { return *windows_.frmProp; }
  QString UndoCaption() { return main_.mitUndo->text(); }

  // Runs command; while the modal dialog it opens is shown, look runs on it (and closes it).
  static void WithDialog(const std::function<void()>& command, const std::function<void(QDialog&)>& look) {
    // Set from inside the timer callback, so a command that opens no dialog is noticed after it
    // returns.
    bool shown = false;
    // The timer is tied to this object. If command returns without running an event loop, the
    // object dies with the function and the pending callback, which refers to local variables, is
    // never run.
    QObject context;
    // The command blocks in the dialog's own event loop, so the callback has to be queued first;
    // that loop then runs it once the dialog is up.
    QTimer::singleShot(0, &context, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // A failed ASSERT leaves just this lambda, so shown stays false and the check at the end
      // fails too.
      ASSERT_NE(dialog, nullptr);
      shown = true;
      look(*dialog);
      // A look that leaves the dialog open, or that returns early on a failed ASSERT, would
      // otherwise keep command blocked forever.
      if (dialog->isVisible()) dialog->reject();
    });
    command();
    EXPECT_TRUE(shown);
  }

  // The viewport point at the middle of an item of the document.
  QPoint ItemCenter(int itemNo) {
    const auto rect = Doc().GetItemRect(itemNo);
    EXPECT_TRUE(rect.has_value());
    // Item rectangles are in document coordinates and mouse events in viewport ones. With the view
    // scrolled down by 100, an item centred at y 130 is hit at y 30.
    return rect->center() - QPoint(Edit()->HPos(), Edit()->VScrollPos());
  }
  void MouseMove(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent move(QEvent::MouseMove, at, Edit()->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, modifiers);
    // sendEvent delivers the event before it returns, so status line and cursor can be checked
    // right after the call.
    QApplication::sendEvent(Edit()->viewport(), &move);
  }
  void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent press(QEvent::MouseButtonPress, at, Edit()->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      modifiers);
    QApplication::sendEvent(Edit()->viewport(), &press);
    // The buttons argument holds the state after the event, which is why the press reports the
    // left button as down and the release reports none.
    QMouseEvent release(QEvent::MouseButtonRelease, at, Edit()->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, modifiers);
    QApplication::sendEvent(Edit()->viewport(), &release);
  }

  // Must stay declared before main_: members are initialised in declaration order, and main_ is
  // bound to the Form1 of this object.
  app::AppWindows windows_;
  app::MainWindow& main_;
};

// ================================================================ checkpoints

TEST_F(ItemCommandsTest, AddingACheckpointWithEmptyNameAndTagCreatesOneWithoutTag) {
  Doc().AddNL(QStringLiteral("first"), 0, 0);
  Loaded();
  Caret(0, 2);
  WithDialog([&] { main_.mitEditCheckpoint->trigger(); }, [&](QDialog&) {
    EXPECT_EQ(CP().lblStatus->text(), QStringLiteral("Checkpoint does not exist"));
    EXPECT_EQ(CP().btnOk->text(), QStringLiteral("Add"));
    EXPECT_FALSE(CP().btnDelete->isEnabled());
    EXPECT_EQ(CP().txtName->text(), QString());
    CP().btnOk->click();
  });
  ASSERT_NE(Doc().GetCheckpoint(0), nullptr);
  // isNull tells a missing tag from an empty one. Comparing with QString() would not, since Qt
  // treats null and empty strings as equal.
  EXPECT_TRUE(Doc().GetCheckpoint(0)->Tag.isNull());
  EXPECT_EQ(Doc().GetCheckpoint(0)->Name, QString());
  EXPECT_EQ(UndoCaption(), QStringLiteral("Undo inserting checkpoint"));
  Edit()->Undo();
  EXPECT_EQ(Doc().GetCheckpoint(0), nullptr);
}

TEST_F(ItemCommandsTest, EditingAnExistingCheckpointShowsItsNumberNameAndTag) {
  // Paragraph number 0 starts a new paragraph for each text, so the three become items 0, 1 and 2
  // on separate lines.
  for (const char* text : {"zero", "one", "two"}) Doc().AddNL(QString::fromLatin1(text), 0, 0);
  // The tag comes before the name in this call. Item 1 gets no checkpoint, so that checkpoint
  // numbers and item numbers differ.
  Doc().SetCheckpointInfo(0, QStringLiteral("t0"), QStringLiteral("c0"), false);
  Doc().SetCheckpointInfo(2, QStringLiteral("t2"), QStringLiteral("c2"), false);
  Loaded();
  Caret(2, 1);
  WithDialog([&] { main_.mitEditCheckpoint->trigger(); }, [&](QDialog&) {
    // The number counts checkpoints from zero, not items: the caret is in item 2, whose checkpoint
    // is the second one, hence #1.
    EXPECT_EQ(CP().lblStatus->text(), QStringLiteral("Editing checkpoint #1"));
    EXPECT_EQ(CP().txtName->text(), QStringLiteral("c2"));
    EXPECT_EQ(CP().txtTag->text(), QStringLiteral("t2"));
    EXPECT_EQ(CP().btnOk->text(), QStringLiteral("OK"));
    EXPECT_TRUE(CP().btnDelete->isEnabled());
    CP().txtName->setText(QStringLiteral("renamed"));
    CP().txtTag->clear();  // an empty tag text stores no tag
    CP().btnOk->click();
  });
  ASSERT_NE(Doc().GetCheckpoint(2), nullptr);
  EXPECT_EQ(Doc().GetCheckpoint(2)->Name, QStringLiteral("renamed"));
  EXPECT_TRUE(Doc().GetCheckpoint(2)->Tag.isNull());
  EXPECT_EQ(UndoCaption(), QStringLiteral("Undo editing checkpoint"));

  // Cancel changes nothing; Delete removes the checkpoint.
  WithDialog([&] { main_.mitEditCheckpoint->trigger(); }, [&](QDialog&) {
    EXPECT_EQ(CP().txtTag->text(), QString());
    CP().txtName->setText(QStringLiteral("not taken"));
    CP().btnCancel->click();
  });
  EXPECT_EQ(Doc().GetCheckpoint(2)->Name, QStringLiteral("renamed"));
  // The second menu item for the same command is used here, so both are shown to open this dialog.
  WithDialog([&] { main_.mitEditCheckpoint1->trigger(); }, [&](QDialog&) { CP().btnDelete->click(); });
  EXPECT_EQ(Doc().GetCheckpoint(2), nullptr);
  // Deleting works on the checkpoint at the caret and leaves the one on item 0 alone.
  EXPECT_NE(Doc().GetCheckpoint(0), nullptr);
  EXPECT_EQ(UndoCaption(), QStringLiteral("Undo removing checkpoint"));
}

TEST_F(ItemCommandsTest, TheListShowsCheckpointsInDocumentOrderAndGoesToTheChosenOne) {
  for (int i = 0; i < 60; ++i) Doc().AddNL(QStringLiteral("line %1").arg(i), 0, 0);
  Doc().SetCheckpointInfo(5, QString(), QStringLiteral("intro"), false);
  Doc().SetCheckpointInfo(50, QStringLiteral("end tag"), QStringLiteral("late"), false);
  Loaded();
  // GetCheckpointXY takes the checkpoint's number, so 1 means the one on item 50. The position is
  // read after Loaded(), when the lines have their places.
  const QPoint late = *Doc().GetCheckpointXY(1);
  // The target has to start out of view, or the scroll check at the end would prove little.
  ASSERT_GT(late.y(), Edit()->viewport()->height());
  WithDialog([&] { main_.mitCheckpointList->trigger(); }, [&](QDialog&) {
    ASSERT_EQ(List().lst->count(), 2);
    const QPoint intro = *Doc().GetCheckpointXY(0);
    EXPECT_EQ(List().lst->item(0)->text(),
              QStringLiteral("(X:%1,Y:%2) Name:'intro' Tag:''").arg(intro.x()).arg(intro.y()));
    EXPECT_EQ(List().lst->item(1)->text(),
              QStringLiteral("(X:%1,Y:%2) Name:'late' Tag:'end tag'").arg(late.x()).arg(late.y()));
    // No row is chosen when the list opens, so there is nowhere to go yet.
    EXPECT_FALSE(List().Button1->isEnabled());
    List().lst->setCurrentRow(1);
    EXPECT_TRUE(List().Button1->isEnabled());
    List().Button1->click();
  });
  // The view scrolls until the checkpoint is at its top, but not past the end of the document.
  // With the checkpoint at y 900 and a scroll maximum of 700, the result is 700.
  EXPECT_EQ(Edit()->VScrollPos(), std::min(late.y(), Edit()->verticalScrollBar()->maximum()));
}

TEST_F(ItemCommandsTest, WithoutCheckpointsTheListIsEmptyAndGoToStaysDisabled) {
  Doc().AddNL(QStringLiteral("text"), 0, 0);
  Loaded();
  // The callback leaves the dialog open on purpose; WithDialog rejects it, and the view must not
  // have moved afterwards.
  WithDialog([&] { main_.mitCheckpointList->trigger(); }, [&](QDialog&) {
    EXPECT_EQ(List().lst->count(), 0);
    EXPECT_FALSE(List().Button1->isEnabled());
  });
  EXPECT_EQ(Edit()->VScrollPos(), 0);
}

TEST_F(ItemCommandsTest, CheckpointsAreDrawnInTheCheckpointColour) {
  Doc().AddNL(QStringLiteral("plain"), 0, 0);
  Doc().AddNL(QStringLiteral("marked"), 0, 0);
  Doc().SetCheckpointInfo(1, QString(), QStringLiteral("cp"), false);
  Loaded();
  const QImage shot = Edit()->viewport()->grab().toImage();
  // Used without a scroll correction, because the two short lines fit in the window and the view
  // stands at its top.
  const QRect marked = *Doc().GetItemRect(1);
  const QColor lime = QColor(0, 255, 0);
  int limeOnLine = 0, limeElsewhere = 0;
  for (int x = 0; x < shot.width(); ++x) {
    for (int y = 0; y < shot.height(); ++y) {
      // Pixels must match exactly. The conditional below yields one of the two counters itself, so
      // the increment lands on the row at the item's top edge or on the count for the rest of the
      // picture.
      if (shot.pixelColor(x, y) != lime) continue;
      (y == marked.top() ? limeOnLine : limeElsewhere)++;
    }
  }
  // More than ten pixels in that row mean a drawn line rather than a stray dot. The zero that
  // follows shows that the item without a checkpoint gets no line.
  EXPECT_GT(limeOnLine, 10);
  EXPECT_EQ(limeElsewhere, 0);
}

// ================================================================ hyperlinks

class HyperlinkTest : public ItemCommandsTest {
 protected:
  // "see " + link + " end"; the link is item 1.
  void LoadLink(const QString& tag) {
    Doc().AddNL(QStringLiteral("see "), 0, 0);
    // Paragraph number -1 continues the current paragraph, so the three texts stand on one line
    // but remain separate items.
    Doc().AddNL(QStringLiteral("the link"), kJumpStyle, -1);
    Doc().AddNL(QStringLiteral(" end"), 0, -1);
    Doc().SetItemTag(1, tag);
    Loaded();
  }
  // Counts the pure red pixels inside the link's box. Blended edge pixels of the letters do not
  // match, so the result is good for telling none from some, not for measuring the text.
  int RedPixelsOfLink() {
    const QImage shot = Edit()->viewport()->grab().toImage();
    int red = 0;
    // The picture shows the viewport, so the box is moved from document coordinates by the scroll
    // position. The right and bottom of a QRect belong to it, hence the inclusive loops.
    const QRect box = Doc().GetItemRect(1)->translated(-Edit()->HPos(), -Edit()->VScrollPos());
    for (int x = box.left(); x <= box.right(); ++x)
      for (int y = box.top(); y <= box.bottom(); ++y) red += shot.pixelColor(x, y) == QColor(255, 0, 0);
    return red;
  }
};

TEST_F(HyperlinkTest, HoverShowsTheTagInTheStatusLineAndLeavingClearsIt) {
  LoadLink(QStringLiteral("http://example.org/a"));
  MouseMove(ItemCenter(1));
  EXPECT_EQ(main_.StatusBar1->currentMessage(), QStringLiteral("Tag of clicked hyperlink is 'http://example.org/a'"));
  // Jump numbers start at 0, and this document has a single link.
  EXPECT_EQ(Edit()->GetJumpPointId(Edit()->HoveredJump()), 0);
  MouseMove(ItemCenter(0));
  EXPECT_EQ(main_.StatusBar1->currentMessage(), QString());
  // The mouse goes back onto the link first, so that the leave event has a message to clear.
  MouseMove(ItemCenter(1));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Edit()->viewport(), &leave);
  EXPECT_EQ(main_.StatusBar1->currentMessage(), QString());
}

TEST_F(HyperlinkTest, ControlClickShowsTheTagAndAPlainClickPlacesTheCaret) {
  LoadLink(QStringLiteral("target"));
  // While editing, a click without Ctrl belongs to the caret, so no message box may come up.
  const auto plain = CatchMessage([&] { Click(ItemCenter(1)); });
  EXPECT_FALSE(plain.Shown);
  EXPECT_EQ(Edit()->CurItemNo(), 1);
  EXPECT_EQ(Edit()->viewport()->cursor().shape(), Qt::IBeamCursor);

  // The cursor shape is decided on a mouse move, so the move is sent again with Ctrl held before
  // the shape is checked.
  MouseMove(ItemCenter(1), Qt::ControlModifier);
  EXPECT_EQ(Edit()->viewport()->cursor().shape(), Qt::PointingHandCursor);
  const auto jump = CatchMessage([&] { Click(ItemCenter(1), Qt::ControlModifier); });
  ASSERT_TRUE(jump.Shown);
  EXPECT_EQ(jump.Text, QStringLiteral("Tag of clicked hyperlink is 'target'"));
  EXPECT_EQ(jump.Caption, QStringLiteral("Hypertext Click"));
  EXPECT_EQ(jump.Icon, QMessageBox::Information);
}

TEST_F(HyperlinkTest, ALinkWithoutTagShowsNothingBetweenTheApostrophes) {
  LoadLink(QString());
  main_.mitReadOnly->trigger();  // read-only: a plain click follows links
  const auto jump = CatchMessage([&] { Click(ItemCenter(1)); });
  ASSERT_TRUE(jump.Shown);
  EXPECT_EQ(jump.Text, QStringLiteral("Tag of clicked hyperlink is ''"));
}

TEST_F(HyperlinkTest, ALinkThatAClickWouldFollowIsDrawnInTheHoverColour) {
  LoadLink(QStringLiteral("x"));
  MouseMove(ItemCenter(1));
  EXPECT_EQ(RedPixelsOfLink(), 0);  // editing without Ctrl: the green of the style
  MouseMove(ItemCenter(1), Qt::ControlModifier);
  EXPECT_GT(RedPixelsOfLink(), 0);  // the style sheet's hover colour
  MouseMove(ItemCenter(0), Qt::ControlModifier);
  EXPECT_EQ(RedPixelsOfLink(), 0);
}

TEST_F(HyperlinkTest, LinksInsideTableCellsAreNumberedWhereTheirTableStands) {
  // The links are numbered in reading order across the table: 0 is the first line, 1 the link in
  // the cell, 2 the line after the table.
  Doc().AddNL(QStringLiteral("before"), kJumpStyle, 0);
  Doc().SetItemTag(0, QStringLiteral("first"));
  auto table = std::make_unique<TRVTableItemInfo>(1, 2, Doc().GetRVStyle());
  table->GetCells(0, 1)->AddNL(QStringLiteral("cell link"), kJumpStyle, 0);
  table->GetCells(0, 1)->SetItemTag(0, QStringLiteral("in cell"));
  // The pointer is fetched before the table is moved into the document. The move hands over
  // ownership without relocating the table, so the pointer still identifies the cell later.
  TRVTableCellData* cell = table->GetCells(0, 1);
  Doc().AddItem(QString(), std::move(table));
  Doc().AddNL(QStringLiteral("after"), kJumpStyle, 0);
  Doc().SetItemTag(2, QStringLiteral("last"));
  Loaded();
  const TRVJumpPoint inCell = Edit()->GetJumpPointLocation(1);
  EXPECT_EQ(inCell.Data, cell);
  // ItemNo counts within the data that holds the link. It is 0 because the link is the first item
  // of its cell, although the table is item 1 of the document.
  EXPECT_EQ(inCell.ItemNo, 0);
  EXPECT_EQ(Edit()->GetJumpPointLocation(2).ItemNo, 2);
  // Three links have the numbers 0 to 2, so 3 is the first number without one and gives an invalid
  // location.
  EXPECT_FALSE(Edit()->GetJumpPointLocation(3).IsValid());
  // The mouse over the cell's link finds it through the table.
  const QRect tableBox = *Doc().GetItemRect(1);
  // Sweeps the mouse along the middle of the one-row table in steps of two pixels until the status
  // line names the link, so the test needs no knowledge of cell widths or padding.
  bool found = false;
  for (int x = tableBox.left(); x < tableBox.right() && !found; x += 2) {
    MouseMove(QPoint(x, tableBox.center().y()) - QPoint(Edit()->HPos(), Edit()->VScrollPos()));
    found = main_.StatusBar1->currentMessage() == QStringLiteral("Tag of clicked hyperlink is 'in cell'");
  }
  EXPECT_TRUE(found);
}

// ================================================================ item properties

TEST_F(ItemCommandsTest, TextShowsItsTextAndOKChangesOnlyTheTag) {
  Doc().AddNL(QStringLiteral("Some words"), 0, 0);
  Doc().SetItemTag(0, QStringLiteral("old"));
  Loaded();
  Caret(0, 3);
  WithDialog([&] { main_.mitEditProps->trigger(); }, [&](QDialog&) {
    EXPECT_TRUE(Prop().PageControl1->isVisible());
    EXPECT_EQ(Prop().PageControl1->currentWidget(), Prop().tsText);
    // Compares each tab's visibility with whether it is the text page, so a wrongly shown page
    // fails as well as a hidden text page.
    for (int i = 0; i < Prop().PageControl1->count(); ++i)
      EXPECT_EQ(Prop().PageControl1->isTabVisible(i), Prop().PageControl1->widget(i) == Prop().tsText);
    EXPECT_EQ(Prop().lblText->text(), QStringLiteral("Some words"));
    EXPECT_EQ(Prop().txtName->text(), QStringLiteral("(not available for text)"));
    EXPECT_FALSE(Prop().txtName->isEnabled());
    EXPECT_EQ(Prop().txtTag->text(), QStringLiteral("old"));
    Prop().txtTag->setText(QStringLiteral("new"));
    Prop().btnOk->click();
  });
  EXPECT_EQ(Doc().GetItemTag(0), QStringLiteral("new"));
  EXPECT_EQ(Doc().GetItemText(0), QStringLiteral("Some words"));
  EXPECT_EQ(UndoCaption(), QStringLiteral("Undo tag modification"));

  // An empty tag box removes the tag.
  WithDialog([&] { main_.mitEditProp1->trigger(); }, [&](QDialog&) {
    Prop().txtTag->clear();
    Prop().btnOk->click();
  });
  EXPECT_TRUE(Doc().GetItemTag(0).isNull());
}

TEST_F(ItemCommandsTest, ATableShowsNoPageAndOKChangesNameAndTagInOneUndoStep) {
  Doc().AddNL(QStringLiteral("above"), 0, 0);
  Doc().AddItem(QStringLiteral("grid"), std::make_unique<TRVTableItemInfo>(2, 2, Doc().GetRVStyle()));
  Loaded();
  Caret(1, 1);
  // Makes sure the caret position selects the table as the current item; otherwise the dialog
  // would describe something else.
  ASSERT_EQ(Edit()->GetCurItemStyle(), rvsTable);
  WithDialog([&] { main_.mitEditProps->trigger(); }, [&](QDialog&) {
    EXPECT_FALSE(Prop().PageControl1->isVisible());
    EXPECT_TRUE(Prop().txtName->isEnabled());
    EXPECT_EQ(Prop().txtName->text(), QStringLiteral("grid"));
    EXPECT_EQ(Prop().txtTag->text(), QString());
    Prop().txtName->setText(QStringLiteral("prices"));
    Prop().txtTag->setText(QStringLiteral("t"));
    Prop().btnOk->click();
  });
  EXPECT_EQ(Doc().GetItemText(1), QStringLiteral("prices"));
  EXPECT_EQ(Doc().GetItemTag(1), QStringLiteral("t"));
  EXPECT_EQ(UndoCaption(), QStringLiteral("Undo modifying"));
  // One undo has to bring back both name and tag, which shows that OK grouped the two changes.
  Edit()->Undo();
  EXPECT_EQ(Doc().GetItemText(1), QStringLiteral("grid"));
  EXPECT_TRUE(Doc().GetItemTag(1).isNull());
  // A caption with nothing after the space means no step is left to undo. Building the document
  // directly did not record any.
  EXPECT_EQ(UndoCaption(), QStringLiteral("Undo "));
  Edit()->Redo();
  EXPECT_EQ(Doc().GetItemText(1), QStringLiteral("prices"));
  EXPECT_EQ(Doc().GetItemTag(1), QStringLiteral("t"));
}

// One row of the table below. The break starts 3 wide in the given colour; the row says which
// colour item the dialog shows, what the user picks and types, and what the break must hold after
// OK.
struct BreakCase {
  const char* name;
  graphics::TColor color;  // before
  int shownIndex;          // rgBreakColor when shown
  // -1 is already taken, as it stands for no chosen item, so leaving the choice alone needs a
  // value of its own.
  int chooseIndex;         // -2: leave the choice as shown
  const char* width;       // typed into the width box
  graphics::TColor expectedColor;
  int expectedWidth;
};

// The parameter interface is added beside the shared fixture, so the break tests keep its window,
// dialogs and helpers.
class BreakPropertiesTest : public ItemCommandsTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(BreakPropertiesTest, ShowsAndWritesColourAndOneByteWidth) {
  const BreakCase& c = GetParam();
  Doc().AddNL(QStringLiteral("text"), 0, 0);
  Doc().AddBreak(3, rvbsRectangle, c.color);
  Doc().SetItemTag(1, QStringLiteral("line"));
  Loaded();
  Caret(1, 1);
  WithDialog([&] { main_.mitEditProps->trigger(); }, [&](QDialog&) {
    EXPECT_EQ(Prop().PageControl1->currentWidget(), Prop().tsBreak);
    EXPECT_EQ(Prop().txtBreakWidth->text(), QStringLiteral("3"));
    EXPECT_EQ(Prop().rgBreakColor->ItemIndex(), c.shownIndex);
    EXPECT_EQ(Prop().txtName->text(), QStringLiteral("(not available for breaks)"));
    EXPECT_FALSE(Prop().txtName->isEnabled());
    if (c.chooseIndex != -2) Prop().rgBreakColor->SetItemIndex(c.chooseIndex);
    Prop().txtBreakWidth->setText(QString::fromLatin1(c.width));
    Prop().btnOk->click();
  });
  // The caret has not moved from the break, so this reads back the item the dialog has just
  // written.
  const auto info = Edit()->GetCurrentBreakInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Color, c.expectedColor);
  EXPECT_EQ(info->Width, c.expectedWidth);
  // Style and tag were not touched in the dialog and must come through OK unchanged.
  EXPECT_EQ(info->Style, rvbsRectangle);
  EXPECT_EQ(info->Tag, QStringLiteral("line"));
}

// The width keeps its low byte: 255 still fits, while 300 is 256 + 44 and leaves 44. Text that is
// not a number gives 1. Yellow matches no colour item, so the dialog shows -1, and OK with that
// choice leaves the colour as it was.
INSTANTIATE_TEST_SUITE_P(
    Breaks, BreakPropertiesTest,
    ::testing::Values(BreakCase{"RedToNormal", graphics::clRed, 1, 0, "5", graphics::clNone, 5},
                      BreakCase{"NoneToBlue", graphics::clNone, 0, 3, "255", graphics::clBlue, 255},
                      BreakCase{"WidthKeepsItsLowByte", graphics::clBlue, 3, -2, "300", graphics::clBlue, 44},
                      BreakCase{"WidthNotANumberIsOne", graphics::clRed, 1, -2, "wide", graphics::clRed, 1},
                      // A colour without an item chooses none, and OK keeps it.
                      BreakCase{"OtherColourIsKept", graphics::clYellow, -1, -2, "3", graphics::clYellow, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemCommandsTest, AHotSpotShowsItsImageAndOKSetsBothImages) {
  Doc().AddNL(QStringLiteral("x"), 0, 0);
  // The two numbers are the normal image, 4, and the image under the mouse, 6.
  Doc().AddHotspotEx(QStringLiteral("spot"), 4, 6, nullptr, -1);
  Loaded();
  Caret(1, 1);
  WithDialog([&] { main_.mitEditProps->trigger(); }, [&](QDialog&) {
    EXPECT_EQ(Prop().PageControl1->currentWidget(), Prop().tsHotspot);
    EXPECT_EQ(Prop().rgHotspot->ItemIndex(), 1);  // "Add Text"
    EXPECT_EQ(Prop().txtName->text(), QStringLiteral("spot"));
    Prop().rgHotspot->SetItemIndex(0);
    Prop().txtName->setText(QStringLiteral("renamed"));
    Prop().btnOk->click();
  });
  const auto info = Edit()->GetCurrentBulletInfo();
  ASSERT_TRUE(info);
  // One choice sets both images: image 4 was shown as item 1, and picking item 0 stores image 3
  // with hot image 5.
  EXPECT_EQ(info->ImageIndex, 3);
  EXPECT_EQ(info->HotImageIndex, 5);
  EXPECT_EQ(info->Name, QStringLiteral("renamed"));
  EXPECT_EQ(Doc().GetItemStyle(1), rvsHotspot);
}

TEST_F(ItemCommandsTest, ABulletShowsItsImageAndOKChangesIt) {
  Doc().AddNL(QStringLiteral("x"), 0, 0);
  Doc().AddBulletEx(QStringLiteral("dot"), 2, nullptr, -1);
  Loaded();
  Caret(1, 1);
  WithDialog([&] { main_.mitEditProps->trigger(); }, [&](QDialog&) {
    EXPECT_EQ(Prop().PageControl1->currentWidget(), Prop().tsBullet);
    // Unlike the hotspot page, the item number here equals the image number: image 2 shows as item
    // 2, and picking item 1 stores image 1.
    EXPECT_EQ(Prop().rgBullet->ItemIndex(), 2);
    Prop().rgBullet->SetItemIndex(1);
    Prop().txtTag->setText(QStringLiteral("b"));
    Prop().btnOk->click();
  });
  EXPECT_EQ(Edit()->GetCurrentBulletInfo()->ImageIndex, 1);
  EXPECT_EQ(Doc().GetItemTag(1), QStringLiteral("b"));
  EXPECT_EQ(Doc().GetItemText(1), QStringLiteral("dot"));
}

TEST_F(ItemCommandsTest, AControlWidthThatIsNoNumberKeepsTheWidthAndOneUndoStepRestoresAll) {
  Doc().AddNL(QStringLiteral("x"), 0, 0);
  // Class and size are left at their defaults, which the dialog then shows as TButton, 75 by 25.
  TRVControl control;
  control.Caption = QStringLiteral("Run");
  Doc().AddControlEx(QStringLiteral("button"), control, -1);
  Loaded();
  Caret(1, 1);
  WithDialog([&] { main_.mitEditProps->trigger(); }, [&](QDialog&) {
    EXPECT_EQ(Prop().PageControl1->currentWidget(), Prop().tsComponent);
    EXPECT_EQ(Prop().lblComponent->text(), QStringLiteral("TButton"));
    EXPECT_EQ(Prop().txtWidth->text(), QStringLiteral("75"));
    EXPECT_EQ(Prop().txtHeight->text(), QStringLiteral("25"));
    EXPECT_EQ(Prop().rgCtrlVAlign->ItemIndex(), 0);
    // Text that is no number keeps the old 75 here, whereas the width of a break falls back to 1.
    // The valid height beside it must still be taken.
    Prop().txtWidth->setText(QStringLiteral("wide"));
    Prop().txtHeight->setText(QStringLiteral("40"));
    Prop().rgCtrlVAlign->SetItemIndex(1);
    Prop().txtName->setText(QStringLiteral("go"));
    Prop().btnOk->click();
  });
  auto info = Edit()->GetCurrentControlInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Control.Width, 75);
  EXPECT_EQ(info->Control.Height, 40);
  EXPECT_EQ(info->VAlign, rvvaMiddle);
  EXPECT_EQ(info->Name, QStringLiteral("go"));
  Edit()->Undo();
  // Read again after the undo, so that the checks see the restored item and not the earlier
  // result.
  info = Edit()->GetCurrentControlInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Control.Height, 25);
  EXPECT_EQ(info->VAlign, rvvaBaseline);
  EXPECT_EQ(info->Name, QStringLiteral("button"));
  // Size, alignment and name came back with a single undo, and no further step may remain.
  EXPECT_EQ(UndoCaption(), QStringLiteral("Undo "));
}

class PicturePropertiesTest : public ItemCommandsTest {
 protected:
  // Runs after the base constructor, so window and editor exist. The document gets an 8 by 4 red
  // picture as item 1, and the blue replacement is 20 wide, so width and colour tell the two
  // apart.
  PicturePropertiesTest() {
    QImage red(8, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    Doc().AddNL(QStringLiteral("x"), 0, 0);
    Doc().AddPictureEx(QStringLiteral("pic"), red, -1, rvvaMiddle);
    Loaded();
    Caret(1, 1);
    QImage blue(20, 10, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    bluePath_ = dir_.filePath(QStringLiteral("blue.bmp"));
    blue.save(bluePath_);
    brokenPath_ = dir_.filePath(QStringLiteral("broken.jpg"));
    // The name fits the picture filter but the content is plain text, so loading it must fail. The
    // local QFile closes at the end of the constructor, which puts the text on disk before the
    // test runs.
    QFile broken(brokenPath_);
    broken.open(QIODevice::WriteOnly);
    broken.write("not a picture");
  }
  // The next "Change..." picks this file.
  void Pick(const QString& fileName) {
    // The file name is captured by value because the hook is called later, when the dialog's
    // button is clicked. The request is kept so that a test can check its title and filters.
    app::TDocumentFileDialog::Override() = [this, fileName](QWidget*, const app::DocumentFileRequest& request) {
      request_ = request;
      return std::optional<app::DocumentFileChoice>({fileName, 1});
    };
  }
  QTemporaryDir dir_;
  QString bluePath_, brokenPath_;
  app::DocumentFileRequest request_;
};

TEST_F(PicturePropertiesTest, ChangeShowsTheNewPictureAndOKPutsItInTheDocument) {
  WithDialog([&] { main_.mitEditProps->trigger(); }, [&](QDialog&) {
    EXPECT_EQ(Prop().PageControl1->currentWidget(), Prop().tsPicture);
    EXPECT_EQ(Prop().rgPicVAlign->ItemIndex(), 1);
    // The original picture is held as a plain image, with no Graphic. A file loaded through the
    // button arrives as a Graphic, which is how the tests know which of the two is in place.
    EXPECT_EQ(Prop().Image1->Image().pixelColor(0, 0), QColor(Qt::red));
    Pick(bluePath_);
    Prop().btnChangePicture->click();
    ASSERT_NE(Prop().Image1->Graphic(), nullptr);
    EXPECT_EQ(Prop().Image1->Graphic()->Width(), 20);
    Prop().rgPicVAlign->SetItemIndex(0);
    Prop().btnOk->click();
  });
  EXPECT_EQ(request_.title, QStringLiteral("Changing Image"));
  EXPECT_EQ(request_.filters, QStringList({QStringLiteral("Graphics(*.bmp;*.wmf;*.ico;*.jpg)|*.bmp;*.wmf;*.ico;*.jpg"),
                                           QStringLiteral("All(*.*)|*.*")}));
  const auto* picture = dynamic_cast<const TRVGraphicItemInfo*>(Doc().GetItem(1));
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(picture->Graphic, nullptr);
  EXPECT_EQ(picture->Graphic->Width(), 20);
  EXPECT_EQ(picture->Align, rvvaBaseline);
  EXPECT_EQ(Doc().GetItemText(1), QStringLiteral("pic"));
  Edit()->Undo();
  // A null Graphic means the item is back to the plain red image it was built with.
  EXPECT_EQ(static_cast<const TRVGraphicItemInfo*>(Doc().GetItem(1))->Graphic, nullptr);
}

TEST_F(PicturePropertiesTest, CancelAfterChangeLeavesTheDocumentUntouched) {
  WithDialog([&] { main_.mitEditProps->trigger(); }, [&](QDialog&) {
    Pick(bluePath_);
    Prop().btnChangePicture->click();
    Prop().btnCancel->click();
  });
  const auto* picture = static_cast<const TRVGraphicItemInfo*>(Doc().GetItem(1));
  EXPECT_EQ(picture->Graphic, nullptr);
  // The new picture reached the dialog's preview, but the document still holds the one that is 8
  // wide, not the 20 wide replacement.
  EXPECT_EQ(picture->Image.width(), 8);
  EXPECT_EQ(UndoCaption(), QStringLiteral("Undo "));
}

TEST_F(PicturePropertiesTest, AnUnreadableFileIsReportedByNameAndTheDialogStaysOpen) {
  QString reported;
  // Takes the error text in place of a message box, which would wait for a user while the
  // properties dialog is open.
  app::LumentileApplication::ExceptionSink() = [&](const QString& message) { reported = message; };
  WithDialog([&] { main_.mitEditProps->trigger(); }, [&](QDialog& dialog) {
    Pick(brokenPath_);
    Prop().btnChangePicture->click();
    // The failed load must not close the dialog or replace the preview, which still shows the red
    // picture. WithDialog closes the dialog afterwards.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Prop().Image1->Image().pixelColor(0, 0), QColor(Qt::red));
  });
  EXPECT_TRUE(reported.contains(brokenPath_)) << reported.toStdString();
}

}  // namespace
