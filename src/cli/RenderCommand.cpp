// lumentile-cli render: lays a document out at a page width and writes the whole page
// picture, as the export paints it before cutting tiles.

#include <QImage>
#include <QPainter>
#include <charconv>
#include <cstdint>
#include <string>
#include <memory>

#include "cli/CliCommand.h"
#include "cli/CliDocument.h"
#include "png/PNGShared.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/paint/TRVPainter.h"
#include "richdoc/model/TRVStyle.h"

namespace cli {
namespace {

constexpr const char* kUsage =
    "Usage: lumentile-cli render FILE --width N -o PAGE.png [--no-antialias] [--notes skip|end]\n\n"
    "Lays FILE out at a page width of N pixels and writes the whole page picture.\n"
    "FILE is RTF, RVF or else text, one paragraph per line, in the Normal style, told apart by\n"
    "its first bytes; - reads standard input.\n"
    "  --from rtf|rvf|text  read FILE as this format, whatever its first bytes\n"
    "  --width N        page width in pixels (margins included)\n"
    "  -o PAGE.png      output picture\n"
    "  --no-antialias   draw text without anti-aliasing\n"
    "  --notes skip|end footnotes and endnotes of RTF: dropped with their marks (default),\n"
    "                   or numbered after the text under a thin rule\n";

// A width of 0 stands for "not given"; Parse relies on this after its loop.
struct RenderArgs {
  std::string input;
  std::string output;
  int width = 0;
  bool antialias = true;
  ReadOptions read;
};

// Accepts the text only when the number uses all of it. For "12px" the conversion stops at "p", so
// end falls short and the result is false, though value already holds 12. Empty text and numbers
// too large for an int fail through ec.
bool ParseInt(const std::string& text, int& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// Returns an empty string on success, else what is wrong.
std::string Parse(const std::vector<std::string>& args, RenderArgs& out) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--width") {
      // hasValue is tested first, so args[++i] stays within the list. The increment also consumes
      // the value, which keeps the loop from reading it as the input file.
      if (!hasValue || !ParseInt(args[++i], out.width) || out.width <= 0) return "--width needs a positive number";
    } else if (a == "-o") {
      if (!hasValue) return "-o needs a file name";
      // The next argument is taken as it stands, even when it starts with a dash. A repeated
      // option overwrites the earlier value.
      out.output = args[++i];
    } else if (a == "--notes") {
      if (!hasValue || !ParseNotes(args[++i], out.read.notes)) return "--notes must be skip or end";
    } else if (a == "--from") {
      if (!hasValue || !ParseInputFormat(args[++i], out.read.from)) return "--from must be rtf, rvf or text";
    } else if (a == "--no-antialias") {
      out.antialias = false;
    } else if (a.size() > 1 && a[0] == '-') {
      // A lone "-" has length 1 and doesn't get here; it becomes the input name, which means
      // standard input.
      return "unknown option " + a;
    } else if (out.input.empty()) {
      out.input = a;
    } else {
      return "more than one input file";
    }
  }
  if (out.input.empty()) return "no input file";
  if (out.output.empty()) return "no output file (-o)";
  // The loop has refused zero and negative widths, so 0 can only mean that the option was absent.
  if (out.width == 0) return "no page width (--width)";
  return {};
}

int RunRender(const std::vector<std::string>& args) {
  if (WantsHelp(args)) {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  RenderArgs ra;
  if (const std::string error = Parse(args, ra); !error.empty()) return Fail(kExitUsage, error);
  // Qt needs a GUI application object before it can work with fonts and paint text. Argument
  // errors have returned by now, so they don't start one.
  const auto app = EnsureGuiApplication();

  richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault();
  // The document is given the address of style, so style is declared first and destroyed last.
  richdoc::TRVDocument doc(&style);
  const LoadResult loaded = LoadDocumentFile(ra.input, doc, ra.read);
  if (!loaded.ok) return Fail(kExitFailure, loaded.error);
  doc.PageWidth(ra.width);
  // Layout comes before the size check, because the page height depends on where the lines wrap at
  // this width.
  doc.Format(ra.width);

  // One picture of the whole page: refused before painting when it would pass the pixel
  // limit of our PNG files (the export cuts such a page into tiles instead).
  const std::int64_t pixels = static_cast<std::int64_t>(doc.PageWidth()) * doc.DocumentHeight();
  // The product is computed in 64 bits: 2000 x 2000000 gives 4000000000, more than a 32-bit int
  // can hold.
  if (pixels > static_cast<std::int64_t>(png::kMaxImagePixels))
    return Fail(kExitFailure, ra.input + ": the page picture would be " + std::to_string(doc.PageWidth()) + " x " +
                                  std::to_string(doc.DocumentHeight()) + " pixels, more than " +
                                  std::to_string(png::kMaxImagePixels) + "; export it in tiles instead");
  QImage page(doc.PageWidth(), doc.DocumentHeight(), QImage::Format_RGB32);
  // QImage reports a failed allocation as a null image, not as an exception.
  if (page.isNull()) return Fail(kExitFailure, "the page picture is too large");
  QPainter painter(&page);
  richdoc::TRVPainter::Paint(doc, painter, page.rect(), {ra.antialias, true});
  // Ends painting explicitly, so the painter has let go of the image before save reads it.
  painter.end();
  if (!page.save(QString::fromStdString(ra.output), "PNG")) return Fail(kExitFailure, "cannot write " + ra.output);
  return kExitOk;
}

const CliCommandRegistrar kRender({"render", "lay a document out at a page width and write the page picture",
                                   kUsage, RunRender});

}  // namespace
}  // namespace cli
