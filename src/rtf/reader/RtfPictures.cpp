// Pictures: the end of a \pict group turns its data into a graphic of its format and
// reports it; INCLUDEPICTURE and IMPORT fields load a picture file.

#include <algorithm>
#include <cctype>
#include <cmath>

#include <QBuffer>

#include "pictures/Dib.h"
#include "pictures/Metafile.h"
#include "pictures/Pict.h"
#include "pictures/PictureFormats.h"
#include "pictures/PngGraphic.h"
#include "pictures/QtGraphic.h"
#include "rtf/reader/RtfReader.h"

namespace rtf {

namespace {

constexpr std::int32_t kScreenPixelsPerInch = 96;
constexpr double kHimetricPerInch = 2540;
constexpr double kTwipsPerInch = 1440;
constexpr int kIsotropic = 7;
constexpr int kAnisotropic = 8;

// Rounds to the nearest integer, halves to even (the default floating-point rounding).
std::int32_t RoundEven(double value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// BITMAPFILEHEADER: "BM", the stream size, two reserved words, bits offset 0.
void WriteBitmapFileHeader(std::vector<std::uint8_t>& data) {
  data[0] = 'B';
  data[1] = 'M';
  const auto size = static_cast<std::uint32_t>(data.size());
  Put16(data, 2, size & 0xFFFF);
  Put16(data, 4, size >> 16);
  std::fill(data.begin() + 6, data.begin() + kBitmapFileHeaderSize, 0);
}

// A device-dependent bitmap has no format of its own outside the RTF that described it,
// so it is kept as the .bmp file of its pixels.
std::unique_ptr<TGraphic> DdbGraphic(const TRVRTFPicture& pic) {
  QImage image = pictures::DecodeDdb(pic.PicData, pic.PicW, pic.PicH, pic.WBMWidthBytes, pic.WBMBitsPixel,
                                     pic.WBMPlanes);
  if (image.isNull()) throw pictures::EInvalidGraphic("Invalid bitmap");
  QByteArray bmp;
  QBuffer buffer(&bmp);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  auto graphic = std::make_unique<pictures::QtGraphic>(std::move(image));
  graphic->SetOriginal("bmp", std::vector<std::uint8_t>(bmp.begin(), bmp.end()));
  return graphic;
}

// The pixels a packed bitmap's header gives (width and height of its BITMAPINFOHEADER, after
// the room kept for the file header); 0 for a header too short to say.
std::uint64_t DibPixelCount(const std::vector<std::uint8_t>& data) {
  constexpr std::size_t kWidthAt = kBitmapFileHeaderSize + 4;
  if (data.size() < kWidthAt + 8) return 0;
  const auto int32At = [&](std::size_t at) {
    const std::uint32_t v = data[at] | data[at + 1] << 8 | data[at + 2] << 16 | static_cast<std::uint32_t>(data[at + 3]) << 24;
    const std::int64_t signedValue = static_cast<std::int32_t>(v);
    return static_cast<std::uint64_t>(signedValue < 0 ? -signedValue : signedValue);
  };
  return int32At(kWidthAt) * int32At(kWidthAt + 4);
}

// Location text of a field: Windows separators and file URLs become paths of this system.
std::string FileSystemPath(std::string location) {
  if (location.rfind("file:///", 0) == 0) location.erase(0, 7);
  std::replace(location.begin(), location.end(), '\\', '/');
  return location;
}

}  // namespace

std::string RV_DecodeURL(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 &&
        hex(text[i + 2]) >= 0) {
      out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::int32_t TRVRTFReader::EffectivePixelsPerInch() const {
  return PixelsPerInch > 0 ? PixelsPerInch : kScreenPixelsPerInch;
}

// Builds the graphic of a \pict by its type and sets WidthPx/HeightPx. Raises on data
// that does not decode; returns null for the types no graphic is made of.
std::shared_ptr<TGraphic> TRVRTFReader::BuildGraphic(TRVRTFPicture& pic) const {
  const double ppi = EffectivePixelsPerInch();
  std::shared_ptr<TGraphic> graphic;
  switch (pic.PicType) {
    case rtf_pict_EMF: graphic = pictures::TMetafile::FromEmf(pic.PicData); break;
    case rtf_pict_WMF: {
      auto metafile = pictures::TMetafile::FromWmf(pic.PicData, {pic.MapMode, pic.PicW, pic.PicH});
      if (pic.PicW > 0 && pic.PicH > 0 && (pic.MapMode == kIsotropic || pic.MapMode == kAnisotropic)) {
        pic.WidthPx = RoundEven(pic.PicW / kHimetricPerInch * ppi);
        pic.HeightPx = RoundEven(pic.PicH / kHimetricPerInch * ppi);
      }
      std::optional<QImage> bitmap;
      if (ExtractMetafileBitmaps) bitmap = metafile->SingleBitmap();
      if (bitmap) {
        // The bitmap shows instead; the metafile's bytes stay what the picture was read from.
        auto extracted = std::make_shared<pictures::QtGraphic>(std::move(*bitmap));
        extracted->SetOriginal(metafile->FormatName(), metafile->OriginalData());
        graphic = std::move(extracted);
      } else {
        graphic = std::move(metafile);
      }
      break;
    }
    // Bitmaps are read by their content: writers put GIFs (and worse) in \pngblip.
    case rtf_pict_JPEG:
    case rtf_pict_PNG: graphic = pictures::GraphicFromContent(pic.PicData); break;
    case rtf_pict_DIB: {
      if (pic.PicData.size() < kBitmapFileHeaderSize) pic.PicData.resize(kBitmapFileHeaderSize);
      WriteBitmapFileHeader(pic.PicData);
      graphic = pictures::QtGraphic::FromDib(
          std::vector<std::uint8_t>(pic.PicData.begin() + kBitmapFileHeaderSize, pic.PicData.end()));
      break;
    }
    case rtf_pict_DDB: graphic = DdbGraphic(pic); break;
    case rtf_pict_MacPict: graphic = pictures::TPictGraphic::FromBytes(pic.PicData); break;
    case rtf_pict_PmMetafile: return nullptr;
  }
  if (pic.PicWGoal != 0 && pic.PicHGoal != 0) {
    pic.WidthPx = RoundEven(pic.PicWGoal * ppi / kTwipsPerInch);
    pic.HeightPx = RoundEven(pic.PicHGoal * ppi / kTwipsPerInch);
  }
  return graphic;
}

// Counts the picture's pixels, from its header before anything is decoded, against the
// document's budget. False once the budget is spent: the picture and every later one are
// left undecoded.
bool TRVRTFReader::ChargePicturePixels(const TRVRTFPicture& pic) {
  if (pictureBudgetSpent_) return false;
  std::uint64_t pixels = 0;
  switch (pic.PicType) {
    case rtf_pict_PNG:
    case rtf_pict_JPEG: pixels = pictures::DeclaredPixelCount(pic.PicData); break;
    case rtf_pict_DIB: pixels = DibPixelCount(pic.PicData); break;
    case rtf_pict_DDB:
      pixels = static_cast<std::uint64_t>(std::max(pic.PicW, 0)) * static_cast<std::uint64_t>(std::max(pic.PicH, 0));
      break;
    default: break;  // metafiles are drawn, not decoded
  }
  if (picturePixels_ + pixels <= pictures::kMaxDocumentPicturePixels) {
    picturePixels_ += pixels;
    return true;
  }
  warnings_.push_back(PictureBudgetWarning(input_.Offset()));
  pictureBudgetSpent_ = true;
  return false;
}

// A picture whose data does not decode is reported without a graphic, so the document
// shows the invalid-picture image in its place and the rest of the file is still read.
TRVRTFErrorCode TRVRTFReader::EndPicture() {
  const TRVRTFErrorCode flushed = OutputChar(0, TableCheck::kOpenOnly);
  if (flushed != rtf_ec_OK) return flushed;
  TRVRTFReaderState& state = *currentState_;
  TRVRTFErrorCode result = rtf_ec_OK;
  if (!state.FieldPictureInserted) {
    if (!currentPicture_) return OnNewPicture ? rtf_ec_InvalidPicture : rtf_ec_OK;
    std::shared_ptr<TGraphic> graphic;
    bool decoded = true;
    try {
      if (ChargePicturePixels(*currentPicture_)) {
        graphic = BuildGraphic(*currentPicture_);
      } else {
        decoded = false;
      }
    } catch (...) {
      decoded = false;
    }
    if (!decoded && (currentPicture_->ShpPict || currentPicture_->InShape)) {
      ReportRejectedFieldPicture();
      // Kept without its data until it is clear whether a \nonshppict (or \shprslt) copy
      // follows.
      unreadShpPicture_ = std::move(currentPicture_);
      unreadShpPicture_->PicData = {};
      unreadShpPicture_->ShpPict = false;
      shpPictInserted_ = false;
    } else if (graphic || !decoded) {
      if (!decoded) ReportRejectedFieldPicture();
      result = DoNewPicture(std::move(graphic));
    } else {
      ReportRejectedFieldPicture();
    }
  }
  currentPicture_.reset();
  state.RejectedFieldPicture.reset();
  return result;
}

TRVRTFErrorCode TRVRTFReader::DoNewPicture(std::shared_ptr<TGraphic> graphic) {
  if (!OnNewPicture) return rtf_ec_OK;
  currentState_->ParaFormat.Finalize();
  const bool inShape = currentPicture_ && currentPicture_->InShape;
  if (inShape && nextPosition_ == rtf_ts_ContinuePara) nextPosition_ = rtf_ts_NewPara;
  bool inserted = false;
  try {
    OnNewPicture(*this, currentPicture_.get(), std::move(graphic), nextPosition_, inserted);
  } catch (...) {
    return rtf_ec_Aborted;
  }
  if (currentPicture_ && currentPicture_->ShpPict) shpPictInserted_ = inserted;
  if (inShape) shapePictureInserted_ = shapePictureInserted_ || inserted;
  nextPosition_ = inShape && inserted ? rtf_ts_NewPara : rtf_ts_ContinuePara;
  return rtf_ec_OK;
}

// A \shppict picture that did not decode and has no \nonshppict copy shows as an
// unreadable picture where it stood, like any other.
void TRVRTFReader::ReportUnreadShpPicture() {
  std::unique_ptr<TRVRTFPicture> unread = std::move(unreadShpPicture_);
  if (!unread) return;
  std::swap(currentPicture_, unread);
  // A failing handler loses this picture only; the read goes on.
  static_cast<void>(DoNewPicture(nullptr));
  std::swap(currentPicture_, unread);
}

void TRVRTFReader::ReportRejectedFieldPicture() {
  TRVRTFReaderState& state = *currentState_;
  if (!OnNewPicture || !state.RejectedFieldPicture) return;
  state.ParaFormat.Finalize();
  bool inserted = false;
  try {
    OnNewPicture(*this, nullptr, state.RejectedFieldPicture, nextPosition_, inserted);
  } catch (...) {
    // Field pictures are optional: a failing handler drops the picture, not the read.
  }
  if (inserted) state.RejectedFieldPicture.reset();
  nextPosition_ = rtf_ts_ContinuePara;
}

// The client is asked first; otherwise the file is loaded by its extension. Errors only
// mean there is no picture.
std::shared_ptr<TGraphic> TRVRTFReader::LoadExternalPicture(const std::string& location, bool& invalid) {
  invalid = false;
  std::shared_ptr<TGraphic> graphic;
  if (OnImportPicture) OnImportPicture(*this, location, graphic, invalid);
  if (graphic) return graphic;
  try {
    graphic = pictures::LoadPictureFromFile(FileSystemPath(location));
  } catch (...) {
    graphic.reset();
  }
  return graphic;
}

void TRVRTFReader::InsertExternalPicture() {
  if (!OnNewPicture) return;
  TRVRTFReaderState& state = *currentState_;
  std::string s = state.FieldInstruction;
  const auto blank = [](unsigned char c) { return c <= ' '; };
  while (!s.empty() && blank(static_cast<unsigned char>(s.back()))) s.pop_back();
  std::size_t start = 0;
  while (start < s.size() && blank(static_cast<unsigned char>(s[start]))) ++start;
  s.erase(0, start);
  if (s.empty()) return;
  if (s.front() == '\\') s.erase(0, 1);
  std::string upper = s;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  if (upper.rfind("INCLUDEPICTURE", 0) != 0 && upper.rfind("IMPORT", 0) != 0) return;
  s = GetFieldCommandValue(s);
  if (s.empty()) return;
  for (std::size_t i = 0; i + 1 < s.size(); ++i)
    if (s[i] == '\\' && s[i + 1] == '\\') s.erase(i + 1, 1);
  // A leading backslash goes before the base path is put in front. A leading slash stays:
  // on this system it starts an absolute path.
  const bool baseEndsWithSeparator = !BasePath.empty() && (BasePath.back() == '/' || BasePath.back() == '\\');
  if (baseEndsWithSeparator && s.front() == '\\') s.erase(0, 1);
  if (s.empty()) return;
  std::shared_ptr<TGraphic> graphic;
  bool invalid = false;
  try {
    if (s.find(':') == std::string::npos && s.front() != '/') s = BasePath + s;
    graphic = LoadExternalPicture(s, invalid);
    const std::string decoded = RV_DecodeURL(s);
    if ((!graphic || invalid) && decoded != s) {
      bool decodedInvalid = false;
      std::shared_ptr<TGraphic> second = LoadExternalPicture(decoded, decodedInvalid);
      if (second) {
        graphic = std::move(second);
        invalid = decodedInvalid;
      }
    }
  } catch (...) {
    return;
  }
  if (!graphic) return;
  if (invalid) {
    state.RejectedFieldPicture = std::move(graphic);
    return;
  }
  state.ParaFormat.Finalize();
  bool inserted = false;
  try {
    OnNewPicture(*this, nullptr, std::move(graphic), nextPosition_, inserted);
  } catch (...) {
    return;
  }
  nextPosition_ = rtf_ts_ContinuePara;
  state.FieldPictureInserted = true;
}

}  // namespace rtf
