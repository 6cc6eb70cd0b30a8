// Our HTML, RTF and text as other programs read them. Browsers and LibreOffice draw list
// markers from the list element alone, show symbol-font codes as plain letters and read a
// page break before \pard as part of the previous paragraph; these cases pin the forms that
// keep what the editor shows.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <vector>

#include "BuilderTestSupport.h"
#include "richdoc/files/RVHTMLWriter.h"
#include "richdoc/model/RVMarkerItem.h"
#include "richdoc/files/RVRTFWriter.h"
#include "richdoc/files/RVTextFiles.h"

namespace {

using buildertest::DocFixture;

const std::string kFonts =
    "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\ftech\\fcharset2 Symbol;}{\\f2\\ftech\\fcharset2 Zapf Dingbats;}}";

// A list table whose list N has one level of the given number type and level text.
std::string List(int id, int nfc, const std::string& levelText, const std::string& levelNumbers, int font = 0) {
  return "{\\list\\listtemplateid" + std::to_string(id) + "{\\listlevel\\levelnfc" + std::to_string(nfc) +
         "\\levelstartat1{\\leveltext" + levelText + ";}{\\levelnumbers" + levelNumbers + ";}\\f" + std::to_string(font) +
         "\\fi-360\\li720}{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'01.;}{\\levelnumbers\\'01;}"
         "\\fi-360\\li1440}\\listid" + std::to_string(id) + "}";
}

std::string ListDocument(const std::string& body) {
  std::string lists = "{\\*\\listtable" + List(1, 0, "\\'02\\'00.", "\\'01") + List(2, 3, "\\'02\\'00.", "\\'01") +
                      List(3, 0, "\\'02\\'00)", "\\'01") + List(4, 23, "\\'01\\'b7", "", 1) + "}";
  std::string overrides = "{\\*\\listoverridetable";
  for (int i = 1; i <= 4; ++i) {
    overrides += "{\\listoverride\\listid" + std::to_string(i) + "\\listoverridecount0\\ls" + std::to_string(i) + "}";
  }
  return "{\\rtf1\\ansi\\deff0" + kFonts + lists + overrides + "}" + body + "}";
}

std::string Item(int ls, int level, const std::string& text) {
  return "\\pard\\ls" + std::to_string(ls) + "\\ilvl" + std::to_string(level) + " " + text + "\\par\n";
}

QString Html(const richdoc::TRVDocument& doc) {
  richdoc::THTMLSaveSettings settings;
  return richdoc::DocumentToHTML(doc, settings, true, QString(), QString());
}

QString Body(const QString& html) {
  const qsizetype start = html.indexOf(QLatin1String("<body>"));
  return html.mid(start, html.indexOf(QLatin1String("</body>")) - start);
}

// HTML allows only <li> inside <ol> and <ul>: a nested list must stand inside an item.
// Returns the first tag that breaks this, or an empty string.
QString MisplacedListTag(const QString& html) {
  static const QRegularExpression tag(QStringLiteral("<(/?)(ol|ul|li|p)\\b"));
  std::vector<QString> open;
  for (auto it = tag.globalMatch(Body(html)); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QString name = m.captured(2);
    if (!m.captured(1).isEmpty()) {
      if (open.empty() || open.back() != name) return QStringLiteral("</") + name + QStringLiteral("> closes nothing open");
      open.pop_back();
      continue;
    }
    const bool inList = !open.empty() && (open.back() == QLatin1String("ol") || open.back() == QLatin1String("ul"));
    if (inList != (name == QLatin1String("li"))) return QStringLiteral("<") + name + QStringLiteral("> in <") + (open.empty() ? QStringLiteral("body") : open.back()) + QStringLiteral(">");
    open.push_back(name);
  }
  return open.empty() ? QString() : QStringLiteral("unclosed <") + open.back() + QStringLiteral(">");
}

TEST(WritersForOtherReadersTest, HtmlListsUseMarkersReadersDrawAndNestInsideItems) {
  DocFixture f;
  ASSERT_EQ(f.Load(ListDocument(Item(1, 0, "one") + Item(1, 1, "one-a") + Item(1, 1, "one-b") + Item(1, 0, "two") +
                                Item(4, 0, "bullet") + Item(2, 0, "upper") + Item(3, 0, "paren") + "\\pard after\\par")),
            rtf::rtf_ec_OK);
  const QString html = Html(f.doc);
  EXPECT_EQ(MisplacedListTag(html), QString()) << html.toStdString();
  // "1." and "A." are drawn by the reader from the list element's type.
  EXPECT_TRUE(html.contains(QLatin1String("<ol type=\"1\""))) << html.toStdString();
  EXPECT_TRUE(html.contains(QLatin1String("<ol type=\"a\""))) << "the nested level counts a, b";
  EXPECT_TRUE(html.contains(QLatin1String("<ol type=\"A\"")));
  EXPECT_TRUE(html.contains(QLatin1String("list-style-type: disc"))) << "a Symbol bullet is the reader's disc";
  // "1)" has no list type: the paragraph carries its marker as text, outside any list.
  const QRegularExpression paren(QStringLiteral("<p[^>]*><span[^>]*>1\\)</span> <span[^>]*>paren</span></p>"));
  EXPECT_TRUE(paren.match(html).hasMatch()) << html.toStdString();
  // Each list of the document is its own element: the bullets are not items of the numbers.
  EXPECT_EQ(html.count(QLatin1String("<ol type=\"1\"")), 1);
  EXPECT_EQ(html.count(QLatin1String("<ul")), 1);
}

TEST(WritersForOtherReadersTest, HtmlListStartingAtItsSecondLevelKeepsItsMarkersAsText) {
  DocFixture f;
  ASSERT_EQ(f.Load(ListDocument(Item(1, 1, "deep") + Item(1, 0, "top"))), rtf::rtf_ec_OK);
  const QString html = Html(f.doc);
  EXPECT_EQ(MisplacedListTag(html), QString()) << html.toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("<p[^>]*><span[^>]*>a\\.</span> <span[^>]*>deep</span>")).match(html).hasMatch())
      << html.toStdString();
  EXPECT_TRUE(html.contains(QLatin1String("<ol type=\"1\"")));
}

TEST(WritersForOtherReadersTest, HtmlEmptyParagraphsKeepTheirLine) {
  DocFixture f;
  ASSERT_EQ(f.Load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard one\\par\\pard\\par\\pard two\\par}"), rtf::rtf_ec_OK);
  const QString body = Body(Html(f.doc));
  // A browser gives an empty <p> no height; the editor shows an empty line.
  EXPECT_EQ(body.count(QLatin1String("<br>")), 1) << body.toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("<p[^>]*><span[^>]*></span><br></p>")).match(body).hasMatch()) << body.toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("<p[^>]*><span[^>]*>one</span></p>")).match(body).hasMatch()) << body.toStdString();
}

TEST(WritersForOtherReadersTest, SymbolFontTextIsWrittenAsTheCharactersShown) {
  DocFixture f;
  ASSERT_EQ(f.Load(ListDocument("\\pard x {\\f1 abc} {\\f2 A}\\par" + Item(4, 0, "dot"))), rtf::rtf_ec_OK);
  const QString text = richdoc::DocumentToText(f.doc, 80);
  // Symbol a b c draw alpha, beta, chi; Zapf Dingbats has no table here and keeps its codes.
  EXPECT_EQ(text, QStringLiteral("x \u03B1\u03B2\u03C7 A\n\u2022 dot\n"));
  const QString html = Html(f.doc);
  EXPECT_TRUE(html.contains(QStringLiteral(">\u03B1\u03B2\u03C7</span>"))) << html.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral(">A</span>")));
}

TEST(WritersForOtherReadersTest, RtfPageBreakStandsInsideTheParagraphItStarts) {
  DocFixture f;
  ASSERT_EQ(f.Load(ListDocument(Item(1, 0, "listed") + "\\page\\pard after\\par")), rtf::rtf_ec_OK);
  const QByteArray rtf = richdoc::SaveRTFToBytes(f.doc);
  // After \pard and the paragraph's properties, before its text: written before \pard,
  // LibreOffice puts the next paragraph into the previous paragraph's list.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("\\\\pard[^\\n]*\\\\page \\{[^\\n]*after")).match(QString::fromLatin1(rtf)).hasMatch())
      << rtf.toStdString();
  EXPECT_FALSE(rtf.contains("\\page\n\\pard"));

  DocFixture back;
  ASSERT_EQ(back.Load(rtf.toStdString()), rtf::rtf_ec_OK);
  const int after = back.FindText(QStringLiteral("after"));
  ASSERT_GE(after, 0);
  EXPECT_TRUE(back.doc.GetItem(after)->PageBreakBefore());
  EXPECT_EQ(dynamic_cast<const richdoc::TRVMarkerItemInfo*>(back.doc.GetItem(after - 1)), nullptr)
      << "the paragraph after the break has no marker";
}

TEST(WritersForOtherReadersTest, RtfPageBreakBeforeATableIsKept) {
  DocFixture f;
  ASSERT_EQ(f.Load(ListDocument(Item(1, 0, "listed") + "\\page\\trowd\\cellx2000\\pard\\intbl cell\\cell\\row\\pard after\\par")),
            rtf::rtf_ec_OK);
  const QByteArray rtf = richdoc::SaveRTFToBytes(f.doc);
  // A bare \page after the list paragraph puts the first cell into the list in LibreOffice.
  EXPECT_TRUE(rtf.contains("\\pard\\plain\\page\n\\trowd")) << rtf.toStdString();
  DocFixture back;
  ASSERT_EQ(back.Load(rtf.toStdString()), rtf::rtf_ec_OK);
  for (int i = 0; i < back.doc.Count(); ++i) {
    if (dynamic_cast<const richdoc::TRVTableItemInfo*>(back.doc.GetItem(i))) {
      EXPECT_TRUE(back.doc.GetItem(i)->PageBreakBefore());
      return;
    }
  }
  ADD_FAILURE() << "no table read back from " << rtf.toStdString();
}

}  // namespace

namespace {

// The style attribute of the n-th <td> of an HTML page.
QString CellStyle(const QString& html, int nth) {
  qsizetype at = -1;
  for (int i = 0; i <= nth; ++i) {
    at = html.indexOf(QLatin1String("<td"), at + 1);
    if (at < 0) return {};
  }
  const qsizetype start = html.indexOf(QLatin1String("style=\""), at) + 7;
  return html.mid(start, html.indexOf(QLatin1Char('"'), start) - start);
}

// Browsers drew every cell with the table's one border width, solid, and the table's padding
// all round (Word's 108 twips on the left and right became 7 px above and below too), and an
// RTF table's spacing of -1 px was dropped for their own 2 px, doubling every line.
TEST(WritersForOtherReadersTest, HtmlCellsKeepTheirEdgesAndPadding) {
  struct Case {
    const char* what;
    std::string cell;       // keywords of the first cell
    const char* expected;   // in its style
  };
  const std::string thin = "\\brdrs\\brdrw15";
  const std::string row = "\\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddfr3";
  const Case cases[] = {
      {"padding left and right only", "", "padding: 0px 7px 0px 7px"},
      {"a cell's own padding", "\\clpadt300\\clpadft3\\clpadl60\\clpadfl3", "padding: 4px 7px 0px 20px"},
      {"a wide red left edge", "\\clbrdrl\\brdrs\\brdrw60\\brdrcf1", "border-left: 4px solid #ff0000"},
      {"an automatic colour beside a red edge", "\\clbrdrl\\brdrs\\brdrw60\\brdrcf1\\clbrdrt" + thin,
       "border-top: 1px solid #000000"},
      {"a double edge", "\\clbrdrb\\brdrdb\\brdrw15", "border-bottom: 3px double #000000"},
      {"a dotted edge", "\\clbrdrr\\brdrdot\\brdrw30", "border-right: 2px dotted #000000"},
      {"an embossed edge", "\\clbrdrt\\brdremboss\\brdrw30", "border-top: 2px ridge #000000"},
      {"an engraved edge", "\\clbrdrt\\brdrengrave\\brdrw30", "border-top: 2px groove #000000"},
      {"an outset edge", "\\clbrdrt\\brdroutset\\brdrw30", "border-top: 2px outset #000000"},
      {"a wavy edge: its line", "\\clbrdrt\\brdrwavy\\brdrw30", "border-top: 2px solid #000000"},
      {"no edge", "", "border-left: none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DocFixture f;
    ASSERT_EQ(f.Load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}\\trowd" + row + c.cell +
                     "\\cellx2000\\cellx4000\\pard\\intbl A\\cell B\\cell\\row\\pard after\\par}"),
              rtf::rtf_ec_OK);
    const QString html = Html(f.doc);
    EXPECT_TRUE(html.contains(QLatin1String("<table style=\"border-collapse: collapse"))) << html.toStdString();
    EXPECT_TRUE(CellStyle(html, 0).contains(QLatin1String(c.expected))) << CellStyle(html, 0).toStdString();
  }
}

}  // namespace
