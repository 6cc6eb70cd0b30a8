#pragma once
// Paints a laid-out document: one routine for the widget, the export's page picture and
// the printer. The painter's coordinates are document coordinates (translate it to show
// another part); rect is the part of the document to paint. Every call paints from the
// layout alone and draws text at integer baselines, so painting a document in bands of
// any height gives exactly the pixels of painting it whole.

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QPainter;
class QPaintDevice;

namespace richdoc {

class TCustomRVData;
class TRVDocument;
class TRVStyle;

// What painting learns about a style sheet and keeps between calls of TRVPainter::Paint: the
// fonts of the text styles and the glyphs of the words drawn, so that a page painted in many
// bands (the export), or an editor repainted after every key, loads each font and shapes each
// word once rather than at every paint. A change of the style sheet (its revision) starts it
// afresh; it is valid while the paint device's resolution does not change; used by one
// thread. Drawing a word from its kept glyphs gives the pixels of drawing its text.
class TRVPaintCache {
 public:
  // The font of a text style (an unknown style number gives style 0's).
  const QFont& Font(const TRVStyle& style, int styleNo, bool antialias);
  struct ShapedText {
    // With the baseline at y = 0 and the text starting at x = 0.
    QList<QGlyphRun> Runs;
    // Holds every pixel the runs can touch wherever they are drawn.
    QRectF Ink;
    int Id = 0;  // names the word among the cache's stencils
  };
  // The pixels a word's glyphs set when Qt draws them without anti-aliasing, found by letting
  // Qt draw them once: runs of pixels along the rows, relative to the whole pixel at or left
  // of the word's origin and to its baseline. Only the origin's fraction of a pixel moves
  // glyphs against each other, so a stencil serves every origin of the same fraction.
  struct InkRun {
    std::int16_t Dy;
    std::int16_t Dx;
    std::int16_t Length;
  };
  struct Stencil {
    bool Usable = false;  // false: the glyphs set pixels in other colours than the pen's
    QRect Box;            // around the runs; empty for a word without ink
    std::vector<InkRun> Runs;
  };
  // The stencil of shaped drawn with its origin fraction pixels right of a whole pixel
  // (0 <= fraction < 1), valid as long as shaped is; null the first time it is asked for:
  // drawing the stencil costs more than drawing the word once, and most words of a short
  // document come only once at one fraction.
  const Stencil* StencilOf(const ShapedText& shaped, double fraction);
  // The glyphs of text in that font, or null when the text must be drawn as text (see the .cpp).
  const ShapedText* Shaped(const TRVStyle& style, int styleNo, bool antialias, const QString& text,
                           const QPaintDevice* device);

 private:
  struct StyleFont {
    QFont Font;
    bool Glyphs;  // its words may be drawn from kept glyphs
  };
  StyleFont& StyleFontOf(const TRVStyle& style, int styleNo, bool antialias);
  Stencil DrawStencil(const ShapedText& shaped, double fraction);

  const TRVStyle* style_ = nullptr;
  std::uint64_t styleRevision_ = 0;
  bool antialias_ = false;
  std::vector<std::optional<StyleFont>> fonts_;
  QHash<std::pair<int, QString>, ShapedText> words_;
  void ForgetWords();

  int nextWordId_ = 0;
  // Per word id that asked for stencils, the block of its slots in stencilSlots_ (-1: none);
  // a slot per fraction class holds the index of its stencil in stencils_, kNotSeen or
  // kSeenOnce.
  std::vector<std::int32_t> slotBlocks_;
  std::vector<std::int32_t> stencilSlots_;
  std::vector<Stencil> stencils_;
  QImage scratch_;  // where the stencils are drawn
};

struct TRVPaintOptions {
  bool Antialias = true;        // false: text without anti-aliasing (1- and 4-bit exports)
  bool FillBackground = true;   // fill rect with the style sheet's background colour first
  // Lines just outside rect are painted too (clipped), since their ink may reach into it (a
  // border, an italic overhang). A printed page, whose edges fall between lines, leaves them
  // out, so that a PDF holds no text hidden under the clip.
  bool PaintNeighbours = true;
  // Dotted lines where table cells have no visible border (an editing aid; tables with
  // rvtoHideGridLines never show them). Exports leave them off.
  bool ShowTableGridLines = false;
  // The hyperlink drawn in its hover colours (an item of the document or of a cell); the
  // editor sets it while the mouse is over a link that a click would follow.
  const TCustomRVData* HoverData = nullptr;
  int HoverItemNo = -1;
  // When set, receives the device rectangle (the painter's transform applied) of every
  // picture painted, inside table cells too.
  std::vector<QRect>* PictureBoxes = nullptr;
  // When set, fonts and shaped words are taken from and kept in it.
  TRVPaintCache* Cache = nullptr;
  // Words drawn from the cache's glyphs under any transform, not only a translation. For a PDF
  // or a printer: there are no pixels of drawn text to match there, and every text call costs
  // the file a text object of its own, while the glyphs of consecutive words in one font and
  // colour go out as one. Needs Cache.
  bool GlyphRunsWhenScaled = false;
};

class TRVPainter {
 public:
  static void Paint(const TRVDocument& doc, QPainter& painter, const QRect& rect, const TRVPaintOptions& options);
};

}  // namespace richdoc
