#pragma once
// The base of every document item. An item knows its kind (StyleNo), its paragraph style,
// its options, tag, hint and checkpoint, and how to measure and paint itself; text items
// are measured by the line breaker instead, since their size depends on where lines break.

#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>

#include "richdoc/model/RVTypes.h"

class QPainter;

namespace richdoc {

class TRVStyle;
class TCustomRVData;

// An item tag: a string, or none (a null QString).
using TRVTag = QString;

struct TRVCheckpointData {
  QString Name;
  TRVTag Tag;
  bool RaiseEvent = false;
};

// What a non-text item occupies on its line: Ascent pixels above the baseline, the rest
// below it.
struct TRVItemSize {
  int Width = 0;
  int Height = 0;
  int Ascent = 0;
};

// Everything an item may look at while measuring or painting.
struct TRVItemContext {
  const TRVStyle& Style;
  bool Antialias = true;
  int MaxWidth = 0;  // the width of the text area while laying out; 0: no limit
  bool Hot = false;  // painting a hyperlink under the mouse (hot spots show their hot image)
};

enum TRVItemBoolProperty { rvbpFullWidth };
enum TRVExtraItemIntProperty { rvepResizable };

class TCustomRVItemInfo {
 public:
  explicit TCustomRVItemInfo(int styleNo) : StyleNo(styleNo) {}
  virtual ~TCustomRVItemInfo() = default;
  TCustomRVItemInfo(const TCustomRVItemInfo&) = delete;
  TCustomRVItemInfo& operator=(const TCustomRVItemInfo&) = delete;

  int StyleNo;
  int ParaNo = 0;
  std::uint32_t ItemOptions = 0;  // TRVItemOption bits
  TRVTag Tag;
  QString Hint;
  std::unique_ptr<TRVCheckpointData> Checkpoint;

  bool SameAsPrev() const { return (ItemOptions & rvioSameAsPrev) != 0; }
  bool BR() const { return (ItemOptions & rvioBR) != 0; }
  bool PageBreakBefore() const { return (ItemOptions & rvioPageBreakBefore) != 0; }
  void SetSameAsPrev(bool on) { SetOption(rvioSameAsPrev, on); }
  void SetBR(bool on) { SetOption(rvioBR, on); }
  void SetPageBreakBefore(bool on) { SetOption(rvioPageBreakBefore, on); }

  bool IsText() const { return StyleNo >= 0; }
  // Items that fill a whole line of their own (breaks, tables).
  virtual bool GetBoolValue(TRVItemBoolProperty prop) const;
  virtual int GetExtraIntProperty(TRVExtraItemIntProperty) const { return 0; }
  virtual void SetExtraIntProperty(TRVExtraItemIntProperty, int) {}

  virtual TRVItemSize Measure(const TRVItemContext& ctx) const;
  // box is the item's rectangle in the painter's coordinates; baseline the line's baseline.
  virtual void Paint(QPainter& painter, const QRect& box, int baseline, const TRVItemContext& ctx) const;
  // Vertical alignment for inline objects.
  virtual TRVVAlign VAlign() const { return rvvaBaseline; }

  // Called when the item is placed into a data (and with null when it leaves it), so an
  // item with documents of its own (a table) can tell them whom a change concerns.
  virtual void AttachTo(TCustomRVData*) {}

  // Bumped by every change that can alter this item's layout; the layout compares it.
  std::uint64_t Revision() const { return revision_; }
  void Touch();

 private:
  void SetOption(TRVItemOption option, bool on) {
    ItemOptions = on ? (ItemOptions | option) : (ItemOptions & ~static_cast<std::uint32_t>(option));
  }
  std::uint64_t revision_ = 0;
};

// Allocates distinct revision numbers for items and documents.
std::uint64_t NextRevision();

}  // namespace richdoc
