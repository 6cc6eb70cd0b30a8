#pragma once
// Moving pictures between Qt's painting world and graphics::Bitmap. It lives here, not beside
// Bitmap, so that graphics and the PNG codec stay free of Qt.

#include <QImage>

#include "graphics/Bitmap.h"

namespace pictures {

// Any QImage becomes a bitmap of the given format; colours go through the nearest-colour
// rules of Bitmap, alpha is dropped (as when a 32-bit picture is drawn into a DIB).
graphics::Bitmap BitmapFromQImage(const QImage& image,
                                  graphics::PixelFormat format = graphics::PixelFormat::pf32bit);

// 1 bit → Format_Mono, 4 and 8 bits → Format_Indexed8 with the bitmap's colour table,
// 24 bits → Format_BGR888, 32 bits → Format_RGB32. The image owns a copy of the pixels.
QImage BitmapToQImage(const graphics::Bitmap& bitmap);

}  // namespace pictures
