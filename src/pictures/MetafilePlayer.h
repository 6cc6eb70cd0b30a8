#pragma once
// Plays metafile records onto a QPainter. Internal to the pictures library; TMetafile is
// the public face.

#include <cstdint>
#include <span>

#include <QRectF>

class QPainter;

namespace pictures::metafile {

struct PlayFrame {
  // The rectangle of the metafile's own space that fills the target: logical units for a
  // WMF (the initial window), reference-device pixels for an EMF.
  QRectF frame;
  // EMF reference device resolution, for the metric mapping modes.
  double pxPerMmX = 96 / 25.4;
  double pxPerMmY = 96 / 25.4;
};

// Records one playing of a metafile reads; the rest of a longer file is not drawn, so that a
// small file repeating cheap records cannot hold a page for minutes.
inline constexpr std::size_t kMaxMetafileRecords = 500000;

// Never throws for bad data: malformed records are skipped. Objects beyond the object table
// the header declares are refused.
void PlayEmf(QPainter& painter, const QRectF& target, std::span<const std::uint8_t> bytes, const PlayFrame& frame);
void PlayWmf(QPainter& painter, const QRectF& target, std::span<const std::uint8_t> bytes, std::size_t firstRecord,
             const PlayFrame& frame);

}  // namespace pictures::metafile
