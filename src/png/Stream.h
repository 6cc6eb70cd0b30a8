#pragma once
// The byte streams the codec reads from and writes to.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace png {

class TStream {
 public:
  virtual ~TStream() = default;
  // Reads up to count bytes; returns how many were read.
  virtual std::size_t Read(void* buffer, std::size_t count) = 0;
  // Writes all count bytes or raises EWriteError.
  virtual void Write(const void* buffer, std::size_t count) = 0;
  // Moves the read position back over count bytes read before; false (and nothing moved)
  // when the stream cannot go back. Readers use it to look ahead and, when what they find
  // does not suit them, to read the same bytes again another way.
  virtual bool SeekBack(std::uint64_t count);
};

// Reads through another stream and counts the bytes it has delivered, so that a reader can
// say where in a file it found something.
class CountingStream : public TStream {
 public:
  explicit CountingStream(TStream& source) : source_(source) {}
  std::size_t Read(void* buffer, std::size_t count) override;
  void Write(const void* buffer, std::size_t count) override;
  bool SeekBack(std::uint64_t count) override;
  // Bytes read so far, less those read again after a SeekBack.
  std::uint64_t Count() const { return count_; }

 private:
  TStream& source_;
  std::uint64_t count_ = 0;
};

class TMemoryStream : public TStream {
 public:
  std::size_t Read(void* buffer, std::size_t count) override;
  void Write(const void* buffer, std::size_t count) override;
  bool SeekBack(std::uint64_t count) override;

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::size_t Position() const { return position_; }
  void SetPosition(std::size_t position) { position_ = position; }
  void Clear();

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

enum class TFileMode { fmOpenRead, fmCreate };

class TFileStream : public TStream {
 public:
  // Raises EFOpenError (read) or EFCreateError (create, which truncates) with the name and
  // the system's reason; a folder is refused the same way.
  TFileStream(const std::string& fileName, TFileMode mode);
  // Writes to an open descriptor (which it then owns); fileName is for messages.
  TFileStream(int fd, const std::string& fileName);
  std::size_t Read(void* buffer, std::size_t count) override;
  void Write(const void* buffer, std::size_t count) override;
  bool SeekBack(std::uint64_t count) override;
  // Flushes and closes; raises EWriteError, with the file and the reason (a full disk, say),
  // when the data could not be written out.
  void Close();

 private:
  void RefuseFolder(TFileMode mode);

  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, FileCloser> file_;
  std::string fileName_;
};

// Writes a file the user owns without ever leaving it half-written: `write` fills a new file
// "<fileName>.XXXXXX.part" of its own (created exclusively, so writers of the same name at the
// same time never share one), which replaces fileName only when everything was written. A
// file that cannot be created raises EFCreateError naming fileName and the reason; any other
// failure removes the partial file and passes on.
void WriteFileReplacing(const std::string& fileName, const std::function<void(TFileStream&)>& write);

// WriteFileReplacing in its two halves, for files written on several threads and put in place
// in an order of the caller's: the constructor writes the partial file (raising as
// WriteFileReplacing does), Commit renames it over fileName (EFCreateError when it cannot);
// a file destroyed before its Commit removes its partial file, so fileName never changes.
class TReplacingFile {
 public:
  TReplacingFile(const std::string& fileName, const std::function<void(TFileStream&)>& write);
  // A file of bytes already at hand: one write of them all, without a stream's buffer (the
  // export writes hundreds of tiles a second).
  TReplacingFile(const std::string& fileName, std::span<const std::uint8_t> bytes);
  ~TReplacingFile();
  TReplacingFile(TReplacingFile&& other) noexcept;
  TReplacingFile& operator=(TReplacingFile&&) = delete;
  TReplacingFile(const TReplacingFile&) = delete;
  TReplacingFile& operator=(const TReplacingFile&) = delete;

  void Commit();

 private:
  class Registration;
  // Creates the partial file and has fill write it and close the descriptor it is given.
  void Create(const std::function<void(int fd)>& fill);

  std::string fileName_;
  std::string partial_;  // empty once committed or moved from
  std::unique_ptr<Registration> registration_;
};

// SIGTERM, SIGINT and SIGHUP remove the partial files being written, then end the process as
// the signal would have: a killed export leaves no .part file behind. From the signal on, no
// thread creates another temporary file (TTemporaryFile fails with EINTR).
void RemoveTemporaryFilesOnSignals();

// A new file "<target>.XXXXXX.part" beside target (X: letters and digits), created
// exclusively with the given mode less the umask. Its name is registered for the signal handler before the file
// is created, so no moment exists in which a signal could leave it behind; the registration
// ends with the object (after the caller has renamed or removed the file).
class TTemporaryFile {
 public:
  explicit TTemporaryFile(const std::string& target, unsigned mode = 0666);
  ~TTemporaryFile();
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;

  bool Ok() const { return !path_.empty(); }
  int Error() const { return error_; }  // errno of the failure when !Ok()
  const std::string& Path() const { return path_; }
  int Fd() const { return fd_; }
  int TakeFd();  // the caller closes it from then on

 private:
  void Release();
  void* slot_ = nullptr;
  std::string path_;
  int fd_ = -1;
  int error_ = 0;
};

// Removes the temporary files of our own naming left by a run that was killed outright
// (SIGKILL, a power cut) and older than a day: "<target><…nameEnd>.XXXXXX.part" in target's
// folder. With an empty nameEnd only target's own ("<target>.XXXXXX.part"); an export passes
// its prefix and ".png" to sweep every tile name of that prefix at once.
void RemoveStaleTemporaryFiles(const std::string& target, std::string_view nameEnd = {});

}  // namespace png
