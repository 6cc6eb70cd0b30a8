// Reading: the main loop, the group stack and the start and end of a read.

#include "rtf/reader/RtfReader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string_view>

#include "codepages/RVCodePage.h"

namespace rtf {
namespace {

// Progress is reported only for inputs above this size.
constexpr std::uint64_t kProgressThreshold = 20480;
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
// The program lays out at a fixed screen resolution.
constexpr std::int32_t kScreenPixelsPerInch = 96;

int HexDigitValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

TRVRTFReader::TRVRTFReader() : currentState_(std::make_unique<TRVRTFReaderState>()) {}

TRVRTFReader::~TRVRTFReader() = default;

void TRVRTFReader::Clear() {
  KeywordTable();  // sorts the shared table before the first lookup
  styleSheet_.Clear();
  fontTable_.Clear();
  colorTable_.Clear();
  listTable_.clear();
  listOverrideTable_.clear();
  stateStack_.clear();
  currentState_->Reset();
  ansiText_.clear();
  wideText_.clear();
  nextPosition_ = rtf_ts_NewPara;
  input_ = TRVRTFInput();
  currentPicture_.reset();
  unreadShpPicture_.reset();
  currentObject_.reset();
  currentPN_.reset();
  codePage_ = DefCodePage;
  pendingSkip_ = 0;
  groupDepth_ = 0;
  tableLevel_ = 0;
  warnings_.clear();
  nestingClamped_ = false;
  picturePixels_ = 0;
  pictureBudgetSpent_ = false;
  openRowLevel_ = 0;
  forceTextEvent_ = false;
  shpPictInserted_ = false;
  shapePropertyName_.clear();
  shapePictureInserted_ = false;
  shapeTextTables_ = false;
  objectInserted_ = false;
  starPending_ = false;
  binCount_ = 0;
  hexValue_ = 0;
  hexDigitsLeft_ = 2;
  fontTableDepth_ = -1;
  noteCount_ = 0;
  notePosition_ = rtf_ts_ContinuePara;
  fontEntryOpen_ = false;
  fontNumberPending_ = false;
  if (PixelsPerInch == 0) PixelsPerInch = kScreenPixelsPerInch;
}

TRVRTFErrorCode TRVRTFReader::ReadFromFile(const std::string& fileName) {
  errorOffset_ = 0;
  errorHasOffset_ = false;
  std::error_code ec;
  if (std::filesystem::is_directory(fileName, ec)) {
    errorReason_ = std::string(ErrorCodeReason(rtf_ec_FileOpenError)) + ": " + std::strerror(EISDIR);
    return rtf_ec_FileOpenError;
  }
  std::ifstream file(fileName, std::ios::binary);
  if (!file) {
    errorReason_ = std::string(ErrorCodeReason(rtf_ec_FileOpenError)) + ": " + std::strerror(errno);
    return rtf_ec_FileOpenError;
  }
  return ReadFromStream(file);
}

TRVRTFErrorCode TRVRTFReader::ReadFromStream(std::istream& stream) {
  Clear();
  input_.Start(stream);
  return ReadInput();
}

TRVRTFErrorCode TRVRTFReader::ReadFromString(std::string_view bytes) {
  Clear();
  input_.Start(bytes.data(), bytes.size());
  return ReadInput();
}

void TRVRTFReader::FireProgress(TRVRTFProgressStage stage, std::uint8_t percent) {
  if (progressOn_) OnProgress(*this, stage, percent);
}

std::string TRVRTFReader::ErrorText() const {
  if (errorReason_.empty() || !errorHasOffset_) return errorReason_;
  return errorReason_ + " at byte " + std::to_string(errorOffset_);
}

TRVRTFErrorCode TRVRTFReader::ReadInput() {
  errorOffset_ = 0;
  errorReason_.clear();
  errorHasOffset_ = true;
  groupOffsets_.clear();
  textByteOffset_.reset();
  progressOn_ = input_.TotalSize() > kProgressThreshold && OnProgress != nullptr;
  FireProgress(rvprtfprStarting, 0);
  if (progressOn_) {
    input_.SetProgress([this](std::uint8_t percent) { FireProgress(rvprtfprRunning, percent); });
  }
  // Editors that write RTF as UTF-8 text may put a byte-order mark before it.
  input_.SkipPrefix(kUtf8ByteOrderMark);
  TRVRTFErrorCode result;
  std::string exceptionText;
  try {
    result = Parse();
  } catch (const std::bad_alloc&) {
    result = rtf_ec_Exception;
    exceptionText = "out of memory";
  } catch (const std::exception& e) {
    // An index outside a table in malformed input, a failing handler: the read ends,
    // whatever was read so far stays in the reader.
    result = rtf_ec_Exception;
    exceptionText = e.what();
  } catch (...) {
    result = rtf_ec_Exception;
  }
  if (result != rtf_ec_OK) {
    const std::uint64_t offset = input_.Offset();
    errorOffset_ = offset > 0 ? offset - 1 : 0;  // the byte that was read last
    if (textByteOffset_) errorOffset_ = *textByteOffset_;
    if (result == rtf_ec_UnmatchedBrace && !groupOffsets_.empty()) errorOffset_ = groupOffsets_.back();
    errorReason_ = ErrorCodeReason(result);
    if (!exceptionText.empty()) errorReason_ += " (" + exceptionText + ")";
  }
  input_.Finish();
  FireProgress(rvprtfprEnding, 0);
  return result;
}

TRVRTFErrorCode TRVRTFReader::Parse() {
  TRVRTFTokenizer tokenizer(input_);
  for (;;) {
    TRVRTFErrorCode result = rtf_ec_OK;
    if (currentState_->InternalState == risBin) {
      // \binN: the next N bytes are data, braces and backslashes included.
      unsigned char byte = 0;
      if (!tokenizer.RawByte(byte)) break;
      result = ParseChar(byte);
      if (result != rtf_ec_OK) return result;
      continue;
    }
    const TRTFToken token = tokenizer.Next();
    switch (token.Kind) {
      case TRTFTokenKind::kEnd: return FinishParse();
      case TRTFTokenKind::kGroupStart:
        pendingSkip_ = 0;
        groupOffsets_.push_back(token.Offset);
        result = PushRtfState();
        break;
      case TRTFTokenKind::kGroupEnd:
        pendingSkip_ = 0;
        if (!groupOffsets_.empty()) groupOffsets_.pop_back();
        result = PopRtfState();
        if (result == rtf_ec_OK && groupDepth_ == 0) return FinishParse();  // text after the document is not read
        break;
      case TRTFTokenKind::kControlWord: result = ParseControlWord(token); break;
      case TRTFTokenKind::kControlSymbol:
        param_ = 0;
        result = TranslateKeyword(token.Text, false);
        break;
      case TRTFTokenKind::kCutControl: result = rtf_ec_EndOfFile; break;
      case TRTFTokenKind::kText: result = ParseText(token); break;
    }
    if (result != rtf_ec_OK) return result;
  }
  return FinishParse();
}

// A run of text goes byte by byte through the group's state (hex digits after \', fallback
// characters to skip, the destination), except where plain characters can go at once.
TRVRTFErrorCode TRVRTFReader::ParseText(const TRTFToken& token) {
  const std::string_view text = token.Text;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const TRTFris internalState = currentState_->InternalState;
    TRVRTFErrorCode result = rtf_ec_OK;
    std::size_t taken = 1;
    if (internalState == risNorm && pendingSkip_ > 0) {
      --pendingSkip_;
    } else if (const std::size_t run = internalState == risNorm ? TakePlainRun(text.substr(i)) : 0; run > 0) {
      taken = run;
    } else {
      textByteOffset_ = token.Offset + i;
      // Binary data cannot start inside a run; a byte in that state is data as anywhere.
      result = internalState == risHex ? ParseHexDigit(c) : ParseChar(c);
      if (result != rtf_ec_OK) return result;
    }
    i += taken;
  }
  textByteOffset_.reset();
  return rtf_ec_OK;
}

// Takes the plain characters at the start of text at once, for the two destinations where
// that matters for speed: body text and skipped groups. Returns how many bytes it took (0:
// the first byte needs ParseChar). The same as sending them one by one to ParseChar.
std::size_t TRVRTFReader::TakePlainRun(std::string_view text) {
  const TRTFrds dest = currentState_->DestState;
  if (dest != rdsSkip && dest != rdsNorm) return 0;
  // The tokenizer's runs hold no brace, backslash or line break; of the bytes that are not
  // plain only 0 (and the tab, kept apart with TabAsText) can be in them.
  const bool tabStops = TabAsText && dest == rdsNorm;
  const auto plainEnd = [&text, tabStops](std::size_t from) {
    if (!tabStops) {
      const void* zero = from < text.size() ? std::memchr(text.data() + from, 0, text.size() - from) : nullptr;
      return zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - text.data()) : text.size();
    }
    std::size_t end = from;
    while (end < text.size() && text[end] != 0 && text[end] != '\t') ++end;
    return end;
  };
  if (dest == rdsSkip) return plainEnd(1);
  const std::size_t end = plainEnd(0);
  if (end == 0) return 0;
  CheckTable(true);  // once is enough: nothing in the run changes the paragraph
  // As in OutputChar: a failure reporting the UTF-16 run does not stop the 8-bit text after it.
  if (!wideText_.empty()) static_cast<void>(OutputChar(0, TableCheck::kSkip));
  ansiText_.append(text.substr(0, end));
  return end;
}

TRVRTFErrorCode TRVRTFReader::ParseHexDigit(unsigned char c) {
  const int digit = HexDigitValue(c);
  if (digit < 0) return rtf_ec_InvalidHex;
  hexValue_ = static_cast<std::uint8_t>(hexValue_ * 16 + digit);
  if (--hexDigitsLeft_ > 0) return rtf_ec_OK;
  const unsigned char byte = hexValue_;
  hexValue_ = 0;
  hexDigitsLeft_ = 2;
  TRVRTFErrorCode result = rtf_ec_OK;
  if (pendingSkip_ > 0) {
    --pendingSkip_;
  } else {
    result = ParseChar(byte);
  }
  currentState_->InternalState = risNorm;
  return result;
}

TRVRTFErrorCode TRVRTFReader::FinishParse() {
  ReportUnreadShpPicture();
  UpdateMarker();
  for (std::int32_t i = 0; i < tableLevel_; ++i) {
    if (OnTable) OnTable(*this, rvf_tbl_TableEnd);
  }
  colorTable_.Finalize();
  if (groupDepth_ > 0) return rtf_ec_UnmatchedBrace;
  // Text outside any group (a document without braces) is reported too, also when it is
  // pending as UTF-16.
  if (!ansiText_.empty() || !wideText_.empty()) return OutputChar(0, TableCheck::kOpenAndClose);
  return rtf_ec_OK;
}

TRVRTFErrorCode TRVRTFReader::PushRtfState() {
  try {
    if (static_cast<std::size_t>(groupDepth_) >= stateStack_.size()) {
      stateStack_.push_back(std::make_unique<TRVRTFReaderState>());
    }
  } catch (const std::bad_alloc&) {
    return rtf_ec_StackOverflow;
  }
  stateStack_[groupDepth_]->Assign(*currentState_);
  TRVRTFReaderState& state = *currentState_;
  state.InternalState = risNorm;
  ++groupDepth_;
  if (state.DestState == rdsStyleSheet) {
    styleSheet_.AddPara(0);
    state.DestState = rdsStyleSheetEntry;
  } else if (state.DestState == rdsFontTable && groupDepth_ == fontTableDepth_ + 1) {
    fontEntryOpen_ = false;  // a group directly inside the font table is a new entry
  }
  return rtf_ec_OK;
}

TRVRTFErrorCode TRVRTFReader::PopRtfState() {
  if (groupDepth_ == 0) return rtf_ec_StackUnderflow;
  if (groupDepth_ == 1) {
    UpdateMarker();
    if (OnEndParsing) OnEndParsing(*this);
  }
  TRVRTFReaderState& saved = *stateStack_[groupDepth_ - 1];
  TRVRTFReaderState& state = *currentState_;
  if (state.DestState == rdsStyleSheetEntry && saved.DestState == rdsStyleSheet) {
    styleSheet_.Last().Assign(state.ParaFormat, state.CharFormat);
  }
  TRVRTFErrorCode result = rtf_ec_OK;
  if (state.DestState == rdsNorm) {
    result = OutputChar(0, TableCheck::kSkip);
    if (result != rtf_ec_OK) return result;
    if (groupDepth_ == 1) EndParagraph();
  }
  const TRTFrds old = state.DestState;
  if (old != saved.DestState) {
    result = EndGroupAction(old);
    if (result != rtf_ec_OK) return result;
  }
  if (state.HFType != saved.HFType &&
      (state.HFType == rtf_hf_Header || state.HFType == rtf_hf_Footer) && OnHeaderFooter) {
    bool supported = false;
    OnHeaderFooter(*this, state.HFType, false, supported);
  }
  EndNoteOrShapeText(state, saved);
  // Numbering defaults are section-wide: they outlive the \pnseclvl group that sets them.
  std::unique_ptr<std::vector<TRVRTFMarkerProperties>> levelDefaults;
  if (old == rdsPNSecLvl && saved.DestState != rdsPNSecLvl) levelDefaults = std::move(state.SectFormat.LevelDefaults);
  // A row definition given inside a group of the open row serves that row's \row.
  std::unique_ptr<TRVRTFRowProperties> openRowDefinition;
  if (openRowLevel_ > 0 && !saved.RowFormat) openRowDefinition = std::move(state.RowFormat);
  state.Assign(saved);
  if (openRowDefinition) state.RowFormat = std::move(openRowDefinition);
  KeepOpenRow(state);
  if (levelDefaults) state.SectFormat.LevelDefaults = std::move(levelDefaults);
  if (old == rdsPN && state.DestState != rdsPN && currentPN_) {
    state.ParaFormat.GetMarkerProps().Assign(*currentPN_, false);
    currentPN_.reset();
  }
  --groupDepth_;
  return rtf_ec_OK;
}

}  // namespace rtf

namespace rtf {

std::string TRVRTFReader::InfoTitle() const {
  std::uint32_t codePage = codePage_ != 0 ? codePage_ : DefCodePage;
  if (codePage == 0) codePage = richdoc::kSystemCodePage;
  return richdoc::Utf16ToUtf8(richdoc::CodePageToUtf16(infoTitle_, codePage));
}

}  // namespace rtf
