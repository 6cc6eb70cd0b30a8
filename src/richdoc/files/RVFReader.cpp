// Reading RVF. Styles come first; they are installed (load) or matched into the style sheet
// (insert) when the first item arrives, and every index an item carries is checked against
// the style sheet it ends up in, so a damaged or foreign file never leaves an item that
// points outside the sheet.

#include <QImage>
#include <QMutex>
#include <QSet>
#include <algorithm>
#include <exception>
#include <optional>

#include "pictures/PictureFormats.h"
#include "richdoc/files/RVFFile.h"
#include "richdoc/files/RVFItemFields.h"
#include "richdoc/files/RVSafeFile.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVImageList.h"
#include "richdoc/model/TRVStyle.h"

namespace richdoc {

namespace {

// Upper limit for the side widths and paddings of a cell; ReadCells clamps to it.
constexpr int kMaxCellEdgePixels = 1000;

// The control class names known to the reader, with the mutex that both functions below hold while
// they use the set.
struct ControlRegistry {
  QMutex Lock;
  QSet<QString> Names;
};

ControlRegistry& Registry() {
  // Built on first use, so a registration made during static initialization elsewhere finds it
  // ready; the language runs the construction once even if two threads arrive together.
  static ControlRegistry registry;
  return registry;
}

}  // namespace

void RegisterControlClass(const QString& className) {
  QMutexLocker lock(&Registry().Lock);
  // A set, so registering a name twice changes nothing.
  Registry().Names.insert(className);
}

bool IsControlClassRegistered(const QString& className) {
  QMutexLocker lock(&Registry().Lock);
  // The match is exact, upper and lower case included.
  return Registry().Names.contains(className);
}

namespace {

using rvf::FieldReader;
using rvf::FormatError;
using rvf::Record;

// Ends the whole read: Read catches the exception and puts the message into the result.
[[noreturn]] void Fail(const Record& r, const QString& why) {
  throw FormatError{QStringLiteral("record %1 (%2): %3").arg(QString::fromStdString(r.Name)).arg(r.Line).arg(why)};
}

// Two list styles are the same when every stored field is (names and the standard flag
// aside), compared through their records.
bool SameList(const TRVListInfo& a, const TRVListInfo& b) {
  // Equal level counts are established first, so the loop can index both lists with i.
  if (a.Levels.size() != b.Levels.size() || a.ListID != b.ListID) return false;
  for (size_t i = 0; i < a.Levels.size(); ++i) {
    Record ra, rb;
    rvf::FieldWriter wa(ra), wb(rb);
    rvf::ListLevelFields(wa, a.Levels[i]);
    rvf::ListLevelFields(wb, b.Levels[i]);
    // Both levels went through the same sequence of calls, which is what lets their fields be
    // compared by position without looking at the keys.
    for (size_t f = 0; f < ra.Fields.size(); ++f) {
      const rvf::Field &x = ra.Fields[f], &y = rb.Fields[f];
      if (x.Kind != y.Kind || x.I != y.I || x.S != y.S) return false;
    }
  }
  return true;
}

// Makes one pass over the file with a single record in hand: rec_ is the current record while
// have_ is true. Methods that handle one record, such as ReadLayout and ReadPage, leave advancing
// to Run, while ReadPart, ReadNote, ReadItem and ReadCells move past everything they consume.
// Errors leave as exceptions, and the counters and maps are not reset, so a Reader serves one Run.
class Reader {
 public:
  // Replace puts the file's styles in place of the sheet's; Merge adds those the sheet lacks and
  // translates the indices of the items.
  enum class Mode { Replace, Merge };

  Reader(const QByteArray& bytes, TRVStyle& style, const TRVFContext& ctx, Mode mode)
      : dec_(bytes), style_(style), ctx_(ctx), mode_(mode) {}

  // Reads the whole file into data at index; layout and background go to doc when given.
  void Run(TCustomRVData& data, int index, TRVDocument* doc) {
    Advance();
    ReadStyles();
    // Must come before any header, note or item is read, because their style numbers are checked
    // against the finished sheet.
    InstallStyles();
    // These records may come in any order between the styles and the body; the first one with
    // another name ends the loop.
    for (; have_; ) {
      if (rec_.Name == "layout") {
        // Without a document, or with the option off, the record is passed over, not refused.
        if (doc && (ctx_.Options & rvfoLoadLayout)) ReadLayout(*doc);
        Advance();
      } else if (rec_.Name == "background") {
        if (ctx_.Options & rvfoLoadBack) {
          FieldReader v(rec_);
          v("color", style_.Color);
        }
        Advance();
      } else if (rec_.Name == "page" || rec_.Name == "sectionpage") {
        if (doc) ReadPage(*doc);
        Advance();
      } else if (rec_.Name == "header" || rec_.Name == "footer") {
        ReadPart(doc);
      } else if (rec_.Name == "note") {
        ReadNote(doc);
      } else if (rec_.Name == "columns" || rec_.Name == "columnbreak") {
        if (doc) ReadColumns(*doc);
        Advance();
      } else {
        break;
      }
    }
    ReadItems(data, index, "end");
    // ReadItems also returns when the records run out, so the end record is what proves the file
    // complete. Items read until then stay in data.
    if (!have_ || rec_.Name != "end") throw FormatError{QStringLiteral("the file is truncated (no end record)")};
  }

  std::uint32_t Warnings() const { return warnings_; }

 private:
  void Advance() { have_ = dec_.Next(rec_); }

  void Require(const char* what) {
    if (!have_) throw FormatError{QStringLiteral("the file is truncated (inside %1)").arg(QLatin1String(what))};
  }

  // Collects the styles in file order, since an item refers to them by position. A tab or level
  // record belongs to the latest paragraph or list style before it.
  void ReadStyles() {
    for (; have_; Advance()) {
      if (rec_.Name == "textstyle") {
        FieldReader v(rec_);
        rvf::TextStyleFields(v, texts_.emplace_back());
      } else if (rec_.Name == "parastyle") {
        FieldReader v(rec_);
        TParaInfo& para = paras_.emplace_back();
        rvf::ParaStyleFields(v, para);
        // Headings go one to nine deep; anything else from a damaged file is body text.
        if (para.OutlineLevel < 0 || para.OutlineLevel > kMaxOutlineLevel) para.OutlineLevel = 0;
        // A negative height is taken as 0.
        para.PrintedMinLineHeight = std::max(para.PrintedMinLineHeight, 0);
      } else if (rec_.Name == "tab") {
        if (paras_.empty()) Fail(rec_, QStringLiteral("a tab stop before any paragraph style"));
        TRVTabInfo tab;
        FieldReader v(rec_);
        rvf::TabFields(v, tab);
        paras_.back().AddTab(tab.Position, tab.Align, tab.Leader);
      } else if (rec_.Name == "liststyle") {
        FieldReader v(rec_);
        rvf::ListStyleFields(v, lists_.emplace_back());
        // Drops any levels a new list style starts with, so it ends up with just those its level
        // records add.
        lists_.back().Levels.clear();
      } else if (rec_.Name == "level") {
        if (lists_.empty()) Fail(rec_, QStringLiteral("a list level before any list style"));
        FieldReader v(rec_);
        rvf::ListLevelFields(v, lists_.back().AddLevel());
      } else {
        return;
      }
    }
  }

  template <class T, class Same>
  static std::vector<int> Merge(std::vector<T>& sheet, const std::vector<T>& file, Same same) {
    // Element n is the sheet index of file style n. If the sheet has 3 styles and the file brings
    // one equal to sheet style 1 and then two new ones, the map is {1, 3, 4}. The search also
    // covers styles appended a moment earlier.
    std::vector<int> map;
    for (const T& s : file) {
      int found = -1;
      for (size_t i = 0; i < sheet.size() && found < 0; ++i) {
        if (same(sheet[i], s)) found = static_cast<int>(i);
      }
      if (found < 0) {
        found = static_cast<int>(sheet.size());
        sheet.push_back(s);
        // An added style joins as a custom one, whatever the file's flag said.
        sheet.back().Standard = false;
      }
      map.push_back(found);
    }
    return map;
  }

  // Without styles in the file, its indices are those of the current style sheet.
  void InstallStyles() {
    if (mode_ == Mode::Replace) {
      if (!texts_.empty()) style_.TextStyles = texts_;
      // List styles go along with the paragraph styles: a file with paragraph styles and no lists
      // empties the sheet's lists.
      if (!paras_.empty()) {
        style_.ParaStyles = paras_;
        style_.ListStyles = lists_;
      }
    } else {
      // If the file has no text styles, the map stays empty and MapIndex takes item numbers as
      // they are.
      if (!texts_.empty()) textMap_ = Merge(style_.TextStyles, texts_, [](auto& a, auto& b) { return a.IsEqual(b); });
      if (!paras_.empty()) {
        paraMap_ = Merge(style_.ParaStyles, paras_, [](auto& a, auto& b) { return a.IsEqual(b); });
        listMap_ = Merge(style_.ListStyles, lists_, SameList);
      }
    }
    // Style 0 is what MapIndex falls back to and what an item without a style number gets, so both
    // lists need at least one entry.
    if (style_.TextStyles.empty() || style_.ParaStyles.empty()) {
      throw FormatError{QStringLiteral("the style sheet has no text or no paragraph style")};
    }
    style_.Changed();
  }

  void ReadLayout(TRVDocument& doc) {
    FieldReader v(rec_);
    v("left", doc.LeftMargin);
    v("top", doc.TopMargin);
    v("right", doc.RightMargin);
    v("bottom", doc.BottomMargin);
    v("minwidth", doc.MinTextWidth);
    v("maxwidth", doc.MaxTextWidth);
  }

  void ReadPage(TRVDocument& doc) {
    // A fresh setup, so fields missing from the record take its defaults and not the document's
    // present values.
    TRVPageSetup page;
    FieldReader v(rec_);
    v("paperw", page.PaperWidthTw);
    v("paperh", page.PaperHeightTw);
    v("left", page.MarginLeftTw);
    v("right", page.MarginRightTw);
    v("top", page.MarginTopTw);
    v("bottom", page.MarginBottomTw);
    v("headery", page.HeaderDistanceTw);
    v("footery", page.FooterDistanceTw);
    v("pgnstart", page.PageNumberStart);
    int titlePage = 0;
    v("titlepg", titlePage);
    page.TitlePage = titlePage != 0;
    // A paper no printer has (none at all, or one of 200 inches and more) is damage; other
    // values out of range are brought into it as an RTF file's are.
    constexpr int kMaxPaperTw = 200 * 1440;
    if (page.PaperWidthTw <= 0 || page.PaperHeightTw <= 0 || page.PaperWidthTw > kMaxPaperTw ||
        page.PaperHeightTw > kMaxPaperTw) {
      Fail(rec_, QStringLiteral("a paper of %1 x %2 twips").arg(page.PaperWidthTw).arg(page.PaperHeightTw));
    }
    if (rec_.Name == "page") {
      doc.PageSetup = SanePageSetup(page);
      return;
    }
    // Stays -1 when the field is missing, so a section page that does not say where it starts is
    // refused.
    int paragraph = -1;
    v("para", paragraph);
    if (paragraph < 0) Fail(rec_, QStringLiteral("a section's page at paragraph %1").arg(paragraph));
    doc.SectionPages.push_back({paragraph, SanePageSetup(page)});
  }

  // A header or footer; inserting a file into a document keeps the document's own.
  void ReadPart(TRVDocument* doc) {
    // Taken now, because Advance replaces rec_ and its name.
    const bool header = rec_.Name == "header";
    auto part = std::make_unique<TCustomRVData>(&style_);
    Advance();
    int index = 0;
    ReadItems(*part, index, "endpart");
    Require(header ? "the header" : "the footer");
    Advance();
    // On insertion there is no document: the items were still read, to get past their records, and
    // are dropped with part.
    if (doc) (header ? doc->Header : doc->Footer) = std::move(part);
  }

  // A footnote or endnote and its place in the body; inserting a file into a document keeps
  // the document's own.
  void ReadNote(TRVDocument* doc) {
    TRVNote note;
    FieldReader v(rec_);
    int endnote = 0;
    v("endnote", endnote);
    note.Kind = endnote ? TRVNoteKind::Endnote : TRVNoteKind::Footnote;
    v("para", note.Paragraph);
    v("offset", note.Offset);
    v("mark", note.Mark);
    // A note without this field uses the file's style 0, which on insertion may become another
    // number in the sheet.
    int markStyle = 0;
    v("markstyle", markStyle);
    note.MarkStyleNo = TextStyle(markStyle);
    // Only negative positions can be refused here, as the body the note points into has not been
    // read yet.
    if (note.Paragraph < 0 || note.Offset < 0) {
      Fail(rec_, QStringLiteral("a note at paragraph %1, offset %2").arg(note.Paragraph).arg(note.Offset));
    }
    note.Text = std::make_unique<TCustomRVData>(&style_);
    Advance();
    int index = 0;
    ReadItems(*note.Text, index, "endpart");
    Require("a note");
    Advance();
    if (doc) doc->Notes.push_back(std::move(note));
  }

  void ReadColumns(TRVDocument& doc) {
    FieldReader v(rec_);
    // Unlike a section's page, columns without a paragraph apply from paragraph 0.
    int paragraph = 0;
    v("para", paragraph);
    if (paragraph < 0) Fail(rec_, QStringLiteral("columns at paragraph %1").arg(paragraph));
    if (rec_.Name == "columnbreak") {
      TRVColumnBreak br;
      br.Paragraph = paragraph;
      v("offset", br.Offset);
      if (br.Offset < 0) Fail(rec_, QStringLiteral("a column break at offset %1").arg(br.Offset));
      doc.ColumnBreaks.push_back(br);
      return;
    }
    TRVColumns columns;
    columns.Paragraph = paragraph;
    v("count", columns.Count);
    v("space", columns.SpaceTw);
    v("line", columns.LineBetween);
    // 31680 twips are 22 inches of 1440.
    if (columns.Count < 1 || columns.Count > TRVColumns::kMaxCount || columns.SpaceTw < 0 || columns.SpaceTw > 31680) {
      Fail(rec_, QStringLiteral("%1 columns %2 twips apart").arg(columns.Count).arg(columns.SpaceTw));
    }
    QString widths;
    v("widths", widths);
    if (!widths.isEmpty()) {
      // A width and a space for every column, each of 0 to 22 inches (a width above 0).
      const QStringList numbers = widths.split(QLatin1Char(' '));
      // Two columns need four numbers, as in "4000 700 4000 0". Checking the count first also
      // guarantees that numbers[i + 1] exists in the loop.
      bool valid = numbers.size() == 2 * columns.Count;
      for (int i = 0; valid && i < numbers.size(); i += 2) {
        bool widthOk = false, spaceOk = false;
        const int width = numbers[i].toInt(&widthOk);
        const int space = numbers[i + 1].toInt(&spaceOk);
        valid = widthOk && spaceOk && width > 0 && width <= 31680 && space >= 0 && space <= 31680;
        if (valid) columns.Widths.push_back({width, space});
      }
      if (!valid) Fail(rec_, QStringLiteral("column widths \"%1\" for %2 columns").arg(widths).arg(columns.Count));
    }
    doc.Columns.push_back(columns);
  }

  // A file index through the merge map, checked against the sheet.
  int MapIndex(int fileIndex, const std::vector<int>& map, size_t count, const char* what) {
    int index = fileIndex;
    // With the map {1, 3, 4}, file index 2 becomes 4, and file index 5 becomes -1, which the range
    // test below turns down.
    if (!map.empty()) index = fileIndex >= 0 && fileIndex < static_cast<int>(map.size()) ? map[static_cast<size_t>(fileIndex)] : -1;
    if (index >= 0 && index < static_cast<int>(count)) return index;
    if (!(ctx_.Options & rvfoConvUnknownStylesToZero)) {
      // Set on this path too, so that the result carries the warning even though the load fails.
      warnings_ |= rvfwConvUnknownStyles;
      Fail(rec_, QStringLiteral("%1 style %2 is not present").arg(QLatin1String(what)).arg(fileIndex));
    }
    warnings_ |= rvfwConvUnknownStyles;
    return 0;
  }
  int TextStyle(int i) { return MapIndex(i, textMap_, style_.TextStyles.size(), "text"); }
  int ParaStyle(int i) { return MapIndex(i, paraMap_, style_.ParaStyles.size(), "paragraph"); }
  int ListStyle(int i) { return MapIndex(i, listMap_, style_.ListStyles.size(), "list"); }

  // Stops at the terminator without consuming it, or when the records run out; the caller tells
  // the two apart. index moves on with each item, which keeps them in file order.
  void ReadItems(TCustomRVData& data, int& index, const char* terminator) {
    for (; have_ && rec_.Name != terminator; ) {
      if (rec_.Name != "item") Fail(rec_, QStringLiteral("an item was expected"));
      ReadItem(data, index);
    }
  }

  void ReadItem(TCustomRVData& data, int& index) {
    FieldReader v(rec_);
    int styleNo = 0;
    v("style", styleNo);
    std::unique_ptr<TCustomRVItemInfo> item =
        styleNo == rvsTable ? NewTable(v, data.GetRVStyle()) : data.CreateRichDocItem(styleNo);
    if (!item) Fail(rec_, QStringLiteral("unknown item kind %1").arg(styleNo));
    // The item was created with the file's number; this replaces it with the sheet's.
    if (styleNo >= 0) item->StyleNo = TextStyle(styleNo);
    v("para", item->ParaNo);
    item->ParaNo = ParaStyle(item->ParaNo);
    v("opt", item->ItemOptions);
    // Drops option bits outside this set, so a file cannot switch on others.
    item->ItemOptions &= rvioSameAsPrev | rvioBR | rvioPageBreakBefore | rvioUnicode | kPageFieldOptions;
    v("tag", item->Tag);
    v("hint", item->Hint);
    QString text;
    v("text", text);
    // Needs the tag, by which pictures and image lists are requested, and rec_ still on the item's
    // record; hence after the tag is read and before Advance.
    KindFields(v, *item, text);
    // The first item, a full-width item and the one after a full-width item must start a new line.
    // Testing index == 0 first keeps index - 1 valid.
    if (index == 0 || item->GetBoolValue(rvbpFullWidth) || data.GetItem(index - 1)->GetBoolValue(rvbpFullWidth)) {
      item->SetSameAsPrev(false);
    }
    // item is empty after the move, so the checkpoint and the cells are attached through placed.
    TCustomRVItemInfo* placed = data.InsertItem(index++, text, std::move(item));
    Advance();
    if (have_ && rec_.Name == "checkpoint") {
      auto cp = std::make_unique<TRVCheckpointData>();
      FieldReader c(rec_);
      c("name", cp->Name);
      c("tag", cp->Tag);
      c("raise", cp->RaiseEvent);
      placed->Checkpoint = std::move(cp);
      Advance();
    }
    // Cells come last because their records follow the table's own and its checkpoint.
    if (auto* table = dynamic_cast<TRVTableItemInfo*>(placed)) ReadCells(*table);
  }

  // A file can ask for any size, but every cell it means costs it a record of its own (a
  // merged cell one record for all it covers), so the cells all tables of the file declare
  // may not outnumber the file's bytes, beyond a small allowance for merged cells. A table
  // of more cells than any document holds is damage either way.
  std::unique_ptr<TCustomRVItemInfo> NewTable(FieldReader& v, TRVStyle* style) {
    constexpr long long kMaxCells = 1'000'000;
    constexpr long long kMergedCellAllowance = 10'000;
    int rows = -1, cols = -1;
    v("rows", rows);
    v("cols", cols);
    // Missing counts stay -1 and are refused. The product is taken in 64 bits, as two large int
    // values could overflow.
    if (rows < 0 || cols < 0 || static_cast<long long>(rows) * cols > kMaxCells) {
      Fail(rec_, QStringLiteral("a table of %1 x %2 cells").arg(rows).arg(cols));
    }
    declaredCells_ += static_cast<long long>(rows) * cols;
    // The sum runs over all tables read so far, nested ones included: a file of 5000 bytes may
    // declare 15000 cells in total.
    if (declaredCells_ > dec_.Size() + kMergedCellAllowance) {
      Fail(rec_, QStringLiteral("a table of %1 x %2 cells, more than the file's %3 bytes can hold")
                     .arg(rows).arg(cols).arg(dec_.Size()));
    }
    return std::make_unique<TRVTableItemInfo>(rows, cols, style);
  }

  // Finds the kind by trying casts in turn, so a class derived from another in this chain has to
  // be tried before its base. An item that matches none gets no further fields.
  void KindFields(FieldReader& v, TCustomRVItemInfo& item, const QString& name) {
    if (auto* tab = dynamic_cast<TRVTabItemInfo*>(&item)) {
      rvf::TabItemFields(v, *tab);
      tab->TextStyleNo = TextStyle(tab->TextStyleNo);
    } else if (auto* br = dynamic_cast<TRVBreakItemInfo*>(&item)) {
      rvf::BreakFields(v, *br);
    } else if (auto* pic = dynamic_cast<TRVGraphicItemInfo*>(&item)) {
      rvf::PictureFields(v, *pic);
      ReadPicture(*pic, name, item.Tag);
    } else if (auto* hot = dynamic_cast<TRVHotspotItemInfo*>(&item)) {
      rvf::HotspotFields(v, *hot);
      // The list has to be known first, since its count is the limit for both indices below.
      hot->ImageList = ImageList(item.Tag);
      hot->ImageIndex = ImageIndex(hot->ImageIndex, hot->ImageList);
      hot->HotImageIndex = ImageIndex(hot->HotImageIndex, hot->ImageList);
    } else if (auto* bullet = dynamic_cast<TRVBulletItemInfo*>(&item)) {
      rvf::BulletFields(v, *bullet);
      bullet->ImageList = ImageList(item.Tag);
      bullet->ImageIndex = ImageIndex(bullet->ImageIndex, bullet->ImageList);
    } else if (auto* ctrl = dynamic_cast<TRVControlItemInfo*>(&item)) {
      ReadControl(v, *ctrl);
    } else if (auto* marker = dynamic_cast<TRVMarkerItemInfo*>(&item)) {
      rvf::MarkerFields(v, *marker);
      marker->ListNo = ListStyle(marker->ListNo);
      const auto& levels = style_.ListStyles[static_cast<size_t>(marker->ListNo)].Levels;
      if (marker->Level < 0 || marker->Level >= static_cast<int>(levels.size())) marker->Level = 0;
    } else if (auto* table = dynamic_cast<TRVTableItemInfo*>(&item)) {
      rvf::TableFields(v, *table);
    }
  }

  // Goes through the sources in order: a picture marked invalid, one stored without data, the
  // decoders of the pictures library, then QImage. What none of them can read becomes the style
  // sheet's invalid picture, or an error if the options do not tolerate it.
  void ReadPicture(TRVGraphicItemInfo& pic, const QString& name, const TRVTag& tag) {
    int invalid = 0;
    FieldReader fields(rec_);
    fields("invalid", invalid);
    if (invalid) {
      pic.Valid = false;
      pic.Image = style_.InvalidPicture;
      return;
    }
    const rvf::Field* data = rec_.Find("data");
    if (!data) {
      // The application is asked for the picture by the item's text and tag; without a handler the
      // placeholder is shown.
      pic.Image = ctx_.Events && ctx_.Events->OnRVFPictureNeeded ? ctx_.Events->OnRVFPictureNeeded(name, tag)
                                                                 : style_.InvalidPicture;
      return;
    }
    if (data->Kind != rvf::Field::Bytes) Fail(rec_, QStringLiteral("bad picture data"));
    FieldReader v(rec_);
    QString format;
    int ownWidth = 0, ownHeight = 0;
    v("format", format);
    v("ownw", ownWidth);
    v("ownh", ownHeight);
    std::vector<std::uint8_t> bytes(data->B.begin(), data->B.end());
    // Checked before either decoder runs. Going over the budget costs the picture and sets a
    // warning, but the rest of the document still loads.
    if (!ChargePicturePixels(bytes)) {
      warnings_ |= rvfwPictureBudget;
      pic.Image = style_.InvalidPicture;
      return;
    }
    try {
      pic.Graphic = pictures::GraphicFromBytes(format.toStdString(), std::move(bytes), ownWidth, ownHeight);
      // A null graphic, like an exception, falls through to QImage.
      if (pic.Graphic) return;
    } catch (const std::exception&) {
      // Damaged data of a known encoding: reported like an unknown one.
    }
    QImage image;
    // Reads data->B because bytes has been moved from; with no format given, QImage recognizes it
    // from the content.
    if (image.loadFromData(data->B)) {
      pic.Image = image;
      return;
    }
    warnings_ |= rvfwUnknownPicFmt;
    if (!(ctx_.Options & rvfoIgnoreUnknownPicFmt)) Fail(rec_, QStringLiteral("unknown picture format"));
    pic.Image = style_.InvalidPicture;
  }

  // The document's budget of decoded picture pixels, counted from each picture's header
  // before it is decoded; false once it is spent, for this picture and every later one.
  bool ChargePicturePixels(const std::vector<std::uint8_t>& bytes) {
    // With a limit of 100, pictures of 60, 50 and 10 pixels go like this: the first passes, the
    // second brings the sum to 110 and is refused, and the third is refused here without being
    // counted.
    if (picturePixels_ > pictures::kMaxDocumentPicturePixels) return false;
    picturePixels_ += pictures::DeclaredPixelCount(bytes);
    return picturePixels_ <= pictures::kMaxDocumentPicturePixels;
  }

  // A null list makes ImageIndex count the default one.
  const TRVImageList* ImageList(const TRVTag& tag) {
    if (ctx_.Events && ctx_.Events->OnRVFImageListNeeded) return ctx_.Events->OnRVFImageListNeeded(tag);
    return nullptr;
  }

  int ImageIndex(int index, const TRVImageList* list) {
    const int count = (list ? *list : TRVImageList::Default()).Count();
    // With 8 images, 0 to 7 pass; 8 becomes 0 with a warning if the options allow it, and
    // otherwise fails the load.
    if (index >= 0 && index < count) return index;
    warnings_ |= rvfwConvLargeImageIdx;
    if (!(ctx_.Options & rvfoConvLargeImageIdxToZero)) Fail(rec_, QStringLiteral("image-list index %1 is invalid").arg(index));
    return 0;
  }

  void ReadControl(FieldReader& v, TRVControlItemInfo& ctrl) {
    QString className;
    v("class", className);
    ctrl.Control.ClassName = className;
    rvf::ControlFields(v, ctrl);
    const bool registered = IsControlClassRegistered(className);
    if (!registered) {
      warnings_ |= rvfwUnknownCtrls;
      if (!(ctx_.Options & rvfoIgnoreUnknownCtrls)) Fail(rec_, QStringLiteral("unknown control class %1").arg(className));
    }
    // The presence of a caption is the sign that the control was saved with its body.
    const bool hasBody = rec_.Find("caption") != nullptr;
    if (registered && hasBody) {
      rvf::ControlBodyFields(v, ctrl);
    } else if (ctx_.Events && ctx_.Events->OnRVFControlNeeded) {
      // Asked for an unregistered class or a missing body. The handler's control replaces the
      // whole structure, including the class name and size read above.
      ctrl.Control = ctx_.Events->OnRVFControlNeeded(className, ctrl.Tag);
    } else {
      rvf::ControlBodyFields(v, ctrl);
    }
  }

  void ReadCells(TRVTableItemInfo& table) {
    // Counts the tables now open, since a table inside a cell comes back here through ReadItems
    // and ReadItem; the limit bounds that recursion. An exception skips the decrement, but it also
    // ends the run.
    if (++tableDepth_ > kMaxTableNesting) {
      Fail(rec_, QStringLiteral("tables are nested deeper than %1 levels").arg(kMaxTableNesting));
    }
    for (;;) {
      Require("a table");
      if (rec_.Name == "endtable") break;
      if (rec_.Name != "cell") Fail(rec_, QStringLiteral("a table cell was expected"));
      FieldReader v(rec_);
      int row = -1, col = -1;
      v("row", row);
      v("col", col);
      TRVTableCellData* cell = table.GetCells(row, col);
      if (!cell) Fail(rec_, QStringLiteral("there is no cell at row %1, column %2").arg(row).arg(col));
      int rowSpan = 1, colSpan = 1;
      v("rowspan", rowSpan);
      v("colspan", colSpan);
      if (rowSpan < 1 || colSpan < 1 || row + rowSpan > table.RowCount() || col + colSpan > table.ColCount()) {
        Fail(rec_, QStringLiteral("the cell's span leaves the table"));
      }
      if (rowSpan > 1 || colSpan > 1) {
        // The positions a merged cell covers must all still be plain cells of their own.
        for (int r = row; r < row + rowSpan; ++r) {
          for (int c = col; c < col + colSpan; ++c) {
            const TRVTableCellData* covered = table.GetCells(r, c);
            if (!covered || covered->RowSpan != 1 || covered->ColSpan != 1) {
              Fail(rec_, QStringLiteral("the cell's span overlaps another merged cell"));
            }
          }
        }
        // The column span goes before the row span here, though row comes before column.
        table.MergeCells(row, col, colSpan, rowSpan, true);
        // Fetched again, as the pointer taken before the merge need not be the cell now at this
        // position.
        cell = table.GetCells(row, col);
      }
      rvf::CellFields(v, *cell);
      // An edge or a padding of a damaged file stays within what a page can show, so the
      // layout's sums of them cannot overflow.
      for (int& width : cell->SideWidths) width = std::clamp(width, -1, kMaxCellEdgePixels);
      // -1 is kept as the lowest value: -7 becomes -1 and 5000 becomes 1000.
      for (int& padding : cell->Padding) padding = std::clamp(padding, -1, kMaxCellEdgePixels);
      Advance();
      int index = 0;
      ReadItems(*cell, index, "endcell");
      // Tells a cell that was closed by endcell from a file that stopped inside it.
      Require("a table cell");
      Advance();
    }
    Advance();
    --tableDepth_;
  }

  rvf::Decoder dec_;
  // Meaningful only while have_ is true.
  Record rec_;
  bool have_ = false;
  TRVStyle& style_;
  // Held by reference, like the style sheet, so the caller's object must outlive the Reader.
  const TRVFContext& ctx_;
  Mode mode_;
  std::vector<TFontInfo> texts_;
  std::vector<TParaInfo> paras_;
  std::vector<TRVListInfo> lists_;
  // From file index to sheet index, filled in Merge mode only; an empty map leaves numbers
  // unchanged.
  std::vector<int> textMap_, paraMap_, listMap_;
  std::uint32_t warnings_ = 0;
  int tableDepth_ = 0;
  long long declaredCells_ = 0;
  std::uint64_t picturePixels_ = 0;
};

// The common path of loading and inserting: runs one Reader and turns its exceptions into a
// result, so format errors reach the caller as text.
TRVFLoadResult Read(const QByteArray& bytes, TCustomRVData& data, int index, TRVDocument* doc,
                    const TRVFContext& ctx, Reader::Mode mode) {
  TRVFLoadResult result;
  // -1, or any position past the last item, means the end.
  if (index < 0 || index > data.Count()) index = data.Count();
  // Constructed inside the try block, so an exception from setting up the decoder is caught too,
  // yet declared outside it, so the warnings gathered before a failure can still be fetched.
  std::optional<Reader> reader;
  try {
    reader.emplace(bytes, *data.GetRVStyle(), ctx, mode);
    reader->Run(data, index, doc);
    result.Ok = true;
  } catch (const FormatError& e) {
    result.Error = e.Message;
  } catch (const std::exception& e) {
    result.Error = QString::fromLocal8Bit(e.what());
  }
  if (reader) result.Warnings = reader->Warnings();
  return result;
}

}  // namespace

TRVFLoadResult LoadRVFFromBytes(TRVDocument& doc, const QByteArray& bytes) {
  doc.Clear();
  const TRVFContext ctx{doc.RVFOptions, &doc.FileEvents};
  TRVFLoadResult result = Read(bytes, doc, 0, &doc, ctx, Reader::Mode::Replace);
  doc.RVFWarnings = result.Warnings;
  // Also assigned on success, when the empty text clears the message of an earlier failure.
  doc.FileError = result.Error;
  return result;
}

TRVFLoadResult InsertRVFFromBytes(TCustomRVData& data, int index, const QByteArray& bytes, const TRVFContext& context) {
  // The null document makes the Reader pass over layout, pages, headers, notes and columns without
  // applying them.
  return Read(bytes, data, index, nullptr, context, Reader::Mode::Merge);
}

bool LoadRVF(TRVDocument& doc, const QString& fileName) {
  QByteArray bytes;
  QString error;
  if (!ReadWholeFile(fileName, bytes, &error)) {
    // An unreadable file also empties the document, so no earlier content or warnings remain
    // beside the new error.
    doc.Clear();
    doc.RVFWarnings = 0;
    doc.FileError = error;
    return false;
  }
  const TRVFLoadResult result = LoadRVFFromBytes(doc, bytes);
  // Replaces the plain message set by LoadRVFFromBytes with one that names the file.
  if (!result.Ok) doc.FileError = fileName + QStringLiteral(": ") + result.Error;
  return result.Ok;
}

}  // namespace richdoc
