// The main window's commands for the item at the caret: its checkpoint, the list of
// checkpoints, its properties dialog; and what clicking and hovering over a hyperlink does.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

#include "app/AppTexts.h"
#include "app/AppWindows.h"
#include "app/EditorDialogs.h"
#include "app/MainWindow.h"
#include "app/PropFrm.h"
#include "app/Tags.h"
#include "richdoc/widget/RichDocEdit.h"

namespace app {

using richdoc::TRVCheckpointRef;

// The menu bar's entry and its twin in the context menu share one handler. The actions and the
// editor must exist before this runs, so it has to come after CreateMenus.
void MainWindow::ConnectItemCommands() {
  connect(mitEditCheckpoint, &QAction::triggered, this, &MainWindow::mitEditCheckpointClick);
  connect(mitEditCheckpoint1, &QAction::triggered, this, &MainWindow::mitEditCheckpointClick);
  connect(mitCheckpointList, &QAction::triggered, this, &MainWindow::mitCheckpointListClick);
  connect(mitEditProps, &QAction::triggered, this, &MainWindow::mitEditPropsClick);
  connect(mitEditProp1, &QAction::triggered, this, &MainWindow::mitEditPropsClick);
  RichDocEdit1->OnJump = [this](int id) { RichDocEdit1Jump(id); };
  RichDocEdit1->OnRVMouseMove = [this](int id) { RichDocEdit1RVMouseMove(id); };
}

// ---------------------------------------------------------------- checkpoints

void MainWindow::mitEditCheckpointClick() {
  // The dialog object is reused from one call to the next. Both branches below therefore set the
  // same five controls; a control set in only one of them would still show the previous
  // checkpoint.
  CheckpointDialog& dialog = *windows_->frmCP;
  const TRVCheckpointRef checkpoint = RichDocEdit1->GetCurrentCheckpoint();
  if (checkpoint.IsValid()) {
    const richdoc::TRVCheckpointData& info = RichDocEdit1->GetCheckpointInfo(checkpoint);
    dialog.lblStatus->setText(QString::fromLatin1(texts::kEditingCheckpoint) +
                              QString::number(RichDocEdit1->GetCheckpointNo(checkpoint)));
    dialog.txtName->setText(info.Name);
    dialog.txtTag->setText(TagToText(info.Tag, TagsArePChars()));
    dialog.btnOk->setText(QString::fromLatin1(texts::kOk));
    dialog.btnDelete->setEnabled(true);
  } else {
    dialog.lblStatus->setText(QString::fromLatin1(texts::kNoCheckpoint));
    dialog.txtName->clear();
    dialog.txtTag->clear();
    dialog.btnOk->setText(QString::fromLatin1(texts::kAdd));
    dialog.btnDelete->setEnabled(false);
  }
  switch (dialog.exec()) {
    // The same result serves both cases: it changes the checkpoint at the caret or, when there was
    // none, adds one.
    case mrOk:
      RichDocEdit1->SetCurrentCheckpointInfo(TextToTag(dialog.txtTag->text(), TagsArePChars()), dialog.txtName->text(),
                                             false);
      break;
    case mrYes: RichDocEdit1->RemoveCurrentCheckpoint(); break;
    default: break;
  }
}

void MainWindow::mitCheckpointListClick() {
  CheckpointListDialog& dialog = *windows_->frmList;
  dialog.lst->clear();
  // The rows follow the order of this walk, and the row number is later passed to GetCheckpointY
  // as the checkpoint's number. Sorting or filtering the list would scroll to the wrong place.
  for (TRVCheckpointRef cp = RichDocEdit1->GetFirstCheckpoint(); cp.IsValid(); cp = RichDocEdit1->GetNextCheckpoint(cp)) {
    const richdoc::TRVCheckpointData& info = RichDocEdit1->GetCheckpointInfo(cp);
    const QPoint xy = RichDocEdit1->GetCheckpointXY(cp);
    // Name and tag go in through one arg() call, which replaces both places in a single pass. In
    // separate calls, a name containing "%4" would be taken for the tag's place.
    dialog.lst->addItem(QString::fromLatin1(texts::kCheckpointLine)
                            .arg(xy.x())
                            .arg(xy.y())
                            .arg(info.Name, TagToText(info.Tag, TagsArePChars())));
  }
  if (dialog.exec() != mrOk) return;
  const int number = dialog.lst->currentRow();
  // A list can have a current row with nothing selected, so both are checked before scrolling.
  if (number < 0 || dialog.lst->selectedItems().isEmpty()) return;
  RichDocEdit1->ScrollTo(RichDocEdit1->GetCheckpointY(number));
}

// ---------------------------------------------------------------- hyperlinks

QString MainWindow::HyperlinkText(int id) const {
  const richdoc::TRVJumpPoint jump = RichDocEdit1->GetJumpPointLocation(id);
  // An id that leads to no item gives an empty tag instead of reading through an invalid jump
  // point.
  const richdoc::TRVTag tag = jump.IsValid() ? jump.Data->GetItemTag(jump.ItemNo) : richdoc::TRVTag();
  return QString::fromLatin1(texts::kHyperlinkTag).arg(TagToText(tag, TagsArePChars()));
}

void MainWindow::RichDocEdit1Jump(int id) {
  ShowMessage(HyperlinkText(id), texts::kHypertextClick, QMessageBox::Information);
}

void MainWindow::RichDocEdit1RVMouseMove(int id) {
  // An id of -1 means that the pointer is over no hyperlink, so the last link's text is taken off
  // the status bar.
  if (id == -1) {
    StatusBar1->clearMessage();
  } else {
    StatusBar1->showMessage(HyperlinkText(id));
  }
}

}  // namespace app
