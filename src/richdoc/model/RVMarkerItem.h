#pragma once
// A list marker at the start of a paragraph: a bullet or a number of a list style's level.
// Its text is computed for the whole document by TCustomRVData::RecalcMarkers.

#include <QString>

#include "richdoc/model/TCustomRVItemInfo.h"

namespace richdoc {

class TRVListLevel;

class TRVMarkerItemInfo : public TCustomRVItemInfo {
 public:
  TRVMarkerItemInfo(int listNo, int level, int startFrom = 1, bool reset = false)
      : TCustomRVItemInfo(rvsListMarker), ListNo(listNo), Level(level), StartFrom(startFrom), Reset(reset) {}
  int ListNo;
  int Level;
  int StartFrom;
  bool Reset;  // start counting again at StartFrom here

  // Set by RecalcMarkers.
  int Counter = 0;
  QString DisplayText;

  // The level this marker shows, or null when its list style or level does not exist.
  const TRVListLevel* GetLevelInfo(const TRVStyle& style) const;
  // The characters the marker shows on the page: DisplayText, with Symbol and Wingdings
  // codes as the Unicode characters they draw. Empty for picture markers.
  QString GetShownText(const TRVStyle& style) const;
  // The least distance between the marker and the text after it: a blank of its font.
  int GapWidth(const TRVItemContext& ctx) const;
  TRVItemSize Measure(const TRVItemContext& ctx) const override;
  void Paint(QPainter& painter, const QRect& box, int baseline, const TRVItemContext& ctx) const override;
};

}  // namespace richdoc
