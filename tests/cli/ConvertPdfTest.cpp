// lumentile-cli convert IN OUT.pdf: the printed pages of a document, read back with poppler's
// pdftotext and pdfinfo (tools/install-deps.sh installs them).

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "CliTestSupport.h"

namespace {

namespace fs = std::filesystem;

// A 4 x 3 red PNG, shown 3 by 2 inches.
constexpr const char* kPicture =
    "{\\pict\\pngblip\\picw4\\pich3\\picwgoal4320\\pichgoal2880 "
    "89504e470d0a1a0a0000000d49484452000000040000000308020000003b963991000000104944415408d763fccf80004c0cb8380026"
    "7601052f9ad64f0000000049454e44ae426082}";
// With \fs24 each line is 12 points high, so 90 rows need at least 1080 points. That is more than
// the 842 of an A4 page, so the table has to break. A much smaller count would fit on one page and
// fail the check that the last row stands after page 1.
constexpr int kRows = 90;

// A heading, a table of kRows rows (longer than a page), a page break, three pictures.
std::string Fixture() {
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard\\fs24 Opening START paragraph.\\par\n";
  for (int r = 1; r <= kRows; ++r) {
    rtf += "\\trowd\\trgaph108\\cellx2500\\cellx9600 \\pard\\intbl Row " + std::to_string(r) +
           "\\cell Cell text of row " + std::to_string(r) + ".\\cell\\row\n";
  }
  rtf += "\\pard Text after the table.\\par\n\\pard\\page AFTERBREAK first paragraph.\\par\n";
  for (const char* name : {"one", "two", "three"}) rtf += std::string("\\pard Picture ") + name + ": " + kPicture + "\\par\n";
  return rtf + "\\pard Closing END paragraph.\\par}";
}

// A 4 x 3 blue JPEG.
constexpr const char* kJpeg =
    "{\\pict\\jpegblip\\picw4\\pich3\\picwgoal2880\\pichgoal2160 "
    "ffd8ffe000104a46494600010100000100010000ffdb004300100b0c0e0c0a100e0d0e1211101318281a181616183123251d283a333d3c"
    "3933383740485c4e404457453738506d51575f626768673e4d71797064785c656763ffdb0043011112121815182f1a1a2f634238426363"
    "636363636363636363636363636363636363636363636363636363636363636363636363636363636363636363636363ffc00011080003"
    "000403012200021101031101ffc4001500010100000000000000000000000000000006ffc4001410010000000000000000000000000000"
    "0000ffc4001501010100000000000000000000000000000406ffc40014110100000000000000000000000000000000ffda000c03010002"
    "110311003f008d01782bffd9"
    "}";

// Each test writes its input into a directory of its own, converts it with the command line
// program and reads the PDF back as text through Capture. PageTexts and PdfInfo turn that text
// into pages and single properties.
class ConvertPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test processes that run at the same time out of each other's files.
    // Tests of one process take the same path in turn, which works because TearDown removes it.
    dir_ = fs::temp_directory_path() / ("lt_convert_pdf_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the program opens the file.
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  static int Run(const std::string& args) { return clitest::RunCli(args).exitCode; }
  // The standard output of a command; the test fails when it cannot run.
  static std::string Capture(const std::string& command) {
    const clitest::CliRun run = clitest::RunShell(command + " 2>/dev/null");
    // A failure is recorded without stopping the test, since a function that returns a value can't
    // use ASSERT; the caller goes on with whatever was printed.
    EXPECT_EQ(run.exitCode, 0) << command;
    return run.output;
  }
  static std::vector<std::string> PageTexts(const fs::path& pdf) {
    std::vector<std::string> pages;
    std::string all = Capture("pdftotext '" + pdf.string() + "' -");
    // pdftotext ends each page with a form feed, so a page counts only when its form feed is
    // found: "a\fb\f" gives "a" and "b", with no empty third page.
    for (size_t start = 0, end; (end = all.find('\f', start)) != std::string::npos; start = end + 1)
      pages.push_back(all.substr(start, end - start));
    return pages;
  }
  static std::string PdfInfo(const fs::path& pdf, const std::string& field) {
    std::istringstream lines(Capture("pdfinfo '" + pdf.string() + "'"));
    // The colon makes the whole field name match, so "Page" would not pick up "Pages:". The search
    // for the value starts behind the colon: "Pages:   1" gives "1".
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(field + ":", 0) == 0) return line.substr(line.find_first_not_of(' ', field.size() + 1));
    return {};
  }
  // Pages count from 1, and 0 means that no page has the text. When several pages have it, the
  // first one is returned.
  static int PageOf(const std::vector<std::string>& pages, const std::string& text) {
    for (size_t p = 0; p < pages.size(); ++p)
      if (pages[p].find(text) != std::string::npos) return static_cast<int>(p) + 1;
    return 0;
  }

  fs::path dir_;
};

TEST_F(ConvertPdf, LongTableBreakAndPicturesGiveTheTextInOrderOnTheirPages) {
  const fs::path in = Write("doc.rtf", Fixture());
  const fs::path out = dir_ / "doc.pdf";
  ASSERT_EQ(Run("convert '" + in.string() + "' '" + out.string() + "'"), 0);
  const std::vector<std::string> pages = PageTexts(out);
  ASSERT_GE(pages.size(), 3u);
  // The file names no paper: RTF's default, Letter, as word processors read it.
  EXPECT_EQ(PdfInfo(out, "Page size"), "612 x 792 pts (letter)");
  EXPECT_EQ(PageOf(pages, "Opening START"), 1);
  // Every row once, in order; the table goes on over more than one page.
  int previousPage = 1;
  for (int r = 1; r <= kRows; ++r) {
    const std::string row = "Row " + std::to_string(r) + "\n";
    const int page = PageOf(pages, row);
    ASSERT_GE(page, previousPage) << "row " << r;
    EXPECT_EQ(pages[static_cast<size_t>(page - 1)].find(row), pages[static_cast<size_t>(page - 1)].rfind(row))
        << "row " << r << " twice on page " << page;
    EXPECT_NE(pages[static_cast<size_t>(page - 1)].find("Cell text of row " + std::to_string(r) + "."), std::string::npos)
        << "row " << r << " is split from its cell";
    previousPage = page;
  }
  EXPECT_GT(previousPage, 1) << "the table is longer than a page";
  EXPECT_EQ(PageOf(pages, "Text after the table."), previousPage);
  // The page break: the paragraph after it opens the next page, the pictures follow it.
  const int broken = PageOf(pages, "AFTERBREAK");
  EXPECT_EQ(broken, previousPage + 1);
  EXPECT_EQ(pages[static_cast<size_t>(broken - 1)].find("AFTERBREAK"), 0u);
  EXPECT_EQ(PageOf(pages, "Closing END"), static_cast<int>(pages.size()));
  for (const char* picture : {"Picture one:", "Picture two:", "Picture three:"}) EXPECT_GE(PageOf(pages, picture), broken);
}

// Sizes come back in points, 72 to the inch and rounded: 100 mm is 100 / 25.4 * 72 = 283.46, shown
// as 283, and 99.5 mm is 282.05, shown as 282. The name in parentheses is part of the value
// pdfinfo prints for sizes it knows. Without the option the page is A4.
TEST_F(ConvertPdf, PageSizes) {
  const fs::path in = Write("short.txt", "A short text.\n");
  struct Case {
    const char* option;
    const char* size;
  };
  for (const Case& c : {Case{"", "595 x 842 pts (A4)"}, Case{"--page letter", "612 x 792 pts (letter)"},
                        Case{"--page A4", "595 x 842 pts (A4)"}, Case{"--page 100x150mm", "283 x 425 pts"},
                        Case{"--page 99.5x60mm", "282 x 170 pts"}}) {
    const fs::path out = dir_ / "short.pdf";
    ASSERT_EQ(Run("convert '" + in.string() + "' '" + out.string() + "' " + c.option), 0) << c.option;
    EXPECT_EQ(PdfInfo(out, "Page size"), c.size) << c.option;
    EXPECT_EQ(PdfInfo(out, "Pages"), "1") << c.option;
    EXPECT_NE(PageTexts(out).at(0).find("A short text."), std::string::npos) << c.option;
  }
}

// The paper an RTF file names is the PDF's, in its document or its section form; --page
// overrides it.
TEST_F(ConvertPdf, TheDocumentsPaperUnlessPageIsGiven) {
  struct Case {
    const char* page;  // RTF page keywords
    const char* option;
    const char* size;
  };
  for (const Case& c : {Case{"\\paperw11906\\paperh16838", "", "595 x 842 pts (A4)"},
                        Case{"\\paperw16838\\paperh11906\\landscape", "", "842 x 595 pts (A4)"},
                        Case{"\\paperw11906\\paperh8391\\landscape", "", "595 x 420 pts (A5)"},
                        Case{"\\sectd\\pgwsxn11906\\pghsxn16838\\marglsxn720", "", "595 x 842 pts (A4)"},
                        Case{"\\paperw11906\\paperh16838", "--page letter", "612 x 792 pts (letter)"},
                        Case{"", "--page a4", "595 x 842 pts (A4)"}}) {
    const fs::path in = Write("paper.rtf", std::string("{\\rtf1\\ansi") + c.page + " \\pard Some text.\\par}");
    const fs::path out = dir_ / "paper.pdf";
    ASSERT_EQ(Run("convert '" + in.string() + "' '" + out.string() + "' " + c.option), 0) << c.page;
    EXPECT_EQ(PdfInfo(out, "Page size"), c.size) << c.page << " " << c.option;
    EXPECT_NE(PageTexts(out).at(0).find("Some text."), std::string::npos) << c.page;
  }
}

// The header and footer stand on every page with their page-number fields filled in; the
// body's page breaks (inside a paragraph, a section break, \pagebb) each start a page.
TEST_F(ConvertPdf, HeaderAndFooterOnEveryPageWithItsNumber) {
  const fs::path in = Write("parts.rtf",
                            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\paperw11906\\paperh16838"
                            "{\\header \\pard Report {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} of "
                            "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par}"
                            "{\\footer \\pard Footline \\chpgn\\par}"
                            "\\pard First ONE\\page second TWO\\par"
                            "Third\\sect\\sectd THREE\\par\\pard\\pagebb FOUR\\par}");
  const fs::path out = dir_ / "parts.pdf";
  ASSERT_EQ(Run("convert '" + in.string() + "' '" + out.string() + "'"), 0);
  const std::vector<std::string> pages = PageTexts(out);
  ASSERT_EQ(pages.size(), 4u);
  const char* bodies[] = {"ONE", "TWO", "THREE", "FOUR"};
  for (int p = 1; p <= 4; ++p) {
    const std::string& text = pages[static_cast<size_t>(p - 1)];
    EXPECT_NE(text.find("Report " + std::to_string(p) + " of 4"), std::string::npos) << "page " << p << ":\n" << text;
    EXPECT_NE(text.find("Footline " + std::to_string(p)), std::string::npos) << "page " << p << ":\n" << text;
    EXPECT_NE(text.find(bodies[p - 1]), std::string::npos) << "page " << p << ":\n" << text;
    // The header comes before the body, the footer after it.
    EXPECT_LT(text.find("Report"), text.find(bodies[p - 1])) << "page " << p;
    EXPECT_GT(text.find("Footline"), text.find(bodies[p - 1])) << "page " << p;
  }
}

// Exit code 2 stands for a wrong command line, 1 for a file that can't be read or written.
TEST_F(ConvertPdf, ErrorsLeaveNoFile) {
  const fs::path in = Write("short.txt", "text\n");
  const fs::path out = dir_ / "out.pdf";
  // "30x30mm" and "100x6000mm" are written like the accepted "100x150mm", so it is their size that
  // is refused. The others are an unknown name or lack the unit or the width.
  for (const char* page : {"a5", "30x30mm", "100x6000mm", "100x150", "x150mm", "--"})
    EXPECT_EQ(Run("convert '" + in.string() + "' '" + out.string() + "' --page " + page), 2) << page;
  EXPECT_EQ(Run("convert '" + in.string() + "' '" + out.string() + "' --page"), 2);
  EXPECT_EQ(Run("convert '" + in.string() + "' '" + (dir_ / "out.rtf").string() + "' --page a4"), 2)
      << "--page is for PDF only";
  EXPECT_FALSE(fs::exists(dir_ / "out.rtf"));
  EXPECT_EQ(Run("convert '" + (dir_ / "missing.rtf").string() + "' '" + out.string() + "'"), 1);
  EXPECT_EQ(Run("convert '" + in.string() + "' '" + (dir_ / "no" / "such" / "out.pdf").string() + "'"), 1);
  // This check has to come before the next conversion, which writes to the same path.
  EXPECT_FALSE(fs::exists(out));

  // An empty document still gives a valid file, of one blank page.
  const fs::path empty = Write("empty.txt", "");
  ASSERT_EQ(Run("convert '" + empty.string() + "' '" + out.string() + "'"), 0);
  EXPECT_EQ(PdfInfo(out, "Pages"), "1");
}

// Words of a line in one font and colour are written as one text object, in order. The text of
// words of several styles mixed in one line comes back in order, each font is embedded once
// (pdffonts lists each font name once, every one embedded), and a long document stays small:
// a text object for every word made this document 310 KB (263 KB with Qt 6.4 and the Liberation
// fonts when this was written).
constexpr const char* kWords[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota", "kappa"};

// Word i of the document: bold every 7th, italic every 11th, red every 13th word.
std::string StyledWord(int i, std::string& plain) {
  const std::string word = std::string(kWords[i % 10]) + std::to_string(i % 97);
  plain += word + " ";
  if (i % 7 == 0) return "{\\b " + word + "}";
  if (i % 11 == 0) return "{\\i " + word + "}";
  if (i % 13 == 0) return "{\\cf1 " + word + "}";
  return word;
}

// About pages pages of 12-point text, and its words in order.
std::string StyledDocument(int pages, std::string& plain) {
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
                    "{\\colortbl;\\red192\\green0\\blue0;}\n";
  int word = 0;
  for (int page = 1; page <= pages; ++page) {
    rtf += "\\pard\\sb240\\sa120\\f1\\fs32\\b Section" + std::to_string(page) + "\\b0\\par\n";
    plain += "Section" + std::to_string(page) + " ";
    for (int p = 0; p < 5; ++p) {
      rtf += "\\pard\\qj\\f0\\fs24 ";
      for (int w = 0; w < 110; ++w) rtf += StyledWord(word++, plain) + " ";
      rtf += "\\par\n";
    }
  }
  return rtf + "}";
}

std::string Words(const std::string& text) {
  std::istringstream in(text);
  std::string out;
  for (std::string w; in >> w;) out += w + " ";
  return out;
}

TEST_F(ConvertPdf, StyledTextInOrderFontsEmbeddedOnceAndSmall) {
  std::string plain;
  const fs::path in = Write("styled.rtf", StyledDocument(30, plain));
  const fs::path out = dir_ / "styled.pdf";
  ASSERT_EQ(Run("convert '" + in.string() + "' '" + out.string() + "'"), 0);

  std::string text;
  for (const std::string& page : PageTexts(out)) text += page;
  EXPECT_EQ(Words(text), plain);

  std::istringstream fonts(Capture("pdffonts '" + out.string() + "'"));
  std::vector<std::string> names;
  for (std::string line; std::getline(fonts, line);) {
    if (line.rfind("name", 0) == 0 || line.rfind("----", 0) == 0) continue;
    // name, type (one or two words), encoding, emb, sub, uni, object number, generation
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string w; fields >> w;) f.push_back(w);
    ASSERT_GE(f.size(), 7u) << line;
    const std::string& name = f.front();
    EXPECT_EQ(f[f.size() - 5], "yes") << "not embedded: " << line;
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name << " embedded twice";
    names.push_back(name);
  }
  // Arial, Arial bold, Times, Times bold and italic (their stand-ins on this machine).
  EXPECT_GE(names.size(), 3u);

  EXPECT_LT(fs::file_size(out), 285000u);
}

// Pictures go into the PDF without loss, as a word processor prints them: a PNG as its pixels
// (Qt's JPEG of a picture of few colours blurred it and was several times its size), a JPEG
// stays a JPEG.
TEST_F(ConvertPdf, PicturesWithoutLossButAJpegStaysOne) {
  const fs::path in = Write("pictures.rtf", std::string("{\\rtf1\\ansi\\pard PNG ") + kPicture + " JPEG " + kJpeg + "\\par}");
  const fs::path out = dir_ / "pictures.pdf";
  ASSERT_EQ(Run("convert '" + in.string() + "' '" + out.string() + "'"), 0);
  std::ifstream file(out, std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  int images = 0;
  int jpegs = 0;
  for (size_t at = 0; (at = pdf.find("/Subtype /Image", at)) != std::string::npos; ++at) ++images;
  for (size_t at = 0; (at = pdf.find("/DCTDecode", at)) != std::string::npos; ++at) ++jpegs;
  EXPECT_EQ(images, 2);
  EXPECT_EQ(jpegs, 1);
}

}  // namespace
