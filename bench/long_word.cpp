// Lays out a paragraph that is one word of 10^4 to 10^6 characters (a base64 blob, say) at
// 240 pixels, where it is cut into thousands of lines. Run by hand:
//   build/bench/bench_long_word [characters ...]
// Goal: cutting is linear in the word's length; 10^6 characters in under a second.

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVStyle.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPageWidth = 240;

QString Base64Like(int length) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  QString word(length, QLatin1Char('A'));
  unsigned state = 12345;
  for (int i = 0; i < length; ++i) {
    state = state * 1103515245u + 12345u;
    word[i] = QLatin1Char(kAlphabet[(state >> 16) % 64]);
  }
  return word;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  std::vector<int> lengths;
  for (int i = 1; i < argc; ++i) lengths.push_back(std::atoi(argv[i]));
  if (lengths.empty()) lengths = {10000, 30000, 100000, 1000000};
  for (int length : lengths) {
    richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault();
    richdoc::TRVDocument doc(&style);
    doc.AddNL(Base64Like(length), 0, 0);
    const Clock::time_point start = Clock::now();
    doc.Format(kPageWidth);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%8d characters: %.3f s, document height %d px\n", length, seconds, doc.DocumentHeight());
  }
  return 0;
}
