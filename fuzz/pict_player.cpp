// Plays arbitrary bytes as a QuickDraw picture (with and without the 512-byte file header)
// at a small size. Damaged opcodes must end the drawing cleanly: no crash, no read outside
// the data, no unbounded allocation.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <QImage>
#include <QPainter>

#include "pictures/Pict.h"
#include "pictures/PictureFormats.h"
#include "FuzzGuiApplication.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::EnsureGuiApplication();
  try {
    const auto picture = pictures::TPictGraphic::FromBytes(std::vector<std::uint8_t>(data, data + size));
    QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture->Paint(painter, QRectF(0, 0, 64, 48));
  } catch (const pictures::EInvalidGraphic&) {
  }
  return 0;
}
