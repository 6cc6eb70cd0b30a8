#include "png/Stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

#include <sys/types.h>

#include "png/PNGExceptions.h"
#include "png/PngLang.h"

namespace png {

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

namespace {

std::string SystemReason(int error) { return std::string(": ") + std::strerror(error); }

// The umask, read once before any thread runs: umask(2) can only be read by setting it.
mode_t ReadUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}
const mode_t kUmask = ReadUmask();

constexpr std::string_view kTempInfix = ".";
constexpr std::string_view kTempPattern = "XXXXXX";
constexpr std::string_view kPartialSuffix = ".part";

// Temporary files being written, for a signal handler to remove: fixed slots, since a handler
// may neither allocate nor lock.
constexpr std::size_t kTempSlots = 128;
constexpr std::size_t kTempPathBytes = 4096;
struct TempSlot {
  std::atomic<bool> used{false};
  std::atomic<bool> ready{false};
  char path[kTempPathBytes];
};
TempSlot gTempSlots[kTempSlots];

class RegisteredTempFile {
 public:
  explicit RegisteredTempFile(const std::string& path) {
    if (path.size() >= kTempPathBytes) return;
    for (TempSlot& slot : gTempSlots) {
      bool expected = false;
      if (slot.used.compare_exchange_strong(expected, true)) {
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.ready.store(true);
        slot_ = &slot;
        return;
      }
    }
  }
  ~RegisteredTempFile() {
    if (!slot_) return;
    slot_->ready.store(false);
    slot_->used.store(false);
  }
  RegisteredTempFile(const RegisteredTempFile&) = delete;
  RegisteredTempFile& operator=(const RegisteredTempFile&) = delete;

 private:
  TempSlot* slot_ = nullptr;
};

void RemoveTempFilesAndDie(int signal) {
  for (TempSlot& slot : gTempSlots) {
    if (slot.ready.load()) ::unlink(slot.path);
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

TFileStream::TFileStream(const std::string& fileName, TFileMode mode)
    : file_(std::fopen(fileName.c_str(), mode == TFileMode::fmCreate ? "wb" : "rb")), fileName_(fileName) {
  if (file_) {
    RefuseFolder(mode);
    return;
  }
  const int error = errno;
  if (mode == TFileMode::fmCreate)
    RaiseError<EFCreateError>(std::string(SFCreateErrorText) + fileName + SystemReason(error));
  RaiseError<EFOpenError>(std::string(SFOpenErrorText) + fileName + SystemReason(error));
}

TFileStream::TFileStream(int fd, const std::string& fileName) : file_(::fdopen(fd, "wb")), fileName_(fileName) {
  if (file_) return;
  const int error = errno;
  ::close(fd);
  RaiseError<EFCreateError>(std::string(SFCreateErrorText) + fileName + SystemReason(error));
}

// fopen opens a folder for reading on this system; reading it then fails with EISDIR, which
// would show as an empty or damaged file.
void TFileStream::RefuseFolder(TFileMode mode) {
  struct stat info {};
  if (::fstat(fileno(file_.get()), &info) != 0 || !S_ISDIR(info.st_mode)) return;
  file_.reset();
  const std::string text = fileName_ + SystemReason(EISDIR);
  if (mode == TFileMode::fmCreate) RaiseError<EFCreateError>(std::string(SFCreateErrorText) + text);
  RaiseError<EFOpenError>(std::string(SFOpenErrorText) + text);
}

std::size_t TFileStream::Read(void* buffer, std::size_t count) {
  return file_ ? std::fread(buffer, 1, count, file_.get()) : 0;
}

bool TFileStream::SeekBack(std::uint64_t count) {
  if (!file_ || count > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return false;
  return fseeko(file_.get(), -static_cast<off_t>(count), SEEK_CUR) == 0;
}

void TFileStream::Write(const void* buffer, std::size_t count) {
  if (!file_) RaiseError<EWriteError>(std::string(SWriteErrorText) + ": " + fileName_);
  if (std::fwrite(buffer, 1, count, file_.get()) != count)
    RaiseError<EWriteError>(std::string(SWriteErrorText) + ": " + fileName_ + SystemReason(errno));
}

void TFileStream::Close() {
  if (!file_) return;
  std::FILE* f = file_.release();
  int error = 0;
  if (std::fflush(f) != 0) error = errno;
  if (std::fclose(f) != 0 && error == 0) error = errno;
  if (error != 0) RaiseError<EWriteError>(std::string(SWriteErrorText) + ": " + fileName_ + SystemReason(error));
}

class TReplacingFile::Registration : public RegisteredTempFile {
 public:
  using RegisteredTempFile::RegisteredTempFile;
};

TReplacingFile::TReplacingFile(const std::string& fileName, const std::function<void(TFileStream&)>& write)
    : fileName_(fileName) {
  // Unique per writer: two exports to one prefix never write into each other's file.
  std::string partial = fileName + std::string(kTempInfix) + std::string(kTempPattern) + std::string(kPartialSuffix);
  const int fd = ::mkstemps(partial.data(), static_cast<int>(kPartialSuffix.size()));
  if (fd < 0) RaiseError<EFCreateError>(std::string(SFCreateErrorText) + fileName + SystemReason(errno));
  partial_ = partial;
  registration_ = std::make_unique<Registration>(partial_);
  // mkstemp makes the file private; a written file gets the permissions fopen would give it.
  ::fchmod(fd, 0666 & ~kUmask);
  try {
    TFileStream stream(fd, fileName);
    write(stream);
    stream.Close();
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove(partial_, ignored);
    partial_.clear();
    throw;
  }
}

TReplacingFile::TReplacingFile(TReplacingFile&& other) noexcept
    : fileName_(std::move(other.fileName_)), partial_(std::exchange(other.partial_, {})),
      registration_(std::move(other.registration_)) {}

TReplacingFile::~TReplacingFile() {
  if (partial_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(partial_, ignored);
}

void TReplacingFile::Commit() {
  if (partial_.empty()) return;
  std::error_code error;
  std::filesystem::rename(partial_, fileName_, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(partial_, ignored);
    partial_.clear();
    RaiseError<EFCreateError>(std::string(SFCreateErrorText) + fileName_ + ": " + error.message());
  }
  partial_.clear();
}

void WriteFileReplacing(const std::string& fileName, const std::function<void(TFileStream&)>& write) {
  TReplacingFile(fileName, write).Commit();
}

void RemoveTemporaryFilesOnSignals() {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction action {};
    action.sa_handler = RemoveTempFilesAndDie;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  }
}

std::size_t CountingStream::Read(void* buffer, std::size_t count) {
  const std::size_t got = source_.Read(buffer, count);
  count_ += got;
  return got;
}

void CountingStream::Write(const void* buffer, std::size_t count) { source_.Write(buffer, count); }

bool CountingStream::SeekBack(std::uint64_t count) {
  if (count > count_ || !source_.SeekBack(count)) return false;
  count_ -= count;
  return true;
}

}  // namespace png
