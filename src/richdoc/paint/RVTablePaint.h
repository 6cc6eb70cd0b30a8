#pragma once
// Painting what a table draws itself: its background and cell colours (before the cells'
// content), then its border, the cells' borders, rules and grid lines (after it).

#include <QPoint>

class QPainter;

namespace richdoc {

class TRVTableItemInfo;
class TRVTableLayoutCache;

struct TRVTableFrame {
  const TRVTableItemInfo& Table;
  const TRVTableLayoutCache& Layout;
  QPoint Origin;         // the table's top-left corner in the painter's coordinates
  bool ShowGridLines;    // dotted lines where cells show no border
};

void PaintTableBackground(QPainter& painter, const TRVTableFrame& frame);
void PaintTableLines(QPainter& painter, const TRVTableFrame& frame);

}  // namespace richdoc
