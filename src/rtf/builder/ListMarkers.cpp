// List markers and list styles from RTF numbering: the older \pn paragraph numbering and
// the list table with its overrides. A marker is placed when its paragraph's first item
// arrives and completed at the reader's next marker update, when the paragraph's
// properties and text formatting are known.

#include <QString>
#include <algorithm>

#include "codepages/RVCodePage.h"
#include "richdoc/model/RVMarkerItem.h"
#include "richdoc/model/TRVListInfo.h"
#include "richdoc/model/TRVStyle.h"
#include "rtf/builder/RVRTFReaderProperties.h"
#include "rtf/builder/RVStyleFacts.h"

namespace rtf {

using richdoc::TCustomRVData;
using richdoc::TCustomRVItemInfo;
using richdoc::TRVListInfo;
using richdoc::TRVListLevel;
using richdoc::TRVListType;
using richdoc::TRVMarkerAlignment;
using richdoc::TRVMarkerItemInfo;

// One level's text in both spellings of the level 0 placeholder. New styles store format, while
// the search for an existing style accepts either, so a style written the other way is still
// reused.
struct TRVRTFReaderProperties::ListLevelText {
  TRVListType type = richdoc::rvlstDecimal;
  QString format;   // placeholders as %s (level 0) and %N:s
  QString format2;  // the same with %0:s for level 0
  QString formatW;
};

namespace {

constexpr int kPNLevels = TRVRTFSectionProperties::kListDefaultLevels;
constexpr char16_t kPrivateUseBase = 0xF000;
constexpr char16_t kBullet = 0x2022;  // what a bullet level given a numbered text shows

QString FromUtf16(const std::u16string& text) {
  // QChar is a single 16-bit unit, so the UTF-16 buffer can be read in place; QString makes its
  // own copy.
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

TRVListType ListTypeOf(TRVRTFParaListType type) {
  switch (type) {
    case rtf_pn_LowerLetter: return richdoc::rvlstLowerAlpha;
    case rtf_pn_UpperLetter: return richdoc::rvlstUpperAlpha;
    case rtf_pn_LowerRoman: return richdoc::rvlstLowerRoman;
    case rtf_pn_UpperRoman: return richdoc::rvlstUpperRoman;
    case rtf_pn_Bullet: return richdoc::rvlstBullet;
    default: return richdoc::rvlstDecimal;
  }
}

// The reader's marker alignments and the document's have the same order.
TRVMarkerAlignment MarkerAlignmentOf(TRVRTFAlignment align) {
  // The cast below relies on this order, so a change to either enumeration stops the build.
  // Alignments beyond centre have no marker counterpart and become left.
  static_assert(rtf_al_Left == static_cast<int>(richdoc::rvmaLeft) &&
                rtf_al_Right == static_cast<int>(richdoc::rvmaRight) &&
                rtf_al_Center == static_cast<int>(richdoc::rvmaCenter));
  return align <= rtf_al_Center ? static_cast<TRVMarkerAlignment>(align) : richdoc::rvmaLeft;
}

// Charset is left out of the comparison, and names match without regard to case.
bool SameFont(const richdoc::TRVListFont& font, int size, std::uint32_t style, graphics::TColor color,
              const QString& name) {
  return font.Size == size && font.Style == style && font.Color == color &&
         font.Name.compare(name, Qt::CaseInsensitive) == 0;
}

// The single private-use character a Symbol or Wingdings bullet is written as, or 0.
char16_t SymbolBulletCode(const QString& fontName, const QString& text) {
  // Only a text of exactly one character qualifies. U+F0B7 in Symbol is returned as it is, and
  // ConvertLevelText then takes off 0xF000 to get the font's own code 0xB7.
  if (text.size() != 1) return 0;
  const char16_t c = text.at(0).unicode();
  if (fontName.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0 && c >= 0xF0A1 && c <= 0xF0FE) return c;
  if (fontName.compare(QLatin1String("Wingdings"), Qt::CaseInsensitive) == 0 && c >= 0xF021 && c <= 0xF0FF) return c;
  return 0;
}

// Indents of a \pn list level in pixels, from the paragraph's and the marker's.
struct PNIndents {
  int left = 0, first = 0, marker = 0;
};

// lp is the left indent, fip the first-line indent, ind the marker's indent and sp its space. With
// lp 48, fip -24, ind 24, sp 0 and hanging, left is 48, first is max(0, 0) = 0 and the marker
// stands at 24. Right alignment moves the marker to first + left = 48, and centre puts it halfway,
// at (24 + 48) / 2 = 36.
PNIndents ExpectedPNIndents(int lp, int fip, int ind, int sp, bool hanging, TRVMarkerAlignment align) {
  PNIndents r;
  r.left = lp;
  r.first = hanging ? std::max(sp, fip + ind) : std::max(0, std::max(ind, sp) + fip);
  r.marker = lp + fip;
  if (align == richdoc::rvmaRight) r.marker = r.first + r.left;
  if (align == richdoc::rvmaCenter) r.marker = (lp + fip + r.first + r.left) / 2;
  return r;
}

}  // namespace

// ---- placing markers ----

bool TRVRTFReaderProperties::InsertMarker(int paraNo) {
  if (ParaStyleMode != rvrsAddIfNeeded) return false;
  const TRVRTFParaProperties& pf = reader_->CurrentState().ParaFormat;
  const TRVRTFMarkerProperties* pn = pf.Marker();
  // A paragraph without \pn ends the numbering, so the styles remembered per level are dropped and
  // the next \pn paragraph starts afresh.
  if (!pn) work_.levelListStyles.clear();
  if (pn && pn->PNLevel > 0) {
    if (work_.levelListStyles.empty()) work_.levelListStyles.assign(kPNLevels, -1);
    // A level that already has a style continues its count; one without restarts at StartAt. The
    // range test comes first because it guards the index into the vector.
    const bool known = pn->PNLevel <= kPNLevels && work_.levelListStyles[static_cast<size_t>(pn->PNLevel - 1)] >= 0;
    // The list number and level are -1 for now; ReaderUpdateMarker fills them in from
    // GetMarkerIndex.
    auto marker = std::make_unique<TRVMarkerItemInfo>(-1, -1, pn->StartAt, !known);
    marker->ParaNo = paraNo;
    QString empty;
    InsertItem(empty, std::move(marker), rtf_ts_NewPara);
    // Tells ReaderUpdateMarker which of the two ways to complete this marker; InsertMarker97 sets
    // it to true for its own.
    work_.lastMarkerFromListTable = false;
    return true;
  }
  if (pf.ListOverrideIndex >= 0) {
    // Has to run first: InsertMarker97 dereferences the map that this builds.
    MergeListTable97();
    InsertMarker97(paraNo);
    return true;
  }
  return false;
}

void TRVRTFReaderProperties::InsertMarker97(int paraNo) {
  const TRVRTFParaProperties& pf = reader_->CurrentState().ParaFormat;
  const TRVRTFListOverrideTable97& overrides = reader_->ListOverrideTable();
  // An override index outside the table places no marker.
  if (pf.ListOverrideIndex < 0 || static_cast<std::size_t>(pf.ListOverrideIndex) >= overrides.size()) return;
  const TRVRTFListOverride97& lo = overrides[static_cast<std::size_t>(pf.ListOverrideIndex)];
  const int level = std::max(0, pf.ListLevel);
  int start = 1;
  bool reset = false;
  // An override may describe fewer levels than the paragraph uses; such a level starts at 1
  // without a restart. If override 2 sets StartAt 5 for level 0, its first paragraph adds the pair
  // {2, 0} and restarts at 5, while for the second the insert fails and the count goes on.
  if (static_cast<int>(lo.Levels.size()) > level) {
    start = lo.Levels[static_cast<std::size_t>(level)].StartAt;
    // An override's start value restarts the list where the override is first used; the
    // paragraphs after it continue from there.
    reset = lo.Levels[static_cast<std::size_t>(level)].UseStartAt &&
            work_.startedOverrideLevels.insert({pf.ListOverrideIndex, level}).second;
  }
  int listNo = -1;
  // Maps a position in the RTF list table to a document list style. If the override names no known
  // list, listNo stays -1.
  const std::vector<int>& map = *work_.listTableMap;
  if (lo.ListTableIndex >= 0 && static_cast<std::size_t>(lo.ListTableIndex) < map.size())
    listNo = map[static_cast<std::size_t>(lo.ListTableIndex)];
  auto marker = std::make_unique<TRVMarkerItemInfo>(listNo, level, start, reset);
  marker->ParaNo = paraNo;
  QString empty;
  InsertItem(empty, std::move(marker), rtf_ts_NewPara);
  work_.lastMarkerFromListTable = true;
}

void TRVRTFReaderProperties::SetMovingCellContent(bool moving) {
  work_.movingCellContent = moving;
  // When the move ends, a marker still pending is given up, so its recorded index is not applied
  // to a different item later.
  if (!moving) ForgetLastMarker();
}

void TRVRTFReaderProperties::ForgetLastMarker() {
  work_.lastMarkerIndex = -1;
  work_.lastMarkerContainer = nullptr;
}

// ---- completing markers ----

void TRVRTFReaderProperties::ReaderUpdateMarker(TRVRTFReader&) {
  if (ParaStyleMode != rvrsAddIfNeeded || work_.lastMarkerIndex < 0) return;
  // A marker is completed before its container changes (the reader updates markers before
  // every table event), so a marker of another container is no longer there to complete.
  TCustomRVData* container = work_.lastMarkerContainer;
  // The index is copied before it is forgotten, and forgetting comes before the checks, so a
  // pending marker gets a single attempt at completion whatever its outcome.
  const int index = work_.lastMarkerIndex;
  ForgetLastMarker();
  if (container != work_.container || index >= container->Count()) return;
  auto* marker = dynamic_cast<TRVMarkerItemInfo*>(container->GetItem(index));
  if (!marker) return;
  if (work_.lastMarkerFromListTable) {
    CompleteListTableMarker(*marker);
    return;
  }
  // Uses the paragraph's properties as they are now, not as they were when the marker was placed.
  // The result is -1 when no style can be given, and then the level and the numbering stay
  // untouched.
  marker->ListNo = GetMarkerIndex(reader_->CurrentState().ParaFormat.Marker());
  if (marker->ListNo >= 0) {
    // Styles made from \pn have one level each, so the document level is 0 whatever PNLevel says.
    marker->Level = 0;
    container->RecalcMarker(index, true);
  }
  marker->Touch();
}

// A list level without its own marker size takes the text size of the first paragraph that
// uses it; one without its own font takes that paragraph's font the same way.
void TRVRTFReaderProperties::CompleteListTableMarker(TCustomRVItemInfo& item) {
  // The cast holds because ReaderUpdateMarker passes an item it has already tested. The lookups
  // then go from the paragraph to its override, from there to the list and to the level, and give
  // up quietly at the first index out of range.
  auto& marker = static_cast<TRVMarkerItemInfo&>(item);
  const TRVRTFReaderState& state = reader_->CurrentState();
  const TRVRTFParaProperties& pf = state.ParaFormat;
  if (pf.ListOverrideIndex < 0) return;
  const TRVRTFListOverrideTable97& overrides = reader_->ListOverrideTable();
  if (static_cast<std::size_t>(pf.ListOverrideIndex) >= overrides.size()) return;
  const int listIndex = overrides[static_cast<std::size_t>(pf.ListOverrideIndex)].ListTableIndex;
  const TRVRTFListTable97& lists = reader_->ListTable();
  if (listIndex < 0 || static_cast<std::size_t>(listIndex) >= lists.size()) return;
  const auto& levels = lists[static_cast<std::size_t>(listIndex)].Levels;
  if (pf.ListLevel < 0 || static_cast<std::size_t>(pf.ListLevel) >= levels.size()) return;
  const TRVRTFListLevel97& rtfLevel = levels[static_cast<std::size_t>(pf.ListLevel)];
  const bool takeSize = !rtfLevel.LevelFontSizeSet;
  const bool takeFont = LevelFontIndex(rtfLevel) < 0;
  if (!takeSize && !takeFont) return;
  // The insert succeeds for the first paragraph of a list level only, so later paragraphs in
  // another size or font do not change the marker again.
  if (!work_.sizedListLevels.insert({listIndex, pf.ListLevel}).second) return;
  auto& styles = Style().ListStyles;
  // Styles below listStylesBeforeMerge were in the document already and must not change through a
  // load. With three styles before the merge, list 2 is left alone and list 3 may be adjusted.
  if (marker.ListNo < work_.listStylesBeforeMerge || marker.ListNo >= static_cast<int>(styles.size())) return;
  auto& styleLevels = styles[static_cast<std::size_t>(marker.ListNo)].Levels;
  if (marker.Level < 0 || marker.Level >= static_cast<int>(styleLevels.size())) return;
  richdoc::TRVListFont& font = styleLevels[static_cast<std::size_t>(marker.Level)].Font;
  if (takeSize) font.Size = state.CharFormat.FontSize;
  const TRVRTFFontList& fonts = reader_->FontTable();
  const std::int32_t textFont = state.CharFormat.FontListIndex;
  if (takeFont && textFont >= 0 && static_cast<std::size_t>(textFont) < fonts.Count()) {
    font.Name = FontTableName(static_cast<std::size_t>(textFont));
    font.Charset = fonts.Get(static_cast<std::size_t>(textFont)).FontCharset;
  }
  marker.Touch();
}

// ---- older numbering ----

QString TRVRTFReaderProperties::DecodeMarkerText(const std::string& text, std::int32_t fontListIndex) const {
  const TRVRTFFontList& fonts = reader_->FontTable();
  std::uint32_t codePage = 0;
  if (fontListIndex >= 0 && static_cast<std::size_t>(fontListIndex) < fonts.Count())
    codePage = richdoc::CharsetToCodePage(fonts.Get(static_cast<std::size_t>(fontListIndex)).FontCharset);
  // Symbol fonts carry glyph numbers, so each byte keeps its value: 0xB7 becomes U+00B7 and is not
  // looked up in a code page.
  if (codePage == richdoc::kSymbolCodePage) return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  // No font, or one whose character set names no code page, falls back to the code page of the RTF
  // document.
  if (codePage == 0) codePage = reader_->CodePage();
  return FromUtf16(richdoc::CodePageToUtf16(text, codePage));
}

// Finds or creates the document list style for a \pn marker and returns its index, or -1 when
// there is none to give. The sources are tried in order: the style remembered for the level, an
// equal style in the document, a new one.
int TRVRTFReaderProperties::GetMarkerIndex(const TRVRTFMarkerProperties* m) {
  if (ParaStyleMode != rvrsAddIfNeeded || !m || m->PNLevel <= 0) return -1;
  const TRVRTFFontList& fonts = reader_->FontTable();
  if (m->FontListIndex >= static_cast<std::int32_t>(fonts.Count()) || fonts.Count() == 0) return -1;
  auto& perLevel = work_.levelListStyles;
  if (perLevel.empty()) perLevel.assign(kPNLevels, -1);
  // Levels beyond the slots are still matched or created, but not remembered; slot is used as an
  // index only where this or the level test allows it.
  const bool storable = m->PNLevel <= kPNLevels;
  const auto slot = static_cast<std::size_t>(m->PNLevel - 1);
  // A remembered numbered level is reused without comparing its formatting, so a paragraph with
  // other indents stays in the same list. Bullet levels go through the search each time.
  if (m->PNLevel < TRVRTFMarkerProperties::kBulletLevel && perLevel[slot] >= 0) return perLevel[slot];

  // A marker without a font of its own takes the first font of the table, which the check above
  // has shown to exist.
  const std::size_t fontIndex = m->FontListIndex < 0 ? 0 : static_cast<std::size_t>(m->FontListIndex);
  const QString fontName = FontTableName(fontIndex);
  const QString before = DecodeMarkerText(m->PNTextBefore, static_cast<std::int32_t>(fontIndex));
  const QString after = DecodeMarkerText(m->PNTextAfter, static_cast<std::int32_t>(fontIndex));
  ListLevelText text;
  // A bullet has no number to surround, so the text before is the whole marker and the text after
  // is dropped.
  if (m->PNLevel == TRVRTFMarkerProperties::kBulletLevel ||
      (m->PNLevel == TRVRTFMarkerProperties::kBodyLevel && m->NumberType == rtf_pn_Default)) {
    text.type = richdoc::rvlstBullet;
    text.format = text.format2 = before;
  } else {
    text.type = ListTypeOf(m->NumberType);
    // With "(" before and ")" after, the two spellings are "(%s)" and "(%0:s)".
    text.format = before + QStringLiteral("%s") + after;
    text.format2 = before + QStringLiteral("%0:s") + after;
  }
  const TRVMarkerAlignment align =
      m->PNLevel == TRVRTFMarkerProperties::kBulletLevel ? richdoc::rvmaLeft : MarkerAlignmentOf(m->MarkerAlignment);
  const TRVRTFParaProperties& pf = reader_->CurrentState().ParaFormat;
  // Converted to pixels first, because the list levels hold pixels and the comparison below is
  // exact.
  const PNIndents ind = ExpectedPNIndents(TwipsToPixels(pf.LeftIndentTw), TwipsToPixels(pf.FirstIndentTw),
                                          TwipsToPixels(m->MarkerIndentTw), TwipsToPixels(m->MarkerSpaceTw),
                                          m->PNHanging, align);
  const std::uint32_t styleBits = ToDocumentStyles(m->MarkerFontStyles);

  auto& styles = Style().ListStyles;
  for (std::size_t i = 0; i < styles.size(); ++i) {
    if (styles[i].Levels.empty()) continue;
    // Only the first level is compared, so a multilevel style of the document can be reused
    // through its top level.
    const TRVListLevel& l = styles[i].Levels.front();
    if (l.ListType == text.type && l.MarkerAlignment == align && l.LeftIndent == ind.left &&
        l.FirstIndent == ind.first && l.MarkerIndent == ind.marker &&
        SameFont(l.Font, m->MarkerFontSize, styleBits, m->MarkerColor, fontName) &&
        (l.FormatString == text.format || l.FormatString == text.format2)) {
      if (storable) perLevel[slot] = static_cast<int>(i);
      return static_cast<int>(i);
    }
  }
  TRVListInfo& info = styles.emplace_back();
  info.Standard = false;
  TRVListLevel& level = info.AddLevel();
  level.ListType = text.type;
  level.LeftIndent = ind.left;
  level.FirstIndent = ind.first;
  level.MarkerIndent = ind.marker;
  level.MarkerAlignment = align;
  level.Font.Size = m->MarkerFontSize;
  level.Font.Style = styleBits;
  level.Font.Color = m->MarkerColor;
  level.Font.Name = fontName;
  level.Font.Charset = fonts.Get(fontIndex).FontCharset;
  level.FormatString = text.format;
  // The style was appended, so its index is the last one; it is remembered so that the next
  // paragraph of this level finds it at once.
  const int index = static_cast<int>(styles.size()) - 1;
  if (storable) perLevel[slot] = index;
  return index;
}

// ---- the list table ----

// The level's own font, or -1: a level without \f shows its marker in the font of the
// first paragraph that uses it (see CompleteListTableMarker).
std::int32_t TRVRTFReaderProperties::LevelFontIndex(const TRVRTFListLevel97& level) const {
  const TRVRTFFontList& fonts = reader_->FontTable();
  if (level.FontListIndex >= 0 && static_cast<std::size_t>(level.FontListIndex) < fonts.Count()) return level.FontListIndex;
  return -1;
}

// Turns the level text into a format string in both spellings. The bytes 3, 0, '.', 1 give
// "%s.%1:s" and "%0:s.%1:s": byte 0 is the length, small values are level numbers and the rest is
// text.
TRVRTFReaderProperties::ListLevelText TRVRTFReaderProperties::ConvertLevelText(const TRVRTFListLevel97& level) const {
  ListLevelText r;
  r.type = ListTypeOf(level.NumberType == rtf_pn_Default ? rtf_pn_Decimal : level.NumberType);
  const std::int32_t fontIndex = LevelFontIndex(level);
  // Placeholders are replaced byte by byte; the runs of text between them are decoded in the
  // marker font's code page, and a \uN character is taken as it is (its stand-in byte, read
  // in a Mac font, once turned U+00A0 into a dagger).
  std::string run;
  // Decodes the bytes gathered so far and empties the run. It has to be called before anything
  // else is appended, or the text would end up behind the placeholder or character that follows
  // it.
  auto flush = [&] {
    const QString decoded = DecodeMarkerText(run, fontIndex);
    r.format += decoded;
    r.format2 += decoded;
    run.clear();
  };
  // Walks along with i and never goes back, so it depends on the entries being ordered by Place.
  auto unicode = level.LevelTextUnicode.begin();
  for (std::size_t i = 1; i < level.LevelText.size(); ++i) {
    while (unicode != level.LevelTextUnicode.end() && unicode->Place < i) ++unicode;
    if (unicode != level.LevelTextUnicode.end() && unicode->Place == i) {
      flush();
      r.format += QChar(unicode->Char);
      r.format2 += QChar(unicode->Char);
      continue;
    }
    const auto c = static_cast<unsigned char>(level.LevelText[i]);
    if (c >= kLevelNumberBytes) {
      run += static_cast<char>(c);
      continue;
    }
    flush();
    if (c == 0) {
      r.format += QStringLiteral("%s");
      r.format2 += QStringLiteral("%0:s");
    } else {
      // QString has no escape for a doubled percent sign: the first one stays and %1 is replaced,
      // so level 2 gives "%2:s".
      const QString placeholder = QStringLiteral("%%1:s").arg(c);
      r.format += placeholder;
      r.format2 += placeholder;
    }
  }
  flush();
  // Some writers give a bullet level a numbered text; a number has no place in a bullet.
  const bool numberedText = std::any_of(level.LevelText.begin() + (level.LevelText.empty() ? 0 : 1),
                                        level.LevelText.end(),
                                        [](char c) { return static_cast<unsigned char>(c) < kLevelNumberBytes; });
  // Runs before the Unicode step below, which may still replace this bullet or turn the level into
  // a Unicode one.
  if (r.type == richdoc::rvlstBullet && numberedText) r.format = r.format2 = QString(QChar(kBullet));
  if (!level.LevelTextW.empty() && r.type == richdoc::rvlstBullet) {
    r.type = richdoc::rvlstUnicodeBullet;
    // As in the byte text, the first unit is the length and is left out.
    r.formatW = FromUtf16(level.LevelTextW.substr(1));
    const QString fontName = fontIndex >= 0 ? FontTableName(static_cast<std::size_t>(fontIndex)) : QString();
    // A symbol glyph goes back to a plain bullet with the font's own code, so U+F0B7 in Symbol is
    // stored as 0xB7. Without a level font the name is empty, nothing matches and the level stays
    // a Unicode bullet.
    if (const char16_t c = SymbolBulletCode(fontName, r.formatW)) {
      r.format = r.format2 = QString(QChar(static_cast<char16_t>(c - kPrivateUseBase)));
      r.type = richdoc::rvlstBullet;
    }
  }
  return r;
}

// Serves both the creation of styles and the comparison in AreListStylesEqual97, so a change here
// affects which existing styles are reused as well as how new ones look.
void TRVRTFReaderProperties::FillListLevel(TRVListLevel& target, const TRVRTFListLevel97& level) const {
  const ListLevelText text = ConvertLevelText(level);
  target.ListType = text.type;
  target.FormatString = text.format;
  target.FormatStringW = text.formatW;
  target.MarkerAlignment = MarkerAlignmentOf(level.MarkerAlignment);
  const std::int32_t fontIndex = LevelFontIndex(level);
  // Without a font of its own the level keeps the default name and charset until
  // CompleteListTableMarker supplies them.
  if (fontIndex >= 0) {
    target.Font.Name = FontTableName(static_cast<std::size_t>(fontIndex));
    target.Font.Charset = reader_->FontTable().Get(static_cast<std::size_t>(fontIndex)).FontCharset;
  }
  target.Font.Style = ToDocumentStyles(level.MarkerFontStyles);
  target.Font.Color = level.MarkerColor;
  target.Font.Size = level.MarkerFontSize;
  target.LeftIndent = TwipsToPixels(level.LevelLeftIndentTw);
  // The RTF first-line indent is relative to the left indent, the marker's position is not: left
  // 48 and first -24 pixels put the marker at 24.
  target.MarkerIndent = TwipsToPixels(level.LevelFirstIndentTw) + target.LeftIndent;
  // Without a tab stop of its own, a hanging level's marker is followed by a tab to the
  // hanging indent, so the text stands at the left indent.
  const bool tabToIndent = level.LevelTabTw == 0 && level.LevelFollow == rtf_lf_Tab && level.LevelFirstIndentTw < 0;
  // The tab position is counted from the margin and FirstIndent from the left indent, so a tab at
  // 72 pixels with a left indent of 48 gives 24.
  target.FirstIndent = tabToIndent ? 0 : TwipsToPixels(level.LevelTabTw) - target.LeftIndent;
  target.StartFrom = level.StartAt;
  if (level.LevelNoRestart) target.Options &= ~richdoc::rvloLevelReset;
  if (level.LevelLegal) target.Options |= richdoc::rvloLegalStyleNumbering;
}

void TRVRTFReaderProperties::MergeListTable97() {
  // The map doubles as the sign that the merge has been done, so calls for later paragraphs return
  // here and add no styles twice.
  if (ParaStyleMode != rvrsAddIfNeeded || work_.listTableMap) return;
  auto& styles = Style().ListStyles;
  // Taken before any style is added, since CompleteListTableMarker uses it to tell new styles from
  // old ones.
  work_.listStylesBeforeMerge = static_cast<int>(styles.size());
  std::vector<int> map;
  std::vector<int> taken;
  for (const TRVRTFList97& list : reader_->ListTable()) {
    // Styles already given to an earlier list of this table are passed over, so two identical RTF
    // lists get separate styles and do not share one count.
    int index = FindListStyle97(list, taken);
    if (index < 0) {
      TRVListInfo info;
      info.Standard = false;
      for (const TRVRTFListLevel97& level : list.Levels) FillListLevel(info.AddLevel(), level);
      styles.push_back(std::move(info));
      index = static_cast<int>(styles.size()) - 1;
    }
    // One entry per RTF list, in table order, whether the style was found or created;
    // InsertMarker97 indexes the map by ListTableIndex.
    map.push_back(index);
    taken.push_back(index);
  }
  work_.listTableMap = std::move(map);
}

int TRVRTFReaderProperties::FindListStyle97(const TRVRTFList97& list, const std::vector<int>& taken) const {
  if (ParaStyleMode != rvrsAddIfNeeded) return -1;
  const auto& styles = Style().ListStyles;
  for (std::size_t i = 0; i < styles.size(); ++i) {
    if (std::find(taken.begin(), taken.end(), static_cast<int>(i)) != taken.end()) continue;
    if (AreListStylesEqual97(styles[i], list)) return static_cast<int>(i);
  }
  return -1;
}

bool TRVRTFReaderProperties::AreListStylesEqual97(const TRVListInfo& info, const TRVRTFList97& list) const {
  // The style may have more levels than the RTF list; the extra ones are not compared.
  if (info.Levels.size() < list.Levels.size()) return false;
  for (std::size_t i = 0; i < list.Levels.size(); ++i) {
    const TRVRTFListLevel97& rtfLevel = list.Levels[i];
    const TRVListLevel& have = info.Levels[i];
    // Starts from a default level, just as a newly added one would, so the comparison is with
    // exactly what the merge would create.
    TRVListLevel want;
    FillListLevel(want, rtfLevel);
    const bool same = have.ListType == want.ListType && have.StartFrom == want.StartFrom &&
                      have.MarkerAlignment == want.MarkerAlignment && have.LeftIndent == want.LeftIndent &&
                      have.MarkerIndent == want.MarkerIndent && have.FirstIndent == want.FirstIndent &&
                      ((have.Options & richdoc::rvloLevelReset) == 0) == rtfLevel.LevelNoRestart &&
                      ((have.Options & richdoc::rvloLegalStyleNumbering) != 0) == rtfLevel.LevelLegal &&
                      SameFont(have.Font, want.Font.Size, want.Font.Style, want.Font.Color, want.Font.Name);
    if (!same) return false;
    if (want.ListType == richdoc::rvlstUnicodeBullet) {
      if (have.FormatStringW != want.FormatStringW) return false;
    } else {
      // The filled level holds only the %s spelling, so the text is converted again to compare
      // with both.
      const ListLevelText text = ConvertLevelText(rtfLevel);
      if (have.FormatString != text.format && have.FormatString != text.format2) return false;
    }
  }
  return true;
}

}  // namespace rtf
