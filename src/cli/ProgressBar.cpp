/*
 * Draws a single line on stderr and rewrites it in place with a carriage return. Update gives up
 * early without a terminal, in the first 700 ms after construction, or too soon after the last
 * redraw. The quiet flag is read at construction, so it affects bars made later.
 */
#include "cli/ProgressBar.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace cli {

namespace {

constexpr auto kQuietTime = std::chrono::milliseconds(700);
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr int kBarWidth = 40;

bool quietBars = false;

}  // namespace

void ProgressBar::SetQuiet(bool quiet) { quietBars = quiet; }

ProgressBar::ProgressBar() : terminal_(!quietBars && isatty(STDERR_FILENO) != 0), start_(Clock::now()) {}

ProgressBar::~ProgressBar() { Clear(); }

void ProgressBar::Update(std::int64_t done, std::int64_t total) {
  if (!terminal_ || total <= 0) return;
  const Clock::time_point now = Clock::now();
  if (now - start_ < kQuietTime) return;
  // The final call, with done equal to total, skips this limit so the bar ends full.
  if (shown_ && now - lastDrawn_ < kRedrawInterval && done < total) return;
  lastDrawn_ = now;
  shown_ = true;
  // Multiplying first keeps the fraction: 3 of 8 gives 120 / 8 = 15 cells.
  const int filled = static_cast<int>(done * kBarWidth / total);
  const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                          std::string(static_cast<std::size_t>(kBarWidth - filled), '.');
  std::fprintf(stderr, "\r[%s] %lld/%lld tiles", bar.c_str(), static_cast<long long>(done),
               static_cast<long long>(total));
  std::fflush(stderr);
}

void ProgressBar::Clear() {
  if (!shown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  shown_ = false;
}

}  // namespace cli
