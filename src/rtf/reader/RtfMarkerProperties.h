#pragma once
// Numbering properties of list markers: the common part of a \pn marker and of a list-table
// level, and the \pn marker itself. Lengths in twips, sizes in points.

#include <cstdint>
#include <string>

#include "graphics/Colors.h"
#include "rtf/reader/RtfTypes.h"

namespace rtf {

class TRVRTFCharProperties;

enum TRVRTFParaListType : std::uint8_t {
  rtf_pn_Default, rtf_pn_Decimal, rtf_pn_LowerLetter, rtf_pn_UpperLetter, rtf_pn_LowerRoman,
  rtf_pn_UpperRoman, rtf_pn_Bullet,
};

// Marker properties a \pn group gave explicitly; the others follow the paragraph's text.
enum TRVRTFMarkerProp : std::uint8_t {
  rtfmp_FontIndex, rtfmp_Size, rtfmp_Color, rtfmp_Bold, rtfmp_Italic, rtfmp_Underline, rtfmp_StrikeOut,
};

class TRVRTFMarkerProps {
 public:
  constexpr bool Contains(TRVRTFMarkerProp p) const { return (bits_ >> p) & 1u; }
  constexpr void Include(TRVRTFMarkerProp p) { bits_ |= static_cast<std::uint8_t>(1u << p); }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr bool operator==(const TRVRTFMarkerProps&) const = default;

 private:
  std::uint8_t bits_ = 0;
};

class TRVRTFCustomMarkerProperties {
 public:
  TRVRTFCustomMarkerProperties() = default;
  virtual ~TRVRTFCustomMarkerProperties() = default;
  TRVRTFCustomMarkerProperties(const TRVRTFCustomMarkerProperties&) = default;
  TRVRTFCustomMarkerProperties& operator=(const TRVRTFCustomMarkerProperties&) = default;

  TRVRTFParaListType NumberType = rtf_pn_Default;
  std::int32_t FontListIndex = -1;
  std::int32_t MarkerIndentTw = 0;
  std::int32_t MarkerSpaceTw = 0;
  std::int32_t StartAt = 0;
  TRTFFontStyles MarkerFontStyles;
  graphics::TColor MarkerColor = graphics::clWindowText;
  TRVRTFAlignment MarkerAlignment = rtf_al_Left;
  TRVRTFMarkerProps FixedProps;
  std::int32_t MarkerFontSize = 12;

  virtual void Reset();
  void ChangeFontStyle(TRTFFontStyle style, std::int32_t value);
  // Merge: the colour, font, size and font styles are taken only where the (copied)
  // FixedProps does not fix them; the target keeps its own values for those.
  void Assign(const TRVRTFCustomMarkerProperties& source, bool merge);
  // The marker follows the text it stands before, except in what the \pn group fixed;
  // underlining is never taken from the text.
  void UpdateFrom(const TRVRTFCharProperties& chars);
};

// A \pn marker: level 1-9, 10 (\pnlvlbody) or 11 (\pnlvlblt), and the texts around the number.
class TRVRTFMarkerProperties : public TRVRTFCustomMarkerProperties {
 public:
  static constexpr std::int32_t kBodyLevel = 10;
  static constexpr std::int32_t kBulletLevel = 11;

  std::int32_t PNLevel = 0;
  bool PNHanging = false;
  std::string PNTextAfter;   // \pntxta
  std::string PNTextBefore;  // \pntxtb

  void Reset() override;
  // PNLevel is copied only by a plain copy.
  void Assign(const TRVRTFMarkerProperties& source, bool merge = false);
};

}  // namespace rtf
