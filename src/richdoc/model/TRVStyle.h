#pragma once
// The style sheet: text, paragraph and list styles plus the colours the component paints
// marks with. CreateDefault builds the program's start-up style sheet.

#include <QImage>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "graphics/Colors.h"
#include "richdoc/model/TFontInfo.h"
#include "richdoc/model/TParaInfo.h"
#include "richdoc/model/TRVListInfo.h"

namespace richdoc {

class TRVStyle {
 public:
  std::vector<TFontInfo> TextStyles;
  std::vector<TParaInfo> ParaStyles;
  std::vector<TRVListInfo> ListStyles;
  int DefUnicodeStyle = -1;
  int SpacesInTab = 0;  // 0: tabs are tab items; N > 0: a tab character becomes N blanks
  graphics::TColor HoverColor = graphics::clNone;
  graphics::TColor CheckpointColor = graphics::clGreen;
  graphics::TColor PageBreakColor = graphics::clBtnShadow;
  graphics::TColor JumpColor = graphics::clBlue;
  graphics::TColor Color = graphics::clWindow;  // background of the document
  // Shown in place of a picture that cannot be read (32 x 32 in the default style sheet).
  QImage InvalidPicture;

  // The start-up style sheet: twelve text styles, eight paragraph styles and "Bullets".
  // availableFamilies decides the font of the "Unicode" style; empty asks the font database.
  static TRVStyle CreateDefault(const QStringList& availableFamilies = {});
  // "Arial Unicode MS" if installed, else "Lucida Sans Unicode", else "Arial".
  static QString ChooseUnicodeFontName(const QStringList& availableFamilies);

  // Renewed by every change made through the layout-relevant setters of this class; layout
  // and paint results made against another revision are stale. Revisions are unique over all
  // style sheets, so a sheet made anew at the address of an old one is not taken for it.
  std::uint64_t Revision() const { return revision_; }
  void Changed() { revision_ = NextRevision(); }

  const TFontInfo& TextStyle(int no) const;
  const TParaInfo& ParaStyle(int no) const;

 private:
  static std::uint64_t NextRevision();

  std::uint64_t revision_ = NextRevision();
};

}  // namespace richdoc
