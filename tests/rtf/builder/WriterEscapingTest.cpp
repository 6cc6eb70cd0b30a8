// What the HTML and RTF writers must escape: text, attribute values and link targets in HTML;
// braces, backslashes and characters beyond ASCII in RTF. Each case is written and, for RTF,
// read back, so a writer that lets one character through unescaped breaks a case here.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "BuilderTestSupport.h"
#include "richdoc/files/RVHTMLWriter.h"
#include "richdoc/files/RVRTFWriter.h"

namespace {

using buildertest::DocFixture;

QString Html(const richdoc::TRVDocument& doc, const QString& title = QStringLiteral("t")) {
  richdoc::THTMLSaveSettings settings;
  settings.Title = title;
  return richdoc::DocumentToHTML(doc, settings, true, QString(), QString());
}

struct TextCase {
  const char* what;
  QString text;
  QString written;  // how the text stands in the HTML between its tags
};

TEST(WriterEscapingTest, HtmlTextEscapesMarkupCharacters) {
  const TextCase cases[] = {
      {"ampersand", QStringLiteral("fish & chips"), QStringLiteral("fish &amp; chips")},
      {"a tag", QStringLiteral("<b>bold</b>"), QStringLiteral("&lt;b&gt;bold&lt;/b&gt;")},
      {"an entity already", QStringLiteral("&amp;"), QStringLiteral("&amp;amp;")},
      {"quotes", QStringLiteral("say \"hi\""), QStringLiteral("say &quot;hi&quot;")},
      {"no-break space", QStringLiteral("10\u00A0kg"), QStringLiteral("10&nbsp;kg")},
      {"control characters dropped", QStringLiteral("a\u0001b\u001Fc"), QStringLiteral("abc")},
      {"letters beyond ASCII kept", QStringLiteral("\u00E9t\u00E9 \u20AC \u05D0"), QStringLiteral("\u00E9t\u00E9 \u20AC \u05D0")},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.what);
    DocFixture f;
    f.doc.AddNL(c.text, 0, 0);
    const QString html = Html(f.doc);
    EXPECT_TRUE(html.contains(QLatin1Char('>') + c.written + QLatin1Char('<'))) << html.toStdString();
  }
}

TEST(WriterEscapingTest, HtmlAttributesAndLinkTargetsAreEscaped) {
  DocFixture f;
  ASSERT_EQ(f.Load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\field{\\*\\fldinst HYPERLINK \"http://x.example/a?b=1&c=<2>\"}{\\fldrslt link}}\\par}"),
            rtf::rtf_ec_OK);
  const QString html = Html(f.doc, QStringLiteral("Tom & \"Jerry\" <1>"));
  EXPECT_TRUE(html.contains(QStringLiteral("<title>Tom &amp; &quot;Jerry&quot; &lt;1&gt;</title>"))) << html.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral("href=\"http://x.example/a?b=1&amp;c=&lt;2&gt;\""))) << html.toStdString();
  EXPECT_FALSE(html.contains(QStringLiteral("c=<2>")));
}

struct RtfCase {
  const char* what;
  QString text;
  QByteArray written;  // how the text stands in the RTF
};

TEST(WriterEscapingTest, RtfTextEscapesGroupCharactersAndKeepsEveryCharacter) {
  const RtfCase cases[] = {
      {"opening brace", QStringLiteral("a{b"), "a\\{b"},
      {"closing brace", QStringLiteral("a}b"), "a\\}b"},
      {"backslash", QStringLiteral("C:\\dir"), "C:\\\\dir"},
      {"all three", QStringLiteral("\\{}"), "\\\\\\{\\}"},
      {"a letter of the code page", QStringLiteral("caf\u00E9"), "caf\\u233\\'e9"},
      {"the euro sign in code page 1252", QStringLiteral("5 \u20AC"), "5 \\u8364\\'80"},
      {"a letter outside the code page", QStringLiteral("\u05D0"), "\\u1488?"},
      {"above U+7FFF as a negative number", QStringLiteral("\uFB01"), "\\u-1279?"},
  };
  for (const RtfCase& c : cases) {
    SCOPED_TRACE(c.what);
    DocFixture f;
    f.doc.AddNL(c.text, 0, 0);
    const QByteArray rtf = richdoc::SaveRTFToBytes(f.doc);
    EXPECT_TRUE(rtf.contains(c.written)) << rtf.toStdString();
    DocFixture back;
    ASSERT_EQ(back.Load(rtf.toStdString()), rtf::rtf_ec_OK) << rtf.toStdString();
    EXPECT_EQ(buildertest::DocumentText(back.doc), c.text);
  }
}

// Unicode text in a symbol font: a character written as a plain byte read back as a symbol code
// in a run of its own ("\\u8224?\\'c9" became a dagger and a Symbol 0xC9, a superset sign,
// in two runs; an RTF writer fuzzer's input).
TEST(WriterEscapingTest, UnicodeTextInASymbolFontStaysOneRunOfTheSameCharacters) {
  DocFixture f;
  richdoc::TFontInfo& font = f.style.TextStyles[0];
  font.FontName = QStringLiteral("Symbol");
  font.Charset = 2;
  font.Unicode = true;
  const QString text = QStringLiteral("\u2020\u00C9 a");
  f.doc.AddNL(text, 0, 0);
  const QByteArray rtf = richdoc::SaveRTFToBytes(f.doc);
  EXPECT_TRUE(rtf.contains("\\u8224?\\u201\\'c9\\u32\\'20\\u97\\'61")) << rtf.toStdString();
  DocFixture back;
  ASSERT_EQ(back.Load(rtf.toStdString()), rtf::rtf_ec_OK);
  back.doc.MassSimpleConcate(0, back.doc.Count() - 1);
  ASSERT_EQ(back.doc.Count(), 1) << rtf.toStdString();
  EXPECT_EQ(back.doc.GetItemText(0), text);
  EXPECT_TRUE(back.style.TextStyles.at(static_cast<size_t>(back.doc.GetItem(0)->StyleNo)).Unicode);
}

}  // namespace
