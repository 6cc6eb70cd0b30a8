// Lays out a 1000-page text document (about 3 MB of text in several styles) at 240 and
// 800 pixels, and re-lays it out after a one-paragraph change. Run by hand:
//   build/bench/bench_richdoc_layout
// Goal: a full layout under 1 second at each width; a one-paragraph change far cheaper.

#include <QFontMetricsF>
#include <QGuiApplication>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVStyle.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTargetBytes = 3 * 1024 * 1024;

// The text draws its words from a vocabulary of 30000 made-up words (one to four
// syllables) with Zipf's law, as natural text does: a few words are very frequent, most
// are rare. With --unique every word is drawn fresh instead (nearly all distinct), the
// worst case for the width cache.
const char* const kSyllables[] = {"lo", "rem", "ip", "sum", "do", "lor", "sit", "a", "met", "con", "sec",
                                  "te", "tur", "ad", "pi", "scing", "e", "lit", "pro", "in", "la", "ci",
                                  "ni", "cur", "sus", "gue", "mau", "ris", "ac", "nib", "nec", "tor", "tem",
                                  "po", "su", "e", "re", "al", "iq", "uam", "vol", "ut", "pat", "nam", "or"};
constexpr int kVocabulary = 30000;

QString MakeWord(std::mt19937& rng) {
  std::uniform_int_distribution<int> count(1, 4);
  std::uniform_int_distribution<int> syllable(0, static_cast<int>(std::size(kSyllables)) - 1);
  QString w;
  for (int n = count(rng); n > 0; --n) w += QLatin1String(kSyllables[syllable(rng)]);
  return w;
}

class WordSource {
 public:
  explicit WordSource(bool unique) : unique_(unique), rng_(7) {
    std::vector<double> weights;
    for (int i = 1; i <= kVocabulary; ++i) {
      words_.push_back(MakeWord(rng_));
      weights.push_back(1.0 / i);
    }
    zipf_ = std::discrete_distribution<int>(weights.begin(), weights.end());
  }
  QString Next() { return unique_ ? MakeWord(rng_) : words_[static_cast<size_t>(zipf_(rng_))]; }

 private:
  bool unique_;
  std::mt19937 rng_;
  std::vector<QString> words_;
  std::discrete_distribution<int> zipf_;
};

// Paragraphs of 40 to 160 words; a third of them hold a run in another style.
int Build(richdoc::TRVDocument& doc, bool unique) {
  WordSource source(unique);
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> words(40, 160);
  std::uniform_int_distribution<int> para(0, 4);
  const int styles[] = {0, 1, 2, 3, 9};
  int bytes = 0;
  int paragraphs = 0;
  while (bytes < kTargetBytes) {
    QString text;
    const int n = words(rng);
    for (int i = 0; i < n; ++i) {
      if (i) text += QLatin1Char(' ');
      text += source.Next();
      if (i % 9 == 8) text += QLatin1Char(i % 2 ? ',' : '.');
    }
    const int split = paragraphs % 3 == 0 ? static_cast<int>(text.size()) / 2 : -1;
    const int paraNo = para(rng);
    if (split > 0) {
      doc.AddNL(text.left(split), 0, paraNo);
      doc.AddNL(text.mid(split), styles[paragraphs % 5], -1);
    } else {
      doc.AddNL(text, 0, paraNo);
    }
    bytes += static_cast<int>(text.size()) + 2;
    ++paragraphs;
  }
  return paragraphs;
}

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// Wall time and the process's CPU time of a step; on a shared machine the CPU time is the
// steadier figure.
struct Timer {
  Clock::time_point wall = Clock::now();
  std::clock_t cpu = std::clock();
  double WallMs() const { return Ms(wall); }
  double CpuMs() const { return 1000.0 * static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC; }
};

void Run(int pageWidth, bool unique) {
  richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault();
  richdoc::TRVDocument doc(&style);
  const int paragraphs = Build(doc, unique);
  doc.PageWidth(pageWidth);

  Timer coldTimer;
  doc.Format(pageWidth);
  const double cold = coldTimer.WallMs();
  const double coldCpu = coldTimer.CpuMs();
  const int height = doc.DocumentHeight();

  // Same document, other width first, then back: word widths are cached, lines are not.
  doc.PageWidth(pageWidth + 1);
  doc.Format(pageWidth + 1);
  doc.PageWidth(pageWidth);
  Timer warmTimer;
  doc.Format(pageWidth);
  const double warm = warmTimer.WallMs();
  const double warmCpu = warmTimer.CpuMs();

  const int item = doc.Count() / 2;
  doc.SetItemText(item, doc.GetItemText(item) + QStringLiteral(" and a few more words"));
  Timer editTimer;
  const richdoc::TRVLayoutStats stats = doc.Reformat();
  const double edit = editTimer.WallMs();
  const double editCpu = editTimer.CpuMs();

  const int pages = height / 320;  // a phone screen of 320 pixels
  std::printf("width %4d: %d paragraphs, %d items, height %d px (%d screens of 320 px)\n", pageWidth, paragraphs,
              doc.Count(), height, pages);
  std::printf("  full layout, cold caches   %8.1f ms wall %8.1f ms cpu\n", cold, coldCpu);
  std::printf("  full layout, warm widths   %8.1f ms wall %8.1f ms cpu\n", warm, warmCpu);
  std::printf("  one paragraph changed      %8.1f ms wall %8.1f ms cpu (%d laid out, %d reused)\n", edit, editCpu,
              stats.ParagraphsLaidOut, stats.ParagraphsReused);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Finding and loading the fonts happens once per process; it is not part of a layout.
  const auto t0 = Clock::now();
  richdoc::TRVStyle::CreateDefault().TextStyles[0].MakeQFont();
  QFontMetricsF(richdoc::TRVStyle::CreateDefault().TextStyles[0].MakeQFont()).horizontalAdvance(QStringLiteral("x"));
  std::printf("font start-up %.1f ms\n", Ms(t0));
  const bool unique = argc > 1 && std::string(argv[1]) == "--unique";
  std::printf("%s\n", unique ? "every word drawn fresh (worst case)" : "Zipf over 30000 words");
  Run(240, unique);
  Run(800, unique);
  return 0;
}
