// The QuickDraw picture player: where shapes, text and bitmaps of version 1 and 2 pictures
// land, what clips them, and that unknown or damaged data is passed over.
#include <gtest/gtest.h>

#include "PictureTestSupport.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <QImage>
#include <QPainter>

#include "pictures/Pict.h"
#include "pictures/PictBuilder.h"
#include "pictures/PictPlayer.h"
#include "pictures/PictureFormats.h"

namespace {

using namespace pictures;
using pictures::test::Near;
using pictures::test::PictWriter;
using pictures::test::Render;


// One pixel to look at and the colour expected there. Near compares it with its default tolerance
// of 40 per channel, so probes sit away from edges where blending would shift the colour further.
struct Probe {
  QPoint at;
  QColor color;
};

// Opcodes of both versions; every picture is framed (0, 0)-(100, 100) and shown at 100 x
// 100 pixels, so picture coordinates are pixels.
TEST(Pict, ShapesLinesClipsAndPatternsLandInTheirPlaces) {
  // The PictWriter constructor has already written the header when ops runs, and Finish adds the
  // end opcode, so ops appends just the opcodes between them.
  struct Case {
    const char* what;
    int version;
    std::function<void(PictWriter&)> ops;
    std::vector<Probe> probes;
    // Null keeps the plain version 2 header. PictWriter ignores a source box for version 1,
    // because its constructor returns before reading it.
    const int* source = nullptr;
  };
  // At 288 units per inch, 400 units are 100 points, so this box maps onto the 100 x 100 frame at
  // a quarter of its size: a rectangle from 200 to 400 lands on 50 to 100.
  static const int kFourTimes[] = {0, 0, 400, 400};
  const Case cases[] = {
      {"paintRect in the RGB foreground", 2,
       [](PictWriter& p) { p.Rgb(0x1A, 255, 0, 0).Op(0x31).Rect(10, 10, 40, 40); },
       {{{25, 25}, Qt::red}, {{60, 60}, Qt::white}}},
      {"frameRect with a 3 x 3 pen lies inside the rectangle", 1,
       [](PictWriter& p) { p.Op(0x07).Point(3, 3).Op(0x30).Rect(10, 10, 90, 90); },
       {{{11, 50}, Qt::black}, {{88, 50}, Qt::black}, {{50, 50}, Qt::white}, {{7, 50}, Qt::white}}},
      {"paintOval", 2, [](PictWriter& p) { p.Op(0x51).Rect(0, 0, 100, 100); },
       {{{50, 50}, Qt::black}, {{4, 4}, Qt::white}}},
      {"paintRRect with a 40 x 40 corner oval", 2,
       [](PictWriter& p) { p.Op(0x0B).Point(40, 40).Op(0x41).Rect(0, 0, 100, 100); },
       {{{2, 2}, Qt::white}, {{50, 2}, Qt::black}}},
      {"paintArc from twelve o'clock a quarter clockwise", 1,
       [](PictWriter& p) { p.Op(0x61).Rect(0, 0, 100, 100).I16(0).I16(90); },
       {{{75, 25}, Qt::black}, {{25, 25}, Qt::white}, {{75, 75}, Qt::white}}},
      {"paintPoly and paintSameRect", 2,
       [](PictWriter& p) {
         // The polygon's size word counts itself: 2 bytes, 8 for the bounding box and 4 for each
         // of three points make 22. The points are (v, h), so the triangle fills the upper left
         // half and leaves (70, 70) white.
         p.Op(0x71).U16(10 + 3 * 4).Rect(0, 0, 100, 100).Point(0, 0).Point(0, 100).Point(100, 0);
         p.Rgb(0x1A, 0, 0, 255).Op(0x31).Rect(90, 90, 100, 100).Op(0x39);
       },
       {{{20, 20}, Qt::black}, {{70, 70}, Qt::white}, {{95, 95}, Qt::blue}}},
      {"a line hangs below the pen's path", 2,
       [](PictWriter& p) { p.Op(0x07).Point(4, 4).Op(0x20).Point(50, 10).Point(50, 90); },
       {{{50, 52}, Qt::black}, {{50, 46}, Qt::white}, {{92, 52}, Qt::black}}},
      {"a rectangular clip", 2,
       [](PictWriter& p) { p.Op(0x01).U16(10).Rect(0, 0, 50, 50).Op(0x31).Rect(0, 0, 100, 100); },
       {{{25, 25}, Qt::black}, {{75, 75}, Qt::white}}},
      {"a clip region of two squares corner to corner", 2,
       [](PictWriter& p) {
         // The region's size also counts itself: 2 bytes, 8 for the bounds and 13 words of scan
         // line data make 36.
         p.Op(0x01).U16(36).Rect(0, 0, 100, 100);
         // Each scan line gives a y, then the x positions where inside and outside swap from that
         // y down, then 0x7FFF. From y 0 the span 0 to 50 is open.
         p.I16(0).I16(0).I16(50).I16(0x7FFF);
         // Swaps are relative to the line above: 0 closes the old span, 50 stays as a start and
         // 100 is a new end, which leaves 50 to 100 open.
         p.I16(50).I16(0).I16(100).I16(0x7FFF);
         // Swapping 50 and 100 again closes the last span, and the second 0x7FFF ends the region.
         p.I16(100).I16(50).I16(100).I16(0x7FFF).I16(0x7FFF);
         p.Op(0x31).Rect(0, 0, 100, 100);
       },
       {{{25, 25}, Qt::black}, {{75, 75}, Qt::black}, {{75, 25}, Qt::white}, {{25, 75}, Qt::white}}},
      {"fillRect with a checked pattern", 2,
       [](PictWriter& p) {
         p.Op(0x0A);
         // 0xAA sets the even columns and 0x55 the odd ones, so the eight rows alternate. Pixel
         // (10, 10) falls on row 2, column 2 of the pattern, a set bit, and its neighbour at
         // column 3 is clear.
         for (int i = 0; i < 4; ++i) p.U8(0xAA).U8(0x55);
         p.Op(0x34).Rect(0, 0, 100, 100);
       },
       {{{10, 10}, Qt::black}, {{11, 10}, Qt::white}, {{10, 11}, Qt::white}, {{11, 11}, Qt::black}}},
      {"the extended header's source box at 288 per inch", 2,
       [](PictWriter& p) { p.Op(0x31).Rect(200, 200, 400, 400); },
       {{{75, 75}, Qt::black}, {{25, 25}, Qt::white}},
       kFourTimes},
      {"reserved opcodes and comments are passed over by their length", 2,
       [](PictWriter& p) {
         p.Op(0x00A2).U16(4).U32(0xDEADBEEF);
         p.Op(0x0200).U32(0x01020304);
         // Three data bytes leave the size odd, so the next Op writes a padding byte that the
         // player has to skip as well. The rectangle at the end is drawn only if every skip stops
         // exactly at the next opcode.
         p.Op(0x8201).U32(3).U8(1).U8(2).U8(3);
         p.Op(0x00A1).U16(100).U16(3).U8(1).U8(2).U8(3);
         p.Op(0x00A0).U16(7);
         p.Op(0x31).Rect(0, 0, 100, 100);
       },
       {{{50, 50}, Qt::black}}},
  };
  for (const Case& c : cases) {
    PictWriter p(c.version, 0, 0, 100, 100, c.source);
    c.ops(p);
    const auto picture = TPictGraphic::FromBytes(p.Finish());
    const QImage image = Render(*picture, 100, 100);
    for (const Probe& probe : c.probes)
      EXPECT_TRUE(Near(image.pixel(probe.at), probe.color))
          << c.what << " at " << probe.at.x() << "," << probe.at.y() << ": " << std::hex << image.pixel(probe.at);
  }
}

// Where the ink of one colour lies.
QRect InkOf(const QImage& image, QColor color) {
  // Starts empty and stays so when no pixel matches, which the caller checks before using the
  // bounds.
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (Near(image.pixel(x, y), color, 100) && qGray(image.pixel(x, y)) < 200) box |= QRect(x, y, 1, 1);
  return box;
}

TEST(Pict, TextTakesItsFontSizeFaceAndPlace) {
  const auto text = [](int size) {
    PictWriter p(2, 0, 0, 100, 200);
    p.Op(0x03).I16(21).Op(0x0D).I16(size).Op(0x04).U8(1).Rgb(0x1A, 0, 0, 255);
    p.Op(0x28).Point(60, 10).Text("HH");
    // The offset byte counts from where the last text started, not from where it ended: 10 + 100
    // puts this H at 110.
    p.Op(0x29).U8(100).Text("H");  // 100 to the right of the last text
    return TPictGraphic::FromBytes(p.Finish());
  };
  const QRect small = InkOf(Render(*text(20), 200, 100), Qt::blue);
  ASSERT_FALSE(small.isEmpty());
  EXPECT_NEAR(small.left(), 11, 3) << "the text starts at its location";
  // QRect::bottom() is the last row inside the box, so ink standing on a baseline at 60 ends at
  // 59.
  EXPECT_NEAR(small.bottom(), 59, 2) << "on its baseline";
  EXPECT_NEAR(small.height(), 15, 3) << "capitals of a 20-unit font";
  EXPECT_GT(small.right(), 110) << "the DH text follows 100 units on";
  const QRect large = InkOf(Render(*text(40), 200, 100), Qt::blue);
  // The accepted range of 25 to 33 does not meet the 12 to 18 accepted for size 20, so a player
  // that ignored the size opcode would fail one of the two.
  EXPECT_NEAR(large.height(), 29, 4);
}

// A 16 x 2 bitmap shown in the whole 100 x 100 frame: the top row over the bottom one.
TEST(Pict, BitmapsPlainPackedAndDirect) {
  // Writes a pixel map's header from the row bytes on. The high bit of the row bytes marks it as a
  // pixel map rather than a 1-bit bitmap; the resolutions are 72 in 16.16 fixed point.
  const auto pixMap = [](PictWriter& p, int rowBytes, int packType, int pixelType, int pixelSize, int components) {
    p.U16(0x8000 | rowBytes).Rect(0, 0, 2, 16).U16(0).U16(packType).U32(0).U32(72u << 16).U32(72u << 16);
    p.U16(pixelType).U16(pixelSize).U16(components).U16(pixelSize == 32 ? 8 : pixelSize).U32(0).U32(0).U32(0);
  };
  // Source box, destination box and transfer mode 0, a plain copy. Two rows stretched over 100
  // pixels take 50 each, hence the probes at y 25 and 75.
  const auto rects = [](PictWriter& p) { p.Rect(0, 0, 2, 16).Rect(0, 0, 100, 100).U16(0); };
  struct Case {
    const char* what;
    std::function<void(PictWriter&)> ops;
    QColor top, bottom;
  };
  const Case cases[] = {
      {"BitsRect, 1 bit, unpacked",
       [&](PictWriter& p) {
         // Without the high bit in the row bytes this is a plain bitmap: no colour table follows,
         // and set bits are black.
         p.Op(0x90).U16(2).Rect(0, 0, 2, 16);
         rects(p);
         p.U16(0xFFFF).U16(0x0000);
       },
       Qt::black, Qt::white},
      {"PackBitsRect, 8 bits and a colour table",
       [&](PictWriter& p) {
         p.Op(0x98);
         pixMap(p, 16, 0, 0, 8, 1);
         // The table's size word is the number of entries less one, so 1 announces two. Each entry
         // is an index and three 16-bit components: 0 is red, 1 is blue.
         p.U32(0).U16(0).U16(1).U16(0).U16(0xFFFF).U16(0).U16(0).U16(1).U16(0).U16(0).U16(0xFFFF);
         rects(p);
         // The first byte is the packed row's length. 0xF1 is -15 as a signed byte, and PackBits
         // repeats the next byte 1 + 15 = 16 times.
         p.U8(2).U8(0xF1).U8(0);  // sixteen 0s: red
         p.U8(2).U8(0xF1).U8(1);  // sixteen 1s: blue
       },
       Qt::red, Qt::blue},
      {"DirectBitsRect, 32 bits as packed component planes",
       [&](PictWriter& p) {
         // Unlike 0x98, this opcode has a four-byte base address ahead of the row bytes.
         p.Op(0x9A).U32(0xFF);
         // Sixteen pixels of 4 bytes give 64 row bytes, yet with three components each packed row
         // holds only red, green and blue planes of 16 bytes.
         pixMap(p, 64, 4, 16, 32, 3);
         rects(p);
         for (const int v : {0, 255, 0}) p.U8(0xF1).U8(static_cast<std::uint8_t>(v));  // green
         // Three runs of 2 bytes were just appended, so the length 6 is inserted in front of them.
         p.data.insert(p.data.end() - 6, 6);  // the row's byte count goes first
         p.U8(6);
         for (const int v : {255, 0, 0}) p.U8(0xF1).U8(static_cast<std::uint8_t>(v));  // red
       },
       Qt::green, Qt::red},
  };
  for (const Case& c : cases) {
    PictWriter p(2, 0, 0, 100, 100);
    c.ops(p);
    const QImage image = Render(*TPictGraphic::FromBytes(p.Finish()), 100, 100);
    EXPECT_TRUE(Near(image.pixel(50, 25), c.top)) << c.what << std::hex << " " << image.pixel(50, 25);
    EXPECT_TRUE(Near(image.pixel(50, 75), c.bottom)) << c.what << std::hex << " " << image.pixel(50, 75);
  }
}

TEST(Pict, SizeFileHeaderAndDamage) {
  // The frame is in points: 72 x 36 becomes 96 x 48 pixels at 96 per inch, and the two rectangles
  // meet at x 48.
  PictWriter v1(1, 0, 0, 36, 72);
  v1.Op(0x31).Rect(0, 0, 36, 36).Op(0x31).Rect(0, 36, 36, 72);
  const auto bytes = v1.Finish();
  const auto picture = TPictGraphic::FromBytes(bytes);
  EXPECT_EQ(picture->Width(), 96) << "72 points are an inch";
  EXPECT_EQ(picture->Height(), 48);
  EXPECT_EQ(picture->FormatName(), "pict");

  std::vector<std::uint8_t> file(512, 0);
  file.insert(file.end(), bytes.begin(), bytes.end());
  const auto fromFile = GraphicFromBytes("pict", file);
  ASSERT_TRUE(fromFile);
  EXPECT_EQ(fromFile->Width(), 96) << "a PICT file's 512-byte header is passed over";
  EXPECT_TRUE(Near(Render(*fromFile, 96, 48).pixel(70, 24), Qt::black));

  // Cut in the second rectangle: the first is still drawn, nothing throws.
  const std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 5);
  // The 5 missing bytes are the end opcode and the last 4 of the second rectangle's 8 coordinate
  // bytes.
  const QImage image = Render(*TPictGraphic::FromBytes(cut), 96, 48);
  EXPECT_TRUE(Near(image.pixel(24, 24), Qt::black));
  EXPECT_TRUE(Near(image.pixel(70, 24), Qt::white));

  // After the opcode budget the rest is not drawn.
  PictWriter longPicture(2, 0, 0, 36, 72);
  // Opcode 0 does nothing and has no operands, so these use up the whole budget without drawing.
  for (std::size_t i = 0; i < pict::kMaxPictOpcodes; ++i) longPicture.Op(0x0000);
  longPicture.Op(0x31).Rect(0, 0, 36, 72);
  EXPECT_TRUE(Near(Render(*TPictGraphic::FromBytes(longPicture.Finish()), 96, 48).pixel(48, 24), Qt::white))
      << "the rectangle lies beyond the opcode budget";

  EXPECT_THROW(TPictGraphic::FromBytes({1, 2, 3}), EInvalidGraphic);
  EXPECT_THROW(TPictGraphic::FromBytes(PictWriter(2, 0, 0, 0, 100).Finish()), EInvalidGraphic) << "an empty frame";
  std::vector<std::uint8_t> noVersion = bytes;
  // Byte 10 follows the 2-byte size and the 8-byte frame. It holds the version opcode 0x11,
  // without which the data is refused.
  noVersion[10] = 0x12;
  EXPECT_THROW(TPictGraphic::FromBytes(noVersion), EInvalidGraphic);
}

// Every input that once crashed the fuzz target is played the way the target plays it.
TEST(Pict, InputsFoundByFuzzingPlayToTheEnd) {
  const std::filesystem::path folder = std::filesystem::path(LT_TEST_DATA_DIR) / "fuzz" / "pict_player";
  int played = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
      const auto picture = TPictGraphic::FromBytes(bytes);
      Render(*picture, 64, 48);
      // Counted only after Render returns. An exception other than EInvalidGraphic is not caught
      // here and fails the test.
      ++played;
    } catch (const EInvalidGraphic&) {
      ADD_FAILURE() << entry.path() << " is no longer read as a picture, so it tests nothing";
    }
  }
  // An empty folder would otherwise let the test pass without playing anything.
  EXPECT_GT(played, 0);
}

}  // namespace
