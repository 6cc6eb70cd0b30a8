// Selecting with the mouse as word processors do: a double click takes the word, a third click
// soon after at the same place the whole paragraph.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "AppTestSupport.h"
#include "app/AppWindows.h"
#include "app/MainWindow.h"
#include "richdoc/widget/RichDocEdit.h"

namespace {

using apptest::Key;
using apptest::Type;

class ClickSelectionTest : public ::testing::Test {
 protected:
  ClickSelectionTest() : main_(*windows_.Form1) {
    main_.show();
    Edit()->setFocus();
  }
  richdoc::TRichDocEdit* Edit() { return main_.RichDocEdit1; }
  void Mouse(QEvent::Type type, QPoint at) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, Edit()->viewport()->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(Edit()->viewport(), &event);
  }
  void Clicks(QPoint at, int count) {
    for (int i = 0; i < count; ++i) {
      Mouse(i == 1 ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, at);
      Mouse(QEvent::MouseButtonRelease, at);
    }
  }
  // A point inside the word "four" of the second paragraph.
  QPoint InFour() {
    Key(Edit(), Qt::Key_Home, Qt::ControlModifier);
    Key(Edit(), Qt::Key_Down);
    Key(Edit(), Qt::Key_Home);
    for (int i = 0; i < 8; ++i) Key(Edit(), Qt::Key_Right);
    return Edit()->CaretRect()->center();
  }

  app::AppWindows windows_;
  app::MainWindow& main_;
};

TEST_F(ClickSelectionTest, DoubleClickTakesTheWordTripleClickTheParagraph) {
  main_.mitClear->trigger();
  Type(Edit(), QStringLiteral("one two"));
  Key(Edit(), Qt::Key_Return);
  Type(Edit(), QStringLiteral("three four five"));
  Key(Edit(), Qt::Key_Return);
  Type(Edit(), QStringLiteral("six"));
  const QPoint at = InFour();
  Clicks(at, 2);
  EXPECT_EQ(Edit()->ActiveEditor().GetSelText().trimmed(), QStringLiteral("four"));
  Clicks(at, 3);
  EXPECT_EQ(Edit()->ActiveEditor().GetSelText(), QStringLiteral("three four five"));
  // A single click afterwards only places the caret again.
  Clicks(at, 1);
  EXPECT_FALSE(Edit()->ActiveEditor().HasSelection());
}

}  // namespace
