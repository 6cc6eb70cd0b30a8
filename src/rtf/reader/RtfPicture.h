#pragma once
// Pictures and embedded objects as read from \pict and \object groups. The reader collects
// their properties and data; turning the data into a graphic is the pictures work.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rtf {

enum TRVRTFPictureType : std::uint8_t {
  rtf_pict_EMF, rtf_pict_PNG, rtf_pict_JPEG, rtf_pict_MacPict, rtf_pict_PmMetafile,
  rtf_pict_WMF, rtf_pict_DIB, rtf_pict_DDB,
};

// A \dibitmap picture's data starts after this many bytes, where the reader writes the
// BITMAPFILEHEADER when the picture ends.
inline constexpr std::size_t kBitmapFileHeaderSize = 14;

struct TRVRTFPicture {
  TRVRTFPictureType PicType = rtf_pict_EMF;
  std::int32_t MapMode = 0;
  std::int32_t PicW = 0, PicH = 0;
  std::int32_t PicWGoal = 0, PicHGoal = 0;
  std::int32_t PicScaleX = 100, PicScaleY = 100;
  std::int32_t WBMWidthBytes = 0;
  std::int32_t WBMBitsPixel = 1, WBMPlanes = 1;
  bool PicBmp = false;
  bool ShpPict = false;
  // Held by a shape (its "pib" property): it floats in the file and is shown in a paragraph
  // of its own where it is anchored, as the text of a text box is.
  bool InShape = false;
  std::vector<std::uint8_t> PicData;
  std::int32_t WidthPx = 0, HeightPx = 0;
};

enum TRVRTFObjectType : std::uint8_t {
  rtf_obj_Emb, rtf_obj_Link, rtf_obj_AutLink, rtf_obj_Sub, rtf_obj_Pub, rtf_obj_ICEmb,
  rtf_obj_HTML, rtf_obj_OCX,
};

struct TRVRTFObject {
  TRVRTFObjectType ObjType = rtf_obj_Emb;
  std::vector<std::uint8_t> ObjData;
  std::int32_t ObjWidthTw = 0, ObjHeightTw = 0;
};

}  // namespace rtf

namespace pictures {
class TGraphic;
}

namespace rtf {
// The decoded picture handed to OnNewPicture.
using pictures::TGraphic;

// Every "%" followed by two hexadecimal digits becomes that byte; the rest is kept.
std::string RV_DecodeURL(std::string_view text);
}  // namespace rtf
