#pragma once
// RVF, the component's own document format (docs/rvf.md): the style sheet, every item with
// its tags, hints and checkpoints, tables with their cells, list styles and markers,
// pictures in their stored encoding, controls, and the layout and background when the
// options ask. A text mode (readable, one record per line) and a binary mode
// (rvfoSaveBinary) hold the same document.
//
//   QByteArray bytes = richdoc::SaveRVFToBytes(doc);       // doc.RVFOptions decide
//   richdoc::TRVFLoadResult r = richdoc::LoadRVFFromBytes(doc, bytes);
//   if (!r.Ok) ... r.Error, r.Warnings (TRVFWarning bits) ...

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "richdoc/files/RVFileTypes.h"

namespace richdoc {

class TCustomRVData;
class TRVDocument;
class TRVStyle;

struct TRVFLoadResult {
  bool Ok = false;
  std::uint32_t Warnings = 0;  // TRVFWarning bits
  QString Error;               // why the load failed; empty when it did not
};

// What a write or read of RVF works with besides the document.
struct TRVFContext {
  std::uint32_t Options = kDefaultRVFOptions;
  const TRVFileEvents* Events = nullptr;
};

// The whole document: style sheet, layout and background as doc.RVFOptions say.
QByteArray SaveRVFToBytes(const TRVDocument& doc);
// Items only, with the style sheet they refer to (what a clipboard or a selection holds).
QByteArray SaveRVFDataToBytes(const TCustomRVData& data, const TRVFContext& context);

// Replaces the document's content (and, when the file carries them, the style sheet's
// styles) by the file's. On failure the document holds the items read before the fault,
// and the result says why; doc.RVFWarnings is set in both cases.
TRVFLoadResult LoadRVFFromBytes(TRVDocument& doc, const QByteArray& bytes);
// Reads items into data (appended at index, or at the end for -1) without touching the
// layout: the file's styles are matched to the style sheet's by value and added when
// missing, so the current content keeps its look. Used for inserting files and pasting.
TRVFLoadResult InsertRVFFromBytes(TCustomRVData& data, int index, const QByteArray& bytes,
                                  const TRVFContext& context);

bool SaveRVF(TRVDocument& doc, const QString& fileName);
bool LoadRVF(TRVDocument& doc, const QString& fileName);

}  // namespace richdoc
