#include "export/HtmlTextLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
        // Control characters are not allowed in XML 1.0 text; a tab reads as a blank.
        if (c == '\t') {
          out += ' ';
        } else if (static_cast<unsigned char>(c) >= 0x20) {
          out += c;
        }
    }
  }
  return out;
}

std::string TextLayerHtml(const richdoc::TRVPageText& text, const SheetRows& rows) {
  std::string html;
  for (const richdoc::TRVTextLine& line : text.Lines) {
    if (line.Runs.empty()) continue;
    const int lineFont = line.Runs.front().FontPixelSize;
    const double left = Tenths(line.Runs.front().X);
    html += "<div class=l style=\"left:" + Px(left) + ";top:" + std::to_string(rows.SheetY(line.Y)) +
            "px;height:" + std::to_string(line.Height) + "px;line-height:" + std::to_string(line.Height) +
            "px;font-size:" + std::to_string(lineFont) + "px\">";
    for (std::size_t i = 0; i < line.Runs.size(); ++i) {
      const richdoc::TRVTextRun& run = line.Runs[i];
      // Each word's box reaches to where the next word starts (the last one is as wide as the
      // painted word), so every word stands where it was painted whatever the reader's fonts;
      // the page script then scales the glyphs to fill the box. Where more room than the
      // word's own blanks is left (a tab), an empty box fills it.
      const double start = Tenths(run.X);
      const bool last = i + 1 == line.Runs.size();
      const double next = last ? Tenths(run.X + run.Width) : Tenths(line.Runs[i + 1].X);
      const double own = last ? next : Tenths(run.X + run.Advance);
      const double end = next - own > kMoreRoom ? own : next;
      std::string style = "width:" + Px(std::max(end - start, 0.0));
      if (run.FontPixelSize != lineFont) style += ";font-size:" + std::to_string(run.FontPixelSize) + "px";
      html += "<span";
      if (run.Bold || run.Italic) html += std::string(" class=") + (run.Bold ? (run.Italic ? "\"b i\"" : "b") : "i");
      html += " style=\"" + style + "\">" + HtmlEscaped(run.Text) + "</span>";
      if (end < next) html += "<span style=\"width:" + Px(next - end) + "\"></span>";
    }
    html += "</div>\n";
  }
  for (const richdoc::TRVPictureBox& picture : text.Pictures) {
    if (picture.Description.empty()) continue;
    html += "<div class=p role=img aria-label=\"" + HtmlEscaped(picture.Description) + "\" style=\"left:" +
            std::to_string(picture.X) + "px;top:" + std::to_string(rows.SheetY(picture.Y)) + "px;width:" +
            std::to_string(picture.Width) + "px;height:" + std::to_string(picture.Height) + "px\"></div>\n";
  }
  return html;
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
