#pragma once
// The two encodings of RVF (see docs/rvf.md): a file is a header line and a sequence of
// records, each a name with named fields (integers, strings that may be null, byte blobs).
// The text encoding writes one record per line; the binary one writes lengths instead of
// quoting and keeps picture data as raw bytes. The document layer above (RVFWriter,
// RVFReader) sees only records, so both modes hold exactly the same document.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace richdoc::rvf {

// The newest version this program reads. Version 2 added the page setup and the header and
// footer parts; a file without them is still written as version 1, which older programs read.
inline constexpr int kVersion = 2;
inline constexpr int kFirstVersion = 1;
inline constexpr const char* kMagic = "RichDocRVF";

struct Field {
  enum Type : std::uint8_t { Int = 0, Str = 1, Null = 2, Bytes = 3 };
  std::string Key;
  Type Kind = Int;
  std::int64_t I = 0;
  QString S;
  QByteArray B;
};

struct Record {
  std::string Name;
  std::vector<Field> Fields;
  int Line = 0;  // where it starts: line number (text) or byte offset (binary)

  const Field* Find(const std::string& key) const;
  void AddInt(const char* key, std::int64_t value);
  void AddString(const char* key, const QString& value);  // a null QString stays null
  void AddBytes(const char* key, const QByteArray& value);
};

class Encoder {
 public:
  explicit Encoder(bool binary, int version = kFirstVersion);
  void Write(const Record& record);
  // The bytes so far; call after the last record.
  const QByteArray& Bytes() const { return out_; }

 private:
  void WriteText(const Record& record);
  void WriteBinary(const Record& record);
  bool binary_;
  QByteArray out_;
};

// Thrown for a file that cannot be read as RVF; the message says where and why.
struct FormatError {
  QString Message;
};

class Decoder {
 public:
  // Reads the header; throws FormatError for a file that is not RVF or is of a newer version.
  explicit Decoder(QByteArray bytes);
  bool Binary() const { return binary_; }
  int Version() const { return version_; }
  qsizetype Size() const { return in_.size(); }
  // The next record; false at the end of the data. Throws FormatError on damage.
  bool Next(Record& record);

 private:
  bool NextText(Record& record);
  bool NextBinary(Record& record);
  [[noreturn]] void Fail(const QString& why) const;
  QByteArray in_;
  qsizetype pos_ = 0;
  int line_ = 1;
  bool binary_ = false;
  int version_ = 0;
};

// True when the bytes start like an RVF file (any version or mode).
bool LooksLikeRVF(const QByteArray& head);

}  // namespace richdoc::rvf
