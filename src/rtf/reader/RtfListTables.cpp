/*
 * Copies and resets list-table levels, and looks up lists and overrides by a linear scan that
 * stops at the first match, so a later duplicate is not found.
 */
#include "rtf/reader/RtfListTables.h"

namespace rtf {

void TRVRTFListLevel97::Reset() { *this = TRVRTFListLevel97(); }

// LevelLeftIndentTw, LevelFirstIndentTw, LevelTabTw and LevelFontSizeSet keep the target's values.
// Passing false copies the marker part whole, whatever FixedProps holds.
void TRVRTFListLevel97::Assign(const TRVRTFListLevel97& source) {
  TRVRTFCustomMarkerProperties::Assign(source, false);
  LevelOld = source.LevelOld;
  LevelLegal = source.LevelLegal;
  LevelNoRestart = source.LevelNoRestart;
  LevelText = source.LevelText;
  LevelTextW = source.LevelTextW;
  LevelTextUnicode = source.LevelTextUnicode;
  LevelNumbers = source.LevelNumbers;
  LevelFollow = source.LevelFollow;
}

std::int32_t TRVRTFListTable97::FindList(std::int32_t id) const {
  for (std::size_t i = 0; i < size(); ++i) {
    if ((*this)[i].ListId == id) return static_cast<std::int32_t>(i);
  }
  return -1;
}

std::int32_t TRVRTFListOverrideTable97::FindListOverride(std::int32_t number) const {
  for (std::size_t i = 0; i < size(); ++i) {
    if ((*this)[i].OverrideNumber == number) return static_cast<std::int32_t>(i);
  }
  return -1;
}

}  // namespace rtf
