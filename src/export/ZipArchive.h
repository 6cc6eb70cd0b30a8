#pragma once
// A ZIP archive of stored (uncompressed) entries, written in one pass: enough for comic-book
// archives, whose pictures are compressed already. Without ZIP64, so at most 65,535 entries
// and 4 GiB; beyond that Add throws std::length_error.
//
//   ZipArchive zip;
//   zip.Add("ComicInfo.xml", xmlBytes);
//   zip.Add("0101.png", pngBytes);
//   std::string bytes = zip.Finish();

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tiles {

class ZipArchive {
 public:
  void Add(std::string_view name, std::string_view data);
  // The whole archive: the entries, the central directory and its end record.
  std::string Finish();

 private:
  struct Entry {
    std::string name;
    std::uint32_t crc = 0;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
  };
  std::string bytes_;
  std::vector<Entry> entries_;
};

}  // namespace tiles
