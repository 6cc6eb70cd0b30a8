// List styles drawn as markers: marker texts, numbering across levels and tables, the list
// operations of the editor, and where markers and text stand.

#include <gtest/gtest.h>

#include "richdoc/RichDocFixture.h"
#include "richdoc/edit/TRVEditor.h"
#include "richdoc/model/RVMarkerItem.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/model/RVTextItems.h"

namespace richdoc {
namespace {

using test::DocFixture;
using test::kLorem;

// By default a level restarts when a higher one moves on; tests that need it to keep counting
// clear rvloLevelReset afterwards.
TRVListLevel Level(TRVListType type, const char* format, std::uint32_t options = rvloContinuous | rvloLevelReset) {
  TRVListLevel level;
  level.ListType = type;
  level.FormatString = QString::fromUtf8(format);
  level.Options = options;
  return level;
}

// A numbered placeholder such as %1:s names a level, counted from 0. A plain %s takes the level
// after the last one used, beginning with level 0, and not the marker's own level.
TEST(ListText, FormatStringsNameTheirLevels) {
  TRVListInfo list;
  list.Levels = {Level(rvlstUpperRoman, "%s."), Level(rvlstLowerAlpha, "%s.%1:s)"),
                 Level(rvlstDecimal, "%0:s-%s-%2:s 100%%")};
  struct Case {
    int level;
    std::vector<int> counters;
    const char* text;
  };
  // The counters run from level 0 down to the marker's level. For {1, 2, 3}, %0:s gives "I", the
  // plain %s moves on to level 1 and gives "b", and %2:s gives "3". Letters repeat after z: 28 is
  // 26 + 2, hence "bb" and not "ab".
  const Case cases[] = {
      {0, {4}, "IV."},
      {1, {2, 3}, "II.c)"},
      {1, {1, 28}, "I.bb)"},
      {2, {1, 2, 3}, "I-b-3 100%"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatMarkerText(list, c.level, c.counters), QString::fromUtf8(c.text)) << c.text;
  // Legal numbering writes the higher levels in decimal too, so 4 and 2 show as "4-2" and not as
  // "IV-b".
  list.Levels[2].Options |= rvloLegalStyleNumbering;
  EXPECT_EQ(FormatMarkerText(list, 2, {4, 2, 3}), QStringLiteral("4-2-3 100%"));
  list.Levels[0] = Level(rvlstBullet, "%s");
  EXPECT_EQ(FormatMarkerText(list, 0, {1}), QStringLiteral("%s")) << "a bullet shows its text as it is";
  list.Levels[0].ListType = rvlstUnicodeBullet;
  list.Levels[0].FormatStringW = QStringLiteral("\u2013");
  // This kind takes its text from FormatStringW and ignores the "%s" still held in FormatString.
  EXPECT_EQ(FormatMarkerText(list, 0, {1}), QStringLiteral("\u2013"));
}

// A document with a three-level list ready for use. The first two levels show "1." and "1.a"; the
// third shows only its own numeral, such as "i".
struct ListDoc : DocFixture {
  int listNo = -1;

  ListDoc() {
    TRVListInfo& list = Style.ListStyles.emplace_back();
    list.Levels = {Level(rvlstDecimal, "%s."), Level(rvlstLowerAlpha, "%s.%1:s"), Level(rvlstLowerRoman, "%2:s")};
    for (TRVListLevel& l : list.Levels) {
      l.LeftIndent = 48;
      l.MarkerIndent = 24;
      l.FirstIndent = 0;
    }
    listNo = static_cast<int>(Style.ListStyles.size()) - 1;
  }
  // Adds one list paragraph as two items: the marker opens the paragraph and the text continues
  // it. In a document built only this way, paragraph n has its marker at item 2n. The target may
  // also be a table cell.
  void Add(TCustomRVData& data, int level, const QString& text = QStringLiteral("item"), int start = 1,
           bool reset = false) {
    auto marker = std::make_unique<TRVMarkerItemInfo>(listNo, level, start, reset);
    marker->ParaNo = 0;
    data.AddItem({}, std::move(marker));
    data.AddNL(text, 0, -1);
  }
  // Collects only the markers held directly in the given data. Those inside table cells are not
  // descended into, so each cell has to be asked separately.
  std::vector<QString> Shown(const TCustomRVData& data) const {
    std::vector<QString> out;
    for (int i = 0; i < data.Count(); ++i) {
      if (const auto* m = dynamic_cast<const TRVMarkerItemInfo*>(data.GetItem(i))) out.push_back(m->GetShownText(Style));
    }
    return out;
  }
};

std::vector<QString> Q(std::initializer_list<const char*> texts) {
  std::vector<QString> out;
  for (const char* t : texts) out.push_back(QString::fromUtf8(t));
  return out;
}

TEST(ListNumbering, HigherLevelsRestartLowerOnesUnlessTheyContinue) {
  ListDoc d;
  // The second level 0 item restarts both lower levels, which is why "2.a" and the last "i" begin
  // again.
  for (int level : {0, 1, 1, 2, 2, 0, 1, 2}) d.Add(d.Doc, level);
  d.Doc.RecalcMarkers();
  EXPECT_EQ(d.Shown(d.Doc), Q({"1.", "1.a", "1.b", "i", "ii", "2.", "2.a", "i"}));
  // Without the reset flag, level 2 carries on from "ii" across the new level 0 item. The flag
  // takes effect at the next RecalcMarkers().
  d.Style.ListStyles[static_cast<size_t>(d.listNo)].Levels[2].Options &= ~rvloLevelReset;
  d.Doc.RecalcMarkers();
  EXPECT_EQ(d.Shown(d.Doc).back(), QStringLiteral("iii"));
}

TEST(ListNumbering, ResetMarkersStartAgainAndOtherParagraphsDoNotInterrupt) {
  ListDoc d;
  d.Add(d.Doc, 0);
  d.Add(d.Doc, 0);
  d.Doc.AddNL(QStringLiteral("between"), 0, 0);
  d.Add(d.Doc, 0);
  d.Add(d.Doc, 0, QStringLiteral("again"), 5, true);
  d.Add(d.Doc, 1);
  d.Doc.RecalcMarkers();
  // The plain paragraph does not break the count, so "3." follows it. The reset to 5 also reaches
  // the level below, which shows "5.a".
  EXPECT_EQ(d.Shown(d.Doc), Q({"1.", "2.", "3.", "5.", "5.a"}));
}

TEST(ListNumbering, TableCellsCountInDocumentOrder) {
  ListDoc d;
  d.Add(d.Doc, 0);
  auto table = std::make_unique<TRVTableItemInfo>(1, 2, &d.Style);
  // The document takes ownership of the table, so this plain pointer is how the cells are reached
  // afterwards. It is valid as long as the document keeps the table.
  TRVTableItemInfo* t = table.get();
  table->ParaNo = 0;
  d.Doc.AddItem({}, std::move(table));
  d.Add(*t->GetCells(0, 0), 0);
  d.Add(*t->GetCells(0, 1), 0);
  d.Add(d.Doc, 0);
  d.Doc.RecalcMarkers();
  // The two cells take numbers 2 and 3 because the table stands between the body paragraphs, so
  // the body goes on with 4.
  EXPECT_EQ(d.Shown(d.Doc), Q({"1.", "4."}));
  EXPECT_EQ(d.Shown(*t->GetCells(0, 1)), Q({"3."}));
}

TEST(ListOperations, ApplyingAndRemovingAListRenumbersAndUndoes) {
  ListDoc d;
  d.AddParagraphs({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
  TRVEditor editor(d.Doc);
  editor.SetSelection({0, 0}, {2, 1});
  editor.ApplyListStyle(d.listNo, 0, 1, false, false);
  // Each of the three paragraphs gained a marker in front of its text: markers are items 0, 2 and
  // 4, texts 1, 3 and 5.
  ASSERT_EQ(d.Doc.Count(), 6);
  EXPECT_EQ(d.Doc.GetParaMarker(5), 4);
  d.Doc.RecalcMarkers();
  EXPECT_EQ(d.Shown(d.Doc), Q({"1.", "2.", "3."}));
  // A second application changes the level of the paragraph and keeps one marker.
  editor.SetSelection({3, 0}, {3, 0});
  editor.ApplyListStyle(d.listNo, 1, 1, false, false);
  EXPECT_EQ(d.Doc.Count(), 6);
  d.Doc.RecalcMarkers();
  // The middle paragraph no longer counts on level 0, so the last one drops from 3 to 2.
  EXPECT_EQ(d.Shown(d.Doc), Q({"1.", "1.a", "2."}));
  editor.SetSelection({3, 0}, {3, 1});
  editor.RemoveLists(false);
  d.Doc.RecalcMarkers();
  EXPECT_EQ(d.Shown(d.Doc), Q({"1.", "2."}));
  // With its marker gone, "b" has moved from index 3 to 2 and must now open the paragraph itself.
  EXPECT_EQ(d.Doc.GetParaMarker(2), -1);
  EXPECT_TRUE(d.Doc.IsParaStart(2));
  EXPECT_EQ(d.Doc.GetItemText(2), QStringLiteral("b"));
  // Each command is one undo step, back to the paragraphs without a list.
  for (int step = 0; step < 3; ++step) EXPECT_TRUE(editor.Undo()) << "undo " << step;
  ASSERT_EQ(d.Doc.Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(d.Doc.GetParaMarker(i), -1);
}

// A paragraph exists only through its items, so when the marker was the only one, an empty text
// item has to take its place.
TEST(ListOperations, RemovingTheOnlyItemOfAParagraphLeavesAnEmptyText) {
  ListDoc d;
  auto marker = std::make_unique<TRVMarkerItemInfo>(d.listNo, 0);
  marker->ParaNo = 0;
  d.Doc.AddItem({}, std::move(marker));
  TRVEditor editor(d.Doc);
  editor.SetSelection({0, 0}, {0, 0});
  editor.RemoveLists(false);
  ASSERT_EQ(d.Doc.Count(), 1);
  EXPECT_TRUE(d.Doc.GetItem(0)->IsText());
  EXPECT_TRUE(d.Doc.GetItemText(0).isEmpty());
}

TEST(ListLayout, MarkerHangsAndWrappedLinesAlignWithTheText) {
  ListDoc d;
  d.Add(d.Doc, 0, kLorem);
  d.FormatAt(240);
  const TRVParaLayout& p = d.Para(0);
  // At least three lines are needed, or the check of wrapped lines below would prove little or
  // nothing.
  ASSERT_GE(p.Lines.size(), 3u);
  EXPECT_EQ(p.Pieces[0].Kind, TRVPieceKind::Marker);
  EXPECT_FLOAT_EQ(p.Pieces[0].X, static_cast<float>(d.TextLeft() + 24));
  EXPECT_FLOAT_EQ(p.Pieces[1].X, static_cast<float>(d.TextLeft() + 48));
  for (size_t i = 1; i < p.Lines.size(); ++i)
    EXPECT_FLOAT_EQ(p.Pieces[static_cast<size_t>(p.Lines[i].FirstPiece)].X, static_cast<float>(d.TextLeft() + 48));
}

TEST(ListLayout, RightAlignedMarkersEndAtTheirIndentAndWideOnesKeepAGap) {
  ListDoc d;
  TRVListLevel& level = d.Style.ListStyles[static_cast<size_t>(d.listNo)].Levels[0];
  level.MarkerAlignment = rvmaRight;
  level.MarkerIndent = 40;
  level.StartFrom = 1;
  d.Add(d.Doc, 0);
  d.Add(d.Doc, 0, QStringLiteral("item"), 1000, true);
  d.FormatAt(240);
  const TRVPiece& narrow = d.Para(0).Pieces[0];
  // A right-aligned marker ends at MarkerIndent instead of starting there, so its right edge is
  // compared, within a pixel.
  EXPECT_NEAR(narrow.X + narrow.Width, static_cast<float>(d.TextLeft() + 40), 1.0f);
  // "1000." is wider than the room before the text: the text moves behind it.
  level.MarkerAlignment = rvmaLeft;
  level.MarkerIndent = 24;
  // The level was edited directly in the style, so the second paragraph's marker, item 2, is
  // reported as changed before the document is formatted again.
  d.Doc.ItemChanged(2);
  d.FormatAt(240);
  const TRVParaLayout& wide = d.Para(1);
  // First makes sure that the marker, starting at 24, really runs past the text indent of 48.
  // Otherwise the gap check that follows would not test the shifted text.
  EXPECT_GT(wide.Pieces[0].X + wide.Pieces[0].Width, static_cast<float>(d.TextLeft() + 48));
  EXPECT_GE(wide.Pieces[1].X, wide.Pieces[0].X + wide.Pieces[0].Width + wide.Pieces[0].SpaceWidth - 0.01f);
  EXPECT_GT(wide.Pieces[0].SpaceWidth, 0.0f);
}

}  // namespace
}  // namespace richdoc
