#include "png/Stream.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>

#include <sys/types.h>

#include "png/PNGExceptions.h"
#include "png/PngLang.h"

namespace png {

void TStream::ReadBuffer(void* buffer, std::size_t count) {
  if (Read(buffer, count) != count) RaiseError<EReadError>(SReadErrorText);
}

bool TStream::SeekBack(std::uint64_t) { return false; }

bool TMemoryStream::SeekBack(std::uint64_t count) {
  if (count > position_) return false;
  position_ -= static_cast<std::size_t>(count);
  return true;
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
  const std::size_t available = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
  const std::size_t n = std::min(count, available);
  if (n > 0) std::memcpy(buffer, bytes_.data() + position_, n);
  position_ += n;
  return n;
}

void TMemoryStream::Write(const void* buffer, std::size_t count) {
  if (count == 0) return;
  if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
  std::memcpy(bytes_.data() + position_, buffer, count);
  position_ += count;
}

void TMemoryStream::Clear() {
  bytes_.clear();
  position_ = 0;
}

TFileStream::TFileStream(const std::string& fileName, TFileMode mode)
    : file_(std::fopen(fileName.c_str(), mode == TFileMode::fmCreate ? "wb" : "rb")) {
  if (file_) return;
  if (mode == TFileMode::fmCreate)
    RaiseError<EFCreateError>(std::string(SFCreateErrorText) + fileName);
  RaiseError<EFOpenError>(std::string(SFOpenErrorText) + fileName);
}

std::size_t TFileStream::Read(void* buffer, std::size_t count) {
  return file_ ? std::fread(buffer, 1, count, file_.get()) : 0;
}

bool TFileStream::SeekBack(std::uint64_t count) {
  if (!file_ || count > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return false;
  return fseeko(file_.get(), -static_cast<off_t>(count), SEEK_CUR) == 0;
}

void TFileStream::Write(const void* buffer, std::size_t count) {
  if (!file_ || std::fwrite(buffer, 1, count, file_.get()) != count) RaiseError<EWriteError>(SWriteErrorText);
}

void TFileStream::Close() {
  if (!file_) return;
  std::FILE* f = file_.release();
  const bool flushed = std::fflush(f) == 0;
  const bool closed = std::fclose(f) == 0;
  if (!flushed || !closed) RaiseError<EWriteError>(SWriteErrorText);
}

namespace {

constexpr std::string_view kPartialSuffix = ".part";

}  // namespace

void WriteFileReplacing(const std::string& fileName, const std::function<void(TFileStream&)>& write) {
  const std::string partial = fileName + std::string(kPartialSuffix);
  std::error_code ignored;
  try {
    TFileStream stream(partial, TFileMode::fmCreate);
    write(stream);
    stream.Close();
  } catch (const EFCreateError&) {
    RaiseError<EFCreateError>(std::string(SFCreateErrorText) + fileName);
  } catch (...) {
    std::filesystem::remove(partial, ignored);
    throw;
  }
  std::error_code error;
  std::filesystem::rename(partial, fileName, error);
  if (error) {
    std::filesystem::remove(partial, ignored);
    RaiseError<EFCreateError>(std::string(SFCreateErrorText) + fileName);
  }
}

}  // namespace png
