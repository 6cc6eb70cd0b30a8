// RTF writing. The document is walked once to collect the font and colour tables, then
// written paragraph by paragraph: every paragraph and run carries its full formatting
// (\pard and \plain first), so a reader needs no style sheet to see it as it looks here.
// Lengths are pixels at 96 per inch, 15 twips each.

#include "pictures/Picture.h"
#include "richdoc/files/RVRTFWriter.h"

#include <limits>
#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "graphics/Colors.h"
#include "codepages/RVCodePage.h"
#include "richdoc/model/RVControlItem.h"
#include "richdoc/model/RVMarkerItem.h"
#include "richdoc/model/RVPictureItems.h"
#include "richdoc/files/RVSafeFile.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/model/RVTextItems.h"
#include "richdoc/model/TRVImageList.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVStyle.h"

namespace richdoc {
namespace {

std::u16string_view U16(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}
std::string EncodeCodePage(const QString& text, std::uint32_t codePage) { return Utf16ToCodePage(U16(text), codePage); }

constexpr int kTwipsPerPixel = 1440 / kPixelsPerInch;
constexpr int kDefaultTextWidthTw = 9360;  // 6.5 inches: a Letter page less 1-inch margins
constexpr int kHexLineBytes = 64;

int Tw(int pixels) { return pixels * kTwipsPerPixel; }
// Where the column edges of a row stop, well inside the 32-bit numbers \cellx takes: widths
// from files (pixels, percentages of percentages) could add up to more.
constexpr std::int64_t kMaxTableTw = 1'000'000'000;

struct FontKey {
  QString Name;
  int Charset;
  bool operator<(const FontKey& o) const { return Name != o.Name ? Name < o.Name : Charset < o.Charset; }
};

// The RTF \fcharset of a style's character set; the default set (1) is written as ANSI.
int RtfCharset(int charset) { return charset == kDefaultCharset ? kAnsiCharset : charset; }

class RtfWriter {
 public:
  RtfWriter(const TRVStyle& style, const TRVRTFContext& ctx) : style_(style), ctx_(ctx) {}

  // doc: the whole document, whose page setup, header and footer are written too.
  QByteArray Write(const TCustomRVData& data, const TRVDocument* doc = nullptr) {
    // The styles' fonts and colours first, so they get the low numbers; the body and the list
    // table are written before the font and colour tables, which then hold every entry they
    // used, also one that only a table or a cell asked for.
    CollectTables(data);
    const TCustomRVData* parts[] = {doc ? doc->Header.get() : nullptr, doc ? doc->Footer.get() : nullptr};
    for (const TCustomRVData* part : parts) {
      if (part) CollectItemColors(*part);
    }
    if (doc && doc->PageSetup) PageSetup(*doc->PageSetup);
    for (int i = 0; i < 2; ++i) {
      if (!parts[i]) continue;
      out_ += i == 0 ? "{\\header " : "{\\footer ";
      Data(*parts[i], 1, false);
      out_ += "}\n";
    }
    if (doc && &data == doc && (!doc->Notes.empty() || !doc->Columns.empty() || !doc->ColumnBreaks.empty() ||
                                  !doc->SectionPages.empty())) {
      for (const TRVNote& note : doc->Notes) {
        if (note.Text) CollectItemColors(*note.Text);
      }
      notesBody_ = &data;
      notes_ = &doc->Notes;
      columns_ = &doc->Columns;
      columnBreaks_ = &doc->ColumnBreaks;
      sectionPages_ = &doc->SectionPages;
    }
    Data(data, 1, false);
    const QByteArray body = std::exchange(out_, {});
    ListTables();
    const QByteArray lists = std::exchange(out_, {});
    out_ += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1";
    FontTable();
    ColorTable();
    out_ += lists;
    out_ += "\n\\viewkind4\\pard\\plain\n";
    out_ += body;
    out_ += "}\n";
    return out_;
  }

 private:
  void PageSetup(const TRVPageSetup& page) {
    out_ += "\\paperw" + QByteArray::number(page.PaperWidthTw) + "\\paperh" + QByteArray::number(page.PaperHeightTw) +
            "\\margl" + QByteArray::number(page.MarginLeftTw) + "\\margr" + QByteArray::number(page.MarginRightTw) +
            "\\margt" + QByteArray::number(page.MarginTopTw) + "\\margb" + QByteArray::number(page.MarginBottomTw);
    if (page.PaperWidthTw > page.PaperHeightTw) out_ += "\\landscape";
    out_ += "\\headery" + QByteArray::number(page.HeaderDistanceTw) + "\\footery" +
            QByteArray::number(page.FooterDistanceTw);
    if (page.PageNumberStart != 1) out_ += "\\pgnstart" + QByteArray::number(page.PageNumberStart);
    if (page.TitlePage) out_ += "\\titlepg";
    out_ += "\n";
  }

  // ---- tables of fonts and colours ----
  int FontIndex(const QString& name, int charset) {
    const FontKey key{name, RtfCharset(charset)};
    auto [it, added] = fonts_.try_emplace(key, static_cast<int>(fonts_.size()));
    if (added) fontOrder_.push_back(key);
    return it->second;
  }

  // 0 is the automatic colour (the window-text colour); clNone has no entry.
  int ColorIndex(graphics::TColor color) {
    if (color == graphics::clWindowText) return 0;
    const graphics::TColor rgb = graphics::ColorToRGB(color);
    auto [it, added] = colors_.try_emplace(rgb, static_cast<int>(colorOrder_.size()) + 1);
    if (added) colorOrder_.push_back(rgb);
    return it->second;
  }

  void CollectTables(const TCustomRVData& data) {
    FontIndex(style_.TextStyles.empty() ? QStringLiteral("Arial") : style_.TextStyles[0].FontName,
              style_.TextStyles.empty() ? kDefaultCharset : style_.TextStyles[0].Charset);
    for (const TFontInfo& f : style_.TextStyles) {
      FontIndex(f.FontName, f.Charset);
      ColorIndex(f.Color);
      if (f.BackColor != graphics::clNone) ColorIndex(f.BackColor);
    }
    for (const TParaInfo& p : style_.ParaStyles) {
      ColorIndex(p.Border.Color);
      if (p.Background.Color != graphics::clNone) ColorIndex(p.Background.Color);
    }
    for (const TRVListInfo& l : style_.ListStyles) {
      for (const TRVListLevel& level : l.Levels) {
        FontIndex(level.Font.Name, level.Font.Charset);
        ColorIndex(level.Font.Color);
      }
    }
    CollectItemColors(data);
  }

  void CollectItemColors(const TCustomRVData& data) {
    for (int i = 0; i < data.Count(); ++i) {
      const TCustomRVItemInfo* item = data.GetItem(i);
      if (const auto* br = dynamic_cast<const TRVBreakItemInfo*>(item)) {
        if (br->Color != graphics::clNone) ColorIndex(br->Color);
      } else if (const auto* table = dynamic_cast<const TRVTableItemInfo*>(item)) {
        ColorIndex(table->CellBorderColor);
        for (int r = 0; r < table->RowCount(); ++r) {
          for (int c = 0; c < table->ColCount(); ++c) {
            if (const TRVTableCellData* cell = table->GetCells(r, c)) {
              if (cell->Color != graphics::clNone) ColorIndex(cell->Color);
              if (cell->BorderColor != graphics::clNone) ColorIndex(cell->BorderColor);
              for (const graphics::TColor side : cell->SideColors) {
                if (side != graphics::clNone) ColorIndex(side);
              }
              CollectItemColors(*cell);
            }
          }
        }
      }
    }
  }

  void FontTable() {
    out_ += "{\\fonttbl";
    for (size_t i = 0; i < fontOrder_.size(); ++i) {
      const FontKey& f = fontOrder_[i];
      out_ += "{\\f" + QByteArray::number(static_cast<int>(i)) + "\\fnil\\fcharset" + QByteArray::number(f.Charset) + ' ';
      CodePageBytes(f.Name, f.Charset);
      out_ += ";}";
    }
    out_ += "}\n";
  }

  void ColorTable() {
    out_ += "{\\colortbl;";
    for (const graphics::TColor c : colorOrder_) {
      out_ += "\\red" + QByteArray::number(graphics::GetRValue(c)) + "\\green" + QByteArray::number(graphics::GetGValue(c)) +
              "\\blue" + QByteArray::number(graphics::GetBValue(c)) + ';';
    }
    out_ += "}\n";
  }

  // ---- lists ----
  static int LevelNfc(TRVListType type) {
    switch (type) {
      case rvlstDecimal: return 0;
      case rvlstUpperRoman: return 1;
      case rvlstLowerRoman: return 2;
      case rvlstUpperAlpha: return 3;
      case rvlstLowerAlpha: return 4;
      case rvlstImageListCounter: return 0;
      default: return 23;  // bullet
    }
  }

  // \leveltext holds the marker text with each counter as the byte of its level number;
  // \levelnumbers lists where those bytes stand.
  // The level's text with its number placeholders as RTF wants them: each "%N:s" (level N's
  // number) or "%s" (the next level's) becomes the byte N, and \levelnumbers says where they
  // stand; "%%" is a percent sign. The same syntax the markers are shown with.
  void LevelText(const TRVListLevel& level) {
    const QString format = level.FormatStringW.isEmpty() ? level.FormatString : level.FormatStringW;
    QByteArray text, numbers;
    int length = 0;
    const auto placeholder = [&](int lv) {
      text += "\\'" + Hex2(lv);
      numbers += "\\'" + Hex2(length + 1);
      ++length;
    };
    const auto literal = [&](QChar ch) {
      QByteArray saved;
      std::swap(saved, out_);
      Char(ch, level.Font.Charset);
      std::swap(saved, out_);
      text += saved;
      ++length;
    };
    if (level.HasNumbers()) {
      ForEachFormatPart(format, literal, placeholder);
    } else {
      for (const QChar ch : format) literal(ch);
    }
    out_ += "{\\leveltext\\'" + Hex2(length) + text + ";}{\\levelnumbers" + numbers + ";}";
  }

  void ListTables() {
    if (style_.ListStyles.empty()) return;
    out_ += "{\\*\\listtable";
    for (size_t i = 0; i < style_.ListStyles.size(); ++i) {
      const TRVListInfo& list = style_.ListStyles[i];
      out_ += "\n{\\list\\listtemplateid" + QByteArray::number(static_cast<int>(i) + 1);
      if (list.Levels.size() == 1) out_ += "\\listsimple";
      for (const TRVListLevel& level : list.Levels) {
        out_ += "{\\listlevel\\levelnfc" + QByteArray::number(LevelNfc(level.ListType)) + "\\leveljc" +
                QByteArray::number(level.MarkerAlignment == rvmaRight ? 2 : level.MarkerAlignment == rvmaCenter ? 1 : 0) +
                "\\levelfollow0\\levelstartat" + QByteArray::number(level.StartFrom);
        if (!(level.Options & rvloLevelReset)) out_ += "\\levelnorestart1";
        if (level.Options & rvloLegalStyleNumbering) out_ += "\\levellegal1";
        LevelText(level);
        out_ += "\\f" + QByteArray::number(FontIndex(level.Font.Name, level.Font.Charset)) + "\\fs" +
                QByteArray::number(level.Font.Size * 2) + "\\cf" + QByteArray::number(ColorIndex(level.Font.Color));
        out_ += "\\fi" + QByteArray::number(Tw(level.MarkerIndent - level.LeftIndent)) + "\\li" +
                QByteArray::number(Tw(level.LeftIndent)) + "\\jclisttab\\tx" + QByteArray::number(Tw(level.LeftIndent)) + '}';
      }
      out_ += "{\\listname ;}\\listid" + QByteArray::number(static_cast<int>(i) + 1) + '}';
    }
    out_ += "}\n{\\*\\listoverridetable";
    for (size_t i = 0; i < style_.ListStyles.size(); ++i) {
      const QByteArray n = QByteArray::number(static_cast<int>(i) + 1);
      out_ += "{\\listoverride\\listid" + n + "\\listoverridecount0\\ls" + n + '}';
    }
    // A list numbered again from a value: an override of its own whose level starts there,
    // one level entry per level up to it (the entries stand for the levels by position).
    for (size_t k = 0; k < restarts_.size(); ++k) {
      const Restart& r = restarts_[k];
      out_ += "\n{\\listoverride\\listid" + QByteArray::number(r.ListNo + 1) + "\\listoverridecount" +
              QByteArray::number(r.Level + 1);
      for (int level = 0; level < r.Level; ++level) out_ += "{\\lfolevel}";
      out_ += "{\\lfolevel\\listoverridestartat\\levelstartat" + QByteArray::number(r.StartFrom) + "}\\ls" +
              QByteArray::number(static_cast<int>(style_.ListStyles.size() + k) + 1) + '}';
    }
    out_ += "}";
  }

  // ---- text ----
  static QByteArray Hex2(int v) {
    static const char kDigits[] = "0123456789abcdef";
    return QByteArray() + kDigits[(v >> 4) & 15] + kDigits[v & 15];
  }

  void Char(QChar c, int charset, bool unicode = false) {
    const char16_t u = c.unicode();
    if (unicode && charset == kSymbolCharset && u >= 0x20) {
      // A run of Unicode text in a symbol font: a plain byte there would read back as a symbol
      // code in a run of its own (0xC9 in Symbol is a superset sign, not "É"), so every
      // character goes as \uN, its low byte as the fallback.
      out_ += "\\u" + QByteArray::number(static_cast<int>(static_cast<std::int16_t>(u)));
      out_ += u < 0x100 || (u >= 0xF000 && u <= 0xF0FF) ? "\\'" + Hex2(u & 0xFF) : QByteArray("?");
      return;
    }
    if (u == '\\' || u == '{' || u == '}') {
      out_ += '\\';
      out_ += static_cast<char>(u);
    } else if (u == '\t') {
      out_ += "\\tab ";
    } else if (u < 0x20) {
      return;
    } else if (u < 0x80) {
      out_ += static_cast<char>(u);
    } else if (charset == kSymbolCharset && u < 0x100) {
      out_ += "\\'" + Hex2(u);
    } else if (charset == kSymbolCharset && u >= 0xF000 && u <= 0xF0FF) {
      // The private-use form a symbol font's byte can be kept in: \\u keeps it, the byte follows.
      out_ += "\\u" + QByteArray::number(static_cast<int>(static_cast<std::int16_t>(u))) + "\\'" + Hex2(u & 0xFF);
    } else {
      // \uN (signed 16-bit) followed by one fallback byte from the character set's code page.
      const std::uint32_t codePage = CharsetToCodePage(charset) ? CharsetToCodePage(charset) : kSystemCodePage;
      const std::string bytes = EncodeCodePage(QString(c), codePage);
      const bool encodable = bytes.size() == 1 && CanEncode(U16(QString(c)), codePage);
      if ((ctx_.Options & rvrtfDuplicateUnicode) || !encodable) {
        out_ += "\\u" + QByteArray::number(static_cast<int>(static_cast<std::int16_t>(u)));
      }
      out_ += encodable ? "\\'" + Hex2(static_cast<unsigned char>(bytes[0])) : QByteArray("?");
    }
  }

  // Font names are bytes in the code page of the font's character set (no \\u there).
  void CodePageBytes(const QString& text, int charset) {
    const std::uint32_t codePage = CharsetToCodePage(charset) ? CharsetToCodePage(charset) : kSystemCodePage;
    for (const char c : EncodeCodePage(text, codePage)) {
      const auto u = static_cast<unsigned char>(c);
      if (u >= 0x20 && u < 0x80 && c != '\\' && c != '{' && c != '}' && c != ';') {
        out_ += c;
      } else {
        out_ += "\\'" + Hex2(u);
      }
    }
  }

  void Text(const QString& text, int charset, bool breakLines, bool unicode = false) {
    for (qsizetype i = 0; i < text.size(); ++i) {
      if (breakLines && text[i] == QLatin1Char('\n')) {
        out_ += "\\line ";
        continue;
      }
      Char(text[i], charset, unicode);
    }
  }

  // ---- formatting ----
  void RunProps(int styleNo) {
    if (styleNo < 0 || styleNo >= static_cast<int>(style_.TextStyles.size())) styleNo = 0;
    const TFontInfo& f = style_.TextStyles[static_cast<size_t>(styleNo)];
    // A sub- or superscript style keeps the reduced size readers give such text; RTF gives
    // the size before the reduction.
    const int halfPoints = f.Size * 2 * (f.VShift != 0 ? 2 : 1);
    out_ += "\\plain\\f" + QByteArray::number(FontIndex(f.FontName, f.Charset)) + "\\fs" + QByteArray::number(halfPoints);
    out_ += "\\cf" + QByteArray::number(ColorIndex(f.Color));
    if (f.BackColor != graphics::clNone) out_ += "\\chcbpat" + QByteArray::number(ColorIndex(f.BackColor));
    if (f.Style & fsBold) out_ += "\\b";
    if (f.Style & fsItalic) out_ += "\\i";
    if (f.Style & fsUnderline) out_ += "\\ul";
    if (f.Style & fsStrikeOut) out_ += "\\strike";
    if (f.StyleEx & rvfsAllCaps) out_ += "\\caps";
    if (f.StyleEx & rvfsSmallCaps) out_ += "\\scaps";
    if (f.VShift > 0) out_ += "\\super";
    if (f.VShift < 0) out_ += "\\sub";
    if (f.CharScale != 100 && f.CharScale > 0) out_ += "\\charscalex" + QByteArray::number(f.CharScale);
    if (f.CharSpacing != 0) out_ += "\\expndtw" + QByteArray::number(Tw(f.CharSpacing));
    if (f.Protection & rvprModifyProtect) out_ += "\\protect";
    out_ += ' ';
  }

  void Border(const char* side, const TRVBorder& b, int offset) {
    static const char* const kStyles[] = {"",           "\\brdrs",       "\\brdrdb",     "\\brdrtriple",
                                          "\\brdrthtnsg", "\\brdrtnthsg",  "\\brdrwavy",   "\\brdremboss",
                                          "\\brdrengrave", "\\brdrinset",  "\\brdroutset"};
    out_ += side;
    out_ += kStyles[b.Style];
    out_ += "\\brdrw" + QByteArray::number(std::max(1, b.Width) * kTwipsPerPixel) + "\\brsp" +
            QByteArray::number(Tw(offset)) + "\\brdrcf" + QByteArray::number(ColorIndex(b.Color));
  }

  void ParaProps(int paraNo) {
    if (paraNo < 0 || paraNo >= static_cast<int>(style_.ParaStyles.size())) paraNo = 0;
    const TParaInfo& p = style_.ParaStyles[static_cast<size_t>(paraNo)];
    static const char* const kAlign[] = {"\\ql", "\\qr", "\\qc", "\\qj"};
    out_ += kAlign[p.Alignment];
    if (p.FirstIndent) out_ += "\\fi" + QByteArray::number(Tw(p.FirstIndent));
    if (p.LeftIndent) out_ += "\\li" + QByteArray::number(Tw(p.LeftIndent));
    if (p.RightIndent) out_ += "\\ri" + QByteArray::number(Tw(p.RightIndent));
    if (p.SpaceBefore) out_ += "\\sb" + QByteArray::number(Tw(p.SpaceBefore));
    if (p.SpaceAfter) out_ += "\\sa" + QByteArray::number(Tw(p.SpaceAfter));
    if (p.LineSpacingType == rvlsPercent && p.LineSpacing != 100) {
      // Rounded up: a reader takes the percentage back rounded down, so a saved file reads as
      // the same spacing however often it is saved again.
      const long long twips = (240LL * p.LineSpacing + (p.LineSpacing > 0 ? 99 : 0)) / 100;
      out_ += "\\sl" + QByteArray::number(twips) + "\\slmult1";
    } else if (p.LineSpacingType == rvlsSpaceBetween && p.LineSpacing > 0) {
      out_ += "\\sl-" + QByteArray::number(Tw(p.LineSpacing)) + "\\slmult0";
    } else if (p.PrintedMinLineHeight > 0) {
      out_ += "\\sl" + QByteArray::number(Tw(p.PrintedMinLineHeight)) + "\\slmult0";
    }
    if (p.Options & rvpaoKeepLinesTogether) out_ += "\\keep";
    if (p.Options & rvpaoKeepWithNext) out_ += "\\keepn";
    if (p.Options & rvpaoPageBreakBefore) out_ += "\\pagebb";
    if (p.OutlineLevel > 0) out_ += "\\outlinelevel" + QByteArray::number(p.OutlineLevel - 1);
    if (p.Border.Style != rvbNone) {
      const TRVBooleanRect& v = p.Border.VisibleBorders;
      const TRVRect& o = p.Border.BorderOffsets;
      if (v.Top) Border("\\brdrt", p.Border, o.Top);
      if (v.Left) Border("\\brdrl", p.Border, o.Left);
      if (v.Bottom) Border("\\brdrb", p.Border, o.Bottom);
      if (v.Right) Border("\\brdrr", p.Border, o.Right);
    }
    if (p.Background.Color != graphics::clNone) out_ += "\\cbpat" + QByteArray::number(ColorIndex(p.Background.Color));
    for (const TRVTabInfo& t : p.Tabs) {
      if (t.Align == rvtaRight) out_ += "\\tqr";
      if (t.Align == rvtaCenter) out_ += "\\tqc";
      if (t.Leader == QLatin1String(".")) out_ += "\\tldot";
      if (t.Leader == QLatin1String("-")) out_ += "\\tlhyph";
      if (t.Leader == QLatin1String("_")) out_ += "\\tlul";
      if (t.Leader == QLatin1String("=")) out_ += "\\tleq";
      out_ += "\\tx" + QByteArray::number(Tw(t.Position));
    }
  }

  // ---- items ----
  // nest: the table depth of this data (1 outside tables); inCell: the data is a cell, whose
  // last paragraph ends with \cell (or \nestcell) written by the table.
  // inCell: data is a cell's or a note's, whose last paragraph the \cell or the note's
  // closing brace ends (no \par).
  void Data(const TCustomRVData& data, int nest, bool inCell, bool inNote = false) {
    const int count = data.Count();
    for (int i = 0; i < count;) {
      const TCustomRVItemInfo& item = *data.GetItem(i);
      if (const auto* table = dynamic_cast<const TRVTableItemInfo*>(&item)) {
        // RTF has no border between two tables: rows that follow rows are one table to
        // every reader. A table right after another gets an empty paragraph before it.
        if (i > 0 && dynamic_cast<const TRVTableItemInfo*>(data.GetItem(i - 1))) {
          Pard(nest);
          out_ += "\\par\n";
        }
        if (&data == notesBody_) SectionStart(paragraph_);
        Table(*table, nest);
        if (&data == notesBody_) {
          // A table holds the marks of its cells' notes at its start.
          NotesUpTo(paragraph_, std::numeric_limits<int>::max());
          ++paragraph_;
        }
        ++i;
        continue;
      }
      const int first = i;
      const int last = data.GetLastParaItem(i);
      if (inCell && !inNote && last + 1 >= count && first > 0 &&
          dynamic_cast<const TRVTableItemInfo*>(data.GetItem(first - 1)) && IsEmptyParagraph(data, first, last)) {
        // An empty last paragraph after a table is the paragraph the \cell ends, which holds
        // no item when read: written as one, a reload dropped it and the next save differed.
        Pard(nest);
        out_ += ' ';
        break;
      }
      if (&data == notesBody_) SectionStart(paragraph_);
      Paragraph(data, i, last, nest);
      i = last + 1;
      const bool lastParagraph = i >= count;
      // A closing brace ends no empty paragraph: a note's empty last one was lost on reading.
      const bool endedByCaller = inCell && lastParagraph && !(inNote && IsEmptyParagraph(data, first, last));
      if (!endedByCaller) out_ += "\\par\n";
    }
    // A cell that is empty or ends with a table still needs a paragraph for its \cell.
    if (inCell && (count == 0 || dynamic_cast<const TRVTableItemInfo*>(data.GetItem(count - 1)))) {
      Pard(nest);
      out_ += ' ';
    }
  }

  static bool IsEmptyParagraph(const TCustomRVData& data, int first, int last) {
    for (int k = first; k <= last; ++k)
      if (data.GetItem(k)->StyleNo < 0 || !data.GetItemText(k).isEmpty()) return false;
    return true;
  }

  // \pard for a paragraph of data at table depth nest (cells are one deeper than their
  // table): inside a table it carries \intbl, and below the first level its depth as \itap.
  void Pard(int nest) {
    out_ += "\\pard";
    if (nest > 1) {
      out_ += "\\intbl";
      if (nest > 2) out_ += "\\itap" + QByteArray::number(nest - 1);
    }
  }

  void Paragraph(const TCustomRVData& data, int first, int last, int nest) {
    const TCustomRVItemInfo& head = *data.GetItem(first);
    Pard(nest);
    ParaProps(head.ParaNo);
    if (const auto* marker = dynamic_cast<const TRVMarkerItemInfo*>(&head)) MarkerProps(*marker);
    // The break goes inside the paragraph it starts: written before \pard, a word processor
    // (LibreOffice) puts the paragraph after the break into the previous paragraph's list.
    if (head.PageBreakBefore()) out_ += "\\page";
    if (const auto* br = dynamic_cast<const TRVBreakItemInfo*>(&head)) {
      // A horizontal line: an empty paragraph with a bottom border.
      out_ += "\\brdrb\\brdrs\\brdrw" + QByteArray::number(std::max(1, br->LineWidth) * kTwipsPerPixel);
      if (br->Color != graphics::clNone) out_ += "\\brdrcf" + QByteArray::number(ColorIndex(br->Color));
      out_ += ' ';
      return;
    }
    out_ += ' ';
    const bool notes = &data == notesBody_;
    int offset = 0;  // characters of the paragraph written so far
    for (int i = first; i <= last; ++i) {
      const TCustomRVItemInfo& item = *data.GetItem(i);
      if (i > first && item.BR()) out_ += "\\line ";
      const int length = item.IsText() ? static_cast<int>(data.GetItemText(i).size()) : 1;
      if (notes) NotesUpTo(paragraph_, offset);
      if (notes && item.IsText() && !(item.ItemOptions & kPageFieldOptions) && !IsJump(item)) {
        // A note whose mark stands inside the run splits it there.
        int from = 0;
        for (int at = NextInlinePlace(paragraph_); at >= 0 && at < offset + length; at = NextInlinePlace(paragraph_)) {
          at -= offset;
          PlainRun(item.StyleNo, data.GetItemText(i).mid(from, at - from));
          from = at;
          NotesUpTo(paragraph_, offset + at);
        }
        PlainRun(item.StyleNo, data.GetItemText(i).mid(from));
      } else {
        Item(data, i, item);
      }
      offset += length;
    }
    if (notes) NotesUpTo(paragraph_++, std::numeric_limits<int>::max());
  }

  // The offset in paragraph of the next note or column break not yet written there, or -1.
  int NextInlinePlace(int paragraph) const {
    int at = -1;
    if (notes_ && note_ < notes_->size() && (*notes_)[note_].Paragraph == paragraph) at = (*notes_)[note_].Offset;
    if (columnBreaks_ && columnBreak_ < columnBreaks_->size() && (*columnBreaks_)[columnBreak_].Paragraph == paragraph) {
      const int br = (*columnBreaks_)[columnBreak_].Offset;
      at = at < 0 ? br : std::min(at, br);
    }
    return at;
  }

  // A section of its own for the body's paragraph where the column setting or the page
  // changes, going on on the same page (the paragraph's style says when it starts one). Each
  // section after the first starts from \sectd and names all it keeps of the one before, so
  // no column widths or paper of an earlier section carry over to it.
  void SectionStart(int paragraph) {
    bool changed = false;
    for (; columns_ && column_ < columns_->size() && (*columns_)[column_].Paragraph <= paragraph; ++column_) {
      if ((*columns_)[column_].Paragraph < paragraph) continue;
      currentColumns_ = &(*columns_)[column_];
      changed = true;
    }
    for (; sectionPages_ && sectionPage_ < sectionPages_->size() && (*sectionPages_)[sectionPage_].Paragraph <= paragraph;
         ++sectionPage_) {
      if ((*sectionPages_)[sectionPage_].Paragraph < paragraph) continue;
      currentPage_ = &(*sectionPages_)[sectionPage_].Setup;
      changed = true;
    }
    if (!changed) return;
    if (paragraph > 0) out_ += "\\sect\\sectd\\sbknone";
    if (currentPage_) {
      const TRVPageSetup& page = *currentPage_;
      out_ += "\\pgwsxn" + QByteArray::number(page.PaperWidthTw) + "\\pghsxn" + QByteArray::number(page.PaperHeightTw) +
              "\\marglsxn" + QByteArray::number(page.MarginLeftTw) + "\\margrsxn" + QByteArray::number(page.MarginRightTw) +
              "\\margtsxn" + QByteArray::number(page.MarginTopTw) + "\\margbsxn" + QByteArray::number(page.MarginBottomTw);
    }
    if (currentColumns_) {
      const TRVColumns& c = *currentColumns_;
      out_ += "\\cols" + QByteArray::number(c.Count) + "\\colsx" + QByteArray::number(c.SpaceTw) +
              (c.LineBetween ? "\\linebetcol" : "\\linebetcol0");
      for (size_t n = 0; n < c.Widths.size(); ++n) {
        out_ += "\\colno" + QByteArray::number(static_cast<int>(n) + 1) + "\\colw" + QByteArray::number(c.Widths[n].WidthTw) +
                "\\colsr" + QByteArray::number(c.Widths[n].SpaceTw);
      }
    }
    out_ += "\n";
  }

  // The notes and column breaks that stand before the character offset of the body's
  // paragraph: each note as its mark (the automatic number) and the note's group.
  void NotesUpTo(int paragraph, int offset) {
    for (;;) {
      const bool noteLeft = notes_ && note_ < notes_->size();
      const bool breakLeft = columnBreaks_ && columnBreak_ < columnBreaks_->size();
      const auto before = [&](int p, int o) { return p < paragraph || (p == paragraph && o <= offset); };
      if (breakLeft) {
        const TRVColumnBreak& br = (*columnBreaks_)[columnBreak_];
        const bool beforeNote = !noteLeft || std::pair(br.Paragraph, br.Offset) < std::pair((*notes_)[note_].Paragraph, (*notes_)[note_].Offset);
        if (beforeNote && before(br.Paragraph, br.Offset)) {
          out_ += "\\column ";
          ++columnBreak_;
          continue;
        }
      }
      if (!noteLeft) return;
      const TRVNote& note = (*notes_)[note_];
      if (!before(note.Paragraph, note.Offset)) return;
      ++note_;
      if (!note.Mark.isEmpty()) {
        out_ += '{';
        RunProps(note.MarkStyleNo >= 0 && note.MarkStyleNo < static_cast<int>(style_.TextStyles.size()) ? note.MarkStyleNo : 0);
        out_ += "\\chftn}";
      }
      out_ += note.Kind == TRVNoteKind::Endnote ? "{\\footnote\\ftnalt" : "{\\footnote";
      const TCustomRVData* body = std::exchange(notesBody_, nullptr);
      if (note.Text) Data(*note.Text, 1, true, true);
      notesBody_ = body;
      out_ += "}";
    }
  }

  bool IsJump(const TCustomRVItemInfo& item) const {
    return item.StyleNo < static_cast<int>(style_.TextStyles.size()) && style_.TextStyles[static_cast<size_t>(item.StyleNo)].Jump;
  }

  void PlainRun(int styleNo, const QString& text) {
    if (text.isEmpty()) return;
    styleNo = styleNo < static_cast<int>(style_.TextStyles.size()) ? styleNo : 0;
    out_ += '{';
    RunProps(styleNo);
    const TFontInfo& f = style_.TextStyles[static_cast<size_t>(styleNo)];
    Text(text, f.Charset, false, f.Unicode);
    out_ += '}';
  }

  // The \\ls number of a marker's paragraph. A marker that numbers its list again from a value
  // opens an override of its own (written with the list table, which follows the body), and the
  // list's later markers go on in it, as word processors read a restarted list; the others use
  // the list's plain override.
  int OverrideOf(const TRVMarkerItemInfo& marker) {
    const int plain = marker.ListNo + 1;
    if (marker.Reset) {
      restarts_.push_back({marker.ListNo, std::max(marker.Level, 0), marker.StartFrom});
      const int number = static_cast<int>(style_.ListStyles.size() + restarts_.size());
      currentOverride_[marker.ListNo] = number;
      return number;
    }
    const auto it = currentOverride_.find(marker.ListNo);
    return it == currentOverride_.end() ? plain : it->second;
  }

  void MarkerProps(const TRVMarkerItemInfo& marker) {
    if (marker.ListNo < 0 || marker.ListNo >= static_cast<int>(style_.ListStyles.size())) return;
    const auto& levels = style_.ListStyles[static_cast<size_t>(marker.ListNo)].Levels;
    if (marker.Level < 0 || marker.Level >= static_cast<int>(levels.size())) return;
    const TRVListLevel& level = levels[static_cast<size_t>(marker.Level)];
    out_ += "\\ls" + QByteArray::number(OverrideOf(marker)) + "\\ilvl" + QByteArray::number(marker.Level) + "\\fi" +
            QByteArray::number(Tw(level.MarkerIndent - level.LeftIndent)) + "\\li" + QByteArray::number(Tw(level.LeftIndent)) +
            "\\tx" + QByteArray::number(Tw(level.LeftIndent));
  }

  void Item(const TCustomRVData& data, int itemNo, const TCustomRVItemInfo& item) {
    if (item.IsText()) {
      TextItem(data, itemNo, item);
    } else if (const auto* tab = dynamic_cast<const TRVTabItemInfo*>(&item)) {
      out_ += '{';
      RunProps(tab->TextStyleNo);
      out_ += "\\tab}";
    } else if (const auto* marker = dynamic_cast<const TRVMarkerItemInfo*>(&item)) {
      Marker(*marker);
    } else if (const auto* pic = dynamic_cast<const TRVGraphicItemInfo*>(&item)) {
      Hyperlinked(item, [&] { Picture(*pic); });
    } else if (const auto* bullet = dynamic_cast<const TRVBulletItemInfo*>(&item)) {
      // Bullets and hot spots have no RTF word of their own: their image goes as a picture.
      const TRVImageList& list = bullet->ImageList ? *bullet->ImageList : TRVImageList::Default();
      ImagePicture(list.Image(bullet->ImageIndex), 0, 0);
    } else if (const auto* ctrl = dynamic_cast<const TRVControlItemInfo*>(&item)) {
      if (ctx_.Events && ctx_.Events->OnSaveComponentToFile) {
        if (const auto text = ctx_.Events->OnSaveComponentToFile(ctrl->Control, rvsfRTF)) {
          out_ += '{' + text->toLatin1() + "}";
        }
      }
    }
  }

  // A text run; with a hyperlink style and a target it becomes a HYPERLINK field.
  void TextItem(const TCustomRVData& data, int itemNo, const TCustomRVItemInfo& item) {
    const int styleNo = item.StyleNo < static_cast<int>(style_.TextStyles.size()) ? item.StyleNo : 0;
    const TFontInfo& f = style_.TextStyles[static_cast<size_t>(styleNo)];
    auto run = [&] {
      out_ += '{';
      RunProps(styleNo);
      Text(data.GetItemText(itemNo), f.Charset, false, f.Unicode);
      out_ += '}';
    };
    if (const std::uint32_t field = item.ItemOptions & kPageFieldOptions) {
      // The page-number field with the text shown here as its result.
      out_ += (field & rvioPageNumber) ? "{\\field{\\*\\fldinst PAGE}{\\fldrslt " : "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt ";
      run();
      out_ += "}}";
    } else if (f.Jump) {
      Hyperlinked(item, run);
    } else {
      run();
    }
  }

  template <class Fn>
  void Hyperlinked(const TCustomRVItemInfo& item, Fn body) {
    QString target = item.Tag, extras;
    if (ctx_.Events && ctx_.Events->OnWriteHyperlink) ctx_.Events->OnWriteHyperlink(item, item.Tag, rvsfRTF, target, extras);
    if (target.isEmpty() || (item.StyleNo < 0 && item.StyleNo != rvsHotPicture)) {
      body();
      return;
    }
    out_ += "{\\field{\\*\\fldinst{HYPERLINK ";
    if (target.startsWith(QLatin1Char('#'))) {
      out_ += "\\\\l \"";
      Text(target.mid(1), kAnsiCharset, false);
    } else {
      out_ += '"';
      Text(target, kAnsiCharset, false);
    }
    out_ += "\"}}{\\fldrslt{";
    body();
    out_ += "}}}";
  }

  void Marker(const TRVMarkerItemInfo& marker) {
    const TRVListLevel* level = marker.GetLevelInfo(style_);
    if (!level) return;
    out_ += "{\\listtext\\pard\\plain\\f" + QByteArray::number(FontIndex(level->Font.Name, level->Font.Charset)) + "\\fs" +
            QByteArray::number(level->Font.Size * 2) + ' ';
    Text(marker.DisplayText, level->Font.Charset, false);
    out_ += "\\tab}";
  }

  // A picture keeps the encoding it was read in where RTF has a word for it; anything else
  // is written as PNG. Bitmaps give \picw and \pich in pixels, metafiles in 0.01 mm.
  void Picture(const TRVGraphicItemInfo& pic) {
    const pictures::TGraphic* graphic = pic.Graphic.get();
    QByteArray bytes;
    QByteArray kind = "\\pngblip";
    bool metafile = false;
    int ownWidth = 0, ownHeight = 0;
    if (graphic) {
      ownWidth = graphic->Width();
      ownHeight = graphic->Height();
      const std::string& format = graphic->FormatName();
      const std::vector<std::uint8_t>& original = graphic->OriginalData();
      const char* word = format == "png"    ? "\\pngblip"
                         : format == "jpeg" ? "\\jpegblip"
                         : format == "emf"  ? "\\emfblip"
                         : format == "wmf"  ? "\\wmetafile8"
                         : format == "pict" ? "\\macpict"
                         : format == "dib"  ? "\\dibitmap0"
                                            : nullptr;
      if (word && !original.empty()) {
        kind = word;
        metafile = format == "emf" || format == "wmf";
        bytes = QByteArray(reinterpret_cast<const char*>(original.data()), static_cast<qsizetype>(original.size()));
      }
    }
    if (bytes.isEmpty()) {
      ImagePicture(pic.Picture(), pic.ImageWidth, pic.ImageHeight);
      return;
    }
    Pict(kind, bytes, metafile, ownWidth, ownHeight, pic.ImageWidth > 0 ? pic.ImageWidth : ownWidth,
         pic.ImageHeight > 0 ? pic.ImageHeight : ownHeight);
  }

  // A picture we hold only as pixels (a bullet's or hot spot's image, a picture of unknown
  // encoding), written as PNG; width and height 0 mean its own size.
  void ImagePicture(const QImage& image, int width, int height) {
    if (image.isNull()) return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    Pict("\\pngblip", bytes, false, image.width(), image.height(), width > 0 ? width : image.width(),
         height > 0 ? height : image.height());
  }

  void Pict(const QByteArray& kind, const QByteArray& bytes, bool metafile, int ownWidth, int ownHeight, int w, int h) {
    const auto extent = [&](int px) { return metafile ? px * 2540 / 96 : px; };
    out_ += "{\\pict" + kind + "\\picw" + QByteArray::number(extent(ownWidth)) + "\\pich" +
            QByteArray::number(extent(ownHeight)) + "\\picwgoal" + QByteArray::number(Tw(w)) + "\\pichgoal" +
            QByteArray::number(Tw(h)) + '\n';
    const QByteArray hex = bytes.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 2 * kHexLineBytes) out_ += hex.mid(i, 2 * kHexLineBytes) + '\n';
    out_ += '}';
  }

  // ---- tables ----
  // A table's or a cell's width in twips: pixels when positive, else that percentage of
  // ofTw. Widths come from files (any number of pixels, any percentage), so they are worked
  // out in 64 bits and kept to what a row can hold.
  static int WidthTw(int bestWidth, int ofTw) {
    const std::int64_t tw = bestWidth > 0 ? std::int64_t{bestWidth} * kTwipsPerPixel
                                          : std::int64_t{ofTw} * -std::int64_t{bestWidth} / 100;
    return static_cast<int>(std::min(tw, kMaxTableTw));
  }

  // Column boundaries in twips: each column as wide as its widest single-column cell asks
  // (pixels, or percent of the text width), the rest shared equally.
  std::vector<int> ColumnRights(const TRVTableItemInfo& table) const {
    // Percentages and shared widths are of the text width, but never of more than a word
    // processor's page holds: an editor window wider than a page would push the table off it.
    const int textWidthTw = ctx_.TextWidth > 0 ? std::min(Tw(ctx_.TextWidth), kDefaultTextWidthTw) : kDefaultTextWidthTw;
    const int tableTw = table.BestWidth == 0 ? textWidthTw : WidthTw(table.BestWidth, textWidthTw);
    const int cols = table.ColCount();
    std::vector<int> widths(static_cast<size_t>(cols), 0);
    for (int r = 0; r < table.RowCount(); ++r) {
      for (int c = 0; c < cols; ++c) {
        const TRVTableCellData* cell = table.GetCells(r, c);
        if (!cell || cell->ColSpan != 1 || cell->BestWidth == 0) continue;
        widths[static_cast<size_t>(c)] = std::max(widths[static_cast<size_t>(c)], WidthTw(cell->BestWidth, tableTw));
      }
    }
    std::int64_t fixed = 0;
    int open = 0;
    for (const int w : widths) {
      fixed += w;
      open += w == 0;
    }
    const int share =
        open ? static_cast<int>(std::max<std::int64_t>(kTwipsPerPixel * 8, (tableTw - fixed) / open)) : 0;
    std::vector<int> rights;
    std::int64_t x = 0;
    for (const int w : widths) {
      x = std::min(x + (w ? w : share), kMaxTableTw);
      rights.push_back(static_cast<int>(x));
    }
    return rights;
  }

  // Which cell covers each position: the main cell's row and column.
  static std::vector<std::vector<std::pair<int, int>>> Owners(const TRVTableItemInfo& table) {
    std::vector<std::vector<std::pair<int, int>>> owner(static_cast<size_t>(table.RowCount()),
                                                        std::vector<std::pair<int, int>>(static_cast<size_t>(table.ColCount()), {-1, -1}));
    for (int r = 0; r < table.RowCount(); ++r) {
      for (int c = 0; c < table.ColCount(); ++c) {
        const TRVTableCellData* cell = table.GetCells(r, c);
        if (!cell) continue;
        for (int dr = 0; dr < cell->RowSpan && r + dr < table.RowCount(); ++dr) {
          for (int dc = 0; dc < cell->ColSpan && c + dc < table.ColCount(); ++dc) {
            owner[static_cast<size_t>(r + dr)][static_cast<size_t>(c + dc)] = {r, c};
          }
        }
      }
    }
    return owner;
  }

  // Each visible edge in its own line, width and colour. \brdrw is the width of one line of
  // the edge, so a double edge gives a third of its width, a triple one a fifth, a wave the
  // third its swing takes (two waves a sixth).
  void CellBorders(const TRVTableItemInfo& table, const TRVTableCellData& cell) {
    static constexpr const char* kSides[] = {"\\clbrdrl", "\\clbrdrt", "\\clbrdrr", "\\clbrdrb"};
    const bool visible[] = {cell.VisibleBorders.Left, cell.VisibleBorders.Top, cell.VisibleBorders.Right,
                            cell.VisibleBorders.Bottom};
    for (size_t side = 0; side < 4; ++side) {
      const int width = cell.SideWidths[side] >= 0 ? cell.SideWidths[side] : table.CellBorderWidth;
      if (!visible[side] || width <= 0) continue;
      // The colour the editor draws the edge in: its own, else the cell's or the table's in
      // the table's cell border style (a lowered frame dark on the left and top).
      const graphics::TColor dark = cell.BorderColor != graphics::clNone ? cell.BorderColor : table.CellBorderColor;
      const graphics::TColor light =
          cell.BorderLightColor != graphics::clNone ? cell.BorderLightColor : table.CellBorderLightColor;
      const TRVFrameColors framed = FrameColorsOf(table.CellBorderStyle, dark, light);
      const graphics::TColor color = cell.SideColors[side] != graphics::clNone ? cell.SideColors[side]
                                     : side < 2                                ? framed.TopLeft
                                                                               : framed.BottomRight;
      int lineWidth = width;
      const char* kind = "\\brdrs";
      switch (cell.SideStyles[side]) {
        case rvesDouble: kind = "\\brdrdb"; lineWidth = std::max(width / 3, 1); break;
        case rvesTriple: kind = "\\brdrtriple"; lineWidth = std::max(width / 5, 1); break;
        case rvesDotted: kind = "\\brdrdot"; break;
        case rvesDashed: kind = "\\brdrdash"; break;
        case rvesDotDash: kind = "\\brdrdashd"; break;
        case rvesWavy: kind = "\\brdrwavy"; lineWidth = std::max(width / 3, 1); break;
        case rvesDoubleWavy: kind = "\\brdrwavydb"; lineWidth = std::max(width / 6, 1); break;
        case rvesEmboss: kind = "\\brdremboss"; break;
        case rvesEngrave: kind = "\\brdrengrave"; break;
        case rvesInset: kind = "\\brdrinset"; break;
        case rvesOutset: kind = "\\brdroutset"; break;
        case rvesSolid: break;
      }
      out_ += QByteArray(kSides[side]) + kind + "\\brdrw" + QByteArray::number(lineWidth * kTwipsPerPixel) + "\\brdrcf" +
              QByteArray::number(ColorIndex(color));
    }
  }

  // The table's outer border as the row's border, each side in the colour the editor draws
  // it (a raised frame light on the left and top, dark on the right and bottom).
  void TableFrame(const TRVTableItemInfo& table) {
    if (table.BorderWidth <= 0) return;
    const TRVFrameColors colours = FrameColorsOf(table.BorderStyle, table.BorderColor, table.BorderLightColor);
    static constexpr const char* kSides[] = {"\\trbrdrl", "\\trbrdrt", "\\trbrdrr", "\\trbrdrb"};
    for (size_t side = 0; side < 4; ++side) {
      const graphics::TColor color = side < 2 ? colours.TopLeft : colours.BottomRight;
      out_ += QByteArray(kSides[side]) + "\\brdrs\\brdrw" + QByteArray::number(Tw(table.BorderWidth)) + "\\brdrcf" +
              QByteArray::number(ColorIndex(color));
    }
  }

  // Spacing between the cells: RTF gives each cell half of it on each side, so a row's left
  // and right spacing add up to the gap between two cells, and its top and bottom to the gap
  // between two rows.
  void Spacing(const TRVTableItemInfo& table) {
    if (table.CellHSpacing <= 0 && table.CellVSpacing <= 0) return;
    const int across = Tw(std::max(table.CellHSpacing, 0)), down = Tw(std::max(table.CellVSpacing, 0));
    out_ += "\\trspdl" + QByteArray::number(across / 2) + "\\trspdr" + QByteArray::number(across - across / 2) +
            "\\trspdt" + QByteArray::number(down / 2) + "\\trspdb" + QByteArray::number(down - down / 2) +
            "\\trspdfl3\\trspdfr3\\trspdft3\\trspdfb3";
  }

  // What RTF has no words for, in our own words that other readers skip: the table's
  // background (cells without a colour of their own are written in it, but the spacing
  // between them shows it too), its border width and spacing apart from the cells', and the
  // rules between columns and rows.
  void OwnLook(const TRVTableItemInfo& table) {
    if (table.Color != graphics::clNone) out_ += "\\richdoctbcf" + QByteArray::number(ColorIndex(table.Color));
    const std::pair<const char*, int> pixels[] = {
        {"\\richdoctbbw", table.BorderWidth},     {"\\richdoctbbsh", table.BorderHSpacing},
        {"\\richdoctbbsv", table.BorderVSpacing}, {"\\richdoctbcsh", table.CellHSpacing},
        {"\\richdoctbcsv", table.CellVSpacing},   {"\\richdoctbvr", table.VRuleWidth},
        {"\\richdoctbhr", table.HRuleWidth}};
    for (const auto& [word, value] : pixels) out_ += word + QByteArray::number(value);
    if (table.VRuleWidth > 0) out_ += "\\richdoctbvrcf" + QByteArray::number(ColorIndex(table.VRuleColor));
    if (table.HRuleWidth > 0) out_ += "\\richdoctbhrcf" + QByteArray::number(ColorIndex(table.HRuleColor));
  }

  // The cell's own padding, where it has one. Word writes the top as \clpadl and the left as
  // \clpadt, and word processors read them so; our reader does too.
  void CellPadding(const TRVTableCellData& cell) {
    static constexpr const char* kWords[][2] = {
        {"\\clpadt", "\\clpadft3"}, {"\\clpadl", "\\clpadfl3"}, {"\\clpadr", "\\clpadfr3"}, {"\\clpadb", "\\clpadfb3"}};
    for (size_t side = 0; side < 4; ++side) {
      if (cell.Padding[side] < 0) continue;
      out_ += QByteArray(kWords[side][0]) + QByteArray::number(Tw(cell.Padding[side])) + kWords[side][1];
    }
  }

  // A best width (pixels when positive, percent when negative) as RTF's width type and value.
  QByteArray PreferredWidth(const char* typeWord, const char* valueWord, int bestWidth) const {
    if (bestWidth < 0) return typeWord + QByteArray("2") + valueWord + QByteArray::number(-bestWidth * 50);
    if (bestWidth > 0) return typeWord + QByteArray("3") + valueWord + QByteArray::number(Tw(bestWidth));
    return {};
  }

  void RowProps(const TRVTableItemInfo& table, int row, const std::vector<int>& rights,
                const std::vector<std::vector<std::pair<int, int>>>& owner) {
    out_ += "\\trowd\\trgaph" + QByteArray::number(Tw(table.CellPadding)) + "\\trleft0";
    // The table stands where its paragraph aligns it.
    if (table.ParaNo >= 0 && table.ParaNo < static_cast<int>(style_.ParaStyles.size())) {
      const TRVAlignment align = style_.ParaStyles[static_cast<size_t>(table.ParaNo)].Alignment;
      if (align == rvaCenter) out_ += "\\trqc";
      if (align == rvaRight) out_ += "\\trqr";
    }
    // The padding by side, in twips: left and right the table's, above and below its own.
    const QByteArray across = QByteArray::number(Tw(std::max(table.CellPadding, 0)));
    const QByteArray above = QByteArray::number(Tw(std::max(table.CellVPadding >= 0 ? table.CellVPadding : table.CellPadding, 0)));
    out_ += "\\trpaddl" + across + "\\trpaddr" + across + "\\trpaddt" + above + "\\trpaddb" + above +
            "\\trpaddfl3\\trpaddfr3\\trpaddft3\\trpaddfb3";
    if (row < table.HeadingRowCount) out_ += "\\trhdr";
    TableFrame(table);
    Spacing(table);
    OwnLook(table);
    // Best widths as word processors read them (percent in fiftieths, or twips), then exactly
    // as we keep them, in our own words that other readers skip.
    out_ += PreferredWidth("\\trftsWidth", "\\trwWidth", table.BestWidth);
    out_ += "\\richdoctbw" + QByteArray::number(table.BestWidth);
    for (int c = 0; c < table.ColCount(); ++c) {
      const auto [orow, ocol] = owner[static_cast<size_t>(row)][static_cast<size_t>(c)];
      const TRVTableCellData* cell = orow >= 0 ? table.GetCells(orow, ocol) : nullptr;
      if (cell) {
        if (cell->RowSpan > 1) out_ += orow == row ? "\\clvmgf" : "\\clvmrg";
        if (cell->ColSpan > 1) out_ += ocol == c ? "\\clmgf" : "\\clmrg";
        if (orow == row && ocol == c) {
          out_ += PreferredWidth("\\clftsWidth", "\\clwWidth", cell->BestWidth);
          out_ += "\\richdoccbw" + QByteArray::number(cell->BestWidth);
          if (cell->BestHeight != 0) out_ += "\\richdoccbh" + QByteArray::number(cell->BestHeight);
        }
        if (cell->VAlign == rvcMiddle) out_ += "\\clvertalc";
        if (cell->VAlign == rvcBottom) out_ += "\\clvertalb";
        CellBorders(table, *cell);
        CellPadding(*cell);
        const graphics::TColor color = cell->Color != graphics::clNone ? cell->Color : table.Color;
        if (color != graphics::clNone) out_ += "\\clcbpat" + QByteArray::number(ColorIndex(color));
      }
      out_ += "\\cellx" + QByteArray::number(rights[static_cast<size_t>(c)]);
    }
    out_ += '\n';
  }

  void Table(const TRVTableItemInfo& table, int nest) {
    if (table.RowCount() == 0 || table.ColCount() == 0) return;
    // The break stands in a paragraph of its own properties: after a list paragraph, a bare
    // \page makes a word processor (LibreOffice) put the first cell into that list.
    if (nest == 1 && table.PageBreakBefore()) out_ += "\\pard\\plain\\page\n";
    // A table whose style starts a page began a section: rows have no \pagebb.
    const bool startsPage = table.ParaNo >= 0 && table.ParaNo < static_cast<int>(style_.ParaStyles.size()) &&
                            (style_.ParaStyles[static_cast<size_t>(table.ParaNo)].Options & rvpaoPageBreakBefore);
    if (nest == 1 && startsPage && !table.PageBreakBefore()) out_ += "\\sect\n";
    const std::vector<int> rights = ColumnRights(table);
    const auto owner = Owners(table);
    const bool nested = nest > 1;
    for (int r = 0; r < table.RowCount(); ++r) {
      if (!nested) RowProps(table, r, rights, owner);
      for (int c = 0; c < table.ColCount(); ++c) {
        const auto [orow, ocol] = owner[static_cast<size_t>(r)][static_cast<size_t>(c)];
        const TRVTableCellData* cell = table.GetCells(r, c);
        if (cell && orow == r && ocol == c) {
          Data(*cell, nest + 1, true);
        } else {
          Pard(nest + 1);
          out_ += ' ';
        }
        out_ += nested ? "\\nestcell " : "\\cell ";
      }
      if (nested) {
        out_ += "{\\*\\nesttableprops";
        RowProps(table, r, rights, owner);
        out_ += "\\nestrow}{\\nonesttables\\par}\n";
      } else {
        out_ += "\\row\n";
      }
    }
    Pard(nest);
    out_ += "\n";
  }

  const TRVStyle& style_;
  const TRVRTFContext& ctx_;
  QByteArray out_;
  // The body whose paragraphs carry the document's notes, the notes, the next note to write
  // and the body's paragraph being written.
  const TCustomRVData* notesBody_ = nullptr;
  const std::vector<TRVNote>* notes_ = nullptr;
  size_t note_ = 0;
  const std::vector<TRVColumns>* columns_ = nullptr;
  size_t column_ = 0;
  const std::vector<TRVColumnBreak>* columnBreaks_ = nullptr;
  size_t columnBreak_ = 0;
  const std::vector<TRVSectionPage>* sectionPages_ = nullptr;
  size_t sectionPage_ = 0;
  // What the section being written keeps: its columns and its own page (null: the document's).
  const TRVColumns* currentColumns_ = nullptr;
  const TRVPageSetup* currentPage_ = nullptr;
  int paragraph_ = 0;
  std::map<FontKey, int> fonts_;
  std::vector<FontKey> fontOrder_;
  std::map<graphics::TColor, int> colors_;
  std::vector<graphics::TColor> colorOrder_;
  // Restarted lists, in the order their overrides are numbered after the plain ones.
  struct Restart {
    int ListNo;
    int Level;
    int StartFrom;
  };
  std::vector<Restart> restarts_;
  std::map<int, int> currentOverride_;  // list style -> the \\ls its markers go on in
};

}  // namespace

QByteArray SaveRTFDataToBytes(const TCustomRVData& data, const TRVRTFContext& context) {
  RtfWriter writer(*data.GetRVStyle(), context);
  return writer.Write(data);
}

QByteArray SaveRTFToBytes(const TRVDocument& doc) {
  const_cast<TRVDocument&>(doc).RecalcMarkers();
  TRVRTFContext ctx;
  ctx.Options = doc.RTFOptions;
  ctx.Events = &doc.FileEvents;
  ctx.TextWidth = doc.MaxTextWidth > 0 ? doc.MaxTextWidth : doc.Layout().TextWidth();
  RtfWriter writer(*doc.GetRVStyle(), ctx);
  return writer.Write(doc, &doc);
}

bool SaveRTF(TRVDocument& doc, const QString& fileName) {
  doc.FileError.clear();
  return WriteFileSafely(fileName, SaveRTFToBytes(doc), &doc.FileError);
}

}  // namespace richdoc
