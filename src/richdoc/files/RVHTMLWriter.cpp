// HTML writing. Paragraphs become <p> (list paragraphs <li> inside <ul>/<ol>), runs <span>,
// tables <table>, breaks <hr>, pictures <img> with their files beside the page. Runs of
// blanks and tabs keep their width through white-space: pre-wrap, as in the editor.

#include "richdoc/files/RVHTMLWriter.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <vector>

#include "graphics/Colors.h"
#include "richdoc/model/RVControlItem.h"
#include "richdoc/model/RVMarkerItem.h"
#include "richdoc/model/RVPictureItems.h"
#include "richdoc/files/RVSafeFile.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/model/RVTextItems.h"
#include "richdoc/model/SymbolMap.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVImageList.h"
#include "richdoc/model/TRVStyle.h"

namespace richdoc {
namespace {

// Whether a character stands in HTML as it is: not markup, not the no-break space (written
// as an entity, so that it shows in the source), and allowed in XML text (no control
// character but the tab, neither of the two non-characters).
bool Ordinary(char16_t c) {
  if (c < 0x80) return (c >= 0x20 || c == '\t') && c != '&' && c != '<' && c != '>' && c != '"';
  return c != 0xA0 && c < 0xFFFE;
}

// xml: for XHTML, which knows no named entities but XML's own five. Runs of ordinary
// characters are copied at once.
QString Escape(const QString& text, bool xml = false) {
  QString out;
  out.reserve(text.size() + text.size() / 8);
  const QChar* const begin = text.constData();
  const qsizetype n = text.size();
  qsizetype run = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = begin[i].unicode();
    if (Ordinary(c)) continue;
    out.append(begin + run, i - run);
    run = i + 1;
    switch (c) {
      case '&': out += QLatin1String("&amp;"); break;
      case '<': out += QLatin1String("&lt;"); break;
      case '>': out += QLatin1String("&gt;"); break;
      case '"': out += QLatin1String("&quot;"); break;
      case 0xA0: out += xml ? QLatin1String("&#160;") : QLatin1String("&nbsp;"); break;
      default: break;  // not allowed in the page: left out
    }
  }
  out.append(begin + run, n - run);
  return out;
}

// An id that XML accepts and no other element of the page has: letters, digits, '-', '_' and
// '.', starting with a letter.
QString XmlId(const QString& wanted, QSet<QString>& taken) {
  QString id;
  for (const QChar c : wanted) {
    const bool ascii = c.unicode() < 0x80;
    if (ascii && (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.')))
      id += c;
    else
      id += QLatin1Char('_');
  }
  if (id.isEmpty() || !id.front().isLetter()) id.prepend(QLatin1String("id"));
  QString unique = id;
  for (int n = 2; taken.contains(unique); ++n) unique = id + QLatin1Char('-') + QString::number(n);
  taken.insert(unique);
  return unique;
}

// Links an e-book can follow: to the web and to mail. Others point at files or bookmarks the
// book does not hold.
bool ExternalLink(const QString& target) {
  return target.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
         target.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) ||
         target.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
}

QString Css(graphics::TColor color) {
  const graphics::TColor rgb = graphics::ColorToRGB(color);
  return QStringLiteral("#%1%2%3")
      .arg(graphics::GetRValue(rgb), 2, 16, QLatin1Char('0'))
      .arg(graphics::GetGValue(rgb), 2, 16, QLatin1Char('0'))
      .arg(graphics::GetBValue(rgb), 2, 16, QLatin1Char('0'));
}

QString Px(int v) { return QString::number(v) + QLatin1String("px"); }

// HTML has six heading elements; deeper outline levels share the last.
constexpr int kHeadingElements = 6;

QString TextCss(const TFontInfo& f) {
  QStringList p;
  p << QStringLiteral("font-family: '%1'").arg(QString(f.FontName).replace(QLatin1Char('\''), QLatin1String("\\'")));
  p << QStringLiteral("font-size: %1pt").arg(f.VShift != 0 ? f.Size * 2 / 3 : f.Size);
  p << QStringLiteral("color: ") + Css(f.Color);
  if (f.BackColor != graphics::clNone) p << QStringLiteral("background-color: ") + Css(f.BackColor);
  p << QStringLiteral("font-weight: ") + ((f.Style & fsBold) ? QLatin1String("bold") : QLatin1String("normal"));
  p << QStringLiteral("font-style: ") + ((f.Style & fsItalic) ? QLatin1String("italic") : QLatin1String("normal"));
  QStringList decoration;
  if (f.Style & fsUnderline) decoration << QStringLiteral("underline");
  if (f.Style & fsStrikeOut) decoration << QStringLiteral("line-through");
  if (f.StyleEx & rvfsOverline) decoration << QStringLiteral("overline");
  p << QStringLiteral("text-decoration: ") + (decoration.isEmpty() ? QStringLiteral("none") : decoration.join(QLatin1Char(' ')));
  if (f.StyleEx & rvfsAllCaps) p << QStringLiteral("text-transform: uppercase");
  if (f.StyleEx & rvfsSmallCaps) p << QStringLiteral("font-variant: small-caps");
  if (f.VShift > 0) p << QStringLiteral("vertical-align: super");
  if (f.VShift < 0) p << QStringLiteral("vertical-align: sub");
  if (f.CharSpacing) p << QStringLiteral("letter-spacing: ") + Px(f.CharSpacing);
  return p.join(QLatin1String("; "));
}

// The CSS line of a cell edge's style. CSS has no waves: a wave is written as a solid line,
// two waves as a double one; relief as CSS's own ridge, groove, inset and outset.
QLatin1String EdgeStyleCss(TRVCellEdgeStyle style) {
  switch (style) {
    case rvesDouble: case rvesTriple: case rvesDoubleWavy: return QLatin1String("double");
    case rvesDotted: return QLatin1String("dotted");
    case rvesDashed: case rvesDotDash: return QLatin1String("dashed");
    case rvesEmboss: return QLatin1String("ridge");
    case rvesEngrave: return QLatin1String("groove");
    case rvesInset: return QLatin1String("inset");
    case rvesOutset: return QLatin1String("outset");
    case rvesSolid: case rvesWavy: break;
  }
  return QLatin1String("solid");
}

// A cell's padding and its four edges, each in its own width, style and colour where it has
// them, else the table's (the padding above and below: CellVPadding where it is set).
QStringList CellFrameCss(const TRVTableItemInfo& table, const TRVTableCellData& cell) {
  static constexpr const char* kSides[] = {"left", "top", "right", "bottom"};
  const bool visible[] = {cell.VisibleBorders.Left, cell.VisibleBorders.Top, cell.VisibleBorders.Right,
                          cell.VisibleBorders.Bottom};
  const int vertical = table.CellVPadding >= 0 ? table.CellVPadding : table.CellPadding;
  const int tablePadding[] = {table.CellPadding, vertical, table.CellPadding, vertical};
  const graphics::TColor dark = cell.BorderColor != graphics::clNone ? cell.BorderColor : table.CellBorderColor;
  const graphics::TColor light =
      cell.BorderLightColor != graphics::clNone ? cell.BorderLightColor : table.CellBorderLightColor;
  // A raised or lowered frame is light on two sides and dark on the other two, as drawn.
  const TRVFrameColors framed = FrameColorsOf(table.CellBorderStyle, dark, light);
  QStringList css;
  QStringList padding;
  for (size_t side : {1u, 2u, 3u, 0u}) {  // CSS's order: top, right, bottom, left
    padding << Px(std::max(cell.Padding[side] >= 0 ? cell.Padding[side] : tablePadding[side], 0));
  }
  css << QStringLiteral("padding: ") + padding.join(QLatin1Char(' '));
  for (size_t side = 0; side < 4; ++side) {
    int width = cell.SideWidths[side] >= 0 ? cell.SideWidths[side] : table.CellBorderWidth;
    // A wave's width is its swing; its line is a third of it (of two waves, each a sixth).
    if (cell.SideStyles[side] == rvesWavy) width = std::max(width / 3, 1);
    if (cell.SideStyles[side] == rvesDoubleWavy) width = std::max(width / 2, 3);
    const graphics::TColor color = cell.SideColors[side] != graphics::clNone ? cell.SideColors[side]
                                   : side < 2                                ? framed.TopLeft
                                                                             : framed.BottomRight;
    const QString line = visible[side] && width > 0
                             ? QStringLiteral("%1 %2 %3").arg(Px(width), EdgeStyleCss(cell.SideStyles[side]), Css(color))
                             : QStringLiteral("none");
    css << QStringLiteral("border-%1: %2").arg(QLatin1String(kSides[side]), line);
  }
  return css;
}

QString BorderCss(const TParaInfo& para) {
  const TRVBorder& b = para.Border;
  if (b.Style == rvbNone) return {};
  // CSS has no waves: a wavy border is its line, solid.
  static const char* const kKinds[] = {"none", "solid", "double", "double", "solid", "solid",
                                       "solid", "ridge", "groove", "inset", "outset"};
  const int width = b.Style == rvbSingle || b.Style == rvbWavy ? b.Width : b.GetTotalWidth();
  const QString line = QStringLiteral("%1 %2 %3").arg(Px(std::max(1, width)), QLatin1String(kKinds[b.Style]), Css(b.Color));
  QStringList p;
  auto side = [&](const char* name, bool on, int pad) {
    p << QStringLiteral("border-%1: %2").arg(QLatin1String(name), on ? line : QStringLiteral("none"));
    p << QStringLiteral("padding-%1: %2").arg(QLatin1String(name), Px(pad));
  };
  side("left", b.VisibleBorders.Left, b.BorderOffsets.Left);
  side("top", b.VisibleBorders.Top, b.BorderOffsets.Top);
  side("right", b.VisibleBorders.Right, b.BorderOffsets.Right);
  side("bottom", b.VisibleBorders.Bottom, b.BorderOffsets.Bottom);
  return p.join(QLatin1String("; "));
}

QString ParaCss(const TParaInfo& p) {
  static const char* const kAlign[] = {"left", "right", "center", "justify"};
  QStringList s;
  s << QStringLiteral("text-align: ") + QLatin1String(kAlign[p.Alignment]);
  s << QStringLiteral("text-indent: ") + Px(p.FirstIndent);
  s << QStringLiteral("margin: %1 %2 %3 %4").arg(Px(p.SpaceBefore), Px(p.RightIndent), Px(p.SpaceAfter), Px(p.LeftIndent));
  if (p.LineSpacingType == rvlsPercent && p.LineSpacing != 100) s << QStringLiteral("line-height: %1%").arg(p.LineSpacing * 115 / 100);
  if (p.Background.Color != graphics::clNone) s << QStringLiteral("background-color: ") + Css(p.Background.Color);
  const QString border = BorderCss(p);
  if (!border.isEmpty()) s << border;
  return s.join(QLatin1String("; "));
}

class HtmlWriter {
 public:
  HtmlWriter(const TRVDocument& doc, const THTMLSaveSettings& settings, bool css, const QString& imagesDir,
             const QString& cpPrefix, const QString& xhtmlLanguage = {})
      : doc_(doc), style_(*doc.GetRVStyle()), settings_(settings), css_(css), imagesDir_(imagesDir), cpPrefix_(cpPrefix),
        xhtml_(!xhtmlLanguage.isEmpty()), language_(xhtmlLanguage) {}

  QString Write(const QString& extraStyles, const QString& externalCSS) {
    if (xhtml_) {
      out_ += QStringLiteral(
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE html>\n"
                  "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\" "
                  "lang=\"%1\" xml:lang=\"%1\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>%2</title>\n")
                  .arg(Esc(language_), Esc(settings_.Title));
    } else {
      out_ += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n")
                  .arg(Esc(settings_.Title));
    }
    if (!externalCSS.isEmpty())
      out_ += Void(QStringLiteral("<link rel=\"stylesheet\" href=\"%1\"").arg(Esc(externalCSS))) + QLatin1Char('\n');
    out_ += QLatin1String("<style>\n");
    const qsizetype cssStart = out_.size();
    out_ += QStringLiteral("body { margin: %1 %2 %3 %4; background-color: %5; }\n")
                .arg(Px(doc_.TopMargin), Px(doc_.RightMargin), Px(doc_.BottomMargin), Px(doc_.LeftMargin), Css(style_.Color));
    out_ += QLatin1String("p, li { white-space: pre-wrap; }\nul, ol { margin: 0; padding: 0; }\n");
    out_ += QLatin1String("table { border-collapse: separate; }\ntd { vertical-align: top; }\n");
    // Headings look like their paragraph style, not like a browser's headings.
    out_ += QLatin1String("h1, h2, h3, h4, h5, h6 { font-size: 1em; font-weight: normal; white-space: pre-wrap; }\n");
    if (css_) {
      for (size_t i = 0; i < style_.TextStyles.size(); ++i) {
        if (i == 0 && (settings_.Options & rvsoDefault0Style)) continue;
        out_ += QStringLiteral(".rvts%1 { %2; }\n").arg(i).arg(TextCss(style_.TextStyles[i]));
      }
      for (size_t i = 0; i < style_.ParaStyles.size(); ++i) {
        out_ += QStringLiteral(".rvps%1 { %2; }\n").arg(i).arg(ParaCss(style_.ParaStyles[i]));
      }
    }
    if (!extraStyles.isEmpty()) out_ += extraStyles + QLatin1Char('\n');
    // In XML a style element's text is text like any other: a font named "A&B" must not end
    // the document's well-formedness.
    if (xhtml_) {
      const QString css = out_.mid(cssStart).replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('<'), QLatin1String("&lt;"));
      out_.truncate(cssStart);
      out_ += css;
    }
    out_ += QLatin1String("</style>\n</head>\n<body>\n");
    Data(doc_);
    out_ += QLatin1String("</body>\n</html>\n");
    return out_;
  }

  QString Error() const { return error_; }
  // Pictures are kept in memory under their names rather than written beside a page.
  void KeepPicturesInMemory() { inMemory_ = true; }
  // The picture files the page refers to, to be written beside it.
  const std::vector<TFileToWrite>& Pictures() const { return pictures_; }

 private:
  QString Esc(const QString& text) const { return Escape(text, xhtml_); }

  QString TextAttr(int styleNo) const {
    if (styleNo == 0 && (settings_.Options & rvsoDefault0Style)) return {};
    if (css_) return QStringLiteral(" class=\"rvts%1\"").arg(styleNo);
    return QStringLiteral(" style=\"%1\"").arg(Esc(TextCss(style_.TextStyles[static_cast<size_t>(styleNo)])));
  }
  QString ParaAttr(int paraNo, bool pageBreak, const QString& extraCss = {}) const {
    QString attr = css_ ? QStringLiteral(" class=\"rvps%1\"").arg(paraNo) : QString();
    QString inline_ = css_ ? QString() : ParaCss(style_.ParaStyles[static_cast<size_t>(paraNo)]);
    if (pageBreak) inline_ += (inline_.isEmpty() ? QString() : QStringLiteral("; ")) + QStringLiteral("page-break-before: always");
    if (!extraCss.isEmpty()) inline_ += (inline_.isEmpty() ? QString() : QStringLiteral("; ")) + extraCss;
    if (!inline_.isEmpty()) attr += QStringLiteral(" style=\"%1\"").arg(Esc(inline_));
    return attr;
  }

  int ValidText(int styleNo) const { return styleNo >= 0 && styleNo < static_cast<int>(style_.TextStyles.size()) ? styleNo : 0; }
  int ValidPara(int paraNo) const { return paraNo >= 0 && paraNo < static_cast<int>(style_.ParaStyles.size()) ? paraNo : 0; }

  // A list paragraph is written as <li> of an <ol>/<ul> when a reader draws the same marker
  // from the list element alone: numbers "N." in one of the five counting styles, and the
  // three bullets browsers know. Other markers ("1)", "2.1.", a dash, a picture) would come
  // out as the reader's own numbers or bullets, so their paragraphs are written as <p> that
  // start with the marker's text.
  struct ListElement {
    int listNo = -1;
    bool numbered = false;
    QString kind;         // the <ol> type ("1", "a", "A", "i", "I") or the <ul> list-style-type
    int leftIndent = 0;   // of the level, in pixels from the paragraph's left edge
    bool itemOpen = false;
  };

  static std::optional<QString> BrowserMarkerKind(const TRVListLevel& level, int levelNo, const QString& shown) {
    if (level.HasNumbers()) {
      if (level.Options & rvloLegalStyleNumbering) return std::nullopt;
      const bool plain = level.FormatString == QStringLiteral("%%1:s.").arg(levelNo) ||
                         (levelNo == 0 && level.FormatString == QLatin1String("%s."));
      if (!plain) return std::nullopt;
      switch (level.ListType) {
        case rvlstDecimal: return QStringLiteral("1");
        case rvlstLowerAlpha: return QStringLiteral("a");
        case rvlstUpperAlpha: return QStringLiteral("A");
        case rvlstLowerRoman: return QStringLiteral("i");
        case rvlstUpperRoman: return QStringLiteral("I");
        default: return std::nullopt;
      }
    }
    if (level.ListType != rvlstBullet && level.ListType != rvlstUnicodeBullet) return std::nullopt;
    if (shown == QStringLiteral("\u2022")) return QStringLiteral("disc");
    if (shown == QStringLiteral("\u25E6") || shown == QLatin1String("o")) return QStringLiteral("circle");
    if (shown == QStringLiteral("\u25AA") || shown == QStringLiteral("\u25A0")) return QStringLiteral("square");
    return std::nullopt;
  }

  // The list element a marker's paragraph goes into; none when it is written as <p>.
  std::optional<ListElement> ListFor(const TRVMarkerItemInfo* marker, const TRVListLevel* level) const {
    if (!marker || !level || (settings_.Options & rvsoMarkersAsText)) return std::nullopt;
    const std::optional<QString> kind = BrowserMarkerKind(*level, marker->Level, marker->GetShownText(style_));
    if (!kind) return std::nullopt;
    return ListElement{marker->ListNo, level->HasNumbers(), *kind, level->LeftIndent, false};
  }

  void Data(const TCustomRVData& data) {
    std::vector<ListElement> open;  // open list elements, outermost first
    for (int i = 0; i < data.Count();) {
      const TCustomRVItemInfo& item = *data.GetItem(i);
      const auto* marker = dynamic_cast<const TRVMarkerItemInfo*>(&item);
      const TRVListLevel* level = marker ? marker->GetLevelInfo(style_) : nullptr;
      std::optional<ListElement> list = ListFor(marker, level);
      if (list && !EnterList(open, marker->Level, *list)) list.reset();
      if (!list) CloseLists(open, 0);
      if (const auto* table = dynamic_cast<const TRVTableItemInfo*>(&item)) {
        Checkpoint(item);
        Table(*table);
        ++i;
        continue;
      }
      if (const auto* br = dynamic_cast<const TRVBreakItemInfo*>(&item)) {
        Checkpoint(item);
        const graphics::TColor color = br->Color != graphics::clNone ? br->Color : style_.TextStyles[0].Color;
        out_ += Void(QStringLiteral("<hr style=\"border: none; border-top: %1 solid %2;\"").arg(Px(std::max(1, br->LineWidth)), Css(color))) +
                QLatin1Char('\n');
        ++i;
        continue;
      }
      const int last = data.GetLastParaItem(i);
      if (list) {
        // The list element indents the item; the paragraph style's indents do not apply.
        out_ += QStringLiteral("<li%1%2>").arg(ParaAttr(ValidPara(item.ParaNo), item.PageBreakBefore(),
                                                        QStringLiteral("margin-left: 0px; text-indent: 0px")),
                                               list->numbered ? QStringLiteral(" value=\"%1\"").arg(marker->Counter) : QString());
        open.back().itemOpen = true;
        Items(data, i + 1, last);
      } else {
        // A marker written as text stands where the editor puts it: the level's indents
        // replace the paragraph style's.
        const QString indents = level ? QStringLiteral("margin-left: %1; text-indent: %2")
                                            .arg(Px(level->LeftIndent), Px(level->MarkerIndent - level->LeftIndent))
                                      : QString();
        // A heading of the document (not of a cell) is a heading element, with the id the
        // book's contents link to.
        const int outline = &data == &doc_ ? style_.ParaStyle(ValidPara(item.ParaNo)).OutlineLevel : 0;
        const QString tag = outline > 0 ? QStringLiteral("h%1").arg(std::min(outline, kHeadingElements)) : QStringLiteral("p");
        const QString id = outline > 0 ? QStringLiteral(" id=\"%1\"").arg(HeadingId(i)) : QString();
        if (outline > 0) ids_.insert(HeadingId(i));
        out_ += QStringLiteral("<%1%2%3>").arg(tag, id, ParaAttr(ValidPara(item.ParaNo), item.PageBreakBefore(), indents));
        const bool empty = Items(data, i, last);
        if (empty) out_ += Void(QStringLiteral("<br"));
        out_ += QStringLiteral("</%1>\n").arg(tag);
      }
      i = last + 1;
    }
    CloseLists(open, 0);
  }

  // Closes list elements so that the next <li> at levelNo goes into a like list, opening that
  // one when needed. A nested list stands inside the open item of the list around it, as
  // HTML wants. False when levelNo cannot be reached that way (a list that starts at its
  // second level): the paragraph is then written with its marker as text.
  bool EnterList(std::vector<ListElement>& open, int levelNo, const ListElement& list) {
    const size_t depth = static_cast<size_t>(std::max(0, levelNo)) + 1;
    if (open.size() + 1 < depth) return false;
    CloseLists(open, depth);
    if (open.size() == depth && (open.back().listNo != list.listNo || open.back().kind != list.kind)) {
      CloseLists(open, depth - 1);
    }
    if (open.size() == depth) {
      if (open.back().itemOpen) out_ += QLatin1String("</li>\n");
      open.back().itemOpen = false;
      return true;
    }
    const int outerIndent = open.empty() ? 0 : open.back().leftIndent;
    const QString padding = Px(std::max(0, list.leftIndent - outerIndent));
    if (list.numbered) {
      out_ += QStringLiteral("<ol type=\"%1\" style=\"padding-left: %2\">\n").arg(list.kind, padding);
    } else {
      out_ += QStringLiteral("<ul style=\"list-style-type: %1; padding-left: %2\">\n").arg(list.kind, padding);
    }
    open.push_back(list);
    return true;
  }

  void CloseLists(std::vector<ListElement>& open, size_t keep) {
    while (open.size() > keep) {
      if (open.back().itemOpen) out_ += QLatin1String("</li>\n");
      out_ += open.back().numbered ? QLatin1String("</ol>\n") : QLatin1String("</ul>\n");
      open.pop_back();
    }
  }

  // Returns true when nothing visible was written.
  bool Items(const TCustomRVData& data, int first, int last) {
    bool empty = true;
    for (int i = first; i <= last; ++i) {
      const TCustomRVItemInfo& item = *data.GetItem(i);
      if (i > first && item.BR()) out_ += Void(QStringLiteral("<br"));
      Checkpoint(item);
      empty = Item(data, i, item) && empty;
    }
    return empty;
  }

  void Checkpoint(const TCustomRVItemInfo& item) {
    if (!item.Checkpoint) return;
    QString id = (settings_.Options & rvsoUseCheckpointsNames) && !item.Checkpoint->Name.isEmpty()
                     ? item.Checkpoint->Name
                     : cpPrefix_ + QStringLiteral("RV_CP_%1").arg(checkpointNo_);
    ++checkpointNo_;
    if (xhtml_) id = XmlId(id, ids_);
    out_ += QStringLiteral("<a id=\"%1\"></a>").arg(Esc(id));
  }

  QString LinkTarget(const TCustomRVItemInfo& item) const {
    QString target = item.Tag, extras;
    if (doc_.FileEvents.OnWriteHyperlink) doc_.FileEvents.OnWriteHyperlink(item, item.Tag, rvsfHTML, target, extras);
    if (!xhtml_) return target;
    if (!ExternalLink(target)) return {};
    // A reader takes only well-formed addresses: blanks and other characters percent-encoded.
    const QUrl url(target, QUrl::TolerantMode);
    return url.isValid() ? QString::fromLatin1(url.toEncoded()) : QString();
  }

  // The element as XML wants an empty element closed: "<br/>"; HTML keeps "<br>".
  QString Void(const QString& open) const { return open + (xhtml_ ? QLatin1String("/>") : QLatin1String(">")); }

  // Writes one item; true when nothing visible was written.
  bool Item(const TCustomRVData& data, int itemNo, const TCustomRVItemInfo& item) {
    if (item.IsText()) {
      const int styleNo = ValidText(item.StyleNo);
      const TFontInfo& font = style_.TextStyles[static_cast<size_t>(styleNo)];
      const QString text = WrittenSymbolText(data.GetItemText(itemNo), font.FontName, font.IsSymbolCharset());
      const QString span = QStringLiteral("<span%1>%2</span>").arg(TextAttr(styleNo), Esc(text));
      const QString target = style_.TextStyles[static_cast<size_t>(styleNo)].Jump ? LinkTarget(item) : QString();
      out_ += target.isEmpty() ? span : QStringLiteral("<a href=\"%1\">%2</a>").arg(Esc(target), span);
      return text.isEmpty();
    }
    if (const auto* tab = dynamic_cast<const TRVTabItemInfo*>(&item)) {
      out_ += QStringLiteral("<span%1>\t</span>").arg(TextAttr(ValidText(tab->TextStyleNo)));
      return false;
    }
    if (const auto* marker = dynamic_cast<const TRVMarkerItemInfo*>(&item)) {
      if (const TRVListLevel* level = marker->GetLevelInfo(style_)) {
        out_ += QStringLiteral("<span style=\"font-family: '%1'; font-size: %2pt; color: %3\">%4</span> ")
                    .arg(level->Font.Name)
                    .arg(level->Font.Size)
                    .arg(Css(level->Font.Color), Esc(marker->GetShownText(style_)));
      }
      return false;
    }
    if (const auto* pic = dynamic_cast<const TRVGraphicItemInfo*>(&item)) return Image(item, data.GetItemText(itemNo), pic->Picture(), pic->ImageWidth, pic->ImageHeight, pic->Align);
    if (const auto* bullet = dynamic_cast<const TRVBulletItemInfo*>(&item)) {
      const TRVImageList& list = bullet->ImageList ? *bullet->ImageList : TRVImageList::Default();
      return Image(item, data.GetItemText(itemNo), list.Image(bullet->ImageIndex), 0, 0, rvvaBaseline);
    }
    if (const auto* ctrl = dynamic_cast<const TRVControlItemInfo*>(&item)) {
      if (doc_.FileEvents.OnSaveComponentToFile) {
        if (const auto text = doc_.FileEvents.OnSaveComponentToFile(ctrl->Control, rvsfHTML)) out_ += *text;
      }
      return false;
    }
    return true;
  }

  QString ImageFile(const QImage& image) {
    // One file per distinct picture; numbers continue past files that are kept.
    for (;;) {
      const QString name = settings_.ImagesPrefix + QString::number(++imageNo_) + QStringLiteral(".png");
      if (imagesDir_.isEmpty() && !inMemory_) return name;
      const QString path = inMemory_ ? name : QDir(imagesDir_).filePath(name);
      if (!inMemory_ && !(settings_.Options & rvsoOverrideImages) && QFileInfo::exists(path)) continue;
      // Written with the page, so that a failed save replaces no picture either.
      QByteArray png;
      QBuffer buffer(&png);
      if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        if (error_.isEmpty()) error_ = QStringLiteral("cannot write picture %1: the picture cannot be encoded").arg(path);
      }
      pictures_.push_back({path, png});
      return name;
    }
  }

  bool Image(const TCustomRVItemInfo& item, const QString& name, const QImage& image, int width, int height, TRVVAlign align) {
    if (image.isNull()) return true;
    const QString file = ImageFile(image);
    const int w = width > 0 ? width : image.width();
    const int h = height > 0 ? height : image.height();
    const bool hyper = item.StyleNo == rvsHotPicture || item.StyleNo == rvsHotspot;
    const QString target = hyper ? LinkTarget(item) : QString();
    QStringList css;
    if (align == rvvaMiddle) css << QStringLiteral("vertical-align: middle");
    if (hyper && (settings_.Options & rvsoNoHypertextImageBorders)) css << QStringLiteral("border: none");
    QString img = QStringLiteral("<img src=\"%1\" alt=\"%2\"").arg(Esc(file), Esc(name));
    if (settings_.Options & rvsoImageSizes) {
      if (settings_.Options & rvsoForceNonTextCSS) {
        css << QStringLiteral("width: %1").arg(Px(w)) << QStringLiteral("height: %1").arg(Px(h));
      } else {
        img += QStringLiteral(" width=\"%1\" height=\"%2\"").arg(w).arg(h);
      }
    }
    if (!css.isEmpty()) img += QStringLiteral(" style=\"%1\"").arg(css.join(QLatin1String("; ")));
    img = Void(img);
    out_ += target.isEmpty() ? img : QStringLiteral("<a href=\"%1\">%2</a>").arg(Esc(target), img);
    return false;
  }

  void Table(const TRVTableItemInfo& table) {
    QStringList css;
    // Cells without spacing share the line between them (the wider of their two edges), as
    // the editor draws them; a negative spacing in CSS would be dropped for the browser's 2 px.
    if (table.CellHSpacing <= 0 && table.CellVSpacing <= 0) {
      css << QStringLiteral("border-collapse: collapse");
    } else {
      css << QStringLiteral("border-spacing: %1 %2").arg(Px(std::max(table.CellHSpacing, 0)), Px(std::max(table.CellVSpacing, 0)));
    }
    if (table.BorderWidth > 0) {
      // The frame in the colours the editor draws it: a raised one light on the left and top.
      const TRVFrameColors frame = FrameColorsOf(table.BorderStyle, table.BorderColor, table.BorderLightColor);
      const QString width = Px(table.BorderWidth);
      css << QStringLiteral("border-style: solid; border-width: ") + width;
      css << QStringLiteral("border-color: %1 %2 %2 %1").arg(Css(frame.TopLeft), Css(frame.BottomRight));
    }
    if (table.Color != graphics::clNone) css << QStringLiteral("background-color: ") + Css(table.Color);
    if (table.BestWidth > 0) css << QStringLiteral("width: ") + Px(table.BestWidth);
    if (table.BestWidth < 0) css << QStringLiteral("width: %1%").arg(-table.BestWidth);
    out_ += QStringLiteral("<table style=\"%1\">\n").arg(css.join(QLatin1String("; ")));
    for (int r = 0; r < table.RowCount(); ++r) {
      out_ += QLatin1String("<tr>");
      for (int c = 0; c < table.ColCount(); ++c) {
        const TRVTableCellData* cell = table.GetCells(r, c);
        if (!cell) continue;
        QStringList cellCss = CellFrameCss(table, *cell);
        if (cell->Color != graphics::clNone) cellCss << QStringLiteral("background-color: ") + Css(cell->Color);
        if (cell->BestWidth > 0) cellCss << QStringLiteral("width: ") + Px(cell->BestWidth);
        if (cell->BestWidth < 0) cellCss << QStringLiteral("width: %1%").arg(-cell->BestWidth);
        if (cell->VAlign == rvcMiddle) cellCss << QStringLiteral("vertical-align: middle");
        if (cell->VAlign == rvcBottom) cellCss << QStringLiteral("vertical-align: bottom");
        out_ += QLatin1String("<td");
        if (cell->ColSpan > 1) out_ += QStringLiteral(" colspan=\"%1\"").arg(cell->ColSpan);
        if (cell->RowSpan > 1) out_ += QStringLiteral(" rowspan=\"%1\"").arg(cell->RowSpan);
        out_ += QStringLiteral(" style=\"%1\">\n").arg(cellCss.join(QLatin1String("; ")));
        Data(*cell);
        out_ += QLatin1String("</td>");
      }
      out_ += QLatin1String("</tr>\n");
    }
    out_ += QLatin1String("</table>\n");
  }

  const TRVDocument& doc_;
  const TRVStyle& style_;
  const THTMLSaveSettings& settings_;
  bool css_;
  QString imagesDir_;
  QString cpPrefix_;
  QString out_;
  QString error_;
  bool xhtml_ = false;
  QString language_;
  bool inMemory_ = false;
  QSet<QString> ids_;  // of the XHTML page, kept unique
  std::vector<TFileToWrite> pictures_;
  int imageNo_ = 0;
  int checkpointNo_ = 0;
};

// The pictures an earlier save of the same page wrote that this save no longer writes (the
// document lost pictures since): the prefix followed by a number and a picture extension.
void RemoveEarlierPictures(const QDir& folder, const QString& prefix, const std::vector<TFileToWrite>& written) {
  QSet<QString> kept;
  for (const TFileToWrite& file : written) kept.insert(QFileInfo(file.FileName).fileName());
  static const QRegularExpression kNumbered(QStringLiteral("^\\d+\\.(png|jpg|jpeg|gif|bmp)$"));
  for (const QString& name : folder.entryList({prefix + QStringLiteral("*")}, QDir::Files)) {
    if (kept.contains(name) || !kNumbered.match(name.mid(prefix.size())).hasMatch()) continue;
    QFile::remove(folder.filePath(name));
  }
}

bool Save(TRVDocument& doc, const QString& fileName, const THTMLSaveSettings& settings, bool css, const QString& extraStyles,
          const QString& externalCSS, const QString& cpPrefix) {
  doc.FileError.clear();
  doc.RecalcMarkers();
  // Pictures are named after their page (page_img1.png ...), so that two pages saved into one
  // folder keep their own pictures. Files of that name are this page's own, from an earlier
  // save: they are replaced (each safely, with the page), not stepped over.
  const QFileInfo page(fileName);
  THTMLSaveSettings named = settings;
  named.ImagesPrefix = page.completeBaseName() + QLatin1Char('_') + settings.ImagesPrefix;
  named.Options |= rvsoOverrideImages;
  HtmlWriter writer(doc, named, css, page.absolutePath(), cpPrefix);
  const QString html = writer.Write(extraStyles, externalCSS);
  if (!writer.Error().isEmpty()) {
    doc.FileError = writer.Error();
    return false;
  }
  std::vector<TFileToWrite> files = writer.Pictures();
  files.push_back({fileName, html.toUtf8()});
  if (!WriteFilesSafely(files, &doc.FileError)) return false;
  RemoveEarlierPictures(page.absoluteDir(), named.ImagesPrefix, files);
  return true;
}

}  // namespace

QString DocumentToHTML(const TRVDocument& doc, const THTMLSaveSettings& settings, bool useCSS, const QString& imagesDir,
                       const QString& extraStyles, const QString& externalCSS, const QString& cpPrefix) {
  const_cast<TRVDocument&>(doc).RecalcMarkers();
  HtmlWriter writer(doc, settings, useCSS, imagesDir, cpPrefix);
  return writer.Write(extraStyles, externalCSS);
}

TXHTMLDocument DocumentToXHTML(const TRVDocument& doc, const THTMLSaveSettings& settings, const QString& language) {
  const_cast<TRVDocument&>(doc).RecalcMarkers();
  HtmlWriter writer(doc, settings, true, {}, {}, language.isEmpty() ? QStringLiteral("und") : language);
  writer.KeepPicturesInMemory();
  TXHTMLDocument out;
  out.Html = writer.Write({}, {});
  out.Pictures = writer.Pictures();
  out.Error = writer.Error();
  return out;
}

QString HeadingId(int itemNo) { return QStringLiteral("h%1").arg(itemNo); }

bool SaveHTMLEx(TRVDocument& doc, const QString& fileName, const THTMLSaveSettings& settings, const QString& extraStyles,
                const QString& externalCSS, const QString& cpPrefix) {
  return Save(doc, fileName, settings, true, extraStyles, externalCSS, cpPrefix);
}

bool SaveHTML(TRVDocument& doc, const QString& fileName, const THTMLSaveSettings& settings) {
  return Save(doc, fileName, settings, false, {}, {}, {});
}

}  // namespace richdoc
