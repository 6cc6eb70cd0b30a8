#pragma once
// The page the export paints: as wide as the fixed text width plus the margins, as tall as
// the laid-out document.
//
//   tiles::ApplyPageWidth(doc, 240);            // fixes the text width and lays out again
//   const tiles::PageSize page = tiles::CurrentPage(doc);

namespace richdoc {
class TRVDocument;
}

namespace tiles {

struct PageSize {
  int Width = 0;
  int Height = 0;
  friend bool operator==(const PageSize&, const PageSize&) = default;
};

// MaxTextWidth + margins when a text width is fixed, else the width the document was
// formatted to.
int PageWidth(const richdoc::TRVDocument& doc);
// Fixes MinTextWidth = MaxTextWidth = newWidth - (LeftMargin + RightMargin), without layout,
// and returns PageWidth(doc). A newWidth that leaves no text width (not larger than the
// margins) is refused with ExportError and changes nothing: a text width of 0 would mean "not
// fixed" to the document, and a negative one has no meaning.
int PageWidth(richdoc::TRVDocument& doc, int newWidth);

// The height of the laid-out document.
int DocumentHeight(const richdoc::TRVDocument& doc);

// Fixes the page width and lays the document out again at it (what the dialog does when its
// width box changes); returns the new document height. Refuses like PageWidth.
int ApplyPageWidth(richdoc::TRVDocument& doc, int newWidth);
// The same, but the layout stops once the page is known to be taller than maxHeight: then
// the height returned is above maxHeight but not the whole document's, and the document is
// only partly laid out (enough to refuse an export of it without laying out all of it).
int ApplyPageWidth(richdoc::TRVDocument& doc, int newWidth, int maxHeight);

// PageWidth() and DocumentHeight() together.
PageSize CurrentPage(const richdoc::TRVDocument& doc);

}  // namespace tiles
