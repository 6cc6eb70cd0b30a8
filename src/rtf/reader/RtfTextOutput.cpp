// Body text: collecting characters into runs and reporting the runs with their position.

#include "codepages/RVCodePage.h"
#include "rtf/reader/RtfLastOf.h"
#include "rtf/reader/RtfReader.h"

namespace rtf {
namespace {

constexpr unsigned char kFlushOnly = 0;
constexpr unsigned char kTab = 9;
constexpr unsigned char kParagraphEnd = 10;
constexpr unsigned char kLineBreak = 13;

}  // namespace

TRVRTFErrorCode TRVRTFReader::OutputChar(unsigned char ch, TableCheck tableCheck) {
  if (unreadShpPicture_) ReportUnreadShpPicture();
  if (tableCheck != TableCheck::kSkip) CheckTable(tableCheck == TableCheck::kOpenAndClose);
  if (TabAsText && ch == kTab) {
    TRVRTFErrorCode result = OutputChar(kFlushOnly, TableCheck::kSkip);
    if (result == rtf_ec_OK) {
      ansiText_ += static_cast<char>(kTab);
      result = OutputChar(kFlushOnly, TableCheck::kSkip);
    }
    return result;
  }
  if (ch == kFlushOnly || ch == kParagraphEnd || ch == kLineBreak) {
    TRVRTFPosition position = ch == kFlushOnly      ? rtf_ts_ContinuePara
                              : ch == kParagraphEnd ? rtf_ts_NewPara
                                                    : rtf_ts_NewLine;
    const TRVRTFErrorCode result = FlushOutput(position);
    if (result != rtf_ec_OK) return result;
    nextPosition_ = position;
    return rtf_ec_OK;
  }
  // A failure reporting the pending UTF-16 run does not stop the 8-bit text after it.
  if (!wideText_.empty()) static_cast<void>(OutputChar(kFlushOnly, TableCheck::kSkip));
  ansiText_ += static_cast<char>(ch);
  return rtf_ec_OK;
}

TRVRTFErrorCode TRVRTFReader::OutputWideChar(char16_t ch) {
  switch (currentState_->DestState) {
    case rdsNorm:
      CheckTable(true);
      if (!OnNewUnicodeText) break;
      // Likewise the 8-bit run before UTF-16 text.
      if (!ansiText_.empty()) static_cast<void>(OutputChar(kFlushOnly, TableCheck::kSkip));
      if (ch != 0) wideText_ += ch;
      break;
    case rdsListLevelText:
      if (ch != 0) AddLevelTextUnit(ch);
      break;
    default:
      break;
  }
  return rtf_ec_OK;
}

TRVRTFErrorCode TRVRTFReader::FlushOutput(TRVRTFPosition& position) {
  // Always OK: it only flushes a pending 8-bit run ahead of the UTF-16 one.
  if (!wideText_.empty()) static_cast<void>(OutputWideChar(0));
  return DoNewText(nextPosition_, position);
}

TRVRTFErrorCode TRVRTFReader::DoNewText(TRVRTFPosition previous, TRVRTFPosition& position) {
  if (!forceTextEvent_ && ansiText_.empty() && wideText_.empty()) {
    if (previous == rtf_ts_ContinuePara) return rtf_ec_OK;
    if (position == rtf_ts_ContinuePara) {
      position = previous;  // the pending break moves on to the next run
      return rtf_ec_OK;
    }
    // A pending break meets a new one: report an empty run that carries the first.
  }
  currentState_->ParaFormat.Finalize();
  TRVRTFErrorCode result = rtf_ec_OK;
  try {
    if (OnNewUnicodeText && !wideText_.empty()) {
      OnNewUnicodeText(*this, wideText_, previous);
    } else if (OnNewText) {
      OnNewText(*this, ansiText_, previous);
    }
  } catch (...) {
    result = rtf_ec_Aborted;
  }
  ansiText_.clear();
  wideText_.clear();
  return result;
}

// The conversions are the program's one code-page module; a code page it does not know
// falls back to the system one, and what does not convert becomes '?'.
std::u16string TRVRTFReader::AnsiToUnicode(const std::string& text, std::uint32_t codePage) const {
  return richdoc::CodePageToUtf16(text, codePage);
}

std::string TRVRTFReader::UnicodeToAnsi(const std::u16string& text) const {
  return richdoc::Utf16ToCodePage(text, codePage_);
}

}  // namespace rtf
