#pragma once
// Word 97 list definitions (\listtable) and overrides (\listoverridetable). The reader
// fills the entries' structure and texts; the lists work adds the numbering properties.

#include <cstdint>
#include <string>
#include <vector>

namespace rtf {

struct TRVRTFListLevel97 {
  std::string LevelText;
  std::u16string LevelTextW;
  std::string LevelNumbers;
};

struct TRVRTFList97 {
  std::int32_t ListId = 0;
  std::string ListName;
  std::vector<TRVRTFListLevel97> Levels;
};

struct TRVRTFListOverrideLevel97 {
  std::int32_t StartAt = 1;
};

struct TRVRTFListOverride97 {
  std::int32_t ListId = 0;
  std::int32_t Number = 0;  // the N of \lsN
  std::vector<TRVRTFListOverrideLevel97> Levels;
};

using TRVRTFListTable97 = std::vector<TRVRTFList97>;
using TRVRTFListOverrideTable97 = std::vector<TRVRTFListOverride97>;

}  // namespace rtf
