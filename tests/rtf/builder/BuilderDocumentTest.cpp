// The builder's read cycle: items, paragraphs and lines, tabs, hidden text, page breaks,
// progress, insertion into an existing document, and failures.

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "BuilderTestSupport.h"
#include "richdoc/model/RVTableItem.h"

namespace {

using buildertest::DocFixture;
using buildertest::DocumentText;

// The outer group stays open here: Doc adds the closing brace, and a test that wants truncated
// input uses kHeader without it. The space after the second \f0 ends that control word and is not
// text, so a body can start with any character.
constexpr std::string_view kHeader = R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 )";

std::string Doc(const std::string& body) { return std::string(kHeader) + body + "}"; }

TEST(BuilderDocumentTest, ParagraphsAndLinesBecomeItemOptions) {
  DocFixture f;
  ASSERT_EQ(f.Load(Doc(R"(one {\b two}\line three\par four\par)")), rtf::rtf_ec_OK);
  EXPECT_EQ(DocumentText(f.doc), "one two\nthree\nfour");
  const richdoc::TCustomRVItemInfo* two = f.doc.GetItem(f.FindText("two"));
  // The bold run needs its own style and so its own item, but it still continues the line that
  // "one " began.
  EXPECT_TRUE(two->SameAsPrev());
  EXPECT_FALSE(two->BR());
  const richdoc::TCustomRVItemInfo* three = f.doc.GetItem(f.FindText("three"));
  EXPECT_TRUE(three->BR());
  // \line sets only BR on the next item. The paragraph goes on, so a line start and a paragraph
  // start have to be told apart.
  EXPECT_FALSE(f.doc.IsParaStart(f.FindText("three")));
  EXPECT_TRUE(f.doc.IsParaStart(f.FindText("four")));
}

TEST(BuilderDocumentTest, LineBreaksCanStartParagraphs) {
  DocFixture f;
  f.props.LineBreaksAsParagraphs = true;
  ASSERT_EQ(f.Load(Doc(R"(one\line two\par)")), rtf::rtf_ec_OK);
  const int two = f.FindText("two");
  EXPECT_TRUE(f.doc.IsParaStart(two));
  // The new paragraph replaces the line break, so the item must not carry both marks.
  EXPECT_FALSE(f.doc.GetItem(two)->BR());
}

TEST(BuilderDocumentTest, SingleTabBecomesTabItem) {
  DocFixture f;
  ASSERT_EQ(f.Load(Doc(R"(a\tab b\par)")), rtf::rtf_ec_OK);
  EXPECT_EQ(DocumentText(f.doc), "a\tb");
  int tabs = 0;
  // The joined text shows that a tab is there, but not that it is an item of its own, so the loop
  // looks at the item types.
  for (int i = 0; i < f.doc.Count(); ++i) {
    const auto* tab = dynamic_cast<const richdoc::TRVTabItemInfo*>(f.doc.GetItem(i));
    if (!tab) continue;
    ++tabs;
    EXPECT_EQ(tab->StyleNo, richdoc::rvsTab);
    // A tab's StyleNo holds the item kind, so the text style it was read with is kept in
    // TextStyleNo.
    EXPECT_EQ(tab->TextStyleNo, f.doc.GetItem(f.FindText("a"))->StyleNo);
    EXPECT_TRUE(tab->SameAsPrev());
  }
  EXPECT_EQ(tabs, 1);
}

TEST(BuilderDocumentTest, TabsBecomeSpacesWhenTheStyleSheetSaysSo) {
  DocFixture f;
  f.style.SpacesInTab = 3;
  ASSERT_EQ(f.Load(Doc(R"(a\tab b\par)")), rtf::rtf_ec_OK);
  EXPECT_EQ(DocumentText(f.doc), "a   b");
}

TEST(BuilderDocumentTest, HiddenTextIsDroppedUnlessAsked) {
  const std::string rtfText = Doc(R"(shown {\v hidden} again\par)");
  DocFixture dropped;
  ASSERT_EQ(dropped.Load(rtfText), rtf::rtf_ec_OK);
  // Two spaces remain: one before the hidden group and one after it. The space inside the group
  // only ends \v.
  EXPECT_EQ(DocumentText(dropped.doc), "shown  again");
  DocFixture kept;
  kept.props.SkipHiddenText = false;
  ASSERT_EQ(kept.Load(rtfText), rtf::rtf_ec_OK);
  EXPECT_EQ(DocumentText(kept.doc), "shown hidden again");
}

TEST(BuilderDocumentTest, PageBreakLandsOnTheNextItem) {
  DocFixture f;
  ASSERT_EQ(f.Load(Doc(R"(first\par\page second\par third\par)")), rtf::rtf_ec_OK);
  EXPECT_FALSE(f.doc.GetItem(f.FindText("first"))->PageBreakBefore());
  // \page stands between two paragraphs and marks the first item placed after it. The mark is used
  // up there, so "third" starts no page.
  EXPECT_TRUE(f.doc.GetItem(f.FindText("second"))->PageBreakBefore());
  EXPECT_FALSE(f.doc.GetItem(f.FindText("third"))->PageBreakBefore());
}

// Sends the items of table rows into a cell of its own, as the table builder will, so the
// page-break bookkeeping per container can be seen.
class CellRouting : public rtf::TRVRTFReaderProperties {
 public:
  explicit CellRouting(richdoc::TRVStyle* style) : cell(style) {}
  richdoc::TRVTableCellData cell;

 protected:
  // The current container is saved before it is replaced; in the other order main_ would be the
  // cell, and the text after the table would land there too. There is room for one saved
  // container, so the input may hold only one table level. Other table events need no action.
  void ReaderTable(rtf::TRVRTFReader&, rtf::TRVRTFTableEventKind what) override {
    if (what == rtf::rvf_tbl_TableStart) {
      main_ = CurrentContainer();
      SetCurrentContainer(&cell);
    } else if (what == rtf::rvf_tbl_TableEnd) {
      SetCurrentContainer(main_);
    }
  }

 private:
  richdoc::TCustomRVData* main_ = nullptr;
};

TEST(BuilderDocumentTest, PageBreakInMainTextSkipsTableCells) {
  richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault({QStringLiteral("Arial")});
  richdoc::TRVDocument doc(&style);
  // The reader has to be a CellRouting, so style, document and modes are set up by hand instead of
  // through DocFixture.
  CellRouting props(&style);
  props.TextStyleMode = props.ParaStyleMode = rtf::rvrsAddIfNeeded;
  const std::string rtfText =
      Doc(R"(before\par\page\trowd\cellx2000\pard\intbl in cell\cell\row\pard after\par)");
  ASSERT_EQ(props.ReadFromString(rtfText, doc), rtf::rtf_ec_OK);
  // With an empty cell the loop below would pass without checking anything.
  ASSERT_GT(props.cell.Count(), 0) << "no table events";
  for (int i = 0; i < props.cell.Count(); ++i) EXPECT_FALSE(props.cell.GetItem(i)->PageBreakBefore()) << i;
  // Ends as the index of the last item with a page break, or -1 for none. The \page comes before
  // the table, so its break has to wait while the cell is filled and land on "after".
  int withBreak = -1;
  for (int i = 0; i < doc.Count(); ++i) {
    if (doc.GetItem(i)->PageBreakBefore()) withBreak = i;
  }
  ASSERT_GE(withBreak, 0);
  EXPECT_EQ(doc.GetItemText(withBreak), "after");
}

TEST(BuilderDocumentTest, ProgressIsForwardedForLargeInput) {
  DocFixture f;
  std::vector<rtf::TRVProgressStage> stages;
  f.props.OnProgress = [&](rtf::TRVProgressStage stage, std::uint8_t) { stages.push_back(stage); };
  // Each round adds 31 bytes, so the loop stops after 968 paragraphs, at 30008 bytes.
  std::string body;
  while (body.size() < 30000) body += "Some words in a paragraph.\\par\n";
  ASSERT_EQ(f.Load(Doc(body)), rtf::rtf_ec_OK);
  // A start, a running and an end call make three. Stopping here also keeps stages[1] within the
  // vector.
  ASSERT_GE(stages.size(), 3u);
  EXPECT_EQ(stages.front(), rtf::rvpstgStarting);
  EXPECT_EQ(stages[1], rtf::rvpstgRunning);
  EXPECT_EQ(stages.back(), rtf::rvpstgEnding);
}

TEST(BuilderDocumentTest, AnExceptionEndsTheReadWithExceptionCode) {
  DocFixture f;
  f.props.OnProgress = [](rtf::TRVProgressStage stage, std::uint8_t) {
    if (stage == rtf::rvpstgStarting) throw std::runtime_error("stop");
  };
  std::string body;
  while (body.size() < 30000) body += "Some words in a paragraph.\\par\n";
  // The exception thrown in the callback does not leave Load. It becomes the result, and ErrorCode
  // keeps the same value.
  EXPECT_EQ(f.Load(Doc(body)), rtf::rtf_ec_Exception);
  EXPECT_EQ(f.props.ErrorCode(), rtf::rtf_ec_Exception);
}

TEST(BuilderDocumentTest, ALoadAppendsToWhatIsThere) {
  DocFixture f;
  f.doc.AddNL("existing", 0, 0);
  ASSERT_EQ(f.Load(Doc(R"(new\par)")), rtf::rtf_ec_OK);
  EXPECT_EQ(f.doc.GetItemText(0), "existing");
  const int added = f.FindText("new");
  ASSERT_EQ(added, 1);
  // Unlike an insertion, a load starts a new paragraph even when the document already has text.
  EXPECT_TRUE(f.doc.IsParaStart(added));
}

TEST(BuilderDocumentTest, InsertionMergesTheFirstItemIntoTheCaretParagraph) {
  DocFixture f;
  f.doc.AddNL("Hello ", 0, 0);
  // A paragraph argument of -1 continues the current paragraph, so the insertion point lies in the
  // middle of a line.
  f.doc.AddNL("world", 0, -1);
  std::istringstream in(Doc(R"({\b bold} text\par next\par)"));
  int index = 1;
  ASSERT_EQ(f.props.InsertFromStreamEd(in, f.doc, index), rtf::rtf_ec_OK);
  const int bold = f.FindText("bold");
  ASSERT_EQ(bold, 1);
  EXPECT_TRUE(f.doc.GetItem(bold)->SameAsPrev());
  EXPECT_EQ(f.doc.GetItemText(f.doc.Count() - 1), "world");
  // The index goes in as the place to insert, 1, and comes back as the last inserted item. "world"
  // still follows it, hence Count() - 2.
  EXPECT_EQ(index, f.doc.Count() - 2);
  // Everything placed after the first item counts.
  EXPECT_EQ(f.props.InsertedCount(), index - 1);
  EXPECT_FALSE(f.props.Aborted());
}

TEST(BuilderDocumentTest, AnInsertionOutsideTheDocumentIsRefused) {
  DocFixture f;
  std::istringstream in(Doc(R"(text\par)"));
  // The document is empty, so 5 is past its end. The refusal comes before anything is added, and
  // the index is set to -1.
  int index = 5;
  EXPECT_EQ(f.props.InsertFromStreamEd(in, f.doc, index), rtf::rtf_ec_Aborted);
  EXPECT_TRUE(f.props.Aborted());
  EXPECT_EQ(index, -1);
  EXPECT_EQ(f.doc.Count(), 0);
}

TEST(BuilderDocumentTest, LoadRtfMergesRunsThatEndUpInOneStyle) {
  DocFixture f;
  // The group around "b" changes nothing, so "a", "b" and "c" share a style.
  std::istringstream in(Doc(R"(a{\f0 b}c\par)"));
  ASSERT_EQ(rtf::LoadRTFFromStream(f.doc, in, f.props), rtf::rtf_ec_OK);
  EXPECT_GE(f.FindText("abc"), 0);
  EXPECT_EQ(DocumentText(f.doc), "abc");
  // Three separate items would give the same joined text; the count shows that they were merged.
  EXPECT_EQ(f.doc.Count(), 1);
}

TEST(BuilderDocumentTest, MassSimpleConcateKeepsLinesAndStylesApart) {
  DocFixture f;
  f.doc.AddNL("a", 0, 0);
  f.doc.AddNL("b", 0, -1);
  f.doc.AddNL("c", 1, -1);
  f.doc.AddNL("d", 1, -1);
  // "d" has the style of "c" and continues its paragraph, so only this line break keeps the two
  // apart.
  f.doc.GetItem(3)->SetBR(true);
  f.doc.AddNL("e", 1, 0);
  f.doc.MassSimpleConcate(0, f.doc.Count() - 1);
  // Only "a" and "b" merge: "c" changes the style, "d" starts a line and "e" starts a paragraph.
  ASSERT_EQ(f.doc.Count(), 4);
  EXPECT_EQ(f.doc.GetItemText(0), "ab");
  EXPECT_EQ(f.doc.GetItemText(1), "c");
  EXPECT_EQ(f.doc.GetItemText(2), "d");
  EXPECT_EQ(f.doc.GetItemText(3), "e");
}

struct BadInputCase {
  const char* name;
  std::string bytes;
  rtf::TRVRTFErrorCode expected;
};

TEST(BuilderDocumentTest, BadInputReportsTheReaderResultAndKeepsWhatWasRead) {
  // The first input keeps 12 characters of the body, "kept\par los", and so loses its closing
  // brace. The second stops right after a backslash, inside a control word. In the third, g is not
  // a hex digit.
  const BadInputCase cases[] = {
      {"truncated in text", Doc(R"(kept\par lost)").substr(0, std::string(kHeader).size() + 12), rtf::rtf_ec_UnmatchedBrace},
      {"truncated in a control word", std::string(kHeader) + R"(kept\par\)", rtf::rtf_ec_EndOfFile},
      {"bad hex", std::string(kHeader) + R"(kept\par \'4g})", rtf::rtf_ec_InvalidHex},
  };
  for (const auto& c : cases) {
    DocFixture f;
    EXPECT_EQ(f.Load(c.bytes), c.expected) << c.name << ": " << rtf::ErrorCodeName(f.props.ErrorCode());
    // Index 0 means the paragraph completed before the error is still the document's first item.
    EXPECT_EQ(f.FindText("kept"), 0) << c.name;
  }
}

TEST(BuilderDocumentTest, MissingFileGivesFileOpenError) {
  DocFixture f;
  EXPECT_EQ(rtf::LoadRTF(f.doc, "/nonexistent/folder/missing.rtf", f.props), rtf::rtf_ec_FileOpenError);
  EXPECT_EQ(f.doc.Count(), 0);
  // A file that fails to open leaves no base path behind.
  EXPECT_TRUE(f.props.BasePath.empty());
}

TEST(BuilderDocumentTest, AssignCopiesOnlyTheComponentSettings) {
  rtf::TRVRTFReaderProperties source = rtf::MainWindowRTFProperties();
  source.IgnorePictures = true;
  source.SetTextStyleNo(4);
  source.SkipHiddenText = false;
  rtf::TRVRTFReaderProperties copy;
  copy.Assign(source);
  EXPECT_EQ(copy.UnicodeMode, rtf::rvruMixed);
  EXPECT_EQ(copy.TextStyleMode, rtf::rvrsAddIfNeeded);
  EXPECT_EQ(copy.ParaStyleMode, rtf::rvrsAddIfNeeded);
  EXPECT_TRUE(copy.IgnorePictures);
  EXPECT_EQ(copy.TextStyleNo(), 4);
  // The source has false here; the copy keeps the value it was constructed with, as Assign leaves
  // this setting out.
  EXPECT_TRUE(copy.SkipHiddenText);
}

}  // namespace

namespace {

// The document's information: the title of \info (in the document's code page, \u too) and
// \deflang; the rest of \info is neither text nor title.
TEST(BuilderDocumentInfo, TitleAndLanguageComeFromInfoAndDeflang) {
  struct Case {
    const char* what;
    const char* rtf;
    const char* title;
    int language;
  };
  const Case kCases[] = {
      {"none given", R"({\rtf1\ansi x\par})", "", 0},
      {"title and language",
       R"({\rtf1\ansi\ansicpg1252\deflang1031{\info{\title Caf\'e9  \u8364? Story}{\author Someone}{\creatim\yr2001\mo2}}x\par})",
       "Caf\u00e9 \u20ac Story", 1031},
      {"a title outside \\info is nothing", R"({\rtf1\ansi{\title Not it}x\par})", "", 0},
      {"Cyrillic code page", R"({\rtf1\ansi\ansicpg1251{\info{\title \'cf\'f0\'e8\'e2\'e5\'f2}}x\par})",
       "\u041f\u0440\u0438\u0432\u0435\u0442", 0},
  };
  for (const Case& c : kCases) {
    buildertest::DocFixture f;
    ASSERT_EQ(f.Load(c.rtf), rtf::rtf_ec_OK) << c.what;
    // toStdString gives UTF-8, so the expected titles have to be compiled as UTF-8 as well.
    EXPECT_EQ(f.doc.Info.Title.toStdString(), c.title) << c.what;
    EXPECT_EQ(f.doc.Info.LanguageId, c.language) << c.what;
    // Author, creation time and a title outside \info must not leak into the body, which is "x" in
    // each case.
    EXPECT_EQ(buildertest::DocumentText(f.doc), QStringLiteral("x")) << c.what << ": the information is no text";
  }
}

}  // namespace
