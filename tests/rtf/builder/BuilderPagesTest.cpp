// The pages of a document read from RTF: paper and margins, header and footer with their
// page-number fields, page and section breaks; and how RTF and RVF saves keep them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include "BuilderTestSupport.h"
#include "richdoc/files/RVFFile.h"
#include "richdoc/files/RVRTFWriter.h"
#include "richdoc/print/TRVPrint.h"

namespace {

using buildertest::DocFixture;
using buildertest::DocumentText;
using richdoc::TRVPageSetup;

constexpr std::string_view kHeader = R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 )";

std::string Doc(const std::string& body) { return std::string(kHeader) + body + "}"; }

TRVPageSetup Paper(int w, int h, int l, int r, int t, int b) {
  TRVPageSetup s;
  s.PaperWidthTw = w;
  s.PaperHeightTw = h;
  s.MarginLeftTw = l;
  s.MarginRightTw = r;
  s.MarginTopTw = t;
  s.MarginBottomTw = b;
  return s;
}

TEST(BuilderPages, PaperAndMarginsAreTheDocuments) {
  struct Case {
    const char* rtf;
    TRVPageSetup expected;
  };
  TRVPageSetup distances = Paper(11906, 16838, 1134, 1134, 1417, 1134);
  distances.HeaderDistanceTw = 567;
  distances.FooterDistanceTw = 400;
  distances.PageNumberStart = 5;
  distances.TitlePage = true;
  TRVPageSetup limits = Paper(12240, 15840, 1800, 1800, 1440, 1440);
  limits.PageNumberStart = 32767;
  limits.HeaderDistanceTw = 15840 / 2;
  limits.FooterDistanceTw = 0;
  const Case cases[] = {
      // None given: the format's defaults, Letter with 1.25 and 1 inch margins.
      {R"(\pard text\par)", Paper(12240, 15840, 1800, 1800, 1440, 1440)},
      {R"(\paperw11906\paperh16838\margl1134\margr1134\margt1417\margb1134\headery567\footery400\pgnstart5\titlepg )"
       R"(\pard text\par)",
       distances},
      // Landscape: the paper as it stands, also when the file gives it upright.
      {R"(\paperw16838\paperh11906\landscape\pard text\par)", Paper(16838, 11906, 1800, 1800, 1440, 1440)},
      {R"(\paperw11906\paperh16838\landscape\pard text\par)", Paper(16838, 11906, 1800, 1800, 1440, 1440)},
      // The first section's own page is the document's; a later section's is not.
      {R"(\paperw12240\paperh15840\sectd\pgwsxn11906\pghsxn16838\marglsxn720\margrsxn720\margtsxn700\margbsxn600 )"
       R"(\pard one\par\sect\sectd\pgwsxn8000\pghsxn9000 \pard two\par)",
       Paper(11906, 16838, 720, 720, 700, 600)},
      // No room for text, or a paper no printer has: the defaults instead; other values out
      // of range at their nearest limit.
      {R"(\paperw12240\paperh15840\margl6000\margr6000\pard text\par)", Paper(12240, 15840, 1800, 1800, 1440, 1440)},
      {R"(\paperw0\paperh-5\pard text\par)", Paper(12240, 15840, 1800, 1800, 1440, 1440)},
      {R"(\margl-100\pgnstart99999\headery99999999\footery-3\pard text\par)", limits},
  };
  for (const Case& c : cases) {
    DocFixture f;
    ASSERT_EQ(f.Load(Doc(c.rtf)), rtf::rtf_ec_OK) << c.rtf;
    ASSERT_TRUE(f.doc.PageSetup.has_value()) << c.rtf;
    const TRVPageSetup& got = *f.doc.PageSetup;
    EXPECT_EQ(got, c.expected) << c.rtf << "\n got " << got.PaperWidthTw << "x" << got.PaperHeightTw << " margins "
                               << got.MarginLeftTw << "," << got.MarginRightTw << "," << got.MarginTopTw << ","
                               << got.MarginBottomTw << " header " << got.HeaderDistanceTw << " footer "
                               << got.FooterDistanceTw << " start " << got.PageNumberStart << " title "
                               << got.TitlePage;
  }
}

TEST(BuilderPages, AnInsertionKeepsTheDocumentsPageAndParts) {
  DocFixture f;
  ASSERT_EQ(f.Load(Doc(R"(\paperw11906\paperh16838{\header Head\par}\pard body\par)")), rtf::rtf_ec_OK);
  std::istringstream more(Doc(R"(\paperw5000\paperh5000{\header Other\par}{\footer Foot\par}\pard more\par)"));
  int index = f.doc.Count();
  ASSERT_EQ(f.props.InsertFromStreamEd(more, f.doc, index), rtf::rtf_ec_OK);
  ASSERT_TRUE(f.doc.PageSetup);
  EXPECT_EQ(f.doc.PageSetup->PaperWidthTw, 11906);
  ASSERT_TRUE(f.doc.Header);
  EXPECT_EQ(DocumentText(*f.doc.Header), "Head");
  EXPECT_FALSE(f.doc.Footer);
  // The inserted text continues the last paragraph; its header is skipped, not read as text.
  EXPECT_EQ(DocumentText(f.doc), "bodymore");
}

TEST(BuilderPages, HeaderAndFooterAreKeptBesideTheBody) {
  struct Case {
    const char* rtf;
    const char* header;  // nullptr: none
    const char* footer;
  };
  const Case cases[] = {
      {R"({\header \pard Title line\par}{\footer \pard\qc Foot\par}\pard Body\par)", "Title line", "Foot"},
      // Only the first of each: a later section's header and the page variants are not read.
      {R"({\header First\par}\pard Body\par\sect{\header Second\par}\pard More\par)", "First", nullptr},
      {R"({\headerf Cover\par}{\footerl Left\par}{\footerr Right\par}\pard Body\par)", nullptr, nullptr},
      // Paragraphs and formatting of a part stay its own.
      {R"({\header {\b Bold} plain\par Second line\par}\pard Body\par)", "Bold plain\nSecond line", nullptr},
  };
  for (const Case& c : cases) {
    DocFixture f;
    ASSERT_EQ(f.Load(Doc(c.rtf)), rtf::rtf_ec_OK) << c.rtf;
    EXPECT_TRUE(DocumentText(f.doc).startsWith(QStringLiteral("Body"))) << c.rtf << ": " << DocumentText(f.doc).toStdString();
    if (c.header) {
      ASSERT_TRUE(f.doc.Header) << c.rtf;
      EXPECT_EQ(DocumentText(*f.doc.Header), QString::fromUtf8(c.header)) << c.rtf;
    } else {
      EXPECT_FALSE(f.doc.Header) << c.rtf;
    }
    if (c.footer) {
      ASSERT_TRUE(f.doc.Footer) << c.rtf;
      EXPECT_EQ(DocumentText(*f.doc.Footer), QString::fromUtf8(c.footer)) << c.rtf;
    } else {
      EXPECT_FALSE(f.doc.Footer) << c.rtf;
    }
  }
}

TEST(BuilderPages, TheBodyIsBuiltAsWithoutTheParts) {
  const std::string body = R"(\pard\qc Centred {\b bold}\par\pard\li720 Indented\par)";
  DocFixture plain, parted;
  ASSERT_EQ(plain.Load(Doc(body)), rtf::rtf_ec_OK);
  ASSERT_EQ(parted.Load(Doc(R"({\header \pard\qr\b\fs40 Head\par}{\footer \pard Foot\par})" + body)), rtf::rtf_ec_OK);
  ASSERT_EQ(parted.doc.Count(), plain.doc.Count());
  for (int i = 0; i < plain.doc.Count(); ++i) {
    EXPECT_EQ(parted.doc.GetItemText(i), plain.doc.GetItemText(i)) << i;
    EXPECT_TRUE(parted.ParaStyleOf(i).IsEqual(plain.ParaStyleOf(i))) << i;
    EXPECT_TRUE(parted.TextStyleOf(i).IsEqual(plain.TextStyleOf(i))) << i;
    EXPECT_EQ(parted.doc.GetItem(i)->ItemOptions, plain.doc.GetItem(i)->ItemOptions) << i;
  }
}

// Each run of a part's text with the page-number option it got, as "text=option".
std::vector<std::string> FieldRuns(const richdoc::TCustomRVData& part) {
  std::vector<std::string> out;
  for (int i = 0; i < part.Count(); ++i) {
    const std::uint32_t field = part.GetItem(i)->ItemOptions & richdoc::kPageFieldOptions;
    const char* kind = field == richdoc::rvioPageNumber ? "page" : field == richdoc::rvioPageCount ? "count" : "-";
    out.push_back(part.GetItemText(i).toStdString() + "=" + kind);
  }
  return out;
}

TEST(BuilderPages, PageNumberFieldsAreMarked) {
  struct Case {
    const char* header;
    std::vector<std::string> runs;
  };
  const Case cases[] = {
      {R"(Page {\field{\*\fldinst PAGE}{\fldrslt 1}} of {\field{\*\fldinst {\i NUMPAGES \\* MERGEFORMAT}}{\fldrslt 3}})",
       {"Page =-", "1=page", " of =-", "3=count"}},
      {R"(No. \chpgn .)", {"No. =-", "1=page", ".=-"}},
      {R"({\field{\*\fldinst  page }{\fldrslt 7}} {\field{\*\fldinst DATE}{\fldrslt today}})",
       {"7=page", " today=-"}},
  };
  for (const Case& c : cases) {
    DocFixture f;
    ASSERT_EQ(f.Load(Doc(std::string(R"({\header \pard )") + c.header + R"(\par}\pard Body\par)")), rtf::rtf_ec_OK)
        << c.header;
    ASSERT_TRUE(f.doc.Header) << c.header;
    EXPECT_EQ(FieldRuns(*f.doc.Header), c.runs) << c.header;
  }
}

// The paragraphs of the body, each as its text with "^" before it when it starts with a page
// break (drawn as a dashed line in the editor and the tiles) and "+" when its style starts a
// printed page (not drawn).
std::vector<std::string> Paragraphs(const richdoc::TCustomRVData& data) {
  std::vector<std::string> out;
  const richdoc::TRVStyle& style = *data.GetRVStyle();
  for (int i = 0; i < data.Count(); ++i) {
    if (i == 0 || data.IsParaStart(i)) {
      const richdoc::TCustomRVItemInfo& item = *data.GetItem(i);
      const bool styleBreak = item.ParaNo >= 0 && (style.ParaStyle(item.ParaNo).Options & richdoc::rvpaoPageBreakBefore);
      out.emplace_back(std::string(item.PageBreakBefore() ? "^" : "") + (styleBreak ? "+" : ""));
    }
    if (data.GetItem(i)->IsText()) out.back() += data.GetItemText(i).toStdString();
  }
  return out;
}

TEST(BuilderPages, PageAndSectionBreaksStartPages) {
  struct Case {
    const char* rtf;
    std::vector<std::string> paragraphs;
  };
  const Case cases[] = {
      // A break inside a paragraph splits it (it used to be lost, the two parts one paragraph).
      {R"(\pard one \page two\par three\par)", {"one ", "^two", "three"}},
      {R"(\pard one\line\page two\par)", {"one", "^two"}},
      {R"(\pard one\par\page two\par)", {"one", "^two"}},
      // A section break ends its paragraph (it was dropped: the two paragraphs one) and its
      // first paragraph starts a page unless the new section goes on.
      {R"(\pard one\sect two\par three\par)", {"one", "+two", "three"}},
      {R"(\pard one\sect\sectd\sbknone two\par)", {"one", "two"}},
      {R"(\pard one\sect\sectd\sbkodd two\par)", {"one", "+two"}},
      {R"(\sbknone\pard one\sect two\par\sect\sectd three\par)", {"one", "two", "+three"}},
      {R"(\pard {\b one}\sect two\par)", {"one", "+two"}},
      {R"(\pard one\par\sect two\par)", {"one", "+two"}},
      // After a table (a paragraph without text here): the break is not the table's.
      {R"(\trowd\cellx2000\pard\intbl cell\cell\row\pard\sect\sectd after\par)", {"", "+after"}},
      // \pagebb holds until \pard, like every paragraph property.
      {R"(\pard one\par\pard\pagebb two\par three\par\pard four\par)", {"one", "+two", "+three", "four"}},
  };
  for (const Case& c : cases) {
    DocFixture f;
    ASSERT_EQ(f.Load(Doc(c.rtf)), rtf::rtf_ec_OK) << c.rtf;
    EXPECT_EQ(Paragraphs(f.doc), c.paragraphs) << c.rtf;
  }
}

TEST(BuilderPages, ASplitParagraphKeepsItsStyleAndStartsAfterATable) {
  DocFixture f;
  ASSERT_EQ(f.Load(Doc(R"(\pard\qc one \page two\par\sect\trowd\cellx2000\pard\intbl cell\cell\row\pard after\par)")),
            rtf::rtf_ec_OK);
  const int two = f.FindText("two");
  ASSERT_GE(two, 0);
  EXPECT_EQ(f.ParaStyleOf(two).Alignment, richdoc::rvaCenter);
  EXPECT_EQ(f.doc.GetItemPara(two), f.doc.GetItemPara(f.FindText("one ")));
  // The section break goes to the table that starts the section, through its style.
  int table = -1;
  for (int i = 0; i < f.doc.Count(); ++i) {
    if (f.doc.GetItem(i)->StyleNo == richdoc::rvsTable) table = i;
  }
  ASSERT_GE(table, 0);
  EXPECT_FALSE(f.doc.GetItem(table)->PageBreakBefore());
  EXPECT_TRUE(f.ParaStyleOf(table).Options & richdoc::rvpaoPageBreakBefore);
  EXPECT_EQ(Paragraphs(f.doc).back(), "after");
}

// What a save and a load of the same document keep: the body's paragraphs and breaks, the
// page setup, the parts with their fields.
struct Snapshot {
  std::vector<std::string> body;
  std::optional<TRVPageSetup> page;
  std::vector<std::string> header, footer;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const richdoc::TRVDocument& doc) {
  Snapshot s{Paragraphs(doc), doc.PageSetup, {}, {}};
  if (doc.Header) s.header = FieldRuns(*doc.Header);
  if (doc.Footer) s.footer = FieldRuns(*doc.Footer);
  return s;
}

TEST(BuilderPages, PagesSurviveRtfAndRvfSaves) {
  DocFixture f;
  ASSERT_EQ(f.Load(Doc(R"(\paperw11906\paperh16838\margl1000\margr1100\margt1200\margb1300\headery500\footery600\titlepg)"
                       R"({\header \pard Page {\field{\*\fldinst PAGE}{\fldrslt 1}} of )"
                       R"({\field{\*\fldinst NUMPAGES}{\fldrslt 2}}\par}{\footer \pard\qc Foot\par})"
                       R"(\pard one \page two\par\sect three\par\sect\trowd\cellx2000\pard\intbl cell\cell\row)"
                       R"(\pard four\par)")),
            rtf::rtf_ec_OK);
  const Snapshot read = Take(f.doc);
  ASSERT_EQ(read.body, (std::vector<std::string>{"one ", "^two", "+three", "+", "four"}));
  ASSERT_FALSE(read.header.empty());

  DocFixture fromRtf;
  ASSERT_EQ(fromRtf.Load(richdoc::SaveRTFToBytes(f.doc).toStdString()), rtf::rtf_ec_OK);
  fromRtf.doc.MassSimpleConcate(0, fromRtf.doc.Count() - 1);
  EXPECT_EQ(Take(fromRtf.doc), read) << richdoc::SaveRTFToBytes(f.doc).toStdString();

  for (const bool binary : {true, false}) {
    if (!binary) f.doc.RVFOptions &= ~static_cast<std::uint32_t>(richdoc::rvfoSaveBinary);
    const QByteArray rvf = richdoc::SaveRVFToBytes(f.doc);
    EXPECT_TRUE(rvf.startsWith("RichDocRVF 2 ")) << "a file with pages is version 2";
    DocFixture fromRvf;
    ASSERT_TRUE(richdoc::LoadRVFFromBytes(fromRvf.doc, rvf).Ok) << binary;
    EXPECT_EQ(Take(fromRvf.doc), read) << binary;
  }
}

TEST(BuilderPages, ADocumentWithoutPagesStaysVersionOneAndLoadingClearsThem) {
  DocFixture f;
  f.doc.AddNL(QStringLiteral("plain"), 0, 0);
  const QByteArray plain = richdoc::SaveRVFToBytes(f.doc);
  EXPECT_TRUE(plain.startsWith("RichDocRVF 1 ")) << "older programs read it";
  ASSERT_EQ(f.Load(Doc(R"(\paperw11906\paperh16838{\header Head\par}\pard body\par)")), rtf::rtf_ec_OK);
  ASSERT_TRUE(f.doc.PageSetup && f.doc.Header);
  ASSERT_TRUE(richdoc::LoadRVFFromBytes(f.doc, plain).Ok);
  EXPECT_FALSE(f.doc.PageSetup);
  EXPECT_FALSE(f.doc.Header);
}

TEST(BuilderPages, ARvfPageOutOfRangeIsBroughtIntoIt) {
  DocFixture f;
  ASSERT_TRUE(richdoc::LoadRVFFromBytes(
                  f.doc, "RichDocRVF 2 text\npage paperw=11906 paperh=16838 left=-5 right=900 headery=-1 pgnstart=-9\nend\n")
                  .Ok);
  ASSERT_TRUE(f.doc.PageSetup);
  EXPECT_EQ(f.doc.PageSetup->PaperWidthTw, 11906);
  EXPECT_EQ(f.doc.PageSetup->MarginLeftTw, 1800) << "a negative margin takes the pair's defaults";
  EXPECT_EQ(f.doc.PageSetup->MarginRightTw, 1800);
  EXPECT_EQ(f.doc.PageSetup->HeaderDistanceTw, 0);
  EXPECT_EQ(f.doc.PageSetup->PageNumberStart, 0);
}

TEST(BuilderPages, DamagedPageRecordsFailTheLoad) {
  for (const char* records : {"page paperw=0 paperh=15840\nend\n", "header\nitem style=0 para=0 text=\"a\"\nend\n"}) {
    DocFixture f;
    const richdoc::TRVFLoadResult r = richdoc::LoadRVFFromBytes(f.doc, QByteArray("RichDocRVF 2 text\n") + records);
    EXPECT_FALSE(r.Ok) << records;
    EXPECT_FALSE(r.Error.isEmpty()) << records;
  }
}

}  // namespace

namespace {

// Files the fuzzers made: a header met while a table of the body is open used to leave the
// body's place pointing at a cell its paragraphs had closed (use after free under ASan and
// valgrind), or, in a later row, a table of the header's own as the open one, whose first row
// the body's next row was then placed as a later row of (an empty list of cell edges read,
// UBSan's "reference binding to null"); a \row in a note in a table cell ended the body's row
// from inside the note, and the body's next \cell cleared a cell that was not there. Each must
// load to an end, with a result code, and leave a document that lays out.
TEST(BuilderPages, HeadersInsideOpenTablesFromFuzzingLoadSafely) {
  const std::filesystem::path folder = std::filesystem::path(LT_TEST_DATA_DIR) / "fuzz" / "rtf_builder";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    buildertest::DocFixture f;
    const rtf::TRVRTFErrorCode result = f.Load(bytes);
    // A fuzzed file may stop anywhere (an unmatched brace, a bad hex digit); what was read
    // before stays.
    EXPECT_TRUE(result == rtf::rtf_ec_OK || result == rtf::rtf_ec_InvalidHex || result == rtf::rtf_ec_UnmatchedBrace)
        << result;
    f.doc.PageWidth(240);
    f.doc.Format(240);
    EXPECT_GT(f.doc.DocumentHeight(), 0);
    ++files;
  }
  EXPECT_EQ(files, 5);
}

}  // namespace

// Each note of a document as "kind paragraph:offset mark|text".
std::vector<std::string> NotesOf(const richdoc::TRVDocument& doc) {
  std::vector<std::string> out;
  for (const richdoc::TRVNote& note : doc.Notes) {
    out.push_back(std::string(note.Kind == richdoc::TRVNoteKind::Endnote ? "end " : "foot ") +
                  std::to_string(note.Paragraph) + ":" + std::to_string(note.Offset) + " " + note.Mark.toStdString() +
                  "|" + (note.Text ? DocumentText(*note.Text).toStdString() : std::string()));
  }
  return out;
}

TEST(BuilderNotes, NotesAreKeptBesideTheBodyAtTheirMarks) {
  struct Case {
    const char* rtf;
    const char* body;
    std::vector<std::string> notes;
  };
  const Case cases[] = {
      {R"(\pard One{\super\chftn}{\footnote\pard{\super\chftn} First note.} two.\par)", "One two.",
       {"foot 0:3 1|1 First note."}},
      // Word's form: the note inside the mark's group; footnotes and endnotes are numbered in one
      // run, as the file reads; \ftnalt makes an endnote.
      {R"(\pard A\par\pard B{\cs1\super\chftn{\footnote\pard{\super\chftn} x}} c{\super\chftn}{\footnote\ftnalt\pard y\par}\par)",
       "A\nB c", {"foot 1:1 1|1 x", "end 1:3 2|y"}},
      // A mark the body writes itself stays body text; the note has no number of its own.
      {R"(\pard Star*{\footnote\pard * Own mark.}\par)", "Star*", {"foot 0:5 |* Own mark."}},
      // A note in a table cell stands at the table.
      {R"(\pard Before\par\trowd\cellx2000\pard\intbl Cell{\super\chftn}{\footnote\pard In cell}\cell\row\pard After\par)",
       "Before\nCell\nAfter", {"foot 1:0 1|In cell"}},
      // A mark after a paragraph's end stands at the start of the next paragraph; it was placed
      // at the end of the paragraph before (0:3), and a save and reload moved an empty note there.
      {R"(\pard One\par{\super\chftn}{\footnote\pard Next.} two\par)", "One\n two", {"foot 1:0 1|Next."}},
      {R"(\pard One\par{\footnote\pard Empty line.}\par\pard End\par)", "One\n\nEnd", {"foot 1:0 |Empty line."}},
  };
  for (const Case& c : cases) {
    DocFixture f;
    ASSERT_EQ(f.Load(Doc(c.rtf)), rtf::rtf_ec_OK) << c.rtf;
    f.doc.MassSimpleConcate(0, f.doc.Count() - 1);
    EXPECT_EQ(DocumentText(f.doc).toStdString(), c.body) << c.rtf << ": the marks and notes are not in the body";
    EXPECT_EQ(NotesOf(f.doc), c.notes) << c.rtf;
  }
}

TEST(BuilderNotes, TheBodyIsBuiltAsWithoutNotesAndTheMarkKeepsItsStyle) {
  DocFixture plain, noted;
  ASSERT_EQ(plain.Load(Doc(R"(\pard\qc Centred text.\par)")), rtf::rtf_ec_OK);
  ASSERT_EQ(noted.Load(Doc(R"(\pard\qc Centred{\super\chftn}{\footnote\pard\fs16 Small} text.\par)")), rtf::rtf_ec_OK);
  noted.doc.MassSimpleConcate(0, noted.doc.Count() - 1);
  ASSERT_EQ(noted.doc.Count(), plain.doc.Count());
  for (int i = 0; i < plain.doc.Count(); ++i) {
    EXPECT_EQ(noted.doc.GetItemText(i), plain.doc.GetItemText(i)) << i;
    EXPECT_TRUE(noted.ParaStyleOf(i).IsEqual(plain.ParaStyleOf(i))) << i;
    EXPECT_TRUE(noted.TextStyleOf(i).IsEqual(plain.TextStyleOf(i))) << i;
  }
  ASSERT_EQ(noted.doc.Notes.size(), 1u);
  EXPECT_GT(noted.style.TextStyles.at(static_cast<size_t>(noted.doc.Notes[0].MarkStyleNo)).VShift, 0)
      << "the mark is printed as the superscript the file gives it";
  // With the notes after the text they are in the body, and none stay beside it.
  DocFixture atEnd;
  atEnd.props.NotesMode = rtf::rvrnAtEnd;
  ASSERT_EQ(atEnd.Load(Doc(R"(\pard Text{\super\chftn}{\footnote\pard Note}\par)")), rtf::rtf_ec_OK);
  EXPECT_TRUE(atEnd.doc.Notes.empty());
  EXPECT_TRUE(DocumentText(atEnd.doc).contains(QStringLiteral("Note")));
}

TEST(BuilderNotes, NotesSurviveRtfAndRvfSaves) {
  DocFixture f;
  ASSERT_EQ(f.Load(Doc(R"(\pard First para\par\pard Two{\super\chftn}{\footnote\pard{\super\chftn} Note one\par Line two}words )"
                       R"(here{\super\chftn}{\footnote\ftnalt\pard End note}\par)")),
            rtf::rtf_ec_OK);
  f.doc.MassSimpleConcate(0, f.doc.Count() - 1);
  const std::vector<std::string> read = NotesOf(f.doc);
  ASSERT_EQ(read, (std::vector<std::string>{"foot 1:3 1|1 Note one\nLine two", "end 1:13 2|End note"}));
  const std::string body = DocumentText(f.doc).toStdString();

  DocFixture fromRtf;
  const QByteArray rtfBytes = richdoc::SaveRTFToBytes(f.doc);
  ASSERT_EQ(fromRtf.Load(rtfBytes.toStdString()), rtf::rtf_ec_OK);
  fromRtf.doc.MassSimpleConcate(0, fromRtf.doc.Count() - 1);
  EXPECT_EQ(NotesOf(fromRtf.doc), read) << rtfBytes.toStdString();
  EXPECT_EQ(DocumentText(fromRtf.doc).toStdString(), body);

  for (const bool binary : {true, false}) {
    if (!binary) f.doc.RVFOptions &= ~static_cast<std::uint32_t>(richdoc::rvfoSaveBinary);
    const QByteArray rvf = richdoc::SaveRVFToBytes(f.doc);
    DocFixture fromRvf;
    ASSERT_TRUE(richdoc::LoadRVFFromBytes(fromRvf.doc, rvf).Ok) << binary;
    EXPECT_EQ(NotesOf(fromRvf.doc), read) << binary;
    EXPECT_EQ(fromRvf.doc.Notes[0].MarkStyleNo, f.doc.Notes[0].MarkStyleNo);
  }
}

TEST(BuilderColumns, SectionColumnsAndColumnBreaksAreKeptBesideTheBody) {
  DocFixture plain, columned;
  const std::string body = R"(\pard One\par\pard Two three\par\pard Four\par)";
  ASSERT_EQ(plain.Load(Doc(body)), rtf::rtf_ec_OK);
  ASSERT_EQ(columned.Load(Doc(R"(\pard One\par\sect\sbknone\cols2\colsx360\linebetcol\pard Two \column three\par)"
                              R"(\sect\sectd\sbknone\pard Four\par)")),
            rtf::rtf_ec_OK);
  plain.doc.MassSimpleConcate(0, plain.doc.Count() - 1);
  columned.doc.MassSimpleConcate(0, columned.doc.Count() - 1);
  EXPECT_EQ(DocumentText(columned.doc), DocumentText(plain.doc)) << "the text the editor shows is unchanged";
  const std::vector<richdoc::TRVColumns> expected = {{1, 2, 360, true, {}}, {2, 1, 720, false, {}}};
  EXPECT_EQ(columned.doc.Columns, expected);
  EXPECT_EQ(columned.doc.ColumnBreaks, (std::vector<richdoc::TRVColumnBreak>{{1, 4}}));
  EXPECT_TRUE(plain.doc.Columns.empty()) << "one column throughout needs no setting";

  // Both survive RTF and RVF saves.
  DocFixture fromRtf;
  const QByteArray rtfBytes = richdoc::SaveRTFToBytes(columned.doc);
  ASSERT_EQ(fromRtf.Load(rtfBytes.toStdString()), rtf::rtf_ec_OK);
  fromRtf.doc.MassSimpleConcate(0, fromRtf.doc.Count() - 1);
  EXPECT_EQ(fromRtf.doc.Columns, expected) << rtfBytes.toStdString();
  EXPECT_EQ(fromRtf.doc.ColumnBreaks, columned.doc.ColumnBreaks) << rtfBytes.toStdString();
  EXPECT_EQ(DocumentText(fromRtf.doc), DocumentText(plain.doc));
  DocFixture fromRvf;
  ASSERT_TRUE(richdoc::LoadRVFFromBytes(fromRvf.doc, richdoc::SaveRVFToBytes(columned.doc)).Ok);
  EXPECT_EQ(fromRvf.doc.Columns, expected);
  EXPECT_EQ(fromRvf.doc.ColumnBreaks, columned.doc.ColumnBreaks);
}

// The tallest font other than `font` itself that Qt draws `text` with: ascent, descent and line
// gap as whole pixels; 0 when the font has every character.
int FallbackFontHeight(const QFont& font, const QString& text) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  const QString own = QRawFont::fromFont(font).familyName();
  int height = 0;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QRawFont raw = run.rawFont();
    if (raw.familyName() == own) continue;
    height = std::max(height, static_cast<int>(std::lround(raw.ascent()) + std::lround(raw.descent()) +
                                               std::max(std::lround(raw.leading()), 0L)));
  }
  return height;
}

TEST(BuilderPages, PrintedLinesAreAsTallAsTheFontsThatDrawThem) {
  // Word processors make a line with characters its font lacks as tall as the font that draws
  // them needs; ours printed CJK text in a Latin font at the Latin font's height, fitting more
  // lines on a page than LibreOffice does.
  DocFixture f;
  ASSERT_EQ(f.Load(R"({\rtf1\ansi{\fonttbl{\f0\froman Times New Roman;}}\f0\fs24 Latin\par)"
                   R"(\u26085?\u26412?\u35486? text\par Latin\par})"),
            rtf::rtf_ec_OK);
  f.doc.Format(600);
  const QFont font = f.TextStyleOf(0).MakeQFont();
  const QFontMetrics metrics(font);
  const int latin = metrics.height() + std::max(metrics.leading(), 0);
  const int fallback = FallbackFontHeight(font, QStringLiteral(u"\u65E5\u672C\u8A9E text"));
  if (fallback == 0) GTEST_SKIP() << "no installed font draws CJK (fonts-noto-cjk)";
  ASSERT_GT(fallback, latin) << "the CJK font of this machine is no taller than Times New Roman: the case shows nothing";
  const auto screenHeight = [&](int para) { return f.doc.Layout().Paragraphs().at(para).Lines.at(0).Height; };
  richdoc::TRVPrint print;
  print.AssignSource(&f.doc);
  print.FormatPages(0);
  ASSERT_TRUE(print.Formatted());
  const auto& printed = print.Formatted()->Layout().Paragraphs();
  ASSERT_EQ(printed.size(), 3u);
  EXPECT_NEAR(printed[1].Lines.at(0).Height, fallback, 1) << "the line kept the Latin font's " << latin << " px";
  EXPECT_EQ(printed[0].Lines.at(0).Height, latin) << "a Latin line keeps its height";
  EXPECT_EQ(printed[2].Lines.at(0).Height, latin);
  EXPECT_EQ(screenHeight(1), metrics.height()) << "the screen and the tiles keep their lines";
  EXPECT_EQ(screenHeight(0), metrics.height());
}

TEST(BuilderPages, AtLeastLineSpacingHoldsOnPrintedPages) {
  // \slN\slmult0 with N > 0 asks for lines at least N twips tall. The screen and the tiles keep
  // the lines of the reading rules (the spacing is left out there); printed pages used to drop
  // it too and fitted a third more lines on a page than word processors do.
  struct Case {
    const char* spacing;
    int printedMin;  // pixels
  };
  const Case cases[] = {
      {R"(\sl493\slmult0)", 33},     // at least 24.65 pt
      {R"(\sl-493\slmult0)", 0},     // exactly: not kept
      {R"(\sl360\slmult1)", 0},      // one and a half lines: a percentage
      {R"(\sl120\slmult0)", 8},      // less than the font needs: the font's height wins
  };
  for (const Case& c : cases) {
    DocFixture f;
    ASSERT_EQ(f.Load(Doc(std::string(R"(\pard Plain\par\pard)") + c.spacing + R"( Spaced\par\pard Plain\par)")),
              rtf::rtf_ec_OK);
    const int spaced = f.FindText(QStringLiteral("Spaced"));
    ASSERT_GE(spaced, 0);
    EXPECT_EQ(f.ParaStyleOf(spaced).PrintedMinLineHeight, c.printedMin) << c.spacing;
    EXPECT_EQ(f.ParaStyleOf(0).PrintedMinLineHeight, 0) << c.spacing;
    f.doc.Format(600);
    const auto& screen = f.doc.Layout().Paragraphs();
    ASSERT_EQ(screen.size(), 3u);
    EXPECT_EQ(screen[1].Lines.at(0).Height, screen[0].Lines.at(0).Height * f.ParaStyleOf(spaced).LineSpacing / 100)
        << c.spacing << ": the screen keeps the lines of the reading rules";
    richdoc::TRVPrint print;
    print.AssignSource(&f.doc);
    print.FormatPages(0);
    ASSERT_TRUE(print.Formatted());
    const auto& printed = print.Formatted()->Layout().Paragraphs();
    ASSERT_EQ(printed.size(), 3u);
    const richdoc::TRVLine& plain = printed[0].Lines.at(0);
    const richdoc::TRVLine& line = printed[1].Lines.at(0);
    const int expected = std::max(c.printedMin, plain.Height * f.ParaStyleOf(spaced).LineSpacing / 100);
    EXPECT_EQ(line.Height, expected) << c.spacing;
    if (c.printedMin > 0) {
      EXPECT_EQ(line.Baseline - line.Top, plain.Baseline - plain.Top + expected - plain.Height)
          << c.spacing << ": the room goes above the text";
    }

    // RTF and RVF saves keep it.
    DocFixture fromRtf;
    ASSERT_EQ(fromRtf.Load(richdoc::SaveRTFToBytes(f.doc).toStdString()), rtf::rtf_ec_OK);
    EXPECT_EQ(fromRtf.ParaStyleOf(fromRtf.FindText(QStringLiteral("Spaced"))).PrintedMinLineHeight, c.printedMin)
        << c.spacing;
    DocFixture fromRvf;
    ASSERT_TRUE(richdoc::LoadRVFFromBytes(fromRvf.doc, richdoc::SaveRVFToBytes(f.doc)).Ok);
    EXPECT_EQ(fromRvf.ParaStyleOf(fromRvf.FindText(QStringLiteral("Spaced"))).PrintedMinLineHeight, c.printedMin)
        << c.spacing;
  }
}

namespace {

// The later sections' own papers, and their columns' own widths, are kept beside the body
// where they change, and survive RTF and RVF saves.
TEST(BuilderSections, LaterSectionsKeepTheirOwnPaperAndColumnWidths) {
  const TRVPageSetup letter = Paper(12240, 15840, 1800, 1800, 1440, 1440);
  const TRVPageSetup wide = Paper(14175, 9072, 1800, 1800, 1440, 1440);
  struct Case {
    const char* name;
    const char* rtf;
    std::vector<richdoc::TRVSectionPage> pages;
  };
  const Case cases[] = {
      {"a landscape section after a portrait one",
       R"(\pard one\par\sect\sectd\lndscpsxn\pard two\par)", {{1, Paper(15840, 12240, 1800, 1800, 1440, 1440)}}},
      {"a section's paper, and back to the document's after \\sectd",
       R"(\pard one\par\sect\sectd\pgwsxn14175\pghsxn9072\pard two\par\pard three\par\sect\sectd\pard four\par)",
       {{1, wide}, {3, letter}}},
      {"a section without \\sectd keeps the paper before it",
       R"(\pard one\par\sect\pgwsxn14175\pghsxn9072\pard two\par\sect\pard three\par)", {{1, wide}}},
      {"margins alone", R"(\pard one\par\sect\marglsxn720\pard two\par)", {{1, Paper(12240, 15840, 720, 1800, 1440, 1440)}}},
      {"the first section's paper is the document's", R"(\sectd\pgwsxn14175\pghsxn9072\pard one\par\sect\pard two\par)", {}},
      {"the same paper named again", R"(\pard one\par\sect\sectd\pgwsxn12240\pghsxn15840\pard two\par)", {}},
      // A table is placed when it ends, after the next section's words were read: the new
      // paper went to the table, and a save and reload moved it on by a paragraph each time.
      {"a section after a table",
       R"(\pard one\par\trowd\cellx2000\pard\intbl A\cell\row\sect\sectd\pgwsxn14175\pghsxn9072\pard two\par)",
       {{2, wide}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocFixture f;
    ASSERT_EQ(f.Load(Doc(c.rtf)), rtf::rtf_ec_OK);
    EXPECT_EQ(f.doc.SectionPages, c.pages);
    DocFixture fromRtf;
    const QByteArray rtfBytes = richdoc::SaveRTFToBytes(f.doc);
    ASSERT_EQ(fromRtf.Load(rtfBytes.toStdString()), rtf::rtf_ec_OK);
    EXPECT_EQ(fromRtf.doc.SectionPages, c.pages) << rtfBytes.toStdString();
    EXPECT_EQ(fromRtf.doc.PageSetup, f.doc.PageSetup);
    DocFixture fromRvf;
    ASSERT_TRUE(richdoc::LoadRVFFromBytes(fromRvf.doc, richdoc::SaveRVFToBytes(f.doc)).Ok);
    EXPECT_EQ(fromRvf.doc.SectionPages, c.pages);
  }
}

TEST(BuilderSections, ColumnsOfTheirOwnWidthsAreKept) {
  using W = std::vector<richdoc::TRVColumnWidth>;
  struct Case {
    const char* name;
    const char* words;
    W widths;
  };
  const Case cases[] = {
      {"every column with its width", R"(\cols3\colno1\colw1701\colsr283\colno2\colw1701\colsr283\colno3\colw4536\colsr283)",
       W{{1701, 283}, {1701, 283}, {4536, 283}}},
      {"a column without a width: equal columns", R"(\cols3\colno1\colw1701\colno3\colw4536)", W{}},
      {"widths of more columns than there are", R"(\cols2\colno1\colw2000\colno2\colw3000\colno3\colw1000)",
       W{{2000, 0}, {3000, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocFixture f;
    ASSERT_EQ(f.Load(Doc(std::string(R"(\pard one\par\sect\sectd\sbknone)") + c.words + R"( \pard two\par)")),
              rtf::rtf_ec_OK);
    ASSERT_EQ(f.doc.Columns.size(), 1u);
    EXPECT_EQ(f.doc.Columns[0].Widths, c.widths);
    DocFixture fromRtf;
    const QByteArray rtfBytes = richdoc::SaveRTFToBytes(f.doc);
    ASSERT_EQ(fromRtf.Load(rtfBytes.toStdString()), rtf::rtf_ec_OK);
    EXPECT_EQ(fromRtf.doc.Columns, f.doc.Columns) << rtfBytes.toStdString();
    DocFixture fromRvf;
    ASSERT_TRUE(richdoc::LoadRVFFromBytes(fromRvf.doc, richdoc::SaveRVFToBytes(f.doc)).Ok);
    EXPECT_EQ(fromRvf.doc.Columns, f.doc.Columns);
  }
  // A later section of equal columns does not take the widths of the one before.
  DocFixture f;
  ASSERT_EQ(f.Load(Doc(R"(\pard one\par\sect\sectd\sbknone\cols2\colno1\colw2000\colno2\colw3000 \pard two\par)"
                       R"(\sect\sectd\sbknone\cols2\pard three\par)")),
            rtf::rtf_ec_OK);
  ASSERT_EQ(f.doc.Columns.size(), 2u);
  EXPECT_TRUE(f.doc.Columns[1].Widths.empty());
}

}  // namespace
