// The Undo and Redo captions: the prefix and the word for the kind of the next action.

#include <QAction>

#include "app/AppTexts.h"
#include "app/MainWindow.h"
#include "richdoc/widget/RichDocEdit.h"

namespace app {

namespace {

static_assert(texts::kUndoWords.size() == richdoc::rvutCustom + 1, "one caption word for every undo type");

void UpdateEntry(QAction* entry, const char* prefix, richdoc::TRVUndoType type, const QString& customName) {
  entry->setEnabled(type != richdoc::rvutNone);
  const QString word =
      type == richdoc::rvutCustom ? customName : QString::fromLatin1(texts::kUndoWords[static_cast<size_t>(type)]);
  entry->setText(QString::fromLatin1(prefix) + word);
}

}  // namespace

void MainWindow::UpdateUndoMenu() {
  UpdateEntry(mitUndo, texts::kUndoPrefix, RichDocEdit1->UndoAction(), RichDocEdit1->UndoName());
  UpdateEntry(mitRedo, texts::kRedoPrefix, RichDocEdit1->RedoAction(), RichDocEdit1->RedoName());
  if (RichDocEdit1->ReadOnly()) ApplyReadOnly();
}

}  // namespace app
