#pragma once
// Compression level max: the smallest lossless PNG of an image that every PNG 1.0 decoder
// reads. The pixels as shown (colour and transparency) stay exactly the same; what may change
// is how they are stored:
//   - the colour type and bit depth: true colour holding only greys becomes grey, an image of
//     at most 256 colours a palette image, at the fewest bits per pixel its colours need (a
//     16-colour tile using two colours becomes 1 bit a pixel);
//   - the palette: only the colours used, the transparent ones first (so tRNS is short), then
//     the most frequent;
//   - the row filters: each whole-image strategy (every single filter, the encoder's own
//     per-row choice, the least sum of differences per row) is tried and the smallest kept,
//     whatever filters the object allows.
// Interlacing, the ancillary text and time chunks and their order stay as they are.

namespace png {

class TPNGObject;
class TStream;

// Writes the image's smallest form and returns true; returns false, writing nothing, for an
// image whose chunks or samples it does not rewrite (16-bit samples, a gamma table in use,
// chunks whose meaning depends on the colour type such as bKGD or sBIT, partial alpha that no
// palette holds): the caller then writes the image as it stands.
bool SaveSmallestForm(TPNGObject& image, TStream& stream);

}  // namespace png
