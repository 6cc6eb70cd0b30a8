#pragma once
// Threads that paint strips of the page and encode tiles while the calling thread writes the
// files. Each thread owns its own PNG object with the same settings, so the bytes of a tile do
// not depend on which thread encoded it. Results come back as futures; the caller writes the
// files from them in order, so names, order of writing and the point where a failure stops
// the export are those of doing everything on one thread.

#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "export/TileEncoder.h"

namespace tiles {

class EncoderPool {
 public:
  EncoderPool(int threads, const EncoderSettings& settings);
  // Drops the work not yet started and waits for the running work.
  ~EncoderPool();
  EncoderPool(const EncoderPool&) = delete;
  EncoderPool& operator=(const EncoderPool&) = delete;

  int Threads() const { return static_cast<int>(threads_.size()); }

  // Encodes the tile and writes it beside fileName, to be put in place by Commit; an error
  // (of the encoding, or a file that cannot be written) comes out of the future's get().
  std::future<png::TReplacingFile> Submit(std::string fileName, graphics::Bitmap tile);

  // Any work, run with the thread's own encoder; its exception comes out of get(). The work
  // must not wait for other work of the pool.
  template <class Work>
  auto Run(Work work) -> std::future<decltype(work(std::declval<TileEncoder&>()))> {
    using Result = decltype(work(std::declval<TileEncoder&>()));
    auto job = std::make_unique<Task<Result>>(std::move(work));
    std::future<Result> result = job->task.get_future();
    Enqueue(std::move(job));
    return result;
  }

 private:
  struct Job {
    virtual ~Job() = default;
    virtual void operator()(TileEncoder& encoder) = 0;
  };
  template <class Result>
  struct Task final : Job {
    template <class Work>
    explicit Task(Work&& work) : task(std::forward<Work>(work)) {}
    void operator()(TileEncoder& encoder) override { task(encoder); }
    std::packaged_task<Result(TileEncoder&)> task;
  };

  void Enqueue(std::unique_ptr<Job> job);
  void Work(const EncoderSettings& settings);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::unique_ptr<Job>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace tiles
