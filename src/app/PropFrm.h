#pragma once
// The current item properties dialog (TfrmProp): the item's name and tag, and one page of
// settings for the kind of item at the caret. The main window fills it, shows it and writes
// the values back (ItemPropsCommand.cpp); the dialog itself only loads another picture into
// its preview.

#include <QDialog>
#include <QGroupBox>
#include <QWidget>
#include <memory>

#include "pictures/Picture.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace app {

// A group of radio buttons with one index: -1 when none is chosen.
class TRadioGroup : public QGroupBox {
 public:
  TRadioGroup(const char* name, const char* caption, std::initializer_list<const char*> items, int columns,
              QWidget* parent);
  int ItemIndex() const;
  // An index outside the items chooses none.
  void SetItemIndex(int index);
  int Count() const;

 private:
  QButtonGroup* buttons_;
};

// The picture preview: the graphic (or plain pixels) stretched to the box.
class TPictureBox : public QWidget {
 public:
  explicit TPictureBox(QWidget* parent);
  void SetPicture(std::shared_ptr<const pictures::TGraphic> graphic, QImage image = {});
  const std::shared_ptr<const pictures::TGraphic>& Graphic() const { return graphic_; }
  const QImage& Image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::shared_ptr<const pictures::TGraphic> graphic_;
  QImage image_;
};

class ItemPropertiesDialog : public QDialog {  // TfrmProp
 public:
  explicit ItemPropertiesDialog(QWidget* parent);

  QTabWidget* PageControl1;
  QWidget* tsBullet;
  TRadioGroup* rgBullet;
  QWidget* tsHotspot;
  TRadioGroup* rgHotspot;
  QWidget* tsPicture;
  TPictureBox* Image1;
  QPushButton* btnChangePicture;
  TRadioGroup* rgPicVAlign;
  QWidget* tsText;
  QLabel* lblText;
  QWidget* tsComponent;
  QLabel* lblComponent;
  QLineEdit* txtWidth;
  QLineEdit* txtHeight;
  TRadioGroup* rgCtrlVAlign;
  QWidget* tsBreak;
  QLineEdit* txtBreakWidth;
  TRadioGroup* rgBreakColor;
  QLineEdit* txtName;
  QLineEdit* txtTag;
  QPushButton* btnOk;
  QPushButton* btnCancel;

  // Hides every page (the command shows the one for the item).
  void HideAllPages();
  void ShowPage(QWidget* page);

  // Asks for a picture file and shows it in the preview; a file that cannot be read is
  // reported and the preview keeps its picture.
  void btnChangePictureClick();

 private:
  QWidget* AddPage(const char* name, const char* caption);
};

}  // namespace app
