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

// One element per line of text, in reading order, each word (with its blanks) in an element
// of its own reaching to the next word, the last one as wide as the painted word (the page
// script scales the glyphs to fill each box), an empty element filling a tab's room;
// described pictures as labelled images.
std::string TextLayerHtml(const richdoc::TRVPageText& text, const SheetRows& rows);

// The contents entries as list items linking to anchors placed in the text layer at each
// heading (ids "c1", "c2" …, in the order of the headings), and the anchors themselves.
std::string ContentsListHtml(const std::vector<BookHeading>& headings);
std::string ContentsAnchorsHtml(const std::vector<BookHeading>& headings, const SheetRows& rows);

}  // namespace tiles
