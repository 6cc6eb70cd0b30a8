#pragma once
// A document written out whole as text, tables included (their properties, the grid with
// each cell's spans and look, and the cells' items, as deep as tables nest), so that two
// documents compare as strings and a difference reads plainly.

#include <QString>
#include <QStringList>
#include <ostream>

#include "richdoc/model/RVTableItem.h"
#include "richdoc/model/TCustomRVData.h"

// Test failures show strings as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace richdoc::test {

inline QString DumpData(const TCustomRVData& data);

inline QString DumpTable(const TRVTableItemInfo& t) {
  QStringList props;
  for (const int value : {int(t.Color), int(t.BorderStyle), int(t.CellBorderStyle), int(t.BorderColor),
                          int(t.BorderLightColor), int(t.CellBorderColor), int(t.CellBorderLightColor), t.BorderWidth,
                          t.CellBorderWidth, t.CellPadding, t.CellHSpacing, t.CellVSpacing, t.BorderHSpacing,
                          t.BorderVSpacing, t.VRuleWidth, t.HRuleWidth, t.BestWidth})
    props << QString::number(value);
  QString out = QStringLiteral("table %1x%2 [%3]").arg(t.RowCount()).arg(t.ColCount()).arg(props.join(QLatin1Char(',')));
  for (int r = 0; r < t.RowCount(); ++r) {
    for (int c = 0; c < t.ColCount(); ++c) {
      const TRVTableCellData* cell = t.GetCells(r, c);
      if (!cell) continue;
      out += QStringLiteral(" (%1,%2 %3x%4 c%5 w%6 v%7%8){%9}")
                 .arg(r)
                 .arg(c)
                 .arg(cell->RowSpan)
                 .arg(cell->ColSpan)
                 .arg(QString::number(cell->Color, 16))
                 .arg(cell->BestWidth)
                 .arg(int(cell->VisibleBorders.Left))
                 .arg(int(cell->VisibleBorders.Right))
                 .arg(DumpData(*cell));
    }
  }
  return out;
}

// Paragraphs separated by "|", items by "/": text:style, with the paragraph style after "#".
inline QString DumpData(const TCustomRVData& data) {
  QString out;
  for (int i = 0; i < data.Count(); ++i) {
    if (data.IsParaStart(i)) {
      if (i > 0) out += QLatin1Char('|');
      out += QLatin1Char('#') + QString::number(data.GetItemPara(i));
    } else {
      out += QLatin1Char('/');
    }
    const TCustomRVItemInfo* item = data.GetItem(i);
    if (const auto* table = dynamic_cast<const TRVTableItemInfo*>(item))
      out += QLatin1Char(' ') + DumpTable(*table);
    else
      out += QLatin1Char(' ') + data.GetItemText(i) + QLatin1Char(':') + QString::number(item->StyleNo);
  }
  return out;
}

}  // namespace richdoc::test
