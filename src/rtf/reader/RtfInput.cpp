/*
 * Hands the parser bytes from a stream or a memory range, one block at a time. Start sets the
 * source and its end, the reading calls consume the block, and Refill replaces it once pos_
 * reaches len_. Refill takes the memory path when memory_ is set and the stream path otherwise.
 */
#include "rtf/reader/RtfInput.h"

#include <algorithm>

namespace rtf {
namespace {

// Windows MulDiv: a * b / c rounded to the nearest integer.
std::uint8_t PercentOf(std::uint64_t part, std::uint64_t whole) {
  if (whole == 0) return 0;
  // Adding half the divisor rounds to nearest: 2 of 3 gives (400 + 3) / 6 = 67.
  return static_cast<std::uint8_t>(std::min<std::uint64_t>(100, (part * 200 + whole) / (2 * whole)));
}

}  // namespace

// The reset also drops the progress callback, so SetProgress has to come after Start.
void TRVRTFInput::Start(std::istream& stream) {
  *this = TRVRTFInput();
  stream_ = &stream;
  const std::istream::pos_type here = stream.tellg();
  stream.seekg(0, std::ios::end);
  const std::istream::pos_type size = stream.tellg();
  stream.seekg(here);
  if (here < 0 || size < 0 || !stream) {
    stream.clear();
    end_ = 0;
    return;
  }
  sourcePos_ = static_cast<std::uint64_t>(here);
  end_ = static_cast<std::uint64_t>(size);
  owned_.resize(kBlockSize);
}

void TRVRTFInput::Start(const char* data, std::size_t size) {
  *this = TRVRTFInput();
  memory_ = data;
  end_ = size;
}

void TRVRTFInput::Finish() {
  owned_.clear();
  owned_.shrink_to_fit();
  progress_ = nullptr;
}

void TRVRTFInput::SkipPrefix(std::string_view prefix) {
  // Start loads nothing, so the first block is fetched here before the comparison.
  if (pos_ >= len_ && !Refill()) return;
  if (len_ - pos_ >= prefix.size() && std::string_view(block_ + pos_, prefix.size()) == prefix) pos_ += prefix.size();
}

bool TRVRTFInput::Refill() {
  if (sourcePos_ >= end_) return false;
  if (progress_) progress_(PercentOf(sourcePos_, end_));
  const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(kBlockSize, end_ - sourcePos_));
  if (memory_) {
    block_ = memory_ + sourcePos_;
    len_ = count;
  } else {
    stream_->read(owned_.data(), static_cast<std::streamsize>(count));
    len_ = static_cast<std::size_t>(stream_->gcount());
    block_ = owned_.data();
    if (len_ < count) end_ = sourcePos_ + len_;  // the stream ended early
  }
  sourcePos_ += len_;
  pos_ = 0;
  return len_ > 0;
}

}  // namespace rtf
