// The HTML book's text layer and contents: where lines and headings stand on the sheet of
// tiles, that each word reaches to the next one, and that the document's text is escaped.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/HtmlTextLayer.h"

namespace {

using richdoc::TRVPageText;
using richdoc::TRVTextLine;
using richdoc::TRVTextRun;

TEST(SheetRows, PageRowsMoveDownByWhatTheMovedCutsLeftBlank) {
  const tiles::Grid grid{1, 3, 240, 100};
  const tiles::SheetRows exact(grid, {});
  // Each entry is the page row where a tile starts. Row y of a tile cut at c lands at the tile's
  // index times 100 plus y - c: 184 gives 100 + 94 = 194, and 185 opens the third tile at 200. The
  // empty list of exact means a cut every 100 rows, so rows keep their place.
  const tiles::SheetRows moved(grid, {0, 90, 185});
  struct Case {
    int pageY;
    int exactY;
    int movedY;
  };
  const Case kCases[] = {
      {0, 0, 0}, {89, 89, 89}, {90, 90, 100}, {95, 95, 105}, {184, 184, 194}, {185, 185, 200}, {280, 280, 295}};
  for (const Case& c : kCases) {
    EXPECT_EQ(exact.SheetY(c.pageY), c.exactY) << c.pageY;
    EXPECT_EQ(moved.SheetY(c.pageY), c.movedY) << c.pageY;
  }
  EXPECT_EQ(moved.SheetHeight(), 300);
}

// A word whose blanks take 5 pixels.
TRVTextRun Word(const char* text, float x, float width, int size = 16, bool bold = false, bool italic = false) {
  // The fourth value is the width including blanks, which sets the box of a line's last word: 20 +
  // 5 gives 25 for "after tab".
  return TRVTextRun{text, x, width, width + 5, size, bold, italic};
}

TEST(TextLayer, EachWordReachesToTheNextAndTheLastIsAsWideAsItAndItsBlanks) {
  TRVPageText page;
  TRVTextLine line;
  line.X = 1;
  line.Y = 95;
  line.Height = 18;
  line.Baseline = 109;
  line.Runs = {Word("Lorem ", 1, 40.25f), Word("ipsum ", 46.5f, 38, 16, true), Word("dolor", 90.04f, 30.5f, 12, false, true),
               Word("after\ttab", 160, 20)};
  page.Lines.push_back(line);
  // The copy keeps X at 1 while its first word stands at 20, so the expected left:20px follows the
  // word, not the line.
  TRVTextLine indented = line;
  indented.Y = 200;
  indented.Height = 20;
  indented.Runs = {Word("\xF0\x9F\x90\x9F fish \xC3\xA9t\xC3\xA9", 20, 30)};
  page.Lines.push_back(indented);
  // Lorem spans 46.5 - 1 = 45.5 and ipsum 90.04 - 46.5 = 43.54, written 43.5. dolor ends at 90.04
  // + 35.5 = 125.54, and the rest up to 160 is the empty box of 34.5. The cuts move row 95 to 105
  // and row 200 to 215.
  const tiles::TextLayerMarkup layer = tiles::TextLayerHtml(page, tiles::SheetRows({1, 3, 240, 100}, {0, 90, 185}));
  // Lengths in UTF-16 units of the line's text; the box after dolor leaves a tab's room as
  // an empty box of its own; dolor's font size is its own.
  EXPECT_EQ(layer.html,
            "<div class=\"l f0\" style=\"top:105px\" data-r=\"6,45.5 6,43.5,b 5,35.5,i,s12 0,34.5 9,25\">"
            "Lorem ipsum dolorafter tab</div>\n"
            "<div class=\"l f1\" style=\"top:215px;left:20px\" data-r=\"11,35\">\xF0\x9F\x90\x9F fish \xC3\xA9t\xC3\xA9</div>\n");
  EXPECT_EQ(layer.css,
            "#text .f0 { height: 18px; line-height: 18px; font-size: 16px; }\n"
            "#text .f1 { height: 20px; line-height: 20px; font-size: 16px; }\n");
}

TEST(TextLayer, DocumentTextAndDescriptionsAreEscaped) {
  TRVPageText page;
  TRVTextLine line;
  // The &amp; is literal document text, so its ampersand is escaped again. Of 17 characters 16
  // count: the tab becomes a space and the control character is dropped.
  line.Runs = {Word("<b>&amp;\"it's\"\tx\x01", 0, 50)};
  page.Lines.push_back(line);
  page.Pictures = {{10, 20, 30, 40, "a \"cat\" <img>"}, {0, 0, 5, 5, ""}};
  const std::string html = tiles::TextLayerHtml(page, tiles::SheetRows({1, 1, 240, 100}, {})).html;
  EXPECT_NE(html.find("data-r=\"16,55\">&lt;b&gt;&amp;amp;&quot;it&#39;s&quot; x</div>"), std::string::npos)
      << "the length is that of the text as the browser reads it, the control character gone\n"
      << html;
  EXPECT_NE(html.find("<div class=p role=img aria-label=\"a &quot;cat&quot; &lt;img&gt;\" "
                      "style=\"left:10px;top:20px;width:30px;height:40px\"></div>"),
            std::string::npos)
      << html;
  EXPECT_EQ(html.find("aria-label=\"\""), std::string::npos) << "a picture without a description is left out";
}

TEST(TextLayer, ContentsEntriesLinkToAnchorsAtTheirHeadings) {
  // Level 12 is written as h9, the class for the deepest levels. Row 150 lies 55 rows into the
  // tile cut at 95, hence 155.
  const std::vector<tiles::BookHeading> headings = {{"One & only", 1, 10, 0}, {"Deep", 12, 150, 4}};
  const std::string list = tiles::ContentsListHtml(headings);
  // The links work because both calls number the headings by position from 1, so they must get the
  // same headings in the same order.
  const std::string anchors = tiles::ContentsAnchorsHtml(headings, tiles::SheetRows({1, 2, 240, 100}, {0, 95}));
  EXPECT_EQ(list, "<li class=h1><a href=\"#c1\">One &amp; only</a></li>\n"
                  "<li class=h9><a href=\"#c2\">Deep</a></li>\n");
  EXPECT_EQ(anchors, "<div class=a id=c1 style=\"top:10px\"></div>\n"
                     "<div class=a id=c2 style=\"top:155px\"></div>\n");
}

}  // namespace
