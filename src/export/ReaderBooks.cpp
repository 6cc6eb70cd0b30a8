/*
 * Builds a whole book in memory and then replaces the target file with it in one step. WriteBook
 * chooses the path: an EPUB is made from the document alone, while the other two kinds have the
 * caller write tiles into a temporary folder and read them back from there. The HTML page embeds
 * each tile as Base64 and fills a page template; the comic archive stores the tiles under their
 * bare file names. Since the target is written last, an exception while tiles are made or read
 * leaves it untouched.
 */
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

#include "export/EpubBook.h"
#include "export/HtmlBookPage.h"
#include "export/HtmlTextLayer.h"
#include "export/ZipArchive.h"
#include "png/Stream.h"

namespace tiles {

namespace {

std::string ReadWhole(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file + ": " + std::strerror(errno));
  std::ostringstream bytes;
  // An empty file inserts nothing and sets failbit on bytes, which str() ignores, so the result is
  // an empty string.
  bytes << in.rdbuf();
  return bytes.str();
}

// A JSON string literal that is also safe inside <script>: no "</" can close the element.
std::string ScriptString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative, pass the test for less
    // than 0x20 and be escaped one by one. As unsigned values they are copied through unchanged.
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
  // Each started group of three bytes becomes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((data.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < data.size(); i += 3) {
    // Three bytes are joined into 24 bits and cut into four 6-bit indexes, highest first, so "Man"
    // becomes "TWFu". The casts keep a negative char from spreading its sign bits over the other
    // bytes.
    const unsigned v = (static_cast<unsigned char>(data[i]) << 16) | (static_cast<unsigned char>(data[i + 1]) << 8) |
                       static_cast<unsigned char>(data[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One or two bytes remain. The missing ones count as zero bits and "=" pads the group to four
  // characters: "M" gives "TQ==" and "Ma" gives "TWE=".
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

// The page with every @KEY@ mark replaced by its value, in one pass: a value (the document's
// text, the pictures) is never searched for marks itself.
std::string FillTemplate(std::string_view page, const std::vector<std::pair<std::string_view, std::string>>& values) {
  std::string out;
  out.reserve(page.size());
  std::size_t at = 0;
  while (at < page.size()) {
    const std::size_t mark = page.find('@', at);
    if (mark == std::string_view::npos) break;
    out.append(page.substr(at, mark - at));
    const std::size_t close = page.find('@', mark + 1);
    const auto known = close == std::string_view::npos
                           ? values.end()
                           : std::find_if(values.begin(), values.end(), [&](const auto& value) {
                               return value.first == page.substr(mark + 1, close - mark - 1);
                             });
    // An unknown name, or an "@" without a partner, is ordinary text. Just the "@" is copied and
    // the search resumes right behind it, so the next "@" can still open a real mark: with ROWS as
    // 12, "a@b@ROWS@" becomes "a@b12".
    if (known == values.end()) {
      out += '@';
      at = mark + 1;
    } else {
      out += known->second;
      at = close + 1;
    }
  }
  out.append(page.substr(std::min(at, page.size())));
  return out;
}

// A folder of our own for one book's tiles, removed with everything in it at the end.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumentile-book-XXXXXX").string();
    // mkdtemp creates the folder and writes its unique name over the X characters in place, so it
    // needs the string's own buffer, and pattern holds the real path afterwards.
    if (!::mkdtemp(pattern.data()))
      throw std::runtime_error("cannot create a temporary folder in " +
                               std::filesystem::temp_directory_path().string() + ": " + std::strerror(errno));
    path_ = pattern;
  }
  ~TemporaryFolder() {
    // The overload with an error code is used because a destructor that throws while another
    // exception unwinds would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would remove the same folder a second time, possibly while the other object still uses
  // it.
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

std::optional<BookKind> BookKindOf(const std::filesystem::path& target) {
  std::string extension = target.extension().string();
  // tolower is defined for unsigned char values and EOF, hence the parameter type; "Story.CBZ" is
  // compared as ".cbz".
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".cbz") return BookKind::kComicArchive;
  if (extension == ".html" || extension == ".htm") return BookKind::kHtmlPage;
  if (extension == ".epub") return BookKind::kEpub;
  return std::nullopt;
}

std::string ComicArchiveBytes(const std::string& title, const std::vector<std::string>& tileFiles) {
  // Entries are added in the order of tileFiles, and the folder part of each path is dropped.
  ZipArchive zip;
  // Readers sort pages by name; the tile names already sort in reading order (equal widths).
  for (const std::string& file : tileFiles) zip.Add(std::filesystem::path(file).filename().string(), ReadWhole(file));
  const std::string info = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                           "<ComicInfo xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                           "  <Title>" + HtmlEscaped(title) + "</Title>\n"
                           "  <PageCount>" + std::to_string(tileFiles.size()) + "</PageCount>\n"
                           "  <Manga>No</Manga>\n"
                           "</ComicInfo>\n";
  zip.Add("ComicInfo.xml", info);
  return zip.Finish();
}

std::string HtmlPageBytes(const std::string& title, const Grid& grid, const std::vector<int>& rowTops,
                          const HtmlBookText& text, const std::vector<std::string>& tileFiles) {
  const std::string size =
      " width=\"" + std::to_string(grid.TileWidth) + "\" height=\"" + std::to_string(grid.TileHeight) + "\"";
  std::string images;
  for (const std::string& file : tileFiles) {
    // The tiles are pictures of the text below them, which carries their content.
    images += "<img alt=\"\"" + size + " src=\"data:image/png;base64," + Base64(ReadWhole(file)) + "\">\n";
  }
  // One SheetRows serves the text layer, the heading anchors and the sheet height. They must share
  // the same row tops, or text and contents links would drift from the pictures.
  const SheetRows rows(grid, rowTops);
  const TextLayerMarkup layer = TextLayerHtml(text.page, rows);
  // The title goes in twice because markup and script need different escaping. The keys here must
  // match the marks in kHtmlBookPage, since a mark without a key stays in the page as text.
  return FillTemplate(kHtmlBookPage, {
                                         {"TITLE", HtmlEscaped(title)},
                                         {"TITLE_JS", ScriptString(title)},
                                         {"ROWS", std::to_string(grid.Rows)},
                                         {"COLUMNS", std::to_string(grid.Columns)},
                                         {"TILE_WIDTH", std::to_string(grid.TileWidth)},
                                         {"TILE_HEIGHT", std::to_string(grid.TileHeight)},
                                         {"SHEET_WIDTH", std::to_string(grid.Columns * grid.TileWidth)},
                                         {"SHEET_HEIGHT", std::to_string(rows.SheetHeight())},
                                         {"IMAGES", images},
                                         {"TEXT_STYLE", layer.css},
                                         {"TEXT", layer.html + ContentsAnchorsHtml(text.contents, rows)},
                                         {"CONTENTS", ContentsListHtml(text.contents)},
                                     });
}

void WriteBook(BookKind kind, const BookRequest& request, const BookTileWriter& writeTiles) {
  std::string bytes;
  if (kind == BookKind::kEpub) {
    if (!request.document) throw std::logic_error("an EPUB book is made from the document");
    // The first title argument is empty unless the user chose one, which lets the document's own
    // title come before request.title.
    bytes = EpubBytes(*request.document, EpubInfoFor(*request.document, request.titleChosen ? request.title : std::string(),
                                                     request.title));
  } else {
    // The folder lives until the end of this block, so the tile bytes have to be in bytes by then.
    // It is also removed when writeTiles or the reading throws.
    TemporaryFolder folder;
    std::string prefix = (folder.Path() / "page").string();
    std::vector<std::string> files;
    writeTiles(prefix, files);
    if (kind == BookKind::kComicArchive) {
      bytes = ComicArchiveBytes(request.title, files);
    } else {
      // Without a document, text stays empty and the page is built from the tiles alone.
      HtmlBookText text;
      if (request.document) {
        text.page = richdoc::CollectPageText(*request.document);
        text.contents = CollectHeadings(*request.document);
      }
      bytes = HtmlPageBytes(request.title, request.grid, request.rowTops, text, files);
    }
  }
  png::RemoveStaleTemporaryFiles(request.target.string());
  png::WriteFileReplacing(request.target.string(), [&bytes](png::TFileStream& out) {
    out.Write(bytes.data(), bytes.size());
  });
}

}  // namespace tiles
