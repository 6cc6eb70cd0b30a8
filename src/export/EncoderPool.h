#pragma once
// Threads that encode tiles while the calling thread paints the next row of the page. Each
// thread owns its own PNG object with the same settings, so the bytes of a tile do not
// depend on which thread encoded it. Results come back as futures; the caller writes the
// files from them in order, so names, order of writing and the point where a failure stops
// the export are those of encoding everything on one thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "export/TileEncoder.h"

namespace tiles {

class EncoderPool {
 public:
  EncoderPool(int threads, const EncoderSettings& settings);
  // Drops the tiles not yet started and waits for the running ones.
  ~EncoderPool();
  EncoderPool(const EncoderPool&) = delete;
  EncoderPool& operator=(const EncoderPool&) = delete;

  // An encoding error comes out of the future's get().
  std::future<EncodedTile> Submit(graphics::Bitmap tile);

 private:
  using Job = std::packaged_task<EncodedTile(TileEncoder&)>;
  void Work(const EncoderSettings& settings);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace tiles
