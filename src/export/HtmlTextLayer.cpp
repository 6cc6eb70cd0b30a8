#include "export/HtmlTextLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

namespace tiles {

namespace {

// Tenths of a pixel: fine enough for a word's place, short in the file.
std::string Px(double value) {
  char text[32];
  const double tenths = std::round(value * 10) / 10;
  if (tenths == std::floor(tenths)) {
    std::snprintf(text, sizeof text, "%.0fpx", tenths);
  } else {
    std::snprintf(text, sizeof text, "%.1fpx", tenths);
  }
  return text;
}

double Tenths(double value) { return std::round(value * 10) / 10; }

// A number of pixels in tenths, without a unit.
std::string Number(double value) {
  std::string text = Px(value);
  return text.substr(0, text.size() - 2);
}

// Where the lines of a page without indents start: the document's 1-pixel margin (the
// page's CSS puts them there).
constexpr double kLineLeft = 1;

// Control characters are not allowed in XML 1.0 text; a tab reads as a blank.
std::string ReadableText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\t') {
      out += ' ';
    } else if (static_cast<unsigned char>(c) >= 0x20) {
      out += c;
    }
  }
  return out;
}

// UTF-16 code units of UTF-8 text, as a script counts a string's length.
std::size_t Utf16Length(const std::string& utf8) {
  std::size_t units = 0;
  for (unsigned char c : utf8) {
    if ((c & 0xC0) != 0x80) ++units;  // a lead byte starts a character
    if ((c & 0xF8) == 0xF0) ++units;  // four bytes: beyond the first plane, a surrogate pair
  }
  return units;
}

// Room before the next word beyond the word's own blanks that is not rounding or the wider
// blanks of a justified line.
constexpr double kMoreRoom = 4;

}  // namespace

SheetRows::SheetRows(const Grid& grid, std::vector<int> rowTops)
    : tileHeight_(std::max(grid.TileHeight, 1)), rows_(std::max(grid.Rows, 1)), rowTops_(std::move(rowTops)) {}

int SheetRows::SheetY(int pageY) const {
  if (rowTops_.empty()) return pageY;
  // The last row whose top is at or above y.
  const auto after = std::upper_bound(rowTops_.begin(), rowTops_.end(), pageY);
  const std::ptrdiff_t row = std::max<std::ptrdiff_t>(after - rowTops_.begin() - 1, 0);
  return static_cast<int>(row) * tileHeight_ + pageY - rowTops_[static_cast<std::size_t>(row)];
}

int SheetRows::SheetHeight() const { return rows_ * tileHeight_; }

std::string HtmlEscaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : ReadableText(text)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

TextLayerMarkup TextLayerHtml(const richdoc::TRVPageText& text, const SheetRows& rows) {
  TextLayerMarkup out;
  std::map<std::pair<int, int>, int> lineClasses;  // (height, font size) -> class number
  for (const richdoc::TRVTextLine& line : text.Lines) {
    if (line.Runs.empty()) continue;
    const int lineFont = line.Runs.front().FontPixelSize;
    const auto [cls, added] =
        lineClasses.emplace(std::make_pair(line.Height, lineFont), static_cast<int>(lineClasses.size()));
    if (added) {
      out.css += "#text .f" + std::to_string(cls->second) + " { height: " + std::to_string(line.Height) +
                 "px; line-height: " + std::to_string(line.Height) + "px; font-size: " + std::to_string(lineFont) +
                 "px; }\n";
    }
    std::string words;
    std::string boxes;
    for (std::size_t i = 0; i < line.Runs.size(); ++i) {
      const richdoc::TRVTextRun& run = line.Runs[i];
      // Each word's box reaches to where the next word starts (the last one is as wide as it
      // and its blanks were laid out), so every word stands where it was painted whatever the
      // reader's fonts.
      // Where more room than the word's own blanks is left (a tab), an empty box fills it.
      const double start = Tenths(run.X);
      const bool last = i + 1 == line.Runs.size();
      const double next = last ? Tenths(run.X + run.Advance) : Tenths(line.Runs[i + 1].X);
      const double own = last ? next : Tenths(run.X + run.Advance);
      const double end = next - own > kMoreRoom ? own : next;
      const std::string word = ReadableText(run.Text);
      words += HtmlEscaped(word);
      if (!boxes.empty()) boxes += ' ';
      boxes += std::to_string(Utf16Length(word)) + "," + Number(std::max(end - start, 0.0));
      if (run.Bold) boxes += ",b";
      if (run.Italic) boxes += ",i";
      if (run.FontPixelSize != lineFont) boxes += ",s" + std::to_string(run.FontPixelSize);
      if (end < next) boxes += " 0," + Number(next - end);
    }
    const double left = Tenths(line.Runs.front().X);
    out.html += "<div class=\"l f" + std::to_string(cls->second) + "\" style=\"top:" +
                std::to_string(rows.SheetY(line.Y)) + "px" + (left != kLineLeft ? ";left:" + Px(left) : std::string()) +
                "\" data-r=\"" + boxes + "\">" + words + "</div>\n";
  }
  for (const richdoc::TRVPictureBox& picture : text.Pictures) {
    if (picture.Description.empty()) continue;
    out.html += "<div class=p role=img aria-label=\"" + HtmlEscaped(picture.Description) + "\" style=\"left:" +
                std::to_string(picture.X) + "px;top:" + std::to_string(rows.SheetY(picture.Y)) + "px;width:" +
                std::to_string(picture.Width) + "px;height:" + std::to_string(picture.Height) + "px\"></div>\n";
  }
  return out;
}

std::string ContentsListHtml(const std::vector<BookHeading>& headings) {
  std::string html;
  for (std::size_t i = 0; i < headings.size(); ++i) {
    const BookHeading& h = headings[i];
    html += "<li class=h" + std::to_string(std::clamp(h.level, 1, 9)) + "><a href=\"#c" + std::to_string(i + 1) +
            "\">" + HtmlEscaped(h.text) + "</a></li>\n";
  }
  return html;
}

std::string ContentsAnchorsHtml(const std::vector<BookHeading>& headings, const SheetRows& rows) {
  std::string html;
  for (std::size_t i = 0; i < headings.size(); ++i) {
    html += "<div class=a id=c" + std::to_string(i + 1) + " style=\"top:" + std::to_string(rows.SheetY(headings[i].y)) +
            "px\"></div>\n";
  }
  return html;
}

}  // namespace tiles
