#include "export/ReaderBooks.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "export/HtmlBookPage.h"
#include "export/ZipArchive.h"
#include "png/Stream.h"

namespace tiles {

namespace {

std::string ReadWhole(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file + ": " + std::strerror(errno));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
        // Control characters are not allowed in XML 1.0 text.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
    }
  }
  return out;
}

// A JSON string literal that is also safe inside <script>: no "</" can close the element.
std::string ScriptString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '<' || c == '>' || c == '&' || u < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Base64(const std::string& data) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < data.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(data[i]) << 16) | (static_cast<unsigned char>(data[i + 1]) << 8) |
                       static_cast<unsigned char>(data[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  if (i < data.size()) {
    unsigned v = static_cast<unsigned char>(data[i]) << 16;
    if (i + 1 < data.size()) v |= static_cast<unsigned char>(data[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < data.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Width and height from a PNG file's IHDR, which follows the 8-byte signature and the chunk's
// length and type.
std::pair<int, int> PngSize(const std::string& png) {
  auto at = [&png](std::size_t i) { return static_cast<unsigned char>(png[i]); };
  if (png.size() < 24) return {0, 0};
  auto be32 = [&at](std::size_t i) { return int((at(i) << 24) | (at(i + 1) << 16) | (at(i + 2) << 8) | at(i + 3)); };
  return {be32(16), be32(20)};
}

std::string ReplaceAll(std::string text, std::string_view key, const std::string& value) {
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}

// A folder of our own for one book's tiles, removed with everything in it at the end.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumentile-book-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
      throw std::runtime_error("cannot create a temporary folder in " +
                               std::filesystem::temp_directory_path().string() + ": " + std::strerror(errno));
    path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

std::optional<BookKind> BookKindOf(const std::filesystem::path& target) {
  std::string extension = target.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".cbz") return BookKind::kComicArchive;
  if (extension == ".html" || extension == ".htm") return BookKind::kHtmlPage;
  return std::nullopt;
}

std::string ComicArchiveBytes(const std::string& title, const std::vector<std::string>& tileFiles) {
  ZipArchive zip;
  // Readers sort pages by name; the tile names already sort in reading order (equal widths).
  for (const std::string& file : tileFiles) zip.Add(std::filesystem::path(file).filename().string(), ReadWhole(file));
  const std::string info = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                           "<ComicInfo xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                           "  <Title>" + XmlEscaped(title) + "</Title>\n"
                           "  <PageCount>" + std::to_string(tileFiles.size()) + "</PageCount>\n"
                           "  <Manga>No</Manga>\n"
                           "</ComicInfo>\n";
  zip.Add("ComicInfo.xml", info);
  return zip.Finish();
}

std::string HtmlPageBytes(const std::string& title, int rows, int columns, const std::vector<std::string>& tileFiles) {
  std::string images;
  int tileWidth = 0;
  int tileHeight = 0;
  for (const std::string& file : tileFiles) {
    const std::string png = ReadWhole(file);
    std::tie(tileWidth, tileHeight) = PngSize(png);
    images += "<img alt=\"\" width=\"" + std::to_string(tileWidth) + "\" height=\"" + std::to_string(tileHeight) +
              "\" src=\"data:image/png;base64," + Base64(png) + "\">\n";
  }
  std::string page(kHtmlBookPage);
  page = ReplaceAll(page, "@TITLE@", XmlEscaped(title));
  page = ReplaceAll(page, "@TITLE_JS@", ScriptString(title));
  page = ReplaceAll(page, "@ROWS@", std::to_string(rows));
  page = ReplaceAll(page, "@COLUMNS@", std::to_string(columns));
  page = ReplaceAll(page, "@TILE_WIDTH@", std::to_string(tileWidth));
  page = ReplaceAll(page, "@TILE_HEIGHT@", std::to_string(tileHeight));
  // The pictures go in last: their text is large and must not be searched for the keys above.
  return ReplaceAll(page, "@IMAGES@", images);
}

void WriteBook(BookKind kind, const BookRequest& request, const BookTileWriter& writeTiles) {
  TemporaryFolder folder;
  std::string prefix = (folder.Path() / "page").string();
  std::vector<std::string> files;
  writeTiles(prefix, files);
  const std::string bytes = kind == BookKind::kComicArchive
                                ? ComicArchiveBytes(request.title, files)
                                : HtmlPageBytes(request.title, request.grid.Rows, request.grid.Columns, files);
  png::RemoveStaleTemporaryFiles(request.target.string());
  png::WriteFileReplacing(request.target.string(), [&bytes](png::TFileStream& out) {
    out.Write(bytes.data(), bytes.size());
  });
}

}  // namespace tiles
