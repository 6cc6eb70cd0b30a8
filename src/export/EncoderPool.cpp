/*
 * Runs queued jobs on a fixed set of threads. Callers push under the mutex and signal the
 * condition variable; a thread pops the oldest job and runs it with the lock released, so jobs run
 * side by side.
 */
#include "export/EncoderPool.h"

#include <system_error>
#include <utility>

namespace tiles {

EncoderPool::EncoderPool(int threads, const EncoderSettings& settings) {
  threads_.reserve(static_cast<std::size_t>(threads));
  try {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this, settings] { Work(settings); });
  } catch (const std::system_error&) {
    // The system gives no more threads: the ones that started do the work.
    if (threads_.empty()) throw;
  }
}

EncoderPool::~EncoderPool() {
  // Declared outside the locked block, so the jobs never started are destroyed after the joins and
  // without the mutex held; their futures then report a broken promise.
  std::deque<std::unique_ptr<Job>> dropped;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(jobs_);
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

std::future<png::TReplacingFile> EncoderPool::Submit(std::string fileName, graphics::Bitmap tile) {
  return Run([fileName = std::move(fileName), tile = std::move(tile)](TileEncoder& encoder) {
    return WriteTilePartial(fileName, encoder.Encode(tile));
  });
}

void EncoderPool::Enqueue(std::unique_ptr<Job> job) {
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void EncoderPool::Work(const EncoderSettings& settings) {
  TileEncoder encoder(settings);
  for (;;) {
    std::unique_ptr<Job> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Tested before front(), because the destructor empties the queue and a woken thread may
      // find no job.
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    (*job)(encoder);
  }
}

}  // namespace tiles
