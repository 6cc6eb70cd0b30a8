#pragma once
// The editor's keyboard: one table from a key (with its modifiers) to an editor command.
// Movement commands take Shift as "extend the selection", so each is listed once without it.

#include <Qt>
#include <optional>

class QKeyEvent;

namespace richdoc {

enum class TRVEditCommand {
  // movement
  CharLeft,
  CharRight,
  WordLeft,
  WordRight,
  LineUp,
  LineDown,
  PageUp,
  PageDown,
  LineStart,
  LineEnd,
  DocumentStart,
  DocumentEnd,
  // editing
  DeleteCharLeft,
  DeleteCharRight,
  DeleteWordLeft,
  DeleteWordRight,
  NewParagraph,
  InsertTab,
  Cut,
  Paste,
  Undo,
  Redo,
  // neither
  Copy,
  SelectAll,
};
constexpr int kEditCommandCount = static_cast<int>(TRVEditCommand::SelectAll) + 1;

enum class TRVCommandKind { Move, Edit, Other };

TRVCommandKind CommandKind(TRVEditCommand command);

struct TRVKeyBinding {
  int Key;
  Qt::KeyboardModifiers Modifiers;  // Shift is left out for movement
  TRVEditCommand Command;
};

struct TRVKeyMatch {
  TRVEditCommand Command;
  bool Extend;  // Shift held with a movement
};

// The command a key press asks for, if any. wantTabs: Tab is a character of the text (else
// it is left to move the focus).
std::optional<TRVKeyMatch> FindKeyCommand(const QKeyEvent& event, bool wantTabs);

}  // namespace richdoc
