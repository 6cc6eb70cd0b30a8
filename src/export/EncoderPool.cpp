/*
 * Encodes tiles on worker threads fed from one queue. Submit wraps a tile in a task, queues it
 * under the mutex and wakes a worker, which runs it with its own encoder.
 */
#include "export/EncoderPool.h"

#include <system_error>
#include <utility>

namespace tiles {

EncoderPool::EncoderPool(int threads, const EncoderSettings& settings) {
  threads_.reserve(static_cast<std::size_t>(threads));
  try {
    // settings is captured by value because a thread may outlive the constructor's reference.
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this, settings] { Work(settings); });
  } catch (const std::system_error&) {
    // The system gives no more threads: the ones that started do the work.
    if (threads_.empty()) throw;
  }
}

EncoderPool::~EncoderPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    // Destroying a task that never ran makes its future's get() throw broken_promise.
    jobs_.clear();
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

std::future<EncodedTile> EncoderPool::Submit(graphics::Bitmap tile) {
  Job job([tile = std::move(tile)](TileEncoder& encoder) { return encoder.Encode(tile); });
  std::future<EncodedTile> result = job.get_future();
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
  return result;
}

void EncoderPool::Work(const EncoderSettings& settings) {
  TileEncoder encoder(settings);
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs without the lock so threads encode side by side; the task stores an exception in its
    // future, so the thread survives.
    job(encoder);
  }
}

}  // namespace tiles
