/*
 * Copies pixels between QImage and Bitmap in both directions. Into a Bitmap, the picture first
 * passes through a 32-bit form and is then reduced to the wanted depth. Out of a Bitmap, its depth
 * picks a Qt format with the same row bytes, so rows are copied whole; 4-bit rows are the
 * exception and are unpacked to one byte per pixel.
 */
#include "pictures/QImageBridge.h"

#include <cstring>

namespace pictures {

using namespace graphics;

namespace {

// Keeps the palette's order, because the pixels stay indexes into it.
QList<QRgb> ColorTable(const Bitmap& bitmap) {
  QList<QRgb> table;
  for (const PaletteColor& c : bitmap.Palette()) table.append(qRgb(c.red, c.green, c.blue));
  return table;
}

QImage IndexedToQImage(const Bitmap& bitmap) {
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_Indexed8);
  image.setColorTable(ColorTable(bitmap));
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint8_t* in = bitmap.ScanLine(y);
    uchar* out = image.scanLine(y);
    // The high nibble is the left pixel: x = 4 takes the top half of byte 2, x = 5 its low half.
    for (int x = 0; x < bitmap.Width(); ++x) out[x] = (x & 1) ? in[x >> 1] & 0x0F : in[x >> 1] >> 4;
  }
  return image;
}

// rowBytes counts pixel data without padding. Rows are copied singly because the two classes may
// pad them differently.
QImage CopyRows(const Bitmap& bitmap, QImage::Format format, qsizetype rowBytes) {
  QImage image(bitmap.Width(), bitmap.Height(), format);
  for (int y = 0; y < bitmap.Height(); ++y) std::memcpy(image.scanLine(y), bitmap.ScanLine(y), rowBytes);
  return image;
}

}  // namespace

Bitmap BitmapFromQImage(const QImage& image, PixelFormat format) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  Bitmap picture(rgb.width(), rgb.height(), PixelFormat::pf32bit);
  const std::size_t rowBytes = static_cast<std::size_t>(rgb.width()) * 4;
  for (int y = 0; y < rgb.height(); ++y) std::memcpy(picture.ScanLine(y), rgb.constScanLine(y), rowBytes);
  if (format == PixelFormat::pf32bit) return picture;
  return picture.Converted(format);
}

QImage BitmapToQImage(const Bitmap& bitmap) {
  const qsizetype width = bitmap.Width();
  switch (bitmap.Format()) {
    case PixelFormat::pf1bit: {
      // Rounded up to whole bytes: 10 pixels need (10 + 7) / 8 = 2.
      QImage image = CopyRows(bitmap, QImage::Format_Mono, (width + 7) / 8);
      image.setColorTable(ColorTable(bitmap));
      return image;
    }
    case PixelFormat::pf4bit: return IndexedToQImage(bitmap);
    case PixelFormat::pf8bit: {
      QImage image = CopyRows(bitmap, QImage::Format_Indexed8, width);
      image.setColorTable(ColorTable(bitmap));
      return image;
    }
    case PixelFormat::pf24bit: return CopyRows(bitmap, QImage::Format_BGR888, width * 3);
    case PixelFormat::pf32bit: break;
  }
  QImage image = CopyRows(bitmap, QImage::Format_RGB32, width * 4);
  // Our unused fourth byte is 0; Qt expects it to be 0xFF in this format.
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (qsizetype x = 0; x < width; ++x) line[x] |= 0xFF000000u;
  }
  return image;
}

}  // namespace pictures
