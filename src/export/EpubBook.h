#pragma once
// An EPUB 3 book of a document: the document as one reflowable XHTML page written by the
// document's HTML writer (so the reading app sizes, reflows and themes the text), its
// pictures, a navigation document made from its headings, and the package document that
// lists them all. The archive starts with the uncompressed "mimetype" entry, as readers and
// epubcheck require.
//
//   const std::string bytes = tiles::EpubBytes(doc, tiles::EpubInfoFor(doc, "Story"));

#include <string>

namespace richdoc {
class TRVDocument;
}

namespace tiles {

struct EpubInfo {
  std::string title;     // UTF-8
  std::string language;  // a BCP 47 tag such as "en" or "de-CH"
  // dcterms:modified, "CCYY-MM-DDThh:mm:ssZ"; empty: the time of writing.
  std::string modified;
};

inline constexpr const char* kDefaultBookLanguage = "en";

// The book's title: chosenTitle when the user gave one, else the document's own (RTF's
// \title), else fallbackTitle (the file name); its language the document's (\deflang) as a
// BCP 47 tag, else English.
EpubInfo EpubInfoFor(const richdoc::TRVDocument& doc, const std::string& chosenTitle, const std::string& fallbackTitle);

// The BCP 47 tag of a Windows language id (1031 gives "de-DE"); empty for ids it does not know.
std::string LanguageTag(int languageId);

// The whole .epub file. Throws std::runtime_error when a picture cannot be encoded.
std::string EpubBytes(const richdoc::TRVDocument& doc, const EpubInfo& info);

}  // namespace tiles
