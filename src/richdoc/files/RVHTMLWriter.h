#pragma once
// Writing a document as HTML5 that a browser shows like the editor: SaveHTMLEx with a CSS
// style sheet (a class per text and paragraph style), SaveHTML with the formatting written
// on each element. Pictures are written beside the HTML file as PNG files named prefix + a
// number; TRVSaveOption bits choose the details.

#include <QString>
#include <cstdint>
#include <vector>

#include "richdoc/files/RVFileTypes.h"
#include "richdoc/files/RVSafeFile.h"

namespace richdoc {

class TRVDocument;

struct THTMLSaveSettings {
  std::uint32_t Options = rvsoImageSizes | rvsoUseCheckpointsNames;  // TRVSaveOption bits
  QString Title = QStringLiteral("Demo File");
  QString ImagesPrefix = QStringLiteral("img");
};

// The HTML text; picture files go to imagesDir (none are written when it is empty: the
// img elements then point at the names they would have).
QString DocumentToHTML(const TRVDocument& doc, const THTMLSaveSettings& settings, bool useCSS, const QString& imagesDir,
                       const QString& extraStyles = {}, const QString& externalCSS = {}, const QString& cpPrefix = {});

// The document as one XHTML page (an EPUB book's content document) in the given language
// (a BCP 47 tag; "und" when empty), with its pictures kept in memory as PNG files named
// ImagesPrefix + a number, which the page refers to by those names. Links that lead outside
// the web or mail are written as plain text, ids are made unique.
struct TXHTMLDocument {
  QString Html;
  std::vector<TFileToWrite> Pictures;
  QString Error;
};
TXHTMLDocument DocumentToXHTML(const TRVDocument& doc, const THTMLSaveSettings& settings, const QString& language);

// The id of the heading element of a document paragraph whose first item is itemNo (only
// paragraphs with an outline level get one).
QString HeadingId(int itemNo);

bool SaveHTMLEx(TRVDocument& doc, const QString& fileName, const THTMLSaveSettings& settings, const QString& extraStyles,
                const QString& externalCSS, const QString& cpPrefix);
bool SaveHTML(TRVDocument& doc, const QString& fileName, const THTMLSaveSettings& settings);

}  // namespace richdoc
