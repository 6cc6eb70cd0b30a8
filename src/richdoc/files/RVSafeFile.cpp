#include "richdoc/files/RVSafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "png/Stream.h"

namespace richdoc {

namespace {

QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A file written under a temporary name beside its target ("NAME.XXXXXX.part", created
// exclusively so that two saves never share one, and known to the signal handler from before
// it exists), renamed over the target by Commit. The temporary file is removed unless it was
// committed.
class TempFile {
 public:
  explicit TempFile(const QString& target) : target_(target) {}
  ~TempFile() { Discard(); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  // Writes bytes to the temporary file and makes them durable; false with errno's reason
  // in error.
  bool Write(const QByteArray& bytes, QString& error) {
    if (!Create(error)) return false;
    for (qsizetype done = 0; done < bytes.size();) {
      const ssize_t n = ::write(fd_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return Failed(error);
      done += n;
    }
    // A full disk may show only here (delayed allocation) or at close (network file systems).
    if (::fsync(fd_) != 0) return Failed(error);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return Failed(error);
    return true;
  }

  // The rename replaces whatever is at the target, a symbolic link included: a save never
  // writes through a link into a file elsewhere.
  bool Commit(QString& error) {
    if (::rename(tempName_.constData(), QFile::encodeName(target_).constData()) != 0) return Failed(error);
    tempName_.clear();
    temporary_.reset();
    return true;
  }

  void Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!tempName_.isEmpty()) ::unlink(tempName_.constData());
    tempName_.clear();
    temporary_.reset();
  }

 private:
  bool Create(QString& error) {
    const QByteArray target = QFile::encodeName(target_);
    png::RemoveStaleTemporaryFiles(target.toStdString());
    // The new file gets the mode of the file it replaces (not of a link's target); a new
    // file the usual mode less the umask.
    struct stat old {};
    const bool replacing = ::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode);
    temporary_ = std::make_unique<png::TTemporaryFile>(target.toStdString());
    if (!temporary_->Ok()) {
      errno = temporary_->Error();
      return Failed(error);
    }
    tempName_ = QByteArray::fromStdString(temporary_->Path());
    fd_ = temporary_->TakeFd();
    if (replacing && ::fchmod(fd_, old.st_mode & 07777) != 0) return Failed(error);
    return true;
  }

  bool Failed(QString& error) {
    error = Reason(errno);
    Discard();
    return false;
  }

  QString target_;
  std::unique_ptr<png::TTemporaryFile> temporary_;
  QByteArray tempName_;
  int fd_ = -1;
};

}  // namespace

bool WriteFilesSafely(const std::vector<TFileToWrite>& files, QString* error) {
  // A file marked read-only stays as it is, also for a user whose rights would let the
  // rename replace it (root): the mark says the user wants it kept.
  constexpr auto kWriteBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;  // mode bits, not access()
  for (const TFileToWrite& file : files) {
    const QFileInfo target(file.FileName);
    if (!target.isSymLink() && target.exists() && target.isFile() && !(target.permissions() & kWriteBits)) {
      if (error) *error = QStringLiteral("cannot write %1: the file is read-only").arg(file.FileName);
      return false;
    }
  }
  // Every file is written in full before the first one replaces its target.
  std::vector<std::unique_ptr<TempFile>> temps;
  QString reason;
  for (const TFileToWrite& file : files) {
    temps.push_back(std::make_unique<TempFile>(QFileInfo(file.FileName).absoluteFilePath()));
    if (!temps.back()->Write(file.Bytes, reason)) {
      if (error) *error = QStringLiteral("cannot write %1: %2").arg(file.FileName, reason);
      return false;
    }
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!temps[i]->Commit(reason)) {
      if (error) *error = QStringLiteral("cannot write %1: %2").arg(files[i].FileName, reason);
      return false;
    }
  }
  return true;
}

bool WriteFileSafely(const QString& fileName, const QByteArray& bytes, QString* error) {
  return WriteFilesSafely({{fileName, bytes}}, error);
}

bool ReadWholeFile(const QString& fileName, QByteArray& bytes, QString* error) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("cannot read %1: %2").arg(fileName, file.errorString());
    return false;
  }
  bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    if (error) *error = QStringLiteral("cannot read %1: %2").arg(fileName, file.errorString());
    return false;
  }
  return true;
}

}  // namespace richdoc
