#pragma once
// The codec's exceptions. Each class stands on its own (none derives from another of the
// family), so a caller can tell them apart exactly; all share the base png::Exception.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace png {

class Exception : public std::exception {
 public:
  explicit Exception(std::string_view message) : message_(message) {}
  const std::string& message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

  // Where in a file the failure was found, as the reader of a file knows it: the chunk being
  // read (empty before the first chunk's type) and the byte offset where that chunk starts. The
  // message then ends with the place ("... in chunk IDAT at byte 33"). Only the first place
  // counts: a failure is placed where it was first caught.
  void SetPlace(std::string_view chunk, std::uint64_t offset);
  const std::string& Chunk() const { return chunk_; }
  std::optional<std::uint64_t> Offset() const { return offset_; }

 private:
  std::string message_;
  std::string chunk_;
  std::optional<std::uint64_t> offset_;
};

#define LT_PNG_EXCEPTION(Name)                \
  class Name : public Exception {             \
   public:                                    \
    using Exception::Exception;               \
  }

LT_PNG_EXCEPTION(EPngError);
LT_PNG_EXCEPTION(EPngUnexpectedEnd);
LT_PNG_EXCEPTION(EPngInvalidCRC);
LT_PNG_EXCEPTION(EPngInvalidIHDR);
LT_PNG_EXCEPTION(EPNGMissingMultipleIDAT);
LT_PNG_EXCEPTION(EPNGZLIBError);
LT_PNG_EXCEPTION(EPNGInvalidPalette);
LT_PNG_EXCEPTION(EPNGInvalidFileHeader);
LT_PNG_EXCEPTION(EPNGIHDRNotFirst);
LT_PNG_EXCEPTION(EPNGNotExists);
LT_PNG_EXCEPTION(EPNGSizeExceeds);
LT_PNG_EXCEPTION(EPNGMissingPalette);
LT_PNG_EXCEPTION(EPNGUnknownCriticalChunk);
LT_PNG_EXCEPTION(EPNGUnknownCompression);
LT_PNG_EXCEPTION(EPNGUnknownInterlace);
LT_PNG_EXCEPTION(EPNGNoImageData);
LT_PNG_EXCEPTION(EPNGCouldNotLoadResource);
LT_PNG_EXCEPTION(EPNGOutMemory);
LT_PNG_EXCEPTION(EPNGCannotChangeTransparent);
LT_PNG_EXCEPTION(EPNGHeaderNotPresent);
LT_PNG_EXCEPTION(EPNGUnknownFilter);

// Failures of the streams the codec reads and writes.
LT_PNG_EXCEPTION(EStreamError);
LT_PNG_EXCEPTION(EFCreateError);
LT_PNG_EXCEPTION(EFOpenError);
LT_PNG_EXCEPTION(EReadError);
LT_PNG_EXCEPTION(EWriteError);

#undef LT_PNG_EXCEPTION

// Every failure of the codec is raised through here.
template <class E>
[[noreturn]] void RaiseError(std::string_view text) {
  throw E(text);
}

}  // namespace png
