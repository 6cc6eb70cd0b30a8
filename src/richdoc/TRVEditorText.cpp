// What the editor reads of the text: words for Ctrl+arrows and word selection, the text of
// a range for the clipboard, and search. A paragraph is looked at as one string in which
// every non-text item stands as one object character, so words and matches may cross item
// boundaries (a word half bold is one word) but never paragraphs.

#include <algorithm>

#include "richdoc/RVTextItems.h"
#include "richdoc/TRVEditor.h"

namespace richdoc {

namespace {

// One UTF-16 unit, the same as the length of 1 that ItemLength gives a non-text item, so an index
// into the paragraph string is also an offset in the paragraph.
constexpr QChar kObjectChar(0xFFFC);

enum class CharClass { Blank, Word, Punctuation, Object };

// Marks count as word characters so that a combining accent stays with its letter. Surrogates do
// too: each half of a pair is looked at alone, and both must land in the same class or a word step
// could stop between them.
CharClass ClassOf(QChar c) {
  if (c == kObjectChar) return CharClass::Object;
  if (c.isSpace()) return CharClass::Blank;
  if (c.isLetterOrNumber() || c.isMark() || c.isSurrogate() || c == QLatin1Char('_')) return CharClass::Word;
  return CharClass::Punctuation;
}

// An index outside the text is simply not a word character, so callers may ask about the
// neighbours of a match or caret without checking the ends first.
bool IsWordChar(const QString& text, qsizetype i) {
  return i >= 0 && i < text.size() && ClassOf(text[i]) == CharClass::Word;
}

}  // namespace

QString TRVEditor::ParagraphText(int firstItem, int lastItem) const {
  QString text;
  for (int k = firstItem; k <= lastItem; ++k) {
    const TCustomRVItemInfo* item = data_.GetItem(k);
    if (const auto* t = dynamic_cast<const TRVTextItemInfo*>(item)) {
      text += t->Text;
    } else {
      text += kObjectChar;
    }
  }
  return text;
}

// Adds the lengths of the items before the position: with items of 5, 1 and 4 characters, {2, 3}
// gives 5 + 1 + 3 = 9. firstItem must be the first item of the position's own paragraph.
int TRVEditor::ParaOffset(int firstItem, TRVPosition position) const {
  int offset = position.Offset;
  for (int k = firstItem; k < position.ItemNo; ++k) offset += ItemLength(k);
  return offset;
}

// The reverse of ParaOffset. With items of 5, 1 and 4 characters, 9 becomes 4, then 3, and ends as
// {2, 3}.
TRVPosition TRVEditor::FromParaOffset(int firstItem, int lastItem, int offset) const {
  for (int k = firstItem; k <= lastItem; ++k) {
    const int length = ItemLength(k);
    // "<=" keeps a place between two items at the end of the left one, as the canonical form
    // wants: offset 5 gives {0, 5}, not {1, 0}.
    if (offset <= length) return Normalize({k, offset});
    offset -= length;
  }
  // An offset beyond the paragraph ends up at its end.
  return {lastItem, ItemLength(lastItem)};
}

// Passes the run of one class at the caret, then the blanks after it. In "foo, bar" the stops from
// 0 are 3, 5 and 8. On a blank only the second loop moves.
TRVPosition TRVEditor::WordRight(TRVPosition position) const {
  if (!position.IsValid() || data_.Count() == 0) return position;
  const int first = data_.GetFirstParaItem(position.ItemNo);
  const int last = data_.GetLastParaItem(position.ItemNo);
  const QString text = ParagraphText(first, last);
  qsizetype o = ParaOffset(first, position);
  // At a paragraph's end the step goes to the start of the next one; at the document's end the
  // position stays.
  if (o >= text.size()) return last + 1 < data_.Count() ? TRVPosition{last + 1, 0} : position;
  const CharClass cls = ClassOf(text[o]);
  if (cls == CharClass::Object) {
    // Objects are passed one at a time, so two pictures side by side are two stops.
    ++o;
  } else {
    while (o < text.size() && cls != CharClass::Blank && ClassOf(text[o]) == cls) ++o;
  }
  while (o < text.size() && ClassOf(text[o]) == CharClass::Blank) ++o;
  return FromParaOffset(first, last, static_cast<int>(o));
}

// Mirrors WordRight but skips blanks first, so it lands on the start of a word: in "foo, bar" the
// stops from 8 are 5, 3 and 0.
TRVPosition TRVEditor::WordLeft(TRVPosition position) const {
  if (!position.IsValid() || data_.Count() == 0) return position;
  const int first = data_.GetFirstParaItem(position.ItemNo);
  const int last = data_.GetLastParaItem(position.ItemNo);
  const QString text = ParagraphText(first, last);
  qsizetype o = ParaOffset(first, position);
  if (o == 0) return first > 0 ? TRVPosition{first - 1, ItemLength(first - 1)} : position;
  while (o > 0 && ClassOf(text[o - 1]) == CharClass::Blank) --o;
  // Still 0 here when only blanks stood to the left; the result is then the paragraph's start.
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
  // The character right of the place is tried before the left one. In "foo, bar" at 3 the comma is
  // no word character, so the "o" at 2 is taken and the result is 0 to 3.
  if (IsWordChar(text, o)) {
    at = o;
  } else if (IsWordChar(text, o - 1)) {
    at = o - 1;
  } else if (o < text.size() && ClassOf(text[o]) == CharClass::Punctuation) {
    at = o;
  } else if (o > 0 && ClassOf(text[o - 1]) == CharClass::Punctuation) {
    at = o - 1;
  }
  // Between blanks or objects there is nothing to select, and the range comes back empty.
  if (at < 0) return {position, position};
  const CharClass cls = ClassOf(text[at]);
  qsizetype start = at;
  qsizetype end = at + 1;
  while (start > 0 && ClassOf(text[start - 1]) == cls) --start;
  while (end < text.size() && ClassOf(text[end]) == cls) ++end;
  return {FromParaOffset(first, last, static_cast<int>(start)), FromParaOffset(first, last, static_cast<int>(end))};
}

// Expects start before end in document order; a reversed range gives an empty string.
QString TRVEditor::GetText(TRVPosition start, TRVPosition end) const {
  QString out;
  if (!start.IsValid() || !end.IsValid() || data_.Count() == 0) return out;
  for (int k = start.ItemNo; k <= end.ItemNo && k < data_.Count(); ++k) {
    // The break is added before the empty-range test below, so empty paragraphs still give their
    // line.
    if (k > start.ItemNo && data_.IsParaStart(k)) out += QLatin1Char('\n');
    const TCustomRVItemInfo* item = data_.GetItem(k);
    const int from = k == start.ItemNo ? start.Offset : 0;
    const int to = k == end.ItemNo ? end.Offset : ItemLength(k);
    if (from >= to) continue;
    if (const auto* t = dynamic_cast<const TRVTextItemInfo*>(item)) {
      out += t->Text.mid(from, to - from);
    } else if (item->StyleNo == rvsTab) {
      // Other non-text items add nothing, so offsets in this result need not agree with those of
      // ParagraphText.
      out += QLatin1Char('\t');
    }
  }
  return out;
}

QString TRVEditor::GetSelText() const {
  const auto [start, end] = Selection();
  return GetText(start, end);
}

// Starts at the selection's far end in the search direction, which lets repeated calls step from
// match to match. It stops at the document's end or start without wrapping, and a failed search
// leaves the selection alone.
bool TRVEditor::SearchText(const QString& what, SearchOptions options) {
  if (what.isEmpty() || data_.Count() == 0) return false;
  const Qt::CaseSensitivity cs = options.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  const auto [selStart, selEnd] = HasSelection() ? Selection() : std::pair{caret_, caret_};
  const TRVPosition from = options.Down ? selEnd : selStart;
  if (!from.IsValid()) return false;
  const qsizetype length = what.size();
  const auto whole = [&](const QString& text, qsizetype at) {
    return !options.WholeWord || (!IsWordChar(text, at - 1) && !IsWordChar(text, at + length));
  };
  int first = data_.GetFirstParaItem(from.ItemNo);
  qsizetype offset = ParaOffset(first, from);
  while (first >= 0 && first < data_.Count()) {
    const int last = data_.GetLastParaItem(first);
    const QString text = ParagraphText(first, last);
    if (options.Down) {
      // After a rejected match the search moves on by one character, not by the match's length, so
      // overlapping candidates are tried too.
      for (qsizetype at = text.indexOf(what, offset, cs); at >= 0; at = text.indexOf(what, at + 1, cs)) {
        if (!whole(text, at)) continue;
        SetSelection(FromParaOffset(first, last, static_cast<int>(at)),
                     FromParaOffset(first, last, static_cast<int>(at + length)));
        return true;
      }
      first = last + 1;
      offset = 0;
    } else {
      // An upward match must end at or before the offset: offset 9 and length 3 give a last start
      // of 6. An offset of -1 stands for the whole paragraph.
      const qsizetype start = offset < 0 ? text.size() - length : offset - length;
      // Qt counts a negative start from the end of the string, so both a paragraph too short for
      // the match and a rejected match at 0 must end the loop here, or it would begin again from
      // the end.
      for (qsizetype at = start < 0 ? -1 : text.lastIndexOf(what, start, cs); at >= 0;
           at = at == 0 ? -1 : text.lastIndexOf(what, at - 1, cs)) {
        if (!whole(text, at)) continue;
        // Searching up leaves the caret at the match's start, so the next search goes on before it.
        SetSelection(FromParaOffset(first, last, static_cast<int>(at + length)),
                     FromParaOffset(first, last, static_cast<int>(at)));
        return true;
      }
      first = first > 0 ? data_.GetFirstParaItem(first - 1) : -1;
      offset = -1;
    }
  }
  return false;
}

}  // namespace richdoc
