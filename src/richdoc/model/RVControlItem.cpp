/*
 * Sizes and draws controls embedded in the text without any live widget. Paint picks the drawing
 * by the kind that Kind derives from the class name, and the helpers fill the box, add the bevels
 * and then draw the caption on top.
 */
#include "richdoc/model/RVControlItem.h"

#include <QPainter>

#include "richdoc/paint/RVPaintUtils.h"

namespace richdoc {

namespace {

QFont ControlFont(bool antialias) {
  QFont font(QStringLiteral("Arial"));
  // A pixel size keeps the font from depending on the resolution of the paint device.
  font.setPixelSize(11);  // the class library's default control font, 8 points
  font.setStyleStrategy(antialias ? QFont::PreferAntialias : QFont::NoAntialias);
  return font;
}

void PaintButton(QPainter& p, const QRect& r, const QString& caption, bool antialias) {
  p.fillRect(r, ToQColor(graphics::clBtnFace));
  DrawBevel(p, r, graphics::cl3DDkShadow, graphics::clBtnHighlight);
  // The second bevel lies one pixel inside the first: in a 75 by 25 box it frames 73 by 23.
  DrawBevel(p, r.adjusted(1, 1, -1, -1), graphics::clBtnShadow, graphics::clBtnFace);
  p.setFont(ControlFont(antialias));
  p.setPen(ToQColor(graphics::clBtnText));
  p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, caption);
}

void PaintEdit(QPainter& p, const QRect& r, const QString& text, bool antialias) {
  p.fillRect(r, ToQColor(graphics::clWindow));
  // Light and dark are passed in the reverse order to the button's outer bevel, which turns the
  // edge the other way.
  DrawBevel(p, r, graphics::clBtnHighlight, graphics::clBtnShadow);
  DrawBevel(p, r.adjusted(1, 1, -1, -1), graphics::clBtnFace, graphics::cl3DDkShadow);
  p.setFont(ControlFont(antialias));
  p.setPen(ToQColor(graphics::clWindowText));
  // The left inset of 4 keeps the text clear of the two bevels.
  p.drawText(r.adjusted(4, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
}

}  // namespace

TRVControlKind TRVControl::Kind() const {
  // The comparison is case-sensitive; another spelling or class ends up as Other and is drawn as a
  // blank panel without its caption.
  if (ClassName == QLatin1String("TButton")) return TRVControlKind::Button;
  if (ClassName == QLatin1String("TEdit")) return TRVControlKind::Edit;
  return TRVControlKind::Other;
}

TRVItemSize TRVControlItemInfo::Measure(const TRVItemContext&) const {
  return {Control.Width, Control.Height, Control.Height};
}

void TRVControlItemInfo::Paint(QPainter& painter, const QRect& box, int, const TRVItemContext& ctx) const {
  switch (Control.Kind()) {
    case TRVControlKind::Button: PaintButton(painter, box, Control.Caption, ctx.Antialias); break;
    case TRVControlKind::Edit: PaintEdit(painter, box, Control.Caption, ctx.Antialias); break;
    case TRVControlKind::Other:
      painter.fillRect(box, ToQColor(graphics::clBtnFace));
      DrawBevel(painter, box, graphics::clBtnShadow, graphics::clBtnHighlight);
      break;
  }
}

}  // namespace richdoc
