/*
 * Maps the style-sheet structures to and from named record fields through one set of templates. A
 * caller builds a FieldWriter or FieldReader over a single Record and passes it, with a structure,
 * to a Fields function; the same sequence of calls then adds fields or looks them up by key. Both
 * the visitor and the structure are template parameters, so the writer can take a const structure
 * where the reader takes a mutable one. The keys are part of the stored format: renaming one makes
 * existing files lose that value on reading.
 */
#pragma once
// The fields of each RVF record, listed once for both directions: a Fields function takes
// a visitor that either writes every field into a record (RVFWriter) or reads each one back
// when present (RVFReader). A field missing from a record keeps the value it had, so a file
// written before a field existed still reads.

#include <QString>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "richdoc/files/RVFRecords.h"
#include "richdoc/model/TFontInfo.h"
#include "richdoc/model/TParaInfo.h"
#include "richdoc/model/TRVListInfo.h"

namespace richdoc::rvf {

class FieldWriter {
 public:
  explicit FieldWriter(Record& record) : r_(record) {}
  template <class T>
  void operator()(const char* key, const T& value) {
    // Strings get their own field kind; other types are cast to a 64-bit integer, so a bool is
    // stored as 0 or 1.
    if constexpr (std::is_same_v<T, QString>) {
      r_.AddString(key, value);
    } else {
      r_.AddInt(key, static_cast<std::int64_t>(value));
    }
  }
  // Enumerations carry their largest value so the reader can refuse others.
  template <class E>
  void Enum(const char* key, const E& value, E) {
    // The unnamed third argument is unused here; it lets one Enum call compile against both
    // visitors.
    r_.AddInt(key, static_cast<std::int64_t>(value));
  }

 private:
  Record& r_;
};

// Reads fields by name; a field of the wrong type or an enumeration out of range throws
// FormatError.
class FieldReader {
 public:
  explicit FieldReader(const Record& record) : r_(record) {}
  template <class T>
  void operator()(const char* key, T& value) {
    const Field* f = r_.Find(key);
    if (!f) return;
    if constexpr (std::is_same_v<T, QString>) {
      // Null stands for a null string. The integer branches insist on Int and refuse it.
      if (f->Kind == Field::Null) {
        value = QString();
      } else {
        Expect(*f, Field::Str);
        value = f->S;
      }
    } else if constexpr (std::is_same_v<T, bool>) {
      Expect(*f, Field::Int);
      // Any nonzero number is true, so a stored 2 reads as true instead of failing a range test.
      value = f->I != 0;
    } else {
      Expect(*f, Field::Int);
      using Limits = std::numeric_limits<T>;
      // Compared in 64 bits before the narrowing cast: for a 32-bit int, 3000000000 is refused
      // instead of wrapping to a negative number.
      if (f->I < static_cast<std::int64_t>(Limits::min()) || f->I > static_cast<std::int64_t>(Limits::max())) Bad(*f);
      value = static_cast<T>(f->I);
    }
  }
  template <class E>
  void Enum(const char* key, E& value, E maxValue) {
    const Field* f = r_.Find(key);
    if (!f) return;
    Expect(*f, Field::Int);
    // The largest value itself is accepted: with a maxValue of 3, 0 to 3 pass while -1 and 4
    // throw.
    if (f->I < 0 || f->I > static_cast<std::int64_t>(maxValue)) Bad(*f);
    value = static_cast<E>(f->I);
  }

 private:
  void Expect(const Field& f, Field::Type type) const {
    if (f.Kind != type) Bad(f);
  }
  [[noreturn]] void Bad(const Field& f) const {
    throw FormatError{QStringLiteral("record %1 (%2): bad value of field \"%3\"")
                          .arg(QString::fromStdString(r_.Name))
                          .arg(r_.Line)
                          .arg(QString::fromStdString(f.Key))};
  }
  const Record& r_;
};

template <class V, class F>
void TextStyleFields(V& v, F& f) {
  v("name", f.StyleName);
  v("font", f.FontName);
  v("size", f.Size);
  v("color", f.Color);
  v("back", f.BackColor);
  v("hover", f.HoverColor);
  v("hoverback", f.HoverBackColor);
  v("style", f.Style);
  v("styleex", f.StyleEx);
  v("protect", f.Protection);
  v("vshift", f.VShift);
  v("charset", f.Charset);
  v("unicode", f.Unicode);
  v("jump", f.Jump);
  v("scale", f.CharScale);
  v("spacing", f.CharSpacing);
  v("next", f.NextStyleNo);
  v("standard", f.Standard);
}

template <class V, class R>
void RectFields(V& v, const char* prefix, R& r) {
  // With the prefix "bvis_" the keys are bvis_l, bvis_t, bvis_r and bvis_b. Each is a temporary
  // string, so its pointer is good only during that one call.
  const std::string p(prefix);
  v((p + "l").c_str(), r.Left);
  v((p + "t").c_str(), r.Top);
  v((p + "r").c_str(), r.Right);
  v((p + "b").c_str(), r.Bottom);
}

// Tab stops are not among these fields; the reader takes them from the tab records that follow the
// style.
template <class V, class P>
void ParaStyleFields(V& v, P& p) {
  v("name", p.StyleName);
  v("first", p.FirstIndent);
  v("left", p.LeftIndent);
  v("right", p.RightIndent);
  v("before", p.SpaceBefore);
  v("after", p.SpaceAfter);
  // The last argument is the highest value the reader accepts; an enumerator added after it needs
  // this call changed, or files using it are refused.
  v.Enum("align", p.Alignment, rvaJustify);
  v("spacing", p.LineSpacing);
  v.Enum("spacingtype", p.LineSpacingType, rvlsSpaceBetween);
  v.Enum("border", p.Border.Style, rvbOutset);
  v("borderw", p.Border.Width);
  v("borderiw", p.Border.InternalWidth);
  v("bordercolor", p.Border.Color);
  RectFields(v, "bvis_", p.Border.VisibleBorders);
  RectFields(v, "boff_", p.Border.BorderOffsets);
  v("bgcolor", p.Background.Color);
  RectFields(v, "bgoff_", p.Background.BorderOffsets);
  v("options", p.Options);
  v("next", p.NextParaNo);
  v("standard", p.Standard);
  v("outline", p.OutlineLevel);
  v("printminline", p.PrintedMinLineHeight);
}

template <class V, class T>
void TabFields(V& v, T& t) {
  v("pos", t.Position);
  v.Enum("align", t.Align, rvtaCenter);
  v("leader", t.Leader);
}

template <class V, class L>
void ListStyleFields(V& v, L& l) {
  v("name", l.StyleName);
  v("id", l.ListID);
  v("standard", l.Standard);
}

// SameList in the reader also compares list levels through this function, so a field added here
// takes part in matching styles on insertion.
template <class V, class L>
void ListLevelFields(V& v, L& l) {
  v.Enum("type", l.ListType, rvlstUnicodeBullet);
  v("start", l.StartFrom);
  v("format", l.FormatString);
  v("formatw", l.FormatStringW);
  v("left", l.LeftIndent);
  v("first", l.FirstIndent);
  v("marker", l.MarkerIndent);
  v.Enum("markeralign", l.MarkerAlignment, rvmaCenter);
  v("font", l.Font.Name);
  v("fontsize", l.Font.Size);
  v("fontstyle", l.Font.Style);
  v("fontcolor", l.Font.Color);
  v("fontcharset", l.Font.Charset);
  v("options", l.Options);
  v("image", l.ImageIndex);
}

}  // namespace richdoc::rvf
