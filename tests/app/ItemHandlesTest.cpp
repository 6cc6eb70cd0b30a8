// Pictures and controls as a word processor treats them: a click selects one and shows eight
// handles; dragging a handle resizes it (corners keep the proportions unless Shift is held)
// as one undo step that RTF and RVF saves keep; Delete and Backspace remove it, typing
// replaces it, Left and Right leave it; copying puts it on the clipboard as a PNG too. The
// mouse goes where the desktop would send it: to the topmost widget under the point.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include "AppTestSupport.h"
#include "app/AppWindows.h"
#include "app/MainWindow.h"
#include "richdoc/model/RVControlItem.h"
#include "richdoc/model/RVPictureItems.h"
#include "richdoc/widget/RichDocEdit.h"
#include "rtf/builder/RVDocumentFiles.h"

namespace {

using apptest::Key;
using apptest::PlainText;
using apptest::Type;
using richdoc::TRVGraphicItemInfo;

constexpr int kPictureItem = 1;  // "ab", the picture, "cd"
const QSize kPictureSize(40, 20);

class ItemHandlesTest : public ::testing::Test {
 protected:
  ItemHandlesTest() : main_(*windows_.Form1) {
    main_.resize(640, 480);
    main_.show();
    Edit()->setFocus();
    main_.mitClear->trigger();
    Type(Edit(), QStringLiteral("ab"));
    QImage image(kPictureSize, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 40));
    Edit()->InsertItem(std::make_unique<TRVGraphicItemInfo>(image));
    Type(Edit(), QStringLiteral("cd"));
  }

  richdoc::TRichDocEdit* Edit() { return main_.RichDocEdit1; }
  richdoc::TRVDocument& Doc() { return Edit()->Document(); }
  const TRVGraphicItemInfo* Picture() { return dynamic_cast<const TRVGraphicItemInfo*>(Doc().GetItem(kPictureItem)); }
  QRect PictureRect() { return *Edit()->ItemRect({{}, kPictureItem}); }

  // A mouse event at a point of the viewport, sent to the widget a real click there reaches.
  void Mouse(QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* viewport = Edit()->viewport();
    if (type == QEvent::MouseButtonPress) {
      QWidget* child = viewport->childAt(at);
      grabbed_ = child ? child : viewport;
    }
    QWidget* target = grabbed_ ? grabbed_.data() : viewport;
    const QPoint local = target->mapFrom(viewport, at);
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, viewport->mapToGlobal(at), Qt::LeftButton, buttons, modifiers);
    QApplication::sendEvent(target, &event);
    if (type == QEvent::MouseButtonRelease) grabbed_ = nullptr;
  }
  void Click(QPoint at) {
    Mouse(QEvent::MouseButtonPress, at);
    Mouse(QEvent::MouseButtonRelease, at);
  }
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Mouse(QEvent::MouseButtonPress, from, modifiers);
    Mouse(QEvent::MouseMove, (from + to) / 2, modifiers);
    Mouse(QEvent::MouseMove, to, modifiers);
    Mouse(QEvent::MouseButtonRelease, to, modifiers);
  }
  QWidget* Handles() { return Edit()->viewport()->findChild<QWidget*>(QStringLiteral("itemHandles")); }
  bool PictureSelected() {
    const auto item = Edit()->SelectedItem();
    return item && !item->Cell.IsValid() && item->ItemNo == kPictureItem;
  }

  app::AppWindows windows_;
  app::MainWindow& main_;
  QPointer<QWidget> grabbed_;
};

TEST_F(ItemHandlesTest, AClickSelectsThePictureWithEightHandlesAndAClickOnTextLeavesIt) {
  EXPECT_FALSE(Edit()->SelectedItem());
  EXPECT_TRUE(Edit()->HandleRects().empty());
  const QRect box = PictureRect();
  Click(box.center());
  ASSERT_TRUE(PictureSelected());
  const std::vector<QRect> handles = Edit()->HandleRects();
  ASSERT_EQ(handles.size(), 8u);
  EXPECT_EQ(handles[0].center(), box.topLeft());
  EXPECT_EQ(handles[4].center(), box.bottomRight());
  EXPECT_EQ(handles[3].center(), QPoint(box.right(), (box.top() + box.bottom()) / 2));
  // The handles are on top: a press there reaches them, not the text.
  ASSERT_NE(Handles(), nullptr);
  EXPECT_TRUE(Handles()->isVisible());
  for (const QRect& handle : handles) EXPECT_EQ(Edit()->viewport()->childAt(handle.center()), Handles());
  EXPECT_EQ(Edit()->viewport()->childAt(box.center()), nullptr);
  // Dragging the mouse after the click on the picture selects no text.
  Drag(box.center(), box.center() + QPoint(60, 0));
  EXPECT_TRUE(PictureSelected());
  // A double click on it keeps it selected (no word selection).
  Mouse(QEvent::MouseButtonDblClick, box.center());
  Mouse(QEvent::MouseButtonRelease, box.center());
  EXPECT_TRUE(PictureSelected());
  // A click beside it, in the text, takes the selection and the handles away.
  Click(QPoint(box.right() + 30, box.center().y()));
  EXPECT_FALSE(Edit()->ActiveEditor().HasSelection());
  EXPECT_FALSE(Handles()->isVisible());
}

TEST_F(ItemHandlesTest, DraggingAHandleResizesInOneUndoStep) {
  const struct {
    int handle;
    QPoint by;
    Qt::KeyboardModifiers modifiers;
    QSize expected;
    const char* what;
  } cases[] = {
      {4, {40, 3}, Qt::NoModifier, {80, 40}, "bottom right corner keeps the proportions"},
      {4, {40, 10}, Qt::ShiftModifier, {80, 30}, "Shift frees them"},
      {0, {-20, 0}, Qt::NoModifier, {60, 30}, "top left corner grows up and left"},
      {3, {20, 15}, Qt::NoModifier, {60, 20}, "the right side's handle changes the width only"},
      {5, {7, -10}, Qt::NoModifier, {40, 10}, "the bottom side's handle the height only"},
      {4, {-200, -200}, Qt::ShiftModifier, {4, 4}, "never smaller than 4 pixels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Click(PictureRect().center());
    ASSERT_TRUE(PictureSelected());
    const std::size_t undos = Edit()->Editor().UndoCount();
    const QPoint from = Edit()->HandleRects()[static_cast<size_t>(c.handle)].center();
    EXPECT_EQ(PictureRect().size(), kPictureSize);
    Drag(from, from + c.by, c.modifiers);
    EXPECT_EQ(Picture()->DesiredSize(), c.expected);
    EXPECT_EQ(PictureRect().size(), c.expected);
    EXPECT_EQ(Edit()->Editor().UndoCount(), undos + 1);
    // The picture stays selected, its handles around the new size.
    EXPECT_TRUE(PictureSelected());
    EXPECT_EQ(Edit()->HandleRects()[4].center(), PictureRect().bottomRight());
    Edit()->Undo();
    EXPECT_EQ(Picture()->DesiredSize(), kPictureSize);
    EXPECT_EQ(PlainText(Doc()), QStringLiteral("abcd"));
    EXPECT_EQ(Doc().Count(), 3);
  }
}

TEST_F(ItemHandlesTest, ANewSizeSurvivesRTFAndRVFSaves) {
  Click(PictureRect().center());
  const QPoint from = Edit()->HandleRects()[4].center();
  Drag(from, from + QPoint(20, 0));
  ASSERT_EQ(Picture()->DesiredSize(), QSize(60, 30));
  QTemporaryDir dir;
  for (const char* name : {"sized.rtf", "sized.rvf"}) {
    SCOPED_TRACE(name);
    const QString file = dir.filePath(QString::fromLatin1(name));
    ASSERT_TRUE(rtf::SaveDocument(Doc(), file, rtf::FormatForSaving(file))) << Doc().FileError.toStdString();
    richdoc::TRVDocument again(Edit()->Style());
    ASSERT_TRUE(rtf::LoadDocument(again, file, rtf::FormatForLoading(file)).Ok);
    const TRVGraphicItemInfo* picture = nullptr;
    for (int i = 0; i < again.Count() && !picture; ++i) picture = dynamic_cast<const TRVGraphicItemInfo*>(again.GetItem(i));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->DesiredSize(), QSize(60, 30));
  }
}

TEST_F(ItemHandlesTest, DeleteOrBackspaceRemovesTheSelectedPictureInOneUndoStep) {
  for (const int key : {Qt::Key_Delete, Qt::Key_Backspace}) {
    SCOPED_TRACE(key);
    Click(PictureRect().center());
    const std::size_t undos = Edit()->Editor().UndoCount();
    Key(Edit(), key);
    EXPECT_EQ(PlainText(Doc()), QStringLiteral("abcd"));
    EXPECT_EQ(Doc().Count(), 2);
    EXPECT_EQ(Edit()->Editor().UndoCount(), undos + 1);
    EXPECT_FALSE(Handles()->isVisible());
    Key(Edit(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_NE(Picture(), nullptr);
    EXPECT_EQ(Picture()->DesiredSize(), kPictureSize);
  }
}

TEST_F(ItemHandlesTest, TypingReplacesThePictureAndLeftOrRightLeaveIt) {
  // Right: after the picture; Left: before it; typing there shows where the caret went.
  const struct {
    int key;
    const char* text;
  } cases[] = {{Qt::Key_Right, "ab?Xcd"}, {Qt::Key_Left, "abX?cd"}, {0, "abXcd"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Click(PictureRect().center());
    ASSERT_TRUE(PictureSelected());
    if (c.key) {
      Key(Edit(), c.key);
      EXPECT_FALSE(Edit()->ActiveEditor().HasSelection());
      EXPECT_FALSE(Handles()->isVisible());
    }
    Type(Edit(), QStringLiteral("X"));
    QString text;
    for (int i = 0; i < Doc().Count(); ++i)
      text += Doc().GetItemStyle(i) == richdoc::rvsPicture ? QStringLiteral("?") : Doc().GetItemText(i);
    EXPECT_EQ(text, QString::fromLatin1(c.text));
    while (Edit()->Editor().UndoCount() > 0 && PlainText(Doc()) != QStringLiteral("abcd")) Edit()->Undo();
    // Back to "ab", the picture, "cd".
    ASSERT_NE(Picture(), nullptr);
  }
}

TEST_F(ItemHandlesTest, CopyAndCutPutThePictureOnTheClipboardAsPNG) {
  for (const bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "cut" : "copy");
    QApplication::clipboard()->clear();
    Click(PictureRect().center());
    Key(Edit(), cut ? Qt::Key_X : Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat(QStringLiteral("image/png")));
    const QImage png = QImage::fromData(data->data(QStringLiteral("image/png")), "PNG");
    EXPECT_EQ(png.size(), kPictureSize);
    EXPECT_EQ(png.pixelColor(5, 5), QColor(200, 30, 40));
    // Beside the program's own formats, which paste it back as a picture.
    EXPECT_TRUE(data->hasFormat(richdoc::TRichDocEdit::RVFMimeType()));
    EXPECT_TRUE(data->hasFormat(richdoc::TRichDocEdit::RTFMimeType()));
    EXPECT_EQ(PlainText(Doc()), QStringLiteral("abcd"));
    EXPECT_EQ(Doc().Count(), cut ? 2 : 3);
    if (cut) {
      Key(Edit(), Qt::Key_V, Qt::ControlModifier);
      ASSERT_EQ(Doc().Count(), 3);
      EXPECT_EQ(Doc().GetItemStyle(kPictureItem), richdoc::rvsPicture);
    }
  }
}

TEST_F(ItemHandlesTest, AResizableButtonIsSelectedResizedAndCopiedLikeAPicture) {
  Key(Edit(), Qt::Key_End, Qt::ControlModifier);
  main_.mitButtonComp->trigger();
  const int itemNo = Doc().Count() - 1;
  const auto control = [&] { return dynamic_cast<const richdoc::TRVControlItemInfo*>(Doc().GetItem(itemNo)); };
  ASSERT_NE(control(), nullptr);
  const auto size = [&] { return QSize(control()->Control.Width, control()->Control.Height); };
  const QSize before = size();
  const QRect box = *Edit()->ItemRect({{}, itemNo});
  EXPECT_EQ(box.size(), before);
  // The click reaches the button's own widget, which selects its item.
  ASSERT_NE(qobject_cast<QPushButton*>(Edit()->viewport()->childAt(box.center())), nullptr);
  Click(box.center());
  ASSERT_TRUE(Edit()->SelectedItem());
  EXPECT_EQ(Edit()->SelectedItem()->ItemNo, itemNo);
  QApplication::clipboard()->clear();
  Key(Edit(), Qt::Key_C, Qt::ControlModifier);
  const QImage png = QImage::fromData(QApplication::clipboard()->mimeData()->data(QStringLiteral("image/png")), "PNG");
  EXPECT_EQ(png.size(), before);
  // The right side's handle, above the button's widget, makes it wider.
  const QPoint from = Edit()->HandleRects()[3].center();
  EXPECT_EQ(Edit()->viewport()->childAt(from), Handles());
  Drag(from, from + QPoint(30, 0));
  EXPECT_EQ(size(), before + QSize(30, 0));
  EXPECT_EQ(Edit()->ControlWidget(itemNo)->size(), before + QSize(30, 0));
  Edit()->Undo();
  EXPECT_EQ(size(), before);
  // Read-only: still selected, but the handles resize nothing.
  Click(Edit()->ItemRect({{}, itemNo})->center());
  main_.mitReadOnly->trigger();
  ASSERT_TRUE(Edit()->SelectedItem());
  const QPoint corner = Edit()->HandleRects()[4].center();
  Drag(corner, corner + QPoint(30, 30));
  EXPECT_EQ(size(), before);
  main_.mitReadOnly->trigger();
}

// In a table cell the same: a button inserted there is resizable (the main text's item at
// the caret's number was looked up instead, out of range here), a click selects it or the
// picture beside it in the cell, and a handle resizes it.
TEST_F(ItemHandlesTest, InATableCellPicturesAndButtonsAreSelectedAndResizedThere) {
  Key(Edit(), Qt::Key_End, Qt::ControlModifier);
  Key(Edit(), Qt::Key_Return);
  main_.mitInserttable1Click();
  int table = -1;
  for (int i = 0; i < Doc().Count(); ++i)
    if (Doc().GetItemStyle(i) == richdoc::rvsTable) table = i;
  ASSERT_GE(table, 0);
  Edit()->EditCell(table, 0, 0);
  ASSERT_TRUE(Edit()->EditingCell());
  const richdoc::TRVCellAddress cell = Edit()->ActiveEditor().Cell();
  QImage image(kPictureSize, QImage::Format_RGB32);
  image.fill(Qt::darkBlue);
  Edit()->InsertItem(std::make_unique<TRVGraphicItemInfo>(image));
  const int pictureNo = Edit()->ActiveEditor().Caret().ItemNo;
  EXPECT_NO_THROW(main_.mitButtonComp->trigger());
  const int buttonNo = Edit()->ActiveEditor().Caret().ItemNo;
  const richdoc::TCustomRVData& data = Edit()->ActiveEditor().Data();
  ASSERT_EQ(data.GetItemStyle(buttonNo), richdoc::rvsComponent);
  EXPECT_EQ(data.GetItem(buttonNo)->GetExtraIntProperty(richdoc::rvepResizable), 1);
  EXPECT_EQ(Doc().GetItemStyle(kPictureItem), richdoc::rvsPicture);  // the main text as it was

  // Out of the cell, then a click on the cell's picture selects it in the cell.
  Key(Edit(), Qt::Key_Home, Qt::ControlModifier);
  Click(Edit()->ItemRect({cell, pictureNo})->center());
  ASSERT_TRUE(Edit()->SelectedItem());
  EXPECT_EQ(Edit()->SelectedItem()->Cell, cell);
  EXPECT_EQ(Edit()->SelectedItem()->ItemNo, pictureNo);
  const QPoint corner = Edit()->HandleRects()[4].center();
  Drag(corner, corner + QPoint(20, 0));
  const auto* picture = dynamic_cast<const TRVGraphicItemInfo*>(Edit()->ActiveEditor().Data().GetItem(pictureNo));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->DesiredSize(), QSize(60, 30));

  Click(Edit()->ItemRect({cell, buttonNo})->center());
  ASSERT_TRUE(Edit()->SelectedItem());
  EXPECT_EQ(Edit()->SelectedItem()->ItemNo, buttonNo);
  const auto* button = dynamic_cast<const richdoc::TRVControlItemInfo*>(Edit()->ActiveEditor().Data().GetItem(buttonNo));
  const int width = button->Control.Width;
  const QPoint side = Edit()->HandleRects()[3].center();
  Drag(side, side + QPoint(25, 0));
  button = dynamic_cast<const richdoc::TRVControlItemInfo*>(Edit()->ActiveEditor().Data().GetItem(buttonNo));
  EXPECT_EQ(button->Control.Width, width + 25);
  // Undo and redo keep it resizable.
  Edit()->Undo();
  Edit()->Undo();
  Edit()->Undo();
  Edit()->Redo();
  EXPECT_EQ(Edit()->Document().CellView(table, 0, 0)->Data->GetItem(buttonNo)->GetExtraIntProperty(richdoc::rvepResizable), 1);
}

}  // namespace
