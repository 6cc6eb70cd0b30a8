#pragma once
// Moving pictures between Qt's painting world and graphics::Bitmap. Kept apart from Bitmap.h
// so the PNG codec can use bitmaps without seeing Qt.

#include <QImage>

#include "graphics/Bitmap.h"

namespace graphics {

// Any QImage becomes a bitmap of the given format; colours go through the nearest-colour
// rules of Bitmap, alpha is dropped (as when a 32-bit picture is drawn into a DIB).
Bitmap BitmapFromQImage(const QImage& image, PixelFormat format = PixelFormat::pf32bit);

// 1 bit → Format_Mono, 4 and 8 bits → Format_Indexed8 with the bitmap's colour table,
// 24 bits → Format_BGR888, 32 bits → Format_RGB32. The image owns a copy of the pixels.
QImage BitmapToQImage(const Bitmap& bitmap);

}  // namespace graphics
