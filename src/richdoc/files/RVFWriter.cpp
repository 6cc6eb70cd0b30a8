// Writing RVF: the style sheet, then the items of the document in order, a table's cells
// nested between its item and "endtable". See docs/rvf.md for the records.

#include <QBuffer>
#include <QStringList>

#include "pictures/Picture.h"
#include "richdoc/files/RVFFile.h"
#include "richdoc/files/RVFItemFields.h"
#include "richdoc/files/RVSafeFile.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVStyle.h"

namespace richdoc {
namespace {

using rvf::FieldWriter;
using rvf::Record;

QByteArray PictureBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

class Writer {
 public:
  Writer(const TRVFContext& context, int version = rvf::kFirstVersion)
      : ctx_(context), enc_((context.Options & rvfoSaveBinary) != 0, version) {}

  void StyleSheet(const TRVStyle& style) {
    if (ctx_.Options & rvfoSaveTextStyles) {
      for (const TFontInfo& f : style.TextStyles) Put("textstyle", [&](FieldWriter& v) { rvf::TextStyleFields(v, f); });
    }
    if (ctx_.Options & rvfoSaveParaStyles) {
      for (const TParaInfo& p : style.ParaStyles) {
        Put("parastyle", [&](FieldWriter& v) { rvf::ParaStyleFields(v, p); });
        for (const TRVTabInfo& t : p.Tabs) Put("tab", [&](FieldWriter& v) { rvf::TabFields(v, t); });
      }
      for (const TRVListInfo& l : style.ListStyles) {
        Put("liststyle", [&](FieldWriter& v) { rvf::ListStyleFields(v, l); });
        for (const TRVListLevel& level : l.Levels) Put("level", [&](FieldWriter& v) { rvf::ListLevelFields(v, level); });
      }
    }
  }

  void Layout(const TRVDocument& doc) {
    Record r;
    r.Name = "layout";
    r.AddInt("left", doc.LeftMargin);
    r.AddInt("top", doc.TopMargin);
    r.AddInt("right", doc.RightMargin);
    r.AddInt("bottom", doc.BottomMargin);
    r.AddInt("minwidth", doc.MinTextWidth);
    r.AddInt("maxwidth", doc.MaxTextWidth);
    enc_.Write(r);
  }

  // The document's page, or (with a paragraph) the page of a later section.
  void Page(const TRVPageSetup& page, int paragraph = -1) {
    Record r;
    r.Name = paragraph < 0 ? "page" : "sectionpage";
    if (paragraph >= 0) r.AddInt("para", paragraph);
    r.AddInt("paperw", page.PaperWidthTw);
    r.AddInt("paperh", page.PaperHeightTw);
    r.AddInt("left", page.MarginLeftTw);
    r.AddInt("right", page.MarginRightTw);
    r.AddInt("top", page.MarginTopTw);
    r.AddInt("bottom", page.MarginBottomTw);
    r.AddInt("headery", page.HeaderDistanceTw);
    r.AddInt("footery", page.FooterDistanceTw);
    r.AddInt("pgnstart", page.PageNumberStart);
    r.AddInt("titlepg", page.TitlePage ? 1 : 0);
    enc_.Write(r);
  }

  // A header or footer: its record, its items, "endpart".
  void Part(const char* name, const TCustomRVData& part) {
    Record r;
    r.Name = name;
    enc_.Write(r);
    Items(part);
    Record end;
    end.Name = "endpart";
    enc_.Write(end);
  }

  void Columns(const TRVDocument& doc) {
    for (const TRVColumns& c : doc.Columns) {
      Record r;
      r.Name = "columns";
      r.AddInt("para", c.Paragraph);
      r.AddInt("count", c.Count);
      r.AddInt("space", c.SpaceTw);
      r.AddInt("line", c.LineBetween ? 1 : 0);
      // Columns of their own widths: each column's width and the space on its right.
      if (!c.Widths.empty()) {
        QStringList widths;
        for (const TRVColumnWidth& w : c.Widths) widths << QString::number(w.WidthTw) << QString::number(w.SpaceTw);
        r.AddString("widths", widths.join(QLatin1Char(' ')));
      }
      enc_.Write(r);
    }
    for (const TRVColumnBreak& br : doc.ColumnBreaks) {
      Record r;
      r.Name = "columnbreak";
      r.AddInt("para", br.Paragraph);
      r.AddInt("offset", br.Offset);
      enc_.Write(r);
    }
  }

  void Note(const TRVNote& note) {
    Record r;
    r.Name = "note";
    if (note.Kind == TRVNoteKind::Endnote) r.AddInt("endnote", 1);
    r.AddInt("para", note.Paragraph);
    r.AddInt("offset", note.Offset);
    if (!note.Mark.isEmpty()) {
      r.AddString("mark", note.Mark);
      r.AddInt("markstyle", note.MarkStyleNo);
    }
    enc_.Write(r);
    if (note.Text) Items(*note.Text);
    Record end;
    end.Name = "endpart";
    enc_.Write(end);
  }

  void Background(const TRVStyle& style) {
    Record r;
    r.Name = "background";
    r.AddInt("color", style.Color);
    enc_.Write(r);
  }

  void Items(const TCustomRVData& data) {
    for (int i = 0; i < data.Count(); ++i) Item(data, i);
  }

  QByteArray Finish() {
    Record end;
    end.Name = "end";
    enc_.Write(end);
    return enc_.Bytes();
  }

 private:
  template <class Fn>
  void Put(const char* name, Fn fields) {
    Record r;
    r.Name = name;
    FieldWriter v(r);
    fields(v);
    enc_.Write(r);
  }

  void Item(const TCustomRVData& data, int itemNo) {
    const TCustomRVItemInfo& item = *data.GetItem(itemNo);
    Record r;
    r.Name = "item";
    r.AddInt("style", item.StyleNo);
    r.AddInt("para", item.ParaNo);
    r.AddInt("opt", item.ItemOptions);
    r.AddString("tag", item.Tag);
    r.AddString("hint", item.Hint);
    r.AddString("text", data.GetItemText(itemNo));
    FieldWriter v(r);
    KindFields(v, r, item);
    enc_.Write(r);
    if (item.Checkpoint) {
      Record cp;
      cp.Name = "checkpoint";
      cp.AddString("name", item.Checkpoint->Name);
      cp.AddString("tag", item.Checkpoint->Tag);
      cp.AddInt("raise", item.Checkpoint->RaiseEvent);
      enc_.Write(cp);
    }
    if (const auto* table = dynamic_cast<const TRVTableItemInfo*>(&item)) Cells(*table);
  }

  void KindFields(FieldWriter& v, Record& r, const TCustomRVItemInfo& item) {
    if (const auto* tab = dynamic_cast<const TRVTabItemInfo*>(&item)) {
      rvf::TabItemFields(v, *tab);
    } else if (const auto* br = dynamic_cast<const TRVBreakItemInfo*>(&item)) {
      rvf::BreakFields(v, *br);
    } else if (const auto* pic = dynamic_cast<const TRVGraphicItemInfo*>(&item)) {
      rvf::PictureFields(v, *pic);
      if (!pic->Valid) {
        // The invalid-picture placeholder stays one: no data to be taken for a picture.
        r.AddInt("invalid", 1);
      } else if (ctx_.Options & rvfoSavePicturesBody) {
        // A picture keeps the encoding it was read in (a metafile stays a metafile); one
        // made from pixels is stored as PNG.
        const pictures::TGraphic* graphic = pic->Graphic.get();
        if (graphic && !graphic->FormatName().empty() && !graphic->OriginalData().empty()) {
          const std::vector<std::uint8_t>& original = graphic->OriginalData();
          r.AddString("format", QString::fromStdString(graphic->FormatName()));
          if (graphic->FormatName() == "wmf") {
            r.AddInt("ownw", graphic->Width());
            r.AddInt("ownh", graphic->Height());
          }
          r.AddBytes("data", QByteArray(reinterpret_cast<const char*>(original.data()),
                                        static_cast<qsizetype>(original.size())));
        } else {
          r.AddString("format", QStringLiteral("png"));
          r.AddBytes("data", PictureBytes(pic->Picture()));
        }
      }
    } else if (const auto* hot = dynamic_cast<const TRVHotspotItemInfo*>(&item)) {
      rvf::HotspotFields(v, *hot);
    } else if (const auto* bullet = dynamic_cast<const TRVBulletItemInfo*>(&item)) {
      rvf::BulletFields(v, *bullet);
    } else if (const auto* ctrl = dynamic_cast<const TRVControlItemInfo*>(&item)) {
      r.AddString("class", ctrl->Control.ClassName);
      rvf::ControlFields(v, *ctrl);
      if (ctx_.Options & rvfoSaveControlsBody) rvf::ControlBodyFields(v, *ctrl);
    } else if (const auto* marker = dynamic_cast<const TRVMarkerItemInfo*>(&item)) {
      rvf::MarkerFields(v, *marker);
    } else if (const auto* table = dynamic_cast<const TRVTableItemInfo*>(&item)) {
      r.AddInt("rows", table->RowCount());
      r.AddInt("cols", table->ColCount());
      rvf::TableFields(v, *table);
    }
  }

  void Cells(const TRVTableItemInfo& table) {
    for (int row = 0; row < table.RowCount(); ++row) {
      for (int col = 0; col < table.ColCount(); ++col) {
        const TRVTableCellData* cell = table.GetCells(row, col);
        if (!cell) continue;
        Record r;
        r.Name = "cell";
        r.AddInt("row", row);
        r.AddInt("col", col);
        r.AddInt("rowspan", cell->RowSpan);
        r.AddInt("colspan", cell->ColSpan);
        FieldWriter v(r);
        rvf::CellFields(v, *cell);
        enc_.Write(r);
        Items(*cell);
        Record end;
        end.Name = "endcell";
        enc_.Write(end);
      }
    }
    Record end;
    end.Name = "endtable";
    enc_.Write(end);
  }

  const TRVFContext& ctx_;
  rvf::Encoder enc_;
};

}  // namespace

QByteArray SaveRVFToBytes(const TRVDocument& doc) {
  const TRVFContext ctx{doc.RVFOptions, &doc.FileEvents};
  const bool pages =
      doc.PageSetup || doc.Header || doc.Footer || !doc.Notes.empty() || !doc.Columns.empty() || !doc.ColumnBreaks.empty() ||
      !doc.SectionPages.empty();
  Writer w(ctx, pages ? rvf::kVersion : rvf::kFirstVersion);
  const TRVStyle& style = *doc.GetRVStyle();
  w.StyleSheet(style);
  if (doc.RVFOptions & rvfoSaveLayout) w.Layout(doc);
  if (doc.RVFOptions & rvfoSaveBack) w.Background(style);
  if (doc.PageSetup) w.Page(*doc.PageSetup);
  for (const TRVSectionPage& section : doc.SectionPages) w.Page(section.Setup, section.Paragraph);
  if (doc.Header) w.Part("header", *doc.Header);
  if (doc.Footer) w.Part("footer", *doc.Footer);
  for (const TRVNote& note : doc.Notes) w.Note(note);
  w.Columns(doc);
  w.Items(doc);
  return w.Finish();
}

QByteArray SaveRVFDataToBytes(const TCustomRVData& data, const TRVFContext& context) {
  Writer w(context);
  w.StyleSheet(*data.GetRVStyle());
  w.Items(data);
  return w.Finish();
}

bool SaveRVF(TRVDocument& doc, const QString& fileName) {
  doc.FileError.clear();
  return WriteFileSafely(fileName, SaveRVFToBytes(doc), &doc.FileError);
}

}  // namespace richdoc
