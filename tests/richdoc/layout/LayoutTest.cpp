/*
 * Formats small documents at chosen widths and checks the resulting lines, pieces and heights,
 * mostly as relations between positions, so that the tests need few exact glyph widths. A test
 * fills its own DocFixture, formats it and reads the layout back through Para(n), whose Lines
 * point into its Pieces by index. A paragraph number of -1 when adding an item continues the
 * current paragraph; zero or more starts a new one. Later tests edit or resize a formatted
 * document and compare it with one laid out from nothing, or count the paragraphs that were laid
 * out again. Styles must be set up before the format call that uses them.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "richdoc/RichDocFixture.h"
#include "richdoc/layout/RVParagraphFormatter.h"
#include "richdoc/model/RVMarkerItem.h"
#include "richdoc/model/RVPictureItems.h"
#include "richdoc/model/RVTextItems.h"

namespace richdoc {
namespace {

using test::DocFixture;
using test::kLorem;

// Positions are floats, so edges are compared within a twentieth of a pixel rather than exactly.
constexpr float kEps = 0.05f;

// Gives the X of the line's first piece in logical order. The line must hold at least one piece,
// and in a right-to-left line this piece need not be the leftmost one.
float LineLeft(const TRVParaLayout& p, const TRVLine& line) { return p.Pieces[static_cast<size_t>(line.FirstPiece)].X; }

TEST(Layout, ParagraphWrapsIntoMoreLinesAsTheWidthShrinks) {
  DocFixture f;
  f.AddParagraphs({kLorem});
  size_t previousLines = 0;
  int previousHeight = 0;
  // The widths must go down, since each pass is compared with the one before it. The first pass
  // compares with zero.
  for (int width : {800, 400, 200, 120, 60}) {
    f.FormatAt(width);
    const size_t lines = f.Para(0).Lines.size();
    EXPECT_GE(lines, previousLines) << width;
    EXPECT_GE(f.Doc.DocumentHeight(), previousHeight) << width;
    previousLines = lines;
    previousHeight = f.Doc.DocumentHeight();
  }
  f.FormatAt(800);
  const size_t wide = f.Para(0).Lines.size();
  f.FormatAt(120);
  // From 800 to 120 the width shrinks more than sixfold; asking only for over three times the
  // lines leaves room for uneven line ends.
  EXPECT_GT(f.Para(0).Lines.size(), wide * 3);
}

TEST(Layout, NoLineIsWiderThanTheTextWidth) {
  DocFixture f;
  f.AddParagraphs({kLorem, QStringLiteral("Pneumonoultramicroscopicsilicovolcanoconiosis is long.")});
  for (int width : {300, 150, 90, 40}) {
    f.FormatAt(width);
    for (const auto& para : f.Doc.Layout().Paragraphs()) {
      for (const TRVLine& line : para.Lines) {
        // Blanks are counted in Length, so taking off SpaceLength leaves the visible characters. A
        // line whose only piece has one of them may stick out, because there is nothing left to
        // cut.
        const bool oneCluster = line.PieceCount == 1 && para.Pieces[static_cast<size_t>(line.FirstPiece)].Length -
                                                                para.Pieces[static_cast<size_t>(line.FirstPiece)].SpaceLength == 1;
        EXPECT_TRUE(line.Right <= f.TextRight() + kEps || oneCluster) << width << " right " << line.Right;
      }
    }
  }
}

TEST(Layout, WordsAreNotCutUnlessWiderThanTheLine) {
  DocFixture f;
  const QString word = QStringLiteral("Pneumonoultramicroscopicsilicovolcanoconiosis");
  f.AddParagraphs({QStringLiteral("a ") + word});
  f.FormatAt(1000);
  ASSERT_EQ(f.Para(0).Lines.size(), 1u);
  // At 1000 pixels everything is on one line, so the last piece is the whole word and its width
  // can serve as the measure for the two narrower layouts.
  const float wordWidth = f.Para(0).Pieces.back().Width;
  // Narrower than the word: "a" stays on line one, the word is cut over the next lines.
  f.FormatAt(static_cast<int>(wordWidth / 3));
  const TRVParaLayout& p = f.Para(0);
  // A third of the word's width, rounded down, needs at least three lines for the word, plus the
  // first line with "a".
  ASSERT_GE(p.Lines.size(), 4u);
  EXPECT_EQ(p.Lines[0].PieceCount, 1);
  QString joined;
  // Offsets count from the start of the item, where "a " takes two characters, so offset 2 is the
  // word's first letter. Piece 0 is "a" and is skipped. Joining the rest shows that no letter is
  // lost or doubled at a cut.
  for (size_t i = 1; i < p.Pieces.size(); ++i) joined += word.mid(p.Pieces[i].Offset - 2, p.Pieces[i].Length);
  EXPECT_EQ(joined, word);
  // Wider than the word: never cut, whole words move to the next line.
  f.FormatAt(static_cast<int>(wordWidth) + 2);
  EXPECT_EQ(f.Para(0).Lines.size(), 2u);
  EXPECT_EQ(f.Para(0).Pieces.back().Length, word.size());
}

// A word of thousands of characters (with combining accents, so clusters are longer than one
// character) is cut line by line: nothing lost, no cluster split, every line fits and is full.
TEST(Layout, AVeryLongWordIsCutIntoFullLines) {
  QString word;
  for (int i = 0; word.size() < 6000; ++i) {
    // The letters run from a to z and start over. Each seventh one, beginning with the first, gets
    // an accent and so forms a cluster of two UTF-16 units that a cut must keep together.
    word += QChar(u'a' + i % 26);
    if (i % 7 == 0) word += QChar(0x0301);  // combining acute accent
  }
  DocFixture f;
  f.AddParagraphs({word});
  f.FormatAt(240);
  const TRVParaLayout& p = f.Para(0);
  ASSERT_GT(p.Lines.size(), 100u);
  QString joined;
  for (const TRVPiece& piece : p.Pieces) {
    EXPECT_NE(word[piece.Offset].unicode(), 0x0301) << "a line starts inside a cluster at " << piece.Offset;
    joined += word.mid(piece.Offset, piece.Length);
  }
  EXPECT_EQ(joined, word);
  // The last line is left out because it holds only what remains and may be short. For the others,
  // ending within 20 pixels of the edge shows that the cut was not made too early.
  for (size_t i = 0; i + 1 < p.Lines.size(); ++i) {
    EXPECT_LE(p.Lines[i].Right, f.TextRight() + kEps) << "line " << i;
    EXPECT_GT(p.Lines[i].Right, f.TextRight() - 20) << "line " << i << " could hold more";
  }
}

TEST(Layout, AlignmentPlacesLines) {
  struct Case { int paraNo; TRVAlignment align; };
  // The first number is an index into the fixture's paragraph styles, and the second is the
  // alignment that style is expected to have.
  for (const Case c : {Case{0, rvaLeft}, Case{2, rvaCenter}, Case{3, rvaRight}, Case{4, rvaJustify}}) {
    SCOPED_TRACE(c.paraNo);
    DocFixture f;
    f.AddParagraphs({kLorem}, c.paraNo);
    f.FormatAt(230);
    const TRVParaLayout& p = f.Para(0);
    ASSERT_GT(p.Lines.size(), 2u);
    const int indent = f.Style.ParaStyles[static_cast<size_t>(c.paraNo)].FirstIndent;
    for (size_t i = 0; i < p.Lines.size(); ++i) {
      const TRVLine& line = p.Lines[i];
      const bool last = i + 1 == p.Lines.size();
      const float left = LineLeft(p, line);
      const float start = static_cast<float>(f.TextLeft() + (i == 0 ? indent : 0));
      switch (c.align) {
        case rvaLeft: EXPECT_NEAR(left, start, kEps); break;
        case rvaRight: EXPECT_NEAR(line.Right, f.TextRight(), kEps); break;
        case rvaCenter: EXPECT_NEAR(left - start, f.TextRight() - line.Right, kEps); break;
        case rvaJustify:
          EXPECT_NEAR(left, start, kEps);
          // Justifying must not stretch the last line of a paragraph. This check relies on the
          // sample text leaving that line more than a pixel short at this width.
          if (last) EXPECT_LT(line.Right, f.TextRight() - 1);
          else EXPECT_NEAR(line.Right, f.TextRight(), kEps);
          break;
      }
    }
  }
}

TEST(Layout, IndentsAndSpacingMoveTextByTheirPixels) {
  DocFixture f;
  TParaInfo& custom = f.Style.ParaStyles.emplace_back();
  custom.LeftIndent = 13;
  custom.RightIndent = 29;
  custom.FirstIndent = -6;
  custom.SpaceBefore = 7;
  custom.SpaceAfter = 11;
  // The style added above has index 8, as the fixture's sheet already holds 0 to 7. A style added
  // to the fixture would shift this number, here and in the other tests that write 8.
  f.AddParagraphs({kLorem}, 8);
  f.AddParagraphs({QStringLiteral("next")}, 0);
  f.FormatAt(260);
  const TRVParaLayout& p = f.Para(0);
  ASSERT_GT(p.Lines.size(), 2u);
  // The first line's indent is added to the left one and may be negative: 13 - 6 puts it 7 pixels
  // in, while the following lines stand at 13.
  EXPECT_NEAR(LineLeft(p, p.Lines[0]), f.TextLeft() + 13 - 6, kEps);
  EXPECT_NEAR(LineLeft(p, p.Lines[1]), f.TextLeft() + 13, kEps);
  for (const TRVLine& line : p.Lines) EXPECT_LE(line.Right, f.TextRight() - 29 + kEps);
  // Line tops count from the top of their paragraph, so the space before shows up as the first
  // line's top, and the space after is added below the last line. Both belong to the paragraph's
  // height, which is why the next paragraph starts exactly where this one ends.
  EXPECT_EQ(p.Lines.front().Top, 7);
  EXPECT_EQ(p.Height, p.Lines.back().Top + p.Lines.back().Height + 11);
  EXPECT_EQ(f.Para(1).Top, p.Top + p.Height);
  EXPECT_EQ(p.Top, f.Doc.TopMargin);
  EXPECT_EQ(f.Doc.DocumentHeight(), f.Para(1).Top + f.Para(1).Height + f.Doc.BottomMargin);
}

TEST(Layout, PictureMakesItsLineAtLeastItsHeight) {
  DocFixture f;
  f.Doc.AddNL("before", 0, 0);
  f.Doc.AddPictureEx({}, QImage(30, 40, QImage::Format_RGB32), -1);
  f.Doc.AddNL("after", 0, -1);
  f.AddParagraphs({QStringLiteral("plain")});
  f.FormatAt(400);
  // The three items share one paragraph and have no blanks to split them, so piece 1 is the
  // picture.
  const TRVParaLayout& p = f.Para(0);
  ASSERT_EQ(p.Lines.size(), 1u);
  EXPECT_GE(p.Lines[0].Height, 40);
  // Baseline alignment: the picture's bottom stands on the baseline.
  EXPECT_EQ(p.Metrics(p.Pieces[1]).Ascent, 40);
  EXPECT_EQ(p.Metrics(p.Pieces[1]).Descent, 0);
  // The plain paragraph is the control: its line is lower than 40, so the height above does come
  // from the picture.
  EXPECT_LT(f.Para(1).Lines[0].Height, 40);
}

TEST(Layout, MiddleAlignedPictureIsCentredOnTheText) {
  DocFixture f;
  f.Doc.AddNL("x", 0, 0);
  f.Doc.AddPictureEx({}, QImage(10, 60, QImage::Format_RGB32), -1, rvvaMiddle);
  f.FormatAt(400);
  const TRVItemMetrics& pic = f.Para(0).Metrics(f.Para(0).Pieces[1]);
  EXPECT_GT(pic.Descent, 15);
  // The picture's centre lies (Ascent - Descent) / 2 above the baseline, and half the text's
  // ascent is the aim, so the difference should equal that ascent. For a text ascent of 16, a
  // picture 60 high would get 38 and 22. Two pixels are allowed for rounding.
  EXPECT_NEAR(pic.Ascent - pic.Descent, f.Para(0).Metrics(f.Para(0).Pieces[0]).Ascent, 2);
}

TEST(Layout, PictureWiderThanTheTextIsScaledDownKeepingItsAspect) {
  DocFixture f;
  f.Doc.AddPictureEx({}, QImage(600, 300, QImage::Format_RGB32), 0);
  f.Doc.AddPictureEx({}, QImage(100, 50, QImage::Format_RGB32), 0);
  f.FormatAt(200);
  const TRVPiece& wide = f.Para(0).Pieces[0];
  EXPECT_EQ(wide.Width, 200);
  // The height follows the width's factor: 600 to 200 is a third, so 300 becomes 100.
  EXPECT_EQ(f.Para(0).Metrics(wide).Ascent + f.Para(0).Metrics(wide).Descent, 100);
  const TRVPiece& narrow = f.Para(1).Pieces[0];
  EXPECT_EQ(narrow.Width, 100) << "a picture that fits keeps its size";
  EXPECT_EQ(f.Para(1).Metrics(narrow).Ascent + f.Para(1).Metrics(narrow).Descent, 50);
}

TEST(Layout, LineBreakItemStartsANewLine) {
  DocFixture f;
  f.Doc.AddNL("one", 0, 0);
  f.Doc.AddNL("two", 0, -1);
  // The flag breaks the line without starting a paragraph: both items stay in paragraph 0, which
  // then has two lines.
  f.Doc.GetItem(1)->SetBR(true);
  f.FormatAt(400);
  EXPECT_EQ(f.Para(0).Lines.size(), 2u);
  EXPECT_NEAR(LineLeft(f.Para(0), f.Para(0).Lines[1]), f.TextLeft(), kEps);
}

TEST(Layout, LineSpacingInPercentAndAsSpaceBetween) {
  DocFixture f;
  f.Style.ParaStyles.emplace_back().LineSpacing = 200;
  TParaInfo& between = f.Style.ParaStyles.emplace_back();
  between.LineSpacingType = rvlsSpaceBetween;
  between.LineSpacing = 9;
  f.AddParagraphs({kLorem}, 0);
  f.AddParagraphs({kLorem}, 8);
  f.AddParagraphs({kLorem}, 9);
  f.FormatAt(200);
  // The first paragraph uses the same text and font with the plain style, so its line height is
  // the unit for the other two, whose styles are 8 and 9.
  const int single = f.Para(0).Lines[0].Height;
  EXPECT_EQ(f.Para(1).Lines[0].Height, 2 * single);
  EXPECT_EQ(f.Para(2).Lines[0].Height, single + 9);
  // Space between is added under a line only when another line of the paragraph follows, so the
  // last line keeps its single height.
  EXPECT_EQ(f.Para(2).Lines.back().Height, single);
}

TEST(Layout, TabsStopAtTheirPositions) {
  DocFixture f;
  TParaInfo& tabs = f.Style.ParaStyles.emplace_back();
  // The stops are added out of order on purpose: the second tab, piece 3, must report index 1 for
  // the stop at 200, which holds only if they are kept sorted by position.
  tabs.AddTab(200, rvtaRight, QStringLiteral("."));
  tabs.AddTab(100, rvtaLeft);
  f.Doc.AddNL("a", 0, 8);
  f.Doc.AddTab(0, -1);
  f.Doc.AddNL("left", 0, -1);
  f.Doc.AddTab(0, -1);
  f.Doc.AddNL("right", 0, -1);
  f.Doc.AddTab(0, -1);
  f.Doc.AddNL("default", 0, -1);
  f.FormatAt(400);
  const TRVParaLayout& p = f.Para(0);
  ASSERT_EQ(p.Lines.size(), 1u);
  // Seven items give seven pieces, with the tabs at the odd indexes. A left stop fixes where the
  // following text begins, a right stop where it ends.
  ASSERT_EQ(p.Pieces.size(), 7u);
  EXPECT_NEAR(p.Pieces[2].X, f.TextLeft() + 100, kEps);
  EXPECT_NEAR(p.Pieces[4].X + p.Pieces[4].Width, f.TextLeft() + 200, kEps);
  EXPECT_EQ(p.Metrics(p.Pieces[3]).TabIndex, 1);
  // Past the last stop, tabs go to the next multiple of the default tab width.
  EXPECT_NEAR(p.Pieces[6].X, f.TextLeft() + 240, kEps);
}

// A table of contents written for a wider page: its right stop lies past the text width.
TEST(Layout, RightTabBeyondTheTextWidthStopsAtTheRightEdge) {
  DocFixture f;
  TParaInfo& toc = f.Style.ParaStyles.emplace_back();
  toc.AddTab(600, rvtaRight, QStringLiteral("."));
  const int paraNo = static_cast<int>(f.Style.ParaStyles.size()) - 1;
  f.Doc.AddNL("Chapter", 0, paraNo);
  f.Doc.AddTab(0, -1);
  f.Doc.AddNL("12", 0, -1);
  f.FormatAt(200);
  const TRVParaLayout& p = f.Para(0);
  // The stop at 600 must not push the number to a second line of a text only 200 wide; the tab
  // shrinks until "12" ends at the right edge.
  ASSERT_EQ(p.Lines.size(), 1u);
  ASSERT_EQ(p.Pieces.size(), 3u);
  EXPECT_NEAR(p.Pieces[2].X + p.Pieces[2].Width, f.TextRight(), kEps);
  EXPECT_GT(p.Pieces[1].Width, 50);  // room for the dot leader
}

// Hebrew words of a line stand from right to left; Latin words and numbers inside keep
// their own order.
TEST(Layout, RightToLeftWordsAreReordered) {
  const QString shalom = QString::fromUtf8("שלום");
  const QString olam = QString::fromUtf8("עולם");
  struct Case {
    TRVBiDiMode mode;
    QString text;
    std::vector<int> visualOrder;  // piece indexes from left to right
  };
  // In the second case the pieces are numbered 0 to 3 in reading order. The Latin pair 1, 2 moves
  // as one block between the swapped Hebrew words and keeps its inner order, which gives 3, 1, 2,
  // 0.
  const Case cases[] = {
      {rvbdRightToLeft, shalom + " " + olam, {1, 0}},
      {rvbdRightToLeft, shalom + " abc def " + olam, {3, 1, 2, 0}},
      {rvbdRightToLeft, shalom + " 12 " + olam, {2, 1, 0}},
      {rvbdUnspecified, "abc " + shalom + " " + olam + " def", {0, 2, 1, 3}},
      {rvbdUnspecified, "abc def", {0, 1}},
  };
  for (const Case& c : cases) {
    DocFixture f;
    TParaInfo& rtl = f.Style.ParaStyles.emplace_back();
    rtl.BiDiMode = c.mode;
    rtl.Alignment = c.mode == rvbdRightToLeft ? rvaRight : rvaLeft;
    f.Doc.AddNL(c.text, 0, static_cast<int>(f.Style.ParaStyles.size()) - 1);
    f.FormatAt(400);
    const TRVParaLayout& p = f.Para(0);
    ASSERT_EQ(p.Lines.size(), 1u) << c.text.toStdString();
    ASSERT_EQ(p.Pieces.size(), c.visualOrder.size()) << c.text.toStdString();
    for (size_t k = 0; k + 1 < c.visualOrder.size(); ++k) {
      const TRVPiece& left = p.Pieces[static_cast<size_t>(c.visualOrder[k])];
      const TRVPiece& right = p.Pieces[static_cast<size_t>(c.visualOrder[k + 1])];
      EXPECT_LT(left.X + left.Width, right.X + kEps) << c.text.toStdString() << " at " << k;
    }
    if (c.mode == rvbdRightToLeft) {
      EXPECT_NEAR(p.Lines[0].Right, f.TextRight(), 1.0) << c.text.toStdString();
    }
  }
}

// The direction each word is shaped in: a bracket at the start of a Hebrew word in a
// left-to-right paragraph belongs to the paragraph ("(כולל" keeps its bracket on the left);
// it used to follow the word's first letter and was drawn as ")כולל".
TEST(Layout, WordsAreShapedInTheDirectionOfTheirContext) {
  const QString kolel = QString::fromUtf8("כולל");
  const QString shalom = QString::fromUtf8("שלום");
  struct Case {
    TRVBiDiMode mode;
    QString text;
    std::vector<bool> rightToLeft;  // per piece, in logical order
  };
  // A bracket opening an unspecified paragraph has no Hebrew before it and takes the left-to-right
  // direction. Between two Hebrew words it turns right to left. In a right-to-left paragraph even
  // "[x]" has that base, although its letter is Latin.
  const Case cases[] = {
      {rvbdUnspecified, "(" + kolel + " abc)", {false, false}},
      {rvbdUnspecified, shalom + " (" + kolel + ")", {true, true}},
      {rvbdUnspecified, "abc def", {false, false}},
      {rvbdRightToLeft, "(" + kolel + ") [x]", {true, true}},
      {rvbdRightToLeft, kolel, {true}},
  };
  for (const Case& c : cases) {
    DocFixture f;
    TParaInfo& para = f.Style.ParaStyles.emplace_back();
    para.BiDiMode = c.mode;
    f.Doc.AddNL(c.text, 0, static_cast<int>(f.Style.ParaStyles.size()) - 1);
    f.FormatAt(400);
    const TRVParaLayout& p = f.Para(0);
    ASSERT_EQ(p.Pieces.size(), c.rightToLeft.size()) << c.text.toStdString();
    for (size_t i = 0; i < p.Pieces.size(); ++i)
      EXPECT_EQ(p.Pieces[i].RightToLeftBase, c.rightToLeft[i]) << c.text.toStdString() << " piece " << i;
  }
}

TEST(Layout, SpacesInTabTurnTabsIntoBlanks) {
  DocFixture f;
  f.Style.SpacesInTab = 4;
  f.Doc.AddNL("a\tb", 0, 0);
  // Nothing is formatted here: the tab is already four blanks in the item's own text, so offsets
  // into that text count the blanks.
  EXPECT_EQ(f.Doc.GetItemText(0), QStringLiteral("a    b"));
}

TEST(Layout, SuperscriptAndSubscriptShiftTheBaseline) {
  DocFixture f;
  f.Doc.AddNL("x", 0, 0);
  f.Doc.AddNL("2", 8, -1);
  f.Doc.AddNL("i", 7, -1);
  f.FormatAt(400);
  // A positive shift raises the text and a negative one lowers it; text styles 8 and 7 are the
  // raised and the lowered one.
  EXPECT_GT(f.Para(0).Metrics(f.Para(0).Pieces[1]).BaselineShift, 0);
  EXPECT_LT(f.Para(0).Metrics(f.Para(0).Pieces[2]).BaselineShift, 0);
}

TEST(Layout, CharacterScaleSpacingAndCapsChangeWordWidths) {
  struct Case { const char* what; int scale; int spacing; std::uint32_t styleEx; };
  const Case cases[] = {{"plain", 100, 0, 0}, {"wide", 200, 0, 0}, {"spaced", 100, 3, 0}, {"caps", 100, 0, rvfsAllCaps}};
  float widths[4] = {};
  for (int i = 0; i < 4; ++i) {
    // A new fixture for each case keeps one case's style settings out of the next, and they are in
    // place before its first format.
    DocFixture f;
    f.Style.TextStyles[0].CharScale = cases[i].scale;
    f.Style.TextStyles[0].CharSpacing = cases[i].spacing;
    f.Style.TextStyles[0].StyleEx = cases[i].styleEx;
    f.AddParagraphs({QStringLiteral("wordy")});
    f.FormatAt(400);
    widths[i] = f.Para(0).Pieces[0].Width;
  }
  EXPECT_NEAR(widths[1], 2 * widths[0], 2.0f);
  // Spacing is added after every character, the last included: five letters with 3 pixels each
  // make the word 15 wider.
  EXPECT_NEAR(widths[2], widths[0] + 5 * 3, 0.5f);
  DocFixture upper;
  upper.AddParagraphs({QStringLiteral("WORDY")});
  upper.FormatAt(400);
  EXPECT_NEAR(widths[3], upper.Para(0).Pieces[0].Width, 0.01f);
}

// A layout is reused by its paragraph's key. The editing walk met two paragraphs of two items
// (revisions 394214, 394243 and 394215, 394173) with one key, and the caret was then measured
// in the pieces of the other paragraph: a picture read as text.
TEST(Layout, ParagraphKeysOfDifferentItemsDiffer) {
  // Folds the revisions in order and mixes in their number last, so both the order and the length
  // of the list take part in the key.
  const auto key = [](std::initializer_list<std::uint64_t> revisions) {
    std::uint64_t k = 0;
    for (std::uint64_t r : revisions) k = MixParagraphKey(k, r);
    return MixParagraphKey(k, revisions.size());
  };
  EXPECT_NE(key({394214, 394243}), key({394215, 394173}));
  EXPECT_NE(key({5, 6}), key({6, 5}));
  EXPECT_NE(key({5}), key({5, 0}));
  // Revisions are handed out one after another, so neighbouring numbers are the usual case:
  // every two-item paragraph of a window of them keeps its own key.
  std::unordered_set<std::uint64_t> keys;
  // Counts the pairs whose key was already in the set; the two loops try 300 x 300 = 90,000 of
  // them.
  int collisions = 0;
  for (std::uint64_t a = 394000; a < 394300; ++a)
    for (std::uint64_t b = 394000; b < 394300; ++b) collisions += keys.insert(key({a, b})).second ? 0 : 1;
  EXPECT_EQ(collisions, 0) << "the add-shift-xor mix gave 70,259 collisions here";
}

TEST(Layout, OneParagraphChangeLaysOutOnlyThatParagraph) {
  DocFixture f;
  for (int i = 0; i < 50; ++i) f.AddParagraphs({kLorem});
  TRVLayoutStats stats = f.Doc.Format(300);
  EXPECT_EQ(stats.ParagraphsLaidOut, 50);
  const int height = f.Doc.DocumentHeight();

  // Every paragraph here is a single item, so item 20 is also paragraph 20.
  f.Doc.SetItemText(20, kLorem + kLorem);
  stats = f.Doc.Reformat();
  EXPECT_EQ(stats.ParagraphsLaidOut, 1);
  EXPECT_EQ(stats.ParagraphsReused, 49);
  EXPECT_GT(f.Doc.DocumentHeight(), height);
  // Reused paragraphs keep their lines but still have to move down when one above them grows.
  EXPECT_EQ(f.Para(21).Top, f.Para(20).Top + f.Para(20).Height);

  f.Doc.InsertItem(10, QStringLiteral("new"), std::make_unique<TRVTextItemInfo>(0));
  stats = f.Doc.Reformat();
  EXPECT_EQ(stats.ParagraphsLaidOut, 2);  // the new paragraph and the one it now precedes
  EXPECT_EQ(f.Doc.Layout().Paragraphs().size(), 51u);

  stats = f.Doc.Format(250);
  EXPECT_EQ(stats.ParagraphsLaidOut, 51);
  f.Style.TextStyles[0].Size = 14;
  f.Style.Changed();
  // The width is the same as before, so it is the style change alone that makes the kept layouts
  // unusable.
  EXPECT_EQ(f.Doc.Reformat().ParagraphsLaidOut, 51);
}

// Lays out a copy of the text document from scratch and compares every line and piece.
void ExpectSameAsFreshLayout(DocFixture& f, int textWidth) {
  DocFixture fresh;
  // Copies only text, styles and paragraph starts, and the new fixture has its own style sheet.
  // Documents with pictures, tabs or added styles therefore need another way to compare.
  for (int i = 0; i < f.Doc.Count(); ++i)
    fresh.Doc.AddNL(f.Doc.GetItemText(i), f.Doc.GetItemStyle(i), f.Doc.IsParaStart(i) ? f.Doc.GetItemPara(i) : -1);
  fresh.FormatAt(textWidth);
  const auto& a = f.Doc.Layout().Paragraphs();
  const auto& b = fresh.Doc.Layout().Paragraphs();
  // A failed ASSERT leaves this helper only, not the test that called it; it is there to keep the
  // indexing below within both lists.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].FirstItem, b[i].FirstItem);
    EXPECT_EQ(a[i].Top, b[i].Top);
    ASSERT_EQ(a[i].Pieces.size(), b[i].Pieces.size()) << "paragraph " << i;
    for (size_t k = 0; k < a[i].Pieces.size(); ++k) {
      EXPECT_EQ(a[i].Pieces[k].ParaItem, b[i].Pieces[k].ParaItem);
      EXPECT_EQ(a[i].Pieces[k].Offset, b[i].Pieces[k].Offset);
      EXPECT_FLOAT_EQ(a[i].Pieces[k].X, b[i].Pieces[k].X);
    }
  }
  EXPECT_EQ(f.Doc.DocumentHeight(), fresh.Doc.DocumentHeight());
}

TEST(Layout, IncrementalLayoutEqualsAFreshOne) {
  DocFixture f;
  for (int i = 0; i < 12; ++i) {
    f.Doc.AddNL(kLorem.left(40 + 13 * i), 0, i % 5);
    f.Doc.AddNL(QStringLiteral(" tail"), 1, -1);
  }
  f.FormatAt(180);
  f.Doc.SetItemText(5, QStringLiteral("changed"));
  f.Doc.InsertItem(2, QStringLiteral("inserted paragraph"), std::make_unique<TRVTextItemInfo>(0));
  // The index counts the insertion at 2: this was item 8 before it, the first item of the fifth
  // paragraph. Removing before inserting would hit a tail instead.
  f.Doc.RemoveItem(9);  // a paragraph start: its tail takes over the paragraph
  f.Doc.Reformat();
  ExpectSameAsFreshLayout(f, 180);
  f.FormatAt(130);
  ExpectSameAsFreshLayout(f, 130);
}

// Paragraphs whose layout changes more than the places of their pieces: a word cut over
// lines, tabs to stops, a middle-aligned picture, a line break item.
void BuildMixedDocument(DocFixture& f) {
  // Call this once per fixture, on a fresh one, because the items below refer to the added tab
  // style as number 8.
  TParaInfo& tabs = f.Style.ParaStyles.emplace_back();
  tabs.AddTab(120, rvtaRight, QStringLiteral("."));
  tabs.AddTab(60, rvtaLeft);
  f.Doc.AddNL(QStringLiteral("a Pneumonoultramicroscopicsilicovolcanoconiosis b"), 0, 0);
  f.Doc.AddNL("x", 0, 8);
  f.Doc.AddTab(0, -1);
  f.Doc.AddNL("left", 0, -1);
  f.Doc.AddTab(0, -1);
  f.Doc.AddNL("right", 0, -1);
  f.Doc.AddNL("y", 0, 0);
  f.Doc.AddPictureEx({}, QImage(10, 60, QImage::Format_RGB32), -1, rvvaMiddle);
  f.Doc.AddNL("after the picture", 1, -1);
  f.Doc.AddNL("next line", 0, -1);
  f.Doc.GetItem(f.Doc.Count() - 1)->SetBR(true);
  f.AddParagraphs({kLorem});
}

TEST(Layout, BreakingAgainAtAnotherWidthEqualsAFreshLayout) {
  DocFixture f;
  BuildMixedDocument(f);
  // The same document goes narrower, wider and back to widths it had before, so anything left over
  // from an earlier width would show against the fresh one.
  for (const int width : {400, 90, 250, 90, 400}) {
    f.FormatAt(width);
    DocFixture fresh;
    BuildMixedDocument(fresh);
    fresh.FormatAt(width);
    const auto& a = f.Doc.Layout().Paragraphs();
    const auto& b = fresh.Doc.Layout().Paragraphs();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "width " << width << ", paragraph " << i);
      EXPECT_EQ(a[i].Height, b[i].Height);
      ASSERT_EQ(a[i].Lines.size(), b[i].Lines.size());
      for (size_t k = 0; k < a[i].Lines.size(); ++k) {
        EXPECT_EQ(a[i].Lines[k].Top, b[i].Lines[k].Top);
        EXPECT_EQ(a[i].Lines[k].Baseline, b[i].Lines[k].Baseline);
        EXPECT_EQ(a[i].Lines[k].FirstPiece, b[i].Lines[k].FirstPiece);
        EXPECT_EQ(a[i].Lines[k].PieceCount, b[i].Lines[k].PieceCount);
      }
      ASSERT_EQ(a[i].Pieces.size(), b[i].Pieces.size());
      for (size_t k = 0; k < a[i].Pieces.size(); ++k) {
        const TRVPiece& pa = a[i].Pieces[k];
        const TRVPiece& pb = b[i].Pieces[k];
        EXPECT_EQ(pa.Offset, pb.Offset);
        EXPECT_EQ(pa.Length, pb.Length);
        EXPECT_FLOAT_EQ(pa.X, pb.X);
        EXPECT_FLOAT_EQ(pa.Width, pb.Width);
        // Metrics are compared as well as places, since a tab may reach another stop when the
        // width changes.
        EXPECT_EQ(a[i].Metrics(pa).Ascent, b[i].Metrics(pb).Ascent);
        EXPECT_EQ(a[i].Metrics(pa).TabIndex, b[i].Metrics(pb).TabIndex);
      }
    }
  }
}

TEST(Layout, FormatWithinStopsOnceTheDocumentIsTallerThanAsked) {
  DocFixture f;
  for (int i = 0; i < 40; ++i) f.AddParagraphs({kLorem});
  f.FormatAt(200);
  const int whole = f.Doc.DocumentHeight();
  const int paragraphHeight = f.Para(0).Height;

  // The other width keeps the finished layout from being reused. Being wider, it also makes no
  // paragraph higher than paragraphHeight, which the upper bound below depends on.
  const TRVLayoutStats stopped = f.Doc.FormatWithin(f.Doc.Layout().TextWidth() + 50, whole / 4);
  EXPECT_TRUE(stopped.Stopped);
  EXPECT_GT(f.Doc.DocumentHeight(), whole / 4);
  // Layout stops after the paragraph that crosses the limit, so the overshoot is at most that
  // paragraph and the bottom margin.
  EXPECT_LE(f.Doc.DocumentHeight(), whole / 4 + paragraphHeight + f.Doc.BottomMargin);
  EXPECT_LT(f.Doc.Layout().Paragraphs().size(), 40u);
  // A stopped layout must not count as up to date, or the next call could take the partial one for
  // the whole.
  EXPECT_NE(f.Doc.FormattedRevision(), f.Doc.Revision());

  // The next layout is whole again; a limit the document stays within changes nothing.
  EXPECT_FALSE(f.Doc.Reformat().Stopped);
  EXPECT_EQ(f.Doc.Layout().Paragraphs().size(), 40u);
  const int full = f.Doc.DocumentHeight();
  // A height equal to the limit is still within it; only a taller document stops.
  EXPECT_FALSE(f.Doc.ReformatWithin(full).Stopped);
  EXPECT_EQ(f.Doc.DocumentHeight(), full);
  EXPECT_EQ(f.Doc.FormattedRevision(), f.Doc.Revision());
}

TEST(Layout, TextWidthComesFromTheWindowOrTheFixedWidths) {
  DocFixture f;
  f.AddParagraphs({kLorem});
  struct Case { int minW, maxW, client, expected; };
  // Zero means no limit: a window of 500 less 2 pixels of margins gives 498. A maximum caps that,
  // a minimum holds even in a narrower window, and equal values fix the width.
  for (const Case c : {Case{0, 0, 500, 498}, Case{0, 300, 500, 300}, Case{400, 0, 300, 400}, Case{238, 238, 900, 238}}) {
    f.Doc.MinTextWidth = c.minW;
    f.Doc.MaxTextWidth = c.maxW;
    f.Doc.Format(c.client);
    EXPECT_EQ(f.Doc.Layout().TextWidth(), c.expected);
  }
}

TEST(Layout, PageWidthFixesTheTextWidths) {
  DocFixture f;
  f.AddParagraphs({kLorem});
  f.Doc.Format(500);
  EXPECT_EQ(f.Doc.PageWidth(), 500);  // the formatted width before a page width is fixed
  // With an argument the call sets the page width, and the text widths become 240 - 2 = 238.
  EXPECT_EQ(f.Doc.PageWidth(240), 240);
  EXPECT_EQ(f.Doc.MinTextWidth, 238);
  EXPECT_EQ(f.Doc.MaxTextWidth, 238);
  f.Doc.Reformat();
  EXPECT_EQ(f.Doc.FormattedWidth(), 240);
}

TEST(Layout, HitTestFindsWhatGetItemCoordsPlaced) {
  DocFixture f;
  f.AddParagraphs({QStringLiteral("First paragraph."), kLorem});
  f.FormatAt(220);
  for (int item : {0, 1}) {
    const int length = static_cast<int>(f.Doc.GetItemText(item).size());
    for (int offset : {0, 3, 9, length / 2, length - 1}) {
      const auto coords = f.Doc.GetItemCoords({item, offset});
      ASSERT_TRUE(coords.has_value());
      // The point is at the character's left edge and halfway down its line, so the hit should
      // give back the same offset rather than a neighbour or another line.
      const TRVPosition hit = f.Doc.HitTest(QPoint(coords->X, coords->LineTop + coords->LineHeight / 2));
      EXPECT_EQ(hit.ItemNo, item);
      EXPECT_EQ(hit.Offset, offset) << "item " << item;
    }
  }
  // Points above and below the document go to the first and the last item instead of finding
  // nothing.
  EXPECT_EQ(f.Doc.HitTest(QPoint(5, -50)).ItemNo, 0);
  EXPECT_EQ(f.Doc.HitTest(QPoint(5, f.Doc.DocumentHeight() + 50)).ItemNo, 1);
}

TEST(Layout, CheckpointPositionIsItsLineTop) {
  DocFixture f;
  f.AddParagraphs({kLorem, QStringLiteral("marked")});
  f.Doc.SetCheckpointInfo(1, {}, QStringLiteral("cp"), false);
  f.FormatAt(200);
  ASSERT_EQ(f.Doc.GetCheckpointCount(), 1);
  EXPECT_EQ(f.Doc.GetCheckpointY(0), f.Para(1).Top + f.Para(1).Lines[0].Top);
  // Index 1 is past the only checkpoint and gives an empty result.
  EXPECT_FALSE(f.Doc.GetCheckpointXY(1).has_value());
}

TEST(Layout, ListMarkerStandsBeforeIndentedText) {
  DocFixture f;
  auto marker = std::make_unique<TRVMarkerItemInfo>(0, 0);
  // AddItem takes no paragraph number, so the marker must carry its own before it is moved into
  // the document. The text then joins it with -1.
  marker->ParaNo = 0;
  f.Doc.AddItem({}, std::move(marker));
  f.Doc.AddNL(kLorem, 0, -1);
  f.FormatAt(200);
  const TRVParaLayout& p = f.Para(0);
  EXPECT_EQ(p.Pieces[0].Kind, TRVPieceKind::Marker);
  EXPECT_NEAR(p.Pieces[0].X, f.TextLeft(), kEps);
  EXPECT_GT(p.Pieces[0].Width, 0);
  EXPECT_NEAR(p.Pieces[1].X, f.TextLeft() + 24, kEps);
  // Wrapped lines start under the text, 24 pixels in, and not under the marker.
  EXPECT_NEAR(LineLeft(p, p.Lines[1]), f.TextLeft() + 24, kEps);
}

}  // namespace
}  // namespace richdoc
