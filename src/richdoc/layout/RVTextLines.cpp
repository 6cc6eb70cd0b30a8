#include "richdoc/layout/RVTextLines.h"

#include <QFont>
#include <cmath>

#include "richdoc/layout/RVTableLayout.h"
#include "richdoc/layout/RVTextMeasurer.h"
#include "richdoc/layout/TRVDocLayout.h"
#include "richdoc/model/RVMarkerItem.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/model/RVTextItems.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVStyle.h"

namespace richdoc {

namespace {

// Walks one laid-out text (the document, or a cell) with its origin on the page, as the
// painter does: the same pieces, the same x, the same text.
class PageTextCollector {
 public:
  PageTextCollector(const TRVStyle& style, TRVPageText& out) : style_(style), out_(out) {}

  void Collect(const TCustomRVData& data, const TRVDocLayout& layout, QPoint origin) {
    for (const TRVParaLayout& para : layout.Paragraphs()) {
      for (const TRVLine& line : para.Lines) Line(data, para, line, origin);
    }
  }

 private:
  void Line(const TCustomRVData& data, const TRVParaLayout& para, const TRVLine& line, QPoint origin) {
    TRVTextLine box;
    box.Y = origin.y() + para.Top + line.Top;
    box.Height = line.Height;
    box.Baseline = origin.y() + para.Top + line.Baseline;
    for (int i = line.FirstPiece; i < line.FirstPiece + line.PieceCount; ++i) {
      const TRVPiece& piece = para.Pieces[static_cast<std::size_t>(i)];
      const TCustomRVItemInfo& item = *data.GetItem(para.FirstItem + piece.ParaItem);
      const float x = static_cast<float>(origin.x()) + piece.X;
      if (item.StyleNo == rvsTable) {
        Object(data, item, para, line, piece, origin);
        continue;
      }
      switch (piece.Kind) {
        case TRVPieceKind::Text: Text(static_cast<const TRVTextItemInfo&>(item), piece, x, box); break;
        case TRVPieceKind::Marker: Marker(static_cast<const TRVMarkerItemInfo&>(item), para, piece, x, box); break;
        case TRVPieceKind::Object: Object(data, item, para, line, piece, origin); break;
        case TRVPieceKind::Tab:
        case TRVPieceKind::FullWidth: break;
      }
    }
    if (box.Runs.empty()) return;
    box.X = static_cast<int>(std::floor(box.Runs.front().X));
    const TRVTextRun& last = box.Runs.back();
    box.Width = static_cast<int>(std::ceil(last.X + last.Width)) - box.X;
    out_.Lines.push_back(std::move(box));
  }

  void Text(const TRVTextItemInfo& item, const TRVPiece& piece, float x, TRVTextLine& box) {
    const TFontInfo& info = style_.TextStyle(item.StyleNo);
    const QString text = DisplayTextOf(info, item.Text).mid(piece.Offset, piece.Length);
    if (text.trimmed().isEmpty()) {
      // Blanks that start an item ("some" + " text") belong to the word before them: copied
      // text keeps its spaces, and that word's box ends where the next word starts.
      if (!box.Runs.empty()) {
        box.Runs.back().Text += text.toStdString();
        box.Runs.back().Advance += piece.Width + piece.SpaceWidth;
      }
      return;
    }
    TRVTextRun run;
    run.Text = text.toStdString();
    run.X = x;
    run.Width = piece.Width;
    run.Advance = piece.Width + piece.SpaceWidth;
    run.FontPixelSize = info.MakeQFont().pixelSize();
    run.Bold = (info.Style & fsBold) != 0;
    run.Italic = (info.Style & fsItalic) != 0;
    box.Runs.push_back(std::move(run));
  }

  // A list marker reads as part of its paragraph ("1.", "•"); its size is that of the line
  // part it takes, since its font belongs to the list level.
  void Marker(const TRVMarkerItemInfo& marker, const TRVParaLayout& para, const TRVPiece& piece, float x,
              TRVTextLine& box) {
    const QString shown = marker.GetShownText(style_);
    if (shown.trimmed().isEmpty()) return;
    const TRVItemMetrics& metrics = para.Metrics(piece);
    TRVTextRun run;
    run.Text = (shown + QLatin1Char(' ')).toStdString();
    run.X = x;
    run.Width = piece.Width;
    run.Advance = piece.Width;
    run.FontPixelSize = metrics.Ascent + metrics.Descent;
    box.Runs.push_back(std::move(run));
  }

  void Object(const TCustomRVData& data, const TCustomRVItemInfo& item, const TRVParaLayout& para, const TRVLine& line,
              const TRVPiece& piece, QPoint origin) {
    if (item.StyleNo == rvsTable) {
      // The table's lines come where the table stands; the line holding it has no text of its
      // own.
      const auto& table = static_cast<const TRVTableItemInfo&>(item);
      const QPoint tableOrigin(origin.x() + static_cast<int>(piece.X), origin.y() + para.Top + line.Top);
      for (const TRVCellLayout& placed : table.LayoutCache().Cells()) {
        if (const TRVDocLayout* cell = table.LayoutCache().CellLayout(placed.Cell))
          Collect(*placed.Cell, *cell, tableOrigin + placed.ContentOrigin);
      }
      return;
    }
    if (item.StyleNo != rvsPicture && item.StyleNo != rvsHotPicture) return;
    const TRVItemMetrics& metrics = para.Metrics(piece);
    const int baseline = origin.y() + para.Top + line.Baseline - metrics.BaselineShift;
    out_.Pictures.push_back({origin.x() + static_cast<int>(std::lround(piece.X)), baseline - metrics.Ascent,
                             static_cast<int>(std::lround(piece.Width)), metrics.Ascent + metrics.Descent,
                             data.GetItemText(para.FirstItem + piece.ParaItem).toStdString()});
  }

  const TRVStyle& style_;
  TRVPageText& out_;
};

}  // namespace

TRVPageText CollectPageText(const TRVDocument& doc) {
  TRVPageText out;
  PageTextCollector(*doc.GetRVStyle(), out).Collect(doc, doc.Layout(), QPoint(0, 0));
  return out;
}

}  // namespace richdoc
