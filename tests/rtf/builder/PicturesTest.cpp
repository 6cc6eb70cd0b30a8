// Pictures and hyperlinks from RTF: what the reader makes of \pict data and picture fields,
// and the items and link targets the builder puts into the document.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QBuffer>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <set>

#include "BuilderTestSupport.h"
#include "richdoc/files/RVRTFWriter.h"
#include "graphics/Bitmap.h"
#include "pictures/MetafileBuilder.h"
#include "pictures/PictBuilder.h"
#include "png/Stream.h"
#include "png/TPNGObject.h"
#include "richdoc/model/RVPictureItems.h"
#include "rtf/reader/RtfReader.h"

namespace {

using namespace rtf;
using pictures::test::WmfWriter;
using buildertest::DocFixture;

// Writes two lowercase digits per byte, the high half first. With lineEvery above zero a break
// goes in before each byte whose index is a multiple of it, CR LF and a blank taking turns: for
// 16, CR LF before byte 16 and a blank before byte 32. A break falls between bytes, never between
// the two digits of one.
std::string Hex(const std::vector<std::uint8_t>& bytes, std::size_t lineEvery = 0) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (lineEvery && i > 0 && i % lineEvery == 0) out += i % (2 * lineEvery) ? "\r\n" : " ";
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

// Gives the bytes of a small metafile for the tests to embed as hex. Those tests state the size in
// the RTF, with \picw and \pich or the goal keywords, and expect pixel sizes worked out from these
// keywords.
std::vector<std::uint8_t> RedSquareWmf() {
  WmfWriter w;
  w.Record(0x020C, {10, 10}).Record(0x02FC, {0, 0xFF, 0, 0}).Record(0x012D, {0}).Record(0x041B, {10, 10, 0, 0});
  return w.Finish();
}

// Fills a bitmap with one colour and encodes it with the program's own PNG class. Callers choose
// different sizes so that the width alone tells which picture was reported, such as 7 for a linked
// file and 2 for the field's result.
std::vector<std::uint8_t> PngBytes(int width, int height) {
  graphics::Bitmap bitmap(width, height, graphics::PixelFormat::pf24bit);
  bitmap.Fill(graphics::clBlue);
  png::TPNGObject image;
  image.Assign(bitmap);
  png::TMemoryStream stream;
  image.SaveToStream(stream);
  return stream.Bytes();
}

// A copy of what one OnNewPicture call was given, so a test can check it after the read has ended.
// An empty format means that no graphic came with the call; width and height then stay 0. For a
// field picture the type, the pixel sizes and the data keep their defaults and say nothing.
struct Reported {
  bool field = false;  // no TRVRTFPicture: a field picture
  TRVRTFPictureType type = rtf_pict_EMF;
  std::int32_t widthPx = 0, heightPx = 0;
  std::string format;
  int width = 0, height = 0;
  std::size_t dataSize = 0;
  std::vector<std::uint8_t> data;
};

// Runs the reader without a document and records its pictures in the order they are reported. The
// callback holds this object's address, so an instance must stay where it was constructed and not
// be copied or moved.
struct PictureReader {
  TRVRTFReader reader;
  std::vector<Reported> pictures;
  // The answer given to the reader for each picture. The callback looks at it on every call, so a
  // test may change it after construction but has to do so before Read.
  bool insert = true;
  PictureReader() {
    reader.OnNewPicture = [this](TRVRTFReader&, TRVRTFPicture* pic, std::shared_ptr<TGraphic> graphic,
                                 TRVRTFPosition, bool& inserted) {
      Reported r;
      r.field = pic == nullptr;
      if (pic) {
        r.type = pic->PicType;
        r.widthPx = pic->WidthPx;
        r.heightPx = pic->HeightPx;
        r.dataSize = pic->PicData.size();
        r.data = pic->PicData;
      }
      // The graphic is null when the picture data could not be decoded. The entry is still
      // recorded, which keeps the indexes in pictures in step with the pictures of the input.
      if (graphic) {
        r.format = graphic->FormatName();
        r.width = graphic->Width();
        r.height = graphic->Height();
      }
      pictures.push_back(r);
      // Tells the reader whether the picture was taken. On false it goes on to read the
      // \nonshppict copy that follows a \shppict.
      inserted = insert;
    };
  }
  TRVRTFErrorCode Read(const std::string& rtf) { return reader.ReadFromString(rtf); }
};

TEST(RtfPictures, MetafileSizeComesFromPicwAndTheGoalSizeWins) {
  // For this mapping mode \picw and \pich count hundredths of a millimetre: 2540 is one inch, 96
  // px, and 1270 is 48 px. Goal sizes are in twips, 1440 to the inch, so 2880 gives 192 px and 720
  // gives 48 px. The second picture has both kinds, and only its width differs between them, so
  // 192 shows that the goal was used.
  const std::string hex = Hex(RedSquareWmf());
  PictureReader r;
  ASSERT_EQ(r.Read("{\\rtf1{\\pict\\wmetafile8\\picw2540\\pich1270 " + hex + "}"
                   "{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal2880\\pichgoal720 " + hex + "}}"),
            rtf_ec_OK);
  ASSERT_EQ(r.pictures.size(), 2u);
  EXPECT_EQ(r.pictures[0].format, "wmf");
  EXPECT_EQ(r.pictures[0].widthPx, 96);
  EXPECT_EQ(r.pictures[0].heightPx, 48);
  EXPECT_EQ(r.pictures[1].widthPx, 192);
  EXPECT_EQ(r.pictures[1].heightPx, 48);
}

TEST(RtfPictures, EveryTypeIsDecodedAndHexMayHoldBlanksAndLineBreaks) {
  const std::vector<std::uint8_t> png = PngBytes(5, 3);
  const std::vector<std::uint8_t> dib = pictures::test::SolidRowsDib(4, {0xFF, 0xFF00});
  // Qt encodes this JPEG. The block ends the buffer's life before the bytes are copied out below.
  QByteArray jpeg;
  {
    QImage image(6, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
  }
  const std::vector<std::uint8_t> jpegBytes(jpeg.begin(), jpeg.end());
  // The frame is 72 units wide at 72 to the inch, which is one inch and so the 96 px expected
  // below.
  pictures::test::PictWriter pict(2, 0, 0, 36, 72);
  pict.Op(0x31).Rect(0, 0, 36, 36);
  PictureReader r;
  // The PNG and JPEG hex is broken up every 16 and 7 bytes to bring blanks and line breaks into
  // the data. The \wbitmap has two rows of two bytes, one bit per pixel: a0 starts with the pixels
  // 1 0 1 and 40 with 0 1 0, and the rest of each row is padding. The last \macpict holds two
  // bytes, too few for a picture.
  ASSERT_EQ(r.Read("{\\rtf1"
                   "{\\pict\\pngblip " + Hex(png, 16) + "}"
                   "{\\pict\\jpegblip " + Hex(jpegBytes, 7) + "}"
                   "{\\pict\\dibitmap0 " + Hex(dib) + "}"
                   "{\\pict\\wbitmap0\\picw3\\pich2\\wbmwidthbytes2\\wbmbitspixel1 a0004000}"
                   "{\\pict\\macpict " + Hex(pict.Finish()) + "}"
                   "{\\pict\\macpict 0102}"
                   "}"),
            rtf_ec_OK);
  ASSERT_EQ(r.pictures.size(), 6u);
  EXPECT_EQ(r.pictures[0].format, "png") << "\\pngblip used to be dropped";
  EXPECT_EQ(r.pictures[0].width, 5);
  EXPECT_EQ(r.pictures[1].format, "jpeg");
  EXPECT_EQ(r.pictures[1].width, 6);
  EXPECT_EQ(r.pictures[2].format, "dib");
  EXPECT_EQ(r.pictures[2].height, 2);
  // A \dibitmap holds no file header, so the reported data is longer than the input by the 14
  // bytes of one. The checks below find its 'B' at the start and the total size at offset 2, low
  // byte first. Comparing two bytes of the size is enough while the total stays below 65536.
  ASSERT_EQ(r.pictures[2].dataSize, 14 + dib.size()) << "the data follows 14 reserved bytes";
  EXPECT_EQ(r.pictures[2].data[0], 'B');
  EXPECT_EQ(r.pictures[2].data[2] | (r.pictures[2].data[3] << 8), static_cast<int>(14 + dib.size()));
  EXPECT_EQ(r.pictures[3].width, 3);
  EXPECT_EQ(r.pictures[3].format, "bmp");
  EXPECT_EQ(r.pictures[4].format, "pict") << "Mac pictures used to be dropped";
  EXPECT_EQ(r.pictures[4].width, 96);
  EXPECT_EQ(r.pictures[5].format, "") << "one that does not decode is the invalid picture";
}

TEST(RtfPictures, DataErrorsAndUndecodablePictures) {
  {
    PictureReader r;
    // The letter g is no hex digit, and that ends the read with an error, unlike well-formed hex
    // whose bytes make no picture.
    EXPECT_EQ(r.Read("{\\rtf1{\\pict\\pngblip 01g2}}"), rtf_ec_InvalidPicture);
  }
  {
    PictureReader r;
    // A \pict group directly inside another is an error of the data too.
    EXPECT_EQ(r.Read("{\\rtf1{\\pict{\\pict 00}}}"), rtf_ec_InvalidPicture);
  }
  {
    // A picture that does not decode is reported without a graphic and the read goes on.
    PictureReader r;
    // The hex is sound here and only the decoding fails, so the result is rtf_ec_OK.
    EXPECT_EQ(r.Read("{\\rtf1{\\pict\\emfblip 0102}after\\par}"), rtf_ec_OK);
    ASSERT_EQ(r.pictures.size(), 1u);
    EXPECT_EQ(r.pictures[0].format, "");
  }
  {
    PictureReader r;
    // After \bin4 and its one delimiting blank, four raw bytes follow. Read as hex, ABCD would
    // give the two bytes AB and CD; the data must be the four letters themselves.
    EXPECT_EQ(r.Read("{\\rtf1{\\pict\\pngblip\\bin4 ABCD}}"), rtf_ec_OK);
    ASSERT_EQ(r.pictures.size(), 1u);
    EXPECT_EQ(r.pictures[0].data, (std::vector<std::uint8_t>{'A', 'B', 'C', 'D'}));
  }
}

// The same input is read twice, and only the callback's answer differs. One report means the
// \nonshppict copy was skipped, two that it was read as well.
TEST(RtfPictures, NonShpPictIsReadOnlyWhenTheShpPictWasRefused) {
  const std::string hex = Hex(PngBytes(2, 2));
  const std::string rtf = "{\\rtf1{\\*\\shppict{\\pict\\pngblip " + hex + "}}{\\nonshppict{\\pict\\pngblip " + hex + "}}}";
  PictureReader taken;
  ASSERT_EQ(taken.Read(rtf), rtf_ec_OK);
  EXPECT_EQ(taken.pictures.size(), 1u);
  PictureReader refused;
  refused.insert = false;
  ASSERT_EQ(refused.Read(rtf), rtf_ec_OK);
  EXPECT_EQ(refused.pictures.size(), 2u);
}

// Encodes a 6 by 2 image with Qt under the given Qt format name. The width of 6 sets it apart from
// the 5 pixel PNG and the 1 pixel GIF in the table that uses it.
std::vector<std::uint8_t> EncodedBy(const char* format) {
  QByteArray bytes;
  QImage image(6, 2, QImage::Format_RGB32);
  image.fill(Qt::red);
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  // The braces pick the vector's iterator constructor, which copies the range and turns each char
  // into an unsigned byte.
  return {bytes.begin(), bytes.end()};
}

// One red pixel, as GIF (Qt reads GIF but does not write it).
const std::vector<std::uint8_t> kRedGif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0,
                                           0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B};

// Writers label pictures by what they meant, not by what they hold.
TEST(RtfPictures, BitmapsAreReadByTheirContentWhateverTheyAreCalled) {
  struct Case {
    const char* keyword;
    std::vector<std::uint8_t> data;
    std::string format;  // empty: reported without a graphic
    int width;
  };
  // Each row pairs a keyword with data that may be of another format; the expected format follows
  // the data. The last row's bytes match no format, so the picture is reported with no graphic and
  // a width of 0.
  const Case cases[] = {
      {"pngblip", kRedGif, "gif", 1},
      {"pngblip", EncodedBy("JPEG"), "jpeg", 6},
      {"pngblip", EncodedBy("BMP"), "bmp", 6},
      {"jpegblip", PngBytes(5, 3), "png", 5},
      {"jpegblip", EncodedBy("JPEG"), "jpeg", 6},
      {"pngblip", {1, 2, 3, 4}, "", 0},
  };
  for (const Case& c : cases) {
    PictureReader r;
    ASSERT_EQ(r.Read("{\\rtf1{\\pict\\" + std::string(c.keyword) + " " + Hex(c.data) + "}}"), rtf_ec_OK);
    ASSERT_EQ(r.pictures.size(), 1u) << c.keyword << " " << c.format;
    EXPECT_EQ(r.pictures[0].format, c.format) << c.keyword << ": a GIF in \\pngblip used to show nothing";
    EXPECT_EQ(r.pictures[0].width, c.width) << c.keyword << " " << c.format;
  }
}

// A \shppict picture that does not decode gives way to its \nonshppict copy, and shows as
// an unreadable picture when there is none (it used to vanish).
TEST(RtfPictures, AnUnreadableShpPictWithoutACopyIsReportedWhereItStood) {
  // The hex is valid but its two bytes are no PNG, so the read itself succeeds and only the
  // decoding fails.
  const std::string bad = "{\\*\\shppict{\\pict\\pngblip\\picwgoal600\\pichgoal300 0102}}";
  const std::string copy = "{\\nonshppict{\\pict\\wmetafile8\\picw2540\\pich1270 " + Hex(RedSquareWmf()) + "}}";
  struct Case {
    std::string body;
    std::vector<std::string> formats;
  };
  // The third row ends the document right after the picture, so a picture still waiting for its
  // copy has to be reported at the end of input too. In the fourth, the copy replaces only the
  // \shppict just before it, and the first one is reported by itself.
  const Case cases[] = {
      {bad + copy + "after\\par", {"wmf"}},
      {bad + "after\\par", {""}},
      {bad, {""}},
      {bad + bad + copy, {"", "wmf"}},
  };
  for (const Case& c : cases) {
    PictureReader r;
    ASSERT_EQ(r.Read("{\\rtf1 " + c.body + "}"), rtf_ec_OK) << c.body;
    std::vector<std::string> formats;
    for (const Reported& p : r.pictures) formats.push_back(p.format);
    EXPECT_EQ(formats, c.formats) << c.body;
  }
  // The same input through the builder: the placeholder comes first and the text "after" second,
  // so the picture keeps its place.
  DocFixture f;
  ASSERT_EQ(f.Load("{\\rtf1 " + bad + "after\\par}"), rtf_ec_OK);
  ASSERT_EQ(f.doc.Count(), 2);
  const auto* item = dynamic_cast<const richdoc::TRVGraphicItemInfo*>(f.doc.GetItem(0));
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->Valid) << "the invalid-picture placeholder";
}

TEST(RtfPictures, IncludePictureLoadsRelativeDoubledAndEscapedNames) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test runs going on at the same time out of each other's
  // files.
  const fs::path dir = fs::temp_directory_path() / ("lt_rtf_pictures_" + std::to_string(::getpid()));
  fs::create_directories(dir / "sub dir");
  const auto png = PngBytes(7, 4);
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before a
  // reader opens the file.
  std::ofstream(dir / "sub dir" / "pic.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                                      static_cast<std::streamsize>(png.size()));
  struct Case {
    std::string instruction;
    // 1 when the instruction should load the file, 0 when the picture in \fldrslt should be
    // reported in its place. One picture is reported either way.
    std::size_t pictures;
  };
  // Backslashes are escaped twice, for C++ and for RTF: the eight in the third row are four in the
  // RTF and two in the instruction, which stand for one separator. The IMPORT row has an absolute
  // path that must not be joined to the base path. The HYPERLINK row names a file that exists, yet
  // a link must not load it as a picture.
  const Case cases[] = {
      {"INCLUDEPICTURE \"sub dir/pic.png\" \\\\* MERGEFORMAT", 1},
      {"INCLUDEPICTURE \"sub%20dir/pic.png\"", 1},
      {"INCLUDEPICTURE \"sub dir\\\\\\\\pic.png\"", 1},
      {"IMPORT \"" + (dir / "sub dir" / "pic.png").string() + "\"", 1},
      {"INCLUDEPICTURE \"missing.png\"", 0},
      {"HYPERLINK \"sub dir/pic.png\"", 0},
  };
  for (const Case& c : cases) {
    PictureReader r;
    r.reader.BasePath = dir.string() + "/";
    const std::string pict = "{\\pict\\pngblip " + Hex(PngBytes(2, 2)) + "}";
    ASSERT_EQ(r.Read("{\\rtf1{\\field{\\*\\fldinst " + c.instruction + "}{\\fldrslt " + pict + "}}}"), rtf_ec_OK);
    ASSERT_EQ(r.pictures.size(), 1u) << c.instruction;
    // The file's picture is 7 px wide and the result's 2 px, so the width shows which was used. A
    // picture loaded by the field comes without a TRVRTFPicture, one from \fldrslt with it.
    EXPECT_EQ(r.pictures[0].field, c.pictures == 1) << c.instruction;
    EXPECT_EQ(r.pictures[0].width, c.pictures == 1 ? 7 : 2) << "the result picture is not reported as well";
  }
  fs::remove_all(dir);
}

// ---- the builder ----

const richdoc::TRVGraphicItemInfo* PictureAt(const DocFixture& f, int index) {
  return dynamic_cast<const richdoc::TRVGraphicItemInfo*>(f.doc.GetItem(index));
}

TEST(RtfPictureItems, SizesScalingAndThePlaceholder) {
  const std::string wmf = Hex(RedSquareWmf());
  DocFixture f;
  // Goal sizes of 3000 by 1500 twips are 200 by 100 px. Only the width is scaled, by 50 %, so the
  // item becomes 100 by 100. The second PNG doubles its height alone, from 20 to 40, and the
  // \emfblip has a single byte that cannot be decoded.
  ASSERT_EQ(f.Load("{\\rtf1 a{\\pict\\wmetafile8\\picw2540\\pich1270\\picscalex50\\picwgoal3000\\pichgoal1500 " + wmf +
                   "}{\\pict\\pngblip " + Hex(PngBytes(30, 20)) + "}"
                   "{\\pict\\pngblip\\picscaley200 " + Hex(PngBytes(30, 20)) + "}"
                   "{\\pict\\emfblip 00}\\par}"),
            rtf_ec_OK);
  // The text "a" and four pictures, the undecodable one included.
  ASSERT_EQ(f.doc.Count(), 5);
  const auto* wmfItem = PictureAt(f, 1);
  ASSERT_NE(wmfItem, nullptr);
  EXPECT_EQ(wmfItem->StyleNo, richdoc::rvsPicture);
  EXPECT_EQ(wmfItem->ImageWidth, 100) << "goal 200 px at 50 %";
  EXPECT_EQ(wmfItem->ImageHeight, 100);
  EXPECT_TRUE(wmfItem->SameAsPrev());
  // An ImageWidth of 0 means that no size was set; DesiredSize then falls back on the picture's
  // own 30 by 20.
  EXPECT_EQ(PictureAt(f, 2)->ImageWidth, 0) << "a PNG at 100 % keeps its own size";
  EXPECT_EQ(PictureAt(f, 2)->DesiredSize(), QSize(30, 20));
  EXPECT_EQ(PictureAt(f, 3)->DesiredSize(), QSize(30, 40));
  EXPECT_FALSE(PictureAt(f, 4)->Valid);
  EXPECT_EQ(PictureAt(f, 4)->Image.size(), f.style.InvalidPicture.size());

  DocFixture ignoring;
  ignoring.props.IgnorePictures = true;
  ASSERT_EQ(ignoring.Load("{\\rtf1 a{\\pict\\pngblip " + Hex(PngBytes(3, 3)) + "}\\par}"), rtf_ec_OK);
  EXPECT_EQ(ignoring.doc.Count(), 1);
}

// The document in short: paragraphs on lines of their own, pictures as [format WxH] (the
// placeholder as [invalid]), tables as [table RxC].
QString Outline(const DocFixture& f) {
  QString out;
  for (int i = 0; i < f.doc.Count(); ++i) {
    if (i > 0 && f.doc.IsFromNewLine(i)) out += QLatin1Char('\n');
    const richdoc::TCustomRVItemInfo* item = f.doc.GetItem(i);
    if (const auto* picture = dynamic_cast<const richdoc::TRVGraphicItemInfo*>(item)) {
      const QSize size = picture->DesiredSize();
      // The graphic is only asked for its format name when the item is valid; a placeholder is
      // written without a format or size.
      out += !picture->Valid ? QStringLiteral("[invalid]")
                             : QStringLiteral("[%1 %2x%3]")
                                   .arg(QString::fromStdString(picture->Graphic->FormatName()))
                                   .arg(size.width())
                                   .arg(size.height());
    } else if (const auto* table = dynamic_cast<const richdoc::TRVTableItemInfo*>(item)) {
      out += QStringLiteral("[table %1x%2]").arg(table->RowCount()).arg(table->ColCount());
    } else if (item->IsText()) {
      out += f.doc.GetItemText(i);
    }
  }
  return out;
}

// Floating pictures held only by a shape's "pib" property, and text boxes holding tables.
TEST(RtfPictureItems, ShapePicturesAndTextBoxTablesAreShownWhereAnchored) {
  const std::string wmf = Hex(RedSquareWmf());
  // Closes \shpinst but leaves the \shp group open, so a case can add a \shprslt before the
  // closing brace it must supply. To put something inside \shpinst, a case inserts it before the
  // last character of this string.
  const auto pib = [&](const std::string& pict) {
    return "{\\shp{\\*\\shpinst\\shpleft0\\shpright1440{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn pib}{\\sv " + pict + "}}}";
  };
  const std::string goodPict = "{\\pict\\wmetafile8\\picwgoal1440\\pichgoal720 " + wmf + "}";
  // Twice as wide as goodPict, 192 px against 96, so the outline shows which of two pictures was
  // kept.
  const std::string widePict = "{\\pict\\wmetafile8\\picwgoal2880\\pichgoal720 " + wmf + "}";
  const std::string badPict = "{\\pict\\pngblip 0102}";
  // Unlike the strings from pib, this group is complete. Its table has one row of two cells with a
  // paragraph on either side, which shows that the order inside the box is kept.
  const std::string box = "{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt \\pard In box\\par"
                          "\\trowd\\cellx2000\\cellx4000\\pard\\intbl A1\\cell B1\\cell\\row\\pard Box end\\par}}}";
  struct Case {
    const char* what;
    std::string body;
    QString outline;
  };
  // A picture taken from pib stands on a line of its own, while what comes from \shprslt stays in
  // the line of the surrounding text. That is why "[wmf 192x48]after" has no break.
  const Case cases[] = {
      {"a picture in pib alone (it used to be dropped)", "Before " + pib(goodPict) + "}after\\par",
       "Before \n[wmf 96x48]\nafter"},
      {"pib wins over the frame's text that repeats it",
       "Before " + pib(goodPict).insert(pib(goodPict).size() - 1, "{\\shptxt {\\object\\objemb{\\result " + widePict + "}}\\par}") +
           "}after\\par",
       "Before \n[wmf 96x48]\nafter"},
      {"pib wins over the \\shprslt copy", "Before " + pib(goodPict) + "{\\shprslt " + widePict + "}}after\\par",
       "Before \n[wmf 96x48]\nafter"},
      {"an unreadable pib gives way to \\shprslt", pib(badPict) + "{\\shprslt " + widePict + "}}after\\par",
       "[wmf 192x48]after"},
      {"an unreadable pib alone is the placeholder", "Before " + pib(badPict) + "}after\\par", "Before \n[invalid]\nafter"},
      {"a shape without a picture keeps its \\shprslt",
       "Before {\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv 255}}}{\\shprslt drawn}}\\par", "Before drawn"},
      {"a table in a text box (it used to be loose paragraphs)", "Body\\par " + box + "After\\par",
       "Body\nIn box\n[table 1x2]\nBox end\nAfter"},
  };
  for (const Case& c : cases) {
    DocFixture f;
    ASSERT_EQ(f.Load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 " + c.body + "}"), rtf_ec_OK) << c.what;
    EXPECT_EQ(Outline(f), c.outline) << c.what;
  }
}

TEST(RtfPictureItems, HyperlinksKeepTheirTargetAsTagAndTheirTipAsHint) {
  struct Case {
    std::string instruction;
    QString tag;
    QString hint;
  };
  // The base path is put before the relative doc.htm only, not before an address with a scheme, a
  // drive path or a bare bookmark. \l adds its bookmark after a "#", and \o gives the hint. In the
  // fourth row eight backslashes in the source are four in the RTF, two in the instruction and one
  // in the tag.
  const Case cases[] = {
      {"HYPERLINK \"http://example.com/a%20b\" \\\\o \"Tip text\"", "http://example.com/a b", "Tip text"},
      {"HYPERLINK \\\\l \"chapter2\"", "#chapter2", ""},
      {"HYPERLINK \"doc.htm\" \\\\l \"part\"", "/base/doc.htm#part", ""},
      {"HYPERLINK \"C:\\\\\\\\dir\\\\\\\\file.doc\"", "C:\\dir\\file.doc", ""},
      {"HYPERLINK mailto:someone@example.com", "mailto:someone@example.com", ""},
  };
  for (const Case& c : cases) {
    DocFixture f;
    f.props.BasePath = "/base/";
    ASSERT_EQ(f.Load("{\\rtf1{\\fonttbl{\\f0 Arial;}} x {\\field{\\*\\fldinst " + c.instruction + "}{\\fldrslt link}} y\\par}"), rtf_ec_OK);
    const int i = f.FindText("link");
    ASSERT_GE(i, 0) << c.instruction;
    EXPECT_TRUE(f.TextStyleOf(i).Jump) << c.instruction;
    EXPECT_EQ(f.doc.GetItem(i)->Tag, c.tag) << c.instruction;
    EXPECT_EQ(f.doc.GetItem(i)->Hint, c.hint) << c.instruction;
    // The blank after the field's closing brace belongs to the text, so the item to look for is "
    // y". Its tag must be null, which is stricter than empty.
    const int after = f.FindText(" y");
    ASSERT_GE(after, 0) << buildertest::DocumentText(f.doc).toStdString();
    EXPECT_TRUE(f.doc.GetItem(after)->Tag.isNull()) << "after the field, no link";
  }
  // A picture as the field's result makes one item that is picture and link at once, with the
  // style number of a hot picture and the target as its tag.
  DocFixture picture;
  ASSERT_EQ(picture.Load("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"http://x.org\"}{\\fldrslt{\\pict\\pngblip " +
                         Hex(PngBytes(2, 2)) + "}}}\\par}"), rtf_ec_OK);
  ASSERT_EQ(picture.doc.Count(), 1);
  EXPECT_EQ(picture.doc.GetItem(0)->StyleNo, richdoc::rvsHotPicture);
  EXPECT_EQ(picture.doc.GetItem(0)->Tag, "http://x.org");
}


// A target's characters beyond ASCII: the instruction's bytes were taken as UTF-8, so "caf\\'e9"
// in code page 1252 became "caf\uFFFD", and a \\uN there gave only its fallback "?". Each target
// also survives an RTF save and reload.
TEST(RtfPictureItems, LinkTargetsKeepTheirCharactersInEveryCodePage) {
  struct Case {
    const char* what;
    std::string header;
    std::string instruction;
    QString tag;
  };
  const Case cases[] = {
      {"a letter of code page 1252", "\\ansicpg1252", "HYPERLINK \"http://x.org/caf\\'e9.html\"",
       QStringLiteral("http://x.org/caf\u00E9.html")},
      {"a character outside the code page", "\\ansicpg1252", "HYPERLINK \"http://x.org/\\u1488?\"",
       QStringLiteral("http://x.org/\u05D0")},
      {"two bytes of code page 932", "\\ansicpg932", "HYPERLINK \"http://x.org/\\'93\\'fa\"",
       QStringLiteral("http://x.org/\u65E5")},
      {"a \\uN after bytes in a nested group", "\\ansicpg1252",
       "{HYPERLINK \"x\\'e9}{\\u8364?y\"}", QStringLiteral("x\u00E9\u20ACy")},
  };
  for (const Case& c : cases) {
    // Adds the case's name to any failure below, also for checks that print no message of their
    // own.
    SCOPED_TRACE(c.what);
    DocFixture f;
    ASSERT_EQ(f.Load("{\\rtf1\\ansi" + c.header + "{\\fonttbl{\\f0 Arial;}} {\\field{\\*\\fldinst " + c.instruction +
                     "}{\\fldrslt link}}\\par}"),
              rtf_ec_OK);
    const int i = f.FindText("link");
    ASSERT_GE(i, 0);
    EXPECT_EQ(f.doc.GetItem(i)->Tag, c.tag);
    // The bytes the writer chooses are not checked, only that reading them gives the same target
    // again.
    const QByteArray saved = richdoc::SaveRTFToBytes(f.doc);
    DocFixture back;
    ASSERT_EQ(back.Load(saved.toStdString()), rtf_ec_OK);
    const int j = back.FindText("link");
    ASSERT_GE(j, 0) << saved.toStdString();
    EXPECT_EQ(back.doc.GetItem(j)->Tag, c.tag) << saved.toStdString();
  }
}

// Without a font table all text takes style 0, and a link did too: it kept its target as the
// tag but lost the jump (styleNo 0), so it was neither drawn nor followed as a link. It takes
// style 0's twin that jumps; text around it keeps style 0, and links share the twin.
TEST(RtfPictureItems, HyperlinksWithoutAFontTableStillJump) {
  const std::string link = "{\\field{\\*\\fldinst HYPERLINK \"http://x.example/\"}{\\fldrslt link}}";
  // The first body is a link alone. The second has text around two links, to show that the text
  // keeps style 0 and that both links use one style.
  const std::string bodies[] = {"{\\rtf1\\ansi" + link + "\\par}", "{\\rtf1\\ansi x " + link + " y " + link + "\\par}"};
  for (const std::string& body : bodies) {
    DocFixture f;
    // Taken before the load so that the last check can count the styles it added.
    const std::size_t before = f.doc.GetRVStyle()->TextStyles.size();
    ASSERT_EQ(f.Load(body), rtf_ec_OK) << body;
    std::set<int> linkStyles;
    for (int i = 0; i < f.doc.Count(); ++i) {
      const richdoc::TCustomRVItemInfo* item = f.doc.GetItem(i);
      // A negative StyleNo marks an item that is not text and has no entry among the text styles
      // to look up.
      if (item->StyleNo < 0) continue;
      const bool isLink = f.doc.GetItemText(i) == "link";
      EXPECT_EQ(f.TextStyleOf(i).Jump, isLink) << body << ": item " << i;
      EXPECT_EQ(item->Tag.isNull(), !isLink) << body << ": item " << i;
      if (isLink) linkStyles.insert(item->StyleNo);
      else EXPECT_EQ(item->StyleNo, 0) << body << ": item " << i;
    }
    // A set of one number means that the links found share a style; an empty set, with no link
    // found, fails as well.
    ASSERT_EQ(linkStyles.size(), 1u) << body;
    // Both references point into the style list, so they are taken after the load, when it no
    // longer grows.
    const richdoc::TFontInfo& twin = f.TextStyleOf(f.FindText("link"));
    const richdoc::TFontInfo& normal = f.doc.GetRVStyle()->TextStyles[0];
    EXPECT_EQ(twin.FontName, normal.FontName);
    EXPECT_EQ(twin.Size, normal.Size);
    EXPECT_EQ(f.doc.GetRVStyle()->TextStyles.size(), before + 1) << body;
  }
}

}  // namespace
