// The read cycle and the placing of items. Style choice lives in TextStyleMatching.cpp and
// ParaStyleMatching.cpp.

#include "rtf/builder/RVRTFReaderProperties.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include "pictures/QtGraphic.h"
#include "richdoc/model/RVPictureItems.h"
#include "richdoc/model/RVTextItems.h"
#include "richdoc/model/TRVStyle.h"
#include "rtf/builder/RVStyleFacts.h"
#include "codepages/RVCodePage.h"

namespace rtf {

using richdoc::TCustomRVData;
using richdoc::TCustomRVItemInfo;

namespace {

constexpr const char* kNegativeValue = "Value must not be negative";

// Thrown from an event to end the read quietly; the reader turns it into rtf_ec_Aborted.
struct ReadAborted {};

bool IsAscii(const std::string& text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool IsAscii(const std::u16string& text) {
  for (const char16_t c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

QString FromUtf16(const std::u16string& text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

bool IsFullWidth(const TCustomRVItemInfo& item) { return item.GetBoolValue(richdoc::rvbpFullWidth); }

}  // namespace

void TRVRTFReaderProperties::SetTextStyleNo(int value) {
  if (value < 0) throw std::invalid_argument(kNegativeValue);
  textStyleNo_ = value;
}

void TRVRTFReaderProperties::SetParaStyleNo(int value) {
  if (value < 0) throw std::invalid_argument(kNegativeValue);
  paraStyleNo_ = value;
}

void TRVRTFReaderProperties::Assign(const TRVRTFReaderProperties& source) {
  UnicodeMode = source.UnicodeMode;
  TextStyleMode = source.TextStyleMode;
  ParaStyleMode = source.ParaStyleMode;
  IgnorePictures = source.IgnorePictures;
  paraStyleNo_ = source.paraStyleNo_;
  textStyleNo_ = source.textStyleNo_;
  UseHypertextStyles = source.UseHypertextStyles;
  NotesMode = source.NotesMode;
}

// ---- the read cycle ----

template <typename Run>
TRVRTFErrorCode TRVRTFReaderProperties::RunRead(TCustomRVData& data, Run&& run) {
  TRVRTFErrorCode code = rtf_ec_Exception;
  errorText_.clear();
  warnings_.clear();
  {
    TRVRTFReader reader;
    try {
      InitReader(reader, data);
      work_.insertionIndex = data.Count();
      pagesDocument_ = dynamic_cast<richdoc::TRVDocument*>(&data);
      if (pagesDocument_ && NotesMode == rvrnSkip) {
        reader.OnNote = [this](TRVRTFReader&, TRVRTFNoteType noteType, bool starting, bool& supported) {
          ReaderSideNote(noteType, starting, supported);
        };
        reader.OnNoteMark = [this](TRVRTFReader&, std::int32_t number) { ReaderNoteMark(number); };
      }
      code = run(reader);
      if (pagesDocument_) {
        pagesDocument_->Info.Title = QString::fromStdString(reader.InfoTitle()).simplified();
        pagesDocument_->Info.LanguageId = reader.DocumentLanguage();
      }
      errorText_ = reader.ErrorText();
      warnings_ = reader.Warnings();
      AppendNotes();
      AttachPages();
    } catch (const std::bad_alloc&) {
      code = rtf_ec_Exception;
      errorText_ = "out of memory";
    } catch (...) {
      code = rtf_ec_Exception;
    }
    try {
      DoneReader();
    } catch (...) {
      code = rtf_ec_Exception;
    }
  }
  if (code != rtf_ec_OK && errorText_.empty()) errorText_ = ErrorCodeReason(code);
  reader_ = nullptr;
  errorCode_ = code;
  return code;
}

TRVRTFErrorCode TRVRTFReaderProperties::ReadFromFile(const std::string& fileName, TCustomRVData& data) {
  return RunRead(data, [&](TRVRTFReader& reader) { return reader.ReadFromFile(fileName); });
}

TRVRTFErrorCode TRVRTFReaderProperties::ReadFromStream(std::istream& stream, TCustomRVData& data) {
  return RunRead(data, [&](TRVRTFReader& reader) { return reader.ReadFromStream(stream); });
}

TRVRTFErrorCode TRVRTFReaderProperties::ReadFromString(std::string_view bytes, TCustomRVData& data) {
  return RunRead(data, [&](TRVRTFReader& reader) { return reader.ReadFromString(bytes); });
}

TRVRTFErrorCode TRVRTFReaderProperties::InsertFromStreamEd(std::istream& stream, TCustomRVData& data, int& index) {
  // Cleans up on every way out, exceptions included, and hands the editor the last index.
  struct Finish {
    TRVRTFReaderProperties& self;
    int& index;
    ~Finish() {
      try {
        self.DoneReader();
      } catch (...) {
      }
      self.reader_ = nullptr;
      index = self.work_.lastInserted;
    }
  };
  TRVRTFReader reader;
  Finish finish{*this, index};
  InitReader(reader, data);
  work_.insertMode = true;
  work_.insertionIndex = index;
  errorCode_ = reader.ReadFromStream(stream);
  errorText_ = reader.ErrorText();
  warnings_ = reader.Warnings();
  AppendNotes();
  return errorCode_;
}

void TRVRTFReaderProperties::InitReader(TRVRTFReader& reader, TCustomRVData& data) {
  reader_ = &reader;
  style_ = data.GetRVStyle();
  if (!style_) throw std::logic_error("document without a style sheet");
  pixelsPerTwip_ = richdoc::kPixelsPerInch / 1440.0;
  reader.PixelsPerInch = richdoc::kPixelsPerInch;
  static_assert(rtfhlIgnore == static_cast<int>(rtf_hl_Ignore) && rtfhlFixedColors == static_cast<int>(rtf_hl_FixedColors) &&
                rtfhlColorTable == static_cast<int>(rtf_hl_ColorTable));
  reader.ConvertHighlight = static_cast<TRVRTFHighlightConvert>(ConvertHighlight);
  reader.ExtractMetafileBitmaps = ExtractMetafileBitmaps;
  reader.BasePath = BasePath;
  reader.DefCodePage = static_cast<std::uint32_t>(data.GetDefaultCodePage());
  reader.TabAsText = style_->SpacesInTab == 0;
  Subscribe(reader);
  work_ = WorkState();
  tables_.clear();
  work_.target = &data;
  work_.container = &data;
  work_.insertionIndex = data.Count();
  fontNames_.clear();
  notes_.reset();
  inNote_ = false;
  pagesDocument_ = nullptr;
  pageSetup_.reset();
  header_.reset();
  footer_.reset();
  inPart_ = false;
  sideNotes_.clear();
  pendingMark_.reset();
  sectionColumns_.clear();
  sectionPages_.clear();
  tableSection_.reset();
  columnBreaks_.clear();
  matchCache_ = std::make_shared<MatchCache>();
}

void TRVRTFReaderProperties::Subscribe(TRVRTFReader& reader) {
  reader.OnNewText = [this](TRVRTFReader& r, const std::string& text, TRVRTFPosition position) {
    NewReaderText(r, text, position);
  };
  if (UnicodeMode == rvruMixed || UnicodeMode == rvruOnlyUnicode) {
    reader.OnNewUnicodeText = [this](TRVRTFReader& r, const std::u16string& text, TRVRTFPosition position) {
      NewReaderUnicodeText(r, text, position);
    };
  }
  if (!IgnorePictures) {
    reader.OnNewPicture = [this](TRVRTFReader& r, TRVRTFPicture* picture, std::shared_ptr<TGraphic> graphic,
                                 TRVRTFPosition position, bool& inserted) {
      NewReaderPicture(r, picture, std::move(graphic), position, inserted);
    };
    reader.OnImportPicture = [this](TRVRTFReader& r, const std::string& location, std::shared_ptr<TGraphic>& graphic,
                                    bool& invalid) { ReaderImportPicture(r, location, graphic, invalid); };
  }
  reader.OnTable = [this](TRVRTFReader& r, TRVRTFTableEventKind what) { ReaderTable(r, what); };
  reader.OnUpdateMarker = [this](TRVRTFReader& r) { ReaderUpdateMarker(r); };
  reader.OnParagraphEnd = [this](TRVRTFReader& r) {
    ReaderParagraphEnd(r);
    work_.sectionPageParagraph = false;
  };
  reader.OnRequiredPageBreak = [this](TRVRTFReader& r) { ReaderPageBreak(r); };
  reader.OnColumnBreak = [this](TRVRTFReader& r) { ReaderColumnBreak(r); };
  reader.OnSectionBreak = [this](TRVRTFReader& r) { ReaderSectionBreak(r); };
  reader.OnHeaderFooter = [this](TRVRTFReader& r, TRVRTFHeaderFooterType hfType, bool starting, bool& supported) {
    ReaderHeaderFooter(r, hfType, starting, supported);
  };
  if (OnProgress) {
    reader.OnProgress = [this](TRVRTFReader& r, TRVRTFProgressStage stage, std::uint8_t percent) {
      ReaderProgress(r, stage, percent);
    };
  }
  reader.OnEndParsing = [this](TRVRTFReader& r) { ReaderEndParsing(r); };
  if (NotesMode == rvrnAtEnd) {
    reader.OnNote = [this](TRVRTFReader& r, TRVRTFNoteType noteType, bool starting, bool& supported) {
      ReaderNote(r, noteType, starting, supported);
    };
  }
}

void TRVRTFReaderProperties::DoneReader() {
  if (reader_) ReaderUpdateMarker(*reader_);
  tables_.clear();
  matchCache_.reset();
}

int TRVRTFReaderProperties::TwipsToPixels(std::int32_t twips) const {
  return static_cast<int>(std::lround(twips * pixelsPerTwip_));
}

// ---- events ----

// Text a revision deleted is never shown: the document reads as after its revisions.
bool TRVRTFReaderProperties::HiddenTextSkipped() const {
  const TRVRTFCharProperties& chars = reader_->CurrentState().CharFormat;
  return (SkipHiddenText && chars.Hidden) || chars.Deleted;
}

void TRVRTFReaderProperties::NewReaderText(TRVRTFReader&, const std::string& text, TRVRTFPosition position) {
  if (HiddenTextSkipped()) return;
  NewText(text, {}, false, position);
}

void TRVRTFReaderProperties::NewReaderUnicodeText(TRVRTFReader&, const std::u16string& text,
                                                  TRVRTFPosition position) {
  if (HiddenTextSkipped()) return;
  // In the mixed mode a run that fits its font's code page stays 8-bit text, so only text
  // that needs it ends up in a Unicode style. Every Windows code page keeps ASCII as it is.
  if (UnicodeMode == rvruMixed) {
    const std::uint32_t codePage = CurrentFontCodePage();
    if (codePage != 0 && (IsAscii(text) || richdoc::CanEncode(text, codePage))) {
      NewText({}, text, false, position);
      return;
    }
  }
  NewText({}, text, true, position);
}

void TRVRTFReaderProperties::NewText(const std::string& ansiText, const std::u16string& wideText, bool useUnicode,
                                     TRVRTFPosition position) {
  const int styleNo = ReturnStyleNo(useUnicode || UnicodeMode == rvruOnlyUnicode);
  const bool singleTab = wideText.empty() ? ansiText == "\t" : wideText == u"\t";
  QString itemText;
  std::unique_ptr<TCustomRVItemInfo> item;
  if (style_->SpacesInTab == 0 && singleTab) {
    item = std::make_unique<richdoc::TRVTabItemInfo>(styleNo);
    item->ParaNo = ReturnParaNo(position);
  } else {
    item = CreateTextItem(ansiText, wideText, styleNo, ReturnParaNo(position), useUnicode, itemText);
  }
  InsertItem(itemText, std::move(item), position);
}

void TRVRTFReaderProperties::NewReaderPicture(TRVRTFReader&, TRVRTFPicture* picture, std::shared_ptr<TGraphic> graphic,
                                              TRVRTFPosition position, bool& inserted) {
  inserted = false;
  if (reader_->CurrentState().CharFormat.Deleted) return;
  std::unique_ptr<richdoc::TRVGraphicItemInfo> item;
  if (!graphic) {
    // The \nonshppict alternative takes the place of an unreadable \shppict picture.
    if (picture && picture->ShpPict) return;
    item = std::make_unique<richdoc::TRVGraphicItemInfo>(Style().InvalidPicture, richdoc::rvvaBaseline);
    item->Valid = false;
  } else {
    item = std::make_unique<richdoc::TRVGraphicItemInfo>(std::shared_ptr<const TGraphic>(graphic), richdoc::rvvaBaseline);
  }
  std::string target, hint, extras;
  QString itemName;
  if (IsHypertext(target, hint, extras)) {
    int styleNo = richdoc::rvsPicture;
    const QString link = QString::fromStdString(target);
    richdoc::TRVTag tag = link;
    work_.target->ReadHyperlink(link, QString::fromStdString(extras), styleNo, tag, itemName);
    item->StyleNo = styleNo;
    item->Tag = tag;
  }
  // Metafiles, pictures scaled in RTF and pictures with a goal size take the size RTF gives
  // them. (A bitmap's goal size counts too: word processors store a picture at the size
  // the writer shrank or stretched it to, and dropping it shows the picture at its
  // pixel size instead.)
  const bool metafile = graphic && (graphic->FormatName() == "wmf" || graphic->FormatName() == "emf");
  if (picture && (metafile || picture->PicScaleX != 100 || picture->WidthPx > 0)) {
    const int w = picture->WidthPx > 0 ? picture->WidthPx : item->OwnWidth();
    item->ImageWidth = static_cast<int>(std::lround(w / 100.0 * picture->PicScaleX));
  }
  if (picture && (metafile || picture->PicScaleY != 100 || picture->HeightPx > 0)) {
    const int h = picture->HeightPx > 0 ? picture->HeightPx : item->OwnHeight();
    item->ImageHeight = static_cast<int>(std::lround(h / 100.0 * picture->PicScaleY));
  }
  item->ParaNo = ReturnParaNo(position);
  item->Hint = QString::fromStdString(hint);
  InsertItem(itemName, std::move(item), position);
  inserted = true;
}

void TRVRTFReaderProperties::ReaderImportPicture(TRVRTFReader&, const std::string&, std::shared_ptr<TGraphic>& graphic,
                                                 bool& invalid) {
  // The document has no import handler: the reader loads the file itself.
  graphic.reset();
  invalid = false;
}

void TRVRTFReaderProperties::ReaderPageBreak(TRVRTFReader&) {
  work_.pageBreakPending = true;
  work_.pageBreakContainer = work_.container;
}

// A note's paragraphs go to a document of their own while it is read; the body's place is
// kept and taken up again when the note ends.
void TRVRTFReaderProperties::ReaderNote(TRVRTFReader&, TRVRTFNoteType, bool starting, bool& supported) {
  if (starting) {
    if (inNote_ || inPart_) return;  // a note inside a note (or a header) is not read
    supported = true;
    if (!notes_) notes_ = std::make_unique<TCustomRVData>(style_);
    bodyWork_ = work_;
    work_.target = notes_.get();
    work_.container = notes_.get();
    work_.insertionIndex = notes_->Count();
    work_.firstItem = false;
    work_.insertMode = false;
    work_.pageBreakPending = false;
    inNote_ = true;
    return;
  }
  if (!inNote_) return;
  const bool aborted = work_.aborted;
  work_ = bodyWork_;
  work_.aborted = work_.aborted || aborted;
  inNote_ = false;
}

// The body's \chftn: the mark of the note that follows, in the formatting it is given.
void TRVRTFReaderProperties::ReaderNoteMark(std::int32_t number) {
  if (inNote_ || inPart_) return;
  pendingMark_.emplace(QString::number(number), ReturnStyleNo(false));
}

// A note kept beside the body: its paragraphs go to a part of their own, as a header's do, and
// the body's place is taken up again when it ends.
void TRVRTFReaderProperties::ReaderSideNote(TRVRTFNoteType noteType, bool starting, bool& supported) {
  if (starting) {
    std::optional<std::pair<QString, int>> mark = std::exchange(pendingMark_, std::nullopt);
    if (inNote_ || inPart_) return;
    supported = true;
    SideNote& side = sideNotes_.emplace_back();
    side.Note.Text = std::make_unique<TCustomRVData>(style_);
    if (mark) {
      side.Note.Mark = mark->first;
      side.Note.MarkStyleNo = mark->second;
    }
    side.AfterItem = work_.insertionIndex - 1;
    side.InCell = work_.container != work_.target;
    side.AtParagraphStart = !work_.paragraphOpen;
    bodyWork_ = work_;
    work_.target = side.Note.Text.get();
    work_.container = side.Note.Text.get();
    work_.insertionIndex = 0;
    work_.firstItem = false;
    work_.insertMode = false;
    work_.pageBreakPending = false;
    work_.sectionBreakPending = false;
    work_.sectionPageParagraph = false;  // the body's section starts a page, not the note
    inNote_ = true;
    return;
  }
  if (!inNote_ || sideNotes_.empty()) return;
  sideNotes_.back().Note.Kind = noteType == rtf_note_Endnote ? richdoc::TRVNoteKind::Endnote : richdoc::TRVNoteKind::Footnote;
  const bool aborted = work_.aborted;
  work_ = bodyWork_;
  work_.aborted = work_.aborted || aborted;
  inNote_ = false;
}

// A \sect right after a table comes before the reader has seen that the table ended, while
// the table's last cell still receives: the break waits for the body all the same.
void TRVRTFReaderProperties::ReaderSectionBreak(TRVRTFReader&) {
  if (!inNote_ && !inPart_) work_.sectionBreakPending = true;
}

bool TRVRTFReaderProperties::SectionStartsPage() const {
  if (work_.sectionPageParagraph) return true;
  if (!work_.sectionBreakPending || work_.container != work_.target || inNote_ || inPart_) return false;
  // Even and odd breaks start a page too; the blank page they may add is not kept.
  const TRVRTFSectionBreakType type = reader_->CurrentState().SectFormat.BreakType;
  return type == rtf_sbk_Page || type == rtf_sbk_Even || type == rtf_sbk_Odd;
}

bool TRVRTFReaderProperties::TakeSectionBreak() {
  if (!work_.sectionBreakPending || work_.container != work_.target) return false;
  const bool startsPage = SectionStartsPage();
  work_.sectionBreakPending = false;
  return startsPage;
}

int TRVRTFReaderProperties::PageStartParaNo(int paraNo) {
  if (ParaStyleMode != rvrsAddIfNeeded) return -1;
  auto& styles = Style().ParaStyles;
  richdoc::TParaInfo wanted = styles.at(static_cast<std::size_t>(paraNo));
  wanted.Options |= richdoc::rvpaoPageBreakBefore;
  const auto found = std::find_if(styles.begin(), styles.end(), [&](const richdoc::TParaInfo& p) { return p.IsEqual(wanted); });
  if (found != styles.end()) return static_cast<int>(found - styles.begin());
  wanted.Standard = false;
  styles.push_back(std::move(wanted));
  Style().Changed();
  return static_cast<int>(styles.size()) - 1;
}

// A header's or footer's paragraphs go to a part of their own while it is read, as a note's
// do. Only the first header and the first footer are kept: this program prints one of each
// on every page, so a later section's are skipped.
void TRVRTFReaderProperties::ReaderHeaderFooter(TRVRTFReader&, TRVRTFHeaderFooterType hfType, bool starting,
                                                bool& supported) {
  std::unique_ptr<TCustomRVData>& part = hfType == rtf_hf_Footer ? footer_ : header_;
  if (starting) {
    // A header met inside an open table (only damaged files put one there) is skipped: its
    // paragraphs would close the body's tables from inside the part, and the body's place,
    // kept for afterwards, would be a cell that is gone.
    if (!pagesDocument_ || inNote_ || inPart_ || part || !tables_.empty()) return;
    supported = true;
    part = std::make_unique<TCustomRVData>(style_);
    bodyWork_ = work_;
    work_.target = part.get();
    work_.container = part.get();
    work_.insertionIndex = 0;
    work_.firstItem = false;
    work_.insertMode = false;
    work_.pageBreakPending = false;
    work_.sectionBreakPending = false;
    inPart_ = true;
    return;
  }
  if (!inPart_ || work_.target != part.get()) return;
  // A table left open at the end of the part belongs to the part.
  while (!tables_.empty()) TableEnd();
  const bool aborted = work_.aborted;
  work_ = bodyWork_;
  work_.aborted = work_.aborted || aborted;
  inPart_ = false;
}

richdoc::TRVPageSetup TRVRTFReaderProperties::CurrentPageSetup() const {
  const TRVRTFReaderState& state = reader_->CurrentState();
  const TRVRTFDocProperties& page = state.DocFormat;
  const TRVRTFSectionProperties& section = state.SectFormat;
  const auto own = [](std::int32_t sectionValue, std::int32_t documentValue) {
    return sectionValue != TRVRTFSectionProperties::kPageOfDocument ? sectionValue : documentValue;
  };
  richdoc::TRVPageSetup setup;
  setup.PaperWidthTw = own(section.PaperWidthTw, page.PaperWidthTw);
  setup.PaperHeightTw = own(section.PaperHeightTw, page.PaperHeightTw);
  // \landscape on a paper given upright: the paper is turned.
  if ((page.Landscape || section.Landscape) && setup.PaperWidthTw < setup.PaperHeightTw) {
    std::swap(setup.PaperWidthTw, setup.PaperHeightTw);
  }
  setup.MarginLeftTw = own(section.MarginLeftTw, page.MarginLeftTw);
  setup.MarginRightTw = own(section.MarginRightTw, page.MarginRightTw);
  setup.MarginTopTw = own(section.MarginTopTw, page.MarginTopTw);
  setup.MarginBottomTw = own(section.MarginBottomTw, page.MarginBottomTw);
  setup.HeaderDistanceTw = section.HeaderDistanceTw;
  setup.FooterDistanceTw = section.FooterDistanceTw;
  setup.PageNumberStart = page.PageNumberStart;
  setup.TitlePage = section.TitlePage;
  return richdoc::SanePageSetup(setup);
}

void TRVRTFReaderProperties::CapturePageSetup() { pageSetup_ = CurrentPageSetup(); }

// The end of a load into a whole document: the document gets its page, header and footer.
// Runs of one style that follow each other in a part are joined, as a load joins the body's.
void TRVRTFReaderProperties::AttachPages() {
  if (!pagesDocument_) return;
  if (inPart_) {  // the read ended inside a header or footer
    while (!tables_.empty()) TableEnd();
    work_ = bodyWork_;
    inPart_ = false;
  }
  AttachNotes();
  AttachColumns();
  if (!pageSetup_) CapturePageSetup();
  pagesDocument_->PageSetup = pageSetup_;
  for (auto* part : {&header_, &footer_}) {
    if (*part) (*part)->MassSimpleConcate(0, (*part)->Count() - 1);
  }
  pagesDocument_->Header = std::move(header_);
  pagesDocument_->Footer = std::move(footer_);
}

// The columns of the body's sections and its column breaks, at their paragraphs' places.
void TRVRTFReaderProperties::AttachColumns() {
  richdoc::TCustomRVData& body = *pagesDocument_;
  for (SectionColumns& section : sectionColumns_) {
    if (section.ItemNo >= body.Count()) continue;
    section.Columns.Paragraph = richdoc::PlaceAfterItem(body, section.ItemNo).first;
    pagesDocument_->Columns.push_back(section.Columns);
  }
  for (const SectionPage& section : sectionPages_) {
    if (section.ItemNo >= body.Count()) continue;
    const int paragraph = richdoc::PlaceAfterItem(body, section.ItemNo).first;
    if (paragraph == 0) {
      // The first section's page is the document's page (a document that starts with a table
      // meets its section's words before the table's first paragraph is placed); kept beside
      // it as a section of its own, the next save wrote both and the reload kept only this one.
      pageSetup_ = section.Setup;
      continue;
    }
    std::vector<richdoc::TRVSectionPage>& pages = pagesDocument_->SectionPages;
    if (!pages.empty() && pages.back().Paragraph >= paragraph) pages.pop_back();
    pages.push_back({paragraph, section.Setup});
  }
  for (const int afterItem : columnBreaks_) {
    const auto [paragraph, offset] = richdoc::PlaceAfterItem(body, afterItem);
    pagesDocument_->ColumnBreaks.push_back({paragraph, offset});
  }
  sectionColumns_.clear();
  sectionPages_.clear();
  columnBreaks_.clear();
}

// The notes kept beside the body, each at the place of its mark: after the body item it
// followed, or, for a mark in a table's cell, at the table.
void TRVRTFReaderProperties::AttachNotes() {
  if (inNote_) {  // the read ended inside a note
    work_ = bodyWork_;
    inNote_ = false;
  }
  richdoc::TCustomRVData& body = *pagesDocument_;
  for (SideNote& side : sideNotes_) {
    std::pair<int, int> place = richdoc::PlaceAfterItem(body, side.AfterItem);
    const int next = side.AfterItem + 1;
    if (side.InCell && next < body.Count() && body.GetItem(next)->StyleNo == richdoc::rvsTable) {
      place = {side.AfterItem < 0 ? 0 : place.first + (body.IsParaStart(next) ? 1 : 0), 0};
    } else if (!side.InCell && side.AtParagraphStart && side.AfterItem >= 0 && next < body.Count() &&
               body.IsParaStart(next)) {
      place = {place.first + 1, 0};
    }
    side.Note.Paragraph = place.first;
    side.Note.Offset = place.second;
    richdoc::TCustomRVData& text = *side.Note.Text;
    if (text.Count() > 0) text.MassSimpleConcate(0, text.Count() - 1);
    pagesDocument_->Notes.push_back(std::move(side.Note));
  }
  sideNotes_.clear();
}

// The collected notes follow the text read, under a thin rule.
void TRVRTFReaderProperties::AppendNotes() {
  if (!notes_ || notes_->Count() == 0) return;
  std::unique_ptr<TCustomRVData> notes = std::move(notes_);
  if (inNote_) {  // the read ended inside a note
    work_ = bodyWork_;
    inNote_ = false;
  }
  work_.container = work_.target;
  auto rule = std::make_unique<richdoc::TRVBreakItemInfo>(1, richdoc::rvbsLine, graphics::clNone);
  rule->ParaNo = 0;
  QString noText;
  PlaceInTarget(noText, std::move(rule));
  // Taken from the back, so that no removal turns a paragraph's next item into a start.
  std::vector<std::pair<QString, std::unique_ptr<TCustomRVItemInfo>>> items;
  while (notes->Count() > 0) {
    const int last = notes->Count() - 1;
    QString text = notes->GetItemText(last);
    items.emplace_back(std::move(text), notes->RemoveItem(last));
  }
  for (auto it = items.rbegin(); it != items.rend(); ++it) PlaceInTarget(it->first, std::move(it->second));
}

void TRVRTFReaderProperties::ReaderProgress(TRVRTFReader&, TRVRTFProgressStage stage, std::uint8_t percentDone) {
  static_assert(rvprtfprStarting == static_cast<int>(rvpstgStarting) &&
                rvprtfprRunning == static_cast<int>(rvpstgRunning) &&
                rvprtfprEnding == static_cast<int>(rvpstgEnding));
  if (OnProgress) OnProgress(static_cast<TRVProgressStage>(stage), percentDone);
}

// ---- items ----

std::uint32_t TRVRTFReaderProperties::CurrentFontCodePage() const {
  const TRVRTFCharProperties& chars = reader_->CurrentState().CharFormat;
  const TRVRTFFontList& fonts = reader_->FontTable();
  std::uint32_t codePage = 0;
  if (chars.FontListIndex >= 0 && static_cast<std::size_t>(chars.FontListIndex) < fonts.Count()) {
    codePage = richdoc::CharsetToCodePage(fonts.Get(static_cast<std::size_t>(chars.FontListIndex)).FontCharset);
  }
  return codePage != 0 ? codePage : reader_->CodePage();
}

// The document keeps text as Unicode, so 8-bit text is decoded here, in the code page it was
// written in: its font's character set, or the document's code page for fonts of the
// default set. Symbol fonts keep their glyph numbers; the document maps them when painting.
QString TRVRTFReaderProperties::DecodeAnsi(const std::string& text) const {
  if (IsAscii(text)) return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  const std::uint32_t codePage = CurrentFontCodePage();
  return FromUtf16(richdoc::CodePageToUtf16(text, codePage));
}

std::unique_ptr<TCustomRVItemInfo> TRVRTFReaderProperties::CreateTextItem(const std::string& text,
                                                                          const std::u16string& wideText,
                                                                          int styleNo, int paraNo, bool useUnicode,
                                                                          QString& itemText) {
  auto item = std::make_unique<richdoc::TRVTextItemInfo>(styleNo);
  const bool unicodeStyle = Style().TextStyle(styleNo).Unicode;
  if (unicodeStyle) item->ItemOptions |= richdoc::rvioUnicode;
  if (!useUnicode) {
    // Text of a run that fits its font's code page arrives as UTF-16 already: the same
    // characters its 8-bit form would decode to.
    itemText = wideText.empty() ? DecodeAnsi(text) : FromUtf16(wideText);
  } else if (unicodeStyle) {
    itemText = FromUtf16(wideText);
  } else {
    // A non-Unicode style holds only what the document's code page can say.
    const std::uint32_t codePage = reader_->CodePage();
    itemText = FromUtf16(richdoc::CodePageToUtf16(reader_->UnicodeToAnsi(wideText), codePage));
  }
  itemText = work_.container->ReplaceTabs(itemText, styleNo, false);
  item->ItemOptions |= PageFieldOptions();
  item->StyleNo = styleNo;
  item->ParaNo = paraNo;
  item->Tag = richdoc::TRVTag();
  item->Hint.clear();
  std::string target, hint, extras;
  if (IsHypertext(target, hint, extras)) {
    // The target is kept as the item's tag, so the editor, the document files and the dump
    // can follow the link.
    int linkStyleNo = styleNo;
    const QString link = QString::fromStdString(target);
    richdoc::TRVTag tag = link;
    QString name = itemText;
    work_.container->ReadHyperlink(link, QString::fromStdString(extras), linkStyleNo, tag, name);
    if (linkStyleNo >= 0) item->StyleNo = linkStyleNo;
    item->Tag = tag;
    item->Hint = QString::fromStdString(hint);
  }
  return item;
}

// The result of a PAGE or NUMPAGES field (\chpgn reads as PAGE) is the run a printed page
// shows its own number, or the number of pages, in.
std::uint32_t TRVRTFReaderProperties::PageFieldOptions() const {
  const std::string& instruction = reader_->CurrentState().FieldInstruction;
  std::size_t first = 0;
  while (first < instruction.size() && (static_cast<unsigned char>(instruction[first]) <= ' ' || instruction[first] == '\\')) {
    ++first;
  }
  std::size_t end = first;
  while (end < instruction.size() && std::isalpha(static_cast<unsigned char>(instruction[end]))) ++end;
  std::string word = instruction.substr(first, end - first);
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::toupper(c); });
  if (word == "PAGE") return richdoc::rvioPageNumber;
  if (word == "NUMPAGES" || word == "SECTIONPAGES") return richdoc::rvioPageCount;
  return 0;
}

bool TRVRTFReaderProperties::IsHypertext_() const {
  const std::string& instruction = reader_->CurrentState().FieldInstruction;
  return !instruction.empty() && instruction.find("HYPERLINK") != std::string::npos;
}

namespace {

// The value of the \o switch (the screen tip) in the rest of a HYPERLINK instruction.
std::string ScreenTip(const std::string& extras) {
  std::string hint;
  int state = 0;
  bool quoted = false;
  for (const char c : extras) {
    switch (state) {
      case 0:
        if (!quoted && c == '\\') state = 1;
        else if (c == '"') quoted = !quoted;
        break;
      case 1: state = c == 'o' ? 2 : 0; break;
      case 2: state = c == ' ' ? 3 : 0; break;
      case 3:
        if (c == '"') quoted = true;
        else hint += c;
        state = 4;
        break;
      default:
        if ((quoted && c == '"') || (!quoted && c == ' ')) return hint;
        hint += c;
        break;
    }
  }
  return hint;
}

// The argument of a switch such as \l in an instruction, or empty.
std::string SwitchValue(const std::string& instruction, const std::string& name) {
  const std::size_t at = instruction.find("\\" + name + " ");
  if (at == std::string::npos) return {};
  int index = 0;
  return TRVRTFReader::GetFieldCommandValueEx("X " + instruction.substr(at + name.size() + 2), index);
}

}  // namespace

bool TRVRTFReaderProperties::IsHypertext(std::string& linkTarget, std::string& hint, std::string& extras) const {
  const std::string& instruction = reader_->CurrentState().FieldInstruction;
  if (instruction.empty()) return false;
  std::string s = instruction;
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.pop_back();
  std::size_t first = 0;
  while (first < s.size() && static_cast<unsigned char>(s[first]) <= ' ') ++first;
  s.erase(0, first);
  if (!s.empty() && s.front() == '\\') s.erase(0, 1);
  std::string upper = s;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  if (upper.find("HYPERLINK") != 0) return false;
  int index = 0;
  linkTarget = TRVRTFReader::GetFieldCommandValueEx(s, index);
  extras = index >= 1 && static_cast<std::size_t>(index) <= s.size() ? s.substr(static_cast<std::size_t>(index) - 1)
                                                                      : std::string();
  for (std::size_t i = linkTarget.size(); i-- > 1;) {
    if (linkTarget[i] == '\\' && linkTarget[i - 1] == '\\') {
      linkTarget.erase(i, 1);
      --i;
    }
  }
  hint = ScreenTip(extras);
  linkTarget = RV_DecodeURL(linkTarget);
  // A \l switch names a bookmark: alone it is the link, after a file it is the place in it.
  const std::string bookmark = SwitchValue(s, "l");
  if (!bookmark.empty()) {
    const std::size_t switchAt = s.find("\\l ");
    const std::size_t targetAt = s.find(linkTarget);
    if (switchAt != std::string::npos && (targetAt == std::string::npos || switchAt < targetAt))
      linkTarget.clear();
    linkTarget += "#" + bookmark;
  }
  if (!BasePath.empty() && !linkTarget.empty() && linkTarget.front() != '#' &&
      linkTarget.find(':') == std::string::npos)
    linkTarget = BasePath + linkTarget;
  return true;
}

// Word processors apply the paragraph properties in force at the paragraph mark to the
// whole paragraph, so the paragraph's items move to the style of those properties when they
// differ from the ones its first item found.
void TRVRTFReaderProperties::ReaderParagraphEnd(TRVRTFReader&) {
  if (!work_.paragraphOpen) return;
  work_.paragraphOpen = false;
  if (ParaStyleMode == rvrsUseSpecified || !work_.paragraphStartFacts) return;
  ParaFacts facts = CurrentParaFacts();
  if (facts == *work_.paragraphStartFacts) return;
  int paraNo = -1;
  if (ParaStyleMode == rvrsUseClosest) {
    paraNo = FindBestParaNo();
  } else {
    // \contextualspace took the space before away at the start; the paragraph's place has
    // not changed since.
    if (work_.paragraphChosenFacts->before != work_.paragraphStartFacts->before)
      facts.before = work_.paragraphChosenFacts->before;
    paraNo = ParaNoOf(facts);
  }
  TCustomRVData& data = *work_.container;
  const int last = work_.container == work_.target ? work_.insertionIndex - 1 : data.Count() - 1;
  if (last < 0 || last >= data.Count()) return;
  for (int i = data.GetFirstParaItem(last); i <= last; ++i) data.GetItem(i)->ParaNo = paraNo;
}

int TRVRTFReaderProperties::ReturnParaNo(TRVRTFPosition position) {
  if (position == rtf_ts_NewPara) return ReturnParaNo_();
  // A continuing item or a new line stays in the paragraph of the item before it.
  const TCustomRVData& container = *work_.container;
  if (work_.container == work_.target) {
    const int previous = work_.insertionIndex - 1;
    return previous >= 0 && previous < container.Count() ? container.GetItem(previous)->ParaNo : 0;
  }
  return container.Count() > 0 ? container.GetItem(container.Count() - 1)->ParaNo : 0;
}

void TRVRTFReaderProperties::InsertItem(QString& itemText, std::unique_ptr<TCustomRVItemInfo> item,
                                        TRVRTFPosition position) {
  if (position == rtf_ts_NewPara && !work_.movingCellContent) {
    work_.paragraphOpen = !IsFullWidth(*item) && item->StyleNo != richdoc::rvsTable;
  }
  if (pagesDocument_ && !pageSetup_ && !inNote_ && !inPart_) CapturePageSetup();
  // A table took a section break when it started; it is placed when it ends, when a break
  // read since belongs to what follows it.
  if (position == rtf_ts_NewPara && !work_.movingCellContent && item->StyleNo != richdoc::rvsTable &&
      TakeSectionBreak()) {
    work_.sectionPageParagraph = true;
  }
  // A page break inside a paragraph splits it there: the rest is a paragraph of the same
  // style that starts the new page.
  const bool split = position != rtf_ts_NewPara && work_.pageBreakPending &&
                     work_.pageBreakContainer == work_.container && work_.container == work_.target;
  // The document marks a line start inside a paragraph as a continuing item with a new line.
  if (split) {
    // The paragraph's list marker (if any) stays with its first part.
  } else if (position == rtf_ts_ContinuePara) {
    item->SetSameAsPrev(true);
  } else if (position == rtf_ts_NewLine && !LineBreaksAsParagraphs) {
    item->SetSameAsPrev(true);
    item->SetBR(true);
  } else if (item->StyleNo != richdoc::rvsListMarker && item->StyleNo != richdoc::rvsTable &&
             !work_.movingCellContent && InsertMarker(item->ParaNo)) {
    item->SetSameAsPrev(true);  // the paragraph starts with its list marker
  }
  const bool isMarker = item->StyleNo == richdoc::rvsListMarker;
  TCustomRVData* container = work_.container;
  if (work_.pageBreakPending && work_.pageBreakContainer == work_.container) {
    item->SetPageBreakBefore(true);
    work_.pageBreakPending = false;
  }
  if (work_.container == work_.target) {
    PlaceInTarget(itemText, std::move(item));
  } else {
    PlaceInCell(itemText, std::move(item));
  }
  if (isMarker) {
    work_.lastMarkerContainer = container;
    work_.lastMarkerIndex = container == work_.target ? work_.lastInserted : container->Count() - 1;
  }
}

void TRVRTFReaderProperties::PlaceInTarget(QString& itemText, std::unique_ptr<TCustomRVItemInfo> item) {
  TCustomRVData& target = *work_.target;
  const int index = work_.insertionIndex;
  const bool afterFullWidth = index > 0 && index <= target.Count() && IsFullWidth(*target.GetItem(index - 1));
  if (work_.firstItem) {
    work_.firstItem = false;
    if (!work_.insertMode && (index == 0 || afterFullWidth)) item->SetSameAsPrev(false);
    const FirstItemResult result = InsertFirstItem(itemText, std::move(item));
    if (result == FirstItemResult::Refused) {
      work_.aborted = true;
      throw ReadAborted();
    }
    if (result == FirstItemResult::Dropped) {
      work_.firstItem = true;  // the next item is the first one
      return;
    }
    work_.insertionIndex += 1;
    work_.lastInserted = work_.insertionIndex - 1;
    RecordColumns(work_.lastInserted);
    return;
  }
  if (index == 0 || afterFullWidth || IsFullWidth(*item)) item->SetSameAsPrev(false);
  target.InsertItem(index, itemText, std::move(item));
  target.AddMarkerInList(index);
  work_.insertionIndex += 1;
  work_.insertedCount += 1;
  work_.lastInserted = index;
  RecordColumns(index);
}

// A paragraph of the body whose section sets its text in other columns than the paragraph
// before starts a new column setting.
void TRVRTFReaderProperties::RecordColumns(int itemNo) {
  if (!pagesDocument_ || work_.target != pagesDocument_ || inNote_ || inPart_ || !pagesDocument_->IsParaStart(itemNo)) {
    return;
  }
  // A table is placed when it ends, when the words of a section after it may have been read:
  // it stands in the section it started in.
  std::optional<SectionAtTable> atTable = std::exchange(tableSection_, std::nullopt);
  if (atTable && pagesDocument_->GetItem(itemNo)->StyleNo != richdoc::rvsTable) atTable.reset();
  if (pageSetup_) {
    // Only the paper and margins make a section's page another one.
    const auto paper = [](const richdoc::TRVPageSetup& p) {
      return std::tuple(p.PaperWidthTw, p.PaperHeightTw, p.MarginLeftTw, p.MarginRightTw, p.MarginTopTw, p.MarginBottomTw);
    };
    const richdoc::TRVPageSetup page = atTable ? atTable->Page : CurrentPageSetup();
    const richdoc::TRVPageSetup& before = sectionPages_.empty() ? *pageSetup_ : sectionPages_.back().Setup;
    if (paper(page) != paper(before)) sectionPages_.push_back({page, itemNo});
  }
  SectionColumns columns;
  columns.ItemNo = itemNo;
  columns.Columns = atTable ? atTable->Columns : CurrentColumns();
  const richdoc::TRVColumns current = sectionColumns_.empty() ? richdoc::TRVColumns() : sectionColumns_.back().Columns;
  if (columns.Columns.SameSetting(current)) return;
  sectionColumns_.push_back(columns);
}

// The columns the current section sets its text in.
richdoc::TRVColumns TRVRTFReaderProperties::CurrentColumns() const {
  const TRVRTFSectionProperties& section = reader_->CurrentState().SectFormat;
  SectionColumns columns;
  columns.Columns.Count = std::clamp(section.Columns, 1, richdoc::TRVColumns::kMaxCount);
  columns.Columns.SpaceTw = std::clamp(section.ColumnSpaceTw, 0, 31680);
  columns.Columns.LineBetween = section.LineBetweenColumns && columns.Columns.Count > 1;
  // Widths of their own only when every column has one.
  const auto& widths = section.ColumnWidths;
  if (columns.Columns.Count > 1 && static_cast<int>(widths.size()) >= columns.Columns.Count &&
      std::all_of(widths.begin(), widths.begin() + columns.Columns.Count, [](const auto& w) { return w.WidthTw > 0; })) {
    for (int c = 0; c < columns.Columns.Count; ++c) {
      const auto& w = widths[static_cast<std::size_t>(c)];
      columns.Columns.Widths.push_back({std::min(w.WidthTw, 31680), std::clamp(w.SpaceRightTw, 0, 31680)});
    }
  }
  return columns.Columns;
}

void TRVRTFReaderProperties::ReaderColumnBreak(TRVRTFReader&) {
  if (!pagesDocument_ || inNote_ || inPart_ || work_.container != work_.target) return;
  columnBreaks_.push_back(work_.insertionIndex - 1);
}

// Places the first item of a read through the document. An insertion into an editor
// continues the paragraph at the caret with it (the document does not merge it itself), and
// drops it when it is an empty run that would only have ended that paragraph. A place
// outside the document is refused.
TRVRTFReaderProperties::FirstItemResult TRVRTFReaderProperties::InsertFirstItem(
    QString& itemText, std::unique_ptr<TCustomRVItemInfo> item) {
  TCustomRVData& target = *work_.target;
  int index = work_.insertionIndex;
  if (index < 0 || index > target.Count()) return FirstItemResult::Refused;
  if (work_.insertMode && index > 0 && !IsFullWidth(*item) && !IsFullWidth(*target.GetItem(index - 1))) {
    if (item->IsText() && itemText.isEmpty()) return FirstItemResult::Dropped;
    work_.paragraphOpen = false;  // the paragraph at the caret keeps its style
    item->SetSameAsPrev(true);
    item->SetBR(false);
    item->ParaNo = target.GetItemPara(index - 1);
  }
  int newListNo = -1;
  if (!target.InsertFirstRVFItem(index, itemText, item, work_.insertMode, work_.fullReformat, newListNo)) {
    return FirstItemResult::Refused;
  }
  target.AddMarkerInList(index);
  return FirstItemResult::Placed;
}

void TRVRTFReaderProperties::PlaceInCell(QString& itemText, std::unique_ptr<TCustomRVItemInfo> item) {
  TCustomRVData& cell = *work_.container;
  if (cell.Count() == 0 || IsFullWidth(*cell.GetItem(cell.Count() - 1)) || IsFullWidth(*item)) {
    item->SetSameAsPrev(false);
  }
  cell.AddObject(itemText, std::move(item));
  cell.AddMarkerInList(cell.Count() - 1);
  if (!tables_.empty()) tables_.back()->RowEnded = false;
}

}  // namespace rtf
