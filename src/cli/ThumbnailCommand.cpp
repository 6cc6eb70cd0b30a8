// lumentile-cli thumbnail: the first screen of a document as a small picture, for file
// managers (the freedesktop thumbnailer entry runs it).
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <charconv>
#include <string>

#include "cli/CliCommand.h"
#include "cli/CliDocument.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVStyle.h"
#include "richdoc/paint/TRVPainter.h"

namespace cli {
namespace {

// The first screen of a phone, as the export's default tile shows it.
constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;
constexpr int kDefaultSize = 256;
constexpr int kLargestSize = 2048;

constexpr const char* kUsage =
    "Usage: lumentile-cli thumbnail FILE OUT.png [--size N]\n\n"
    "Writes the first screen of FILE (laid out at 240 pixels, as the export's first 240 x 320\n"
    "tile shows it) as a PNG picture N pixels on its longer side. File managers run it through\n"
    "the thumbnailer entry that is installed with the program.\n"
    "FILE is RTF, RVF or text, as the other commands read it.\n"
    "  --size N   pixels on the longer side (default 256, at most 2048)\n";

// The size starts at its default and stays there unless --size is given.
struct ThumbnailArgs {
  std::string input;
  std::string output;
  int size = kDefaultSize;
};

std::string Parse(const std::vector<std::string>& args, ThumbnailArgs& out) {
  // File names are gathered first and given their roles by position afterwards, so --size may
  // stand before, between or after them.
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--size") {  // --size=N arrives split, as for every command
      // A missing value becomes an empty string, which from_chars rejects. One test below thus
      // covers a missing value, text that isn't a number, trailing characters as in "64px", and a
      // number out of range.
      const std::string value = i + 1 < args.size() ? args[++i] : std::string();
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), out.size);
      if (ec != std::errc() || end != value.data() + value.size() || out.size < 1 || out.size > kLargestSize)
        return "--size needs a number of pixels from 1 to 2048";
    } else if (a.size() > 1 && a[0] == '-') {
      return "unknown option " + a;
    } else {
      files.push_back(a);
    }
  }
  // Checked after the loop, so too few and too many names give the same message.
  if (files.size() != 2) return "thumbnail needs an input file and an output picture";
  out.input = files[0];
  out.output = files[1];
  return {};
}

int RunThumbnail(const std::vector<std::string>& args) {
  ThumbnailArgs ta;
  if (const std::string error = Parse(args, ta); !error.empty()) return Fail(kExitUsage, error);
  const auto app = EnsureGuiApplication();
  richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault();
  richdoc::TRVDocument doc(&style);
  const LoadResult loaded = LoadDocumentFile(ta.input, doc);
  if (!loaded.ok) return Fail(kExitFailure, loaded.error);
  doc.PageWidth(kScreenWidth);
  // The layout width equals the image width, so the page is painted unscaled and only the finished
  // picture is reduced or enlarged.
  doc.Format(kScreenWidth);
  QImage screen(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
  // A new QImage holds undefined pixels. White fills whatever the painting leaves untouched, such
  // as the space below a short document.
  screen.fill(Qt::white);
  {
    // The inner block destroys the painter, which ends painting before scaled reads the image.
    QPainter painter(&screen);
    richdoc::TRVPainter::Paint(doc, painter, screen.rect(), {true, true});
  }
  // The screen is taller than wide, so the size is its height and the width follows: 256 gives 256
  // * 240 / 320 = 192, a picture of 192 x 256. Dividing first would give 0.
  const QImage thumbnail = screen.scaled(ta.size * kScreenWidth / kScreenHeight, ta.size, Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation);
  if (!thumbnail.save(QString::fromStdString(ta.output), "PNG")) return Fail(kExitFailure, "cannot write " + ta.output);
  return kExitOk;
}

const CliCommandRegistrar kThumbnail({"thumbnail", "the first screen of a document as a small picture", kUsage,
                                      RunThumbnail});

}  // namespace
}  // namespace cli
