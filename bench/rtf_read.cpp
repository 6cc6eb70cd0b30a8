// Reading speed of the RTF reader. Builds large documents (about 8 MB) in memory from the
// sample files in tests/data/rtf and reads each several times with every event assigned:
//   prose: the samples' reference texts as paragraphs, with bold, italic and size changes
//          every few words (plain formatted text),
//   text:  every sample without pictures or objects nested as one group of one document
//          (dense in keywords: font tables, style sheets, skipped metadata),
//   mixed: all samples, picture and object data included.
// Prints the best wall-clock and CPU time of each and the MB/s they give.
// Run by hand: build/bench/bench_rtf_read

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "rtf/reader/RtfReader.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kTargetBytes = 8u << 20;
constexpr int kRepeats = 5;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// The inside of a document's outermost group, so it can become a group of another one.
std::string Body(const std::string& rtf) {
  const std::size_t open = rtf.find('{');
  const std::size_t close = rtf.rfind('}');
  if (open == std::string::npos || close == std::string::npos || close <= open) return {};
  return rtf.substr(open + 1, close - open - 1);
}

bool HasBinaryParts(const std::string& rtf) {
  return rtf.find("\\pict") != std::string::npos || rtf.find("\\objdata") != std::string::npos;
}

std::string BuildDocument(bool withBinaryParts) {
  std::vector<std::string> bodies;
  for (const auto& entry : fs::directory_iterator(fs::path(LT_TEST_DATA_DIR) / "rtf")) {
    if (entry.path().extension() != ".rtf") continue;
    const std::string rtf = ReadFile(entry.path());
    if (!withBinaryParts && HasBinaryParts(rtf)) continue;
    bodies.push_back(Body(rtf));
  }
  std::sort(bodies.begin(), bodies.end());
  std::string doc = "{\\rtf1\\ansi\\ansicpg1252\\deff0";
  while (doc.size() < kTargetBytes) {
    for (const auto& body : bodies) doc += "{" + body + "}\n";
  }
  return doc + "}";
}

// Sample text with a formatting change every few words, as an editor writes it.
std::string BuildProse() {
  static constexpr const char* kFormats[] = {"\\b ", "\\i ", "\\fs28 ", "\\ul ", "\\cf1 "};
  std::vector<std::string> words;
  for (const auto& entry : fs::directory_iterator(fs::path(LT_TEST_DATA_DIR) / "rtf")) {
    if (entry.path().extension() != ".txt") continue;
    std::istringstream in(ReadFile(entry.path()));
    for (std::string word; in >> word;) {
      if (std::all_of(word.begin(), word.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7F && c != '\\' && c != '{' && c != '}'; })) {
        words.push_back(word);
      }
    }
  }
  std::sort(words.begin(), words.end());
  std::string doc =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
      "{\\colortbl;\\red255\\green0\\blue0;}\\pard\\plain\\f0\\fs24 ";
  std::size_t i = 0;
  for (std::size_t paragraph = 0; doc.size() < kTargetBytes; ++paragraph) {
    for (int group = 0; group < 8; ++group) {
      doc += group % 2 ? "{" + std::string(kFormats[(paragraph + group) % 5]) : std::string();
      for (int w = 0; w < 7; ++w) doc += words[i++ % words.size()] + ' ';
      doc += group % 2 ? "}" : "";
    }
    doc += "\\par\r\n";
  }
  return doc + "}";
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Totals {
  std::size_t textBytes = 0;
  std::size_t events = 0;
};

void AssignAllEvents(rtf::TRVRTFReader& reader, Totals& totals) {
  using namespace rtf;
  // What a client does per run: look at the run's formatting and its font.
  reader.OnNewText = [&](TRVRTFReader& r, const std::string& text, TRVRTFPosition) {
    const auto& cf = r.CurrentState().CharFormat;
    if (cf.FontListIndex >= 0 && static_cast<std::size_t>(cf.FontListIndex) < r.FontTable().Count()) {
      totals.textBytes += r.FontTable().Get(cf.FontListIndex).FontCharset != 2;
    }
    totals.textBytes += text.size();
    ++totals.events;
  };
  reader.OnNewUnicodeText = [&](TRVRTFReader&, const std::u16string& text, TRVRTFPosition) {
    totals.textBytes += text.size() * 2;
    ++totals.events;
  };
  reader.OnNewPicture = [&](TRVRTFReader&, TRVRTFPicture*, std::shared_ptr<TGraphic>, TRVRTFPosition,
                            bool&) { ++totals.events; };
  reader.OnNewObject = [&](TRVRTFReader&, TRVRTFObject*, TRVRTFPosition, bool&) { ++totals.events; };
  reader.OnUpdateMarker = [&](TRVRTFReader&) { ++totals.events; };
  reader.OnTable = [&](TRVRTFReader&, TRVRTFTableEventKind) { ++totals.events; };
  reader.OnRequiredPageBreak = [&](TRVRTFReader&) { ++totals.events; };
  reader.OnHeaderFooter = [&](TRVRTFReader&, TRVRTFHeaderFooterType, bool, bool&) { ++totals.events; };
  reader.OnImportPicture = [&](TRVRTFReader&, const std::string&, std::shared_ptr<TGraphic>&, bool&) {
    ++totals.events;
  };
  reader.OnProgress = [&](TRVRTFReader&, TRVRTFProgressStage, std::uint8_t) { ++totals.events; };
  reader.OnEndParsing = [&](TRVRTFReader&) { ++totals.events; };
}

void Measure(const char* name, const std::string& doc) {
  double best = 1e30;
  double bestCpu = 1e30;
  Totals totals;
  rtf::TRVRTFErrorCode result = rtf::rtf_ec_OK;
  for (int i = 0; i < kRepeats; ++i) {
    rtf::TRVRTFReader reader;
    totals = Totals();
    AssignAllEvents(reader, totals);
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    result = reader.ReadFromString(doc);
    bestCpu = std::min(bestCpu, CpuSeconds() - cpuStart);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    best = std::min(best, elapsed.count());
  }
  const double megabytes = static_cast<double>(doc.size()) / (1024.0 * 1024.0);
  std::printf("%-6s %6.2f MB  wall %6.1f ms %6.1f MB/s  cpu %6.1f ms %6.1f MB/s  %zu events  %s\n",
              name, megabytes, best * 1000.0, megabytes / best, bestCpu * 1000.0, megabytes / bestCpu,
              totals.events, rtf::ErrorCodeName(result));
}

}  // namespace

int main() {
  Measure("prose", BuildProse());
  Measure("text", BuildDocument(false));
  Measure("mixed", BuildDocument(true));
  return 0;
}
