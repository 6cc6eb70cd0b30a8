#pragma once
// A one-line progress bar on stderr for long exports: shown only when stderr is a terminal
// and the work has run for a while, so quick runs and scripts see nothing of it.

#include <chrono>
#include <cstdint>

namespace cli {

class ProgressBar {
 public:
  ProgressBar();
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // -q: no bar from now on, wherever stderr goes.
  static void SetQuiet(bool quiet);

  void Update(std::int64_t done, std::int64_t total);
  // Removes the bar so the lines that follow start clean.
  void Clear();

 private:
  using Clock = std::chrono::steady_clock;
  bool terminal_;
  bool shown_ = false;
  Clock::time_point start_;
  Clock::time_point lastDrawn_;
};

}  // namespace cli
