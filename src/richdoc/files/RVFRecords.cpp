#include "richdoc/files/RVFRecords.h"

#include <QList>
#include <cstring>

namespace richdoc::rvf {

const Field* Record::Find(const std::string& key) const {
  for (const Field& f : Fields) {
    if (f.Key == key) return &f;
  }
  return nullptr;
}

void Record::AddInt(const char* key, std::int64_t value) {
  Field& f = Fields.emplace_back();
  f.Key = key;
  f.Kind = Field::Int;
  f.I = value;
}

void Record::AddString(const char* key, const QString& value) {
  Field& f = Fields.emplace_back();
  f.Key = key;
  f.Kind = value.isNull() ? Field::Null : Field::Str;
  f.S = value;
}

void Record::AddBytes(const char* key, const QByteArray& value) {
  Field& f = Fields.emplace_back();
  f.Key = key;
  f.Kind = Field::Bytes;
  f.B = value;
}

namespace {

QByteArray HeaderLine(bool binary, int version) {
  return QByteArray(kMagic) + ' ' + QByteArray::number(version) + (binary ? " binary\n" : " text\n");
}

void PutVarint(QByteArray& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.append(static_cast<char>((v & 0x7F) | 0x80));
    v >>= 7;
  }
  out.append(static_cast<char>(v));
}

std::uint64_t ZigZag(std::int64_t v) {
  return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::int64_t UnZigZag(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }

void PutBlob(QByteArray& out, const QByteArray& bytes) {
  PutVarint(out, static_cast<std::uint64_t>(bytes.size()));
  out.append(bytes);
}

// An empty string is kept apart from a null one (no tag, no name).
QString NonNullUtf8(const QByteArray& utf8) { return utf8.isEmpty() ? QString(QLatin1String("")) : QString::fromUtf8(utf8); }

bool IsKeyChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Strings are quoted UTF-8; the quote, the backslash and control characters are escaped, so
// a record always stays on its line.
void PutQuoted(QByteArray& out, const QString& s) {
  out.append('"');
  for (const char c : s.toUtf8()) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.append('\\').append(c);
    } else if (c == '\n') {
      out.append("\\n");
    } else if (c == '\r') {
      out.append("\\r");
    } else if (c == '\t') {
      out.append("\\t");
    } else if (u < 0x20 || u == 0x7F) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\x%02X", u);
      out.append(esc);
    } else {
      out.append(c);
    }
  }
  out.append('"');
}

}  // namespace

Encoder::Encoder(bool binary, int version) : binary_(binary) { out_ = HeaderLine(binary, version); }

void Encoder::Write(const Record& record) { binary_ ? WriteBinary(record) : WriteText(record); }

void Encoder::WriteText(const Record& record) {
  out_.append(record.Name.c_str());
  for (const Field& f : record.Fields) {
    out_.append(' ').append(f.Key.c_str()).append('=');
    switch (f.Kind) {
      case Field::Int: out_.append(QByteArray::number(static_cast<qlonglong>(f.I))); break;
      case Field::Str: PutQuoted(out_, f.S); break;
      case Field::Null: out_.append('~'); break;
      case Field::Bytes: out_.append('@').append(f.B.toBase64()); break;
    }
  }
  out_.append('\n');
}

void Encoder::WriteBinary(const Record& record) {
  PutBlob(out_, QByteArray::fromStdString(record.Name));
  PutVarint(out_, record.Fields.size());
  for (const Field& f : record.Fields) {
    PutBlob(out_, QByteArray::fromStdString(f.Key));
    out_.append(static_cast<char>(f.Kind));
    switch (f.Kind) {
      case Field::Int: PutVarint(out_, ZigZag(f.I)); break;
      case Field::Str: PutBlob(out_, f.S.toUtf8()); break;
      case Field::Null: break;
      case Field::Bytes: PutBlob(out_, f.B); break;
    }
  }
}

bool LooksLikeRVF(const QByteArray& head) { return head.startsWith(QByteArray(kMagic) + ' '); }

Decoder::Decoder(QByteArray bytes) : in_(std::move(bytes)) {
  const qsizetype eol = in_.indexOf('\n');
  if (!LooksLikeRVF(in_) || eol < 0) Fail(QStringLiteral("not an RVF file"));
  const QList<QByteArray> words = in_.left(eol).trimmed().split(' ');
  bool numeric = false;
  version_ = words.size() == 3 ? words[1].toInt(&numeric) : 0;
  if (!numeric || version_ < 1) Fail(QStringLiteral("damaged header line"));
  if (version_ > kVersion) {
    Fail(QStringLiteral("written in RVF version %1; this program reads versions up to %2").arg(version_).arg(kVersion));
  }
  if (words[2] == "binary") {
    binary_ = true;
  } else if (words[2] != "text") {
    Fail(QStringLiteral("unknown RVF mode \"%1\"").arg(QString::fromLatin1(words[2])));
  }
  pos_ = eol + 1;
  line_ = 2;
}

void Decoder::Fail(const QString& why) const {
  const QString where = binary_ ? QStringLiteral("byte %1: ").arg(pos_) : QStringLiteral("line %1: ").arg(line_);
  throw FormatError{pos_ == 0 ? why : where + why};
}

bool Decoder::Next(Record& record) {
  record = Record();
  return binary_ ? NextBinary(record) : NextText(record);
}

bool Decoder::NextText(Record& record) {
  const char* data = in_.constData();
  const qsizetype size = in_.size();
  while (pos_ < size && (data[pos_] == '\n' || data[pos_] == '\r')) {
    if (data[pos_] == '\n') ++line_;
    ++pos_;
  }
  if (pos_ >= size) return false;
  record.Line = line_;
  auto skipBlanks = [&] {
    while (pos_ < size && (data[pos_] == ' ' || data[pos_] == '\r')) ++pos_;
  };
  const qsizetype nameStart = pos_;
  while (pos_ < size && IsKeyChar(data[pos_])) ++pos_;
  if (pos_ == nameStart) Fail(QStringLiteral("a record name was expected"));
  record.Name.assign(data + nameStart, static_cast<size_t>(pos_ - nameStart));
  for (skipBlanks(); pos_ < size && data[pos_] != '\n'; skipBlanks()) {
    Field& f = record.Fields.emplace_back();
    const qsizetype keyStart = pos_;
    while (pos_ < size && IsKeyChar(data[pos_])) ++pos_;
    if (pos_ == keyStart || pos_ >= size || data[pos_] != '=') Fail(QStringLiteral("a field name and \"=\" were expected"));
    f.Key.assign(data + keyStart, static_cast<size_t>(pos_ - keyStart));
    ++pos_;
    if (pos_ >= size) Fail(QStringLiteral("the file ends inside a record"));
    const char c = data[pos_];
    if (c == '~') {
      f.Kind = Field::Null;
      ++pos_;
    } else if (c == '@') {
      const qsizetype start = ++pos_;
      while (pos_ < size && data[pos_] != ' ' && data[pos_] != '\n' && data[pos_] != '\r') ++pos_;
      const auto decoded =
          QByteArray::fromBase64Encoding(in_.mid(start, pos_ - start), QByteArray::AbortOnBase64DecodingErrors);
      if (!decoded) Fail(QStringLiteral("damaged data of field \"%1\"").arg(QString::fromStdString(f.Key)));
      f.Kind = Field::Bytes;
      f.B = *decoded;
    } else if (c == '"') {
      QByteArray utf8;
      for (++pos_;; ++pos_) {
        if (pos_ >= size || data[pos_] == '\n') Fail(QStringLiteral("a string is not closed"));
        char ch = data[pos_];
        if (ch == '"') break;
        if (ch == '\\') {
          if (++pos_ >= size) Fail(QStringLiteral("a string is not closed"));
          ch = data[pos_];
          if (ch == 'n') {
            ch = '\n';
          } else if (ch == 'r') {
            ch = '\r';
          } else if (ch == 't') {
            ch = '\t';
          } else if (ch == 'x') {
            bool ok = false;
            ch = static_cast<char>(in_.mid(pos_ + 1, 2).toInt(&ok, 16));
            if (!ok || pos_ + 2 >= size) Fail(QStringLiteral("a damaged escape in a string"));
            pos_ += 2;
          } else if (ch != '"' && ch != '\\') {
            Fail(QStringLiteral("an unknown escape in a string"));
          }
        }
        utf8.append(ch);
      }
      ++pos_;
      f.Kind = Field::Str;
      f.S = NonNullUtf8(utf8);
    } else {
      const qsizetype start = pos_;
      if (data[pos_] == '-') ++pos_;
      while (pos_ < size && data[pos_] >= '0' && data[pos_] <= '9') ++pos_;
      bool ok = false;
      f.I = in_.mid(start, pos_ - start).toLongLong(&ok);
      if (!ok) Fail(QStringLiteral("a number was expected for field \"%1\"").arg(QString::fromStdString(f.Key)));
      f.Kind = Field::Int;
    }
    if (pos_ < size && data[pos_] != ' ' && data[pos_] != '\n' && data[pos_] != '\r') {
      Fail(QStringLiteral("unexpected characters after field \"%1\"").arg(QString::fromStdString(f.Key)));
    }
  }
  return true;
}

namespace {

class BinaryCursor {
 public:
  BinaryCursor(const QByteArray& in, qsizetype& pos) : in_(in), pos_(pos) {}
  bool Varint(std::uint64_t& v) {
    v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (pos_ >= in_.size()) return false;
      const auto b = static_cast<unsigned char>(in_[pos_++]);
      v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return true;
    }
    return false;
  }
  bool Blob(QByteArray& out) {
    std::uint64_t n = 0;
    if (!Varint(n) || n > static_cast<std::uint64_t>(in_.size() - pos_)) return false;
    out = in_.mid(pos_, static_cast<qsizetype>(n));
    pos_ += static_cast<qsizetype>(n);
    return true;
  }
  bool Byte(std::uint8_t& b) {
    if (pos_ >= in_.size()) return false;
    b = static_cast<std::uint8_t>(in_[pos_++]);
    return true;
  }

 private:
  const QByteArray& in_;
  qsizetype& pos_;
};

}  // namespace

bool Decoder::NextBinary(Record& record) {
  if (pos_ >= in_.size()) return false;
  record.Line = static_cast<int>(pos_);
  BinaryCursor cur(in_, pos_);
  QByteArray name;
  std::uint64_t count = 0;
  if (!cur.Blob(name) || !cur.Varint(count)) Fail(QStringLiteral("the file ends inside a record"));
  if (name.isEmpty() || count > static_cast<std::uint64_t>(in_.size() - pos_)) Fail(QStringLiteral("damaged record"));
  record.Name = name.toStdString();
  for (std::uint64_t i = 0; i < count; ++i) {
    Field& f = record.Fields.emplace_back();
    QByteArray key;
    std::uint8_t type = 0;
    if (!cur.Blob(key) || !cur.Byte(type)) Fail(QStringLiteral("the file ends inside a record"));
    f.Key = key.toStdString();
    bool ok = true;
    switch (type) {
      case Field::Int: {
        std::uint64_t v = 0;
        ok = cur.Varint(v);
        f.I = UnZigZag(v);
        break;
      }
      case Field::Str: {
        QByteArray utf8;
        ok = cur.Blob(utf8);
        f.S = NonNullUtf8(utf8);
        break;
      }
      case Field::Null: break;
      case Field::Bytes: ok = cur.Blob(f.B); break;
      default: Fail(QStringLiteral("unknown field type %1").arg(type));
    }
    if (!ok) Fail(QStringLiteral("the file ends inside a record"));
    f.Kind = static_cast<Field::Type>(type);
  }
  return true;
}

}  // namespace richdoc::rvf
