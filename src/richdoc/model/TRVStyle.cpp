/*
 * Fills a new style sheet with the start-up styles and looks styles up by number. CreateDefault
 * starts from an empty sheet and appends the text, paragraph and list styles in turn. Styles name
 * each other by their position in these vectors, so the order in which they are added is part of
 * the data. Lookups fall back to the first style instead of failing, and revision numbers come
 * from one counter shared by all sheets.
 */
#include "richdoc/model/TRVStyle.h"

#include <QFontDatabase>
#include <QPainter>
#include <array>
#include <atomic>

namespace richdoc {

namespace {

using namespace graphics;

struct TextStyleRow {
  const char* name;
  const char* font;
  int size;
  std::uint32_t style;
  TColor color;
};

// The start-up text styles; properties not in this table are set in AddDefaultTextStyles.
constexpr std::array<TextStyleRow, 12> kDefaultTextStyles = {{
    {"Normal", "Arial", 10, 0, clWindowText},
    {"Heading", "Arial", 20, fsBold, clBlue},
    {"Subheading", "Arial", 14, fsBold, clNavy},
    {"Courier", "Courier New", 10, fsItalic, clMaroon},
    {"Jump Arial", "Arial", 10, fsUnderline, clGreen},
    {"Colored Jump Times", "Times New Roman", 12, fsUnderline, clWhite},
    {"Symbols", "Symbol", 10, fsBold, RGBColor(0x80, 0x40, 0x00)},
    {"Subscript", "Arial", 9, 0, clWindowText},
    {"Superscript", "Arial", 9, 0, clWindowText},
    {"Vector", "Arial", 12, fsBold, clWindowText},
    {"Window Caption", "Arial", 10, fsBold | fsItalic, clCaptionText},
    {"Unicode", "Arial", 10, 0, clWindowText},
}};

// Positions in kDefaultTextStyles, in the same order. A row added or moved there needs the same
// change here, or the settings below land on the wrong style.
enum DefaultTextStyle { kNormal, kHeading, kSubheading, kCourier, kJumpArial, kColoredJump, kSymbols,
                        kSubscript, kSuperscript, kVector, kWindowCaptionText, kUnicode };

// Expects TextStyles to be empty: the table rows are appended first, and the enum values are then
// used as indexes from the start of the vector.
void AddDefaultTextStyles(TRVStyle& sheet, const QString& unicodeFont) {
  for (const auto& row : kDefaultTextStyles) {
    TFontInfo& f = sheet.TextStyles.emplace_back();
    f.StyleName = QString::fromLatin1(row.name);
    f.FontName = QString::fromLatin1(row.font);
    f.Size = row.size;
    f.Style = row.style;
    f.Color = row.color;
  }
  auto& t = sheet.TextStyles;
  // Style 0 is "Normal".
  t[kHeading].NextStyleNo = 0;
  t[kSubheading].NextStyleNo = 0;
  t[kJumpArial].Jump = true;
  t[kColoredJump].Jump = true;
  t[kColoredJump].BackColor = RGBColor(0x40, 0x80, 0x80);
  t[kColoredJump].HoverBackColor = clBlue;
  t[kColoredJump].HoverColor = RGBColor(0xFF, 0xFF, 0xCE);
  t[kSymbols].Protection = rvprStyleProtect | rvprDoNotAutoSwitch;
  t[kSymbols].Charset = kSymbolCharset;
  t[kSubscript].VShift = -50;
  t[kSuperscript].VShift = 50;
  t[kVector].StyleEx = rvfsOverline;
  t[kWindowCaptionText].NextStyleNo = 0;
  // Replaces the "Arial" from the table with the font chosen for this machine or for the caller's
  // family list.
  t[kUnicode].FontName = unicodeFont;
  t[kUnicode].Unicode = true;
}

// Appends a style and returns a reference to it for further settings. The next call may reallocate
// the vector and leave the reference dangling, so each style is finished before another is added.
TParaInfo& AddPara(TRVStyle& sheet, const char* name) {
  TParaInfo& p = sheet.ParaStyles.emplace_back();
  p.StyleName = QString::fromLatin1(name);
  return p;
}

void SetRect(TRVRect& r, int left, int top, int right, int bottom) {
  r = TRVRect{left, top, right, bottom};
}

void AddDefaultParaStyles(TRVStyle& sheet) {
  AddPara(sheet, "Left");
  AddPara(sheet, "Left Indent").LeftIndent = 50;
  AddPara(sheet, "Centered").Alignment = rvaCenter;
  AddPara(sheet, "Right").Alignment = rvaRight;
  TParaInfo& justify = AddPara(sheet, "Justify");
  justify.FirstIndent = 30;
  justify.Alignment = rvaJustify;

  TParaInfo& framed = AddPara(sheet, "Framed");
  framed.LeftIndent = framed.RightIndent = 20;
  framed.SpaceBefore = framed.SpaceAfter = 5;
  framed.Alignment = rvaCenter;
  framed.Border.Style = rvbSingle;
  framed.Border.BorderOffsets.SetAll(2);
  // Paragraph style 0 is "Left", the first one added above.
  framed.NextParaNo = 0;

  TParaInfo& caption = AddPara(sheet, "Window Caption");
  caption.LeftIndent = caption.RightIndent = 10;
  caption.SpaceBefore = caption.SpaceAfter = 10;
  caption.Alignment = rvaCenter;
  caption.Border.Style = rvbThickOutside;
  // The caption has no bottom border and the workspace style below has no top one, and their
  // offsets mirror each other: 10 and 8 at the open side, 5 and 2 elsewhere.
  caption.Border.VisibleBorders.Bottom = false;
  SetRect(caption.Border.BorderOffsets, 5, 5, 5, 10);
  caption.Background.Color = clActiveCaption;
  SetRect(caption.Background.BorderOffsets, 2, 2, 2, 8);
  // Number of "Window Workspace", which is added next as the eighth style. It must change if a
  // style is inserted before it.
  caption.NextParaNo = 7;

  TParaInfo& workspace = AddPara(sheet, "Window Workspace");
  workspace.LeftIndent = workspace.RightIndent = 10;
  workspace.SpaceBefore = workspace.SpaceAfter = 10;
  workspace.Alignment = rvaCenter;
  workspace.Border.Style = rvbThickOutside;
  workspace.Border.VisibleBorders.Top = false;
  SetRect(workspace.Border.BorderOffsets, 5, 10, 5, 5);
  workspace.Background.Color = clBtnFace;
  SetRect(workspace.Background.BorderOffsets, 2, 8, 2, 2);
  workspace.NextParaNo = 0;
}

// "Bullets": one level, left indent 24, first-line indent 0, a Symbol font 16 pixels high.
void AddDefaultListStyles(TRVStyle& sheet) {
  TRVListInfo& bullets = sheet.ListStyles.emplace_back();
  bullets.StyleName = QStringLiteral("Bullets");
  bullets.ListID = 67387906;
  // What is not set here keeps the defaults of TRVListLevel: a bullet with the text U+00B7 and its
  // marker at indent 0. As FirstIndent counts from LeftIndent, the first line starts at 24 like
  // the others.
  TRVListLevel& level = bullets.AddLevel();
  level.LeftIndent = 24;
  level.FirstIndent = 0;
  level.Font.Name = QStringLiteral("Symbol");
  level.Font.Size = 12;  // 16 pixels at 96 pixels per inch
  level.Font.Charset = kSymbolCharset;
}

// A white square with a grey frame and a red cross.
QImage MakeInvalidPicture() {
  constexpr int kSize = 32;
  QImage image(kSize, kSize, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(QColor(128, 128, 128));
  // A 1-pixel outline reaches one pixel beyond the given width, so 31 covers pixels 0 to 31; with
  // 32 the right and bottom sides would fall outside the image.
  p.drawRect(0, 0, kSize - 1, kSize - 1);
  p.setPen(QPen(QColor(224, 0, 0), 3));
  // 32 - 9 = 23 is the mirror of 8 in the range 0 to 31, so the cross keeps the same margin on
  // each side.
  p.drawLine(8, 8, kSize - 9, kSize - 9);
  p.drawLine(8, kSize - 9, kSize - 9, 8);
  return image;
}

}  // namespace

QString TRVStyle::ChooseUnicodeFontName(const QStringList& families) {
  for (const char* candidate : {"Arial Unicode MS", "Lucida Sans Unicode"}) {
    // Compares whole names without regard to case and returns the spelling used here, not the one
    // in the list: "lucida sans unicode" gives "Lucida Sans Unicode". The final "Arial" is
    // returned without looking for it.
    if (families.contains(QString::fromLatin1(candidate), Qt::CaseInsensitive)) return QString::fromLatin1(candidate);
  }
  return QStringLiteral("Arial");
}

TRVStyle TRVStyle::CreateDefault(const QStringList& availableFamilies) {
  TRVStyle sheet;
  // The font database needs a running QGuiApplication. A caller that passes a list avoids that
  // query and gets a result that does not depend on the installed fonts.
  const QStringList families = availableFamilies.isEmpty() ? QFontDatabase::families() : availableFamilies;
  AddDefaultTextStyles(sheet, ChooseUnicodeFontName(families));
  AddDefaultParaStyles(sheet);
  AddDefaultListStyles(sheet);
  // Direct writes to fields like this one do not renew the revision; the sheet keeps the number it
  // got when it was constructed.
  sheet.DefUnicodeStyle = kUnicode;
  sheet.HoverColor = clRed;
  sheet.CheckpointColor = clLime;
  sheet.InvalidPicture = MakeInvalidPicture();
  return sheet;
}

const TFontInfo& TRVStyle::TextStyle(int no) const {
  // In the default sheet -1 and 12 both give style 0, "Normal". The reference points into the
  // vector, so it must not be kept while styles are added or removed.
  if (no >= 0 && no < static_cast<int>(TextStyles.size())) return TextStyles[no];
  static const TFontInfo kFallback;
  return TextStyles.empty() ? kFallback : TextStyles.front();
}

const TParaInfo& TRVStyle::ParaStyle(int no) const {
  if (no >= 0 && no < static_cast<int>(ParaStyles.size())) return ParaStyles[no];
  // Used only for a sheet without paragraph styles; static so that the returned reference stays
  // valid.
  static const TParaInfo kFallback;
  return ParaStyles.empty() ? kFallback : ParaStyles.front();
}

std::uint64_t TRVStyle::NextRevision() {
  // Atomic, so sheets made or changed on several threads still get different numbers. The first
  // one handed out is 1, which leaves 0 unused. As a local static it is ready even for a sheet
  // constructed during static initialisation.
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

}  // namespace richdoc
