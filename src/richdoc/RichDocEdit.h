#pragma once
// The rich-text editor widget: shows a TRVDocument laid out at the window's width (or the
// fixed text width), with a blinking caret, selection by mouse and Shift, typing, deleting,
// paragraph splitting, style application and undo. The editing itself is TRVEditor's; this
// class turns input into its calls, keeps the layout current and repaints.
//
// Events are plain callbacks named as the main window knows them; each may be empty.

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <functional>
#include <optional>

#include "richdoc/TRVDocument.h"
#include "richdoc/TRVEditor.h"

namespace richdoc {

class TRichDocEdit : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TRichDocEdit(TRVStyle* style, QWidget* parent = nullptr);

  TRVDocument& Document() { return doc_; }
  const TRVDocument& Document() const { return doc_; }
  TRVEditor& Editor() { return editor_; }
  TRVStyle* Style() const { return doc_.GetRVStyle(); }

  // ---- layout ----
  // Lays the document out at the current window width (only what changed).
  void Format();
  // The document was replaced or cleared: lay it out, caret to the start, undo forgotten.
  void DocumentReplaced();
  // The client width the document is laid out for.
  int ClientWidth() const;

  // Held while another thread paints the document (the export): nothing lays it out again
  // meanwhile, and a relayout asked for (a resize of the window) is done when the last hold
  // ends.
  class LayoutHold {
   public:
    explicit LayoutHold(TRichDocEdit& edit) : edit_(edit) { ++edit_.layoutHolds_; }
    ~LayoutHold();
    LayoutHold(const LayoutHold&) = delete;
    LayoutHold& operator=(const LayoutHold&) = delete;

   private:
    TRichDocEdit& edit_;
  };

  // ---- scrolling ----
  int HPos() const;
  int VScrollPos() const;
  void SetHPos(int x);
  void SetVScrollPos(int y);

  // ---- editing ----
  int CurTextStyleNo() const { return editor_.CurTextStyleNo(); }
  int CurParaStyleNo() const { return editor_.CurParaStyleNo(); }
  void ApplyTextStyle(int styleNo);
  void ApplyParaStyle(int paraNo);
  TRVUndoType UndoAction() const { return editor_.UndoAction(); }
  TRVUndoType RedoAction() const { return editor_.RedoAction(); }
  QString UndoName() const { return editor_.UndoName(); }
  QString RedoName() const { return editor_.RedoName(); }
  void Undo();
  void Redo();
  void SelectAll();

  // The caret's rectangle in viewport coordinates, if the caret is placed.
  std::optional<QRect> CaretRect() const;

  // ---- events ----
  std::function<void()> OnChange;
  std::function<void()> OnCurTextStyleChanged;
  std::function<void()> OnCurParaStyleChanged;
  std::function<void()> OnClick;
  // After the document is painted; the painter's x is document x, its y the window's y.
  std::function<void(TRichDocEdit&, QPainter&)> OnPaint;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  enum class Vertical { LineUp, LineDown, PageUp, PageDown };

  bool HandleMovement(QKeyEvent* event);
  bool HandleEditing(QKeyEvent* event);
  void MoveCaret(TRVPosition position, bool extend, bool keepDesiredX = false);
  TRVPosition VerticalTarget(Vertical direction) const;
  TRVPosition LineEdge(bool end) const;
  TRVPosition PositionAt(QPoint viewportPoint) const;
  std::optional<TRVCoords> CaretCoords() const;
  // What an edit changed on screen, in document coordinates.
  struct ChangedBand {
    QRect Rect;     // the paragraphs laid out again
    int OldBottom;  // where the content after them began before the edit
    int Moved;      // how far that content moved down (negative: up)
  };
  // Lays out what the last edits changed; nullopt when the whole view must be painted.
  std::optional<ChangedBand> Relayout();
  void AfterEdit();
  void AfterCaretMove();
  void UpdateScrollBars();
  void EnsureCaretVisible();
  void RestartBlink();
  void NotifyStyles();
  void PaintSelection(QPainter& painter, const QRect& docRect) const;
  void SelectWordAt(TRVPosition position);

  TRVDocument doc_;
  TRVEditor editor_;
  QBasicTimer blink_;
  bool caretShown_ = true;
  std::optional<QRect> caretPainted_;  // where the caret stands on screen, if drawn
  int desiredX_ = -1;
  int lastTextStyle_ = -1;
  int lastParaStyle_ = -1;
  int layoutHolds_ = 0;
  bool formatPending_ = false;
};

}  // namespace richdoc
