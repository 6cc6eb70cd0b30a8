// RVF: a document with every kind of item survives both modes; the options decide what is
// written and how a reader deals with what it cannot restore; damaged and foreign files fail
// with a reason and never leave items pointing outside the style sheet.

#include <gtest/gtest.h>

#include <QImage>

#include "richdoc/model/RVControlItem.h"
#include "richdoc/files/RVFFile.h"
#include "richdoc/files/RVFRecords.h"
#include "richdoc/model/RVMarkerItem.h"
#include "richdoc/model/RVPictureItems.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/model/RVTextItems.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVImageList.h"
#include "richdoc/model/TRVStyle.h"

namespace richdoc {
namespace {

// Saves documents to RVF bytes in memory and loads them into a second document with its own style
// sheet, or feeds short hand-written records to the loader. The checks then look at the items
// read, the error text and the warning bits. The options sit on the document and steer both saving
// and loading, so they must be set before the call they are meant to affect. Clearing
// rvfoSaveBinary selects text mode, where a test can damage one field by replacing its bytes. Two
// helpers supply the content: a small picture with one odd pixel, and a document filled with many
// item kinds.
QImage SmallPicture() {
  QImage image(7, 5, QImage::Format_RGB32);
  image.fill(Qt::red);
  image.setPixel(3, 2, qRgb(0, 0, 255));
  return image;
}

// One of everything the document can hold.
void FillEverything(TRVDocument& doc) {
  // The sheet belongs to the caller and is edited in place, so the same changes are seen through
  // the fixture's Style member.
  TRVStyle& style = *doc.GetRVStyle();
  // In text mode a bare quote would end the quoted field and a bare line break would end the
  // record, so this name only survives if the writer escapes both.
  style.TextStyles[3].StyleName = QStringLiteral("Quoted \"name\"\twith\ncontrols");
  style.ParaStyles[1].AddTab(120, rvtaRight, QStringLiteral("."));
  style.ParaStyles[1].OutlineLevel = 2;
  TFontInfo added = style.TextStyles[0];
  added.Standard = false;
  added.Size = 17;
  // Appended last, so the round trip test can find this style through back().
  style.TextStyles.push_back(added);
  doc.AddNL(QStringLiteral("Plain "), 0, 0);
  // A paragraph number of -1 keeps the item in the current paragraph, while 0 or more starts a new
  // paragraph in that style. Items 0 to 2 therefore share one paragraph, and item 3 starts the
  // next in style 1.
  doc.AddNL(QStringLiteral("link"), 4, -1);
  doc.GetItem(1)->Tag = QStringLiteral("https://example.org/?a=1&b=2");
  doc.GetItem(1)->Hint = QStringLiteral("hint");
  doc.AddNL(QString(), 0, -1);  // an empty tag string differs from no tag
  doc.GetItem(2)->Tag = QLatin1String("");
  // The last character lies outside the 16-bit range: it takes two QString units and four UTF-8
  // bytes, so a writer or reader working unit by unit would break it.
  doc.AddNL(QStringLiteral("Ünïcödé ✓ 𝄞"), 11, 1);
  doc.AddTab(0, -1);
  doc.AddNL(QStringLiteral("after tab"), 12, -1);
  // Item numbers count from 0, which makes "after tab" item 5 and the first picture item 7. The
  // round trip test uses these numbers, so an item inserted earlier would shift them.
  doc.SetCheckpointInfo(5, QStringLiteral("cp tag"), QStringLiteral("anchor"), true);
  doc.AddBreak(3, rvbsRectangle, graphics::clRed);
  doc.AddPictureEx(QStringLiteral("picture"), SmallPicture(), 2, rvvaMiddle);
  doc.AddHotPicture(QStringLiteral("hot"), SmallPicture(), -1);
  doc.GetItem(doc.Count() - 1)->Tag = QStringLiteral("#anchor");
  doc.AddBulletEx(QStringLiteral("bullet"), 2, nullptr, -1);
  doc.AddHotspotEx(QStringLiteral("spot"), 3, 5, nullptr, -1);
  TRVControl button;
  button.ClassName = QStringLiteral("TButton");
  button.Caption = QStringLiteral("Press");
  doc.AddControlEx(QStringLiteral("ctl"), button, -1);
  auto marker = std::make_unique<TRVMarkerItemInfo>(0, 0, 3, true);
  // AddItem takes no paragraph argument, so the number is set on the item itself before ownership
  // passes to the document.
  marker->ParaNo = 0;
  doc.AddItem({}, std::move(marker));
  doc.AddNL(QStringLiteral("listed"), 0, -1);
  auto table = std::make_unique<TRVTableItemInfo>(2, 3, doc.GetRVStyle());
  table->BorderWidth = 2;
  table->Color = graphics::clYellow;
  table->GetCells(0, 0)->AddNL(QStringLiteral("A1"), 0, 0);
  table->GetCells(1, 2)->AddNL(QStringLiteral("C2"), 2, 3);
  table->GetCells(1, 2)->Color = graphics::clAqua;
  table->GetCells(0, 1)->BestWidth = -40;
  table->GetCells(0, 1)->VisibleBorders.Left = false;
  auto inner = std::make_unique<TRVTableItemInfo>(1, 1, doc.GetRVStyle());
  inner->GetCells(0, 0)->AddNL(QStringLiteral("nested"), 0, 0);
  // The cell takes ownership and inner is null from here on, so the nested table has to be filled
  // first. The same holds for the outer table and the document below.
  table->GetCells(1, 0)->AddItem({}, std::move(inner));
  doc.AddItem({}, std::move(table));
  // Two items follow the table, which puts it at Count() - 3; the round trip test looks for it
  // there.
  doc.AddNL(QStringLiteral("page"), 1, 0);
  doc.GetItem(doc.Count() - 1)->SetPageBreakBefore(true);
  doc.AddNL(QStringLiteral("line"), 1, -1);
  doc.GetItem(doc.Count() - 1)->SetBR(true);
  doc.LeftMargin = 7;
  doc.MaxTextWidth = 300;
  doc.MinTextWidth = 300;
}

// Doc keeps a pointer to Style, so Style must stay declared first: members are built in
// declaration order and destroyed in reverse, and the sheet outlives the document that uses it.
struct Fixture {
  TRVStyle Style = TRVStyle::CreateDefault({QStringLiteral("Arial")});
  TRVDocument Doc{&Style};
};

TEST(RVFTest, EveryKindOfItemSurvivesBothModes) {
  // Without this the button would count as an unknown control, and the check for zero warnings
  // would fail.
  RegisterControlClass(QStringLiteral("TButton"));
  for (const bool binary : {false, true}) {
    Fixture a;
    FillEverything(a.Doc);
    a.Doc.RVFOptions = kDefaultRVFOptions | rvfoSaveBack;
    // The cast gives an unsigned complement, so the mask clears the binary option and leaves the
    // other options as they were.
    if (!binary) a.Doc.RVFOptions &= ~static_cast<std::uint32_t>(rvfoSaveBinary);
    const QByteArray first = SaveRVFToBytes(a.Doc);
    EXPECT_EQ(first.startsWith("RichDocRVF 1 binary\n"), binary);

    Fixture b;  // a different style sheet: the file's replaces it
    // One text style is left while the items use numbers up to 12, so the load only gives valid
    // items if the sheet from the file is taken over.
    b.Style.TextStyles.resize(1);
    b.Doc.RVFOptions = a.Doc.RVFOptions;
    const TRVFLoadResult result = LoadRVFFromBytes(b.Doc, first);
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    EXPECT_EQ(result.Warnings, 0u);
    // Both documents have the same options, so the second save must repeat the first byte for
    // byte. A value changed or dropped while reading shows up here.
    EXPECT_EQ(SaveRVFToBytes(b.Doc), first) << "binary " << binary;

    // Spot checks of what a byte comparison would not name.
    ASSERT_EQ(b.Doc.Count(), a.Doc.Count());
    // A field the writer leaves out is missing from both byte arrays, and they still compare
    // equal. Checking the loaded model against the source or against fixed values catches that
    // case.
    EXPECT_EQ(b.Style.TextStyles.size(), a.Style.TextStyles.size());
    EXPECT_FALSE(b.Style.TextStyles.back().Standard);
    EXPECT_EQ(b.Style.TextStyles[3].StyleName, a.Style.TextStyles[3].StyleName);
    EXPECT_EQ(b.Style.ParaStyles[1].Tabs, a.Style.ParaStyles[1].Tabs);
    EXPECT_EQ(b.Style.ParaStyles[1].OutlineLevel, 2);
    EXPECT_EQ(b.Doc.GetItemText(3), QStringLiteral("Ünïcödé ✓ 𝄞"));
    EXPECT_TRUE(b.Doc.GetItemTag(0).isNull());
    EXPECT_FALSE(b.Doc.GetItemTag(2).isNull());
    EXPECT_TRUE(b.Doc.GetItemTag(2).isEmpty());
    EXPECT_EQ(b.Doc.GetItemTag(1), QStringLiteral("https://example.org/?a=1&b=2"));
    ASSERT_NE(b.Doc.GetCheckpoint(5), nullptr);
    EXPECT_EQ(b.Doc.GetCheckpoint(5)->Name, QStringLiteral("anchor"));
    EXPECT_TRUE(b.Doc.GetCheckpoint(5)->RaiseEvent);
    const auto* picture = dynamic_cast<const TRVGraphicItemInfo*>(b.Doc.GetItem(7));
    ASSERT_NE(picture, nullptr);
    // QImage equality also compares the pixel format, and the loaded picture need not be in RGB32,
    // so it is converted before comparing.
    EXPECT_EQ(picture->Picture().convertToFormat(QImage::Format_RGB32), SmallPicture());
    EXPECT_EQ(picture->Align, rvvaMiddle);
    EXPECT_EQ(b.Doc.GetItemText(7), QStringLiteral("picture"));
    const auto* table = dynamic_cast<const TRVTableItemInfo*>(b.Doc.GetItem(b.Doc.Count() - 3));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetCells(1, 2)->GetItemText(0), QStringLiteral("C2"));
    EXPECT_EQ(table->GetCells(0, 1)->BestWidth, -40);
    const auto* inner = dynamic_cast<const TRVTableItemInfo*>(table->GetCells(1, 0)->GetItem(0));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetCells(0, 0)->GetItemText(0), QStringLiteral("nested"));
    EXPECT_EQ(b.Doc.LeftMargin, 7);
    EXPECT_EQ(b.Doc.MaxTextWidth, 300);
  }
}

// Headings lost their outline level in RVF, so a book made from a saved file had no contents.
// Files written before the level was kept read as body text, and so does a level out of range.
// The placeholder of a picture that could not be read stays a placeholder through RVF, in both
// modes. It used to be saved as the placeholder's pixels and read back as a valid picture.
TEST(RVFTest, AnInvalidPictureStaysThePlaceholder) {
  for (const bool binary : {true, false}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    Fixture a;
    a.Doc.AddPictureEx(QStringLiteral("lost"), a.Style.InvalidPicture, 0);
    // The cast needs no check because item 0 is the picture added just above. Clearing the flag by
    // hand puts the item in the state of a picture that could not be read.
    static_cast<TRVGraphicItemInfo*>(a.Doc.GetItem(0))->Valid = false;
    if (!binary) a.Doc.RVFOptions &= ~static_cast<std::uint32_t>(rvfoSaveBinary);
    const QByteArray bytes = SaveRVFToBytes(a.Doc);
    Fixture b;
    ASSERT_TRUE(LoadRVFFromBytes(b.Doc, bytes).Ok);
    ASSERT_EQ(b.Doc.Count(), 1);
    const auto* pic = dynamic_cast<const TRVGraphicItemInfo*>(b.Doc.GetItem(0));
    ASSERT_NE(pic, nullptr);
    EXPECT_FALSE(pic->Valid);
    EXPECT_EQ(pic->Picture().size(), a.Style.InvalidPicture.size());
    // The load worked with b's default options, since the mode is taken from the file's first
    // line. Saving uses the document's own options, so without this copy the text pass would
    // compare binary bytes with text.
    b.Doc.RVFOptions = a.Doc.RVFOptions;
    EXPECT_EQ(SaveRVFToBytes(b.Doc), bytes) << "saved again the same";
  }
}

TEST(RVFTest, ParagraphStylesKeepTheirOutlineLevel) {
  Fixture a;
  a.Doc.AddNL(QStringLiteral("Heading"), 0, 1);
  a.Style.ParaStyles[1].OutlineLevel = 3;
  // Text mode writes the level as a readable field, which the cases below can remove or replace.
  a.Doc.RVFOptions &= ~static_cast<std::uint32_t>(rvfoSaveBinary);
  const QByteArray text = SaveRVFToBytes(a.Doc);
  // Without the field each replacement below would do nothing, and the altered cases would just
  // test the saved file again.
  ASSERT_TRUE(text.contains(" outline=3"));
  struct Case {
    const char* name;
    QByteArray bytes;
    int level;
  };
  // Each case edits its own copy, because replace() changes the array it is called on. Both 12 and
  // -1 must come back as 0: a level out of range is dropped, not moved to the nearest valid one.
  const Case cases[] = {
      {"as saved", text, 3},
      {"an older file", QByteArray(text).replace(" outline=3", ""), 0},
      {"out of range", QByteArray(text).replace(" outline=3", " outline=12"), 0},
      {"negative", QByteArray(text).replace(" outline=3", " outline=-1"), 0},
  };
  for (const Case& c : cases) {
    Fixture b;
    const TRVFLoadResult r = LoadRVFFromBytes(b.Doc, c.bytes);
    ASSERT_TRUE(r.Ok) << c.name << ": " << r.Error.toStdString();
    ASSERT_GT(b.Style.ParaStyles.size(), 1u) << c.name;
    EXPECT_EQ(b.Style.ParaStyles[1].OutlineLevel, c.level) << c.name;
    // The neighbouring style shows that the level goes to the style it was written for and does
    // not spill over.
    EXPECT_EQ(b.Style.ParaStyles[0].OutlineLevel, 0) << c.name;
  }
}

// A damaged file's cell edges and padding are kept within a page's reach: the layout adds them
// up, and huge values overflowed.
TEST(RVFTest, CellEdgesAndPaddingOfADamagedFileStayInRange) {
  Fixture a;
  auto table = std::make_unique<TRVTableItemInfo>(1, 1, a.Doc.GetRVStyle());
  table->GetCells(0, 0)->AddNL(QStringLiteral("x"), 0, 0);
  table->GetCells(0, 0)->Padding = {3, -1, -1, -1};
  table->GetCells(0, 0)->SideWidths = {2, -1, -1, -1};
  a.Doc.AddItem({}, std::move(table));
  a.Doc.RVFOptions &= ~static_cast<std::uint32_t>(rvfoSaveBinary);
  QByteArray text = SaveRVFToBytes(a.Doc);
  ASSERT_TRUE(text.contains(" pad_l=3") && text.contains(" sidew_l=2"));
  // 2147483647 is the largest 32-bit int, so adding even 1 to it would overflow. The other field
  // goes below its range, which tests both ends in one load.
  text.replace(" pad_l=3", " pad_l=2147483647").replace(" sidew_l=2", " sidew_l=-99");
  Fixture b;
  const TRVFLoadResult r = LoadRVFFromBytes(b.Doc, text);
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  const auto* read = dynamic_cast<const TRVTableItemInfo*>(b.Doc.GetItem(0));
  ASSERT_NE(read, nullptr);
  // The load succeeds and the values are pulled to the nearest limit: 2147483647 becomes 1000 and
  // -99 becomes -1. An outline level out of range is treated differently and falls back to 0.
  EXPECT_EQ(read->GetCells(0, 0)->Padding[0], 1000);
  EXPECT_EQ(read->GetCells(0, 0)->SideWidths[0], -1);
}

TEST(RVFTest, BinaryModeIsSmallerForPictures) {
  Fixture a;
  QImage big(200, 200, QImage::Format_RGB32);
  // The three channels follow different patterns, so the picture has no large flat areas. Pixel
  // (40, 20), for example, gets 280 % 256 = 24, 260 % 256 = 4 and 40 ^ 20 = 60.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) big.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) & 255));
  a.Doc.AddPictureEx({}, big, 0);
  const QByteArray binary = SaveRVFToBytes(a.Doc);
  // Only the mode changes between the two saves, so the difference in size comes from the way each
  // mode stores the same document.
  a.Doc.RVFOptions &= ~static_cast<std::uint32_t>(rvfoSaveBinary);
  const QByteArray text = SaveRVFToBytes(a.Doc);
  EXPECT_LT(binary.size(), text.size());
}

TEST(RVFTest, OptionsChooseWhatIsWritten) {
  Fixture a;
  a.Doc.AddNL(QStringLiteral("x"), 0, 0);
  a.Doc.AddPictureEx(QStringLiteral("p"), SmallPicture(), -1);
  // Zero also clears the binary option, so the result is text and can be searched for record
  // names. The picture still gets its item record, but without a data field.
  a.Doc.RVFOptions = 0;  // text mode, nothing but the items
  const QByteArray bare = SaveRVFToBytes(a.Doc);
  EXPECT_FALSE(bare.contains("textstyle"));
  EXPECT_FALSE(bare.contains("parastyle"));
  EXPECT_FALSE(bare.contains("layout"));
  EXPECT_FALSE(bare.contains("background"));
  EXPECT_FALSE(bare.contains("data="));
  // This assignment replaces the whole mask, and rvfoSaveBinary is not in it, so the output stays
  // text.
  a.Doc.RVFOptions = rvfoSaveTextStyles | rvfoSaveParaStyles | rvfoSaveLayout | rvfoSaveBack | rvfoSavePicturesBody;
  const QByteArray full = SaveRVFToBytes(a.Doc);
  for (const char* part : {"textstyle", "parastyle", "liststyle", "level", "layout", "background", "data=@"}) {
    EXPECT_TRUE(full.contains(part)) << part;
  }
}

TEST(RVFTest, LayoutAndBackgroundAreReadOnlyWhenAsked) {
  Fixture a;
  a.Doc.AddNL(QStringLiteral("x"), 0, 0);
  a.Doc.MaxTextWidth = 222;
  a.Style.Color = graphics::clYellow;
  a.Doc.RVFOptions = kDefaultRVFOptions | rvfoSaveBack;
  const QByteArray bytes = SaveRVFToBytes(a.Doc);
  Fixture b;
  // The file holds both layout and background, yet with no load options the document keeps its own
  // values: width 0 and the default window colour.
  b.Doc.RVFOptions = 0;
  ASSERT_TRUE(LoadRVFFromBytes(b.Doc, bytes).Ok);
  EXPECT_EQ(b.Doc.MaxTextWidth, 0);
  EXPECT_EQ(b.Style.Color, graphics::clWindow);
  // The same bytes are loaded again into the same document, so the two load options alone account
  // for the new values.
  b.Doc.RVFOptions = rvfoLoadLayout | rvfoLoadBack;
  ASSERT_TRUE(LoadRVFFromBytes(b.Doc, bytes).Ok);
  EXPECT_EQ(b.Doc.MaxTextWidth, 222);
  EXPECT_EQ(b.Style.Color, graphics::clYellow);
}

TEST(RVFTest, PicturesWithoutDataAskTheProgram) {
  Fixture a;
  a.Doc.AddPictureEx(QStringLiteral("logo"), SmallPicture(), 0);
  a.Doc.GetItem(0)->Tag = QStringLiteral("t");
  // The item keeps its name and tag in the file but loses its pixels, so the reader has to get the
  // picture from somewhere else.
  a.Doc.RVFOptions = kDefaultRVFOptions & ~static_cast<std::uint32_t>(rvfoSavePicturesBody);
  const QByteArray bytes = SaveRVFToBytes(a.Doc);

  Fixture b;
  QString askedName;
  QImage replacement(3, 3, QImage::Format_RGB32);
  replacement.fill(Qt::green);
  // The handler captures local variables by reference, so it may only be called while they are
  // alive. The name it receives is the one stored with the item.
  b.Doc.FileEvents.OnRVFPictureNeeded = [&](const QString& name, const TRVTag&) {
    askedName = name;
    return replacement;
  };
  ASSERT_TRUE(LoadRVFFromBytes(b.Doc, bytes).Ok);
  EXPECT_EQ(askedName, QStringLiteral("logo"));
  // A cast to a reference throws if the item is of another kind, which fails the test without a
  // separate null check.
  EXPECT_EQ(dynamic_cast<const TRVGraphicItemInfo&>(*b.Doc.GetItem(0)).Image, replacement);

  // A failing answer (a missing "default.bmp") fails the load.
  b.Doc.FileEvents.OnRVFPictureNeeded = [](const QString&, const TRVTag&) -> QImage { throw std::runtime_error("no file"); };
  // The exception does not leave the loader: it comes back as a failed result with the exception's
  // message as the error.
  const TRVFLoadResult failed = LoadRVFFromBytes(b.Doc, bytes);
  EXPECT_FALSE(failed.Ok);
  EXPECT_EQ(failed.Error, QStringLiteral("no file"));
}

TEST(RVFTest, UnknownControlsFailOrBecomeWhatTheProgramGives) {
  Fixture a;
  TRVControl gauge;
  gauge.ClassName = QStringLiteral("TGauge");
  gauge.Caption = QStringLiteral("50%");
  a.Doc.AddControlEx({}, gauge, 0);
  const QByteArray bytes = SaveRVFToBytes(a.Doc);

  Fixture b;
  b.Doc.RVFOptions = 0;
  TRVFLoadResult r = LoadRVFFromBytes(b.Doc, bytes);
  EXPECT_FALSE(r.Ok);
  // The warning bit is set even though the load fails, and the document holds the same bits as the
  // result.
  EXPECT_EQ(r.Warnings, static_cast<std::uint32_t>(rvfwUnknownCtrls));
  EXPECT_EQ(b.Doc.RVFWarnings, static_cast<std::uint32_t>(rvfwUnknownCtrls));

  b.Doc.RVFOptions = rvfoIgnoreUnknownCtrls;
  // With the ignore option set, the loader asks this handler for a control and puts the answer in
  // place of the unknown one. The warning is still reported.
  b.Doc.FileEvents.OnRVFControlNeeded = [](const QString&, const TRVTag&) {
    TRVControl c;
    c.Caption = QStringLiteral("from file");
    return c;
  };
  r = LoadRVFFromBytes(b.Doc, bytes);
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  EXPECT_EQ(r.Warnings, static_cast<std::uint32_t>(rvfwUnknownCtrls));
  const auto& ctl = dynamic_cast<const TRVControlItemInfo&>(*b.Doc.GetItem(0));
  EXPECT_EQ(ctl.Control.ClassName, QStringLiteral("TButton"));
  EXPECT_EQ(ctl.Control.Caption, QStringLiteral("from file"));
}

TEST(RVFTest, MissingStylesAndImagesFailOrBecomeZero) {
  // Each record points one index past what the default sheet offers: a text style, a paragraph
  // style, a list or an image. One option decides whether that is an error or becomes zero.
  struct Case {
    const char* record;
    std::uint32_t convertOption;
    std::uint32_t warning;
  };
  const Case kCases[] = {
      {"item style=40 para=0 opt=0 tag=~ hint=\"\" text=\"x\"", rvfoConvUnknownStylesToZero, rvfwConvUnknownStyles},
      {"item style=0 para=99 opt=0 tag=~ hint=\"\" text=\"x\"", rvfoConvUnknownStylesToZero, rvfwConvUnknownStyles},
      {"item style=-11 para=0 opt=0 tag=~ hint=\"\" text=\"\" list=5 level=0", rvfoConvUnknownStylesToZero,
       rvfwConvUnknownStyles},
      {"item style=-6 para=0 opt=0 tag=~ hint=\"\" text=\"\" image=70", rvfoConvLargeImageIdxToZero, rvfwConvLargeImageIdx},
  };
  for (const Case& c : kCases) {
    // The record needs the header line before it and the closing "end" after it, otherwise the
    // load would fail for those reasons and not for the bad index.
    const QByteArray bytes = QByteArray("RichDocRVF 1 text\n") + c.record + "\nend\n";
    Fixture f;
    f.Doc.RVFOptions = 0;
    TRVFLoadResult r = LoadRVFFromBytes(f.Doc, bytes);
    EXPECT_FALSE(r.Ok) << c.record;
    EXPECT_EQ(r.Warnings, c.warning) << c.record;
    // A refused item must not stay in the document with its bad index.
    EXPECT_EQ(f.Doc.Count(), 0) << c.record;
    f.Doc.RVFOptions = c.convertOption;
    r = LoadRVFFromBytes(f.Doc, bytes);
    EXPECT_TRUE(r.Ok) << c.record << ": " << r.Error.toStdString();
    EXPECT_EQ(r.Warnings, c.warning) << c.record;
    ASSERT_EQ(f.Doc.Count(), 1) << c.record;
    EXPECT_LT(f.Doc.GetItem(0)->ParaNo, static_cast<int>(f.Style.ParaStyles.size()));
    // Negative style numbers mark item kinds such as -11 and -6, not text styles. They are raised
    // to 0 here so that the limit only tests real text style numbers.
    EXPECT_LT(std::max(f.Doc.GetItem(0)->StyleNo, 0), static_cast<int>(f.Style.TextStyles.size()));
  }
}

TEST(RVFTest, DamagedAndForeignFilesFailWithAReason) {
  Fixture a;
  FillEverything(a.Doc);
  a.Doc.RVFOptions &= ~static_cast<std::uint32_t>(rvfoSaveBinary);
  const QByteArray text = SaveRVFToBytes(a.Doc);
  struct Case {
    QByteArray bytes;
    const char* reason;
  };
  // Two cases turn on merged cells. In a 2 by 2 table, cell (0, 0) with colspan 2 covers (0, 1),
  // so a later record for column 1 finds no cell. Cell (0, 1) with rowspan 2 covers (1, 1), which
  // cell (1, 0) with colspan 2 would claim as well. The table of 100000 by 100000 would need 10
  // billion cells and is refused because of its size.
  const Case kCases[] = {
      {QByteArray(), "not an RVF file"},
      {QByteArray("{\\rtf1 hello}"), "not an RVF file"},
      {QByteArray("RichDocRVF 3 text\nend\n"), "RVF version 3"},
      {QByteArray("RichDocRVF 1 zipped\nend\n"), "unknown RVF mode"},
      {QByteArray("RichDocRVF 1 text\nitem style=0 text=\"a\"\n"), "truncated"},
      {QByteArray("RichDocRVF 1 text\nwidget a=1\nend\n"), "an item was expected"},
      {QByteArray("RichDocRVF 1 text\nitem style=0 text=\"open\nend\n"), "not closed"},
      {QByteArray("RichDocRVF 1 text\nitem style=0 text=5\nend\n"), "bad value of field \"text\""},
      {QByteArray("RichDocRVF 1 text\nitem style=-77\nend\n"), "unknown item kind"},
      {QByteArray("RichDocRVF 1 text\nitem style=-60 rows=100000 cols=100000\nend\n"), "a table of"},
      {QByteArray("RichDocRVF 1 text\nitem style=-60 rows=1 cols=1\ncell row=3 col=0\nendcell\nendtable\nend\n"),
       "no cell at row 3"},
      {QByteArray("RichDocRVF 1 text\nitem style=-60 rows=2 cols=2\ncell row=0 col=0 colspan=2\nendcell\n"
                  "cell row=0 col=1\nendcell\nendtable\nend\n"),
       "no cell at row 0, column 1"},
      {QByteArray("RichDocRVF 1 text\nitem style=-60 rows=2 cols=2\ncell row=0 col=1 rowspan=2\nendcell\n"
                  "cell row=1 col=0 colspan=2\nendcell\nendtable\nend\n"),
       "overlaps another merged cell"},
      {QByteArray("RichDocRVF 1 text\nparastyle align=9\nend\n"), "bad value of field \"align\""},
      {text.left(text.size() / 2), ""},
  };
  for (const Case& c : kCases) {
    // A new document for each case keeps the leftovers of one failed load from affecting the next.
    Fixture f;
    const TRVFLoadResult r = LoadRVFFromBytes(f.Doc, c.bytes);
    EXPECT_FALSE(r.Ok) << c.bytes.left(60).toStdString();
    EXPECT_TRUE(r.Error.contains(QLatin1String(c.reason))) << r.Error.toStdString();
  }
}

// Every prefix of a file fails cleanly (or, at the very end, reads), in both modes.
TEST(RVFTest, EveryTruncationFailsCleanly) {
  for (const bool binary : {false, true}) {
    Fixture a;
    FillEverything(a.Doc);
    if (!binary) a.Doc.RVFOptions &= ~static_cast<std::uint32_t>(rvfoSaveBinary);
    const QByteArray bytes = SaveRVFToBytes(a.Doc);
    // Each pass loads its prefix from the start, so the work grows with the square of the file
    // size. Binary files are cut at each byte, text files at 0, 3, 6 and so on. The complete file
    // is left out.
    for (qsizetype n = 0; n < bytes.size(); n += binary ? 1 : 3) {
      Fixture f;
      const TRVFLoadResult r = LoadRVFFromBytes(f.Doc, bytes.left(n));
      // A text file cut right after "end" plus nothing reads as whole; anything shorter fails.
      if (r.Ok) {
        EXPECT_TRUE(bytes.left(n).endsWith("end")) << n;
      }
      // This runs after failed loads too, since items read before the cut may still be in the
      // document and must not point past the style sheet.
      for (int i = 0; i < f.Doc.Count(); ++i) {
        EXPECT_LT(std::max(f.Doc.GetItem(i)->StyleNo, 0), static_cast<int>(f.Style.TextStyles.size()));
      }
    }
  }
}

TEST(RVFTest, InsertingMatchesStylesAndAddsTheMissingOnes) {
  Fixture a;
  TFontInfo special = a.Style.TextStyles[0];
  special.Size = 31;
  a.Style.TextStyles.push_back(special);
  a.Doc.AddNL(QStringLiteral("normal"), 0, 0);
  // The new style was just appended, so its number is the size minus 1. Paragraph style 4 is part
  // of the default sheet and needs no addition.
  a.Doc.AddNL(QStringLiteral("big"), static_cast<int>(a.Style.TextStyles.size()) - 1, 4);
  const QByteArray bytes = SaveRVFDataToBytes(a.Doc, {});

  Fixture b;
  b.Doc.AddNL(QStringLiteral("existing"), 0, 0);
  // Taken before the insertion, because the first style added gets the old size as its number:
  // with 13 styles present, it would be number 13.
  const size_t before = b.Style.TextStyles.size();
  const TRVFLoadResult r = InsertRVFFromBytes(b.Doc, 1, bytes, {});
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  ASSERT_EQ(b.Doc.Count(), 3);
  EXPECT_EQ(b.Style.TextStyles.size(), before + 1);
  // Both sheets start from the same defaults, so "normal" finds an equal style and keeps number 0.
  // Only the style of size 31 has no match and is appended.
  EXPECT_EQ(b.Doc.GetItem(1)->StyleNo, 0);
  EXPECT_EQ(b.Doc.GetItem(2)->StyleNo, static_cast<int>(before));
  EXPECT_EQ(b.Style.TextStyles[before].Size, 31);
  // The source style was copied from style 0 without touching its Standard flag, so it is the
  // insertion that has to mark the added style as not standard.
  EXPECT_FALSE(b.Style.TextStyles[before].Standard);
  EXPECT_EQ(b.Doc.GetItemPara(2), 4);
}

}  // namespace
}  // namespace richdoc
