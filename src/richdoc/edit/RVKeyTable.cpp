/*
 * Turns a key press into an editor command by searching one table from top to bottom.
 * FindKeyCommand compares key and modifiers with each binding, and CommandKind decides whether
 * Shift belongs to the key or only extends the selection. The result carries the command and that
 * extend flag; running the command is left to the caller.
 */
#include "richdoc/edit/RVKeyTable.h"

#include <QKeyEvent>
#include <array>

namespace richdoc {

namespace {

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

using C = TRVEditCommand;

// The keys of a desktop word processor, including the older clipboard keys of Windows
// (Shift+Delete, Ctrl+Insert, Shift+Insert).
constexpr std::array kBindings{
    TRVKeyBinding{Qt::Key_Left, kNone, C::CharLeft},
    TRVKeyBinding{Qt::Key_Right, kNone, C::CharRight},
    TRVKeyBinding{Qt::Key_Left, kCtrl, C::WordLeft},
    TRVKeyBinding{Qt::Key_Right, kCtrl, C::WordRight},
    TRVKeyBinding{Qt::Key_Up, kNone, C::LineUp},
    TRVKeyBinding{Qt::Key_Down, kNone, C::LineDown},
    TRVKeyBinding{Qt::Key_PageUp, kNone, C::PageUp},
    TRVKeyBinding{Qt::Key_PageDown, kNone, C::PageDown},
    TRVKeyBinding{Qt::Key_Home, kNone, C::LineStart},
    TRVKeyBinding{Qt::Key_End, kNone, C::LineEnd},
    TRVKeyBinding{Qt::Key_Home, kCtrl, C::DocumentStart},
    TRVKeyBinding{Qt::Key_End, kCtrl, C::DocumentEnd},
    TRVKeyBinding{Qt::Key_Backspace, kNone, C::DeleteCharLeft},
    TRVKeyBinding{Qt::Key_Backspace, kShift, C::DeleteCharLeft},
    TRVKeyBinding{Qt::Key_Delete, kNone, C::DeleteCharRight},
    TRVKeyBinding{Qt::Key_Backspace, kCtrl, C::DeleteWordLeft},
    TRVKeyBinding{Qt::Key_Delete, kCtrl, C::DeleteWordRight},
    TRVKeyBinding{Qt::Key_Return, kNone, C::NewParagraph},
    TRVKeyBinding{Qt::Key_Enter, kNone, C::NewParagraph},
    TRVKeyBinding{Qt::Key_Tab, kNone, C::InsertTab},
    TRVKeyBinding{Qt::Key_X, kCtrl, C::Cut},
    TRVKeyBinding{Qt::Key_Delete, kShift, C::Cut},
    TRVKeyBinding{Qt::Key_C, kCtrl, C::Copy},
    TRVKeyBinding{Qt::Key_Insert, kCtrl, C::Copy},
    TRVKeyBinding{Qt::Key_V, kCtrl, C::Paste},
    TRVKeyBinding{Qt::Key_Insert, kShift, C::Paste},
    TRVKeyBinding{Qt::Key_Z, kCtrl, C::Undo},
    TRVKeyBinding{Qt::Key_Backspace, Qt::AltModifier, C::Undo},
    TRVKeyBinding{Qt::Key_Z, kCtrlShift, C::Redo},
    TRVKeyBinding{Qt::Key_Y, kCtrl, C::Redo},
    TRVKeyBinding{Qt::Key_A, kCtrl, C::SelectAll},
};

}  // namespace

// Relies on the order in which TRVEditCommand is declared: movement up to DocumentEnd, editing up
// to Redo, then the rest. A new command has to be placed inside its group, or Shift will be
// treated wrongly for it.
TRVCommandKind CommandKind(TRVEditCommand command) {
  if (command <= C::DocumentEnd) return TRVCommandKind::Move;
  if (command <= C::Redo) return TRVCommandKind::Edit;
  return TRVCommandKind::Other;
}

std::optional<TRVKeyMatch> FindKeyCommand(const QKeyEvent& event, bool wantTabs) {
  // The keypad's flag says where a key is, not what it means.
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  // Ctrl+Shift+Left is looked up as Ctrl+Left and gives WordLeft with Extend set.
  const Qt::KeyboardModifiers withoutShift = modifiers & ~Qt::ShiftModifier;
  for (const TRVKeyBinding& binding : kBindings) {
    if (binding.Key != event.key()) continue;
    const bool move = CommandKind(binding.Command) == TRVCommandKind::Move;
    // Modifiers must be equal, not just contained: Ctrl+Shift+Z is Redo and never reaches Undo as
    // a mere Ctrl+Z, and Ctrl+Alt+V is not Paste.
    if (binding.Modifiers != (move ? withoutShift : modifiers)) continue;
    // No match is reported, so the caller can pass Tab on.
    if (binding.Command == C::InsertTab && !wantTabs) return std::nullopt;
    return TRVKeyMatch{binding.Command, move && (modifiers & Qt::ShiftModifier)};
  }
  return std::nullopt;
}

}  // namespace richdoc
