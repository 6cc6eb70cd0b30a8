/*
 * Turns files of plain text into document items and back. Loading clears the document, reads the
 * whole file, decodes it with the decoder that the entry point passes in, and lets AddPlainText
 * split the string into text and tab items. Saving goes the other way: TextWriter walks the items,
 * entering table cells recursively, and collects one string that is encoded in memory before the
 * file is written. Both directions leave the reason for a failure in doc.FileError.
 */
#include "richdoc/files/RVTextFiles.h"

#include <QFile>
#include <QStringConverter>
#include <QStringDecoder>

#include "codepages/RVCodePage.h"
#include "richdoc/model/RVControlItem.h"
#include "richdoc/model/RVMarkerItem.h"
#include "richdoc/files/RVSafeFile.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/model/RVTextItems.h"
#include "richdoc/model/SymbolMap.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVStyle.h"

namespace richdoc {

namespace {

QString DecodeCodePage(const std::string& bytes, std::uint32_t codePage) {
  return QString::fromStdU16String(CodePageToUtf16(bytes, codePage));
}

constexpr int kTestBytes = 4096;  // how much of a file the Unicode test looks at

bool StartsWith(const QByteArray& bytes, std::initializer_list<unsigned char> prefix) {
  // The length is checked first, so input shorter than the prefix simply does not match.
  if (bytes.size() < static_cast<qsizetype>(prefix.size())) return false;
  qsizetype i = 0;
  for (const unsigned char c : prefix) {
    // The cast matters where char is signed: a byte 0xFF would otherwise compare as -1 and match
    // no prefix value.
    if (static_cast<unsigned char>(bytes[i++]) != c) return false;
  }
  return true;
}

}  // namespace

TRVUnicodeTestResult RV_TestFileUnicode(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return rvutError;
  const QByteArray head = file.read(kTestBytes);
  if (head.isEmpty()) return rvutEmpty;
  if (StartsWith(head, {0xFF, 0xFE}) || StartsWith(head, {0xFE, 0xFF})) return rvutYes;
  int zeroPairs = 0;
  int zeros = 0;
  const qsizetype pairs = head.size() / 2;
  for (qsizetype i = 0; i < pairs; ++i) {
    const bool z0 = head[2 * i] == 0, z1 = head[2 * i + 1] == 0;
    zeros += z0 + z1;
    // Counts pairs with exactly one zero byte, as Latin letters have in UTF-16. The bytes 48 00 69
    // 00 are two pairs, both counted, and 2 * 2 > 2 gives rvutYes. A pair of two zeros adds to
    // zeros only.
    zeroPairs += z0 != z1;
  }
  if (zeros == 0) return rvutNo;
  if (head.size() % 2 == 0 && zeroPairs * 2 > pairs) return rvutYes;
  return rvutProbably;
}

std::optional<QString> DecodeAnsiText(const QByteArray& bytes) {
  if (bytes.contains('\0')) return std::nullopt;
  QByteArray body = bytes;
  // The mark goes before either decoding, so it does not show up as three characters in the code
  // page fallback.
  if (StartsWith(body, {0xEF, 0xBB, 0xBF})) body.remove(0, 3);
  // Stateless makes a sequence cut off at the end count as an error instead of waiting for more
  // input. The bytes "caf" E9 therefore fail as UTF-8 and are read as "café" in code page 1252.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(body);
  if (!utf8.hasError()) return text;
  return DecodeCodePage(body.toStdString(), 1252);
}

std::optional<QString> DecodeUnicodeText(const QByteArray& bytes) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  // The byte order has to be known before decoding; without a big-endian mark the bytes are taken
  // as little-endian.
  const bool bigEndian = StartsWith(bytes, {0xFE, 0xFF});
  QStringDecoder decoder(bigEndian ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE);
  QString text = decoder(bytes);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  return text;
}

std::optional<QString> DecodeOemText(const QByteArray& bytes) {
  if (bytes.contains('\0')) return std::nullopt;
  return DecodeCodePage(bytes.toStdString(), 437);
}

int AddPlainText(TCustomRVData& data, int index, const QString& text, int styleNo, int paraNo, bool asSingleParagraph) {
  if (index < 0 || index > data.Count()) index = data.Count();
  QString body = text;
  // CR LF is replaced before a lone CR, otherwise each Windows line end would become two lines.
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // One final line end closes the last line and does not open another: "a\n" is one line, "a\n\n"
  // is two.
  if (body.endsWith(QLatin1Char('\n'))) body.chop(1);
  const QStringList lines = body.split(QLatin1Char('\n'));
  for (qsizetype l = 0; l < lines.size(); ++l) {
    const QStringList pieces = lines[l].split(QLatin1Char('\t'));
    for (qsizetype p = 0; p < pieces.size(); ++p) {
      const bool lineStart = p == 0;
      auto addItem = [&](std::unique_ptr<TCustomRVItemInfo> item, const QString& itemText) {
        bool paraStart = false;
        if (lineStart && l == 0) {
          // The first line continues the paragraph it is inserted into, unless there is nothing
          // before it or the item before it takes the full width and cannot share a paragraph.
          paraStart = index == 0 || data.GetItem(index - 1)->GetBoolValue(rvbpFullWidth);
        } else if (lineStart) {
          paraStart = !asSingleParagraph;
        }
        item->SetSameAsPrev(!paraStart);
        item->SetBR(lineStart && l > 0 && asSingleParagraph);
        // An item that continues a paragraph takes the paragraph style of the item before it, so
        // paraNo applies only where a new paragraph starts.
        item->ParaNo = paraStart ? paraNo : data.GetItem(index - 1)->ParaNo;
        data.InsertItem(index++, itemText, std::move(item));
      };
      if (p > 0) addItem(std::make_unique<TRVTabItemInfo>(styleNo), {});
      // An empty line has a single empty piece and still gets an empty text item, which keeps the
      // blank line in the document.
      if (!pieces[p].isEmpty() || pieces.size() == 1) addItem(std::make_unique<TRVTextItemInfo>(styleNo), pieces[p]);
    }
  }
  return index;
}

namespace {

bool LoadDecoded(TRVDocument& doc, const QString& fileName, int styleNo, int paraNo, bool single,
                 std::optional<QString> (*decode)(const QByteArray&), const char* kind) {
  // Clearing comes before reading, so a load that fails does not bring the earlier content back.
  doc.Clear();
  doc.FileError.clear();
  QByteArray bytes;
  if (!ReadWholeFile(fileName, bytes, &doc.FileError)) return false;
  const std::optional<QString> text = decode(bytes);
  if (!text) {
    doc.FileError = QStringLiteral("%1 is not %2 text").arg(fileName, QLatin1String(kind));
    return false;
  }
  const auto& style = *doc.GetRVStyle();
  // A style number outside the document's style lists falls back to style 0, here and for
  // paragraphs below.
  if (styleNo < 0 || styleNo >= static_cast<int>(style.TextStyles.size())) styleNo = 0;
  if (paraNo < 0 || paraNo >= static_cast<int>(style.ParaStyles.size())) paraNo = 0;
  // AddPlainText would make one empty item out of an empty string, so an empty file is kept from
  // reaching it.
  if (!text->isEmpty()) AddPlainText(doc, 0, *text, styleNo, paraNo, single);
  return true;
}

// Collects the text of a document in out_. Data and Item call each other for tables, and the cells
// append to the same string.
class TextWriter {
 public:
  TextWriter(const TRVDocument& doc, int lineWidth) : doc_(doc), lineWidth_(lineWidth) {}

  void Data(const TCustomRVData& data) {
    for (int i = 0; i < data.Count(); ++i) {
      const TCustomRVItemInfo& item = *data.GetItem(i);
      // Line ends are written before an item that starts a line, not after each item; the last
      // line gets its own after the loop.
      if (i > 0 && data.IsFromNewLine(i)) out_ += QLatin1Char('\n');
      Item(data, i, item);
    }
    if (data.Count() > 0) out_ += QLatin1Char('\n');
  }

  QString Text() const { return out_; }

 private:
  void Item(const TCustomRVData& data, int i, const TCustomRVItemInfo& item) {
    // Text in the symbol fonts and list markers are written as the characters they show
    // (a bullet of the Symbol font becomes U+2022, not the font code 0xB7, a middle dot elsewhere).
    if (item.IsText()) {
      const TFontInfo& font = data.GetRVStyle()->TextStyle(item.StyleNo);
      out_ += WrittenSymbolText(data.GetItemText(i), font.FontName, font.IsSymbolCharset());
    } else if (item.StyleNo == rvsTab) {
      out_ += QLatin1Char('\t');
    } else if (item.StyleNo == rvsBreak) {
      // At least one dash is written, even for a width of zero or less.
      out_ += QString(std::max(lineWidth_, 1), QLatin1Char('-'));
    } else if (const auto* marker = dynamic_cast<const TRVMarkerItemInfo*>(&item)) {
      out_ += marker->GetShownText(*data.GetRVStyle()) + QLatin1Char(' ');
    } else if (const auto* ctrl = dynamic_cast<const TRVControlItemInfo*>(&item)) {
      if (doc_.FileEvents.OnSaveComponentToFile) {
        if (const auto text = doc_.FileEvents.OnSaveComponentToFile(ctrl->Control, rvsfText)) out_ += *text;
      }
    } else if (const auto* table = dynamic_cast<const TRVTableItemInfo*>(&item)) {
      // Cells in reading order, each ending its own line.
      for (int r = 0; r < table->RowCount(); ++r) {
        for (int c = 0; c < table->ColCount(); ++c) {
          if (const TRVTableCellData* cell = table->GetCells(r, c)) Data(*cell);
        }
      }
      // Data ended the last cell's line already and ends the table's line too, so one of the two
      // is dropped: cells "a" and "b" give "a\nb" here.
      if (out_.endsWith(QLatin1Char('\n'))) out_.chop(1);
    }
  }

  const TRVDocument& doc_;
  int lineWidth_;
  QString out_;
};

bool SaveEncoded(TRVDocument& doc, const QString& fileName, const QByteArray& bytes) {
  // An error left by an earlier operation must not remain after a save that succeeds.
  doc.FileError.clear();
  return WriteFileSafely(fileName, bytes, &doc.FileError);
}

}  // namespace

bool LoadText(TRVDocument& doc, const QString& fileName, int styleNo, int paraNo, bool asSingleParagraph) {
  return LoadDecoded(doc, fileName, styleNo, paraNo, asSingleParagraph, DecodeAnsiText, "single-byte");
}

bool LoadTextW(TRVDocument& doc, const QString& fileName, int styleNo, int paraNo, bool asSingleParagraph) {
  return LoadDecoded(doc, fileName, styleNo, paraNo, asSingleParagraph, DecodeUnicodeText, "UTF-16");
}

QString DocumentToText(const TRVDocument& doc, int lineWidth) {
  // Item writes the text of list markers, so they are recalculated first. This works on the
  // document itself although the parameter is const.
  const_cast<TRVDocument&>(doc).RecalcMarkers();
  TextWriter w(doc, lineWidth);
  w.Data(doc);
  return w.Text();
}

bool SaveText(TRVDocument& doc, const QString& fileName, int lineWidth) {
  return SaveEncoded(doc, fileName, DocumentToText(doc, lineWidth).toUtf8());
}

bool SaveTextW(TRVDocument& doc, const QString& fileName, int lineWidth) {
  QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
  return SaveEncoded(doc, fileName, encoder(DocumentToText(doc, lineWidth)));
}

}  // namespace richdoc
