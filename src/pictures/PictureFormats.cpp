/*
 * Picks a loader for a picture by file extension, by stored encoding name or by leading bytes, and
 * reads a picture's declared size ahead of decoding. The extension route uses a table that the
 * first lookup or registration fills with the standard formats. The other two routes are fixed
 * chains of tests that do not consult the table, so registering a format affects loading by file
 * name only. The one-time fill alone is synchronised; a registration must not run alongside other
 * uses of the table.
 */
#include "pictures/PictureFormats.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include <QBuffer>
#include <QImageReader>

#include "pictures/PicturesTexts.h"
#include "pictures/Metafile.h"
#include "pictures/Pict.h"
#include "pictures/PngGraphic.h"
#include "pictures/QtGraphic.h"

namespace pictures {

namespace {

struct QtFormat {
  std::string_view extension;
  std::string_view qtName;  // the format name Qt's reader plug-in announces
  std::string_view description;
};

// JPG and JPEG are separate rows because lookup compares whole extensions, while both depend on
// the same Qt reader.
constexpr QtFormat kQtFormats[] = {
    {"BMP", "bmp", kBitmapDescription},
    {"JPG", "jpeg", kJpegDescription},
    {"JPEG", "jpeg", kJpegDescription},
    {"ICO", "ico", kIconDescription},
};

std::string Normalised(std::string_view extension) {
  if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
  std::string upper(extension);
  // The lambda takes unsigned char because toupper is undefined for negative values other than
  // EOF, which a plain char above 127 can be.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  return upper;
}

std::vector<std::uint8_t> ReadFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw EInvalidGraphic(std::string(kUnreadablePictureText) + " " + fileName);
  // Stream-buffer iterators copy the raw bytes; formatted reading would skip white space.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bare table, without the standard fill. Add must use this one: it runs inside the fill, where
// going through StartedRegistry would re-enter the same call_once and deadlock.
std::vector<PictureFormat>& Registry() {
  static std::vector<PictureFormat> formats;
  return formats;
}

// Normalises first, so that registering ".png" replaces "PNG". The replacement goes to the end of
// the list.
void Add(PictureFormat format) {
  auto& formats = Registry();
  format.extension = Normalised(format.extension);
  std::erase_if(formats, [&](const PictureFormat& f) { return f.extension == format.extension; });
  formats.push_back(std::move(format));
}

// Only what this Qt build can really read is offered.
void RegisterStandardFormats() {
  const auto supported = QImageReader::supportedImageFormats();
  for (const QtFormat& f : kQtFormats)
    if (supported.contains(QByteArray(f.qtName.data(), static_cast<qsizetype>(f.qtName.size()))))
      Add({std::string(f.extension), std::string(f.description), QtGraphic::LoadFromFile});
  // From here on the loaders are not Qt's image readers, so the formats are added without asking
  // what Qt supports.
  Add({"PNG", std::string(kPngDescription), PngGraphic::LoadFromFile});
  Add({"WMF", std::string(kMetafileDescription),
       [](const std::string& fileName) -> std::unique_ptr<TGraphic> { return TMetafile::FromWmf(ReadFile(fileName)); }});
  Add({"EMF", std::string(kEnhancedMetafileDescription),
       [](const std::string& fileName) -> std::unique_ptr<TGraphic> { return TMetafile::FromEmf(ReadFile(fileName)); }});
  for (const char* extension : {"PCT", "PICT"})
    Add({extension, std::string(kPictDescription),
         [](const std::string& fileName) -> std::unique_ptr<TGraphic> { return TPictGraphic::FromBytes(ReadFile(fileName)); }});
}

std::vector<PictureFormat>& StartedRegistry() {
  static std::once_flag started;
  std::call_once(started, RegisterStandardFormats);
  return Registry();
}

}  // namespace

void RegisterFileFormat(PictureFormat format) {
  // The standard formats must go in first; filled in later, they would replace the caller's format
  // of the same extension.
  StartedRegistry();
  Add(std::move(format));
}

// The pointer leads into the table's vector, so it holds only until the next registration.
const PictureFormat* FindFileFormat(std::string_view extension) {
  const std::string wanted = Normalised(extension);
  for (const PictureFormat& f : StartedRegistry())
    if (f.extension == wanted) return &f;
  return nullptr;
}

std::vector<PictureFormat> FileFormats() { return StartedRegistry(); }

std::unique_ptr<TGraphic> LoadPictureFromFile(const std::string& fileName) {
  const std::string extension = std::filesystem::path(fileName).extension().string();
  const PictureFormat* format = FindFileFormat(extension);
  if (!format) throw EInvalidGraphic(std::string(kUnknownExtensionText) + " (" + extension + ")");
  return format->load(fileName);
}

std::unique_ptr<TGraphic> GraphicFromBytes(std::string_view formatName, std::vector<std::uint8_t> bytes, int widthPx,
                                           int heightPx) {
  if (formatName == "png") return PngGraphic::FromBytes(std::move(bytes));
  if (formatName == "jpeg") return QtGraphic::FromBytes(std::move(bytes), "JPEG", "jpeg");
  if (formatName == "bmp") return QtGraphic::FromBytes(std::move(bytes), "BMP", "bmp");
  if (formatName == "ico") return QtGraphic::FromBytes(std::move(bytes), "ICO", "ico");
  if (formatName == "gif") return QtGraphic::FromBytes(std::move(bytes), "GIF", "gif");
  if (formatName == "dib") return QtGraphic::FromDib(std::move(bytes));
  if (formatName == "emf") return TMetafile::FromEmf(std::move(bytes));
  if (formatName == "pict") return TPictGraphic::FromBytes(std::move(bytes));
  if (formatName == "wmf") {
    // Anisotropic mapping with extents in 0.01 mm, at 96 pixels per inch.
    MetafilePict pict;
    // Multiplying before dividing keeps the precision: 96 pixels give 2540 (one inch), 100 give
    // 254000 / 96 = 2645. Unless both sizes are positive, pict keeps its defaults.
    if (widthPx > 0 && heightPx > 0) pict = {8, widthPx * 2540 / 96, heightPx * 2540 / 96};
    return TMetafile::FromWmf(std::move(bytes), pict);
  }
  return nullptr;
}

std::uint64_t DeclaredPixelCount(const std::vector<std::uint8_t>& bytes) {
  // PNG: the signature, then IHDR's length and type, then width and height (big-endian).
  constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 8 signature bytes, 4 of length, 4 of type, then 4 each for width at 16 and height at 20.
  constexpr std::size_t kIhdrSizeEnd = 24;
  if (bytes.size() >= kIhdrSizeEnd && std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin())) {
    // Widened to 64 bits before shifting, so the product of two 32-bit sides cannot overflow.
    const auto u32At = [&](std::size_t at) {
      return std::uint64_t{bytes[at]} << 24 | std::uint64_t{bytes[at + 1]} << 16 | std::uint64_t{bytes[at + 2]} << 8 |
             std::uint64_t{bytes[at + 3]};
    };
    return u32At(16) * u32At(20);
  }
  // fromRawData does not copy, so bytes must outlive the reader.
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  if (!size.isValid()) return 0;
  return static_cast<std::uint64_t>(size.width()) * static_cast<std::uint64_t>(size.height());
}

std::unique_ptr<TGraphic> GraphicFromContent(std::vector<std::uint8_t> bytes) {
  const auto startsWith = [&](std::string_view magic) {
    // The size test comes first, so input shorter than a signature, even empty, simply does not
    // match and ends at the throw below.
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin(),
                                                      [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
  };
  if (startsWith("\x89PNG\r\n\x1a\n")) return PngGraphic::FromBytes(std::move(bytes));
  if (startsWith("\xFF\xD8\xFF")) return QtGraphic::FromBytes(std::move(bytes), "JPEG", "jpeg");
  if (startsWith("GIF87a") || startsWith("GIF89a")) return QtGraphic::FromBytes(std::move(bytes), "GIF", "gif");
  if (startsWith("BM")) return QtGraphic::FromBytes(std::move(bytes), "BMP", "bmp");
  throw EInvalidGraphic(std::string(kUnreadablePictureText));
}

}  // namespace pictures
