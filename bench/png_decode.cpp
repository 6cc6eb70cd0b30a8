// Decodes PngSuite and a set of large images with our PNG reader and with libpng in one run
// and prints the time ratio. The large images are generated: rendered text pages and
// photo-like gradients at several depths, written by our encoder and by libpng. Run by hand
// on a Release or RelWithDebInfo build:
//   bench_png_decode [repetitions]
// libpng reads each file into rows of the same shape our reader fills: palette and grey
// indexes unexpanded, 16-bit samples cut to their high byte, Adam7 passes put in place.

#include <png.h>
#include <zlib.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/Bitmap.h"
#include "pictures/QImageBridge.h"
#include "png/Stream.h"
#include "png/TPNGObject.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using graphics::PixelFormat;

// One complete PNG file held in memory, so that no disk access falls into the timed part.
struct Sample {
  std::string name;
  Bytes file;
};

// Ends in a space because RenderTextPage repeats the string end to end.
const char* kText =
    "Lumentile turns rich text into pictures for the small screens of phones. Each page is laid out "
    "at the width of the screen, painted once and cut into tiles, and every tile is written as a PNG "
    "file with the colour depth, compression level and row filters chosen in the export dialog. ";

// Fills the page from top to bottom with sections, each a heading and a wrapped paragraph, moving
// y down by the height used. The loop ends only when y has passed the bottom, so the last section
// may be cut off by the edge of the image.
QImage RenderTextPage(int width, int height) {
  QImage page(width, height, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  QFont body("DejaVu Serif");
  body.setPixelSize(15);
  QFont heading("DejaVu Sans");
  heading.setPixelSize(22);
  heading.setBold(true);
  int y = 4;
  for (int section = 1; y < height; ++section) {
    painter.setFont(heading);
    painter.setPen(QColor(0x80, 0, 0));
    painter.drawText(QRect(8, y, width - 16, 30), Qt::AlignLeft, QString("Chapter %1").arg(section));
    y += 34;
    painter.setFont(body);
    painter.setPen(section % 3 == 0 ? QColor(0, 0, 0x80) : Qt::black);
    // Gives 2 to 5 copies, so paragraphs differ in length: section 1 has three, section 3 has five
    // and section 4 has two.
    const QString paragraph = QString::fromUtf8(kText).repeated(2 + section % 4);
    // The rectangle is far taller than a paragraph needs, so the returned bounds give its full
    // wrapped height, which then places the next heading.
    const QRect bounds = painter.boundingRect(QRect(8, y, width - 16, 10000), Qt::TextWordWrap, paragraph);
    painter.drawText(bounds, Qt::TextWordWrap, paragraph);
    y += bounds.height() + 14;
  }
  return page;
}

// Smooth gradients, soft discs and a little noise: compresses like a photograph, not like text.
QImage RenderPhoto(int width, int height) {
  // Alpha is stored unmultiplied in this format, so the values packed by qRgba below stay as
  // computed.
  QImage photo(width, height, QImage::Format_ARGB32);
  std::uint32_t seed = 12345;
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
    for (int x = 0; x < width; ++x) {
      // A linear congruential generator with a fixed seed, relying on unsigned wrap-around. Each
      // run of the benchmark therefore gets the same picture.
      seed = seed * 1103515245u + 12345u;
      // Three bits give 0 to 7, shifted to -3 to 4. The clamps below keep the sum with a colour
      // inside a byte.
      const int noise = static_cast<int>((seed >> 16) & 7) - 3;
      const double dx = x - width * 0.6, dy = y - height * 0.4;
      // Is 1 at the centre, 60% across and 40% down, and fades towards 0. At 2000 x 1500 the
      // divisor is 150,000, so it has dropped to about 0.37 some 387 pixels away.
      const double disc = std::exp(-(dx * dx + dy * dy) / (width * height * 0.05));
      const int r = std::clamp(static_cast<int>(255.0 * x / width * (1 - disc) + 250 * disc) + noise, 0, 255);
      const int g = std::clamp(static_cast<int>(200.0 * y / height + 40 * std::sin(x * 0.01)) + noise, 0, 255);
      const int b = std::clamp(static_cast<int>(180 - 120.0 * (x + y) / (width + height)) + noise, 0, 255);
      // Nearly transparent at the disc's centre, about 51, and opaque far from it. No noise is
      // added here, so the alpha channel is smoother than the colours.
      const int a = std::clamp(static_cast<int>(255 * (1 - 0.8 * disc)), 0, 255);
      line[x] = qRgba(r, g, b, a);
    }
  }
  return photo;
}

// Offers the encoder all five PNG row filters at level 6. The settings have to be in place before
// SaveToStream, which produces the file.
Bytes EncodeOurs(const graphics::Bitmap& bitmap, png::TInterlaceMethod interlace) {
  png::TPNGObject image;
  image.Filters = {png::pfNone, png::pfSub, png::pfUp, png::pfAverage, png::pfPaeth};
  image.CompressionLevel = 6;
  image.InterlaceMethod = interlace;
  image.Assign(bitmap);
  png::TMemoryStream stream;
  image.SaveToStream(stream);
  return stream.Bytes();
}

// libpng's write callback. It is called repeatedly with consecutive pieces of the file, and
// appends each to the vector registered with png_set_write_fn.
void WriteToBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// libpng with its default filter heuristics; 16-bit samples are the 8-bit value repeated.
Bytes EncodeLibpng(const QImage& source, int colorType, int depth, bool adam7) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here, where setjmp then returns non-zero. This must
  // come before the calls that can fail.
  if (setjmp(png_jmpbuf(png))) {
    std::fprintf(stderr, "libpng could not write\n");
    std::exit(1);
  }
  png_set_write_fn(png, &out, WriteToBytes, nullptr);
  const int width = source.width(), height = source.height();
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth, colorType,
               adam7 ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  // Follows from the colour type set in the header: 1 for grey, 2 for grey with alpha, 3 for RGB,
  // 4 for RGBA.
  const int channels = png_get_channels(png, info);
  const int sampleBytes = depth / 8;
  // Rows are packed without padding. RGBA at 16 bits and 2000 pixels wide takes 2000 * 4 * 2 =
  // 16,000 bytes a row.
  std::vector<Bytes> rows(static_cast<std::size_t>(height), Bytes(static_cast<std::size_t>(width * channels * sampleBytes)));
  for (int y = 0; y < height; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    std::uint8_t* o = rows[static_cast<std::size_t>(y)].data();
    for (int x = 0; x < width; ++x) {
      const QRgb p = in[x];
      const int grey = qGray(p);
      // The first sample is red for colour types and the grey value for the others, so a plain
      // grey image needs no further case.
      const int samples[4] = {colorType & PNG_COLOR_MASK_COLOR ? qRed(p) : grey, qGreen(p), qBlue(p), qAlpha(p)};
      const int order[4] = {0, 1, 2, 3};
      for (int c = 0; c < channels; ++c) {
        // Grey with alpha has alpha as its second channel, where the RGB order would deliver
        // green.
        const int s = colorType == PNG_COLOR_TYPE_GRAY_ALPHA && c == 1 ? samples[3] : samples[order[c]];
        // At 16 bits the same byte is written twice, 0x80 becoming 0x8080, so byte order does not
        // matter and dropping the low byte on decoding gives back the original value.
        for (int k = 0; k < sampleBytes; ++k) *o++ = static_cast<std::uint8_t>(s);
      }
    }
  }
  // png_write_image needs all rows at once, since Adam7 goes over the picture in several passes.
  // The pointers lead into the row vectors, which must not be resized from here on.
  std::vector<png_bytep> pointers;
  for (auto& r : rows) pointers.push_back(r.data());
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A read position in a file held elsewhere. The bytes are not owned and must outlive the decoding.
struct MemoryReader {
  const Bytes* bytes;
  std::size_t pos;
};

// libpng's read callback, which must deliver exactly count bytes or fail. On a truncated file
// png_error does not return: it jumps to the setjmp in DecodeLibpng.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (reader->pos + count > reader->bytes->size()) png_error(png, "read past end");
  std::memcpy(out, reader->bytes->data() + reader->pos, count);
  reader->pos += count;
}

// Fresh pixel memory every time, as our reader gets with a new picture object.
std::size_t DecodeLibpng(const Bytes& file) {
  Bytes pixels;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  MemoryReader reader{&file, 0};
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return 0;
  }
  png_set_read_fn(png, &reader, ReadFromMemory);
  png_read_info(png, info);
  // The transformations must be requested before png_read_update_info, which works them into the
  // row size. An RGB 16 row of 2000 pixels then needs 6,000 bytes instead of 12,000.
  png_set_strip_16(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  pixels.resize(rowBytes * height);
  std::vector<png_bytep> rows(height);
  // All rows point into one block, so the pointers can only be taken after the resize.
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels.data() + y * rowBytes;
  png_read_image(png, rows.data());
  // Reads on through the remaining chunks to the end of the file, so that work is timed too.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return rowBytes * height;
}

// Rewinds first, because the same stream is decoded again in every repetition. The result counts
// pixels while DecodeLibpng counts bytes, so the two are not comparable; Time uses neither.
std::size_t DecodeOurs(png::TMemoryStream& stream) {
  stream.SetPosition(0);
  png::TPNGObject image;
  image.LoadFromStream(stream);
  return static_cast<std::size_t>(image.GetWidth()) * image.GetHeight();
}

// CPU time of the calling thread only: time spent waiting for the processor is left out, and so is
// work done on other threads.
double ThreadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Seconds for one pass over a whole set. The huge starting values make the first run replace them.
struct Result {
  double ours = 1e30;
  double libpng = 1e30;
};

// Alternates the two decoders so both see the same machine load; keeps the best run of each.
Result Time(const std::vector<Sample>& samples, int repetitions) {
  // The streams are filled before the clock starts, so copying the files into them is not charged
  // to our reader.
  std::vector<png::TMemoryStream> streams(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) streams[i].Write(samples[i].file.data(), samples[i].file.size());
  Result result;
  for (int r = 0; r < repetitions; ++r) {
    double start = ThreadSeconds();
    for (auto& stream : streams) DecodeOurs(stream);
    // The minimum is taken over whole passes through the set, not for each image.
    result.ours = std::min(result.ours, ThreadSeconds() - start);
    start = ThreadSeconds();
    for (const auto& sample : samples) DecodeLibpng(sample.file);
    result.libpng = std::min(result.libpng, ThreadSeconds() - start);
  }
  return result;
}

// Loads the suite from the test data folder. Names starting with x are the suite's deliberately
// broken files and are skipped. The directory's order is unspecified, which does not matter
// because the set is timed as a whole.
std::vector<Sample> PngSuite() {
  std::vector<Sample> samples;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(LT_TEST_DATA_DIR) / "pngsuite")) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".png" || name[0] == 'x') continue;
    std::ifstream in(entry.path(), std::ios::binary);
    samples.push_back({name, Bytes(std::istreambuf_iterator<char>(in), {})});
  }
  return samples;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Text that is not a number gives 0 from atoi and is raised to 1, so at least one run replaces
  // the starting values in Result.
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

  std::vector<std::pair<std::string, std::vector<Sample>>> sets;
  sets.push_back({"PngSuite (valid images)", PngSuite()});

  const QImage page = RenderTextPage(1080, 4000);
  const graphics::Bitmap pageBitmap = pictures::BitmapFromQImage(page);
  // Four depths, each with and without Adam7, give eight sets of one image. All come from the same
  // rendered page, so differences between them stem from format and interlacing.
  for (PixelFormat format : {PixelFormat::pf1bit, PixelFormat::pf4bit, PixelFormat::pf8bit, PixelFormat::pf24bit})
    for (png::TInterlaceMethod interlace : {png::imNone, png::imAdam7}) {
      const std::string name = "text page 1080x4000, " + std::to_string(graphics::BitsPerPixel(format)) + " bit" +
                               (interlace == png::imAdam7 ? ", Adam7" : "") + ", our encoder";
      sets.push_back({name, {{name, EncodeOurs(pageBitmap.Converted(format), interlace)}}});
    }
  const QImage photo = RenderPhoto(2000, 1500);
  sets.push_back({"photo 2000x1500, 24 bit, our encoder",
                  {{"photo", EncodeOurs(pictures::BitmapFromQImage(photo, PixelFormat::pf24bit), png::imNone)}}});
  struct LibpngKind {
    const char* name;
    int colorType, depth;
    bool adam7;
  };
  // These files share one source picture and vary in channels, depth and interlacing, so our
  // reader also meets files that our encoder did not write.
  for (const LibpngKind& k : {LibpngKind{"RGB 8", PNG_COLOR_TYPE_RGB, 8, false},
                              LibpngKind{"RGB 8 Adam7", PNG_COLOR_TYPE_RGB, 8, true},
                              LibpngKind{"RGBA 8", PNG_COLOR_TYPE_RGBA, 8, false},
                              LibpngKind{"RGB 16", PNG_COLOR_TYPE_RGB, 16, false},
                              LibpngKind{"RGBA 16", PNG_COLOR_TYPE_RGBA, 16, false},
                              LibpngKind{"grey 8", PNG_COLOR_TYPE_GRAY, 8, false},
                              LibpngKind{"grey+alpha 16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false}}) {
    const std::string name = std::string("photo 2000x1500, ") + k.name + ", libpng encoder";
    sets.push_back({name, {{name, EncodeLibpng(photo, k.colorType, k.depth, k.adam7)}}});
  }
  sets.push_back({"text page 1080x4000, RGB 8, libpng encoder",
                  {{"page", EncodeLibpng(page, PNG_COLOR_TYPE_RGB, 8, false)}}});

  std::printf("best thread CPU time of %d alternating runs\n\n%-52s %8s %10s %10s %7s\n", repetitions, "set", "KiB",
              "ours ms", "libpng ms", "ratio");
  double logSum = 0;
  for (const auto& [name, samples] : sets) {
    std::size_t bytes = 0;
    for (const auto& s : samples) bytes += s.file.size();
    const Result r = Time(samples, repetitions);
    // Below 1 our reader is the faster one: 8 ms against 10 ms gives 0.800.
    const double ratio = r.ours / r.libpng;
    // Summing logarithms leads to the geometric mean, in which ratios of 0.5 and 2 cancel to 1
    // where a plain average would give 1.25. Each set weighs the same, whatever its size.
    logSum += std::log(ratio);
    std::printf("%-52s %8zu %10.2f %10.2f %7.3f\n", name.c_str(), bytes / 1024, r.ours * 1e3, r.libpng * 1e3, ratio);
  }
  std::printf("\ntime ratio ours/libpng, geometric mean over %zu sets: %.3f\n", sets.size(),
              std::exp(logSum / static_cast<double>(sets.size())));
  return 0;
}
