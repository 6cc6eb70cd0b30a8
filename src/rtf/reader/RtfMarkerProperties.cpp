/*
 * Resets, copies and merges the numbering properties of markers, and fills the unfixed ones from
 * text formatting. FixedProps steers both a merging Assign and UpdateFrom: a property whose flag
 * is set stays as the target has it. Font styles are handled one by one, so fixing bold leaves
 * italic free to follow the source.
 */
#include "rtf/reader/RtfMarkerProperties.h"

#include "rtf/reader/RtfFormatting.h"

namespace rtf {
namespace {

struct StyleBit {
  TRTFFontStyle style;
  TRVRTFMarkerProp fixed;
};
// Read by both the merge and UpdateFrom; a font style without a row here is copied by neither.
constexpr StyleBit kStyleBits[] = {{fsBold, rtfmp_Bold},
                                   {fsItalic, rtfmp_Italic},
                                   {fsUnderline, rtfmp_Underline},
                                   {fsStrikeOut, rtfmp_StrikeOut}};

void CopyStyle(TRTFFontStyles& target, const TRTFFontStyles& source, TRTFFontStyle style) {
  if (source.Contains(style)) {
    target.Include(style);
  } else {
    target.Exclude(style);
  }
}

}  // namespace

void TRVRTFCustomMarkerProperties::Reset() { *this = TRVRTFCustomMarkerProperties(); }

// FixedProps is not touched, so UpdateFrom can later overwrite bold, italic or strikeout set here
// unless its flag is included as well.
void TRVRTFCustomMarkerProperties::ChangeFontStyle(TRTFFontStyle style, std::int32_t value) {
  if (value != 0) {
    MarkerFontStyles.Include(style);
  } else {
    MarkerFontStyles.Exclude(style);
  }
}

void TRVRTFCustomMarkerProperties::Assign(const TRVRTFCustomMarkerProperties& source, bool merge) {
  NumberType = source.NumberType;
  MarkerAlignment = source.MarkerAlignment;
  MarkerIndentTw = source.MarkerIndentTw;
  MarkerSpaceTw = source.MarkerSpaceTw;
  StartAt = source.StartAt;
  // Copied before the tests below, so the source's flags decide: when the source fixes
  // rtfmp_Color, the target ends up with that flag but its own MarkerColor.
  FixedProps = source.FixedProps;
  if (!merge) {
    FontListIndex = source.FontListIndex;
    MarkerFontStyles = source.MarkerFontStyles;
    MarkerColor = source.MarkerColor;
    MarkerFontSize = source.MarkerFontSize;
    return;
  }
  if (!FixedProps.Contains(rtfmp_Color)) MarkerColor = source.MarkerColor;
  if (!FixedProps.Contains(rtfmp_FontIndex)) FontListIndex = source.FontListIndex;
  if (!FixedProps.Contains(rtfmp_Size)) MarkerFontSize = source.MarkerFontSize;
  for (const StyleBit& bit : kStyleBits) {
    if (!FixedProps.Contains(bit.fixed)) CopyStyle(MarkerFontStyles, source.MarkerFontStyles, bit.style);
  }
}

void TRVRTFCustomMarkerProperties::UpdateFrom(const TRVRTFCharProperties& chars) {
  if (!FixedProps.Contains(rtfmp_Color)) MarkerColor = chars.TextColor;
  if (!FixedProps.Contains(rtfmp_FontIndex)) FontListIndex = chars.FontListIndex;
  if (!FixedProps.Contains(rtfmp_Size)) MarkerFontSize = chars.FontSize;
  for (const StyleBit& bit : kStyleBits) {
    if (bit.style == fsUnderline || FixedProps.Contains(bit.fixed)) continue;
    CopyStyle(MarkerFontStyles, chars.FontStyles, bit.style);
  }
}

void TRVRTFMarkerProperties::Reset() { *this = TRVRTFMarkerProperties(); }

void TRVRTFMarkerProperties::Assign(const TRVRTFMarkerProperties& source, bool merge) {
  TRVRTFCustomMarkerProperties::Assign(source, merge);
  // The texts and the hanging flag have no bit in FixedProps, so a merge overwrites them too.
  PNTextAfter = source.PNTextAfter;
  PNTextBefore = source.PNTextBefore;
  PNHanging = source.PNHanging;
  if (!merge) PNLevel = source.PNLevel;
}

}  // namespace rtf
