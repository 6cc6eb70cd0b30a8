// Bitmaps of every depth to QImage and back.
#include <gtest/gtest.h>

#include <random>

#include "graphics/Bitmap.h"
#include "pictures/QImageBridge.h"

using namespace graphics;
using namespace pictures;

namespace {

constexpr PixelFormat kAllFormats[] = {PixelFormat::pf1bit, PixelFormat::pf4bit, PixelFormat::pf8bit,
                                       PixelFormat::pf24bit, PixelFormat::pf32bit};

// Random colours plus white, near-white and black in the first row.
Bitmap ColourfulPicture(int width, int height) {
  // The fixed seed gives the same picture on each run, and the mask keeps the top byte of the
  // colours zero. The width must be at least 3 for the pixels set below.
  Bitmap picture(width, height, PixelFormat::pf32bit);
  std::mt19937 random(7);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.SetPixel(x, y, static_cast<TColor>(random() & 0xFFFFFF));
  picture.SetPixel(0, 0, clWhite);
  picture.SetPixel(1, 0, RGBColor(255, 255, 254));
  picture.SetPixel(2, 0, clBlack);
  return picture;
}

TEST(QImageBridge, RoundTripsEveryFormat) {
  // A width of 13 ends inside a byte at 1 and 4 bits per pixel, and needs padding at 24 bits,
  // where a row has 39 bytes.
  const Bitmap picture = ColourfulPicture(13, 5);
  for (PixelFormat format : kAllFormats) {
    // Colours lost in this reduction do not matter: both directions are compared with the reduced
    // bitmap and must match it exactly.
    const Bitmap bitmap = picture.Converted(format);
    const QImage image = BitmapToQImage(bitmap);
    ASSERT_EQ(image.size(), QSize(13, 5));
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 13; ++x) {
        const TColor c = bitmap.Pixel(x, y);
        ASSERT_EQ(image.pixel(x, y), qRgb(GetRValue(c), GetGValue(c), GetBValue(c))) << x << "," << y;
      }
    const Bitmap back = BitmapFromQImage(image, format);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 13; ++x) ASSERT_EQ(back.Pixel(x, y), bitmap.Pixel(x, y));
  }
}

TEST(QImageBridge, DropsAlphaOfAnArgbPicture) {
  QImage image(2, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(10, 20, 30, 255));
  // Fully transparent white must stay white; multiplying by alpha would turn it black.
  image.setPixel(1, 0, qRgba(255, 255, 255, 0));
  const Bitmap b = BitmapFromQImage(image, PixelFormat::pf24bit);
  EXPECT_EQ(b.Pixel(0, 0), RGBColor(10, 20, 30));
  EXPECT_EQ(b.Pixel(1, 0), clWhite);
}

}  // namespace
