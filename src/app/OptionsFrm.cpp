// The options dialog's boxes and the option sets they stand for.

#include <QCheckBox>
#include <QLineEdit>
#include <array>

#include "app/EditorDialogs.h"
#include "richdoc/files/RVFileTypes.h"

namespace app {

namespace {

// Ties a check box, looked up by its object name, to the option bit it stands for.
struct BoxMember {
  const char* name;
  std::uint32_t member;
};

// The names must match the object names given to the boxes exactly, and the array size must follow
// the number of rows: a size too large would leave rows with a null name.
constexpr std::array<BoxMember, 13> kRvfBoxes = {{
    {"cbRVFSaveBackground", richdoc::rvfoSaveBack},
    {"cbRVFSaveLayout", richdoc::rvfoSaveLayout},
    {"cbRVFBinary", richdoc::rvfoSaveBinary},
    {"cbRVFSavePictures", richdoc::rvfoSavePicturesBody},
    {"cbRVFSaveControls", richdoc::rvfoSaveControlsBody},
    {"cbRVFSaveTextStyles", richdoc::rvfoSaveTextStyles},
    {"cbRVFSaveParaStyles", richdoc::rvfoSaveParaStyles},
    {"cbRVFLoadBackground", richdoc::rvfoLoadBack},
    {"cbRVFLoadLayout", richdoc::rvfoLoadLayout},
    {"cbRVFIgnoreUnknownPictures", richdoc::rvfoIgnoreUnknownPicFmt},
    {"cbRVFIgnoreUnknownControls", richdoc::rvfoIgnoreUnknownCtrls},
    {"cbRVFInvStyles", richdoc::rvfoConvUnknownStylesToZero},
    {"cbRVFInvImageIndices", richdoc::rvfoConvLargeImageIdxToZero},
}};

constexpr std::array<BoxMember, 7> kHtmlBoxes = {{
    {"cbHTMLOverrideImages", richdoc::rvsoOverrideImages},
    {"cbHTMLListAsTest", richdoc::rvsoMarkersAsText},
    {"cbHTMLForceNonTextCSS", richdoc::rvsoForceNonTextCSS},
    {"cbHTMLDefault0Style", richdoc::rvsoDefault0Style},
    {"cbHTMLSaveImageSizes", richdoc::rvsoImageSizes},
    {"cbHTMLNoHypertextImageBorders", richdoc::rvsoNoHypertextImageBorders},
    {"cbHTMLUseCheckpointsNames", richdoc::rvsoUseCheckpointsNames},
}};

// Sets every listed box that exists, clearing those whose bit is absent, so no earlier state
// survives. A name without a box is skipped. findChild searches nested children too, so boxes may
// sit inside groups.
template <std::size_t N>
void Tick(const QDialog& dialog, const std::array<BoxMember, N>& boxes, std::uint32_t set) {
  for (const BoxMember& b : boxes) {
    if (auto* box = dialog.findChild<QCheckBox*>(QString::fromLatin1(b.name))) box->setChecked((set & b.member) != 0);
  }
}

// The reverse of Tick: starts from zero and adds the bit of each ticked box. Bits without a row in
// the table cannot come back: filling with 5 when the rows cover only bit 1 returns 1.
template <std::size_t N>
std::uint32_t Ticked(const QDialog& dialog, const std::array<BoxMember, N>& boxes) {
  std::uint32_t set = 0;
  for (const BoxMember& b : boxes) {
    const auto* box = dialog.findChild<QCheckBox*>(QString::fromLatin1(b.name));
    if (box && box->isChecked()) set |= b.member;
  }
  return set;
}

}  // namespace

// The two sets are separate number spaces, so each must go with its own table.
void OptionsDialog::Fill(std::uint32_t rvfOptions, std::uint32_t htmlOptions, const QString& htmlTitle) {
  Tick(*this, kRvfBoxes, rvfOptions);
  Tick(*this, kHtmlBoxes, htmlOptions);
  txtHTMLTitle->setText(htmlTitle);
}

// Read from the boxes at every call; nothing is cached, so the result follows the user's latest
// ticks.
std::uint32_t OptionsDialog::RVFOptions() const { return Ticked(*this, kRvfBoxes); }

std::uint32_t OptionsDialog::HTMLOptions() const { return Ticked(*this, kHtmlBoxes); }

}  // namespace app
