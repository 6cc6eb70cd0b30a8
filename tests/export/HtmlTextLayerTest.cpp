// The HTML book's text layer and contents: where lines and headings stand on the sheet of
// tiles, that each word reaches to the next one, and that the document's text is escaped.

#include <gtest/gtest.h>

#include <regex>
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
  return TRVTextRun{text, x, width, width + 5, size, bold, italic};
}

// The style attribute of every span, in order.
std::vector<std::string> SpanStyles(const std::string& html) {
  std::vector<std::string> styles;
  const std::regex span(R"re(<span(?: class=[^ >]+| class="[^"]+")? style="([^"]*)">)re");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), span); it != std::sregex_iterator(); ++it)
    styles.push_back((*it)[1]);
  return styles;
}

TEST(TextLayer, EachWordReachesToTheNextAndTheLastIsAsWideAsItsInk) {
  TRVPageText page;
  TRVTextLine line;
  line.X = 1;
  line.Y = 95;
  line.Height = 18;
  line.Baseline = 109;
  line.Runs = {Word("Lorem ", 1, 40.25f), Word("ipsum ", 46.5f, 38, 16, true), Word("dolor", 90.04f, 30.5f, 12, false, true),
               Word("after\ttab", 160, 20)};
  page.Lines.push_back(line);
  const std::string html = tiles::TextLayerHtml(page, tiles::SheetRows({1, 3, 240, 100}, {0, 90, 185}));
  EXPECT_NE(html.find("<div class=l style=\"left:1px;top:105px;height:18px;line-height:18px;font-size:16px\">"),
            std::string::npos)
      << html;
  EXPECT_EQ(SpanStyles(html), (std::vector<std::string>{"width:45.5px", "width:43.5px", "width:35.5px;font-size:12px",
                                                        "width:34.5px", "width:20px"}))
      << "the room of a tab after dolor is an empty box of its own";
  EXPECT_NE(html.find("<span class=b style=\"width:43.5px\">ipsum </span>"), std::string::npos) << html;
  EXPECT_NE(html.find("<span class=i style=\"width:35.5px;font-size:12px\">dolor</span>"), std::string::npos) << html;
  EXPECT_LT(html.find("Lorem"), html.find("ipsum"));
  EXPECT_LT(html.find("ipsum"), html.find("dolor"));
}

TEST(TextLayer, DocumentTextAndDescriptionsAreEscaped) {
  TRVPageText page;
  TRVTextLine line;
  line.Runs = {Word("<b>&amp;\"it's\"\tx\x01", 0, 50)};
  page.Lines.push_back(line);
  page.Pictures = {{10, 20, 30, 40, "a \"cat\" <img>"}, {0, 0, 5, 5, ""}};
  const std::string html = tiles::TextLayerHtml(page, tiles::SheetRows({1, 1, 240, 100}, {}));
  EXPECT_NE(html.find(">&lt;b&gt;&amp;amp;&quot;it&#39;s&quot; x</span>"), std::string::npos) << html;
  EXPECT_NE(html.find("<div class=p role=img aria-label=\"a &quot;cat&quot; &lt;img&gt;\" "
                      "style=\"left:10px;top:20px;width:30px;height:40px\"></div>"),
            std::string::npos)
      << html;
  EXPECT_EQ(html.find("aria-label=\"\""), std::string::npos) << "a picture without a description is left out";
}

TEST(TextLayer, ContentsEntriesLinkToAnchorsAtTheirHeadings) {
  const std::vector<tiles::BookHeading> headings = {{"One & only", 1, 10, 0}, {"Deep", 12, 150, 4}};
  const std::string list = tiles::ContentsListHtml(headings);
  const std::string anchors = tiles::ContentsAnchorsHtml(headings, tiles::SheetRows({1, 2, 240, 100}, {0, 95}));
  EXPECT_EQ(list, "<li class=h1><a href=\"#c1\">One &amp; only</a></li>\n"
                  "<li class=h9><a href=\"#c2\">Deep</a></li>\n");
  EXPECT_EQ(anchors, "<div class=a id=c1 style=\"top:10px\"></div>\n"
                     "<div class=a id=c2 style=\"top:155px\"></div>\n");
}

}  // namespace
