#pragma once
// Inside the editor only: the start of an undoable action, shared by the files that
// implement TRVEditor.

#include <memory>

#include "richdoc/edit/TRVEditor.h"

namespace richdoc {

class TRVEditor::Action {
 public:
  static std::unique_ptr<TRVUndoAction> Start(TRVEditor& editor, TRVUndoType type) {
    auto action = std::make_unique<TRVUndoAction>();
    action->Type = type;
    action->Cell = editor.cell_;
    editor.rootRevisionAtStart_ = editor.root_.Revision();
    action->CaretBefore = editor.caret_;
    action->AnchorBefore = editor.anchor_;
    return action;
  }
};

}  // namespace richdoc
