#pragma once
// What the RVF fuzzers share: the input, after the header line of one mode, is read into a
// document with the options chosen by its first byte and the main window's callbacks
// assigned. A read must end with a result, never a crash; a document that reads without
// error must write and read back as the same bytes, and insert into another document.

#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "richdoc/model/RVControlItem.h"
#include "richdoc/files/RVFFile.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVImageList.h"
#include "richdoc/model/TRVStyle.h"

namespace rvffuzz {

// The load options a selector byte can switch on; the others stay as the program sets them.
constexpr std::uint32_t kSwitchable[] = {
    richdoc::rvfoIgnoreUnknownPicFmt, richdoc::rvfoIgnoreUnknownCtrls, richdoc::rvfoConvUnknownStylesToZero,
    richdoc::rvfoConvLargeImageIdxToZero, richdoc::rvfoLoadBack, richdoc::rvfoLoadLayout};

inline void Prepare(richdoc::TRVDocument& doc, std::uint8_t selector) {
  doc.RVFOptions = richdoc::kDefaultRVFOptions & ~(richdoc::rvfoLoadBack | richdoc::rvfoLoadLayout);
  for (std::size_t i = 0; i < std::size(kSwitchable); ++i) {
    if (selector & (1u << i)) doc.RVFOptions |= kSwitchable[i];
  }
  richdoc::TRVFileEvents& events = doc.FileEvents;
  if (selector & 0x40) {
    events.OnRVFPictureNeeded = [](const QString&, const richdoc::TRVTag&) {
      QImage image(4, 4, QImage::Format_RGB32);
      image.fill(Qt::gray);
      return image;
    };
    events.OnRVFControlNeeded = [](const QString&, const richdoc::TRVTag&) {
      richdoc::TRVControl button;
      button.Caption = QStringLiteral("from file");
      return button;
    };
    events.OnRVFImageListNeeded = [](const richdoc::TRVTag&) { return &richdoc::TRVImageList::Default(); };
  }
}

inline int Run(const char* header, const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t selector = data[0];
  QByteArray bytes(header);
  bytes.append(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

  richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault({QStringLiteral("Arial")});
  richdoc::TRVDocument doc(&style);
  Prepare(doc, selector);
  const richdoc::TRVFLoadResult loaded = richdoc::LoadRVFFromBytes(doc, bytes);
  if (!loaded.Ok) {
    if (loaded.Error.isEmpty()) std::abort();  // a failure always says why
    return 0;
  }

  // What was read whole is written and read again to the same bytes, in both modes.
  for (const bool binary : {true, false}) {
    doc.RVFOptions = binary ? (doc.RVFOptions | richdoc::rvfoSaveBinary) : (doc.RVFOptions & ~richdoc::rvfoSaveBinary);
    const QByteArray first = richdoc::SaveRVFToBytes(doc);
    richdoc::TRVStyle style2 = richdoc::TRVStyle::CreateDefault({QStringLiteral("Arial")});
    richdoc::TRVDocument again(&style2);
    again.RVFOptions = doc.RVFOptions | richdoc::rvfoLoadBack | richdoc::rvfoLoadLayout;
    again.FileEvents = doc.FileEvents;
    if (!richdoc::LoadRVFFromBytes(again, first).Ok) std::abort();
    if (richdoc::SaveRVFToBytes(again) != first) std::abort();
  }

  // Inserting merges the file's styles into a sheet that has content of its own.
  richdoc::TRVStyle style3 = richdoc::TRVStyle::CreateDefault({QStringLiteral("Arial")});
  richdoc::TRVDocument target(&style3);
  Prepare(target, selector);
  richdoc::TRVFContext context{target.RVFOptions, &target.FileEvents};
  (void)richdoc::InsertRVFFromBytes(target, -1, bytes, context);
  (void)richdoc::InsertRVFFromBytes(target, 0, bytes, context);
  return 0;
}

}  // namespace rvffuzz
