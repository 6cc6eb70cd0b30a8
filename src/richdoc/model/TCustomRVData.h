#pragma once
// A list of items forming paragraphs: the main document and every table cell. An item
// without rvioSameAsPrev starts a paragraph; all items of a paragraph share its ParaNo.

#include <QHash>
#include <QImage>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Colors.h"
#include "richdoc/model/RVControlItem.h"
#include "richdoc/model/TCustomRVItemInfo.h"

namespace richdoc {

class TRVStyle;
class TRVImageList;
class TRVTextItemInfo;

class TCustomRVData {
 public:
  explicit TCustomRVData(TRVStyle* style) : style_(style) {}
  virtual ~TCustomRVData();
  TCustomRVData(const TCustomRVData&) = delete;
  TCustomRVData& operator=(const TCustomRVData&) = delete;

  TRVStyle* GetRVStyle() const { return style_; }

  // ---- reading ----
  int Count() const { return static_cast<int>(items_.size()); }
  int GetItemCount() const { return Count(); }
  TCustomRVItemInfo* GetItem(int itemNo) const;
  int GetItemStyle(int itemNo) const { return GetItem(itemNo)->StyleNo; }
  // The paragraph style of the paragraph holding the item.
  int GetItemPara(int itemNo) const;
  // The text of a text item; the name of any other item.
  QString GetItemText(int itemNo) const;
  // The text in the code page of its style's character set (non-Unicode text items).
  std::string GetItemTextA(int itemNo) const;
  TRVTag GetItemTag(int itemNo) const { return GetItem(itemNo)->Tag; }
  bool IsParaStart(int itemNo) const;
  bool IsFromNewLine(int itemNo) const;
  int GetFirstParaItem(int itemNo) const;
  int GetLastParaItem(int itemNo) const;

  // ---- building (paraNo -1 continues the current paragraph) ----
  virtual void Clear();
  void AddNL(const QString& text, int styleNo, int paraNo);
  // Text in the code page of the style's character set.
  void AddNLA(const std::string& text, int styleNo, int paraNo);
  void AddTab(int textStyleNo, int paraNo);
  void AddBreak(int width = 1, TRVBreakStyle style = rvbsLine, graphics::TColor color = graphics::clNone);
  void AddPictureEx(const QString& name, QImage image, int paraNo, TRVVAlign align = rvvaBaseline);
  void AddHotPicture(const QString& name, QImage image, int paraNo, TRVVAlign align = rvvaBaseline);
  void AddBulletEx(const QString& name, int imageIndex, const TRVImageList* imageList, int paraNo);
  void AddHotspotEx(const QString& name, int imageIndex, int hotImageIndex, const TRVImageList* imageList,
                    int paraNo);
  void AddControlEx(const QString& name, TRVControl control, int paraNo, TRVVAlign align = rvvaBaseline);
  // Appends an item; item->ParaNo of -1 continues the current paragraph (a full-width item
  // and the item after one always start their own).
  TCustomRVItemInfo* AddItem(const QString& name, std::unique_ptr<TCustomRVItemInfo> item);
  // Inserts before index (Count() appends). A text item's text is taken from text; any other
  // item keeps text as its name.
  TCustomRVItemInfo* InsertItem(int index, const QString& text, std::unique_ptr<TCustomRVItemInfo> item);
  void InsertObject(int index, const QString& text, std::unique_ptr<TCustomRVItemInfo> item) {
    InsertItem(index, text, std::move(item));
  }
  void AddObject(const QString& text, std::unique_ptr<TCustomRVItemInfo> item) {
    InsertItem(Count(), text, std::move(item));
  }
  std::unique_ptr<TCustomRVItemInfo> RemoveItem(int itemNo);

  // ---- changing items (each marks the item's paragraph for layout) ----
  void SetItemText(int itemNo, const QString& text);
  void SetItemTag(int itemNo, const TRVTag& tag);
  void SetItemExtraIntProperty(int itemNo, TRVExtraItemIntProperty prop, int value);
  // Call after changing an item's fields directly.
  void ItemChanged(int itemNo);

  // ---- checkpoints ----
  void SetCheckpointInfo(int itemNo, const TRVTag& tag, const QString& name, bool raiseEvent);
  void RemoveCheckpoint(int itemNo);
  const TRVCheckpointData* GetCheckpoint(int itemNo) const { return GetItem(itemNo)->Checkpoint.get(); }
  // Item numbers that carry checkpoints, in document order.
  std::vector<int> CheckpointItems() const;

  // ---- operations the file readers call ----
  int GetItemNo(const TCustomRVItemInfo* item) const;
  // A new, empty item of the kind a style number names (a text item for 0 and above).
  std::unique_ptr<TCustomRVItemInfo> CreateRichDocItem(int styleNo) const;
  // Without an owner that handles hyperlinks: a bullet read as a link becomes a hot spot and
  // a picture a hypertext picture; tag and name stay as they are.
  void ReadHyperlink(const QString& target, const QString& extras, int& styleNo, TRVTag& tag, QString& name) const;
  // Places the first item of a read at index (a load appends it). Returns false to refuse.
  bool InsertFirstRVFItem(int& index, QString& text, std::unique_ptr<TCustomRVItemInfo>& item, bool editFlag,
                          bool& fullReformat, int& newListNo);
  // Merges neighbouring text items of one style, paragraph line, tag and hint in [first, last]
  // into one, as a load does after reading runs of text.
  void MassSimpleConcate(int first, int last);

  // ---- helpers other parts rely on ----
  // With SpacesInTab > 0, each tab character becomes that many blanks; otherwise unchanged.
  QString ReplaceTabs(const QString& text, int styleNo, bool unicode) const;
  // Numbers the list markers of this data and of the table cells in it, in document order
  // (cells row by row). Each list style counts per level: a marker continues its level's
  // count, or starts at its own StartFrom when Reset is set, or at the level's StartFrom
  // when the level has not counted yet; a marker starts the levels below it again where they
  // have rvloLevelReset. Layout runs this first, so changes only need to mark their items.
  void RecalcMarkers();
  // The marker's list style or level changed: its numbering is due again.
  void RecalcMarker(int itemNo, bool) { ItemChanged(itemNo); }
  // Called after a reader placed an item; numbering is recomputed by RecalcMarkers before
  // every layout, so nothing is kept per item.
  void AddMarkerInList(int) {}

  // ---- lists (the editor puts paragraphs into lists: TRVEditor::ApplyListStyle) ----
  // The marker that starts the paragraph of itemNo, or -1.
  int GetParaMarker(int itemNo) const;
  int GetDefaultCodePage() const { return 1252; }

  // What is wrong with the item list, as deep as tables nest, or an empty string: style
  // numbers the style sheet has, one paragraph style per paragraph, a full-width item (a break,
  // a table) and an empty text item alone in their paragraphs (the text may follow its list marker), a list marker only at a
  // paragraph's start, no table without cells. Editing keeps all of this; tests check it.
  QString ConsistencyFault() const;

  // Moves every item of source (with its name) to the end of this data; source is empty
  // afterwards.
  void DrainFrom(TCustomRVData& source);

  // Bumped by every change to the item list or an item; a change inside a table cell
  // bumps the table item and the data holding it as well.
  std::uint64_t Revision() const { return revision_; }
  // The item this data belongs to (a table, for its cells) and the data holding that item.
  void SetOwner(TCustomRVItemInfo* ownerItem, TCustomRVData* ownerData) {
    ownerItem_ = ownerItem;
    ownerData_ = ownerData;
  }
  TCustomRVItemInfo* OwnerItem() const { return ownerItem_; }
  TCustomRVData* OwnerData() const { return ownerData_; }

 protected:
  void Changed();

 private:
  TRVTextItemInfo* NewTextItem(int styleNo, const QString& text);
  void PlaceInParagraph(TCustomRVItemInfo& item, int paraNo);

  TRVStyle* style_;
  std::vector<std::unique_ptr<TCustomRVItemInfo>> items_;
  QHash<const TCustomRVItemInfo*, QString> names_;  // names of non-text items
  std::uint64_t revision_ = NextRevision();
  TCustomRVItemInfo* ownerItem_ = nullptr;
  TCustomRVData* ownerData_ = nullptr;
};

}  // namespace richdoc
