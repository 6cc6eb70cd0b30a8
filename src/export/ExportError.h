#pragma once
// The one exception of the export's own checks: what() is a complete sentence for the user.
// Failures of writing the files come from the PNG codec as png::Exception.

#include <cstdint>
#include <stdexcept>

namespace tiles {

class ExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown by a progress callback that wants the export to stop (the user's Cancel); it leaves
// ExportTiles like a failing tile: the tiles written before stay, the prefix is not extended.
class ExportCancelled : public std::runtime_error {
 public:
  ExportCancelled(std::int64_t written, std::int64_t total);
  std::int64_t Written() const { return written_; }
  std::int64_t Total() const { return total_; }

 private:
  std::int64_t written_;
  std::int64_t total_;
};

}  // namespace tiles
