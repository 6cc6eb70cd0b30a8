#pragma once
// Options, warnings and callbacks of the component's file formats: RVF (its own format),
// RTF and HTML writing, and text. The bit positions are the members' positions in the
// option sets, which the options dialog relies on.

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "richdoc/model/RVControlItem.h"
#include "richdoc/model/TCustomRVItemInfo.h"

namespace richdoc {

class TRVImageList;

enum TRVFOption : std::uint32_t {
  rvfoSavePicturesBody = 1u << 0,
  rvfoSaveControlsBody = 1u << 1,
  rvfoIgnoreUnknownPicFmt = 1u << 2,
  rvfoIgnoreUnknownCtrls = 1u << 3,
  rvfoConvUnknownStylesToZero = 1u << 4,
  rvfoConvLargeImageIdxToZero = 1u << 5,
  rvfoSaveBinary = 1u << 6,
  rvfoUseStyleNames = 1u << 7,
  rvfoSaveBack = 1u << 8,
  rvfoLoadBack = 1u << 9,
  rvfoSaveTextStyles = 1u << 10,
  rvfoSaveParaStyles = 1u << 11,
  rvfoSaveLayout = 1u << 12,
  rvfoLoadLayout = 1u << 13,
};

// What an RVF load could not restore as stored.
enum TRVFWarning : std::uint32_t {
  rvfwUnknownPicFmt = 1u << 0,      // picture data no reader understands
  rvfwUnknownCtrls = 1u << 1,       // a control class that is not registered
  rvfwConvUnknownStyles = 1u << 2,  // a text, paragraph or list style index that does not exist
  rvfwConvLargeImageIdx = 1u << 3,  // an image-list index past the end of the list
  rvfwPictureBudget = 1u << 4,      // pictures past the document's pixel budget, read as invalid
};

enum TRVSaveFormat { rvsfText, rvsfHTML, rvsfRTF, rvsfRVF };

enum TRVSaveOption : std::uint32_t {
  rvsoOverrideImages = 1u << 0,
  rvsoFirstOnly = 1u << 1,
  rvsoMiddleOnly = 1u << 2,
  rvsoLastOnly = 1u << 3,
  rvsoDefault0Style = 1u << 4,
  rvsoNoHypertextImageBorders = 1u << 5,
  rvsoImageSizes = 1u << 6,
  rvsoForceNonTextCSS = 1u << 7,
  rvsoUseCheckpointsNames = 1u << 8,
  rvsoMarkersAsText = 1u << 9,
};

enum TRVRTFOption : std::uint32_t {
  rvrtfSaveStyleSheet = 1u << 0,
  rvrtfDuplicateUnicode = 1u << 1,
  rvrtfSaveEMFAsWMF = 1u << 2,
  rvrtfSaveJpegAsJpeg = 1u << 3,
};

enum TRVUnicodeTestResult { rvutNo, rvutYes, rvutProbably, rvutEmpty, rvutError };

// The component's settings at creation, as the main window sets them.
inline constexpr std::uint32_t kDefaultRVFOptions = rvfoSavePicturesBody | rvfoSaveControlsBody | rvfoSaveBinary |
                                                    rvfoLoadBack | rvfoSaveTextStyles | rvfoSaveParaStyles |
                                                    rvfoSaveLayout | rvfoLoadLayout;
inline constexpr std::uint32_t kDefaultRTFOptions = rvrtfDuplicateUnicode | rvrtfSaveJpegAsJpeg;

// Questions the component asks its owner while reading and writing files. Each may be
// empty; an exception thrown by one ends the read or write, which then fails.
struct TRVFileEvents {
  // RVF: a picture was saved without its data. Returns the picture to show.
  std::function<QImage(const QString& name, const TRVTag& tag)> OnRVFPictureNeeded;
  // RVF: a control was saved without its data, or its class is not registered.
  std::function<TRVControl(const QString& className, const TRVTag& tag)> OnRVFControlNeeded;
  // RVF: the image list bullets and hot spots of the file refer to.
  std::function<const TRVImageList*(const TRVTag& imageListTag)> OnRVFImageListNeeded;
  // Text, RTF and HTML: what to write for a control; nullopt lets the writer decide.
  std::function<std::optional<QString>(const TRVControl& control, TRVSaveFormat format)> OnSaveComponentToFile;
  // RTF and HTML: the target and extra attributes of a hyperlink item.
  std::function<void(const TCustomRVItemInfo& item, const TRVTag& tag, TRVSaveFormat format, QString& target,
                     QString& extras)>
      OnWriteHyperlink;
};

// Control classes an RVF file may hold: a class not registered here is restored through
// OnRVFControlNeeded (or fails the load). Process-wide, like a class library's registry.
void RegisterControlClass(const QString& className);
bool IsControlClassRegistered(const QString& className);

}  // namespace richdoc
