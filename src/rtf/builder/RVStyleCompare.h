#pragma once
// The two scoring functions the closest-style searches add up. Callers rely on their exact
// arithmetic (rounding, integer division), since scores of different criteria are summed
// and compared against each other.

#include "graphics/Colors.h"

namespace rtf {

// Weight when a == b, falling as b moves away from a; may become negative.
int RV_CompareInts(int a, int b, int weight);

// 3 * weight + bonus when both colours are clNone, 0 when only one is; otherwise minus the
// weighted channel differences, plus bonus when both or neither have a channel above 64.
int RV_CompareColors(graphics::TColor color1, graphics::TColor color2, int weight, int bonus);

}  // namespace rtf
