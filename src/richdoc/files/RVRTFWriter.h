#pragma once
// Writing a document as RTF that word processors read back as the same document: fonts,
// colours, text and paragraph formatting, tabs, tables with merges and widths, lists,
// pictures, hyperlinks, page breaks, Unicode (\uN with a code-page fallback).
//
//   QByteArray rtf = richdoc::SaveRTFToBytes(doc);   // doc.RTFOptions, doc.FileEvents
//   richdoc::SaveRTF(doc, "letter.rtf");             // temporary file, then renamed

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "richdoc/files/RVFileTypes.h"

namespace richdoc {

class TCustomRVData;
class TRVDocument;

struct TRVRTFContext {
  std::uint32_t Options = kDefaultRTFOptions;  // TRVRTFOption bits
  const TRVFileEvents* Events = nullptr;
  int TextWidth = 0;  // pixels the text spans, for table widths given in percent; 0: 6.5 inches
};

QByteArray SaveRTFToBytes(const TRVDocument& doc);
// Any item list (a table cell, a copied selection) with the style sheet it refers to.
QByteArray SaveRTFDataToBytes(const TCustomRVData& data, const TRVRTFContext& context);
bool SaveRTF(TRVDocument& doc, const QString& fileName);

}  // namespace richdoc
