#pragma once
// Buffered byte input of the reader with one character of look-back. Blocks of 4096 bytes
// are taken from a stream (copied) or from memory (referenced in place); a refill reports
// progress through the callback when one is set.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <string_view>
#include <vector>

namespace rtf {

class TRVRTFInput {
 public:
  static constexpr std::size_t kBlockSize = 4096;
  // Percent done, from the position before the block is read.
  using ProgressFn = std::function<void(std::uint8_t percent)>;

  // Reads from the stream's current position up to its size at this moment.
  void Start(std::istream& stream);
  void Start(const char* data, std::size_t size);
  void SetProgress(ProgressFn progress) { progress_ = std::move(progress); }
  void Finish();

  std::uint64_t TotalSize() const { return end_; }
  // Offset from the start of the input of the byte the next GetC returns.
  std::uint64_t Offset() const { return sourcePos_ - len_ + pos_ - (pushedBack_ ? 1 : 0); }
  // Skips `prefix` when the input starts with it (a byte-order mark); call before reading.
  void SkipPrefix(std::string_view prefix);

  bool IsEOF() const { return !pushedBack_ && pos_ >= len_ && sourcePos_ >= end_; }

  // The next byte; 0 when the input is exhausted (callers test IsEOF first).
  unsigned char GetC() {
    if (pushedBack_) {
      pushedBack_ = false;
      return last_;
    }
    if (pos_ >= len_ && !Refill()) return 0;
    last_ = block_[pos_++];
    return last_;
  }

  void UngetC() { pushedBack_ = true; }

  // Takes the bytes that follow in the current block as long as `ordinary[byte]` holds;
  // lets the parser move runs of text or skipped content at once instead of byte by byte.
  std::string_view TakeRun(const bool (&ordinary)[256]) {
    if (pushedBack_) return {};
    const std::size_t start = pos_;
    while (pos_ < len_ && ordinary[static_cast<unsigned char>(block_[pos_])]) ++pos_;
    if (pos_ == start) return {};
    last_ = static_cast<unsigned char>(block_[pos_ - 1]);
    return std::string_view(block_ + start, pos_ - start);
  }

  // The byte GetC returned last and the bytes after it in the same block as long as
  // `ordinary[byte]` holds; call right after GetC, with nothing pushed back.
  std::string_view RunFromLast(const bool (&ordinary)[256]) {
    const std::size_t start = pos_ - 1;
    while (pos_ < len_ && ordinary[static_cast<unsigned char>(block_[pos_])]) ++pos_;
    last_ = static_cast<unsigned char>(block_[pos_ - 1]);
    return std::string_view(block_ + start, pos_ - start);
  }

 private:
  bool Refill();

  std::istream* stream_ = nullptr;
  const char* memory_ = nullptr;
  std::vector<char> owned_;
  const char* block_ = nullptr;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  std::uint64_t sourcePos_ = 0;  // position in the source of the byte after the block
  std::uint64_t end_ = 0;
  unsigned char last_ = 0;
  bool pushedBack_ = false;
  ProgressFn progress_;
};

}  // namespace rtf
