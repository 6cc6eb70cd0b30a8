// The contents of a book: the headings of the document in order, with their levels and the
// page rows where they stand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/BookContents.h"
#include "export/PageGeometry.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVStyle.h"
#include "rtf/builder/RVLoadRTF.h"
#include "rtf/builder/RVRTFReaderProperties.h"

namespace {

// Loads a small RTF text, lays it out at a width of 200 and checks the text, level and row of each
// heading that CollectHeadings returns. The width is applied before collecting because the rows
// depend on how the body text wraps. Levels come from the heading styles or from an explicit
// outline level.
TEST(BookContents, HeadingsInOrderWithLevelsAndTheirLinesOnThePage) {
  richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault();
  richdoc::TRVDocument doc(&style);
  const std::string rtf =
      R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}{\stylesheet{\s0 Normal;}{\s1 heading 1;}{\s2 heading 2;}}\f0 )"
      R"(\pard Body text before any heading, long enough to wrap over a few lines of the page.\par)"
      R"(\pard\s1\fs36 Getting  started\par)"
      R"(\pard\s2\fs28 First\tab steps & more\par)"
      R"(\pard Body text again.\par)"
      R"(\pard\s1\fs36\par)"
      R"(\pard\outlinelevel1 Explicit level two\par)"
      R"(\trowd\cellx2000\pard\intbl\outlinelevel0 In a cell\cell\row)"
      R"(\pard The end.\par})";
  rtf::TRVRTFReaderProperties props = rtf::MainWindowRTFProperties();
  ASSERT_EQ(props.ReadFromString(rtf, doc), rtf::rtf_ec_OK);
  tiles::ApplyPageWidth(doc, 200);
  const std::vector<tiles::BookHeading> headings = tiles::CollectHeadings(doc);
  // Stops the test on a wrong count, since the loop below uses the same index for kExpected.
  ASSERT_EQ(headings.size(), 3u) << "an empty heading and a heading inside a table are left out";
  const struct {
    const char* text;
    // RTF counts outline levels from 0, so \outlinelevel1 is level 2. The double space and the tab
    // in the source each come out as one space.
    int level;
  } kExpected[] = {{"Getting started", 1}, {"First steps & more", 2}, {"Explicit level two", 2}};
  const auto& paras = doc.Layout().Paragraphs();
  for (std::size_t i = 0; i < headings.size(); ++i) {
    EXPECT_EQ(headings[i].text, kExpected[i].text);
    EXPECT_EQ(headings[i].level, kExpected[i].level) << headings[i].text;
    // Goes back from the row to its paragraph and computes the row again from the layout. A row
    // that lies inside the right paragraph but not at the top of its first line fails.
    const int para = doc.Layout().ParagraphAtY(headings[i].y);
    EXPECT_EQ(paras[static_cast<std::size_t>(para)].Top + paras[static_cast<std::size_t>(para)].Lines.front().Top,
              headings[i].y)
        << "the top of the heading's first line: " << headings[i].text;
    if (i > 0) {
      EXPECT_GT(headings[i].y, headings[i - 1].y);
    }
  }
  EXPECT_GT(headings[0].y, 20) << "below the wrapped body text";
}

}  // namespace
