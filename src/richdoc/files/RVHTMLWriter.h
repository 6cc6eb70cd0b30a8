#pragma once
// Writing a document as HTML5 that a browser shows like the editor: SaveHTMLEx with a CSS
// style sheet (a class per text and paragraph style), SaveHTML with the formatting written
// on each element. Pictures are written beside the HTML file as PNG files named prefix + a
// number; TRVSaveOption bits choose the details.

#include <QString>
#include <cstdint>

#include "richdoc/files/RVFileTypes.h"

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

bool SaveHTMLEx(TRVDocument& doc, const QString& fileName, const THTMLSaveSettings& settings, const QString& extraStyles,
                const QString& externalCSS, const QString& cpPrefix);
bool SaveHTML(TRVDocument& doc, const QString& fileName, const THTMLSaveSettings& settings);

}  // namespace richdoc
