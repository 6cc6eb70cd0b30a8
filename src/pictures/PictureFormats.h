#pragma once
// The picture-format registry: file extension → description → loader. Pictures in documents
// (and the item properties dialog) load through it, so a format registered here is a format
// the program reads. Registered at first use: PNG through the program's own codec, WMF and
// EMF through the program's own metafile player, PCT/PICT through its QuickDraw player, and
// BMP, JPEG and ICO through Qt's readers.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pictures/Picture.h"

namespace pictures {

// A picture file that cannot be loaded (unknown extension, unreadable or damaged file).
class EInvalidGraphic : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using PictureLoader = std::function<std::unique_ptr<TGraphic>(const std::string& fileName)>;

struct PictureFormat {
  std::string extension;  // without the dot, upper case
  std::string description;
  PictureLoader load;
};

// A later registration of an extension replaces the earlier one.
void RegisterFileFormat(PictureFormat format);
// Case-insensitive, with or without the leading dot; nullptr when unknown.
const PictureFormat* FindFileFormat(std::string_view extension);
std::vector<PictureFormat> FileFormats();

// Chooses the loader by the file's extension. Raises EInvalidGraphic for an unknown
// extension or a file Qt cannot read; the PNG codec's own exceptions pass through.
std::unique_ptr<TGraphic> LoadPictureFromFile(const std::string& fileName);

// Decoded pixels all pictures of one document may hold together (each picture has its own
// limit besides): the readers read the pictures after it is spent as invalid pictures.
constexpr std::uint64_t kMaxDocumentPicturePixels = 400'000'000;

// The pixels (width x height) a PNG, JPEG, BMP or other picture Qt reads says it has, read
// from its header without decoding it; 0 when the header says nothing readable. Lets a
// document budget its pictures before their memory is taken.
std::uint64_t DeclaredPixelCount(const std::vector<std::uint8_t>& bytes);

// Rebuilds a picture from the bytes a document file stored, by the encoding's name as
// TGraphic::FormatName gives it ("png", "jpeg", "gif", "bmp", "dib", "ico", "wmf", "emf",
// "pict"). A WMF
// has no size of its own: it is played at widthPx x heightPx. Returns nullptr for an
// unknown name; damaged bytes raise EInvalidGraphic (or the PNG codec's own exception).
std::unique_ptr<TGraphic> GraphicFromBytes(std::string_view formatName, std::vector<std::uint8_t> bytes,
                                           int widthPx = 0, int heightPx = 0);

// Reads a bitmap picture by what its bytes begin with (PNG, JPEG, GIF, BMP), whatever the
// document called it: writers label a GIF as PNG. Raises EInvalidGraphic when the bytes
// begin like none of them or do not decode (the PNG codec's own exceptions pass through).
std::unique_ptr<TGraphic> GraphicFromContent(std::vector<std::uint8_t> bytes);

}  // namespace pictures
