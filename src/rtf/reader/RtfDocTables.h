#pragma once
// The document-wide tables of the header: fonts, colours and styles. The body refers to
// their entries by number (\f, \cf, \s); the reader owns them for the whole read.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rtf/reader/RtfFormatting.h"
#include "rtf/reader/RtfKeywords.h"

namespace rtf {

enum TRVRTFFontFamily : std::uint8_t {
  rtf_ff_Default, rtf_ff_Roman, rtf_ff_Swiss, rtf_ff_Modern, rtf_ff_Script, rtf_ff_Decorative,
  rtf_ff_Symbol, rtf_ff_BiDi,
};

constexpr std::uint8_t kDefaultCharset = 1;   // the Windows "default" character set
constexpr std::uint8_t kSymbolCharset = 2;
constexpr std::uint8_t kOversizeCharset = 77;  // what a \fcharset above 255 stores

struct TRVRTFFont {
  std::int32_t FontNumber = 0;
  std::string FaceName;
  TRVRTFFontFamily FontFamily = rtf_ff_Default;
  std::uint8_t FontCharset = kDefaultCharset;
};

class TRVRTFFontList {
 public:
  TRVRTFFont& Add(std::int32_t number);
  const TRVRTFFont& Get(std::size_t index) const { return fonts_.at(index); }
  TRVRTFFont& Get(std::size_t index) { return fonts_.at(index); }
  void Put(std::size_t index, const TRVRTFFont& font) { fonts_.at(index) = font; }
  TRVRTFFont& Last() { return fonts_.at(fonts_.size() - 1); }
  std::size_t Count() const { return fonts_.size(); }
  void Clear() { fonts_.clear(); }
  // Index of font `number`, else of `defNumber`, else 0 (also for an empty table).
  std::int32_t GetFontIndex(std::int32_t number, std::int32_t defNumber) const;
  // Drops the " Cyr"-like suffixes some writers append to face names of other charsets.
  void RemoveChasetFromNames();
  // The Symbol and Wingdings fonts draw their own glyphs whatever character set a file
  // names for them; written without \fcharset2 they still get the symbol set.
  void SettleSymbolFonts();

 private:
  std::vector<TRVRTFFont> fonts_;
};

class TRVRTFColorList {
 public:
  // Appends the placeholder: the automatic colour.
  void Add() { colors_.push_back(graphics::clWindowText); }
  TColor Get(std::size_t index) const { return colors_.at(index); }
  void Put(std::size_t index, TColor color) { colors_.at(index) = color; }
  std::size_t Count() const { return colors_.size(); }
  void Clear() { colors_.clear(); }
  void ResetLast();
  void SetLastRed(std::int32_t v);
  void SetLastGreen(std::int32_t v);
  void SetLastBlue(std::int32_t v);
  // Removes the entry that the table's last ';' appended.
  void Finalize();

 private:
  void OrIntoLast(std::int32_t v, int shift);
  std::vector<TColor> colors_;
};

enum TRVRTFStyleSheetType : std::uint8_t { rtf_sst_Char, rtf_sst_Par, rtf_sst_Sect };

struct TRVRTFStyleSheetEntry {
  TRVRTFParaProperties ParaFormat;
  TRVRTFCharProperties CharFormat;
  bool Additive = false;
  bool SHidden = false;
  std::int32_t StyleNumber = 0;
  TRVRTFStyleSheetType StyleType = rtf_sst_Par;
  const TRVRTFStyleSheetEntry* BasedOn = nullptr;
  const TRVRTFStyleSheetEntry* NextStyle = nullptr;  // the entry itself until \snext
  std::string StyleName;
  // The entry's formatting keywords with their parameters, in the order written: the body's
  // \sN and \csN apply them again, so fonts and colours resolve against the whole tables.
  struct Keyword {
    TRTFIPROP prop;
    std::int32_t value;
  };
  std::vector<Keyword> Formatting;

  void Assign(const TRVRTFParaProperties& para, const TRVRTFCharProperties& chr);
};

class TRVRTFStyleSheet {
 public:
  TRVRTFStyleSheetEntry& AddPara(std::int32_t number);
  const TRVRTFStyleSheetEntry& Get(std::size_t index) const { return *entries_.at(index); }
  TRVRTFStyleSheetEntry& Last() { return *entries_.at(entries_.size() - 1); }
  std::size_t Count() const { return entries_.size(); }
  void Clear() { entries_.clear(); }
  // First entry numbered `number`, or nullptr.
  const TRVRTFStyleSheetEntry* GetEntry(std::int32_t number) const;

 private:
  // Entries refer to each other, so they keep their addresses.
  std::vector<std::unique_ptr<TRVRTFStyleSheetEntry>> entries_;
};

}  // namespace rtf
