#include "png/Stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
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

// By default a stream cannot go back, so callers must be ready for false.
bool TStream::SeekBack(std::uint64_t) { return false; }

bool TMemoryStream::SeekBack(std::uint64_t count) {
  // Compared in 64 bits before the cast, so a huge count is refused rather than cut down; the
  // position then stays put.
  if (count > position_) return false;
  position_ -= static_cast<std::size_t>(count);
  return true;
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
  // The test keeps the subtraction from wrapping if the position is past the end. With 10 bytes
  // and position 8, a request for 5 returns 2.
  const std::size_t available = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
  const std::size_t n = std::min(count, available);
  if (n > 0) std::memcpy(buffer, bytes_.data() + position_, n);
  position_ += n;
  return n;
}

void TMemoryStream::Write(const void* buffer, std::size_t count) {
  if (count == 0) return;
  // Writing overwrites from the position and grows the data only by what sticks out: 5 bytes at
  // position 8 of 10 replace two and extend the size to 13.
  if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
  std::memcpy(bytes_.data() + position_, buffer, count);
  position_ += count;
}

void TMemoryStream::Clear() {
  bytes_.clear();
  // A position left at 10 would make the next write put 10 zero bytes in front of its data.
  position_ = 0;
}

namespace {

std::string SystemReason(int error) { return std::string(": ") + std::strerror(error); }

constexpr std::string_view kTempInfix = ".";
// mkstemps replaces the six X in place, so a.png is written as something like a.png.k3Zq9B.part.
constexpr std::string_view kTempPattern = "XXXXXX";
constexpr std::string_view kPartialSuffix = ".part";

// Temporary files being written, for a signal handler to remove: fixed slots, since a handler
// may neither allocate nor lock. A slot is taken, with the file's path, before the file is
// created, and stays taken until the file has been renamed or removed.
constexpr std::size_t kTempSlots = 128;
constexpr std::size_t kTempPathBytes = 4096;
enum TempSlotState : int { kSlotFree, kSlotClaimed, kSlotCreating, kSlotCreated };
struct TempSlot {
  std::atomic<int> state{kSlotFree};
  char path[kTempPathBytes];
};
TempSlot gTempSlots[kTempSlots];
// Set by the signal handler before it removes anything: no temporary file is created after.
std::atomic<bool> gStopping{false};

// How long the handler waits for a thread in the middle of creating a file (it may be the
// thread the handler interrupted, which never goes on).
constexpr int kCreationWaitMilliseconds = 200;

void UnlinkRegistered() {
  for (TempSlot& slot : gTempSlots) {
    const int state = slot.state.load();
    if (state == kSlotCreating || state == kSlotCreated) ::unlink(slot.path);
  }
}

void RemoveTempFilesAndDie(int signal) {
  gStopping.store(true);
  UnlinkRegistered();
  // A file being created right now appears after the first sweep: wait for its creator to
  // finish (it then sees gStopping and creates nothing more), and sweep again.
  const timespec millisecond{0, 1'000'000};
  for (int waited = 0; waited < kCreationWaitMilliseconds; ++waited) {
    bool creating = false;
    for (TempSlot& slot : gTempSlots) creating |= slot.state.load() == kSlotCreating;
    if (!creating) break;
    ::nanosleep(&millisecond, nullptr);
  }
  UnlinkRegistered();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Six characters of the portable file-name set, as mkstemp chooses them.
std::string RandomTag() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::atomic<std::uint64_t> counter{0};
  std::uint64_t x = static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ULL ^
                    static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                    (counter.fetch_add(1) * 0xBF58476D1CE4E5B9ULL);
  std::string tag;
  for (std::size_t i = 0; i < kTempPattern.size(); ++i) {
    x ^= x >> 31;
    x *= 0x94D049BB133111EBULL;
    tag += kChars[x % (sizeof kChars - 1)];
  }
  return tag;
}

bool IsTempTag(std::string_view tag) {
  return tag.size() == kTempPattern.size() &&
         std::all_of(tag.begin(), tag.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

TTemporaryFile::TTemporaryFile(const std::string& target, unsigned mode) {
  if (target.size() + kTempInfix.size() + kTempPattern.size() + kPartialSuffix.size() >= kTempPathBytes) {
    error_ = ENAMETOOLONG;
    return;
  }
  for (TempSlot& s : gTempSlots) {
    int expected = kSlotFree;
    if (s.state.compare_exchange_strong(expected, kSlotClaimed)) {
      slot_ = &s;
      break;
    }
  }
  // More files at once than slots: still written, but a signal would leave this one.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string path = target + std::string(kTempInfix) + RandomTag() + std::string(kPartialSuffix);
    if (slot_) {
      auto* slot = static_cast<TempSlot*>(slot_);
      std::memcpy(slot->path, path.c_str(), path.size() + 1);
      slot->state.store(kSlotCreating);
    }
    if (gStopping.load()) {
      error_ = EINTR;
      break;
    }
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    error_ = fd_ < 0 ? errno : 0;
    if (slot_) static_cast<TempSlot*>(slot_)->state.store(fd_ >= 0 ? kSlotCreated : kSlotClaimed);
    if (fd_ >= 0) {
      path_ = path;
      return;
    }
    if (error_ != EEXIST) break;
  }
  Release();
}

TTemporaryFile::~TTemporaryFile() { Release(); }

void TTemporaryFile::Release() {
  if (slot_) static_cast<TempSlot*>(slot_)->state.store(kSlotFree);
  slot_ = nullptr;
}

int TTemporaryFile::TakeFd() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void RemoveStaleTemporaryFiles(const std::string& target, std::string_view nameEnd) {
  namespace fs = std::filesystem;
  const fs::path targetPath(target);
  const std::string stem = targetPath.filename().string();
  fs::path folder = targetPath.parent_path();
  if (folder.empty()) folder = ".";
  constexpr auto kStale = std::chrono::hours(24);
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // <stem><anything ending in nameEnd>.XXXXXX.part: a file of our own naming, nothing else.
    const std::size_t suffixSize = kTempInfix.size() + kTempPattern.size() + kPartialSuffix.size();
    if (name.size() < stem.size() + nameEnd.size() + suffixSize || name.compare(0, stem.size(), stem) != 0) continue;
    const std::string_view rest(name.data() + name.size() - suffixSize, suffixSize);
    if (rest.substr(0, kTempInfix.size()) != kTempInfix || rest.substr(rest.size() - kPartialSuffix.size()) != kPartialSuffix ||
        !IsTempTag(rest.substr(kTempInfix.size(), kTempPattern.size()))) {
      continue;
    }
    const std::string_view base(name.data(), name.size() - suffixSize);
    if (base.substr(base.size() - nameEnd.size()) != nameEnd) continue;
    if (nameEnd.empty() && base != stem) continue;
    std::error_code fileError;
    if (!it->is_regular_file(fileError) || it->is_symlink(fileError)) continue;
    const auto written = it->last_write_time(fileError);
    if (!fileError && now - written > kStale) fs::remove(it->path(), fileError);
  }
}

TFileStream::TFileStream(const std::string& fileName, TFileMode mode)
    : file_(std::fopen(fileName.c_str(), mode == TFileMode::fmCreate ? "wb" : "rb")), fileName_(fileName) {
  if (file_) {
    RefuseFolder(mode);
    return;
  }
  // Saved at once, because building the message may change errno.
  const int error = errno;
  if (mode == TFileMode::fmCreate)
    RaiseError<EFCreateError>(std::string(SFCreateErrorText) + fileName + SystemReason(error));
  RaiseError<EFOpenError>(std::string(SFOpenErrorText) + fileName + SystemReason(error));
}

// Takes over fd in every case: file_ closes it later, or it is closed here if fdopen fails.
// fileName serves messages only, so it may differ from the file actually open.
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

// End of file and a read error both show as a short count.
std::size_t TFileStream::Read(void* buffer, std::size_t count) {
  return file_ ? std::fread(buffer, 1, count, file_.get()) : 0;
}

bool TFileStream::SeekBack(std::uint64_t count) {
  // The limit ensures that count fits off_t and can be negated. Seeking before the start makes
  // fseeko fail, which returns false.
  if (!file_ || count > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return false;
  return fseeko(file_.get(), -static_cast<off_t>(count), SEEK_CUR) == 0;
}

void TFileStream::Write(const void* buffer, std::size_t count) {
  if (!file_) RaiseError<EWriteError>(std::string(SWriteErrorText) + ": " + fileName_);
  // stdio buffers the data, so a full disk may not show until Close.
  if (std::fwrite(buffer, 1, count, file_.get()) != count)
    RaiseError<EWriteError>(std::string(SWriteErrorText) + ": " + fileName_ + SystemReason(errno));
}

void TFileStream::Close() {
  if (!file_) return;
  // Ownership is given up first: fclose ends the FILE even when it fails, and the destructor must
  // not close it again.
  std::FILE* f = file_.release();
  int error = 0;
  if (std::fflush(f) != 0) error = errno;
  if (std::fclose(f) != 0 && error == 0) error = errno;
  if (error != 0) RaiseError<EWriteError>(std::string(SWriteErrorText) + ": " + fileName_ + SystemReason(error));
}

namespace {

// Writes all bytes to fd and closes it; a short write goes on where it stopped. Raises
// EWriteError with the file and the reason (a full disk, say), the descriptor closed.
void WriteAllAndClose(int fd, std::span<const std::uint8_t> bytes, const std::string& fileName) {
  int error = 0;
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      error = wrote < 0 ? errno : EIO;
      break;
    }
    done += static_cast<std::size_t>(wrote);
  }
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error != 0) RaiseError<EWriteError>(std::string(SWriteErrorText) + ": " + fileName + SystemReason(error));
}

}  // namespace

// The partial file's registration with the signal handler, from before it exists until it
// has been renamed or removed.
class TReplacingFile::Registration : public TTemporaryFile {
 public:
  using TTemporaryFile::TTemporaryFile;
};

TReplacingFile::TReplacingFile(const std::string& fileName, const std::function<void(TFileStream&)>& write)
    : fileName_(fileName) {
  Create([this, &write](int fd) {
    TFileStream stream(fd, fileName_);
    write(stream);
    stream.Close();
  });
}

TReplacingFile::TReplacingFile(const std::string& fileName, std::span<const std::uint8_t> bytes)
    : fileName_(fileName) {
  Create([this, bytes](int fd) { WriteAllAndClose(fd, bytes, fileName_); });
}

void TReplacingFile::Create(const std::function<void(int fd)>& fill) {
  // Unique per writer: two exports to one prefix never write into each other's file.
  registration_ = std::make_unique<Registration>(fileName_);
  if (!registration_->Ok()) {
    RaiseError<EFCreateError>(std::string(SFCreateErrorText) + fileName_ + SystemReason(registration_->Error()));
  }
  partial_ = registration_->Path();
  try {
    fill(registration_->TakeFd());
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove(partial_, ignored);
    partial_.clear();
    registration_.reset();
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
    registration_.reset();
    RaiseError<EFCreateError>(std::string(SFCreateErrorText) + fileName_ + ": " + error.message());
  }
  partial_.clear();
  registration_.reset();
}

void WriteFileReplacing(const std::string& fileName, const std::function<void(TFileStream&)>& write) {
  TReplacingFile(fileName, write).Commit();
}

void RemoveTemporaryFilesOnSignals() {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction action {};
    action.sa_handler = RemoveTempFilesAndDie;
    // With an empty mask only the signal being handled is blocked meanwhile; another of the three
    // may interrupt, and repeating an unlink merely fails.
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
