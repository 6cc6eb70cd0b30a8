/*
 * Builds small documents through the fixture and checks the flat item list behind them: which
 * items open a paragraph, which style numbers they carry, and how text is stored and converted.
 * Paragraphs are not objects of their own here; an item either starts one or continues the one
 * before it, so adding, removing and joining items must keep those starts right. Item indexes
 * shift with every insertion or removal, and the expectations use the indexes valid at that
 * moment. Marker texts are a separate step, read only after RecalcMarkers().
 */
#include <gtest/gtest.h>

#include "richdoc/RichDocFixture.h"
#include "codepages/RVCodePage.h"
#include "richdoc/model/RVMarkerItem.h"
#include "richdoc/model/RVPictureItems.h"
#include "richdoc/model/RVTextItems.h"
#include "richdoc/model/SymbolMap.h"

namespace richdoc {
namespace {

using test::DocFixture;

// AddNL() takes the text, the text style and the paragraph style, where -1 means the item
// continues the current paragraph.
TEST(DocumentModel, AddNLStartsOrContinuesParagraphs) {
  DocFixture f;
  f.Doc.AddNL("One", 0, 2);
  f.Doc.AddNL(" more", 1, -1);
  f.Doc.AddNL("Two", 0, 3);
  ASSERT_EQ(f.Doc.Count(), 3);
  EXPECT_TRUE(f.Doc.IsParaStart(0));
  EXPECT_FALSE(f.Doc.IsParaStart(1));
  EXPECT_TRUE(f.Doc.IsParaStart(2));
  // A continuing item reports the style of the paragraph it belongs to, 2, and not the -1 it was
  // added with.
  EXPECT_EQ(f.Doc.GetItemPara(1), 2);
  EXPECT_EQ(f.Doc.GetItemPara(2), 3);
  EXPECT_EQ(f.Doc.GetItemStyle(1), 1);
  EXPECT_EQ(f.Doc.GetItemText(1), QStringLiteral(" more"));
  EXPECT_EQ(f.Doc.GetFirstParaItem(1), 0);
  EXPECT_EQ(f.Doc.GetLastParaItem(0), 1);
}

// With nothing before it to continue, the item opens a paragraph, and -1 falls back to paragraph
// style 0.
TEST(DocumentModel, FirstItemCannotContinueAParagraph) {
  DocFixture f;
  f.Doc.AddNL("x", 0, -1);
  EXPECT_TRUE(f.Doc.IsParaStart(0));
  EXPECT_EQ(f.Doc.GetItemPara(0), 0);
}

TEST(DocumentModel, ItemsOfEveryKindKeepTheirStyleNumbers) {
  DocFixture f;
  f.Doc.AddNL("text", 0, 0);
  f.Doc.AddTab(0, -1);
  f.Doc.AddPictureEx("pic", QImage(10, 10, QImage::Format_RGB32), -1);
  f.Doc.AddHotPicture("hot", QImage(10, 10, QImage::Format_RGB32), -1);
  f.Doc.AddBulletEx("b", 1, nullptr, -1);
  f.Doc.AddHotspotEx("h", 3, 5, nullptr, -1);
  f.Doc.AddControlEx("c", TRVControl{"TButton", "Press", 80, 24}, -1);
  f.Doc.AddItem({}, std::make_unique<TRVMarkerItemInfo>(0, 0));
  f.Doc.AddBreak();
  // For a text item the style number is the text style; for the other kinds it is a constant that
  // tells the kind, so one number is enough to tell items apart.
  const int expected[] = {0, rvsTab, rvsPicture, rvsHotPicture, rvsBullet, rvsHotspot, rvsComponent,
                          rvsListMarker, rvsBreak};
  ASSERT_EQ(f.Doc.Count(), 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(f.Doc.GetItemStyle(i), expected[i]) << i;
  EXPECT_EQ(f.Doc.GetItemText(2), QStringLiteral("pic"));
  // The break fills its own paragraph, and what follows it starts a new one.
  EXPECT_TRUE(f.Doc.IsParaStart(8));
  // The -1 asks to continue, but a break cannot be continued, so the text starts a paragraph all
  // the same.
  f.Doc.AddNL("after", 0, -1);
  EXPECT_TRUE(f.Doc.IsParaStart(9));
}

// Item 0 holds the paragraph's start and its style 4. Once it is gone, "b" moves to index 0 and
// must take over both, or the paragraph would lose its style.
TEST(DocumentModel, RemovingAParagraphStartHandsTheStartOn) {
  DocFixture f;
  f.Doc.AddNL("a", 0, 4);
  f.Doc.AddNL("b", 0, -1);
  f.Doc.RemoveItem(0);
  EXPECT_TRUE(f.Doc.IsParaStart(0));
  EXPECT_EQ(f.Doc.GetItemPara(0), 4);
}

TEST(DocumentModel, InsertItemPlacesTextAndName) {
  DocFixture f;
  f.Doc.AddNL("a", 0, 0);
  f.Doc.AddNL("c", 0, 0);
  auto item = std::make_unique<TRVTextItemInfo>(11);
  item->ParaNo = 0;
  f.Doc.InsertItem(1, QStringLiteral("b"), std::move(item));
  EXPECT_EQ(f.Doc.GetItemText(1), QStringLiteral("b"));
  EXPECT_TRUE(f.Doc.GetItem(1)->ItemOptions & rvioUnicode);  // style 11 is the Unicode style
  // Index 9 lies beyond the three items present, so the insertion throws instead of appending.
  EXPECT_THROW(f.Doc.InsertItem(9, {}, std::make_unique<TRVTextItemInfo>(0)), std::out_of_range);
}

TEST(DocumentModel, AnsiTextIsDecodedInItsStylesCodePage) {
  DocFixture f;
  f.Style.TextStyles[0].Charset = 204;  // Cyrillic
  // The bytes are Windows-1251, chosen by the charset of text style 0, so the charset must be set
  // before the text is added. GetItemTextA() encodes back through the same style and returns the
  // same bytes.
  f.Doc.AddNLA(std::string("\xcf\xf0\xe8\xe2\xe5\xf2"), 0, 0);
  EXPECT_EQ(f.Doc.GetItemText(0), QString::fromUtf8("Привет"));
  EXPECT_EQ(f.Doc.GetItemTextA(0), std::string("\xcf\xf0\xe8\xe2\xe5\xf2"));
  // The literal is split because a hex escape takes every hex digit that follows, and the "b"
  // would become part of it.
  EXPECT_EQ(Utf16ToCodePage(u"a€b", 1252), std::string("a\x80" "b"));
  // A character that the code page cannot hold becomes a question mark.
  EXPECT_EQ(Utf16ToCodePage(u"a\u4e00", 1252), std::string("a?"));
}

TEST(DocumentModel, ReplaceTabsFollowsSpacesInTab) {
  DocFixture f;
  EXPECT_EQ(f.Doc.ReplaceTabs("a\tb", 0, false), QStringLiteral("a\tb"));
  f.Style.SpacesInTab = 3;
  // Each tab becomes a fixed number of spaces, three here, whatever column it stands in.
  EXPECT_EQ(f.Doc.ReplaceTabs("a\tb", 0, false), QStringLiteral("a   b"));
}

TEST(DocumentModel, CheckpointsAreKeptOnItems) {
  DocFixture f;
  f.AddParagraphs({"a", "b", "c"});
  f.Doc.SetCheckpointInfo(2, QStringLiteral("tag"), QStringLiteral("third"), false);
  f.Doc.SetCheckpointInfo(0, {}, QStringLiteral("first"), true);
  // The list comes back in item order, although item 2 was given its checkpoint first.
  EXPECT_EQ(f.Doc.CheckpointItems(), (std::vector<int>{0, 2}));
  EXPECT_EQ(f.Doc.GetCheckpoint(2)->Name, QStringLiteral("third"));
  EXPECT_TRUE(f.Doc.GetCheckpoint(0)->Tag.isNull());
  f.Doc.RemoveCheckpoint(0);
  EXPECT_EQ(f.Doc.CheckpointItems(), (std::vector<int>{2}));
}

TEST(DocumentModel, MarkersAreNumberedInDocumentOrder) {
  DocFixture f;
  TRVListInfo& list = f.Style.ListStyles.emplace_back();
  TRVListLevel& level = list.AddLevel();
  level.ListType = rvlstUpperRoman;
  level.FormatString = QStringLiteral("%0:s.");
  // Each call adds two items, a marker and its text, so the markers stand at the even indexes read
  // below.
  auto add = [&](int start, bool reset) {
    auto marker = std::make_unique<TRVMarkerItemInfo>(1, 0, start, reset);
    marker->ParaNo = 0;
    f.Doc.AddItem({}, std::move(marker));
    f.Doc.AddNL("item", 0, -1);
  };
  add(1, false);
  add(1, false);
  add(1, false);
  // The reset makes this marker take its own start value, 7, where plain counting would have given
  // IV.
  add(7, true);
  f.Doc.RecalcMarkers();
  auto text = [&](int item) { return static_cast<TRVMarkerItemInfo*>(f.Doc.GetItem(item))->DisplayText; };
  EXPECT_EQ(text(0), QStringLiteral("I."));
  EXPECT_EQ(text(2), QStringLiteral("II."));
  EXPECT_EQ(text(4), QStringLiteral("III."));
  EXPECT_EQ(text(6), QStringLiteral("VII."));
}

TEST(SymbolMap, MapsSymbolAndWingdingsCodes) {
  EXPECT_EQ(MapSymbolText(QStringLiteral("abp"), TSymbolFont::Symbol), QString::fromUtf8("αβπ"));
  EXPECT_EQ(MapSymbolText(QString(QChar(0xB7)), TSymbolFont::Symbol), QString(QChar(0x2022)));
  // Symbol fonts are also addressed through the private use area at 0xF000, so 0xF0B7 must give
  // the same bullet as 0xB7.
  EXPECT_EQ(MapSymbolText(QString(QChar(0xF0B7)), TSymbolFont::Symbol), QString(QChar(0x2022)));
  EXPECT_EQ(MapSymbolText(QString(QChar(0xFC)), TSymbolFont::Wingdings), QString(QChar(0x2713)));
  EXPECT_EQ(SymbolFontOf(QStringLiteral("Wingdings 2")), TSymbolFont::Wingdings);
}

}  // namespace
}  // namespace richdoc

namespace richdoc {
namespace {

// Neighbours join only within one line of one paragraph and with equal style and tag. So "a" and
// "b" join, as do "c" and "d", while the style change, the line break, the new paragraph and the
// tag each keep a boundary.
TEST(DocumentLoading, MassSimpleConcateJoinsOnlyEqualNeighbours) {
  test::DocFixture f;
  f.Doc.AddNL("a", 0, 0);
  f.Doc.AddNL("b", 0, -1);
  f.Doc.AddNL("c", 1, -1);  // other style
  f.Doc.AddNL("d", 1, -1);
  f.Doc.AddNL("e", 1, -1);
  f.Doc.GetItem(4)->SetBR(true);  // a new line
  f.Doc.AddNL("f", 1, 0);         // a new paragraph
  f.Doc.AddNL("g", 1, -1);
  f.Doc.SetItemTag(6, QStringLiteral("t"));
  f.Doc.MassSimpleConcate(0, f.Doc.Count() - 1);
  ASSERT_EQ(f.Doc.Count(), 5);
  const char* texts[] = {"ab", "cd", "e", "f", "g"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(f.Doc.GetItemText(i), QString::fromLatin1(texts[i]));
  EXPECT_TRUE(f.Doc.IsParaStart(3));
}

TEST(DocumentLoading, ItemsCreatedByStyleNumberAndHyperlinkMapping) {
  test::DocFixture f;
  // The braces turn the constants into plain int, so that the list has a single element type.
  for (int styleNo : {3, int{rvsBreak}, int{rvsPicture}, int{rvsHotPicture}, int{rvsBullet}, int{rvsHotspot},
                      int{rvsComponent}, int{rvsListMarker}, int{rvsTab}, int{rvsTable}}) {
    auto item = f.Doc.CreateRichDocItem(styleNo);
    ASSERT_NE(item, nullptr) << styleNo;
    EXPECT_EQ(item->StyleNo, styleNo);
  }
  EXPECT_EQ(f.Doc.CreateRichDocItem(-2), nullptr);
  int styleNo = rvsBullet;
  TRVTag tag;
  QString name;
  // The style number is both input and output: a bullet or picture that carries a link changes to
  // its clickable kind, while a text style such as 4 stays as it is.
  f.Doc.ReadHyperlink("http://x", {}, styleNo, tag, name);
  EXPECT_EQ(styleNo, rvsHotspot);
  styleNo = rvsPicture;
  f.Doc.ReadHyperlink("http://x", {}, styleNo, tag, name);
  EXPECT_EQ(styleNo, rvsHotPicture);
  styleNo = 4;
  f.Doc.ReadHyperlink("http://x", {}, styleNo, tag, name);
  EXPECT_EQ(styleNo, 4);
}

}  // namespace
}  // namespace richdoc
