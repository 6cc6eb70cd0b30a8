// Plays metafiles built to be expensive (a million object records, a million shapes, a table
// of objects filled and churned) and prints how long each takes and how many records were
// played, so that the player's bounds can be checked by hand:
//   bench_metafile_play [records]
// The default is 1,000,000 records per metafile.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "pictures/Metafile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, which is the byte order of both formats: 0x020B goes out as 0B 02. Bits above
// the sixteenth are dropped.
void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A WMF whose header allows `objects` objects; records() appends the records.
Bytes Wmf(std::uint16_t objects, const std::function<void(Bytes&)>& records) {
  // The header comes to 2+2+2+4+2+4+2 = 18 bytes, the 9 sixteen-bit words that its second field
  // states. The two 32-bit fields, file size and largest record, stay zero.
  Bytes b;
  Put16(b, 1);
  Put16(b, 9);
  Put16(b, 0x0300);
  Put32(b, 0);
  Put16(b, objects);
  Put32(b, 0);
  Put16(b, 0);
  // A WMF record gives its size in 16-bit words and counts itself: two words for the size, one for
  // the function, then the parameters. With {0, 0} that is 5 words, or 10 bytes.
  const auto record = [&](std::uint16_t function, std::initializer_list<int> params) {
    Put32(b, static_cast<std::uint32_t>(3 + params.size()));
    Put16(b, function);
    for (const int p : params) Put16(b, static_cast<std::uint16_t>(p));
  };
  // Window origin and extent come first, so the coordinates of the records that follow are read in
  // a 1000 by 1000 space.
  record(0x020B, {0, 0});
  record(0x020C, {1000, 1000});
  records(b);
  record(0x0000, {});
  return b;
}

void WmfRecord(Bytes& b, std::uint16_t function, std::initializer_list<int> params) {
  Put32(b, static_cast<std::uint32_t>(3 + params.size()));
  Put16(b, function);
  for (const int p : params) Put16(b, static_cast<std::uint16_t>(p));
}

// The EMF header is itself a record of type 1, and its 88 must equal the bytes written here: 8 +
// 32 + 16 + 4 + 28. A field added or removed has to change that number too.
Bytes Emf(std::uint16_t handles, const std::function<void(Bytes&)>& records) {
  Bytes b;
  Put32(b, 1);
  Put32(b, 88);
  for (const int v : {0, 0, 1000, 1000, 0, 0, 26458, 26458}) Put32(b, static_cast<std::uint32_t>(v));
  Put32(b, 0x464D4520);
  Put32(b, 0x10000);
  Put32(b, 0);
  Put32(b, 0);
  Put16(b, handles);
  Put16(b, 0);
  for (const int v : {0, 0, 0, 960, 960, 254, 254}) Put32(b, static_cast<std::uint32_t>(v));
  records(b);
  // The end record: five 32-bit values, 20 bytes, with the size repeated at its end.
  for (const std::uint32_t v : {14u, 20u, 0u, 16u, 20u}) Put32(b, v);
  return b;
}

// Unlike WMF, the size is in bytes and includes the 8 bytes of type and size: four values give 24.
void EmfRecord(Bytes& b, std::uint32_t type, std::initializer_list<std::uint32_t> values) {
  Put32(b, type);
  Put32(b, static_cast<std::uint32_t>(8 + values.size() * 4));
  for (const std::uint32_t v : values) Put32(b, v);
}

// The metafile is built before the call, so parsing is outside the measured time. It must not be
// null.
void Time(const char* name, const std::unique_ptr<pictures::TMetafile>& metafile) {
  QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  const auto start = std::chrono::steady_clock::now();
  {
    // The inner scope ends the painter before the clock is read, so finishing the drawing counts
    // too.
    QPainter painter(&image);
    metafile->Paint(painter, QRectF(0, 0, 400, 400));
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-48s %8.3f s  (%zu bytes)\n", name, seconds, metafile->OriginalData().size());
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
  std::printf("%d records per metafile\n", n);
  Time("WMF CreatePenIndirect, table of 65535", pictures::TMetafile::FromWmf(Wmf(65535, [&](Bytes& b) {
         for (int i = 0; i < n; ++i) WmfRecord(b, 0x02FA, {0, 1, 0, 0, 0});
       })));
  Time("WMF fill the table, then delete 0 / create x2", pictures::TMetafile::FromWmf(Wmf(65535, [&](Bytes& b) {
         for (int i = 0; i < 65535; ++i) WmfRecord(b, 0x02FA, {0, 1, 0, 0, 0});
         // Three records a round, so n / 3 keeps the churn near n records. Deleting object 0 frees
         // one slot of a full table: the first create can take it, the second finds none free.
         for (int i = 0; i < n / 3; ++i) {
           WmfRecord(b, 0x01F0, {0});
           WmfRecord(b, 0x02FA, {0, 1, 0, 0, 0});
           WmfRecord(b, 0x02FA, {0, 1, 0, 0, 0});
         }
       })));
  Time("WMF Rectangle", pictures::TMetafile::FromWmf(Wmf(4, [&](Bytes& b) {
         // WMF stores a rectangle as bottom, right, top, left, so this one is 20 wide and 10 high.
         // The remainder keeps the largest coordinate at 929, inside the window.
         for (int i = 0; i < n; ++i) WmfRecord(b, 0x041B, {20 + i % 900, 30 + i % 900, 10 + i % 900, 10 + i % 900});
       })));
  Time("EMF CreateBrushIndirect at index 65534", pictures::TMetafile::FromEmf(Emf(65535, [&](Bytes& b) {
         // With 65535 handles, 65534 is the last valid index, and each record puts a new brush in
         // that same place.
         for (int i = 0; i < n; ++i) EmfRecord(b, 39, {65534, 0, 0x0000FF, 0});
       })));
  Time("EMF Rectangle", pictures::TMetafile::FromEmf(Emf(4, [&](Bytes& b) {
         for (int i = 0; i < n; ++i) {
           const std::uint32_t x = 10 + static_cast<std::uint32_t>(i % 900);
           EmfRecord(b, 43, {x, x, x + 20, x + 10});
         }
       })));
  Time("EMF SetTextColor", pictures::TMetafile::FromEmf(Emf(4, [&](Bytes& b) {
         for (int i = 0; i < n; ++i) EmfRecord(b, 24, {static_cast<std::uint32_t>(i)});
       })));
  return 0;
}
