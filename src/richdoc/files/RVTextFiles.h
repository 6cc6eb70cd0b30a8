#pragma once
// Plain text in and out of a document. "ANSI" text is read as UTF-8 when the bytes are
// valid UTF-8 (what this platform writes) and else in Windows code page 1252; Unicode text is
// UTF-16 (little-endian unless a byte order mark says otherwise). Each line becomes a
// paragraph; tab characters become tab items.

#include <QString>

#include "richdoc/files/RVFileTypes.h"

namespace richdoc {

class TCustomRVData;
class TRVDocument;

// Tests whether a file holds UTF-16 text: rvutYes for a UTF-16 byte order mark or zero
// bytes in one byte position of most character pairs, rvutProbably for some zero bytes,
// rvutNo for none, rvutEmpty for an empty file, rvutError when it cannot be read.
TRVUnicodeTestResult RV_TestFileUnicode(const QString& fileName);

// Text decoded into lines, or nullopt for bytes that are not text of that kind (zero
// bytes in single-byte text, an odd length in UTF-16).
std::optional<QString> DecodeAnsiText(const QByteArray& bytes);
std::optional<QString> DecodeUnicodeText(const QByteArray& bytes);
std::optional<QString> DecodeOemText(const QByteArray& bytes);

// Appends text to data at index (-1: at the end): a paragraph per line in paraNo, runs in
// styleNo, tabs as tab items. asSingleParagraph joins the lines with line breaks instead.
// Returns the index after the last item added.
int AddPlainText(TCustomRVData& data, int index, const QString& text, int styleNo, int paraNo, bool asSingleParagraph);

// Load* replace the document's content; false when the file cannot be read or is not text of
// that kind (doc.FileError says why).
bool LoadText(TRVDocument& doc, const QString& fileName, int styleNo, int paraNo, bool asSingleParagraph);
bool LoadTextW(TRVDocument& doc, const QString& fileName, int styleNo, int paraNo, bool asSingleParagraph);

// The document as text: paragraphs and line breaks end lines, a break item is a line of
// lineWidth "-", list markers show their text, controls what OnSaveComponentToFile says.
QString DocumentToText(const TRVDocument& doc, int lineWidth);
// SaveText writes UTF-8, SaveTextW UTF-16LE with a byte order mark; both through a temporary
// file renamed over the target.
bool SaveText(TRVDocument& doc, const QString& fileName, int lineWidth);
bool SaveTextW(TRVDocument& doc, const QString& fileName, int lineWidth);

}  // namespace richdoc
