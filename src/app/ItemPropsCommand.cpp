// "Current Item Properties...": fills the properties dialog from the item at the caret, shows
// it, and on OK writes the values back through the editor's current-item operations.

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <array>

#include "app/AppTexts.h"
#include "app/AppWindows.h"
#include "app/EditorDialogs.h"
#include "app/MainWindow.h"
#include "app/PropFrm.h"
#include "app/Tags.h"
#include "richdoc/widget/RichDocEdit.h"

namespace app {

namespace {

using richdoc::TRichDocEdit;
namespace g = graphics;

// The colours of rgBreakColor's items, in order.
constexpr std::array<g::TColor, 4> kBreakColors = {g::clNone, g::clRed, g::clGreen, g::clBlue};
// Hot spots use images 3 and 4 of the image list; their hot looks stand two further on.
constexpr int kFirstHotspotImage = 3;
constexpr int kHotImageDistance = 2;

// The result is a position in kBreakColors, which is also the item's position in the radio group:
// clGreen gives 2. A colour outside the table gives -1.
int BreakColorIndex(g::TColor color) {
  for (size_t i = 0; i < kBreakColors.size(); ++i) {
    if (kBreakColors[i] == color) return static_cast<int>(i);
  }
  return -1;
}

// A whole number, or fallback when the text is not one.
int StrToIntDef(const QString& text, int fallback) {
  // Empty text, "12px" and a number too large for an int all fail the conversion and give the
  // fallback. Negative numbers pass through.
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? value : fallback;
}

// What the dialog was filled from, for writing back what the dialog does not show.
struct Shown {
  // The style decides which of the structures below Fill sets; the others keep their defaults and
  // must not be read for that item.
  int styleNo = 0;
  richdoc::TRVBreakInfo breakInfo;
  richdoc::TRVBulletInfo bulletInfo;
  richdoc::TRVControlInfo controlInfo;
};

// Resets the reused dialog, then shows the page for the item's style and fills its fields. The
// returned copy lets WriteBack keep values for which the dialog has no matching choice.
Shown Fill(TRichDocEdit& edit, ItemPropertiesDialog& d, bool tagsArePChars) {
  Shown shown;
  shown.styleNo = edit.GetCurItemStyle();
  // Undoes what an earlier call may have left behind: a table hides the pages, and text or a break
  // disables the name field.
  d.PageControl1->setVisible(true);
  d.HideAllPages();
  d.txtName->setEnabled(true);
  switch (shown.styleNo) {
    // Tables have no page of their own, so just the name and the tag can be edited.
    case richdoc::rvsTable:
      d.PageControl1->setVisible(false);
      d.txtName->setText(edit.GetCurrentItemText());
      d.txtTag->setText(TagToText(edit.GetCurrentTag(), tagsArePChars));
      break;
    case richdoc::rvsPicture:
    case richdoc::rvsHotPicture: {
      // The dereference relies on the style read above: only a picture item reaches this case.
      const richdoc::TRVPictureInfo info = *edit.GetCurrentPictureInfo();
      d.ShowPage(d.tsPicture);
      d.Image1->SetPicture(info.Graphic, info.Image);
      d.txtName->setText(info.Name);
      d.txtTag->setText(TagToText(info.Tag, tagsArePChars));
      d.rgPicVAlign->SetItemIndex(info.VAlign);
      break;
    }
    case richdoc::rvsBullet:
    case richdoc::rvsHotspot: {
      shown.bulletInfo = *edit.GetCurrentBulletInfo();
      const bool bullet = shown.styleNo == richdoc::rvsBullet;
      d.ShowPage(bullet ? d.tsBullet : d.tsHotspot);
      // An image the group has no item for chooses none, and OK keeps it.
      if (bullet) {
        d.rgBullet->SetItemIndex(shown.bulletInfo.ImageIndex);
      } else {
        // The group's items count from 0 while the hot spot images start at 3, so image 4 chooses
        // item 1.
        d.rgHotspot->SetItemIndex(shown.bulletInfo.ImageIndex - kFirstHotspotImage);
      }
      d.txtName->setText(shown.bulletInfo.Name);
      d.txtTag->setText(TagToText(shown.bulletInfo.Tag, tagsArePChars));
      break;
    }
    case richdoc::rvsComponent: {
      shown.controlInfo = *edit.GetCurrentControlInfo();
      d.ShowPage(d.tsComponent);
      d.txtWidth->setText(QString::number(shown.controlInfo.Control.Width));
      d.txtHeight->setText(QString::number(shown.controlInfo.Control.Height));
      d.txtName->setText(shown.controlInfo.Name);
      d.lblComponent->setText(shown.controlInfo.Control.ClassName);
      d.txtTag->setText(TagToText(shown.controlInfo.Tag, tagsArePChars));
      d.rgCtrlVAlign->SetItemIndex(shown.controlInfo.VAlign);
      break;
    }
    case richdoc::rvsBreak: {
      shown.breakInfo = *edit.GetCurrentBreakInfo();
      d.ShowPage(d.tsBreak);
      d.txtBreakWidth->setText(QString::number(shown.breakInfo.Width));
      // A colour the group has no item for chooses none, and OK keeps it.
      d.rgBreakColor->SetItemIndex(BreakColorIndex(shown.breakInfo.Color));
      d.txtName->setText(QString::fromLatin1(texts::kNoNameForBreaks));
      d.txtName->setEnabled(false);
      d.txtTag->setText(TagToText(shown.breakInfo.Tag, tagsArePChars));
      break;
    }
    // Every style without a case of its own is treated as text. The text itself is shown in a
    // label, and OK writes back only the tag.
    default:
      d.ShowPage(d.tsText);
      d.txtName->setText(QString::fromLatin1(texts::kNoNameForText));
      d.txtName->setEnabled(false);
      d.lblText->setText(edit.GetCurrentItemText());
      d.txtTag->setText(TagToText(edit.GetCurrentTag(), tagsArePChars));
      break;
  }
  return shown;
}

// Takes the style from the editor again, so the caret must still be on the item that Fill read;
// otherwise the kept values in shown would belong to another item.
void WriteBack(TRichDocEdit& edit, const ItemPropertiesDialog& d, const Shown& shown, bool tagsArePChars) {
  const richdoc::TRVTag tag = TextToTag(d.txtTag->text(), tagsArePChars);
  const QString name = d.txtName->text();
  switch (edit.GetCurItemStyle()) {
    case richdoc::rvsTable:
      // Name and tag are two separate edits; the group makes them one undo step. The group mode
      // has to be switched off again on every path, or later edits would join the step.
      edit.BeginUndoGroup(richdoc::rvutModifyItem);
      edit.SetUndoGroupMode(true);
      edit.SetCurrentItemText(name);
      edit.SetCurrentTag(tag);
      edit.SetUndoGroupMode(false);
      break;
    case richdoc::rvsPicture:
    case richdoc::rvsHotPicture: {
      // With no alignment chosen the group's index is -1, and max turns it into 0, the first
      // alignment.
      richdoc::TRVPictureInfo info{name, d.Image1->Graphic(), d.Image1->Image(),
                                   static_cast<richdoc::TRVVAlign>(std::max(d.rgPicVAlign->ItemIndex(), 0)), tag};
      edit.SetCurrentPictureInfo(info);
      break;
    }
    case richdoc::rvsBullet: {
      const int index = d.rgBullet->ItemIndex();
      edit.SetCurrentBulletInfo(name, index >= 0 ? index : shown.bulletInfo.ImageIndex, nullptr, tag);
      break;
    }
    case richdoc::rvsHotspot: {
      const int index = d.rgHotspot->ItemIndex();
      const int image = index >= 0 ? index + kFirstHotspotImage : shown.bulletInfo.ImageIndex;
      // Item 1 gives image 4 and hot image 6. With no item chosen, both indexes come from shown,
      // so the old pair stays together.
      const int hotImage = index >= 0 ? index + kFirstHotspotImage + kHotImageDistance : shown.bulletInfo.HotImageIndex;
      edit.SetCurrentHotspotInfo(name, image, hotImage, nullptr, tag);
      break;
    }
    case richdoc::rvsComponent: {
      const richdoc::TRVControl& control = shown.controlInfo.Control;
      edit.BeginUndoGroup(richdoc::rvutModifyItem);
      edit.SetUndoGroupMode(true);
      edit.SetCurrentControlInfo(name, static_cast<richdoc::TRVVAlign>(std::max(d.rgCtrlVAlign->ItemIndex(), 0)), tag);
      // Text that is not a number keeps the size the control had when the dialog was filled.
      // Resizing is a second edit, hence the undo group around both.
      edit.ResizeCurrentControl(StrToIntDef(d.txtWidth->text(), control.Width),
                                StrToIntDef(d.txtHeight->text(), control.Height));
      edit.SetUndoGroupMode(false);
      break;
    }
    case richdoc::rvsBreak: {
      const int index = d.rgBreakColor->ItemIndex();
      const g::TColor color = index >= 0 ? kBreakColors[static_cast<size_t>(index)] : shown.breakInfo.Color;
      // The break's width is one byte: a larger number keeps its low eight bits.
      const auto width = static_cast<std::uint8_t>(StrToIntDef(d.txtBreakWidth->text(), 1));
      // A typed 300 arrives here as 44, and text that is not a number as 1. The line style has no
      // field in the dialog and is passed on from shown. The name field holds only a fixed text
      // for breaks and is not written.
      edit.SetCurrentBreakInfo(width, shown.breakInfo.Style, color, tag);
      break;
    }
    default: edit.SetCurrentTag(tag); break;
  }
}

}  // namespace

void MainWindow::mitEditPropsClick() {
  // Without a current item there is nothing to read, and Fill would ask for the properties of no
  // item.
  if (RichDocEdit1->CurItemNo() < 0) return;
  ItemPropertiesDialog& dialog = *windows_->frmProp;
  const Shown shown = Fill(*RichDocEdit1, dialog, TagsArePChars());
  // Nothing has touched the document so far, so any other way of closing the dialog leaves it as
  // it was.
  if (dialog.exec() != mrOk) return;
  WriteBack(*RichDocEdit1, dialog, shown, TagsArePChars());
}

}  // namespace app
