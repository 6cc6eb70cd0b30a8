#pragma once
// The contents of a book: the document's headings (paragraphs with an outline level, which
// the RTF reader takes from \outlinelevel or from a "heading N" style), in document order,
// each with where it stands in the laid-out page.
//
//   for (const tiles::BookHeading& h : tiles::CollectHeadings(doc)) list(h.text, h.level, h.y);

#include <string>
#include <vector>

namespace richdoc {
class TRVDocument;
}

namespace tiles {

struct BookHeading {
  std::string text;  // UTF-8, the paragraph's text (list marker included) on one line
  int level = 1;     // 1 = top
  int y = 0;         // layout pixels from the page top: the top of the heading's first line
  int firstItem = -1;  // the heading paragraph's first item in the document
};

// Headings of the document's own paragraphs (not of table cells) that hold some text, from
// the current layout.
std::vector<BookHeading> CollectHeadings(const richdoc::TRVDocument& doc);

}  // namespace tiles
