#pragma once
// The text of a laid-out document as it stands on the page: every line box that holds text,
// in reading order (a table's cells where the table stands, row by row, nested tables too),
// with its words where the painter draws them. A text layer over pictures of the page (the
// HTML book) is built from this, so that find, selection and screen readers meet the words
// where they are painted.
//
//   for (const richdoc::TRVTextLine& line : richdoc::CollectTextLines(doc))
//     for (const richdoc::TRVTextRun& run : line.Runs) use(run.Text, run.X, run.Width);

#include <string>
#include <vector>

namespace richdoc {

class TRVDocument;

// One painted word (or list marker) with the blanks after it.
struct TRVTextRun {
  std::string Text;   // UTF-8, as painted (symbol fonts mapped), trailing blanks included
  float X = 0;        // left edge, page pixels
  float Width = 0;    // the painted word, trailing blanks excluded
  float Advance = 0;  // the word and the blanks of Text as laid out; a tab or a justified
                      // line may leave more room before the next word
  int FontPixelSize = 0;
  bool Bold = false;
  bool Italic = false;
};

// A line box in page pixels.
struct TRVTextLine {
  int X = 0;  // the first run's left edge
  int Y = 0;
  int Width = 0;  // to the right edge of the last run's ink
  int Height = 0;
  int Baseline = 0;  // page y of the line's baseline
  std::vector<TRVTextRun> Runs;
};

// A picture as it stands on the page, with the description the document gives it (empty
// when it gives none).
struct TRVPictureBox {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  std::string Description;  // UTF-8
};

struct TRVPageText {
  std::vector<TRVTextLine> Lines;
  std::vector<TRVPictureBox> Pictures;
};

// From the document's current layout; lines without text (a picture alone, a rule, an empty
// paragraph) are left out of Lines.
TRVPageText CollectPageText(const TRVDocument& doc);
inline std::vector<TRVTextLine> CollectTextLines(const TRVDocument& doc) { return CollectPageText(doc).Lines; }

}  // namespace richdoc
