#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>
#include <set>

#include "richdoc/RichDocFixture.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/paint/TRVPainter.h"

namespace richdoc {
namespace {

using test::DocFixture;
using test::kLorem;

QImage PaintWhole(const TRVDocument& doc, const TRVPaintOptions& options = {}) {
  QImage image(doc.PageWidth(), doc.DocumentHeight(), QImage::Format_RGB32);
  image.fill(Qt::magenta);
  QPainter painter(&image);
  TRVPainter::Paint(doc, painter, image.rect(), options);
  return image;
}

// Paints the page in horizontal bands of the given height, each into its own picture as
// the export would, and stacks them.
QImage PaintInBands(const TRVDocument& doc, int bandHeight, const TRVPaintOptions& options = {}) {
  QImage page(doc.PageWidth(), doc.DocumentHeight(), QImage::Format_RGB32);
  for (int y0 = 0; y0 < page.height(); y0 += bandHeight) {
    const int h = std::min(bandHeight, page.height() - y0);
    QImage band(page.width(), h, QImage::Format_RGB32);
    band.fill(Qt::magenta);
    QPainter painter(&band);
    painter.translate(0, -y0);
    TRVPainter::Paint(doc, painter, QRect(0, y0, page.width(), h), options);
    painter.end();
    QPainter copy(&page);
    copy.drawImage(0, y0, band);
  }
  return page;
}

// A document with every kind of thing the painter draws.
void BuildRichDocument(DocFixture& f) {
  f.Doc.AddNL("Heading", 1, 2);
  f.Doc.AddNL(kLorem, 0, 4);
  f.Doc.AddNL("Framed text", 0, 5);
  f.Doc.AddNL("Caption", 10, 6);
  f.Doc.AddNL("Workspace with a ", 0, 7);
  f.Doc.AddControlEx("b", TRVControl{"TButton", "Button", 70, 22}, -1);
  f.Doc.AddNL("H", 0, 0);
  f.Doc.AddNL("2", 7, -1);
  f.Doc.AddNL("O and x", 0, -1);
  f.Doc.AddNL("2", 8, -1);
  f.Doc.AddBulletEx("bullet", 0, nullptr, -1);
  f.Doc.AddHotspotEx("spot", 3, 5, nullptr, -1);
  QImage picture(20, 40, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  f.Doc.AddPictureEx("p", picture, -1);
  f.Doc.AddNL("Jump", 5, -1);
  f.Doc.AddNL("abc", 6, -1);
  f.Doc.AddBreak(2);
  f.Doc.AddNL("After the break, italic overhang", 3, 1);
  f.Doc.GetItem(f.Doc.Count() - 1)->SetPageBreakBefore(true);
  f.Doc.SetCheckpointInfo(1, {}, QStringLiteral("cp"), false);
}

TEST(Painting, BandsGiveTheSamePixelsAsTheWholePage) {
  DocFixture f;
  BuildRichDocument(f);
  f.FormatAt(238);
  for (const bool antialias : {true, false}) {
    const TRVPaintOptions options{antialias, true};
    const QImage whole = PaintWhole(f.Doc, options);
    for (int band : {1, 7, 64, 333}) {
      EXPECT_TRUE(PaintInBands(f.Doc, band, options) == whole) << "band " << band << " antialias " << antialias;
    }
  }
}

// Words kept as glyphs between bands must give the pixels of drawing them as text, also where
// the cache leaves text to be drawn as text: underlined and overlined styles, glyphs too large
// for Qt's glyph cache, right-to-left text, letter spacing, symbols, text repeated in two styles.
// (Glyphs that large, anti-aliased, come out slightly differently in bands than on the whole
// page, and the first time Qt draws them slightly differently from later times: bands are
// compared with bands, after a first painting.)
TEST(Painting, ACacheKeptFromBandToBandGivesThePixelsOfPaintingWithoutIt) {
  DocFixture f;
  BuildRichDocument(f);
  TFontInfo& large = f.Style.TextStyles.emplace_back(f.Style.TextStyles[0]);
  large.Size = 60;
  TFontInfo& spaced = f.Style.TextStyles.emplace_back(f.Style.TextStyles[1]);
  spaced.CharSpacing = 2;
  const int largeNo = static_cast<int>(f.Style.TextStyles.size()) - 2;
  const int spacedNo = largeNo + 1;
  f.Doc.AddNL("Big words, big words", largeNo, 0);
  f.Doc.AddNL(QString::fromUtf16(u"Hebrew \u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD and back, \u65E5\u672C\u8A9E"),
              11, 0);
  f.Doc.AddNL("spaced words and words", spacedNo, 0);
  f.Doc.AddNL("spaced words and words", 0, 0);
  f.Doc.AddNL(kLorem, 3, 0);
  f.FormatAt(238);
  for (const bool antialias : {true, false}) {
    const TRVPaintOptions plain{antialias, true};
    PaintWhole(f.Doc, plain);
    TRVPaintCache cache;
    TRVPaintOptions cached = plain;
    cached.Cache = &cache;
    for (int band : {7, 64, 333, 64, 100000}) {
      EXPECT_TRUE(PaintInBands(f.Doc, band, cached) == PaintInBands(f.Doc, band, plain))
          << "band " << band << " antialias " << antialias;
    }
  }
}

// Without anti-aliasing, words met again are set from stencils of the pixels Qt drew for them:
// justified lines put words at every fraction of a pixel, the colours differ, cells move and
// clip the painter, bands cut words; the pixels must be those Qt's glyph drawing gives. The
// cache draws a word's stencil the second time it meets the word at one fraction, so the
// bands are painted three times with one cache.
TEST(Painting, WordsSetFromStencilsGiveThePixelsOfQtsGlyphs) {
  DocFixture f;
  BuildRichDocument(f);
  const int justified = 4;
  ASSERT_EQ(f.Style.ParaStyles[justified].Alignment, rvaJustify);
  for (int textStyle : {0, 1, 2, 3, 5, 6}) f.Doc.AddNL(kLorem + " " + kLorem, textStyle, justified);
  auto owned = std::make_unique<TRVTableItemInfo>(2, 2, &f.Style);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) owned->GetCells(r, c)->AddNL(kLorem, r + c, justified);
  owned->ParaNo = 0;
  f.Doc.AddItem({}, std::move(owned));
  f.FormatAt(238);
  const TRVPaintOptions plain{false, true};
  TRVPaintCache cache;
  TRVPaintOptions cached = plain;
  cached.Cache = &cache;
  for (int band : {7, 64, 100000}) {
    const QImage expected = PaintInBands(f.Doc, band, plain);
    for (int pass = 0; pass < 3; ++pass)
      EXPECT_TRUE(PaintInBands(f.Doc, band, cached) == expected) << "band " << band << " pass " << pass;
  }
}

// A stencil is the set of pixels Qt's glyph drawing sets for the word at that fraction of a
// pixel, nothing more or less; it is drawn the second time it is asked for.
TEST(Painting, AStencilHoldsThePixelsQtSetsForAWord) {
  const TRVStyle style = TRVStyle::CreateDefault();
  QImage device(1, 1, QImage::Format_RGB32);
  TRVPaintCache cache;
  const TRVPaintCache::ShapedText* shaped = cache.Shaped(style, 0, false, QStringLiteral("Quickly, jump!"), &device);
  ASSERT_NE(shaped, nullptr);
  for (const double fraction : {0.0, 0.25, 0.5078125, 0.99}) {
    SCOPED_TRACE(fraction);
    EXPECT_EQ(cache.StencilOf(*shaped, fraction), nullptr);
    const TRVPaintCache::Stencil* stencil = cache.StencilOf(*shaped, fraction);
    ASSERT_NE(stencil, nullptr);
    ASSERT_TRUE(stencil->Usable);
    ASSERT_FALSE(stencil->Box.isEmpty());
    constexpr int kLeft = 20, kBaseline = 30;
    QImage drawn(160, 50, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
      QPainter painter(&drawn);
      painter.setPen(Qt::black);
      for (const QGlyphRun& run : shaped->Runs) painter.drawGlyphRun(QPointF(kLeft + fraction, kBaseline), run);
    }
    QImage stamped(drawn.size(), QImage::Format_RGB32);
    stamped.fill(Qt::white);
    int inked = 0;
    for (const TRVPaintCache::InkRun& run : stencil->Runs) {
      for (int x = run.Dx; x < run.Dx + run.Length; ++x) {
        ASSERT_TRUE(stencil->Box.contains(x, run.Dy));
        stamped.setPixel(kLeft + x, kBaseline + run.Dy, qRgb(0, 0, 0));
        ++inked;
      }
    }
    EXPECT_TRUE(stamped == drawn);
    EXPECT_GT(inked, 50);
  }
}

TEST(Painting, InkOnlyWhereTheLayoutPutsText) {
  DocFixture f;
  f.Doc.Options &= ~(rvoShowCheckpoints | rvoShowPageBreaks);
  f.AddParagraphs({kLorem}, 0);
  f.AddParagraphs({kLorem}, 2);
  f.AddParagraphs({kLorem}, 4);
  f.FormatAt(250);
  const QImage image = PaintWhole(f.Doc);
  const QRgb white = qRgb(255, 255, 255);

  std::vector<QRect> boxes;
  for (const auto& para : f.Doc.Layout().Paragraphs()) {
    for (const TRVLine& line : para.Lines) {
      for (int i = line.FirstPiece; i < line.FirstPiece + line.PieceCount; ++i) {
        const TRVPiece& p = para.Pieces[static_cast<size_t>(i)];
        const int baseline = para.Top + line.Baseline;
        const QRect box = QRect(QPoint(static_cast<int>(std::floor(p.X)) - 1, baseline - para.Metrics(p).Ascent),
                                QPoint(static_cast<int>(std::ceil(p.X + p.Width)) + 1, baseline + para.Metrics(p).Descent))
                              .intersected(image.rect());
        boxes.push_back(box);
        if (p.Length > p.SpaceLength) {
          bool inked = false;
          for (int y = box.top(); y <= box.bottom() && !inked; ++y)
            for (int x = box.left(); x <= box.right() && !inked; ++x) inked = image.pixel(x, y) != white;
          EXPECT_TRUE(inked) << "no ink for a word at " << p.X << "," << baseline;
        }
      }
    }
  }
  int stray = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == white) continue;
      const bool covered = std::any_of(boxes.begin(), boxes.end(), [&](const QRect& b) { return b.contains(x, y); });
      if (!covered) ++stray;
    }
  }
  EXPECT_EQ(stray, 0);
}

// Underlined blanks at a line's end are a fill-in rule: the line does not draw them as text,
// and their underline used to be missing. Blanks without underline stay blank, and the rule
// stops at the right edge of the text.
TEST(Painting, UnderlinedBlanksAtTheEndOfALineDrawTheirRule) {
  constexpr int kUnderlined = 4;  // "Jump Arial" of the start-up style sheet
  ASSERT_TRUE(TRVStyle::CreateDefault().TextStyle(kUnderlined).Style & fsUnderline);
  const struct {
    const char* name;
    int blanks;
    int textStyle;
    bool ruled;
  } cases[] = {{"underlined", 12, kUnderlined, true}, {"plain", 12, 0, false}, {"longer than the line", 200, kUnderlined, true}};
  for (const auto& c : cases) {
    DocFixture f;
    f.Doc.Options &= ~(rvoShowCheckpoints | rvoShowPageBreaks);
    f.Doc.AddNL(QStringLiteral("Sign"), 0, 0);
    f.Doc.AddNL(QString(c.blanks, QLatin1Char(' ')), c.textStyle, -1);
    f.FormatAt(200);
    const QImage image = PaintWhole(f.Doc, {false, true});
    const TRVParaLayout& para = f.Para(0);
    const TRVLine& line = para.Lines.at(0);
    const TRVPiece& blanks = para.Pieces.at(static_cast<size_t>(line.FirstPiece + line.PieceCount - 1));
    ASSERT_GT(blanks.SpaceLength, 0) << c.name;
    const int baseline = para.Top + line.Baseline;
    const int from = static_cast<int>(std::ceil(blanks.X + blanks.Width)) + 1;
    const int to = std::min(static_cast<int>(std::floor(blanks.X + blanks.Width + blanks.SpaceWidth)) - 1, f.TextRight() - 2);
    int inkedColumns = 0;
    for (int x = from; x <= to; ++x) {
      bool inked = false;
      for (int y = baseline; y <= baseline + para.Metrics(blanks).Descent; ++y) inked |= image.pixel(x, y) != qRgb(255, 255, 255);
      inkedColumns += inked ? 1 : 0;
    }
    EXPECT_EQ(inkedColumns, c.ruled ? to - from + 1 : 0) << c.name;
    for (int x = f.TextRight() + 1; x < image.width(); ++x)
      for (int y = baseline - para.Metrics(blanks).Ascent; y <= baseline + para.Metrics(blanks).Descent; ++y)
        ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << c.name << ": ink right of the text at " << x;
  }
}

TEST(Painting, TextWithoutAntialiasingHasOnlyTwoColours) {
  DocFixture f;
  f.AddParagraphs({kLorem});
  f.FormatAt(200);
  const QImage image = PaintWhole(f.Doc, {false, true});
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  EXPECT_EQ(colours, (std::set<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
}

TEST(Painting, BordersAndBackgroundsStandAtTheirOffsets) {
  DocFixture f;
  f.AddParagraphs({QStringLiteral("Framed")}, 5);
  f.AddParagraphs({QStringLiteral("Caption")}, 6);
  f.FormatAt(200);
  const QImage image = PaintWhole(f.Doc);
  const TRVParaLayout& framed = f.Doc.Layout().Paragraphs()[0];
  // Single border, offsets 2: one pixel frame 2 pixels outside the text box.
  const int left = framed.ContentLeft - 2;
  const int top = framed.Top + framed.ContentTop - 2;
  const int midY = framed.Top + (framed.ContentTop + framed.ContentBottom) / 2;
  EXPECT_EQ(image.pixel(left, midY), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(left - 1, midY), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(left + 1, midY), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(framed.ContentLeft + 3, top), qRgb(0, 0, 0));
  // Caption: active-caption background 2 pixels outside the text box, no bottom border.
  const TRVParaLayout& caption = f.Doc.Layout().Paragraphs()[1];
  const QRgb navy = qRgb(0, 0, 128);
  EXPECT_EQ(image.pixel(caption.ContentLeft - 2, caption.Top + caption.ContentTop), navy);
  EXPECT_EQ(image.pixel(caption.ContentLeft - 3, caption.Top + caption.ContentTop), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(caption.ContentLeft + 1, caption.Top + caption.ContentBottom + 7), navy);
  const int bottomFrameY = caption.Top + caption.ContentBottom - 1 + 10;
  EXPECT_EQ(image.pixel(caption.ContentLeft + 20, bottomFrameY), qRgb(255, 255, 255));
}

// A hanging first line stands inside its paragraph's box: the background starts where the
// first line does, not at the left indent.
TEST(Painting, BackgroundHoldsAHangingFirstLine) {
  DocFixture f;
  TParaInfo& hanging = f.Style.ParaStyles.emplace_back();
  hanging.LeftIndent = 40;
  hanging.FirstIndent = -30;
  hanging.Background.Color = graphics::RGBColor(255, 255, 0);
  f.AddParagraphs({kLorem}, static_cast<int>(f.Style.ParaStyles.size()) - 1);
  f.FormatAt(200);
  const TRVParaLayout& para = f.Doc.Layout().Paragraphs()[0];
  ASSERT_GT(para.Lines.size(), 1u);
  EXPECT_EQ(para.ContentLeft, f.TextLeft() + 10);
  const QImage image = PaintWhole(f.Doc);
  const int y = para.Top + para.Lines[1].Top + para.Lines[1].Height - 1;  // below the ink of the second line
  EXPECT_EQ(image.pixel(f.TextLeft() + 12, y), qRgb(255, 255, 0));
  EXPECT_EQ(image.pixel(f.TextLeft() + 8, y), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace richdoc
