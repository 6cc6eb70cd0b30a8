#pragma once
// Small painting helpers shared by items and the document painter.

#include <QColor>
#include <QRect>

#include "graphics/Colors.h"
#include "richdoc/model/RVTableItem.h"

class QPainter;

namespace richdoc {

QColor ToQColor(graphics::TColor color);
// A one-pixel 3D frame: light on the top and left, dark on the bottom and right.
void DrawBevel(QPainter& painter, const QRect& rect, graphics::TColor dark, graphics::TColor light);
// One edge of a cell's or a paragraph's frame in its band (the edge's whole width along one
// side): solid, two or three parallel lines, or dots as long as the line is thick and dashes
// three times as long (at least 6 px, so thin dashes read as dashes), along the band; one or
// two waves; or shaded in relief. topLeft: the band is the top or left edge, whose outer side
// is the band's first pixels; light comes from the top left, so a raised top-left edge is
// light and a raised bottom-right one dark.
void PaintEdgeBand(QPainter& p, const QRect& band, bool horizontal, bool topLeft, TRVCellEdgeStyle style,
                   const QColor& color);

}  // namespace richdoc
