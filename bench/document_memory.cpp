// What a document costs in memory: the heap in use after loading an RTF file and after laying
// it out at 240 pixels, beside the size of its text, its items, paragraphs, pieces and lines.
// Run by hand, on a file of bench/plain_paragraphs.sh for instance:
//   bench/plain_paragraphs.sh 10 /tmp/p10.rtf
//   build/bench/bench_document_memory /tmp/p10.rtf [WIDTH]
// Goal: the laid-out document holds a small multiple of its text (UTF-16) in memory.

#include <malloc.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <string>

#include "export/PageGeometry.h"
#include "richdoc/model/RVTextItems.h"
#include "richdoc/layout/TRVDocLayout.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVStyle.h"
#include "rtf/builder/RVLoadRTF.h"

namespace {

using Clock = std::chrono::steady_clock;

// In-use bytes come from two counters because glibc serves large requests with separate mappings:
// uordblks covers blocks inside the arenas, hblkhd the mapped ones. Leaving out hblkhd would miss
// big buffers. A megabyte here is 1e6 bytes, as in the text size it is compared with.
double HeapMB() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / 1e6;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: bench_document_memory FILE.rtf [WIDTH]\n", stderr);
    return 2;
  }
  const int width = argc > 2 ? std::stoi(argv[2]) : 240;
  // Has to happen before QGuiApplication is constructed, which picks the platform plugin. A value
  // set by the caller wins; otherwise no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault();
  richdoc::TRVDocument doc(&style);
  // Taken once the application, the style and the empty document exist, so their memory stays out
  // of the document's figure.
  const double heapStart = HeapMB();
  const Clock::time_point start = Clock::now();
  if (rtf::LoadRTF(doc, argv[1]) != rtf::rtf_ec_OK) {
    std::fprintf(stderr, "cannot load %s\n", argv[1]);
    return 1;
  }
  const Clock::time_point loaded = Clock::now();
  malloc_trim(0);
  const double heapLoaded = HeapMB();
  // Whatever this call allocates and still holds afterwards is charged to the layout, as the
  // growth from heapLoaded to heapLaidOut.
  tiles::ApplyPageWidth(doc, width);
  const Clock::time_point laidOut = Clock::now();
  malloc_trim(0);
  const double heapLaidOut = HeapMB();

  std::int64_t chars = 0;
  std::int64_t textItems = 0;
  for (int i = 0; i < doc.Count(); ++i) {
    // Other kinds of item give null here: they count in doc.Count() but add no characters.
    if (const auto* text = dynamic_cast<const richdoc::TRVTextItemInfo*>(doc.GetItem(i))) {
      chars += text->Text.size();
      ++textItems;
    }
  }
  const auto& paras = doc.Layout().Paragraphs();
  std::int64_t pieces = 0;
  std::int64_t lines = 0;
  for (const richdoc::TRVParaLayout& p : paras) {
    pieces += static_cast<std::int64_t>(p.Pieces.size());
    lines += static_cast<std::int64_t>(p.Lines.size());
  }
  // Two bytes per UTF-16 unit: 5,000,000 units make 10 MB.
  const double textMB = static_cast<double>(chars) * 2 / 1e6;
  const double n = static_cast<double>(paras.size());
  std::printf("%s at %d px: %d items (%lld text), %zu paragraphs, %lld characters (%.1f MB UTF-16), %lld pieces, "
              "%lld lines\n",
              argv[1], width, doc.Count(), static_cast<long long>(textItems), paras.size(), static_cast<long long>(chars),
              textMB, static_cast<long long>(pieces), static_cast<long long>(lines));
  // sizeof gives only the fixed part of each record, so a paragraph's pieces and lines held on the
  // heap show up in the heap figures below instead.
  std::printf("record sizes: piece %zu, line %zu, paragraph layout %zu bytes\n", sizeof(richdoc::TRVPiece),
              sizeof(richdoc::TRVLine), sizeof(richdoc::TRVParaLayout));
  // With 10 MB of text in 10,000 paragraphs, a document heap of 25 MB prints as 2.5 x text and (25
  // - 10) * 1e6 / 10,000 = 1500 bytes a paragraph. The divisors are doubles, so a file without
  // text prints inf or nan for the ratios.
  std::printf("heap: document %.1f MB (%.1f x text, %.0f bytes a paragraph beyond its text), "
              "layout %.1f MB (%.1f x text, %.1f bytes a piece, %.0f bytes a paragraph)\n",
              heapLoaded - heapStart, (heapLoaded - heapStart) / textMB,
              ((heapLoaded - heapStart) - textMB) * 1e6 / n, heapLaidOut - heapLoaded,
              (heapLaidOut - heapLoaded) / textMB, (heapLaidOut - heapLoaded) * 1e6 / static_cast<double>(pieces),
              (heapLaidOut - heapLoaded) * 1e6 / n);
  std::printf("time: load %.2f s, layout %.2f s\n", Seconds(loaded - start), Seconds(laidOut - loaded));
  return 0;
}
