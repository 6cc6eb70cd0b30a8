// Loading pictures by file extension, and PNG pictures as QImages and on a canvas.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>

#include "pictures/PictureFormats.h"
#include "pictures/PngGraphic.h"
#include "png/PNGExceptions.h"
#include "png/TPNGObject.h"

namespace {

namespace fs = std::filesystem;
using namespace graphics;
using namespace pictures;

// The process id keeps test runs going on at the same time apart. An existing directory is fine,
// so each caller may simply ask again; the files are not removed afterwards.
fs::path TempDir() {
  const fs::path dir = fs::temp_directory_path() / ("lt_picture_formats_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

// 3 × 1 picture: red, white (the transparent colour), blue, saved by our PNG writer.
std::string WriteKeyedPng(const std::string& name) {
  Bitmap bitmap(3, 1, PixelFormat::pf24bit);
  bitmap.SetPixel(0, 0, clRed);
  bitmap.SetPixel(1, 0, clWhite);
  bitmap.SetPixel(2, 0, clBlue);
  png::TPNGObject image;
  image.Assign(bitmap);
  // The key is a colour, not a position: each white pixel becomes transparent, here the middle
  // one.
  image.SetTransparentColor(clWhite);
  const std::string file = (TempDir() / name).string();
  image.SaveToFile(file);
  return file;
}

TEST(PictureFormats, RegistryKnowsPngAndWhatQtReads) {
  // The lookup takes an extension with or without its dot and in either case, and answers an
  // unknown one with a null pointer.
  const PictureFormat* png = FindFileFormat(".png");
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->extension, "PNG");
  EXPECT_EQ(png->description, "Portable Network Graphics");
  for (const char* extension : {"bmp", "JPG", "jpeg", "ico"}) {
    const PictureFormat* format = FindFileFormat(extension);
    ASSERT_NE(format, nullptr) << extension;
  }
  EXPECT_EQ(FindFileFormat("BMP")->description, "Bitmaps");
  EXPECT_EQ(FindFileFormat("xyz"), nullptr);
}

TEST(PictureFormats, PngLoadsThroughTheCodecWithItsTransparency) {
  const auto picture = LoadPictureFromFile(WriteKeyedPng("keyed.PNG"));
  // Shows that the upper-case extension in the file name still leads to our own codec and not to
  // Qt's reader.
  ASSERT_NE(dynamic_cast<PngGraphic*>(picture.get()), nullptr);
  EXPECT_EQ(picture->Width(), 3);
  EXPECT_TRUE(picture->Transparent());
  const QImage image = picture->ToImage();
  ASSERT_EQ(image.format(), QImage::Format_ARGB32);
  // Opaque pixels must have alpha 255; of the keyed pixel just the alpha counts.
  EXPECT_EQ(image.pixel(0, 0), qRgba(255, 0, 0, 255));
  EXPECT_EQ(qAlpha(image.pixel(1, 0)), 0);
  EXPECT_EQ(image.pixel(2, 0), qRgba(0, 0, 255, 255));

  Bitmap canvas(6, 1, PixelFormat::pf32bit);
  canvas.Fill(clGreen);
  // Stretching 3 pixels over 6 gives each source pixel two columns: 0-1 red, 2-3 left as they
  // were, 4-5 blue. Green is not in the picture, so what is left of it must come from the canvas.
  picture->Draw(canvas, {0, 0, 6, 1});
  EXPECT_EQ(canvas.Pixel(1, 0), clRed);
  EXPECT_EQ(canvas.Pixel(2, 0), clGreen) << "the transparent colour keeps the canvas";
  EXPECT_EQ(canvas.Pixel(5, 0), clBlue);
}

TEST(PictureFormats, OpaquePngBecomesAnRgb32Image) {
  png::TPNGObject image;
  Bitmap bitmap(2, 2, PixelFormat::pf8bit);
  bitmap.Fill(clYellow);
  image.Assign(bitmap);
  const QImage converted = PngToQImage(image);
  // Without transparency the image has no alpha channel; an object holding no picture converts to
  // a null image.
  EXPECT_EQ(converted.format(), QImage::Format_RGB32);
  EXPECT_EQ(converted.pixel(1, 1), qRgb(255, 255, 0));
  EXPECT_TRUE(PngToQImage(png::TPNGObject()).isNull());
}

TEST(PictureFormats, QtFormatsLoadAndDamagedOrUnknownFilesAreRefused) {
  QImage source(2, 1, QImage::Format_RGB32);
  source.setPixel(0, 0, qRgb(10, 20, 30));
  source.setPixel(1, 0, qRgb(200, 100, 0));
  // BMP stores the pixels without loss, so the colours can be compared exactly.
  const std::string bmp = (TempDir() / "two.bmp").string();
  ASSERT_TRUE(source.save(QString::fromStdString(bmp), "BMP"));
  const auto picture = LoadPictureFromFile(bmp);
  EXPECT_EQ(picture->ToImage().pixel(1, 0), qRgb(200, 100, 0));

  // The extension is known, so the loader accepts the name and fails on the contents.
  const std::string damaged = (TempDir() / "damaged.jpg").string();
  FILE* f = std::fopen(damaged.c_str(), "wb");
  std::fputs("not a picture", f);
  std::fclose(f);
  EXPECT_THROW(LoadPictureFromFile(damaged), EInvalidGraphic);
  // No damaged.png was written: the codec's own open error reaches the caller and is not turned
  // into EInvalidGraphic.
  EXPECT_THROW(LoadPictureFromFile((TempDir() / "damaged.png").string()), png::EFOpenError);
  try {
    // No such file is created here either, yet the error is about the extension, so that is
    // checked before the file is opened. The try block is there to compare the message;
    // ADD_FAILURE reports a load that throws nothing.
    LoadPictureFromFile("picture.xyz");
    ADD_FAILURE();
  } catch (const EInvalidGraphic& e) {
    EXPECT_STREQ(e.what(), "Unknown picture file extension (.xyz)");
  }
}

}  // namespace
