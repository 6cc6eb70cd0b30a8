#pragma once
// Items that belong to running text: text runs, tabs and breaks (horizontal lines).

#include "graphics/Colors.h"
#include "richdoc/model/TCustomRVItemInfo.h"

namespace richdoc {

// A run of text in one text style. The text is kept as Unicode; an item of a non-Unicode
// style was decoded from its style's code page when it was added.
class TRVTextItemInfo : public TCustomRVItemInfo {
 public:
  explicit TRVTextItemInfo(int styleNo, QString text = {}) : TCustomRVItemInfo(styleNo), Text(std::move(text)) {}
  QString Text;
};

// A tab; its width comes from the paragraph's tab stops when the line is laid out.
class TRVTabItemInfo : public TCustomRVItemInfo {
 public:
  explicit TRVTabItemInfo(int textStyleNo) : TCustomRVItemInfo(rvsTab), TextStyleNo(textStyleNo) {}
  int TextStyleNo;
};

// A horizontal line across the text width.
class TRVBreakItemInfo : public TCustomRVItemInfo {
 public:
  TRVBreakItemInfo(int width = 1, TRVBreakStyle style = rvbsLine, graphics::TColor color = graphics::clNone)
      : TCustomRVItemInfo(rvsBreak), LineWidth(width), BreakStyle(style), Color(color) {
    ParaNo = -1;  // added after text, it takes that paragraph's style
  }
  int LineWidth;
  TRVBreakStyle BreakStyle;
  graphics::TColor Color;  // clNone: the colour of text style 0

  bool GetBoolValue(TRVItemBoolProperty prop) const override { return prop == rvbpFullWidth; }
  TRVItemSize Measure(const TRVItemContext& ctx) const override;
  void Paint(QPainter& painter, const QRect& box, int baseline, const TRVItemContext& ctx) const override;
};

}  // namespace richdoc
