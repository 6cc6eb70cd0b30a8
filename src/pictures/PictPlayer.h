#pragma once
// Reads the header of a QuickDraw picture and plays its opcodes onto a QPainter. Internal
// to the pictures library; TPictGraphic is the public face.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include <QRectF>

class QPainter;

namespace pictures::pict {

// Opcodes one playing of a picture reads; the rest of a longer picture is not drawn.
inline constexpr std::size_t kMaxPictOpcodes = 500000;

struct PictHeader {
  int version = 1;          // 1: byte opcodes; 2: word opcodes, word-aligned data
  QRectF frame;             // picFrame: the picture's box at 72 per inch
  QRectF space;             // the coordinates of the opcodes that fill the target
  std::size_t opcodes = 0;  // offset of the first drawing opcode from the picture's start
};

// The header of the picture starting at bytes[0], or none when it is not one.
std::optional<PictHeader> ReadPictHeader(std::span<const std::uint8_t> bytes);

// Never throws for bad data.
void PlayPict(QPainter& painter, const QRectF& target, std::span<const std::uint8_t> picture,
              const PictHeader& header);

}  // namespace pictures::pict
