#pragma once
// A fixture for tests of tables in the main window: the window shown with the keyboard focus
// in its editor, the first table of the document, and mouse events on the editor's viewport.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QRect>

#include "app/AppWindows.h"
#include "app/MainWindow.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/widget/RichDocEdit.h"

namespace apptest {

class TableWindowTest : public ::testing::Test {
 protected:
  TableWindowTest() : main_(*windows_.Form1) {
    main_.show();
    Edit()->setFocus();
  }

  richdoc::TRichDocEdit* Edit() { return main_.RichDocEdit1; }
  richdoc::TRVDocument& Doc() { return Edit()->Document(); }
  // The item number of the document's first table, -1 when it has none.
  int TableItem() {
    for (int i = 0; i < Doc().Count(); ++i)
      if (dynamic_cast<richdoc::TRVTableItemInfo*>(Doc().GetItem(i))) return i;
    return -1;
  }
  richdoc::TRVTableItemInfo* Table() {
    const int itemNo = TableItem();
    return itemNo < 0 ? nullptr : static_cast<richdoc::TRVTableItemInfo*>(Doc().GetItem(itemNo));
  }
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* viewport = Edit()->viewport();
    QMouseEvent event(type, at, viewport->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, modifiers);
    QApplication::sendEvent(viewport, &event);
  }
  // Where cell (row, col) of the first table stands in the viewport.
  QRect CellRect(int row, int col) {
    const auto rect = Edit()->CellRect(TableItem(), row, col);
    EXPECT_TRUE(rect.has_value()) << row << "," << col;
    return rect.value_or(QRect());
  }

  app::AppWindows windows_;
  app::MainWindow& main_;
};

}  // namespace apptest
