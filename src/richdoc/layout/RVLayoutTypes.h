#pragma once
// Results of laying a document out. They live beside the model (TRVDocLayout) and are
// kept per paragraph, so a change to one paragraph re-lays out only that paragraph.
//
// Coordinates: x is measured from the document's left edge (the left margin included),
// line and piece y from the top of their paragraph; TRVParaLayout::Top places a paragraph
// in the document.
//
//   Para.Top ──► ┌──────────────── SpaceBefore ───────────────┐
//                │ line 0: Top, Height, Baseline               │
//                │   pieces: [X, X+Width) each, ascent/descent │
//                │ line 1 …                                    │
//                └──────────────── SpaceAfter ────────────────┘ ◄── Top + Height

#include <QRect>
#include <cstdint>
#include <memory>
#include <vector>

namespace richdoc {

enum class TRVPieceKind : std::uint8_t { Text, Object, Tab, Marker, FullWidth };

// A piece of one item on one line: a word of text with its trailing blanks, or a whole
// non-text item. A document holds one per word, so the record is kept small: what all
// pieces of an item share (heights, the tab stop) is kept once per item (TRVItemMetrics).
struct TRVPiece {
  int ParaItem = 0;    // the item, counted from the paragraph's first item
  int Offset = 0;      // first character (text); 0 for other items
  int Length = 0;      // characters including trailing blanks (text); 1 for other items
  int SpaceLength = 0; // trailing blanks within Length
  float X = 0;         // left edge, document coordinates
  float Width = 0;     // without trailing blanks
  float SpaceWidth = 0;
  TRVPieceKind Kind = TRVPieceKind::Text;
  bool BreakAfter = true;  // a line may end after this piece
  bool NewLine = false;    // the piece must start a line (the first piece of an item with rvioBR)
  // The direction the shaper orders the word in: right to left in a right-to-left paragraph
  // and for right-to-left words among right-to-left text, so brackets and other neutral
  // characters at the word's ends face the way their text runs.
  bool RightToLeftBase = false;
};
static_assert(sizeof(TRVPiece) <= 32, "a document holds one piece per word");

// What every piece of one item shares.
struct TRVItemMetrics {
  int Ascent = 0;         // above the baseline
  int Descent = 0;        // below the baseline
  int BaselineShift = 0;  // pixels the item is raised (superscript) or lowered (negative)
  int TabIndex = -1;      // tab items: the paragraph tab stop used, -1 for a default stop
};

// Pieces of a paragraph's items in order, before line breaking, and the metrics of each item
// (Items[ParaItem]). They do not depend on the width, so a new width re-breaks lines from
// them without measuring text again.
struct TRVPieceList {
  std::vector<TRVPiece> Pieces;
  std::vector<TRVItemMetrics> Items;
};

struct TRVLine {
  int Top = 0;       // relative to the paragraph top
  int Height = 0;
  int Baseline = 0;  // relative to the paragraph top
  int FirstPiece = 0;
  int PieceCount = 0;
  float Right = 0;   // right edge of the last piece's ink extent (no trailing blanks)
};

struct TRVParaLayout {
  int FirstItem = 0;
  int ItemCount = 0;
  int Top = 0;
  int Height = 0;
  int ContentTop = 0;     // below SpaceBefore, relative to Top
  int ContentBottom = 0;  // above SpaceAfter, relative to Top
  int ContentLeft = 0;    // the text box's left and right edges, document coordinates
  int ContentRight = 0;
  bool PageBreakBefore = false;
  // A printed page starts with this paragraph: PageBreakBefore, or its style asks for it.
  bool StartsPage = false;
  std::uint64_t Key = 0;  // identifies the items and their revisions this was laid out from
  std::vector<TRVLine> Lines;
  // The pieces, placed. Breaking lines sets only their X (and the width of tabs and
  // full-width items), so they are also what the lines are broken from at another width,
  // unless a word was cut: then Source keeps the pieces as they were before.
  std::vector<TRVPiece> Pieces;
  std::vector<TRVItemMetrics> Items;  // by TRVPiece::ParaItem
  std::shared_ptr<const TRVPieceList> Source;

  const TRVItemMetrics& Metrics(const TRVPiece& piece) const { return Items[static_cast<size_t>(piece.ParaItem)]; }
};

}  // namespace richdoc
