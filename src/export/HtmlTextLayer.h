#pragma once
// The HTML book's text over its tiles: the document's words as transparent text, each line
// where the layout put it and each word as wide as the painted word, so that find in page
// marks the painted word, selection and copy give the document's text and a screen reader
// reads it in order. Also the book's contents, whose entries jump to their headings.
//
// Positions are those of the sheet, the tiles standing edge to edge in layout pixels: the
// same as the page's, except below cuts moved to keep lines whole, where each row of tiles
// shows the page from its own top (SheetRows).
//
//   tiles::SheetRows rows(grid, options.RowTops);
//   html += tiles::TextLayerHtml(richdoc::CollectPageText(doc), rows);

#include <string>
#include <vector>

#include "export/BookContents.h"
#include "export/TileGrid.h"
#include "richdoc/layout/RVTextLines.h"

namespace tiles {

// Where a page row stands on the sheet of tiles.
class SheetRows {
 public:
  // rowTops as TileExportOptions::RowTops: empty for exact cuts.
  SheetRows(const Grid& grid, std::vector<int> rowTops);
  // The sheet row of page row y: in the row of tiles that shows it, as far below the row's
  // top as y is below the row's first page row.
  int SheetY(int pageY) const;
  int SheetHeight() const;

 private:
  int tileHeight_;
  int rows_;
  std::vector<int> rowTops_;
};

// Text with &, <, >, " and ' escaped, control characters dropped: safe in HTML and XML text
// and attribute values.
std::string HtmlEscaped(const std::string& text);

// One element per line of text, in reading order, holding the line's text, and described
// pictures as labelled images. Each word's box is in the line's data-r attribute, a list
// of "LENGTH,WIDTH[,b][,i][,sSIZE]" entries, one per word (with its blanks): its length in
// UTF-16 units of the line's text, the width of its box in layout pixels (to where the next
// word starts; the last word's is its own with its blanks), bold, italic, and a font size of
// its own; an entry of length 0 is the room a tab leaves. The page script splits the text
// into those words and spaces each out to fill its box. A word a box is a third of its size
// in the file as an element of its own; height and font size of the lines are classes in css.
struct TextLayerMarkup {
  std::string css;
  std::string html;
};
TextLayerMarkup TextLayerHtml(const richdoc::TRVPageText& text, const SheetRows& rows);

// The contents entries as list items linking to anchors placed in the text layer at each
// heading (ids "c1", "c2" …, in the order of the headings), and the anchors themselves.
std::string ContentsListHtml(const std::vector<BookHeading>& headings);
std::string ContentsAnchorsHtml(const std::vector<BookHeading>& headings, const SheetRows& rows);

}  // namespace tiles
