#pragma once
// Loading and saving document files in every format the program knows, for the desktop
// program and the command line alike: one routine, so a file reads the same in both.
//
//   auto result = rtf::LoadDocument(doc, "notes.rvf", rtf::FormatForLoading("notes.rvf"));
//   if (!result.Ok) ... result.Error names the file and the problem ...
//   rtf::SaveDocument(doc, "notes.rtf", rtf::TDocFormat::RTF);

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "richdoc/files/RVHTMLWriter.h"
#include "rtf/builder/RVRTFReaderProperties.h"
#include "rtf/reader/RtfTypes.h"

namespace richdoc {
class TRVDocument;
class TRVEditor;
}

namespace rtf {

enum class TDocFormat {
  Unknown,
  RVF,
  RTF,
  TextAuto,     // UTF-16 when the file tests as Unicode, else single-byte
  TextAnsi,     // single-byte (UTF-8 or code page 1252) in, UTF-8 out
  TextUnicode,  // UTF-16
  TextOEM,      // code page 437 (inserting only)
  HTML,         // with CSS
  HTMLSimple,
};

// By the file's extension (any case): .rvf, .rtf, .txt (autodetected when loading, UTF-8
// when saving), .htm and .html (saving only). Unknown for anything else.
TDocFormat FormatForLoading(const QString& fileName);
TDocFormat FormatForSaving(const QString& fileName);
const char* FormatName(TDocFormat format);
// The format the first bytes of a file show: RTF for "{\rtf", RVF for its signature; else
// the format its name gave, when that is RTF or RVF (so such a file that is neither is
// refused as today), and text otherwise. Old word processors saved RTF as .doc, and a pipe
// has no name at all.
TDocFormat FormatForContent(const QByteArray& head, TDocFormat byName);

struct TDocLoadResult {
  bool Ok = false;
  QString Error;                     // one line naming the file and the problem, when !Ok
  bool IsRtf = false;
  TRVRTFErrorCode RtfCode = rtf_ec_OK;
  std::uint32_t RVFWarnings = 0;     // richdoc::TRVFWarning bits after an RVF read
  QStringList Warnings;              // what was read with a change, one line each (no file name)
};

// Registers the control classes of the program's documents (buttons, edit boxes, OLE
// objects), so RVF files holding them read the same in the editor and on the command line.
void RegisterProgramControlClasses();

// Replaces the document's content by the file's (what was read before an error stays). RTF
// files must begin with "{\rtf": anything else is refused, not read as text. Text runs get
// text style textStyleNo and paragraph style paraNo.
// rtfProperties: how RTF is read (the main window's settings when null).
TDocLoadResult LoadDocument(richdoc::TRVDocument& doc, const QString& fileName, TDocFormat format,
                            int textStyleNo = 0, int paraNo = 0, TRVRTFReaderProperties* rtfProperties = nullptr);

// Reads the file into fragment (empty, on doc's style sheet) for inserting into doc; the
// file's styles join the style sheet, text runs get textStyleNo and paraNo. False when the
// file could not be read (doc.FileError); what a reader read before an error stays in
// fragment, as a load keeps it.
bool ReadDocumentFragment(richdoc::TRVDocument& doc, richdoc::TRVDocument& fragment, const QString& fileName,
                          TDocFormat format, int textStyleNo, int paraNo);

// Reads the file and inserts its content at the editor's caret as one undoable action. False
// when the file could not be read, or when its tables would nest too deep at the caret
// (TRVEditor::CanNestTables; nothing is inserted then); doc.FileError says which.
bool InsertDocumentFile(richdoc::TRVEditor& editor, const QString& fileName, TDocFormat format);

struct TDocSaveSettings {
  int TextLineWidth = 80;
  richdoc::THTMLSaveSettings Html;
};

// Writes through a temporary file renamed over the target; false with doc.FileError set
// when the file could not be written (the previous file is then unchanged).
bool SaveDocument(richdoc::TRVDocument& doc, const QString& fileName, TDocFormat format,
                  const TDocSaveSettings& settings = {});

}  // namespace rtf
