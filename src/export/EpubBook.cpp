/*
 * Builds a complete EPUB archive in memory and returns it as one string. EpubInfoFor settles title
 * and language; EpubBytes then has the HTML writer produce the page and its pictures, derives the
 * book's identifier from that page, and packs the container file, the package document, the
 * navigation document, the page and the pictures. The manifest and the archive entries take their
 * names from the same constants and picture list, and these must stay in step for a reader to find
 * the entries.
 */
#include "export/EpubBook.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <stdexcept>
#include <utility>
#include <vector>

#include "export/BookContents.h"
#include "export/HtmlTextLayer.h"
#include "export/ZipArchive.h"
#include "richdoc/files/RVHTMLWriter.h"
#include "richdoc/model/TRVDocument.h"

namespace tiles {

namespace {

constexpr const char* kMimeType = "application/epub+zip";
// The full-path here spells out what EpubBytes builds from kFolder and "content.opf"; change them
// together.
constexpr const char* kContainer =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
    "  <rootfiles>\n"
    "    <rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>\n"
    "  </rootfiles>\n"
    "</container>\n";
// The package document lies in this folder and its hrefs are relative to it, so the manifest and
// the navigation links name files without the folder.
constexpr const char* kFolder = "OEBPS/";
constexpr const char* kTextPage = "text.xhtml";
constexpr const char* kNavPage = "nav.xhtml";
constexpr const char* kUntitled = "Untitled";
constexpr const char* kContentsHeading = "Contents";

std::string XhtmlHead(const EpubInfo& info) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE html>\n"
         "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\" lang=\"" +
         HtmlEscaped(info.language) + "\" xml:lang=\"" + HtmlEscaped(info.language) + "\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>" +
         HtmlEscaped(info.title) + "</title>\n</head>\n";
}

// The headings as nested lists: a heading deeper than the one before opens a list inside
// that one's entry, whatever the number of levels between them.
std::string NavList(const std::vector<BookHeading>& headings, const std::string& fallbackTitle) {
  // A list in an EPUB navigation document may not be empty, so a book without headings gets one
  // entry, linking to the start of the page.
  if (headings.empty())
    return "<ol>\n<li><a href=\"" + std::string(kTextPage) + "\">" + HtmlEscaped(fallbackTitle) + "</a></li>\n</ol>\n";
  struct Open {
    int level;
    bool childList;
  };
  // The entries not yet closed, outermost first, their levels strictly rising; childList tells
  // that a list inside the entry still needs its end tag.
  std::vector<Open> open;
  std::string html = "<ol>\n";
  // Needs a non-empty stack. The inner list must end before the entry that holds it, or the XHTML
  // is not well formed.
  const auto close = [&] {
    if (open.back().childList) html += "</ol>\n";
    html += "</li>\n";
    open.pop_back();
  };
  // Levels 1, 3, 2 show the nesting: the 3 opens a list inside the 1; the 2 closes the 3, finds
  // the list of the 1 already open and becomes the 3's sibling.
  for (const BookHeading& h : headings) {
    while (!open.empty() && open.back().level >= h.level) close();
    // The inner list is opened only when a deeper heading arrives, so an entry without children
    // gets no empty list.
    if (!open.empty() && !open.back().childList) {
      html += "\n<ol>\n";
      open.back().childList = true;
    }
    // The link lands only where the page carries the same id, which hangs on the item's index: the
    // document must not change between writing the page and collecting the headings.
    html += "<li><a href=\"" + std::string(kTextPage) + "#" + richdoc::HeadingId(h.firstItem).toStdString() + "\">" +
            HtmlEscaped(h.text) + "</a>";
    open.push_back({h.level, false});
  }
  while (!open.empty()) close();
  return html + "</ol>\n";
}

std::string NavDocument(const EpubInfo& info, const std::vector<BookHeading>& headings) {
  return XhtmlHead(info) + "<body>\n<nav epub:type=\"toc\" id=\"toc\">\n<h1>" + kContentsHeading + "</h1>\n" +
         NavList(headings, info.title) + "</nav>\n</body>\n</html>\n";
}

// A name-based identifier: the same document and title give the same book, another gives
// another one (the form of a version 5 UUID, from SHA-1).
std::string Identifier(const std::string& title, const QByteArray& content) {
  QCryptographicHash hash(QCryptographicHash::Sha1);
  hash.addData(QByteArray::fromStdString(title));
  hash.addData(content);
  // SHA-1 gives 20 bytes and a UUID holds 16, so the last four are dropped.
  QByteArray bytes = hash.result().left(16);
  // The high half of byte 6 is the UUID's version, 5: 0xA7 becomes 0x57.
  bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x50);
  // The top two bits of byte 8 are the variant, binary 10: 0xFF becomes 0xBF.
  bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);
  const std::string hex = bytes.toHex().toStdString();
  // The 32 hex digits are grouped 8-4-4-4-12; the last substr takes the remaining 12.
  return "urn:uuid:" + hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
         "-" + hex.substr(20);
}

std::string PackageDocument(const EpubInfo& info, const std::string& identifier, const std::vector<std::string>& pictures) {
  // With info.modified left empty the clock enters the package document, so two exports of the
  // same document differ; a caller that needs equal output must set it.
  const std::string modified =
      info.modified.empty() ? QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")).toStdString()
                            : info.modified;
  std::string opf = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                    "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" unique-identifier=\"book-id\" xml:lang=\"" +
                    HtmlEscaped(info.language) + "\">\n"
                    "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
                    "<dc:identifier id=\"book-id\">" + identifier + "</dc:identifier>\n"
                    "<dc:title>" + HtmlEscaped(info.title) + "</dc:title>\n"
                    "<dc:language>" + HtmlEscaped(info.language) + "</dc:language>\n"
                    "<meta property=\"dcterms:modified\">" + modified + "</meta>\n"
                    "</metadata>\n<manifest>\n"
                    "<item id=\"nav\" href=\"" + kNavPage + "\" media-type=\"application/xhtml+xml\" properties=\"nav\"/>\n"
                    "<item id=\"text\" href=\"" + kTextPage + "\" media-type=\"application/xhtml+xml\"/>\n";
  // Ids count from 1 in list order. The media type is fixed, so the HTML writer has to deliver its
  // pictures as PNG.
  for (std::size_t i = 0; i < pictures.size(); ++i)
    opf += "<item id=\"picture" + std::to_string(i + 1) + "\" href=\"" + HtmlEscaped(pictures[i]) +
           "\" media-type=\"image/png\"/>\n";
  // The spine holds the text page alone: the navigation document serves the reader's contents menu
  // and is not a page of the book.
  return opf + "</manifest>\n<spine>\n<itemref idref=\"text\"/>\n</spine>\n</package>\n";
}

}  // namespace

std::string LanguageTag(int languageId) {
  // The languages of the code pages the RTF reader knows, in their most common countries.
  static constexpr std::pair<int, const char*> kTags[] = {
      {0x0401, "ar-SA"}, {0x0402, "bg-BG"}, {0x0403, "ca-ES"}, {0x0404, "zh-TW"}, {0x0405, "cs-CZ"},
      {0x0406, "da-DK"}, {0x0407, "de-DE"}, {0x0408, "el-GR"}, {0x0409, "en-US"}, {0x040A, "es-ES"},
      {0x040B, "fi-FI"}, {0x040C, "fr-FR"}, {0x040D, "he-IL"}, {0x040E, "hu-HU"}, {0x040F, "is-IS"},
      {0x0410, "it-IT"}, {0x0411, "ja-JP"}, {0x0412, "ko-KR"}, {0x0413, "nl-NL"}, {0x0414, "nb-NO"},
      {0x0415, "pl-PL"}, {0x0416, "pt-BR"}, {0x0418, "ro-RO"}, {0x0419, "ru-RU"}, {0x041A, "hr-HR"},
      {0x041B, "sk-SK"}, {0x041D, "sv-SE"}, {0x041E, "th-TH"}, {0x041F, "tr-TR"}, {0x0421, "id-ID"},
      {0x0422, "uk-UA"}, {0x0424, "sl-SI"}, {0x0425, "et-EE"}, {0x0426, "lv-LV"}, {0x0427, "lt-LT"},
      {0x042A, "vi-VN"}, {0x0804, "zh-CN"}, {0x0807, "de-CH"}, {0x0809, "en-GB"}, {0x080A, "es-MX"},
      {0x080C, "fr-BE"}, {0x0813, "nl-BE"}, {0x0816, "pt-PT"}, {0x0C07, "de-AT"}, {0x0C09, "en-AU"},
      {0x0C0A, "es-ES"}, {0x0C0C, "fr-CA"}, {0x1009, "en-CA"},
  };
  for (const auto& [id, tag] : kTags) {
    // The whole id must match, country part included: 0x0C07 gives "de-AT", while 0x1407, also
    // German but not in the table, gives an empty string.
    if (id == languageId) return tag;
  }
  return {};
}

EpubInfo EpubInfoFor(const richdoc::TRVDocument& doc, const std::string& chosenTitle, const std::string& fallbackTitle) {
  EpubInfo info;
  const std::string own = doc.Info.Title.toStdString();
  info.title = !chosenTitle.empty() ? chosenTitle : !own.empty() ? own : fallbackTitle;
  // A package's title may not be empty, and all three sources can be.
  if (info.title.empty()) info.title = kUntitled;
  info.language = LanguageTag(doc.Info.LanguageId);
  // The package must name a language too, so an id outside the table cannot leave the tag empty.
  if (info.language.empty()) info.language = kDefaultBookLanguage;
  return info;
}

std::string EpubBytes(const richdoc::TRVDocument& doc, const EpubInfo& info) {
  richdoc::THTMLSaveSettings settings;
  settings.Options = richdoc::rvsoImageSizes | richdoc::rvsoUseCheckpointsNames | richdoc::rvsoOverrideImages;
  settings.Title = QString::fromStdString(info.title);
  settings.ImagesPrefix = QStringLiteral("picture");
  const richdoc::TXHTMLDocument page =
      richdoc::DocumentToXHTML(doc, settings, QString::fromStdString(info.language));
  // The HTML writer reports failure through this field; it is checked before the archive is begun,
  // so no partial book is returned.
  if (!page.Error.isEmpty()) throw std::runtime_error(page.Error.toStdString());
  // These exact bytes are both hashed for the identifier and stored as the page; the string_view
  // passed to Add below points into them.
  const QByteArray text = page.Html.toUtf8();

  ZipArchive zip;
  // First and uncompressed, so that a reader finds the type at a fixed place.
  zip.Add("mimetype", kMimeType);
  // Readers look for the container file at exactly this path and learn from it where the package
  // document is.
  zip.Add("META-INF/container.xml", kContainer);
  std::vector<std::string> pictures;
  // The names are gathered first because the package document, which lists them, goes into the
  // archive ahead of the pictures.
  for (const richdoc::TFileToWrite& picture : page.Pictures) pictures.push_back(picture.FileName.toStdString());
  zip.Add(std::string(kFolder) + "content.opf", PackageDocument(info, Identifier(info.title, text), pictures));
  // Headings are read from the layout, so it must be up to date with the document the page was
  // written from.
  zip.Add(std::string(kFolder) + kNavPage, NavDocument(info, CollectHeadings(doc)));
  zip.Add(std::string(kFolder) + kTextPage, std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
  for (const richdoc::TFileToWrite& picture : page.Pictures)
    zip.Add(std::string(kFolder) + picture.FileName.toStdString(),
            std::string_view(picture.Bytes.constData(), static_cast<std::size_t>(picture.Bytes.size())));
  return zip.Finish();
}

}  // namespace tiles
