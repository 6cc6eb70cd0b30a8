#pragma once
// The rich-text editor widget: shows a TRVDocument laid out at the window's width (or the
// fixed text width), with a blinking caret, selection by mouse and Shift, the keyboard of a
// word processor (RVKeyTable), the clipboard, inserting objects, search, read-only mode and a
// background picture. The editing itself is TRVEditor's; this class turns input into its
// calls, keeps the layout current and repaints.
//
// Events are plain callbacks named as the main window knows them; each may be empty.

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "richdoc/model/RVControlItem.h"
#include "richdoc/edit/RVKeyTable.h"
#include "richdoc/model/RVPictureItems.h"
#include "richdoc/edit/RVTableCommands.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/edit/TRVEditor.h"
#include "richdoc/paint/TRVPainter.h"

namespace richdoc {

class TRVImageList;

// Options of the editor itself (the component's EditorOptions).
enum TRVEditorOption : std::uint32_t {
  rvoClearTagOnStyleApp = 1u << 0,
  rvoCtrlJumps = 1u << 1,
  rvoWantTabs = 1u << 2,  // Tab inserts a tab instead of moving the focus
};

// What the current-item operations read and write, per kind of item.
struct TRVPictureInfo {
  QString Name;
  std::shared_ptr<const pictures::TGraphic> Graphic;  // null for a picture of plain pixels
  QImage Image;                                       // the pixels when Graphic is null
  TRVVAlign VAlign = rvvaBaseline;
  TRVTag Tag;
};
struct TRVBulletInfo {
  QString Name;
  int ImageIndex = 0;
  int HotImageIndex = 0;  // hot spots only
  const TRVImageList* ImageList = nullptr;
  TRVTag Tag;
};
struct TRVControlInfo {
  QString Name;
  TRVControl Control;
  TRVVAlign VAlign = rvvaBaseline;
  TRVTag Tag;
};
struct TRVBreakInfo {
  std::uint8_t Width = 1;  // a break's line width is one byte
  TRVBreakStyle Style = rvbsLine;
  graphics::TColor Color = graphics::clNone;
  TRVTag Tag;
};

// A checkpoint as the editor hands it out: the item of the document that carries it.
struct TRVCheckpointRef {
  int ItemNo = -1;
  bool IsValid() const { return ItemNo >= 0; }
};

// A hyperlink: an item of a data (the document or a table cell) of any depth.
struct TRVJumpPoint {
  const TCustomRVData* Data = nullptr;
  int ItemNo = -1;
  bool IsValid() const { return Data != nullptr; }
  bool operator==(const TRVJumpPoint&) const = default;
};

// How BackgroundBitmap is shown behind the text.
enum TBackgroundStyle { bsNoBitmap, bsStretched, bsTiled, bsTiledAndScrolled, bsCentered };

class TRichDocEdit : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TRichDocEdit(TRVStyle* style, QWidget* parent = nullptr);
  ~TRichDocEdit() override;

  TRVDocument& Document() { return doc_; }
  const TRVDocument& Document() const { return doc_; }
  // The document's editor; while the caret is in a table cell, ActiveEditor() is the editor
  // of that cell (typing, styles, the clipboard and the current item act there), whose
  // actions the document's Undo undoes.
  TRVEditor& Editor() { return editor_; }
  TRVEditor& ActiveEditor() { return Active(); }
  bool EditingCell() const { return CurrentCellEditor() != nullptr; }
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

  // ---- options ----
  std::uint32_t EditorOptions = rvoClearTagOnStyleApp | rvoCtrlJumps | rvoWantTabs;
  // While read-only, commands that change the document do nothing; moving, selecting and
  // copying still work.
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);
  TBackgroundStyle BackgroundStyle() const { return backgroundStyle_; }
  void SetBackgroundStyle(TBackgroundStyle style);
  QImage BackgroundBitmap;

  // ---- keyboard ----
  // Runs one command of the key table; extend keeps the anchor for movement (Shift).
  void RunCommand(TRVEditCommand command, bool extend = false);

  // ---- editing ----
  int CurTextStyleNo() const { return Active().CurTextStyleNo(); }
  int CurParaStyleNo() const { return Active().CurParaStyleNo(); }
  void ApplyTextStyle(int styleNo);
  void ConvertTextStyles(const std::function<int(int styleNo)>& convert);
  void ApplyParaStyle(int paraNo);
  TRVUndoType UndoAction() const { return editor_.UndoAction(); }
  TRVUndoType RedoAction() const { return editor_.RedoAction(); }
  QString UndoName() const { return editor_.UndoName(); }
  QString RedoName() const { return editor_.RedoName(); }
  void Undo();
  void Redo();
  void SelectAll();
  bool HasSelection() const { return Active().HasSelection(); }
  void DeleteSelection();
  void SelectCurrentWord();
  // Finds the next match after (or before) the selection and selects it; false if none.
  bool SearchText(const QString& text, TRVEditor::SearchOptions options);
  void InsertPageBreak();
  void RemoveCurrentPageBreak();
  bool CanRemovePageBreak() const { return editor_.CanRemovePageBreak(); }
  // Inserts a non-text item at the caret (in place of the selection). False when read-only or
  // when the item is a table that would nest deeper than kMaxTableNesting at the caret (then
  // OnTablesTooDeep is told).
  bool InsertItem(std::unique_ptr<TCustomRVItemInfo> item, const QString& name = {});
  // The items of a document on this style sheet (a file read for Insert File), the same way.
  bool InsertFragment(TCustomRVData& fragment);
  // Whether tables nested depth deep may be inserted at the caret (1: a table with no table in
  // its cells).
  bool CanNestTables(int depth = 1) const { return Active().CanNestTables(depth); }
  // Inserts text at the caret (in place of the selection) as one undoable action of its own;
  // text typed on the keyboard joins the typing before it instead.
  void InsertText(const QString& text);

  // The item the caret is at (after, for a non-text item), or -1; in a table cell, the item of
  // the cell.
  int CurItemNo() const;
  // Selects the control item that shows widget, as a click on it does.
  void SelectControl(QWidget* widget);
  // A picture or control item of a data (Cell invalid: the main text).
  struct TRVItemRef {
    TRVCellAddress Cell;
    int ItemNo = -1;
  };
  // The picture or control selected on its own (as a click on it selects it), drawn with
  // eight handles; nullopt when the selection is anything else.
  std::optional<TRVItemRef> SelectedItem() const;
  // Where the item stands in the viewport, if laid out.
  std::optional<QRect> ItemRect(const TRVItemRef& item) const;
  // Where the handles of the selected item stand in the viewport: the corners and the
  // middles of the sides, clockwise from the top left; empty without one.
  std::vector<QRect> HandleRects() const;
  // Gives a picture, or a control that may be resized, a new size in pixels as one undoable
  // action; the selection stays.
  void ResizeItem(const TRVItemRef& item, QSize size);
  // The live widget that shows a control item (created on first display), or null.
  QWidget* ControlWidget(int itemNo) const { return ControlWidget({}, itemNo); }
  // The same for a control item of a table cell (invalid cell: the main text).
  QWidget* ControlWidget(const TRVCellAddress& cell, int itemNo) const;
  void ApplyListStyle(int listNo, int level, int startFrom, bool useStartFrom, bool recursive);
  void RemoveLists(bool recursive);

  // ---- the current item (the item at the caret) ----
  // Each Set operation is one undoable action (see BeginUndoGroup to join several) and does
  // nothing while read-only or when the current item is not of that kind. Null image lists
  // keep the item's list.
  int GetCurItemStyle() const;
  QString GetCurrentItemText() const;
  std::string GetCurrentItemTextA() const;
  void SetCurrentItemText(const QString& text);
  TRVTag GetCurrentTag() const;
  void SetCurrentTag(const TRVTag& tag);
  std::optional<TRVPictureInfo> GetCurrentPictureInfo() const;
  void SetCurrentPictureInfo(const TRVPictureInfo& info);
  std::optional<TRVBulletInfo> GetCurrentBulletInfo() const;  // bullets and hot spots
  void SetCurrentBulletInfo(const QString& name, int imageIndex, const TRVImageList* imageList, const TRVTag& tag);
  void SetCurrentHotspotInfo(const QString& name, int imageIndex, int hotImageIndex, const TRVImageList* imageList,
                             const TRVTag& tag);
  std::optional<TRVControlInfo> GetCurrentControlInfo() const;
  void SetCurrentControlInfo(const QString& name, TRVVAlign align, const TRVTag& tag);
  void ResizeCurrentControl(int width, int height);
  std::optional<TRVBreakInfo> GetCurrentBreakInfo() const;
  void SetCurrentBreakInfo(std::uint8_t width, TRVBreakStyle style, graphics::TColor color, const TRVTag& tag);
  void BeginUndoGroup(TRVUndoType type) { editor_.BeginUndoGroup(type); }
  void SetUndoGroupMode(bool on) { editor_.SetUndoGroupMode(on); }

  // ---- checkpoints (in document order, numbered from 0) ----
  TRVCheckpointRef GetCurrentCheckpoint() const;
  TRVCheckpointRef GetFirstCheckpoint() const;
  TRVCheckpointRef GetNextCheckpoint(TRVCheckpointRef checkpoint) const;
  const TRVCheckpointData& GetCheckpointInfo(TRVCheckpointRef checkpoint) const;
  int GetCheckpointNo(TRVCheckpointRef checkpoint) const;
  QPoint GetCheckpointXY(TRVCheckpointRef checkpoint) const;
  int GetCheckpointY(int checkpointNo) const { return doc_.GetCheckpointY(checkpointNo); }
  // Gives the current item a checkpoint, or changes the one it has.
  void SetCurrentCheckpointInfo(const TRVTag& tag, const QString& name, bool raiseEvent);
  void RemoveCurrentCheckpoint();
  // Scrolls so that the document's y stands at the top of the view (as far as it can).
  void ScrollTo(int y) { SetVScrollPos(y); }

  // ---- hyperlinks ----
  // Text of a Jump style, hypertext pictures and hot spots, numbered from 0 in document
  // order (table cells row by row, where their table stands).
  TRVJumpPoint GetJumpPointLocation(int id) const;
  int GetJumpPointId(TRVJumpPoint point) const;
  // The hyperlink under a point of the viewport, if any.
  TRVJumpPoint JumpAt(QPoint viewportPoint) const;
  // The hyperlink the mouse is over.
  TRVJumpPoint HoveredJump() const { return hover_; }
  // Whether a click on a hyperlink follows it now: in read-only mode always, while editing
  // only with Ctrl held (rvoCtrlJumps) or never (without it).
  bool JumpsActive(Qt::KeyboardModifiers modifiers) const;
  // ---- tables ----
  // False while the document is read-only.
  bool CanChange() const { return !readOnly_; }
  // The table at the caret: the innermost table whose cells are selected or hold the caret
  // (a table in a cell of a table, at any depth), else the document's table the caret is
  // on; null when the caret is elsewhere. itemNo is its item number in the data holding it,
  // holder the address of that data (invalid: the document).
  TRVTableItemInfo* GetCurrentTable(int* itemNo = nullptr, TRVCellAddress* holder = nullptr) const;
  // The caret goes into the cell (a cell of a nested table goes through the cells holding
  // it); no cells of its table stay selected.
  void EditCell(const TRVCellAddress& cell);
  void EditCell(int itemNo, int row, int col) { EditCell(TRVCellAddress(itemNo, row, col)); }
  // Selects the cells of the table at itemNo of the data at holder (invalid: the document)
  // from the anchor position to (row, col).
  void SelectCells(const TRVCellAddress& holder, int itemNo, int anchorRow, int anchorCol, int row, int col);
  void SelectCells(int itemNo, int anchorRow, int anchorCol, int row, int col) {
    SelectCells({}, itemNo, anchorRow, anchorCol, row, col);
  }
  // Runs a cell command on the table at the caret as one undoable action; false when there
  // is no table there, the document is read-only or nothing changed.
  bool RunTableCommand(TRVTableCommand command, int parts = 0);
  // Where a cell stands in the viewport, if laid out.
  std::optional<QRect> CellRect(const TRVCellAddress& cell) const;
  std::optional<QRect> CellRect(int itemNo, int row, int col) const { return CellRect(TRVCellAddress(itemNo, row, col)); }

  // ---- clipboard ----
  // Formats besides plain text and images that the program reads and writes (its own RVF,
  // RTF): copying writes every one that has a writer, pasting reads the first one present.
  struct ClipboardFormat {
    QString MimeType;
    std::function<QByteArray(const TRVDocument& fragment)> Write;
    // Fills an empty document that uses this editor's style sheet; false when unreadable.
    std::function<bool(const QByteArray& data, TRVDocument& fragment)> Read;
  };
  std::vector<ClipboardFormat> ClipboardFormats;
  // The MIME types of RTF and of the program's own RVF on the clipboard.
  static QString RTFMimeType();
  static QString RVFMimeType();

  // Copy puts the selection on the clipboard as plain text, in every format above and, for a
  // selected picture or control, as an image (PNG); Cut also deletes it.
  void CopyDef();
  void CutDef();
  bool CanPaste() const;
  bool CanPasteRTF() const;
  bool CanPasteRVF() const;
  // Pastes the richest format the clipboard holds that the editor reads.
  void Paste();
  void PasteRTF();
  void PasteRVF();
  void PasteText();
  void PasteTextW();
  // A bitmap (or metafile) of the clipboard as a picture item; asMetafile keeps the vector
  // picture when the clipboard holds one.
  void PasteBitmap(bool textAsName);
  void PasteMetafile(bool textAsName);

  // The caret's rectangle in viewport coordinates, if the caret is placed.
  std::optional<QRect> CaretRect() const;

  // ---- events ----
  std::function<void()> OnChange;
  std::function<void()> OnCurTextStyleChanged;
  std::function<void()> OnCurParaStyleChanged;
  std::function<void()> OnClick;
  // The selection may have changed (moved, grown, collapsed).
  std::function<void()> OnSelect;
  // A hyperlink was clicked (its id).
  std::function<void(int id)> OnJump;
  // The mouse moved onto a hyperlink (its id) or off every hyperlink (-1).
  std::function<void(int id)> OnRVMouseMove;
  // After the document is painted; the painter's x is document x, its y the window's y.
  std::function<void(TRichDocEdit&, QPainter&)> OnPaint;
  // An insertion or a paste was refused, and nothing changed: its tables would be nested
  // deeper than kMaxTableNesting at the caret.
  std::function<void()> OnTablesTooDeep;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool event(QEvent* event) override;

 private:
  enum class Vertical { LineUp, LineDown, PageUp, PageDown };

  // The editor of the innermost cell the caret is in, while the chain of cell editors still
  // stands for the edited cells of the tables at the carets (an editor may have been moved
  // directly), else null.
  TRVEditor* CurrentCellEditor() const;
  TRVEditor& Active() { return EditorAt(CellDepth()); }
  const TRVEditor& Active() const { return EditorAt(CellDepth()); }
  // How many cell editors of the chain are valid: 0 in the main text, 1 in a cell of a
  // document's table, 2 in a cell of a table in such a cell, ...
  int CellDepth() const;
  // The editor of depth (0: the document's).
  TRVEditor& EditorAt(int depth) { return depth == 0 ? editor_ : *cellEditors_[static_cast<size_t>(depth) - 1]; }
  const TRVEditor& EditorAt(int depth) const {
    return depth == 0 ? editor_ : *cellEditors_[static_cast<size_t>(depth) - 1];
  }
  // The laid-out view of the data at holder (invalid: the document).
  std::optional<TRVDataView> ViewOf(const TRVCellAddress& holder) const;
  // What the active editor edits, laid out; nullopt while its cell is not laid out.
  std::optional<TRVDataView> ActiveView() const;
  bool HandleKey(QKeyEvent* event);
  // Text from the keyboard or an input method: joins the typing action before it.
  void TypeText(const QString& text);
  // Runs an editing operation of TRVEditor unless read-only, then lays out and repaints.
  void Edit(const std::function<void()>& operation);
  // Moves the active editor's caret (in the cell while one is edited).
  void MoveCaret(TRVPosition position, bool extend, bool keepDesiredX = false);
  // Moves the document's caret, leaving the cell being edited.
  void MoveDocCaret(TRVPosition position, bool extend);
  // Left and Right: past a cell's start or end into the cell before or after it.
  void MoveChar(bool right, bool extend);
  void MoveVertically(Vertical direction, bool extend);
  TRVPosition VerticalTarget(Vertical direction) const;
  TRVPosition LineEdge(bool end) const;
  // A fixed background picture: scrolling and edits repaint instead of shifting pixels.
  bool BackgroundIsFixed() const;
  void PaintBackground(QPainter& painter, const QRect& dirty) const;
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
  // The place under a point of the viewport in the data being edited (a cell's when one is).
  TRVPosition EditedPositionAt(QPoint viewportPoint) const;
  // A press soon after a double click, where it was: the third click of a triple click.
  bool IsThirdClick(const QMouseEvent& event) const;
  // The current item if it exists and is of the given kind.
  template <class Item>
  const Item* CurrentAs() const;
  // Puts a changed copy of the current item in its place with the given name.
  void ReplaceCurrent(std::unique_ptr<TCustomRVItemInfo> copy, const QString& name);
  void UpdateHover(QPoint viewportPoint, Qt::KeyboardModifiers modifiers);
  // The link under the mouse (none: invalid) and whether it is drawn hot; tells OnRVMouseMove
  // when the link changed.
  void SetHover(TRVJumpPoint point, bool hot);
  void HoverKey(QKeyEvent* event, bool pressed);
  bool PasteFormat(const QString& mimeType);
  void TablesTooDeep();
  void PlaceControls();
  void PlaceControlsIn(const TRVDataView& view, const TRVCellAddress& cell,
                       std::unordered_map<const TCustomRVItemInfo*, bool>& shown);
  void ForgetControls();
  void ResizeControl(const TRVCellAddress& cell, int itemNo, QSize size);
  struct Controls;
  // ---- the selected picture or control (RichDocEditHandles.cpp) ----
  // A press on a picture or control of the data at cell (invalid: the main text) selects it;
  // false when the point is on none.
  bool PressOnItem(const TRVCellAddress& cell, QPoint viewportPoint);
  // Shows, moves or hides the handles after the selection, the layout or the scroll changed.
  void UpdateItemHandles();
  // Left and Right with a picture or control selected: before it or after it.
  bool LeaveSelectedItem(bool right);
  class ItemHandles;
  ItemHandles* handles_ = nullptr;  // a child of the viewport, made with the first selected item
  bool itemPress_ = false;          // the press selected an item: a drag selects no text
  // ---- tables (RichDocEditTables.cpp) ----
  struct CellHit {
    TRVCellAddress Holder;  // the data holding the table (invalid: the document)
    int ItemNo = -1;        // the table under the point, or -1
    int Row = -1;           // the cell's position, -1 between cells
    int Col = -1;
  };
  // The innermost table cell under the point.
  CellHit CellAt(QPoint viewportPoint) const;
  // The cell of the table at holder/itemNo under the point (Row -1: none).
  CellHit CellOfTableAt(const TRVCellAddress& holder, int itemNo, QPoint viewportPoint) const;
  // The table the Table menu acts on (see GetCurrentTable) and the depth of its holder.
  struct TableRef {
    int Depth = 0;
    TRVCellAddress Holder;
    int ItemNo = -1;
    TRVTableItemInfo* Table = nullptr;
  };
  TableRef CurrentTable() const;
  // The tables the carets of the chain stand on, from the document's editor down, as far as
  // the chain's carets stand on tables.
  std::vector<TRVTableItemInfo*> TablesAtCarets() const;
  // Makes cell the edited cell of the chain: the carets of the editors holding it go onto
  // the tables on its path and their edited cells follow the path (no AfterCaretMove).
  void FocusCell(const TRVCellAddress& cell);
  // Leaves the cells below depth: the chain ends there and the table at its caret keeps no
  // chosen cells.
  void LeaveCells(int depth);
  // Moves the caret of the editor of depth, leaving the cells below it.
  void MoveCaretAt(int depth, TRVPosition position, bool extend);
  // A line move reaching the table at itemNo of holder: into its first (down) or last row
  // under x. False when that item is no table.
  bool EnterTableAt(const TRVCellAddress& holder, int itemNo, bool down, int x);
  // Mouse press and drag over tables; false when the point is on no table cell.
  bool PressOnCell(QPoint viewportPoint, bool extend);
  bool DragOverCells(QPoint viewportPoint);
  // Tab and Shift+Tab in a table: to the next or previous cell; Tab in the last cell adds a
  // row. False when the caret is in no cell.
  bool MoveToNextCell(bool back);
  bool InTableCell() const;
  // The cell state of a table the caret has left is cleared.
  void TrackActiveTable();
  void PaintCellSelection(QPainter& painter) const;
  // The cell editor follows the edited cell of the table at the caret: made, replaced (the
  // table was replaced by a changed copy) or dropped.
  void SyncCellEditor();
  // After Undo / Redo: back into the cell the action was made in.
  void ShowUndoneCell();
  // An action of the document (Replace All over cells, a table replaced by its changed copy)
  // may change a cell whose editor stays open: its caret and anchor come back into the cell.
  void KeepCellCaretsInPlace();
  // The caret leaves the table holding the cell being edited: above it or below it, at x when
  // given (out of the cell holding a nested table too when no line of that cell is there).
  void LeaveTable(bool below, std::optional<int> x);
  // Up and Down from a cell's first or last line: the cell above or below, or out of the
  // table. False when the caret is in no cell.
  bool MoveOutOfCell(bool down);
  // Left / Right past the ends of a cell.
  void MoveToAdjacentCell(bool right);
  // The caret into the cell, at the start or end, or nearest to
  // x on its first (or last) line.
  void EnterCell(const TRVCellAddress& cell, bool atEnd, std::optional<int> x = std::nullopt);

  TRVDocument doc_;
  TRVEditor editor_;
  // While table cells are edited: cellEditors_[k] edits the cell of depth k + 1, whose table
  // is at the caret of the editor of depth k.
  std::vector<std::unique_ptr<TRVEditor>> cellEditors_;
  QBasicTimer blink_;
  // When and where the last double click was, so that a third click selects the paragraph.
  QElapsedTimer sinceDoubleClick_;
  QPoint doubleClickPoint_;
  bool caretShown_ = true;
  std::optional<QRect> caretPainted_;  // where the caret stands on screen, if drawn
  TRVPaintCache paintCache_;           // fonts and shaped words of the viewport's paints
  int desiredX_ = -1;
  int lastTextStyle_ = -1;
  int lastParaStyle_ = -1;
  int layoutHolds_ = 0;
  bool formatPending_ = false;
  bool readOnly_ = false;
  TBackgroundStyle backgroundStyle_ = bsNoBitmap;
  Controls* controls_ = nullptr;  // a child object, created with the first control shown
  TRVJumpPoint hover_;
  bool hoverHot_ = false;  // the hovered link is drawn in its hover colours
  std::vector<TRVTableItemInfo*> activeTables_;  // the tables at the carets of the chain, outermost first
  std::optional<CellHit> cellPress_;          // where a press on a table cell began
};

}  // namespace richdoc
