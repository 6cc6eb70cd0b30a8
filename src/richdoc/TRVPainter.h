#pragma once
// Paints a laid-out document: one routine for the widget, the export's page picture and
// the printer. The painter's coordinates are document coordinates (translate it to show
// another part); rect is the part of the document to paint. Every call paints from the
// layout alone and draws text at integer baselines, so painting a document in bands of
// any height gives exactly the pixels of painting it whole.

#include <vector>

#include <QRect>

class QPainter;

namespace richdoc {

class TRVDocument;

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
  // When set, receives the device rectangle (the painter's transform applied) of every
  // picture painted, inside table cells too.
  std::vector<QRect>* PictureBoxes = nullptr;
};

class TRVPainter {
 public:
  static void Paint(const TRVDocument& doc, QPainter& painter, const QRect& rect, const TRVPaintOptions& options);
};

}  // namespace richdoc
