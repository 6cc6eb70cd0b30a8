/*
 * Lists the stored fields of each item kind and of table cells, as templates that write or read
 * depending on the visitor passed in. The reader chooses the function by the item's dynamic type
 * once the common fields are in, then corrects the style and image indices, which these functions
 * leave as stored. Table dimensions, cell positions and spans, and a control's class name are not
 * in the lists: the reader takes them from the record itself.
 */
#pragma once
// RVF fields of each item kind (see RVFFields.h for how one list serves both directions).
// Fields every item has (kind, paragraph, options, tag, hint, name) are written by the
// document layer; these are the kind's own.

#include "richdoc/model/RVControlItem.h"
#include "richdoc/files/RVFFields.h"
#include "richdoc/model/RVMarkerItem.h"
#include "richdoc/model/RVPictureItems.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/model/RVTextItems.h"

namespace richdoc::rvf {

// The number is the file's own; the reader maps it to the style sheet afterwards.
template <class V, class I>
void TabItemFields(V& v, I& t) {
  v("tstyle", t.TextStyleNo);
}

template <class V, class I>
void BreakFields(V& v, I& b) {
  v("width", b.LineWidth);
  v.Enum("bstyle", b.BreakStyle, rvbs3d);
  v("color", b.Color);
}

// The picture data itself is written by the document layer, as the options say.
template <class V, class I>
void PictureFields(V& v, I& p) {
  v.Enum("valign", p.Align, rvvaMiddle);
  v("w", p.ImageWidth);
  v("h", p.ImageHeight);
}

// Only the index is stored. The image list it counts in is found on reading, from the item's tag.
template <class V, class I>
void BulletFields(V& v, I& b) {
  v("image", b.ImageIndex);
}

template <class V, class I>
void HotspotFields(V& v, I& h) {
  v("image", h.ImageIndex);
  v("hot", h.HotImageIndex);
}

template <class V, class I>
void ControlFields(V& v, I& c) {
  v.Enum("valign", c.Align, rvvaMiddle);
  v("resizable", c.Resizable);
  v("width", c.Control.Width);
  v("height", c.Control.Height);
}

// Only with the control's body: what it shows.
template <class V, class I>
void ControlBodyFields(V& v, I& c) {
  v("caption", c.Control.Caption);
}

// Neither number is checked here: the reader maps the list number and sets a level outside that
// list's levels to 0.
template <class V, class I>
void MarkerFields(V& v, I& m) {
  v("list", m.ListNo);
  v("level", m.Level);
  v("start", m.StartFrom);
  v("reset", m.Reset);
}

// Row and column counts are missing because the table's constructor needs them, before there is an
// object to fill.
template <class V, class T>
void TableFields(V& v, T& t) {
  v("color", t.Color);
  v.Enum("border", t.BorderStyle, rvtbLoweredColor);
  v.Enum("cellborder", t.CellBorderStyle, rvtbLoweredColor);
  v("bordercolor", t.BorderColor);
  v("borderlight", t.BorderLightColor);
  v("cellbordercolor", t.CellBorderColor);
  v("cellborderlight", t.CellBorderLightColor);
  v("borderw", t.BorderWidth);
  v("cellborderw", t.CellBorderWidth);
  v("padding", t.CellPadding);
  v("vpadding", t.CellVPadding);
  v("hspacing", t.CellHSpacing);
  v("vspacing", t.CellVSpacing);
  v("borderhspacing", t.BorderHSpacing);
  v("bordervspacing", t.BorderVSpacing);
  v("bestwidth", t.BestWidth);
  v("headingrows", t.HeadingRowCount);
  v("options", t.Options);
  v("vrulew", t.VRuleWidth);
  v("hrulew", t.HRuleWidth);
  v("vrulecolor", t.VRuleColor);
  v("hrulecolor", t.HRuleColor);
}

template <class V, class C>
void CellFields(V& v, C& c) {
  v("color", c.Color);
  v("bordercolor", c.BorderColor);
  v("borderlight", c.BorderLightColor);
  v("bestwidth", c.BestWidth);
  v("bestheight", c.BestHeight);
  RectFields(v, "vis_", c.VisibleBorders);
  // Suffixes l, t, r and b stand for array elements 0 to 3. The key arrays must keep this order,
  // or the sides of existing files would change places.
  static constexpr const char* kSideWidths[] = {"sidew_l", "sidew_t", "sidew_r", "sidew_b"};
  static constexpr const char* kSideColors[] = {"sidecolor_l", "sidecolor_t", "sidecolor_r", "sidecolor_b"};
  for (std::size_t i = 0; i < 4; ++i) {
    v(kSideWidths[i], c.SideWidths[i]);
    v(kSideColors[i], c.SideColors[i]);
  }
  static constexpr const char* kSideStyles[] = {"sidestyle_l", "sidestyle_t", "sidestyle_r", "sidestyle_b"};
  for (std::size_t i = 0; i < 4; ++i) v.Enum(kSideStyles[i], c.SideStyles[i], kLastCellEdgeStyle);
  static constexpr const char* kPadding[] = {"pad_l", "pad_t", "pad_r", "pad_b"};
  for (std::size_t i = 0; i < 4; ++i) v(kPadding[i], c.Padding[i]);
  // Here rvcVDefault is the highest value the reader lets through.
  v.Enum("valign", c.VAlign, rvcVDefault);
}

}  // namespace richdoc::rvf
