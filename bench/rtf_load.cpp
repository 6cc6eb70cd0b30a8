// Loading a several-megabyte RTF document into a document, in MB/s, with the share of the
// time that goes into choosing text and paragraph styles.
//
// The share is measured by difference: the same load with fixed styles (rvrsUseSpecified
// for text and paragraphs, no style search at all) against the load with the main window's
// settings. The reader alone (events that do nothing) is reported too.
//
// Usage: bench_rtf_load [MEGABYTES] [REPEATS]   (default 8 MB, 5 repeats; best time counts)

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVStyle.h"
#include "rtf/builder/RVLoadRTF.h"
#include "rtf/builder/RVRTFReaderProperties.h"
#include "rtf/reader/RtfReader.h"

namespace {

// A report-like document: headings, body paragraphs with bold, italic, coloured, sub- and
// superscript runs, tabbed lines, indented and bordered paragraphs, some Unicode.
std::string MakeDocument(std::size_t targetBytes) {
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fcharset0 Times New "
      "Roman;}{\\f2\\fmodern\\fcharset0 Courier New;}{\\f3\\fswiss\\fcharset204 Arial Cyr;}}\n"
      "{\\colortbl;\\red0\\green0\\blue0;\\red192\\green0\\blue0;\\red0\\green96\\blue160;\\red255\\green255\\blue204;}"
      "\n\\viewkind4\\uc1\n";
  int n = 0;
  while (rtf.size() < targetBytes) {
    ++n;
    rtf += "\\pard\\sb240\\sa120\\keepn\\f0\\fs32\\b Section " + std::to_string(n) + "\\b0\\par\n";
    rtf += "\\pard\\fi360\\sa120\\qj\\f1\\fs24 The quick brown fox jumps over the lazy dog, {\\b again and again}, "
           "while {\\i the reader} counts {\\cf2 red words} and {\\cf3\\ul blue underlined ones}. Water is "
           "H{\\sub 2}O and E = mc{\\super 2}. Prices rose by 5\\'25 in {\\f2\\fs20 monospace} tables.\\par\n";
    rtf += "\\pard\\li720\\ri720\\sl360\\slmult1\\f1\\fs24 An indented quotation with one and a half line "
           "spacing, long enough to wrap over several lines of a phone screen when it is laid out.\\par\n";
    rtf += "\\pard\\tx2880\\tqr\\tx5760\\f0\\fs20 Item\\tab Quantity\\tab Price\\par\n";
    rtf += "\\pard\\tx2880\\tqr\\tx5760 Apples\\tab 12\\tab 3.40\\par\n";
    rtf += "\\pard\\brdrb\\brdrs\\brdrw15\\brsp40\\cbpat4\\f0\\fs20 A bordered note on a shaded background with "
           "{\\f3 \\u1055?\\u1088?\\u1080?\\u1074?\\u1077?\\u1090?} and {\\u8364?} signs.\\par\n";
  }
  rtf += "}";
  return rtf;
}

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Best of `repeats` runs; `run` returns the seconds that count.
double Best(const std::function<double()>& run, int repeats) {
  double best = 1e30;
  for (int i = 0; i < repeats; ++i) best = std::min(best, run());
  return best;
}

struct LoadFacts {
  int items = 0;
  std::size_t textStyles = 0;
  std::size_t paraStyles = 0;
  rtf::TRVRTFErrorCode code = rtf::rtf_ec_OK;
};

// Times the load as LoadRTF does it: the read, and (when `concatenate`) the merging of runs
// afterwards, whose time goes to `concatSeconds`. Building the style sheet and freeing the
// document are not part of it.
// The main window's reading settings with the style modes given. The settings hold working
// state that cannot be copied, so every read gets its own.
struct StyleModes {
  rtf::TRVReaderStyleMode text;
  rtf::TRVReaderStyleMode para;
};

rtf::TRVRTFReaderProperties PropertiesWith(const std::optional<StyleModes>& modes) {
  rtf::TRVRTFReaderProperties props = rtf::MainWindowRTFProperties();
  if (modes) {
    props.TextStyleMode = modes->text;
    props.ParaStyleMode = modes->para;
  }
  return props;
}

double LoadOnce(const std::string& bytes, const std::optional<StyleModes>& modes, LoadFacts& facts, bool concatenate,
                double* concatSeconds = nullptr) {
  rtf::TRVRTFReaderProperties props = PropertiesWith(modes);
  richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault({QStringLiteral("Arial")});
  richdoc::TRVDocument doc(&style);
  const auto start = Clock::now();
  facts.code = props.ReadFromString(bytes, doc);
  const auto concatStart = Clock::now();
  if (concatenate) doc.MassSimpleConcate(0, doc.Count() - 1);
  if (concatSeconds) *concatSeconds = Since(concatStart);
  const double seconds = Since(start);
  facts.items = doc.Count();
  facts.textStyles = style.TextStyles.size();
  facts.paraStyles = style.ParaStyles.size();
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 8.0;
  const int repeats = argc > 2 ? std::atoi(argv[2]) : 5;
  const std::string bytes = MakeDocument(static_cast<std::size_t>(megabytes * 1024 * 1024));
  const double mb = static_cast<double>(bytes.size()) / (1024.0 * 1024.0);

  const double readerOnly = Best(
      [&] {
        rtf::TRVRTFReader reader;
        reader.TabAsText = true;
        reader.OnNewText = [](rtf::TRVRTFReader&, const std::string&, rtf::TRVRTFPosition) {};
        reader.OnNewUnicodeText = [](rtf::TRVRTFReader&, const std::u16string&, rtf::TRVRTFPosition) {};
        const auto start = Clock::now();
        static_cast<void>(reader.ReadFromString(bytes));  // every benchmark input reads well
        return Since(start);
      },
      repeats);

  const std::optional<StyleModes> mainWindow;
  const std::optional<StyleModes> fixed = StyleModes{rtf::rvrsUseSpecified, rtf::rvrsUseSpecified};
  const std::optional<StyleModes> closest = StyleModes{rtf::rvrsUseClosest, rtf::rvrsUseClosest};

  LoadFacts facts;
  LoadFacts other;
  double concat = 1e30;
  const double full = Best(
      [&] {
        double c = 0;
        const double s = LoadOnce(bytes, mainWindow, facts, true, &c);
        concat = std::min(concat, c);
        return s;
      },
      repeats);
  // The style searches are what differs between these reads: same events, same items.
  const double readAdded = Best([&] { return LoadOnce(bytes, mainWindow, other, false); }, repeats);
  const double readFixed = Best([&] { return LoadOnce(bytes, fixed, other, false); }, repeats);
  const double readClosest = Best([&] { return LoadOnce(bytes, closest, other, false); }, repeats);

  std::printf("document: %.2f MB, %d items, %zu text styles, %zu paragraph styles, result %s\n", mb, facts.items,
              facts.textStyles, facts.paraStyles, rtf::ErrorCodeName(facts.code));
  std::printf("reader alone:                       %7.3f s  %7.1f MB/s\n", readerOnly, mb / readerOnly);
  std::printf("LoadRTF, main window settings:      %7.3f s  %7.1f MB/s   (goal: 30 MB/s)\n", full, mb / full);
  std::printf("  of which merging runs afterwards: %7.3f s\n", concat);
  std::printf("read, styles added as needed:       %7.3f s  %7.1f MB/s\n", readAdded, mb / readAdded);
  std::printf("read, fixed styles (no search):     %7.3f s  %7.1f MB/s\n", readFixed, mb / readFixed);
  std::printf("read, closest styles:               %7.3f s  %7.1f MB/s\n", readClosest, mb / readClosest);
  std::printf("style matching share of LoadRTF (added as needed): %.1f %%\n", 100.0 * (readAdded - readFixed) / full);
  std::printf("style matching share of a read (closest):          %.1f %%\n",
              100.0 * (readClosest - readFixed) / readClosest);
  return 0;
}
