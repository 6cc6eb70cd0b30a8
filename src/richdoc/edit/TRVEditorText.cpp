// What the editor reads of the text: words for Ctrl+arrows and word selection, the text of
// a range for the clipboard, and search. A paragraph is looked at as one string in which
// every non-text item stands as one object character, so words and matches may cross item
// boundaries (a word half bold is one word) but never paragraphs. Search in the whole document
// goes through table cells in reading order.

#include <algorithm>
#include <optional>
#include <vector>

#include "richdoc/model/RVTableItem.h"
#include "richdoc/model/RVTextItems.h"
#include "richdoc/edit/TRVEditor.h"

namespace richdoc {

namespace {

constexpr QChar kObjectChar(0xFFFC);

enum class CharClass { Blank, Word, Punctuation, Object };

CharClass ClassOf(QChar c) {
  if (c == kObjectChar) return CharClass::Object;
  if (c.isSpace()) return CharClass::Blank;
  if (c.isLetterOrNumber() || c.isMark() || c.isSurrogate() || c == QLatin1Char('_')) return CharClass::Word;
  return CharClass::Punctuation;
}

bool IsWordChar(const QString& text, qsizetype i) {
  return i >= 0 && i < text.size() && ClassOf(text[i]) == CharClass::Word;
}

int LengthIn(const TCustomRVData& data, int itemNo) {
  const auto* text = dynamic_cast<const TRVTextItemInfo*>(data.GetItem(itemNo));
  return text ? static_cast<int>(text->Text.size()) : 1;
}

// Items first … last of data as one string, every non-text item as one object character.
QString TextOfItems(const TCustomRVData& data, int firstItem, int lastItem) {
  QString text;
  for (int k = firstItem; k <= lastItem; ++k) {
    if (const auto* t = dynamic_cast<const TRVTextItemInfo*>(data.GetItem(k))) {
      text += t->Text;
    } else {
      text += kObjectChar;
    }
  }
  return text;
}

int OffsetInItems(const TCustomRVData& data, int firstItem, TRVPosition position) {
  int offset = position.Offset;
  for (int k = firstItem; k < position.ItemNo; ++k) offset += LengthIn(data, k);
  return offset;
}

TRVPosition PositionInItems(const TCustomRVData& data, int firstItem, int lastItem, int offset) {
  for (int k = firstItem; k <= lastItem; ++k) {
    const int length = LengthIn(data, k);
    if (offset <= length) return {k, offset};
    offset -= length;
  }
  return {lastItem, LengthIn(data, lastItem)};
}

// Where what is found in text after offset (down) or ending before it (up; -1: the end).
std::optional<qsizetype> MatchIn(const QString& text, const QString& what, const TRVEditor::SearchOptions& options,
                                 qsizetype offset) {
  const Qt::CaseSensitivity cs = options.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  const qsizetype length = what.size();
  const auto whole = [&](qsizetype at) {
    return !options.WholeWord || (!IsWordChar(text, at - 1) && !IsWordChar(text, at + length));
  };
  if (options.Down) {
    for (qsizetype at = text.indexOf(what, offset, cs); at >= 0; at = text.indexOf(what, at + 1, cs))
      if (whole(at)) return at;
    return std::nullopt;
  }
  const qsizetype start = offset < 0 ? text.size() - length : offset - length;
  for (qsizetype at = start < 0 ? -1 : text.lastIndexOf(what, start, cs); at >= 0;
       at = at == 0 ? -1 : text.lastIndexOf(what, at - 1, cs))
    if (whole(at)) return at;
  return std::nullopt;
}

}  // namespace

QString TRVEditor::ParagraphText(int firstItem, int lastItem) const { return TextOfItems(data_, firstItem, lastItem); }

int TRVEditor::ParaOffset(int firstItem, TRVPosition position) const { return OffsetInItems(data_, firstItem, position); }

TRVPosition TRVEditor::FromParaOffset(int firstItem, int lastItem, int offset) const {
  return Normalize(PositionInItems(data_, firstItem, lastItem, offset));
}

TRVPosition TRVEditor::WordRight(TRVPosition position) const {
  if (!position.IsValid() || data_.Count() == 0) return position;
  const int first = data_.GetFirstParaItem(position.ItemNo);
  const int last = data_.GetLastParaItem(position.ItemNo);
  const QString text = ParagraphText(first, last);
  qsizetype o = ParaOffset(first, position);
  if (o >= text.size()) return last + 1 < data_.Count() ? TRVPosition{last + 1, 0} : position;
  const CharClass cls = ClassOf(text[o]);
  if (cls == CharClass::Object) {
    ++o;
  } else {
    while (o < text.size() && cls != CharClass::Blank && ClassOf(text[o]) == cls) ++o;
  }
  while (o < text.size() && ClassOf(text[o]) == CharClass::Blank) ++o;
  return FromParaOffset(first, last, static_cast<int>(o));
}

TRVPosition TRVEditor::WordLeft(TRVPosition position) const {
  if (!position.IsValid() || data_.Count() == 0) return position;
  const int first = data_.GetFirstParaItem(position.ItemNo);
  const int last = data_.GetLastParaItem(position.ItemNo);
  const QString text = ParagraphText(first, last);
  qsizetype o = ParaOffset(first, position);
  if (o == 0) return first > 0 ? TRVPosition{first - 1, ItemLength(first - 1)} : position;
  while (o > 0 && ClassOf(text[o - 1]) == CharClass::Blank) --o;
  if (o > 0) {
    const CharClass cls = ClassOf(text[o - 1]);
    if (cls == CharClass::Object) {
      --o;
    } else {
      while (o > 0 && ClassOf(text[o - 1]) == cls) --o;
    }
  }
  return FromParaOffset(first, last, static_cast<int>(o));
}

std::pair<TRVPosition, TRVPosition> TRVEditor::WordAt(TRVPosition position) const {
  if (!position.IsValid() || data_.Count() == 0) return {position, position};
  const int first = data_.GetFirstParaItem(position.ItemNo);
  const int last = data_.GetLastParaItem(position.ItemNo);
  const QString text = ParagraphText(first, last);
  const qsizetype o = ParaOffset(first, position);
  // A word touching the place wins over punctuation beside it.
  qsizetype at = -1;
  if (IsWordChar(text, o)) {
    at = o;
  } else if (IsWordChar(text, o - 1)) {
    at = o - 1;
  } else if (o < text.size() && ClassOf(text[o]) == CharClass::Punctuation) {
    at = o;
  } else if (o > 0 && ClassOf(text[o - 1]) == CharClass::Punctuation) {
    at = o - 1;
  }
  if (at < 0) return {position, position};
  const CharClass cls = ClassOf(text[at]);
  qsizetype start = at;
  qsizetype end = at + 1;
  while (start > 0 && ClassOf(text[start - 1]) == cls) --start;
  while (end < text.size() && ClassOf(text[end]) == cls) ++end;
  return {FromParaOffset(first, last, static_cast<int>(start)), FromParaOffset(first, last, static_cast<int>(end))};
}

QString TRVEditor::GetText(TRVPosition start, TRVPosition end) const {
  QString out;
  if (!start.IsValid() || !end.IsValid() || data_.Count() == 0) return out;
  for (int k = start.ItemNo; k <= end.ItemNo && k < data_.Count(); ++k) {
    if (k > start.ItemNo && data_.IsParaStart(k)) out += QLatin1Char('\n');
    const TCustomRVItemInfo* item = data_.GetItem(k);
    const int from = k == start.ItemNo ? start.Offset : 0;
    const int to = k == end.ItemNo ? end.Offset : ItemLength(k);
    if (from >= to) continue;
    if (const auto* t = dynamic_cast<const TRVTextItemInfo*>(item)) {
      out += t->Text.mid(from, to - from);
    } else if (item->StyleNo == rvsTab) {
      out += QLatin1Char('\t');
    }
  }
  return out;
}

QString TRVEditor::GetSelText() const {
  const auto [start, end] = Selection();
  return GetText(start, end);
}

bool TRVEditor::SearchText(const QString& what, SearchOptions options) {
  if (what.isEmpty() || data_.Count() == 0) return false;
  const auto [selStart, selEnd] = HasSelection() ? Selection() : std::pair{caret_, caret_};
  const TRVPosition from = options.Down ? selEnd : selStart;
  if (!from.IsValid()) return false;
  const qsizetype length = what.size();
  int first = data_.GetFirstParaItem(from.ItemNo);
  qsizetype offset = ParaOffset(first, from);
  while (first >= 0 && first < data_.Count()) {
    const int last = data_.GetLastParaItem(first);
    if (const auto at = MatchIn(ParagraphText(first, last), what, options, offset)) {
      const TRVPosition start = FromParaOffset(first, last, static_cast<int>(*at));
      const TRVPosition end = FromParaOffset(first, last, static_cast<int>(*at + length));
      // Searching up leaves the caret at the match's start, so the next search goes on before it.
      options.Down ? SetSelection(start, end) : SetSelection(end, start);
      return true;
    }
    if (options.Down) {
      first = last + 1;
      offset = 0;
    } else {
      first = first > 0 ? data_.GetFirstParaItem(first - 1) : -1;
      offset = -1;
    }
  }
  return false;
}

namespace {

// The document in reading order as runs of items that a match may span: the items of one
// paragraph between tables; a table stands as a marker followed by its cells' runs, cell by
// cell in reading order, as deep as tables nest.
struct ReadingOrder {
  struct Run {
    int Data;  // index into Datas
    int First, Last;
    int TableEnd = -1;  // a table's marker: the index of the first run after its cells
  };
  std::vector<const TCustomRVData*> Datas;
  std::vector<TRVCellAddress> Cells;
  std::vector<int> FirstRun;  // of each data
  std::vector<Run> Runs;

  void Add(const TCustomRVData& data, const TRVCellAddress& cell) {
    const int index = static_cast<int>(Datas.size());
    Datas.push_back(&data);
    Cells.push_back(cell);
    FirstRun.push_back(static_cast<int>(Runs.size()));
    for (int first = 0; first < data.Count();) {
      const int last = data.GetLastParaItem(first);
      int runStart = first;
      for (int k = first; k <= last; ++k) {
        const auto* table = dynamic_cast<const TRVTableItemInfo*>(data.GetItem(k));
        if (!table) continue;
        if (runStart < k) Runs.push_back({index, runStart, k - 1});
        const size_t marker = Runs.size();
        Runs.push_back({index, k, k});
        table->ForEachCell([&](int r, int c, const TRVTableCellData& cellData) { Add(cellData, cell.Child(k, r, c)); });
        Runs[marker].TableEnd = static_cast<int>(Runs.size());
        runStart = k + 1;
      }
      if (runStart <= last) Runs.push_back({index, runStart, last});
      first = last + 1;
    }
  }
};

}  // namespace

std::optional<TRVEditor::TextMatch> TRVEditor::FindInDocument(const QString& what, SearchOptions options,
                                                               const TRVCellAddress& cell, TRVPosition from) const {
  if (what.isEmpty()) return std::nullopt;
  ReadingOrder order;
  order.Add(root_, {});
  const auto data = std::find(order.Cells.begin(), order.Cells.end(), cell);
  if (data == order.Cells.end()) return std::nullopt;
  const int dataIndex = static_cast<int>(data - order.Cells.begin());
  const TCustomRVData& fromData = *order.Datas[static_cast<size_t>(dataIndex)];
  // Where the search starts: a run and an offset in its text (-1: its end).
  const int count = static_cast<int>(order.Runs.size());
  int index = options.Down ? order.FirstRun[static_cast<size_t>(dataIndex)] : order.FirstRun[static_cast<size_t>(dataIndex)] - 1;
  qsizetype offset = options.Down ? 0 : -1;
  for (int i = order.FirstRun[static_cast<size_t>(dataIndex)]; from.IsValid() && i < count; ++i) {
    const ReadingOrder::Run& run = order.Runs[static_cast<size_t>(i)];
    if (run.Data != dataIndex || from.ItemNo < run.First || from.ItemNo > run.Last) continue;
    if (run.TableEnd >= 0) {
      // On a table item: before it (offset 0) its cells come next, after it they are passed.
      const bool before = from.Offset == 0;
      index = options.Down ? (before ? i + 1 : run.TableEnd) : (before ? i - 1 : run.TableEnd - 1);
    } else {
      index = i;
      offset = OffsetInItems(fromData, run.First, from);
    }
    break;
  }
  for (; index >= 0 && index < count; index += options.Down ? 1 : -1, offset = options.Down ? 0 : -1) {
    const ReadingOrder::Run& run = order.Runs[static_cast<size_t>(index)];
    if (run.TableEnd >= 0) continue;
    const TCustomRVData& runData = *order.Datas[static_cast<size_t>(run.Data)];
    const auto at = MatchIn(TextOfItems(runData, run.First, run.Last), what, options, offset);
    if (!at) continue;
    return TextMatch{order.Cells[static_cast<size_t>(run.Data)],
                     PositionInItems(runData, run.First, run.Last, static_cast<int>(*at)),
                     PositionInItems(runData, run.First, run.Last, static_cast<int>(*at + what.size()))};
  }
  return std::nullopt;
}

}  // namespace richdoc
