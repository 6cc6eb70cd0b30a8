#pragma once
// A control placed in the text. The document keeps what it needs to lay the control out and
// draw it in every target (screen, export picture, printer); an editor may attach a live
// widget for the same item later.

#include <QString>

#include "richdoc/model/TCustomRVItemInfo.h"

namespace richdoc {

enum class TRVControlKind { Button, Edit, Other };

struct TRVControl {
  QString ClassName = QStringLiteral("TButton");
  QString Caption;  // a button's caption or an edit box's text
  int Width = 75;
  int Height = 25;
  TRVControlKind Kind() const;
};

class TRVControlItemInfo : public TCustomRVItemInfo {
 public:
  TRVControlItemInfo(TRVControl control, TRVVAlign align = rvvaBaseline)
      : TCustomRVItemInfo(rvsComponent), Control(std::move(control)), Align(align) {}
  TRVControl Control;
  TRVVAlign Align;
  bool Resizable = false;

  TRVVAlign VAlign() const override { return Align; }
  int GetExtraIntProperty(TRVExtraItemIntProperty p) const override { return p == rvepResizable ? Resizable : 0; }
  void SetExtraIntProperty(TRVExtraItemIntProperty p, int v) override { if (p == rvepResizable) Resizable = v != 0; }
  TRVItemSize Measure(const TRVItemContext& ctx) const override;
  void Paint(QPainter& painter, const QRect& box, int baseline, const TRVItemContext& ctx) const override;
};

}  // namespace richdoc
