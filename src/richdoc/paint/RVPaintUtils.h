#pragma once
// Small painting helpers shared by items and the document painter.

#include <QColor>
#include <QRect>

#include "graphics/Colors.h"

class QPainter;

namespace richdoc {

QColor ToQColor(graphics::TColor color);
// A one-pixel 3D frame: light on the top and left, dark on the bottom and right.
void DrawBevel(QPainter& painter, const QRect& rect, graphics::TColor dark, graphics::TColor light);

}  // namespace richdoc
