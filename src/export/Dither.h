#pragma once
// Error diffusion for the low colour depths. Mapping a photograph to the 2, 16 or 256 colours
// of a tile palette by nearest colour turns its shades into flat blotches; spreading each
// pixel's error over its neighbours (Floyd and Steinberg's weights 7, 3, 5, 1 / 16) keeps the
// shades as a fine pattern. Text stays with nearest colour, where a pattern would fray the
// glyphs: usually only the areas where pictures were drawn are diffused.
//
// The page is painted in bands from the top; the error a band leaves for the row below it is
// kept, so a page dithered band by band gives the same pixels as the page dithered at once.

#include <cstdint>
#include <vector>

#include <QRect>

#include "graphics/Bitmap.h"
#include "graphics/NearestColorMap.h"

namespace tiles {

class ErrorDiffusion {
 public:
  // format: the tiles' indexed format, whose default palette the pixels are brought to.
  explicit ErrorDiffusion(graphics::PixelFormat format);

  // Diffuses the rows of band (32-bit; row 0 is page row pageTop) inside areas (band
  // coordinates), or every pixel when areas is null. Each diffused pixel becomes exactly a
  // palette colour, so the later nearest-colour conversion keeps it.
  void Apply(graphics::Bitmap& band, int pageTop, int rows, const std::vector<QRect>* areas);

 private:
  void Row(std::uint32_t* pixels, int width, const std::vector<std::uint8_t>& inside);

  std::vector<graphics::PaletteColor> palette_;
  graphics::NearestColorMap nearest_;
  // Error carried to the row below, three channels per pixel with a pixel of margin on each
  // side, in 1/16 units; belongs to page row carriedRow_.
  std::vector<int> below_;
  std::vector<int> current_;
  int carriedRow_ = -1;
};

}  // namespace tiles
