/*
 * Appends the place of a failure to an exception's message, at most once.
 */
#include "png/PNGExceptions.h"

#include "png/PngLang.h"

namespace png {

void Exception::SetPlace(std::string_view chunk, std::uint64_t offset) {
  // This tests presence, not value, so a recorded offset of 0 also blocks later calls.
  if (offset_) return;
  chunk_ = chunk;
  offset_ = offset;
  if (!chunk_.empty()) message_.append(SPlaceInChunk).append(chunk_);
  message_.append(SPlaceAtByte).append(std::to_string(offset));
}

}  // namespace png
