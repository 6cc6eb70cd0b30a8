#include "png/SmallestForm.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <ltdeflate.h>

#include "png/ArgbReader.h"
#include "png/IdatEncoder.h"
#include "png/PNGExceptions.h"
#include "png/PngLang.h"
#include "png/RowFilters.h"
#include "png/Stream.h"
#include "png/TChunk.h"
#include "png/TChunkIHDR.h"
#include "png/TPNGObject.h"

namespace png {
namespace {

// Chunks written again as they are: their meaning does not depend on how the pixels are
// stored. IHDR, PLTE, tRNS, IDAT and IEND are written anew.
constexpr std::string_view kCopiedChunks[] = {"gAMA", "tEXt", "zTXt", "iTXt", "tIME"};
constexpr std::string_view kRewrittenChunks[] = {"IHDR", "PLTE", "tRNS", "IDAT", "IEND"};
// Above this much image data the whole-image trials cost more than a phone tile is worth; the
// image is written as it stands (level 9 through the streaming encoder).
constexpr std::uint64_t kMaxTrialData = std::uint64_t{32} << 20;
constexpr std::size_t kMaxPaletteColours = 256;
// libdeflate's levels: a fast one to rank the filter strategies, and its exhaustive search for
// the best few.
constexpr int kRankingLevel = 9;
constexpr int kSearchLevel = 12;
// How many of the best-ranked trials the exhaustive search compresses again.
constexpr std::size_t kStrategiesSearched = 3;
constexpr std::uint32_t kChunkFraming = 12;  // length, type and CRC

bool Listed(const std::string& name, const auto& list) {
  return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

std::uint8_t Alpha(std::uint32_t argb) { return static_cast<std::uint8_t>(argb >> 24); }
std::uint32_t Rgb(std::uint32_t argb) { return argb & 0xFFFFFFu; }

// What the pixels hold, as far as the choice of a form needs it.
struct Pixels {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint32_t> argb;  // row by row, top row first
  bool grey = true;                 // every pixel has red = green = blue
  bool binaryAlpha = true;          // every alpha is 0 or 255
  bool anyTransparent = false;
  // The colour all transparent pixels share, when they share one that no opaque pixel has:
  // then grey and true colour can say the transparency with a tRNS key.
  std::optional<std::uint32_t> keyRgb;
  // The distinct pixel values (with alpha) and how often each stands, when there are at most
  // 256 of them.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> colours;
  bool fewColours = true;
};

Pixels ReadPixels(const TPNGObject& image) {
  const ArgbReader reader(image);
  Pixels p;
  p.width = reader.Width();
  p.height = reader.Height();
  p.argb.resize(std::size_t{p.width} * p.height);
  for (std::uint32_t y = 0; y < p.height; ++y) reader.ReadRow(y, p.argb.data() + std::size_t{y} * p.width);
  std::unordered_map<std::uint32_t, std::uint32_t> counts;
  std::optional<std::uint32_t> transparentRgb;
  bool keyPossible = true;
  for (const std::uint32_t v : p.argb) {
    const std::uint8_t a = Alpha(v);
    const std::uint32_t r = v >> 16 & 0xFF, g = v >> 8 & 0xFF, b = v & 0xFF;
    if (r != g || g != b) p.grey = false;
    if (a != 0 && a != 255) p.binaryAlpha = false;
    if (a == 0) {
      p.anyTransparent = true;
      if (transparentRgb && *transparentRgb != Rgb(v)) keyPossible = false;
      transparentRgb = Rgb(v);
    }
    if (p.fewColours) {
      ++counts[v];
      if (counts.size() > kMaxPaletteColours) p.fewColours = false;
    }
  }
  if (p.anyTransparent && keyPossible && p.binaryAlpha) {
    const std::uint32_t opaqueKey = 0xFF000000u | *transparentRgb;
    if (std::find(p.argb.begin(), p.argb.end(), opaqueKey) == p.argb.end()) p.keyRgb = transparentRgb;
  }
  if (p.fewColours) p.colours.assign(counts.begin(), counts.end());
  return p;
}

// One way of storing the pixels.
struct Form {
  std::uint8_t colorType = COLOR_RGB;
  std::uint8_t bitDepth = 8;
  std::vector<std::uint32_t> palette;                  // ARGB entries of a palette form
  std::unordered_map<std::uint32_t, std::uint8_t> index;  // pixel value -> palette entry
  std::optional<std::uint32_t> key;                    // tRNS: grey sample or 0x00RRGGBB

  int Channels() const { return colorType == COLOR_RGB ? 3 : 1; }
  // Bytes to the left neighbour for the filters.
  std::size_t FilterOffset() const { return static_cast<std::size_t>(std::max(1, Channels() * bitDepth / 8)); }
  std::size_t RowBytes(std::uint32_t width) const {
    return (std::size_t{width} * static_cast<std::size_t>(Channels() * bitDepth) + 7) / 8;
  }
  // Bytes of the chunks beside IDAT that the form needs.
  std::uint32_t ExtraBytes() const {
    std::uint32_t bytes = 0;
    if (colorType == COLOR_PALETTE) {
      bytes += kChunkFraming + 3 * static_cast<std::uint32_t>(palette.size());
      std::uint32_t alphas = 0;
      for (std::size_t i = 0; i < palette.size(); ++i)
        if (Alpha(palette[i]) != 255) alphas = static_cast<std::uint32_t>(i) + 1;
      if (alphas > 0) bytes += kChunkFraming + alphas;
    } else if (key) {
      bytes += kChunkFraming + (colorType == COLOR_RGB ? 6 : 2);
    }
    return bytes;
  }
};

int BitsFor(std::size_t values) {
  if (values <= 2) return 1;
  if (values <= 4) return 2;
  if (values <= 16) return 4;
  return 8;
}

// Orders of the palette worth trying. Transparent entries always come first, so that tRNS
// lists only them. Then: the most frequent colours first (the common pixels get the small
// indexes); the order of the image's own colour table (a picture whose table runs smoothly
// filters well with it); dark to light (smooth for shaded pictures without such a table).
enum class PaletteOrder { kFrequency, kSource, kLightness };

std::vector<Form> PaletteForms(const Pixels& p, const TChunkIHDR& header) {
  if (!p.fewColours || p.colours.empty()) return {};
  std::vector<Form> forms;
  for (const PaletteOrder order : {PaletteOrder::kFrequency, PaletteOrder::kSource, PaletteOrder::kLightness}) {
    if (order == PaletteOrder::kSource && !header.Indexed()) continue;
    const auto sourceRank = [&header](std::uint32_t argb) {
      for (std::size_t i = 0; i < header.ColorTable.size(); ++i) {
        const graphics::PaletteColor& c = header.ColorTable[i];
        if ((std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue) == Rgb(argb)) return i;
      }
      return header.ColorTable.size();
    };
    const auto lightness = [](std::uint32_t argb) {
      return 299 * (argb >> 16 & 0xFF) + 587 * (argb >> 8 & 0xFF) + 114 * (argb & 0xFF);
    };
    auto colours = p.colours;
    std::sort(colours.begin(), colours.end(), [&](const auto& a, const auto& b) {
      const bool aSeeThrough = Alpha(a.first) != 255, bSeeThrough = Alpha(b.first) != 255;
      if (aSeeThrough != bSeeThrough) return aSeeThrough;
      switch (order) {
        case PaletteOrder::kFrequency:
          if (a.second != b.second) return a.second > b.second;
          break;
        case PaletteOrder::kSource:
          if (sourceRank(a.first) != sourceRank(b.first)) return sourceRank(a.first) < sourceRank(b.first);
          break;
        case PaletteOrder::kLightness:
          if (lightness(a.first) != lightness(b.first)) return lightness(a.first) < lightness(b.first);
          break;
      }
      return a.first < b.first;
    });
    Form f;
    f.colorType = COLOR_PALETTE;
    f.bitDepth = static_cast<std::uint8_t>(BitsFor(colours.size()));
    for (std::size_t i = 0; i < colours.size(); ++i) {
      f.palette.push_back(colours[i].first);
      f.index[colours[i].first] = static_cast<std::uint8_t>(i);
    }
    const bool repeated = std::any_of(forms.begin(), forms.end(), [&f](const Form& g) { return g.palette == f.palette; });
    if (!repeated) forms.push_back(std::move(f));
  }
  return forms;
}

// The fewest bits whose grey ramp holds every grey of the image exactly (and the key).
std::optional<Form> GreyForm(const Pixels& p) {
  if (!p.grey || !p.binaryAlpha || (p.anyTransparent && !p.keyRgb)) return std::nullopt;
  Form f;
  f.colorType = COLOR_GRAYSCALE;
  std::array<bool, 256> used{};
  for (const std::uint32_t v : p.argb) used[v & 0xFF] = true;
  if (p.keyRgb) used[*p.keyRgb & 0xFF] = true;
  for (const int bits : {1, 2, 4, 8}) {
    const int step = 255 / ((1 << bits) - 1);
    bool fits = true;
    for (int g = 0; g < 256 && fits; ++g) fits = !used[static_cast<std::size_t>(g)] || g % step == 0;
    if (!fits) continue;
    f.bitDepth = static_cast<std::uint8_t>(bits);
    if (p.keyRgb) f.key = (*p.keyRgb & 0xFF) / static_cast<std::uint32_t>(step);
    return f;
  }
  return std::nullopt;
}

std::optional<Form> TrueColourForm(const Pixels& p) {
  if (!p.binaryAlpha || (p.anyTransparent && !p.keyRgb)) return std::nullopt;
  Form f;
  f.colorType = COLOR_RGB;
  f.bitDepth = 8;
  f.key = p.keyRgb;
  return f;
}

// The raw (unfiltered) rows of the image in this form: one image, or the seven Adam7 passes.
struct RawRows {
  std::vector<std::vector<std::uint8_t>> rows;  // each without its filter byte
  std::vector<bool> firstOfPass;                // the row is filtered against zeros
};

std::uint32_t Sample(const Form& f, std::uint32_t argb) {
  switch (f.colorType) {
    case COLOR_PALETTE: return f.index.at(argb);
    case COLOR_GRAYSCALE: {
      // A transparent pixel may hold any grey in the source; it is stored as the key.
      if (Alpha(argb) == 0 && f.key) return *f.key;
      return (argb & 0xFF) / static_cast<std::uint32_t>(255 / ((1 << f.bitDepth) - 1));
    }
    default: return Alpha(argb) == 0 && f.key ? *f.key : Rgb(argb);
  }
}

RawRows BuildRows(const Pixels& p, const Form& f, TInterlaceMethod interlace) {
  RawRows out;
  const auto addPass = [&](std::uint32_t firstRow, std::uint32_t rowStep, std::uint32_t firstCol, std::uint32_t colStep) {
    if (firstRow >= p.height || firstCol >= p.width) return;
    const std::uint32_t width = (p.width - firstCol + colStep - 1) / colStep;
    bool first = true;
    for (std::uint32_t y = firstRow; y < p.height; y += rowStep) {
      std::vector<std::uint8_t> row(f.RowBytes(width), 0);
      const std::uint32_t* line = p.argb.data() + std::size_t{y} * p.width;
      for (std::uint32_t i = 0; i < width; ++i) {
        const std::uint32_t s = Sample(f, line[firstCol + i * colStep]);
        if (f.colorType == COLOR_RGB) {
          row[3 * i] = static_cast<std::uint8_t>(s >> 16);
          row[3 * i + 1] = static_cast<std::uint8_t>(s >> 8);
          row[3 * i + 2] = static_cast<std::uint8_t>(s);
        } else if (f.bitDepth == 8) {
          row[i] = static_cast<std::uint8_t>(s);
        } else {
          const std::size_t bit = std::size_t{i} * f.bitDepth;
          row[bit / 8] |= static_cast<std::uint8_t>(s << (8 - f.bitDepth - bit % 8));
        }
      }
      out.rows.push_back(std::move(row));
      out.firstOfPass.push_back(first);
      first = false;
    }
  };
  if (interlace == imAdam7) {
    for (int pass = 0; pass < kAdam7Passes; ++pass)
      addPass(static_cast<std::uint32_t>(kRowStart[static_cast<std::size_t>(pass)]),
              static_cast<std::uint32_t>(kRowIncrement[static_cast<std::size_t>(pass)]),
              static_cast<std::uint32_t>(kColumnStart[static_cast<std::size_t>(pass)]),
              static_cast<std::uint32_t>(kColumnIncrement[static_cast<std::size_t>(pass)]));
  } else {
    addPass(0, 1, 0, 1);
  }
  return out;
}

// Whole-image filter strategies: each of the five filters on every row, the encoder's own
// choice of the row with the most repeats, and the least sum of the bytes taken as signed
// differences (the common heuristic of PNG writers).
enum Strategy { kNone, kSub, kUp, kAverage, kPaeth, kMostRepeats, kLeastSum, kStrategies };

int SignedSum(const std::uint8_t* row, std::size_t count) {
  int sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += std::abs(static_cast<int>(static_cast<std::int8_t>(row[i])));
  return sum;
}

std::array<std::vector<std::uint8_t>, kStrategies> FilteredImages(const RawRows& raw, std::size_t offset) {
  std::array<std::vector<std::uint8_t>, kStrategies> out;
  std::array<std::vector<std::uint8_t>, 5> filtered;
  std::vector<std::uint8_t> zeros;
  for (std::size_t r = 0; r < raw.rows.size(); ++r) {
    const std::vector<std::uint8_t>& row = raw.rows[r];
    const std::size_t n = row.size();
    if (zeros.size() < n) zeros.resize(n, 0);
    const std::uint8_t* prior = raw.firstOfPass[r] ? zeros.data() : raw.rows[r - 1].data();
    for (auto& f : filtered) f.resize(n);
    std::memcpy(filtered[kNone].data(), row.data(), n);
    FilterSubRow(row.data(), n, offset, filtered[kSub].data());
    FilterUpRow(row.data(), prior, n, filtered[kUp].data());
    FilterAverageRow(row.data(), prior, n, offset, filtered[kAverage].data());
    FilterPaethRow(row.data(), prior, n, offset, filtered[kPaeth].data());
    int mostRepeats = kNone, leastSum = kNone;
    int bestRepeats = -1, bestSum = std::numeric_limits<int>::max();
    for (int t = kNone; t <= kPaeth; ++t) {
      const int repeats = RepeatScore(filtered[static_cast<std::size_t>(t)].data(), n);
      const int sum = SignedSum(filtered[static_cast<std::size_t>(t)].data(), n);
      if (repeats > bestRepeats) bestRepeats = repeats, mostRepeats = t;
      if (sum < bestSum) bestSum = sum, leastSum = t;
    }
    const auto append = [&](Strategy s, int type) {
      out[s].push_back(static_cast<std::uint8_t>(type));
      out[s].insert(out[s].end(), filtered[static_cast<std::size_t>(type)].begin(),
                    filtered[static_cast<std::size_t>(type)].end());
    };
    for (int t = kNone; t <= kPaeth; ++t) append(static_cast<Strategy>(t), t);
    append(kMostRepeats, mostRepeats);
    append(kLeastSum, leastSum);
  }
  return out;
}

std::vector<std::uint8_t> Zlib(const std::vector<std::uint8_t>& data, int level) {
  libdeflate_compressor* c = ThreadCompressor(level, false);
  std::vector<std::uint8_t> out(ltdeflate_zlib_compress_bound(c, data.size()));
  const std::size_t size = ltdeflate_zlib_compress(c, data.data(), data.size(), out.data(), out.size());
  if (size == 0) RaiseError<EPNGOutMemory>(EPNGOutMemoryText);
  out.resize(size);
  return out;
}

// One way of writing the image: a form and a filter strategy, ranked by a fast deflate (with
// the bytes of the form's PLTE and tRNS).
struct Trial {
  std::size_t rankedBytes = 0;
  std::size_t form = 0;
  std::vector<std::uint8_t> filtered;
};

// The smallest image data over every form and strategy: all of them ranked by a fast deflate,
// the best few compressed again by the exhaustive search. Returns the form it chose.
std::size_t SmallestData(const Pixels& p, const std::vector<Form>& forms, TInterlaceMethod interlace,
                         std::vector<std::uint8_t>& best) {
  std::vector<Trial> trials;
  for (std::size_t i = 0; i < forms.size(); ++i) {
    auto images = FilteredImages(BuildRows(p, forms[i], interlace), forms[i].FilterOffset());
    for (auto& image : images) {
      const std::size_t ranked = Zlib(image, kRankingLevel).size() + forms[i].ExtraBytes();
      trials.push_back({ranked, i, std::move(image)});
    }
  }
  std::stable_sort(trials.begin(), trials.end(), [](const Trial& a, const Trial& b) { return a.rankedBytes < b.rankedBytes; });
  std::size_t bestForm = 0;
  std::size_t bestBytes = std::numeric_limits<std::size_t>::max();
  for (std::size_t i = 0; i < std::min(kStrategiesSearched, trials.size()); ++i) {
    std::vector<std::uint8_t> data = Zlib(trials[i].filtered, kSearchLevel);
    const std::size_t bytes = data.size() + forms[trials[i].form].ExtraBytes();
    if (bytes < bestBytes) {
      bestBytes = bytes;
      bestForm = trials[i].form;
      best = std::move(data);
    }
  }
  return bestForm;
}

void WriteChunkOf(TStream& stream, std::string_view name, const std::vector<std::uint8_t>& data) {
  WriteChunk(stream, MakeChunkName(name), data.data(), static_cast<std::uint32_t>(data.size()));
}

void WriteHeader(TStream& stream, const Pixels& p, const Form& f, TInterlaceMethod interlace) {
  std::vector<std::uint8_t> d(13);
  PutBigEndian32(d.data(), p.width);
  PutBigEndian32(d.data() + 4, p.height);
  d[8] = f.bitDepth;
  d[9] = f.colorType;
  d[12] = static_cast<std::uint8_t>(interlace);
  WriteChunkOf(stream, "IHDR", d);
}

void WriteColours(TStream& stream, const Form& f) {
  if (f.colorType == COLOR_PALETTE) {
    std::vector<std::uint8_t> plte, trns;
    for (const std::uint32_t c : f.palette) {
      plte.push_back(static_cast<std::uint8_t>(c >> 16));
      plte.push_back(static_cast<std::uint8_t>(c >> 8));
      plte.push_back(static_cast<std::uint8_t>(c));
      if (Alpha(c) != 255) trns.resize(plte.size() / 3, 255), trns.back() = Alpha(c);
    }
    WriteChunkOf(stream, "PLTE", plte);
    if (!trns.empty()) WriteChunkOf(stream, "tRNS", trns);
  } else if (f.key) {
    std::vector<std::uint8_t> trns;
    const std::uint32_t k = *f.key;
    if (f.colorType == COLOR_GRAYSCALE)
      trns = {0, static_cast<std::uint8_t>(k)};
    else
      trns = {0, static_cast<std::uint8_t>(k >> 16), 0, static_cast<std::uint8_t>(k >> 8), 0, static_cast<std::uint8_t>(k)};
    WriteChunkOf(stream, "tRNS", trns);
  }
}

}  // namespace

bool SaveSmallestForm(TPNGObject& image, TStream& stream) {
  if (!image.HeaderPresent()) return false;
  const TChunkIHDR& header = image.GetHeader();
  if (header.HeaderFields.BitDepth > 8 || !IsIdentity(image.EncodeGamma)) return false;
  for (int i = 0; i < image.Chunks.Count(); ++i) {
    const std::string name = image.Chunks.GetItem(i)->GetChunkName();
    if (!Listed(name, kCopiedChunks) && !Listed(name, kRewrittenChunks)) return false;
  }
  const TInterlaceMethod interlace = image.InterlaceMethod;
  if (ImageDataByteCount(header.HeaderFields.Width, header.HeaderFields.Height, header.HeaderFields.ColorType,
                         header.HeaderFields.BitDepth, interlace) > kMaxTrialData)
    return false;
  const Pixels pixels = ReadPixels(image);
  std::vector<Form> forms = PaletteForms(pixels, header);
  for (auto form : {GreyForm(pixels), TrueColourForm(pixels)})
    if (form) forms.push_back(std::move(*form));
  // A palette of more than 16 colours is not always smaller than true colour: both are tried.
  // Fewer colours, or greys that fit a ramp, always beat true colour, which is then left out.
  if (forms.size() > 1 && forms.back().colorType == COLOR_RGB && pixels.fewColours && pixels.colours.size() <= 16)
    forms.pop_back();
  if (forms.empty()) return false;
  std::vector<std::uint8_t> bestData;
  const std::size_t bestForm = SmallestData(pixels, forms, interlace, bestData);
  const Form& form = forms[bestForm];

  stream.Write(kPngSignature.data(), kPngSignature.size());
  WriteHeader(stream, pixels, form, interlace);
  // The copied chunks keep their places before and after the image data.
  int firstAfterData = image.Chunks.Count();
  for (int i = 0; i < image.Chunks.Count(); ++i) {
    TChunk* chunk = image.Chunks.GetItem(i);
    const std::string name = chunk->GetChunkName();
    if (name == "IDAT") {
      firstAfterData = i + 1;
      break;
    }
    if (Listed(name, kCopiedChunks)) chunk->SaveToStream(stream);
  }
  WriteColours(stream, form);
  const std::uint32_t step = image.MaxIdatSize();
  for (std::size_t at = 0; at < bestData.size(); at += step) {
    const std::size_t size = std::min<std::size_t>(step, bestData.size() - at);
    WriteChunk(stream, MakeChunkName("IDAT"), bestData.data() + at, static_cast<std::uint32_t>(size));
  }
  for (int i = firstAfterData; i < image.Chunks.Count(); ++i) {
    TChunk* chunk = image.Chunks.GetItem(i);
    if (Listed(chunk->GetChunkName(), kCopiedChunks)) chunk->SaveToStream(stream);
  }
  WriteChunk(stream, MakeChunkName("IEND"), nullptr, 0);
  return true;
}

}  // namespace png
