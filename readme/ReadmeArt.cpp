// Draws the two pictures that ship beside the program:
//   - the Readme's picture: a short page laid out and painted by the program's own layout
//     and painter, exactly as an export paints it, shown cut into a grid of tiles, the tiles
//     apart with their file-name endings, and the first tile on a phone's screen;
//   - "default.bmp", which stands in for the pictures of an RVF file saved without them.
//
//   readme-art PAGE.rtf TILES.png DEFAULT.bmp
//
// Everything is drawn from code and the page from PAGE.rtf, so the pictures are rebuilt,
// never edited as binaries.

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

#include "richdoc/model/TRVDocument.h"
#include "richdoc/paint/TRVPainter.h"
#include "richdoc/model/TRVStyle.h"
#include "rtf/builder/RVDocumentFiles.h"

namespace {

// The page is cut into kColumns x kRows tiles of kTileWidth x kTileHeight pixels.
constexpr int kColumns = 2;
constexpr int kRows = 2;
constexpr int kTileWidth = 60;
constexpr int kTileHeight = 80;
constexpr int kPageWidth = kColumns * kTileWidth;
constexpr int kPageHeight = kRows * kTileHeight;

constexpr int kMargin = 8;
constexpr int kArrowWidth = 26;
constexpr int kTileGap = 6;
constexpr int kLabelHeight = 12;
constexpr int kPhoneWidth = 84;
constexpr int kPhoneHeight = 176;
constexpr int kScreenTop = 20;

const QColor kInk(0x33, 0x33, 0x33);
const QColor kCut(0xC0, 0x00, 0x00);
const QColor kPhoneBody(0x3A, 0x3F, 0x4A);
const QColor kPhoneKey(0x8A, 0x90, 0x9C);

QImage RenderPage(const QString& rtfFile, QString& error) {
  richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault();
  richdoc::TRVDocument doc(&style);
  const rtf::TDocLoadResult loaded = rtf::LoadDocument(doc, rtfFile, rtf::TDocFormat::RTF);
  if (!loaded.Ok) {
    error = loaded.Error;
    return {};
  }
  doc.PageWidth(kPageWidth);
  doc.Format(kPageWidth);
  QImage page(kPageWidth, kPageHeight, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  richdoc::TRVPainter::Paint(doc, painter, page.rect(), {});
  return page;
}

void DrawArrow(QPainter& p, int left, int midY) {
  p.setPen(QPen(kInk, 2));
  p.drawLine(left + 4, midY, left + kArrowWidth - 6, midY);
  QPainterPath head;
  head.moveTo(left + kArrowWidth - 2, midY);
  head.lineTo(left + kArrowWidth - 9, midY - 5);
  head.lineTo(left + kArrowWidth - 9, midY + 5);
  head.closeSubpath();
  p.fillPath(head, kInk);
}

// The page with dashed cuts where the tiles meet.
void DrawCutPage(QPainter& p, const QImage& page, int left, int top) {
  p.drawImage(left, top, page);
  p.setPen(QPen(kCut, 1, Qt::DashLine));
  for (int c = 1; c < kColumns; ++c) p.drawLine(left + c * kTileWidth, top, left + c * kTileWidth, top + kPageHeight - 1);
  for (int r = 1; r < kRows; ++r) p.drawLine(left, top + r * kTileHeight, left + kPageWidth - 1, top + r * kTileHeight);
  p.setPen(QPen(kInk, 1));
  p.drawRect(left - 1, top - 1, kPageWidth + 1, kPageHeight + 1);
}

// The tiles apart, each with the end of its file name ("_0102": row 1, column 2).
void DrawTiles(QPainter& p, const QImage& page, int left, int top) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(9);
  p.setFont(font);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const int x = left + c * (kTileWidth + kTileGap);
      const int y = top + r * (kTileHeight + kTileGap + kLabelHeight);
      p.drawImage(x, y, page.copy(c * kTileWidth, r * kTileHeight, kTileWidth, kTileHeight));
      p.setPen(QPen(kInk, 1));
      p.drawRect(x - 1, y - 1, kTileWidth + 1, kTileHeight + 1);
      const QString name = QStringLiteral("_%1%2.png").arg(r + 1, 2, 10, QLatin1Char('0')).arg(c + 1, 2, 10, QLatin1Char('0'));
      p.drawText(QRect(x, y + kTileHeight + 1, kTileWidth, kLabelHeight), Qt::AlignCenter, name);
    }
  }
}

// A phone of the keypad kind, its screen showing the first tile.
void DrawPhone(QPainter& p, const QImage& page, int left, int top) {
  p.setPen(Qt::NoPen);
  p.setBrush(kPhoneBody);
  p.drawRoundedRect(QRect(left, top, kPhoneWidth, kPhoneHeight), 12, 12);
  const int screenLeft = left + (kPhoneWidth - kTileWidth) / 2;
  const int screenTop = top + kScreenTop;
  p.drawImage(screenLeft, screenTop, page.copy(0, 0, kTileWidth, kTileHeight));
  p.setBrush(kPhoneKey);
  p.drawRoundedRect(QRect(left + kPhoneWidth / 2 - 10, top + 7, 20, 4), 2, 2);  // earpiece
  constexpr int keyWidth = 16;
  constexpr int keyHeight = 9;
  constexpr int keyGap = 5;
  const int keysLeft = left + (kPhoneWidth - 3 * keyWidth - 2 * keyGap) / 2;
  const int keysTop = screenTop + kTileHeight + 12;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 3; ++col) {
      p.drawRoundedRect(QRect(keysLeft + col * (keyWidth + keyGap), keysTop + row * (keyHeight + keyGap), keyWidth, keyHeight),
                        3, 3);
    }
  }
}

QImage ReadmePicture(const QImage& page) {
  const int tilesWidth = kColumns * kTileWidth + (kColumns - 1) * kTileGap;
  const int tilesHeight = kRows * (kTileHeight + kLabelHeight) + (kRows - 1) * kTileGap;
  const int width = 2 * kMargin + kPageWidth + tilesWidth + kPhoneWidth + 2 * kArrowWidth;
  const int height = 2 * kMargin + std::max({kPageHeight, tilesHeight, kPhoneHeight});
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const int midY = height / 2;
  int x = kMargin;
  DrawCutPage(p, page, x, midY - kPageHeight / 2);
  x += kPageWidth;
  DrawArrow(p, x, midY);
  x += kArrowWidth;
  DrawTiles(p, page, x, midY - tilesHeight / 2);
  x += tilesWidth;
  DrawArrow(p, x, midY);
  x += kArrowWidth;
  DrawPhone(p, page, x, midY - kPhoneHeight / 2);
  return picture;
}

// A framed landscape, the usual sign for "a picture belongs here".
QImage DefaultPicture() {
  constexpr int kSize = 48;
  QImage picture(kSize, kSize, QImage::Format_RGB888);
  picture.fill(QColor(0xF2, 0xF2, 0xF2));
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const QRect inner(6, 8, kSize - 12, kSize - 16);
  p.fillRect(inner, QColor(0xCF, 0xE3, 0xF5));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xF0, 0xC0, 0x20));
  p.drawEllipse(QPoint(inner.right() - 8, inner.top() + 8), 4, 4);
  QPainterPath hills;
  hills.moveTo(inner.left(), inner.bottom() + 1);
  hills.lineTo(inner.left() + 12, inner.top() + 12);
  hills.lineTo(inner.left() + 20, inner.top() + 20);
  hills.lineTo(inner.left() + 26, inner.top() + 15);
  hills.lineTo(inner.right() + 1, inner.bottom() + 1);
  hills.closeSubpath();
  p.fillPath(hills, QColor(0x4C, 0x8C, 0x4A));
  p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(inner.adjusted(0, 0, 0, 0));
  p.drawRect(0, 0, kSize - 1, kSize - 1);
  return picture;
}

int Fail(const QString& message) {
  std::fprintf(stderr, "readme-art: %s\n", qPrintable(message));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("Usage: readme-art PAGE.rtf TILES.png DEFAULT.bmp\n", stderr);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString pageFile = QString::fromLocal8Bit(argv[1]);
  const QString tilesFile = QString::fromLocal8Bit(argv[2]);
  const QString defaultFile = QString::fromLocal8Bit(argv[3]);
  QString error;
  const QImage page = RenderPage(pageFile, error);
  if (page.isNull()) return Fail(error);
  if (!ReadmePicture(page).save(tilesFile, "PNG")) return Fail(QStringLiteral("cannot write ") + tilesFile);
  if (!DefaultPicture().save(defaultFile, "BMP")) return Fail(QStringLiteral("cannot write ") + defaultFile);
  return 0;
}
