// lumentile-cli dump: loads a document and prints its style sheet and items as JSON, so
// tests and reviewers can see exactly what a file became. Field names are stable.

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "cli/CliCommand.h"
#include "cli/CliDocument.h"
#include "richdoc/model/RVControlItem.h"
#include "richdoc/model/RVMarkerItem.h"
#include "richdoc/model/RVPictureItems.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/model/RVTextItems.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVListInfo.h"
#include "richdoc/model/TRVStyle.h"

namespace cli {
namespace {

// Loads one document and prints it as a single JSON object: the load result, the text, paragraph
// and list styles, then the items. RunDump loads the file, refreshes the list markers and lets
// WriteDocument build the text in memory before printing it. The Write functions share one
// JsonWriter, whose depth and comma state link their output, so their calls must nest properly.
// WriteItems, WriteItem, WriteTable and WriteCell call each other in a circle, which is how tables
// inside table cells are followed to whatever depth they have.
constexpr const char* kUsage =
    "Usage: lumentile-cli dump FILE\n\n"
    "Loads FILE (RTF, RVF, or else text, told by its first bytes; - reads standard input) into\n"
    "a document with the start-up style sheet and\n"
    "prints the document as JSON on stdout: \"result\" (the RTF reader's result code),\n"
    "\"textStyles\", \"paraStyles\", \"listStyles\" and \"items\". A table is an item of kind \"table\"\n"
    "with \"rowCount\", \"colCount\", its drawing properties and \"rows\": per row its cells in column\n"
    "order, each {\"row\", \"col\", \"rowSpan\", \"colSpan\", ..., \"items\"}, or null where a merged\n"
    "cell covers the position. A list marker (kind \"marker\") shows its list style (\"listNo\"),\n"
    "\"level\" and \"markerText\". Breaks show \"breakWidth\", \"breakStyle\", \"breakColor\"; bullets\n"
    "and hot spots \"imageIndex\" (and \"hotImageIndex\"); controls \"className\", \"caption\",\n"
    "\"controlWidth\", \"controlHeight\"; pictures and controls \"vAlign\"; an item with a\n"
    "checkpoint \"checkpoint\": {\"name\", \"tag\", \"raiseEvent\"}.\n"
    "Colours are 32-bit values 0x00BBGGRR written as \"0xXXXXXXXX\" (0x1FFFFFFF: none).\n"
    "A failed load prints what was read, one line on stderr and exits with 1.\n";

// Writes JSON with two-space indentation; commas are placed by the writer.
class JsonWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}

  void BeginObject(const char* key = nullptr) { Open(key, '{'); }
  void EndObject() { Close('}'); }
  void BeginArray(const char* key = nullptr) { Open(key, '['); }
  void EndArray() { Close(']'); }
  // A null key writes a bare null as an array element, which WriteTable uses for covered
  // positions.
  void Null(const char* key) { Key(key) << "null"; }
  void Bool(const char* key, bool value) { Key(key) << (value ? "true" : "false"); }
  void Int(const char* key, long long value) { Key(key) << value; }
  void String(const char* key, const std::string& value) { WriteString(Key(key), value); }
  // Needed for literals: a const char* could otherwise convert to either std::string or QString,
  // and the call would be ambiguous. The pointer must not be null.
  void String(const char* key, const char* value) { String(key, std::string(value)); }
  // toStdString gives UTF-8, and a null QString becomes an empty string. Callers that must tell
  // null from empty test isNull first and call Null.
  void String(const char* key, const QString& value) { String(key, value.toStdString()); }
  void Color(const char* key, graphics::TColor color) {
    // The text takes 2 characters for 0x, 8 digits and the terminator, 11 in all. Pure red, 255,
    // comes out as 0x000000FF, because red is the low byte.
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(color));
    String(key, std::string(text));
  }
  void StringElement(const std::string& value) { WriteString(Key(nullptr), value); }

 private:
  // Starts a member or element: a comma if something precedes it at this level, a new line, the
  // indentation and the key if there is one. The value is left to the caller, who must write
  // exactly one to the returned stream, since needComma_ already counts it as written.
  std::ostream& Key(const char* key) {
    if (needComma_) out_ << ',';
    out_ << '\n' << std::string(depth_ * 2, ' ');
    if (key) {
      WriteString(out_, key);
      out_ << ": ";
    }
    needComma_ = true;
    return out_;
  }
  void Open(const char* key, char bracket) {
    // The root bracket skips Key, which would put an empty line before it.
    if (depth_ == 0 && !key && !started_) {
      out_ << bracket;
    } else {
      Key(key) << bracket;
    }
    started_ = true;
    ++depth_;
    // The first entry inside the new bracket takes no comma.
    needComma_ = false;
  }
  void Close(char bracket) {
    // Lowered before indenting, so the closing bracket lines up with the line that opened it. An
    // empty array therefore closes on its own line, which is still valid JSON.
    --depth_;
    out_ << '\n' << std::string(depth_ * 2, ' ') << bracket;
    // Whatever the bracket belonged to is now a finished entry of the enclosing level, so the next
    // one there needs a comma, even if this object or array was empty.
    needComma_ = true;
    if (depth_ == 0) out_ << '\n';
  }
  static void WriteString(std::ostream& out, const std::string& value) {
    out << '"';
    for (const char c : value) {
      // Where char is signed, the UTF-8 byte 0xC3 is negative and would pass the test for control
      // characters below. The unsigned copy prevents that.
      const auto u = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        out << '\\' << c;
      } else if (u < 0x20) {
        char esc[8];
        std::snprintf(esc, sizeof esc, "\\u%04x", u);
        out << esc;
      } else {
        out << c;
      }
    }
    out << '"';
  }

  std::ostream& out_;
  int depth_ = 0;
  bool needComma_ = false;
  bool started_ = false;
};

// Pairs one flag bit with the name printed for it, for use by Flags.
struct Named {
  std::uint32_t bit;
  const char* name;
};

constexpr Named kFontStyles[] = {{richdoc::fsBold, "fsBold"},
                                 {richdoc::fsItalic, "fsItalic"},
                                 {richdoc::fsUnderline, "fsUnderline"},
                                 {richdoc::fsStrikeOut, "fsStrikeOut"}};
constexpr Named kFontStylesEx[] = {{richdoc::rvfsOverline, "rvfsOverline"}, {richdoc::rvfsAllCaps, "rvfsAllCaps"},
                                {richdoc::rvfsSmallCaps, "rvfsSmallCaps"}};
constexpr Named kParaOptions[] = {{richdoc::rvpaoKeepLinesTogether, "rvpaoKeepLinesTogether"},
                                  {richdoc::rvpaoKeepWithNext, "rvpaoKeepWithNext"}};
constexpr Named kItemOptions[] = {{richdoc::rvioSameAsPrev, "rvioSameAsPrev"},
                                  {richdoc::rvioBR, "rvioBR"},
                                  {richdoc::rvioPageBreakBefore, "rvioPageBreakBefore"},
                                  {richdoc::rvioUnicode, "rvioUnicode"},
                                  {richdoc::rvioPageNumber, "rvioPageNumber"},
                                  {richdoc::rvioPageCount, "rvioPageCount"}};
// Here and in the other plain name arrays, the enumeration value is the index. The order must
// follow the enumeration, and a new value needs its name at the same position before a document
// can hold it.
constexpr const char* kAlignments[] = {"rvaLeft", "rvaRight", "rvaCenter", "rvaJustify"};
constexpr const char* kBorderStyles[] = {"rvbNone", "rvbSingle", "rvbDouble", "rvbTriple", "rvbThickInside",
                                         "rvbThickOutside", "rvbWavy", "rvbEmboss", "rvbEngrave",
                                         "rvbInset", "rvbOutset"};
constexpr const char* kTabAligns[] = {"rvtaLeft", "rvtaRight", "rvtaCenter"};
constexpr const char* kLineSpacingTypes[] = {"rvlsPercent", "rvlsSpaceBetween"};

// Writes the set bits as an array of names, in the order of the table and not of the bits. Bold
// with underline gives fsBold, fsUnderline; no bits give an empty array, so the key is present
// either way. A bit without an entry in names is left out silently, so a new flag must be added to
// its table to show up. N is deduced from the array, so callers pass no length.
template <std::size_t N>
void Flags(JsonWriter& json, const char* key, std::uint32_t bits, const Named (&names)[N]) {
  json.BeginArray(key);
  for (const Named& n : names) {
    if (bits & n.bit) json.StringElement(n.name);
  }
  json.EndArray();
}

// Text items carry a style number from 0 up, and the other kinds are told apart by negative
// constants. The names are part of the output format that callers of dump may rely on, and a
// number without a case still gives a printable unknown.
const char* ItemKind(int styleNo) {
  if (styleNo >= 0) return "text";
  switch (styleNo) {
    case richdoc::rvsBreak: return "break";
    case richdoc::rvsPicture: return "picture";
    case richdoc::rvsHotspot: return "hotspot";
    case richdoc::rvsComponent: return "control";
    case richdoc::rvsBullet: return "bullet";
    case richdoc::rvsHotPicture: return "hotpicture";
    case richdoc::rvsListMarker: return "marker";
    case richdoc::rvsTab: return "tab";
    case richdoc::rvsTable: return "table";
    default: return "unknown";
  }
}

// Writes one element of the textStyles array. The index is the style's position in TextStyles and
// is printed so that a reader need not count elements.
void WriteTextStyle(JsonWriter& json, int index, const richdoc::TFontInfo& f) {
  json.BeginObject();
  json.Int("index", index);
  json.String("styleName", f.StyleName);
  json.String("fontName", f.FontName);
  json.Int("size", f.Size);
  json.Color("color", f.Color);
  json.Color("backColor", f.BackColor);
  Flags(json, "style", f.Style, kFontStyles);
  Flags(json, "styleEx", f.StyleEx, kFontStylesEx);
  json.Int("vShift", f.VShift);
  json.Int("charset", f.Charset);
  json.Bool("unicode", f.Unicode);
  json.Bool("jump", f.Jump);
  json.Int("charScale", f.CharScale);
  json.Int("charSpacing", f.CharSpacing);
  json.Bool("standard", f.Standard);
  json.EndObject();
}

// Expects an enclosing object, since it passes key on; the four sides become a nested object.
void WriteRect(JsonWriter& json, const char* key, const richdoc::TRVRect& r) {
  json.BeginObject(key);
  json.Int("left", r.Left);
  json.Int("top", r.Top);
  json.Int("right", r.Right);
  json.Int("bottom", r.Bottom);
  json.EndObject();
}

void WriteParaStyle(JsonWriter& json, int index, const richdoc::TParaInfo& p) {
  json.BeginObject();
  json.Int("index", index);
  json.String("styleName", p.StyleName);
  // The arrays indexed in this function have no bounds check, so the style must hold enumeration
  // values that have a name.
  json.String("alignment", kAlignments[p.Alignment]);
  json.Int("firstIndent", p.FirstIndent);
  json.Int("leftIndent", p.LeftIndent);
  json.Int("rightIndent", p.RightIndent);
  json.Int("spaceBefore", p.SpaceBefore);
  json.Int("spaceAfter", p.SpaceAfter);
  json.Int("lineSpacing", p.LineSpacing);
  json.String("lineSpacingType", kLineSpacingTypes[p.LineSpacingType]);
  json.BeginObject("border");
  json.String("style", kBorderStyles[p.Border.Style]);
  json.Int("width", p.Border.Width);
  json.Int("internalWidth", p.Border.InternalWidth);
  json.Color("color", p.Border.Color);
  // The sides that are drawn are listed apart from borderOffsets, so a hidden side still shows the
  // offset stored for it.
  json.BeginObject("visibleBorders");
  json.Bool("left", p.Border.VisibleBorders.Left);
  json.Bool("top", p.Border.VisibleBorders.Top);
  json.Bool("right", p.Border.VisibleBorders.Right);
  json.Bool("bottom", p.Border.VisibleBorders.Bottom);
  json.EndObject();
  WriteRect(json, "borderOffsets", p.Border.BorderOffsets);
  json.EndObject();
  json.BeginObject("background");
  json.Color("color", p.Background.Color);
  json.EndObject();
  json.BeginArray("tabs");
  // Tabs appear in the order in which the style stores them; nothing is sorted here.
  for (const richdoc::TRVTabInfo& t : p.Tabs) {
    json.BeginObject();
    json.Int("position", t.Position);
    json.String("align", kTabAligns[t.Align]);
    json.String("leader", t.Leader);
    json.EndObject();
  }
  json.EndArray();
  Flags(json, "options", p.Options, kParaOptions);
  json.Bool("standard", p.Standard);
  json.EndObject();
}

constexpr const char* kListTypes[] = {"rvlstBullet",      "rvlstPicture",     "rvlstImageList",
                                      "rvlstDecimal",     "rvlstLowerAlpha",  "rvlstUpperAlpha",
                                      "rvlstLowerRoman",  "rvlstUpperRoman",  "rvlstImageListCounter",
                                      "rvlstUnicodeBullet"};
constexpr const char* kMarkerAlignments[] = {"rvmaLeft", "rvmaRight", "rvmaCenter"};
constexpr Named kListLevelOptions[] = {{richdoc::rvloContinuous, "rvloContinuous"},
                                       {richdoc::rvloLevelReset, "rvloLevelReset"},
                                       {richdoc::rvloLegalStyleNumbering, "rvloLegalStyleNumbering"}};

// Prints the same fields for a level whatever its list type, so imageIndex appears on a decimal
// level too and the shape of the output does not depend on listType.
void WriteListLevel(JsonWriter& json, const richdoc::TRVListLevel& level) {
  json.BeginObject();
  json.String("listType", kListTypes[level.ListType]);
  json.Int("startFrom", level.StartFrom);
  // Both format strings are printed, since a level holds them as separate fields and either may be
  // set.
  json.String("formatString", level.FormatString);
  json.String("formatStringW", level.FormatStringW);
  json.Int("leftIndent", level.LeftIndent);
  json.Int("firstIndent", level.FirstIndent);
  json.Int("markerIndent", level.MarkerIndent);
  json.String("markerAlignment", kMarkerAlignments[level.MarkerAlignment]);
  json.BeginObject("font");
  json.String("name", level.Font.Name);
  json.Int("size", level.Font.Size);
  Flags(json, "style", level.Font.Style, kFontStyles);
  json.Color("color", level.Font.Color);
  json.Int("charset", level.Font.Charset);
  json.EndObject();
  Flags(json, "options", level.Options, kListLevelOptions);
  json.Int("imageIndex", level.ImageIndex);
  json.EndObject();
}

void WriteListStyle(JsonWriter& json, int index, const richdoc::TRVListInfo& l) {
  json.BeginObject();
  json.Int("index", index);
  json.String("styleName", l.StyleName);
  json.Int("listID", l.ListID);
  json.BeginArray("levels");
  // Levels carry no index of their own in the output; a level's number is its position in this
  // array, counted from 0.
  for (const richdoc::TRVListLevel& level : l.Levels) WriteListLevel(json, level);
  json.EndArray();
  json.Bool("standard", l.Standard);
  json.EndObject();
}

// Declared ahead because WriteCell needs it, while its definition needs WriteItem, which reaches
// WriteCell through WriteTable.
void WriteItems(JsonWriter& json, const richdoc::TCustomRVData& data);

constexpr const char* kTableBorderStyles[] = {"rvtbRaised", "rvtbLowered", "rvtbColor", "rvtbRaisedColor",
                                              "rvtbLoweredColor"};
constexpr const char* kCellVAligns[] = {"rvcTop", "rvcMiddle", "rvcBottom", "rvcVDefault"};
constexpr Named kTableOptions[] = {{richdoc::rvtoHideGridLines, "rvtoHideGridLines"}};

// The four flags are written as separate booleans, so a side that is off is shown as false instead
// of being absent.
void WriteSides(JsonWriter& json, const char* key, const richdoc::TRVBooleanRect& sides) {
  json.BeginObject(key);
  json.Bool("left", sides.Left);
  json.Bool("top", sides.Top);
  json.Bool("right", sides.Right);
  json.Bool("bottom", sides.Bottom);
  json.EndObject();
}

// Writes one cell as an object, including its contents. Row and col are the position of the cell's
// top left corner, and together with the spans they tell which null entries of the table belong to
// it.
void WriteCell(JsonWriter& json, int row, int col, const richdoc::TRVTableCellData& cell) {
  json.BeginObject();
  json.Int("row", row);
  json.Int("col", col);
  json.Int("rowSpan", cell.RowSpan);
  json.Int("colSpan", cell.ColSpan);
  json.Color("color", cell.Color);
  json.Color("borderColor", cell.BorderColor);
  json.Color("borderLightColor", cell.BorderLightColor);
  json.Int("bestWidth", cell.BestWidth);
  json.Int("bestHeight", cell.BestHeight);
  WriteSides(json, "visibleBorders", cell.VisibleBorders);
  // Four times -1 is treated as no padding of the cell's own, and the key is omitted. If one side
  // differs, the array holds the four values, including those still at -1.
  if (cell.Padding != std::array<int, 4>{-1, -1, -1, -1}) {
    json.BeginArray("padding");
    for (const int side : cell.Padding) json.Int(nullptr, side);
    json.EndArray();
  }
  json.String("vAlign", kCellVAligns[cell.VAlign]);
  // A cell is itself a TCustomRVData, so its contents go through the same code as the document's
  // and appear under the same key, items.
  WriteItems(json, cell);
  json.EndObject();
}

// A table: its properties, then "rows", each a list of its positions in column order, with
// null where a merged cell from above or the left covers the position.
void WriteTable(JsonWriter& json, const richdoc::TRVTableItemInfo& table) {
  json.Int("rowCount", table.RowCount());
  json.Int("colCount", table.ColCount());
  json.Int("bestWidth", table.BestWidth);
  json.Color("color", table.Color);
  json.String("borderStyle", kTableBorderStyles[table.BorderStyle]);
  json.String("cellBorderStyle", kTableBorderStyles[table.CellBorderStyle]);
  json.Color("borderColor", table.BorderColor);
  json.Color("borderLightColor", table.BorderLightColor);
  json.Color("cellBorderColor", table.CellBorderColor);
  json.Color("cellBorderLightColor", table.CellBorderLightColor);
  json.Int("borderWidth", table.BorderWidth);
  json.Int("cellBorderWidth", table.CellBorderWidth);
  json.Int("cellPadding", table.CellPadding);
  json.Int("cellVPadding", table.CellVPadding);
  json.Int("cellHSpacing", table.CellHSpacing);
  json.Int("cellVSpacing", table.CellVSpacing);
  json.Int("borderHSpacing", table.BorderHSpacing);
  json.Int("borderVSpacing", table.BorderVSpacing);
  json.Int("vRuleWidth", table.VRuleWidth);
  json.Int("hRuleWidth", table.HRuleWidth);
  json.Int("headingRowCount", table.HeadingRowCount);
  Flags(json, "tableOptions", table.Options, kTableOptions);
  json.BeginArray("rows");
  for (int r = 0; r < table.RowCount(); ++r) {
    json.BeginArray();
    // Runs over every column, covered or not, so a position in the array equals the column number.
    // In a table of 2 by 2 whose first row is merged, row 0 is one cell with colSpan 2 followed by
    // null, and row 1 is two cells.
    for (int c = 0; c < table.ColCount(); ++c) {
      if (const richdoc::TRVTableCellData* cell = table.GetCells(r, c)) {
        WriteCell(json, r, c, *cell);
      } else {
        json.Null(nullptr);
      }
    }
    json.EndArray();
  }
  json.EndArray();
}

constexpr const char* kVAligns[] = {"rvvaBaseline", "rvvaMiddle"};
constexpr const char* kBreakStyles[] = {"rvbsLine", "rvbsRectangle", "rvbs3d"};

// What the item properties dialog and the checkpoint dialog change, for the kinds that have
// it: a checkpoint, a break's width, style and colour, the images of bullets and hot spots,
// a control's class, caption, size and alignment, a picture's alignment.
void WriteItemProperties(JsonWriter& json, const richdoc::TCustomRVItemInfo& item) {
  if (const auto* br = dynamic_cast<const richdoc::TRVBreakItemInfo*>(&item)) {
    json.Int("breakWidth", br->LineWidth);
    json.String("breakStyle", kBreakStyles[br->BreakStyle]);
    json.Color("breakColor", br->Color);
  }
  if (const auto* bullet = dynamic_cast<const richdoc::TRVBulletItemInfo*>(&item)) {
    json.Int("imageIndex", bullet->ImageIndex);
    // Nested in the bullet test, so a hot spot shows both image indexes while a plain bullet shows
    // one.
    if (const auto* hotspot = dynamic_cast<const richdoc::TRVHotspotItemInfo*>(&item)) {
      json.Int("hotImageIndex", hotspot->HotImageIndex);
    }
  }
  if (const auto* control = dynamic_cast<const richdoc::TRVControlItemInfo*>(&item)) {
    json.String("className", control->Control.ClassName);
    json.String("caption", control->Control.Caption);
    json.Int("controlWidth", control->Control.Width);
    json.Int("controlHeight", control->Control.Height);
    json.Bool("resizable", control->Resizable);
  }
  // Limited to these two kinds, so other items have no vAlign key at all. The value indexes
  // kVAligns.
  if (dynamic_cast<const richdoc::TRVGraphicItemInfo*>(&item) || dynamic_cast<const richdoc::TRVControlItemInfo*>(&item)) {
    json.String("vAlign", kVAligns[item.VAlign()]);
  }
  // The key is missing, not null, for an item without a checkpoint.
  if (item.Checkpoint) {
    json.BeginObject("checkpoint");
    json.String("name", item.Checkpoint->Name);
    // A null tag and an empty one are different states, and the output keeps them apart as null
    // and "".
    if (item.Checkpoint->Tag.isNull()) {
      json.Null("tag");
    } else {
      json.String("tag", item.Checkpoint->Tag);
    }
    json.Bool("raiseEvent", item.Checkpoint->RaiseEvent);
    json.EndObject();
  }
}

// Writes the fields shared by the item kinds first, then those of the item's own class, found by
// dynamic_cast. The index i must be from 0 to below Count(), since the item pointer is used
// without a test.
void WriteItem(JsonWriter& json, const richdoc::TCustomRVData& data, int i) {
  const richdoc::TCustomRVItemInfo& item = *data.GetItem(i);
  json.BeginObject();
  json.Int("index", i);
  json.String("kind", ItemKind(item.StyleNo));
  json.Int("styleNo", item.StyleNo);
  json.Int("paraNo", item.ParaNo);
  Flags(json, "options", item.ItemOptions, kItemOptions);
  // The text is asked from the container by index, not read from the item itself.
  json.String("text", data.GetItemText(i));
  if (item.Tag.isNull()) {
    json.Null("tag");
  } else {
    json.String("tag", item.Tag);
  }
  json.String("hint", item.Hint);
  if (const auto* tab = dynamic_cast<const richdoc::TRVTabItemInfo*>(&item)) json.Int("textStyleNo", tab->TextStyleNo);
  if (const auto* marker = dynamic_cast<const richdoc::TRVMarkerItemInfo*>(&item)) {
    json.Int("listNo", marker->ListNo);
    json.Int("level", marker->Level);
    json.Int("startFrom", marker->StartFrom);
    json.Bool("reset", marker->Reset);
    json.Int("counter", marker->Counter);
    // The shown text depends on the list style, so the data must have a TRVStyle attached. The
    // numbering must also be current, which is why RunDump calls RecalcMarkers first.
    json.String("markerText", marker->GetShownText(*data.GetRVStyle()));
  }
  if (const auto* picture = dynamic_cast<const richdoc::TRVGraphicItemInfo*>(&item)) {
    // The picture's encoding as the document keeps it; "image" for plain pixels.
    const std::string format = picture->Graphic && !picture->Graphic->FormatName().empty()
                                   ? picture->Graphic->FormatName()
                                   : std::string("image");
    // Width and height are the size the item reports through DesiredSize, while imageWidth and
    // imageHeight further down are its stored fields; the two pairs may differ.
    const QSize size = picture->DesiredSize();
    json.String("format", format);
    json.Int("width", size.width());
    json.Int("height", size.height());
    json.Bool("valid", picture->Valid);
    json.Int("imageWidth", picture->ImageWidth);
    json.Int("imageHeight", picture->ImageHeight);
  }
  if (const auto* table = dynamic_cast<const richdoc::TRVTableItemInfo*>(&item)) WriteTable(json, *table);
  // Comes last, so a checkpoint, if there is one, ends the item's object, after the rows of a
  // table.
  WriteItemProperties(json, item);
  json.EndObject();
}

// Used for the document and for table cells alike. Without items it still writes an empty array,
// so readers can rely on the key.
void WriteItems(JsonWriter& json, const richdoc::TCustomRVData& data) {
  json.BeginArray("items");
  for (int i = 0; i < data.Count(); ++i) WriteItem(json, data, i);
  json.EndArray();
}

// Fixes the order of the top-level keys. The styles come before the items that refer to them by
// number, and each array follows the order of its collection, so the printed index matches the
// position.
void WriteDocument(std::ostream& out, const std::string& fileName, const LoadResult& loaded,
                   const richdoc::TRVStyle& style, const richdoc::TCustomRVData& data) {
  JsonWriter json(out);
  json.BeginObject();
  json.String("file", fileName);
  // The result code belongs to the RTF reader alone. For other formats both keys stay, with null,
  // so the object has the same keys for each file.
  if (loaded.isRtf) {
    json.String("result", rtf::ErrorCodeName(loaded.rtfCode));
    json.Int("resultCode", loaded.rtfCode);
  } else {
    json.Null("result");
    json.Null("resultCode");
  }
  json.BeginArray("textStyles");
  for (std::size_t i = 0; i < style.TextStyles.size(); ++i) WriteTextStyle(json, static_cast<int>(i), style.TextStyles[i]);
  json.EndArray();
  json.BeginArray("paraStyles");
  for (std::size_t i = 0; i < style.ParaStyles.size(); ++i) WriteParaStyle(json, static_cast<int>(i), style.ParaStyles[i]);
  json.EndArray();
  json.BeginArray("listStyles");
  for (std::size_t i = 0; i < style.ListStyles.size(); ++i) WriteListStyle(json, static_cast<int>(i), style.ListStyles[i]);
  json.EndArray();
  WriteItems(json, data);
  json.EndObject();
}

int RunDump(const std::vector<std::string>& args) {
  if (WantsHelp(args)) {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  // A lone - is accepted as standard input, while longer words starting with - are taken for
  // options, of which dump has none besides help.
  if (args.size() != 1 || (args[0].size() > 1 && args[0][0] == '-')) return Fail(kExitUsage, "dump takes one input file");
  const std::string& fileName = args[0];
  const auto app = EnsureGuiApplication();
  // Declared before the document that gets its address, so it is destroyed after it.
  richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault();
  richdoc::TRVDocument doc(&style);
  const LoadResult loaded = LoadDocumentFile(fileName, doc);
  // A failed load ends here unless the RTF reader was at work. In that case the part it read is
  // still printed, with its result code, and the failure is reported at the end.
  if (!loaded.ok && !loaded.isRtf) return Fail(kExitFailure, loaded.error);
  // Must come before WriteDocument, which reads the markers' counters and shown text.
  doc.RecalcMarkers();  // numbering is otherwise computed by the layout
  // Building the text in memory first means that nothing reaches standard output until the whole
  // document has been walked.
  std::ostringstream out;
  WriteDocument(out, fileName, loaded, style, doc);
  std::cout << out.str();
  // The JSON has already been sent when a failed RTF load is reported, so a script must look at
  // the exit status and not just at whether there was output.
  return loaded.ok ? kExitOk : Fail(kExitFailure, loaded.error);
}

// RunDump has internal linkage and is reached through this object, which is built during static
// initialisation.
const CliCommandRegistrar kDump({"dump", "load a document and print its styles and items as JSON", kUsage, RunDump});

}  // namespace
}  // namespace cli
