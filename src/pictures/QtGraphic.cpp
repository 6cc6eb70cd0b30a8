/*
 * Wraps a QImage as a document picture that can draw itself on a Bitmap. The three factories
 * decode a file, a block of bytes or a DIB, raise EInvalidGraphic if no image results, and then
 * hand the undecoded bytes to SetOriginal with a format name. The constructor brings the image to
 * a 32-bit format, which Draw relies on when it reads rows as QRgb.
 */
#include "pictures/QtGraphic.h"

#include <fstream>
#include <iterator>

#include <QBuffer>
#include <QImageReader>
#include <QString>

#include "pictures/Dib.h"
#include "pictures/PictureFormats.h"
#include "pictures/PicturesTexts.h"

namespace pictures {

using namespace graphics;

// Without an alpha channel RGB32 is used, whose fourth byte is 0xFF, so Draw treats those pixels
// as opaque.
QtGraphic::QtGraphic(QImage image)
    : image_(image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32)) {}

std::unique_ptr<TGraphic> QtGraphic::LoadFromFile(const std::string& fileName) {
  QImageReader reader(QString::fromStdString(fileName));
  reader.setAutoTransform(true);
  // Asked before read(), while the reader is still at the start of the file.
  const QByteArray qtFormat = reader.format();
  QImage image = reader.read();
  if (image.isNull())
    throw EInvalidGraphic(std::string(kUnreadablePictureText) + " " + fileName + ": " +
                          reader.errorString().toStdString());
  auto graphic = std::make_unique<QtGraphic>(std::move(image));
  std::ifstream in(fileName, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  graphic->SetOriginal(qtFormat.toLower().toStdString(), std::move(bytes));
  return graphic;
}

std::unique_ptr<QtGraphic> QtGraphic::FromBytes(std::vector<std::uint8_t> bytes, const char* qtFormat,
                                                std::string formatName) {
  // fromRawData does not copy, so bytes must stay untouched until read() is done; it is moved away
  // only after that.
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer, qtFormat);
  reader.setAutoTransform(true);
  QImage image = reader.read();
  if (image.isNull())
    throw EInvalidGraphic(std::string(kUnreadablePictureText) + ": " + reader.errorString().toStdString());
  auto graphic = std::make_unique<QtGraphic>(std::move(image));
  graphic->SetOriginal(std::move(formatName), std::move(bytes));
  return graphic;
}

std::unique_ptr<QtGraphic> QtGraphic::FromDib(std::vector<std::uint8_t> dib) {
  QImage image = DecodePackedDib(dib);
  if (image.isNull()) throw EInvalidGraphic(std::string(kInvalidBitmapText));
  auto graphic = std::make_unique<QtGraphic>(std::move(image));
  graphic->SetOriginal("dib", std::move(dib));
  return graphic;
}

void QtGraphic::Draw(Bitmap& canvas, const TRect& rect) const {
  if (rect.IsEmpty() || image_.isNull()) return;
  // Scaled to the full rectangle first and clipped afterwards, so a partly hidden picture keeps
  // its proportions. With rect.Left = -10, canvas column 0 shows scaled column 10.
  const QImage scaled = image_.scaled(rect.Width(), rect.Height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  const int top = std::max(rect.Top, 0);
  const int bottom = std::min(rect.Bottom, canvas.Height());
  const int left = std::max(rect.Left, 0);
  const int right = std::min(rect.Right, canvas.Width());
  for (int y = top; y < bottom; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(scaled.constScanLine(y - rect.Top));
    for (int x = left; x < right; ++x) {
      const QRgb pixel = line[x - rect.Left];
      const int alpha = qAlpha(pixel);
      if (alpha == 0) continue;
      const TColor back = canvas.Pixel(x, y);
      const auto mix = [alpha](int front, int background) {
        // Adding 255 keeps the ends exact although the division is by 256: alpha 255 and front 100
        // give 25755 / 256 = 100. Alpha 128 with 200 over 100 gives 38555 / 256 = 150.
        return (alpha * front + (255 - alpha) * background + 255) / 256;
      };
      canvas.SetPixel(x, y,
                      RGBColor(mix(qRed(pixel), GetRValue(back)), mix(qGreen(pixel), GetGValue(back)),
                               mix(qBlue(pixel), GetBValue(back))));
    }
  }
}

}  // namespace pictures
