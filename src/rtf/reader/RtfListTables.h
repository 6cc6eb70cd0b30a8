#pragma once
// The list table (\listtable: lists of levels) and the list override table
// (\listoverridetable) that paragraphs refer to with \lsN and \ilvlN.

#include <cstdint>
#include <string>
#include <vector>

#include "rtf/reader/RtfMarkerProperties.h"

namespace rtf {

// Bytes 0-9 of a level text stand for the numbers of levels 0-9.
inline constexpr unsigned char kLevelNumberBytes = 10;

enum TRVRTFLevelFollow97 : std::uint8_t { rtf_lf_Tab, rtf_lf_Space, rtf_lf_None };

class TRVRTFListLevel97 : public TRVRTFCustomMarkerProperties {
 public:
  bool LevelOld = false;
  bool LevelLegal = false;
  bool LevelNoRestart = false;
  // After its group ends: the length byte and the text it counts. Bytes 0-9 in the text
  // stand for the numbers of levels 0-9.
  std::string LevelText;
  std::string LevelNumbers;
  // The same text as UTF-16, kept only when the level text used \uN.
  std::u16string LevelTextW;
  // Where the level text said \uN, in order: the place in LevelText, whose byte there only
  // stands in for the character (one byte, never a level number), and the character. The
  // character is text of its own, not a byte of the marker font's code page.
  struct UnicodeChar {
    std::size_t Place;
    char16_t Char;
  };
  std::vector<UnicodeChar> LevelTextUnicode;
  TRVRTFLevelFollow97 LevelFollow = rtf_lf_Tab;
  std::int32_t LevelLeftIndentTw = 0;
  std::int32_t LevelFirstIndentTw = 0;
  std::int32_t LevelTabTw = 0;
  bool LevelFontSizeSet = false;  // \fs inside the level, or fixed later by the builder

  void Reset() override;
  // A plain copy of the marker part plus the level's own flags and texts (not the indents).
  void Assign(const TRVRTFListLevel97& source);
};

struct TRVRTFList97 {
  std::int32_t ListId = 0;
  std::int32_t ListTemplateId = 0;
  bool ListSimple = false;
  std::string ListName;
  std::vector<TRVRTFListLevel97> Levels;
};

struct TRVRTFListOverrideLevel97 {
  bool UseStartAt = false;
  std::int32_t StartAt = 1;
};

struct TRVRTFListOverride97 {
  std::int32_t ListTableIndex = -1;  // the list its \listid names
  std::int32_t OverrideNumber = 0;   // the N of \lsN
  std::int32_t OverrideCount = 0;
  std::vector<TRVRTFListOverrideLevel97> Levels;
};

class TRVRTFListTable97 : public std::vector<TRVRTFList97> {
 public:
  // Index of the first list with this \listid, or -1.
  std::int32_t FindList(std::int32_t id) const;
};

class TRVRTFListOverrideTable97 : public std::vector<TRVRTFListOverride97> {
 public:
  // Index of the first override with this \ls number, or -1.
  std::int32_t FindListOverride(std::int32_t number) const;
};

}  // namespace rtf
