// Books from lumentile-cli export --pack, opened as readers open them: the EPUB archive and
// its XML checked with Python's zipfile and XML parser (and by epubcheck where it is
// installed), the HTML book's text layer and contents, and which books keep lines whole.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CliTestSupport.h"

namespace {

namespace fs = std::filesystem;

// A title and a language, headings by style name and by \outlinelevel, text that must be
// escaped, a link with a blank, a link to a file, and a 4 x 4 PNG picture.
constexpr const char* kStory =
    R"({\rtf1\ansi\deflang1031{\fonttbl{\f0 Arial;}}{\stylesheet{\s0 Normal;}{\s1 heading 1;}{\s2 heading 2;}})"
    R"({\info{\title Fish \'e0 la carte}{\author Someone}})"
    R"(\pard\s1\fs36 Fish & <Chips>\par)"
    R"(\pard\s0\fs20 The first paragraph, long enough to wrap over a few lines of a narrow phone page, )"
    R"(with "quotes" and it's apostrophe.\par)"
    R"(\pard\s2\fs28 Second level\par)"
    R"(\pard\s0\fs20 {\field{\*\fldinst HYPERLINK "mailto:a@example.org?subject=two words"}{\fldrslt mail us}} or )"
    R"({\field{\*\fldinst HYPERLINK "other.doc"}{\fldrslt a file}}.\par)"
    R"(\pard\outlinelevel0 Last chapter\par)"
    R"(\pard {\pict\pngblip\picw4\pich4 )"
    "89504e470d0a1a0a0000000d4948445200000004000000040802000000269309290000001049444154789c63f8cfc000470cc47100ae930ff1d05f239e0000000049454e44ae426082"
    R"(}\par\pard The end.\par})";

class BookCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = clitest::MakeTempFolder("lt-book-cli");
    ASSERT_FALSE(dir_.empty());
    input_ = dir_ / "story.rtf";
    std::ofstream(input_) << kStory;
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir_;
  fs::path input_;
};

// The archive as a reading system opens it, with each rule it relies on checked by Python.
constexpr const char* kEpubChecks = R"py(
import sys, zipfile, xml.etree.ElementTree as ET
z = zipfile.ZipFile(sys.argv[1])
first = z.infolist()[0]
assert first.filename == "mimetype", first.filename
assert first.compress_type == zipfile.ZIP_STORED and first.extra == b"", "mimetype is stored, no extra field"
assert z.read("mimetype") == b"application/epub+zip"
ns = {"c": "urn:oasis:names:tc:opendocument:xmlns:container", "o": "http://www.idpf.org/2007/opf",
      "dc": "http://purl.org/dc/elements/1.1/", "h": "http://www.w3.org/1999/xhtml", "e": "http://www.idpf.org/2007/ops"}
opf_path = ET.fromstring(z.read("META-INF/container.xml")).find("c:rootfiles/c:rootfile", ns).get("full-path")
opf = ET.fromstring(z.read(opf_path))
base = opf_path.rsplit("/", 1)[0] + "/"
items = {i.get("href"): i for i in opf.find("o:manifest", ns)}
listed = {base + h for h in items}
stored = set(z.namelist()) - {"mimetype", "META-INF/container.xml", opf_path}
assert listed == stored, ("manifest", sorted(listed), "archive", sorted(stored))
assert [i.get("idref") for i in opf.find("o:spine", ns)] == ["text"]
print("title", opf.find("o:metadata/dc:title", ns).text)
print("language", opf.find("o:metadata/dc:language", ns).text)
print("pictures", sum(1 for i in items.values() if i.get("media-type") == "image/png"))
nav = [h for h, i in items.items() if "nav" in (i.get("properties") or "").split()]
assert len(nav) == 1, nav
text = ET.fromstring(z.read(base + "text.xhtml"))
ids = {e.get("id") for e in text.iter() if e.get("id")}
toc = ET.fromstring(z.read(base + nav[0])).find(".//h:nav", ns)
assert toc.get("{http://www.idpf.org/2007/ops}type") == "toc"
def entries(ol, depth):
    for li in ol.findall("h:li", ns):
        a = li.find("h:a", ns)
        page, _, anchor = a.get("href").partition("#")
        assert page == "text.xhtml" and (anchor == "" or anchor in ids), a.get("href")
        print("entry", depth, a.text)
        for sub in li.findall("h:ol", ns):
            entries(sub, depth + 1)
entries(toc.find("h:ol", ns), 1)
for a in text.iter("{http://www.w3.org/1999/xhtml}a"):
    if a.get("href"): print("link", a.get("href"))
print("body", "".join(text.find("h:body", ns).itertext()).split())
)py";

TEST_F(BookCommand, EpubHoldsTheDocumentItsPicturesAndContentsAsReadersExpectThem) {
  const fs::path book = dir_ / "My Story.epub";
  const clitest::CliRun run = clitest::RunCli("export " + Quote(input_) + " --pack " + Quote(book));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::ofstream(dir_ / "check.py") << kEpubChecks;
  const clitest::CliRun checked = clitest::RunShell("python3 " + Quote(dir_ / "check.py") + " " + Quote(book) + " 2>&1");
  ASSERT_EQ(checked.exitCode, 0) << checked.output;
  const std::string& out = checked.output;
  EXPECT_NE(out.find("title Fish \xC3\xA0 la carte\n"), std::string::npos) << "the document's own title\n" << out;
  EXPECT_NE(out.find("language de-DE\n"), std::string::npos) << "\\deflang1031\n" << out;
  EXPECT_NE(out.find("pictures 1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("entry 1 Fish & <Chips>\nentry 2 Second level\nentry 1 Last chapter\n"), std::string::npos) << out;
  EXPECT_NE(out.find("link mailto:a@example.org?subject=two%20words\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("other.doc"), std::string::npos) << "a link to a file the book does not hold is text\n" << out;
  EXPECT_NE(out.find("'\"quotes\"', 'and', \"it's\""), std::string::npos) << out;

  // A title the user chooses wins; without the document's own the file name stands in, and
  // English for a document that names no language.
  std::ofstream(dir_ / "plain.rtf") << R"({\rtf1\ansi Just text.\par})";
  struct Case {
    std::string args;
    std::string title;
    std::string language;
  };
  const Case kCases[] = {{Quote(input_) + " --label 'Chosen <one>'", "Chosen <one>", "de-DE"},
                         {Quote(dir_ / "plain.rtf"), "My Story", "en"}};
  for (const Case& c : kCases) {
    ASSERT_EQ(clitest::RunCli("export " + c.args + " --pack " + Quote(book)).exitCode, 0) << c.args;
    const clitest::CliRun checkedAgain =
        clitest::RunShell("python3 " + Quote(dir_ / "check.py") + " " + Quote(book) + " 2>&1");
    const std::string& again = checkedAgain.output;
    EXPECT_EQ(checkedAgain.exitCode, 0) << c.args << "\n" << again;
    EXPECT_NE(again.find("title " + c.title + "\n"), std::string::npos) << c.args << "\n" << again;
    EXPECT_NE(again.find("language " + c.language + "\n"), std::string::npos) << c.args << "\n" << again;
  }
}

// epubcheck is the judge readers defer to; each run starts a Java runtime, so a few books
// of different kinds are checked here at once, and tools/check-epubs.sh checks them all.
// A short run of Java starts about twice as fast without its optimising compiler.
constexpr const char* kQuickJava = "java -XX:TieredStopAtLevel=1 -XX:+UseSerialGC";
TEST_F(BookCommand, EpubcheckFindsNoErrorInBooksOfRealDocuments) {
  const char* const kJar = "/usr/share/java/epubcheck.jar";
  if (!fs::exists(kJar) || clitest::RunShell("command -v java > /dev/null").exitCode != 0)
    GTEST_SKIP() << "epubcheck is not installed (apt-get install epubcheck)";
  const fs::path data = fs::path(LT_TEST_DATA_DIR) / "rtf";
  const std::vector<fs::path> inputs = {input_, data / "rtfjs__sample_source.rtf", data / "striprtf__nested_table.rtf",
                                        data / "tika__testRTFRegularImages.rtf"};
  std::string checks;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const fs::path book = dir_ / ("book" + std::to_string(i) + ".epub");
    const clitest::CliRun run = clitest::RunCli("export " + Quote(inputs[i]) + " --pack " + Quote(book));
    ASSERT_EQ(run.exitCode, 0) << inputs[i] << ": " << run.output;
    checks += std::string(kQuickJava) + " -jar " + kJar + " " + Quote(book) + " > " + Quote(book.string() + ".log") + " 2>&1 & ";
  }
  ASSERT_EQ(clitest::RunShell(checks + "wait").exitCode, 0);
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const std::string log = Read(dir_ / ("book" + std::to_string(i) + ".epub.log"));
    EXPECT_NE(log.find("Messages: 0 fatals / 0 errors"), std::string::npos) << inputs[i] << ":\n" << log;
  }
}

// The words of the text layer in reading order, as a browser reads them out of the page:
// the text of each line, lines apart.
std::vector<std::string> TextLayerWords(const std::string& page) {
  std::string text;
  const std::regex line(R"re(<div class="l f[0-9]+"[^>]*>([^<]*)</div>)re");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), line); it != std::sregex_iterator(); ++it)
    text += std::string((*it)[1]) + "\n";
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST_F(BookCommand, HtmlBookCarriesTheTextInReadingOrderAndContentsThatLinkToTheirHeadings) {
  const fs::path book = dir_ / "story.html";
  const clitest::CliRun run = clitest::RunCli("export " + Quote(input_) + " --pack " + Quote(book) + " --width 200");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string page = Read(book);
  const std::vector<std::string> words = TextLayerWords(page);
  const std::vector<std::string> expected = {
      "Fish", "&amp;", "&lt;Chips&gt;", "The", "first", "paragraph,", "long", "enough", "to", "wrap", "over", "a",
      "few", "lines", "of", "a", "narrow", "phone", "page,", "with", "&quot;quotes&quot;", "and", "it&#39;s",
      "apostrophe.", "Second", "level", "mail", "us", "or", "a", "file.", "Last", "chapter", "The", "end."};
  EXPECT_EQ(words, expected);
  const std::regex entry(R"re(<li class=h([0-9])><a href="#(c[0-9]+)">([^<]*)</a></li>)re");
  std::vector<std::string> entries;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), entry); it != std::sregex_iterator(); ++it) {
    entries.push_back(std::string((*it)[1]) + " " + std::string((*it)[3]));
    EXPECT_NE(page.find("<div class=a id=" + std::string((*it)[2]) + " style=\"top:"), std::string::npos) << (*it)[2];
  }
  EXPECT_EQ(entries, (std::vector<std::string>{"1 Fish &amp; &lt;Chips&gt;", "2 Second level", "1 Last chapter"}));
  EXPECT_NE(page.find("<img alt=\"\" width=\"240\" height=\"320\" src=\"data:image/png;base64,"), std::string::npos)
      << "tiles at their layout size, described by the text layer";
}

// Books are looked at a page at a time and keep lines whole unless --cut exact says
// otherwise; the phone package and plain tiles keep exact cuts unless --cut lines.
TEST_F(BookCommand, BooksKeepLinesWholeByDefault) {
  const auto rows = [this](const std::string& args) {
    const clitest::CliRun run = clitest::RunCli("export " + Quote(input_) + " --tile 240x37 " + args);
    EXPECT_EQ(run.exitCode, 0) << args << ": " << run.output;
    const std::smatch found = [&] {
      std::smatch m;
      std::regex_search(run.output, m, std::regex(R"re(([0-9]+) x 1 grid)re"));
      return m;
    }();
    return found.empty() ? -1 : std::stoi(found[1]);
  };
  const int exact = rows("-o " + Quote(dir_ / "tiles"));
  const int lines = rows("-o " + Quote(dir_ / "tiles") + " --cut lines");
  ASSERT_GT(lines, exact) << "the fixture must need more rows when lines are kept whole";
  struct Case {
    std::string args;
    int rows;
  };
  const Case kCases[] = {
      {"--pack " + Quote(dir_ / "b.cbz"), lines},
      {"--pack " + Quote(dir_ / "b.html"), lines},
      {"--pack " + Quote(dir_ / "b.cbz") + " --cut exact", exact},
      {"--pack " + Quote(dir_ / "b.html") + " --cut exact", exact},
      {"--pack " + Quote(dir_ / "b.jar") + " --pack-command 'touch b.jar b.jad; true'", exact},
  };
  for (const Case& c : kCases) EXPECT_EQ(rows(c.args), c.rows) << c.args;
}

}  // namespace
