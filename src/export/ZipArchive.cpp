/*
 * Builds a ZIP archive in memory. Add appends a local header, the name and the data to bytes_ and
 * remembers the checksum, size and offset in entries_. Finish repeats those remembered values as
 * the central directory, appends the end record and hands the bytes over, so it has to be called
 * last.
 */
#include "export/ZipArchive.h"

#include <limits>
#include <stdexcept>

#include "png/Crc.h"

namespace tiles {

namespace {

// Written low byte first, the signatures begin with the letters "PK".
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndOfCentralDirectory = 0x06054b50;
constexpr std::uint16_t kVersion = 20;  // 2.0: what readers need for stored entries and folders
constexpr std::uint16_t kStored = 0;
// Flag bit 11 declares the names to be UTF-8, so callers must pass names in that encoding.
constexpr std::uint16_t kUtf8Names = 1u << 11;
// 1980-01-01 00:00 in MS-DOS form: archives of the same tiles are the same bytes.
constexpr std::uint16_t kDosTime = 0;
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr std::size_t kMaxEntries = std::numeric_limits<std::uint16_t>::max();

void Put16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// The final inversion that CRC-32 requires is done here, after update_crc.
std::uint32_t Crc32(std::string_view data) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(data.data());
  return png::update_crc(png::kCrcStart, p, data.size()) ^ 0xFFFFFFFFu;
}

// The fields a local header and its central-directory twin share, from the version needed
// to the name's length; the extra field that follows is always empty.
void PutEntryFields(std::string& out, std::uint32_t crc, std::uint32_t size, std::size_t nameLength) {
  Put16(out, kVersion);
  Put16(out, kUtf8Names);
  Put16(out, kStored);
  Put16(out, kDosTime);
  Put16(out, kDosDate);
  Put32(out, crc);
  // Compressed and uncompressed size are the same number, because entries are stored as they are.
  Put32(out, size);
  Put32(out, size);
  Put16(out, static_cast<std::uint32_t>(nameLength));
  Put16(out, 0);
}

std::uint32_t Checked32(std::size_t value) {
  if (value > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("ZIP archive larger than 4 GiB");
  return static_cast<std::uint32_t>(value);
}

}  // namespace

void ZipArchive::Add(std::string_view name, std::string_view data) {
  // The end record counts entries in 16 bits, so the 65,536th call is refused.
  if (entries_.size() >= kMaxEntries) throw std::length_error("more than 65535 entries in one ZIP archive");
  // The offset is taken before anything is appended, so it points at this entry's local header.
  Entry entry{std::string(name), Crc32(data), Checked32(data.size()), Checked32(bytes_.size())};
  if (name.size() > std::numeric_limits<std::uint16_t>::max()) throw std::length_error("ZIP entry name too long");
  Put32(bytes_, kLocalHeader);
  PutEntryFields(bytes_, entry.crc, entry.size, name.size());
  bytes_.append(name);
  bytes_.append(data);
  Checked32(bytes_.size());
  entries_.push_back(std::move(entry));
}

std::string ZipArchive::Finish() {
  const std::uint32_t directoryStart = Checked32(bytes_.size());
  for (const Entry& e : entries_) {
    Put32(bytes_, kCentralHeader);
    Put16(bytes_, kVersion);  // made by
    PutEntryFields(bytes_, e.crc, e.size, e.name.size());
    Put16(bytes_, 0);  // comment
    Put16(bytes_, 0);  // disk
    Put16(bytes_, 0);  // internal attributes
    Put32(bytes_, 0);  // external attributes
    Put32(bytes_, e.offset);
    bytes_.append(e.name);
  }
  // At this point bytes_ ends with the directory, so the difference is its length without the end
  // record.
  const std::uint32_t directorySize = Checked32(bytes_.size() - directoryStart);
  Put32(bytes_, kEndOfCentralDirectory);
  Put16(bytes_, 0);
  Put16(bytes_, 0);
  // The count appears twice: entries on this disk and entries in total, equal for an archive in
  // one piece.
  Put16(bytes_, static_cast<std::uint32_t>(entries_.size()));
  Put16(bytes_, static_cast<std::uint32_t>(entries_.size()));
  Put32(bytes_, directorySize);
  Put32(bytes_, directoryStart);
  Put16(bytes_, 0);
  entries_.clear();
  // The move is needed because bytes_ is a member; returning it plainly would copy the whole
  // archive.
  return std::move(bytes_);
}

}  // namespace tiles
