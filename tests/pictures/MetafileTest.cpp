// The metafile player: what WMF and EMF records draw, where, and that damaged records are
// passed over.
#include <gtest/gtest.h>

#include "PictureTestSupport.h"

#include <QImage>
#include <QPainter>

#include "pictures/Dib.h"
#include "pictures/Metafile.h"
#include "pictures/PictureFormats.h"
#include "pictures/MetafileBuilder.h"
#include "pictures/MetafilePlayer.h"

namespace {

using namespace pictures;
using namespace pictures::test;

// Colours have red in the low byte. WMF records carry them as two 16-bit words, low word first,
// hence the "& 0xFFFF" and ">> 16" pairs below.
constexpr int kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;


// A 100 × 50 window: a red filled rectangle on the left half, a blue ellipse on the right.
std::vector<std::uint8_t> ShapesWmf() {
  WmfWriter w;
  // WMF records hold their parameters last one first, so y comes before x and bottom before left.
  // New objects take the lowest free slot: the brush gets 0 and the pen 1, and after the delete
  // the blue brush gets 0 again. The null pen keeps outlines out of the probed pixels.
  w.Record(0x020B, {0, 0})             // SETWINDOWORG y, x
      .Record(0x020C, {50, 100})       // SETWINDOWEXT y, x
      .Record(0x02FC, {0, kRed & 0xFFFF, kRed >> 16, 0})  // CREATEBRUSHINDIRECT solid red → object 0
      .Record(0x02FA, {5, 0, 0, 0, 0})                    // CREATEPENINDIRECT null pen → object 1
      .Record(0x012D, {0})
      .Record(0x012D, {1})
      .Record(0x041B, {50, 50, 0, 0})  // RECTANGLE bottom, right, top, left
      .Record(0x01F0, {0})             // DELETEOBJECT 0: the next brush takes slot 0
      .Record(0x02FC, {0, kBlue & 0xFFFF, kBlue >> 16, 0})
      .Record(0x012D, {0})
      .Record(0x0418, {50, 100, 0, 50});  // ELLIPSE
  return w.Finish();
}

TEST(Metafile, WmfShapesFillTheirPlacesOfTheWindowAtAnySize) {
  const auto picture = TMetafile::FromWmf(ShapesWmf(), {8, 2540, 1270});
  EXPECT_EQ(picture->Width(), 96) << "2540 hundredths of a millimetre are an inch";
  EXPECT_EQ(picture->Height(), 48);
  EXPECT_EQ(picture->FormatName(), "wmf");
  // The sizes keep the window's 2:1 shape, so each probe below falls on the same part of the
  // drawing. At 100 x 50 they are (25, 25) in the rectangle, (75, 25) at the ellipse's centre and
  // (52, 1) in the corner of its box, outside the curve.
  for (const QSize size : {QSize(100, 50), QSize(200, 100), QSize(40, 20)}) {
    const QImage image = Render(*picture, size.width(), size.height());
    const int w = size.width(), h = size.height();
    EXPECT_TRUE(Near(image.pixel(w / 4, h / 2), Qt::red)) << w;
    EXPECT_TRUE(Near(image.pixel(3 * w / 4, h / 2), Qt::blue)) << w;
    EXPECT_TRUE(Near(image.pixel(w / 2 + 2, 1), Qt::white)) << "outside the ellipse, " << w;
  }
}

TEST(Metafile, WmfTextIsDrawnAtItsAlignmentInTheTextColour) {
  WmfWriter w;
  // The window is 200 wide and 100 high, and it is rendered at that size, so one logical unit is
  // one pixel.
  w.Record(0x020B, {0, 0}).Record(0x020C, {100, 200});
  std::vector<std::uint8_t> font(50, 0);  // LOGFONT: height −40, Arial
  // The height is a little-endian 16-bit number: -40 is 0xFFD8, stored as 0xD8, 0xFF.
  font[0] = static_cast<std::uint8_t>(-40 & 0xFF);
  font[1] = 0xFF;
  const char face[] = "Arial";
  // The face name starts at byte 18, after the fixed fields; the zeros that fill the rest of the
  // buffer end it.
  std::copy(face, face + 5, font.begin() + 18);
  // The object must be selected, and colour, background mode and alignment set, before TEXTOUT,
  // which draws with the state it finds. Its tail holds the four letters, then y = 10 and x = 100
  // as 16-bit values.
  w.Record(0x02FB, {}, font)
      .Record(0x012D, {0})
      .Record(0x0209, {kGreen & 0xFFFF, kGreen >> 16})  // SETTEXTCOLOR
      .Record(0x0102, {1})                               // SETBKMODE transparent
      .Record(0x012E, {6})                               // TA_CENTER | TA_TOP
      .Record(0x0521, {4}, {'H', 'H', 'H', 'H', 10, 0, 100, 0});  // TEXTOUT: count, text, y, x
  const auto picture = TMetafile::FromWmf(w.Finish(), {8, 0, 0});
  const QImage image = Render(*picture, 200, 100);
  // The limits start crossed over, left at 200 and right at 0, so the first green pixel sets both.
  // The colour tests below leave out the pale pixels at the letters' smoothed edges.
  int green = 0, left = 200, right = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x)
      if (Near(image.pixel(x, y), Qt::green, 90) && qGreen(image.pixel(x, y)) > 150 && qRed(image.pixel(x, y)) < 120) {
        ++green;
        left = std::min(left, x);
        right = std::max(right, x);
      }
  // This count is needed beside the next check: with no green at all, left and right would keep
  // 200 and 0, whose middle is also 100.
  EXPECT_GT(green, 50);
  EXPECT_NEAR((left + right) / 2, 100, 4) << "centred on x = 100";
}

TEST(Metafile, EmfMappingClipSaveRestoreAndBitmaps) {
  EmfWriter e(2540, 2540);  // 96 × 96 pixels
  const auto dib = SolidRowsDib(2, {kGreen, kGreen});
  // The order matters. The clip lies between save and restore, so it limits the rectangle but not
  // the bitmap. The mapping changes after the rectangle, whose coordinates are therefore pixels.
  // The bitmap's 5 logical units from (5, 5) become 48 pixels from (48, 48). In SELECTOBJECT the
  // high bit means a stock object instead of a table index. STRETCHDIBITS has 8 + 18 * 4 = 80
  // bytes before its tail, so the DIB header is at 80 and its bits, 40 bytes later, at 120.
  e.Record(39, {1, 0, kRed, 0})       // CREATEBRUSHINDIRECT #1 solid red
      .Record(37, {1})                 // SELECTOBJECT
      .Record(37, {0x80000008})        // NULL_PEN
      .Record(33, {})                  // SAVEDC
      .Record(30, {0, 0, 48, 96})      // INTERSECTCLIPRECT: the left half only
      .Record(43, {0, 0, 96, 48})      // RECTANGLE over the top half
      .Record(34, {-1})                // RESTOREDC: the clip is gone again
      .Record(17, {8})                 // SETMAPMODE anisotropic
      .Record(9, {10, 10})             // window 10 × 10 …
      .Record(11, {96, 96})            // … onto 96 × 96 pixels
      .Record(81, {0, 0, 0, 0, 5, 5, 0, 0, 2, 2, 80, 40, 120, static_cast<std::int64_t>(dib.size() - 40), 0,
                   0x00CC0020, 5, 5},
              dib);                    // STRETCHDIBITS: logical (5,5)-(10,10), the bottom-right quarter
  const auto picture = TMetafile::FromEmf(e.Finish());
  EXPECT_EQ(picture->Width(), 96);
  EXPECT_FALSE(picture->SingleBitmap()) << "it draws a rectangle too";
  const QImage image = Render(*picture, 96, 96);
  // One probe for each quarter: red at the top left, the clipped part at the top right, the bitmap
  // at the bottom right, and nothing at the bottom left.
  EXPECT_TRUE(Near(image.pixel(20, 20), Qt::red));
  EXPECT_TRUE(Near(image.pixel(70, 20), Qt::white)) << "clipped away";
  EXPECT_TRUE(Near(image.pixel(70, 70), Qt::green)) << "the bitmap through the window mapping";
  EXPECT_TRUE(Near(image.pixel(20, 70), Qt::white));
}

TEST(Metafile, SingleBitmapIsFoundOnlyAmongSetUpRecords) {
  const auto dib = SolidRowsDib(3, {kBlue, kRed});
  // Adds one record that stretches the 3 x 2 bitmap to 30 x 20. The offsets 80 and 120 count from
  // the start of the record, so they hold wherever it lands in the file.
  const auto stretch = [&](EmfWriter& e) {
    e.Record(81, {0, 0, 0, 0, 0, 0, 0, 0, 3, 2, 80, 40, 120, static_cast<std::int64_t>(dib.size() - 40), 0,
                  0x00CC0020, 30, 20},
             dib);
  };
  EmfWriter one(100, 100);
  // These two records only set state. They draw nothing, so the picture still counts as a single
  // bitmap.
  one.Record(17, {8}).Record(25, {0});
  stretch(one);
  const auto bitmap = TMetafile::FromEmf(one.Finish())->SingleBitmap();
  ASSERT_TRUE(bitmap);
  // The bitmap comes back in its own 3 x 2 size, not the 30 x 20 it is drawn at.
  EXPECT_EQ(bitmap->size(), QSize(3, 2));
  // The DIB is stored bottom row first, so a decoder that did not turn it over would give red
  // here.
  EXPECT_TRUE(Near(bitmap->pixel(0, 0), Qt::blue)) << "top row first";

  EmfWriter two(100, 100);
  // Two bitmaps are no longer a single one, even when they are identical and cover each other.
  stretch(two);
  stretch(two);
  EXPECT_FALSE(TMetafile::FromEmf(two.Finish())->SingleBitmap());

  WmfWriter wmf;
  std::vector<std::uint8_t> tail = dib;
  // The raster operation is split into words, low one first. Source height and width (2, 3) come
  // before the destination's (20, 30), and the DIB follows the parameters directly.
  wmf.Record(0x020C, {20, 30}).Record(0x0F43, {0x0020, 0x00CC, 0, 2, 3, 0, 0, 20, 30, 0, 0}, tail);
  const auto fromWmf = TMetafile::FromWmf(wmf.Finish())->SingleBitmap();
  ASSERT_TRUE(fromWmf);
  EXPECT_EQ(fromWmf->size(), QSize(3, 2));
}

TEST(Metafile, DamagedRecordsAreSkippedAndBadHeadersRefused) {
  EmfWriter e(2540, 2540);
  // The three bad records keep correct sizes of their own; only the counts and offsets inside them
  // point outside. The player can therefore step over each one and must still reach the final
  // rectangle, filled with the blue brush selected before them.
  e.Record(39, {1, 0, kBlue, 0})
      .Record(37, {1})
      .Record(3, {0, 0, 0, 0, 1000000})   // POLYGON claiming a million points it does not hold
      .Record(84, {0, 0, 0, 0, 1, 0, 0, 0, 0, 500, 4000, 0, 0, 0, 0, 0, 0})  // text far outside itself
      .Record(81, {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 9000, 40, 9100, 12, 0, 0x00CC0020, 5, 5})
      .Record(43, {10, 10, 50, 50});       // still drawn
  const auto picture = TMetafile::FromEmf(e.Finish());
  const QImage image = Render(*picture, 96, 96);
  EXPECT_TRUE(Near(image.pixel(30, 30), Qt::blue));

  EXPECT_THROW(TMetafile::FromEmf({1, 2, 3}), EInvalidGraphic);
  // Forty zero bytes are longer than the 18-byte WMF header, so it is the content that gets
  // refused, not the length.
  EXPECT_THROW(TMetafile::FromWmf(std::vector<std::uint8_t>(40, 0)), EInvalidGraphic);
  // A record whose size runs past the end stops the playback without harm.
  auto wmf = ShapesWmf();
  // The header takes 18 bytes, so bytes 18 and 19 are the low half of the first record's size. It
  // becomes 65535 words, about 128 KB, in a file far smaller than that.
  wmf[18] = 0xFF;
  wmf[19] = 0xFF;
  EXPECT_NO_THROW(Render(*TMetafile::FromWmf(wmf), 50, 50));
}

// A red rectangle (left, top)-(right, bottom) on no window at all.
std::vector<std::uint8_t> WindowlessRectangle(int left, int top, int right, int bottom) {
  WmfWriter w;
  w.Record(0x02FC, {0, kRed & 0xFFFF, kRed >> 16, 0})
      .Record(0x02FA, {5, 0, 0, 0, 0})
      .Record(0x012D, {0})
      .Record(0x012D, {1})
      .Record(0x041B, {bottom, right, top, left});
  return w.Finish();
}

TEST(Metafile, WmfWithoutWindowTakesItsSizeFromHeaderPictOrWhatItDraws) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    MetafilePict pict;
    QSize size;
  };
  // Each case must come to 154 x 28 pixels at 96 per inch: 4075 * 96 / 2540 is about 154 and 741 *
  // 96 / 2540 about 28, while 2310 * 96 / 1440 is exactly 154 and 420 * 96 / 1440 exactly 28. The
  // second case shows that the picture's origin moves with the drawing.
  const Case cases[] = {
      {"the records' bounds", WindowlessRectangle(0, 0, 154, 28), {8, 0, 0}, {154, 28}},
      {"the records' bounds away from the origin", WindowlessRectangle(1000, 2000, 1154, 2028), {8, 0, 0}, {154, 28}},
      {"picw/pich (0.01 mm)", WindowlessRectangle(0, 0, 154, 28), {8, 4075, 741}, {154, 28}},
      {"the placeable header (1440 units an inch)",
       Placeable(WindowlessRectangle(0, 0, 2310, 420), 0, 0, 2310, 420, 1440), {8, 0, 0}, {154, 28}},
  };
  for (const Case& c : cases) {
    const auto picture = TMetafile::FromWmf(c.bytes, c.pict);
    EXPECT_EQ(QSize(picture->Width(), picture->Height()), c.size) << c.what;
    const QImage image = Render(*picture, c.size.width(), c.size.height());
    // Probes one pixel inside two opposite corners; both are red only if the rectangle is placed
    // and scaled to fill the whole picture.
    for (const QPoint corner : {QPoint(1, 1), QPoint(c.size.width() - 2, c.size.height() - 2)})
      EXPECT_TRUE(Near(image.pixel(corner), Qt::red))
          << c.what << ": the rectangle fills the picture at " << corner.x() << "," << corner.y()
          << " (it used to fill a 100 x 100 window's corner)";
  }
}

TEST(Metafile, DrawingOutsideTheWindowIsClippedToThePicturesBox) {
  WmfWriter w;
  w.Record(0x020B, {0, 0}).Record(0x020C, {100, 100});
  // The rectangle reaches 200 units past the window on each side. Drawn at half scale from (25,
  // 25), it would run from -75 to 175 and cover the whole image if nothing clipped it.
  w.Record(0x02FC, {0, kRed & 0xFFFF, kRed >> 16, 0}).Record(0x012D, {0}).Record(0x041B, {300, 300, -200, -200});
  const auto picture = TMetafile::FromWmf(w.Finish(), {8, 0, 0});
  QImage image(100, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The inner block ends the painter before the image's pixels are read.
    QPainter painter(&image);
    picture->Paint(painter, QRectF(25, 25, 50, 50));
  }
  EXPECT_TRUE(Near(image.pixel(50, 50), Qt::red));
  EXPECT_TRUE(Near(image.pixel(10, 10), Qt::white)) << "the text beside the picture is not covered";
  EXPECT_TRUE(Near(image.pixel(90, 90), Qt::white));
}

// The object table is as large as the header says; what does not fit is refused, and the
// player stops after its record budget.
TEST(Metafile, ObjectsBeyondTheTableAndRecordsBeyondTheBudgetAreRefused) {
  WmfWriter wmf(1);
  // The refused blue brush gets no slot, so selecting index 1 finds nothing and the red brush from
  // slot 0 stays in use.
  wmf.Record(0x02FC, {0, kRed & 0xFFFF, kRed >> 16, 0})    // slot 0
      .Record(0x02FC, {0, kBlue & 0xFFFF, kBlue >> 16, 0})  // no slot left
      .Record(0x012D, {0})
      .Record(0x012D, {1})
      .Record(0x041B, {50, 50, 0, 0});
  EXPECT_TRUE(Near(Render(*TMetafile::FromWmf(wmf.Finish(), {8, 0, 0}), 50, 50).pixel(25, 25), Qt::red))
      << "the second brush had no slot in a table of one";

  EmfWriter emf(2540, 2540, 2);
  // Creating and selecting index 5 must both be ignored, which leaves brush 1 selected for the
  // rectangle.
  emf.Record(39, {1, 0, kRed, 0}).Record(39, {5, 0, kBlue, 0}).Record(37, {1}).Record(37, {5})
      .Record(43, {10, 10, 50, 50});
  EXPECT_TRUE(Near(Render(*TMetafile::FromEmf(emf.Finish()), 96, 96).pixel(30, 30), Qt::red))
      << "index 5 lies beyond a table of two";

  WmfWriter longWmf;
  longWmf.Record(0x020C, {50, 50}).Record(0x02FC, {0, kRed & 0xFFFF, kRed >> 16, 0}).Record(0x012D, {0});
  // Starts at 3 because three records are already written. After the loop there are exactly
  // kMaxMetafileRecords of them, so the rectangle is the first past the budget. The filler sets
  // the text colour and draws nothing.
  for (std::size_t i = 3; i < metafile::kMaxMetafileRecords; ++i) longWmf.Record(0x0209, {0, 0});
  longWmf.Record(0x041B, {50, 50, 0, 0});
  EXPECT_TRUE(Near(Render(*TMetafile::FromWmf(longWmf.Finish(), {8, 0, 0}), 50, 50).pixel(25, 25), Qt::white))
      << "the rectangle lies beyond the record budget";
}

// An escapement of INT_MIN used to be negated as an int.
TEST(Metafile, EmfTextAtAnyEscapementIsDrawn) {
  // Escapement is in tenths of a degree. Less its full turns, the smallest int is -84.8 degrees
  // and the largest 84.7, so the text runs steeply down or up from its start.
  for (const std::int64_t escapement : {std::int64_t{0}, std::int64_t{-2147483647 - 1}, std::int64_t{2147483647}}) {
    EmfWriter e(2540, 2540);
    // The name is UTF-16, low byte first, so letters go to the even offsets and the zeros left
    // over end it.
    std::vector<std::uint8_t> face(64, 0);
    face[0] = 'A';
    face[2] = 'r';
    face[4] = 'i';
    face[6] = 'a';
    face[8] = 'l';
    // EXTCREATEFONTINDIRECTW #1: height −40, escapement, weight 700
    e.Record(82, {1, -40, 0, escapement, 0, 700, 0, 0}, face).Record(37, {1}).Record(18, {1});
    // EXTTEXTOUTW at (20, 60) baseline-aligned, "HH"
    e.Record(22, {24});
    // The string offset, 76, is the 8-byte record head plus 17 values of 4 bytes, which is where
    // the tail begins.
    e.Record(84, {0, 0, 0, 0, 1, 0, 0, 20, 60, 2, 76, 0, 0, 0, 0, 0, 0}, {'H', 0, 'H', 0});
    const QImage image = Render(*TMetafile::FromEmf(e.Finish()), 96, 96);
    // Counts dark pixels anywhere in the image, since the place of the letters changes with the
    // angle.
    int ink = 0;
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 96; ++x) ink += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(ink, 20) << "escapement " << escapement;
  }
}

TEST(Dib, DecodesPackedBitmapsAndDeviceDependentBits) {
  // The rows are given top first but stored bottom first, so red at y = 0 and green at y = 1 show
  // that the decoder turns them over.
  const QImage image = DecodePackedDib(SolidRowsDib(3, {kRed, kGreen}));
  ASSERT_EQ(image.size(), QSize(3, 2));
  EXPECT_EQ(image.pixel(2, 0), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(0, 1), qRgb(0, 255, 0));
  // Ten bytes cannot hold the 40-byte header. Unlike the metafile readers above, this reports
  // failure with a null image, not an exception.
  EXPECT_TRUE(DecodePackedDib(std::vector<std::uint8_t>(10, 0)).isNull());
  auto huge = SolidRowsDib(1, {0});
  // Bytes 4 to 7 of the header are the width, low byte first, here 0x0FFFFFFF, while the data
  // holds a single pixel.
  huge[4] = 0xFF;
  huge[5] = 0xFF;
  huge[6] = 0xFF;
  huge[7] = 0x0F;  // 268 million pixels wide
  EXPECT_TRUE(DecodePackedDib(huge).isNull());

  // The highest bit is the leftmost pixel and a set bit is white: 0xA0 starts 101, so white,
  // black, white; 0x40 starts 010, so only the middle pixel is white.
  const std::vector<std::uint8_t> mono = {0xA0, 0x00, 0x40, 0x00};  // 3 × 2, rows of 2 bytes
  const QImage ddb = DecodeDdb(mono, 3, 2, 2, 1, 1);
  ASSERT_EQ(ddb.size(), QSize(3, 2));
  EXPECT_EQ(ddb.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(ddb.pixel(1, 0), qRgb(0, 0, 0));
  EXPECT_EQ(ddb.pixel(1, 1), qRgb(255, 255, 255));
  // Three rows of 2 bytes need 6 bytes, and there are only 4.
  EXPECT_TRUE(DecodeDdb(mono, 3, 3, 2, 1, 1).isNull()) << "too short";
}

}  // namespace
