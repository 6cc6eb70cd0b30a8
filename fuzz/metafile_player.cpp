// Plays arbitrary bytes as a WMF and as an EMF (the first byte chooses, the rest is the
// file), at a small size, and looks for the single wrapped bitmap. Malformed records must be
// skipped: no crash, no read outside the data, no unbounded allocation.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <QImage>
#include <QPainter>

#include "pictures/Metafile.h"
#include "pictures/PictureFormats.h"
#include "FuzzGuiApplication.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::EnsureGuiApplication();
  if (size < 1) return 0;
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  try {
    std::unique_ptr<pictures::TMetafile> metafile;
    if (data[0] & 1) metafile = pictures::TMetafile::FromEmf(bytes);
    else metafile = pictures::TMetafile::FromWmf(bytes, {8, (data[0] >> 1) * 40, (data[0] >> 1) * 30});
    QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    metafile->Paint(painter, QRectF(0, 0, 64, 48));
    painter.end();
    (void)metafile->SingleBitmap();
  } catch (const pictures::EInvalidGraphic&) {
  }
  return 0;
}
