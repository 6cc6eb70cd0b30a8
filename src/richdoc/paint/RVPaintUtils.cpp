#include "richdoc/paint/RVPaintUtils.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace richdoc {

namespace {

// Shades of an edge's colour for relief: a third of the way to black, and two thirds of the
// way to white (a black edge in relief is light grey and black).
QColor Lighter(const QColor& c) {
  return QColor(c.red() + (255 - c.red()) * 2 / 3, c.green() + (255 - c.green()) * 2 / 3, c.blue() + (255 - c.blue()) * 2 / 3);
}
QColor Darker(const QColor& c) { return QColor(c.red() * 2 / 3, c.green() * 2 / 3, c.blue() * 2 / 3); }

}  // namespace

QColor ToQColor(graphics::TColor color) {
  const graphics::TColor rgb = graphics::ColorToRGB(color);
  return QColor(graphics::GetRValue(rgb), graphics::GetGValue(rgb), graphics::GetBValue(rgb));
}

void DrawBevel(QPainter& painter, const QRect& rect, graphics::TColor dark, graphics::TColor light) {
  const QColor lightColor = ToQColor(light);
  const QColor darkColor = ToQColor(dark);
  painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), lightColor);
  painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), lightColor);
  painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), darkColor);
  painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), darkColor);
}

void PaintEdgeBand(QPainter& p, const QRect& band, bool horizontal, bool topLeft, TRVCellEdgeStyle style, const QColor& color) {
  const int thick = horizontal ? band.height() : band.width();
  const int length = horizontal ? band.width() : band.height();
  const auto across = [&](int from, int size, const QColor& c) {  // a line parallel to the edge
    p.fillRect(horizontal ? QRect(band.left(), band.top() + from, band.width(), size)
                          : QRect(band.left() + from, band.top(), size, band.height()),
               c);
  };
  const auto along = [&](int from, int size) {  // a piece of the edge
    size = std::min(size, length - from);
    if (size <= 0) return;
    p.fillRect(horizontal ? QRect(band.left() + from, band.top(), size, band.height())
                          : QRect(band.left(), band.top() + from, band.width(), size),
               color);
  };
  // A wave of a stroke's thickness between `from` and `from + height` across the band, one
  // period every 3 heights (at least 6 px) along it.
  const auto wave = [&](int from, int height, int stroke) {
    const int swing = std::max(height - stroke, 0);
    const double period = std::max(3 * height, 6);
    for (int at = 0; at < length; ++at) {
      const int y = from + static_cast<int>(std::lround(swing * (1 - std::cos(2 * M_PI * at / period)) / 2));
      p.fillRect(horizontal ? QRect(band.left() + at, band.top() + y, 1, stroke)
                            : QRect(band.left() + y, band.top() + at, stroke, 1),
                 color);
    }
  };
  switch (style) {
    case rvesDouble:
    case rvesTriple: {
      const int lines = style == rvesDouble ? 2 : 3;
      const int line = std::max(thick / (2 * lines - 1), 1);
      if (thick < 2 * lines - 1) {
        across(0, thick, color);
        return;
      }
      for (int k = 0; k < lines; ++k) across(k == lines - 1 ? thick - line : k * (thick - line) / (lines - 1), line, color);
      return;
    }
    case rvesDotted:
      for (int at = 0; at < length; at += 2 * thick) along(at, thick);
      return;
    case rvesDashed: {
      const int dash = std::max(3 * thick, 6);
      for (int at = 0; at < length; at += dash + std::max(2 * thick, 3)) along(at, dash);
      return;
    }
    case rvesDotDash: {
      const int dash = std::max(3 * thick, 6);
      const int gap = std::max(thick, 2);
      for (int at = 0; at < length; at += dash + 2 * gap + thick) {
        along(at, dash);
        along(at + dash + gap, thick);
      }
      return;
    }
    case rvesWavy:
      wave(0, thick, std::max(thick / 3, 1));
      return;
    case rvesDoubleWavy: {
      const int half = thick / 2;
      const int stroke = std::max(thick / 6, 1);
      wave(0, half, stroke);
      wave(thick - half, half, stroke);
      return;
    }
    case rvesOutset:
    case rvesInset: {
      const bool light = (style == rvesOutset) == topLeft;
      across(0, thick, light ? Lighter(color) : Darker(color));
      return;
    }
    case rvesEmboss:
    case rvesEngrave: {
      // A ridge is light on its first half and dark on its second, on every side (the outer
      // half of a top edge and the inner half of a bottom edge face the light); a groove the
      // other way round. Too thin to halve, it is shaded as a raised or sunken frame.
      const bool ridge = style == rvesEmboss;
      if (thick < 2) {
        across(0, thick, ridge == topLeft ? Lighter(color) : Darker(color));
        return;
      }
      const int first = thick / 2;
      across(0, first, ridge ? Lighter(color) : Darker(color));
      across(first, thick - first, ridge ? Darker(color) : Lighter(color));
      return;
    }
    case rvesSolid:
      break;
  }
  p.fillRect(band, color);
}

}  // namespace richdoc
