/*
 * Builds a fixed-size properties dialog in code, together with the radio group and picture box it
 * needs. The constructor makes six tab pages, one per kind of item, and below them the name, tag
 * and button controls that all pages share. A caller first hides all pages, then shows the one it
 * needs, and works through the public control pointers. OK and Cancel only end the dialog with a
 * result code; the values stay in the controls. A newly chosen picture goes from the file dialog
 * through the loader into the preview, which holds it as a shared graphic for the caller to fetch.
 */
#include "app/PropFrm.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <exception>

#include "app/AppTexts.h"
#include "app/DocumentFiles.h"
#include "app/EditorDialogs.h"
#include "app/LumentileApplication.h"
#include "pictures/PictureFormats.h"

namespace app {

namespace {

// The dialog's frame: the client area and the font of the form it was designed as.
constexpr QSize kClientSize(316, 304);
// In pixels, not points, so the text keeps its proportion to the pixel coordinates used throughout
// the constructor.
constexpr int kFontPixels = 11;

// Positions count from the parent's top left corner, so controls on a page are placed relative to
// that page. Returning the widget with its own type lets creation, naming and placing stand in one
// assignment.
template <class W>
W* Place(W* widget, const char* name, int left, int top, int width, int height) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(left, top, width, height);
  return widget;
}

// No layout manages these labels, so each one is sized to its text here, once. The parent owns the
// label, and callers may ignore the returned pointer.
QLabel* Caption(QWidget* parent, const char* name, const char* text, int left, int top) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(left, top);
  label->adjustSize();
  return label;
}

}  // namespace

// ---------------------------------------------------------------- TRadioGroup

TRadioGroup::TRadioGroup(const char* name, const char* caption, std::initializer_list<const char*> items, int columns,
                         QWidget* parent)
    : QGroupBox(QString::fromLatin1(caption), parent), buttons_(new QButtonGroup(this)) {
  setObjectName(QString::fromLatin1(name));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(8, 2, 8, 2);
  grid->setVerticalSpacing(0);
  // Rounds up so that a partly filled last column still fits: 5 items in 2 columns give (5 + 1) /
  // 2 = 3 rows, and item 3 then lands in row 0 of column 1. The column count must be at least 1.
  const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
  int i = 0;
  for (const char* item : items) {
    auto* button = new QRadioButton(QString::fromLatin1(item), this);
    // The id is the item's position. ItemIndex and SetItemIndex depend on this, because the group
    // looks buttons up by id and reports -1 when none is checked.
    buttons_->addButton(button, i);
    // Filled column by column, as radio groups with several columns are.
    grid->addWidget(button, i % rows, i / rows);
    ++i;
  }
}

int TRadioGroup::Count() const { return static_cast<int>(buttons_->buttons().size()); }

int TRadioGroup::ItemIndex() const { return buttons_->checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
  // No button has a negative id or one past the last item, so such an index finds nothing and
  // falls through to the clearing below.
  if (QAbstractButton* button = buttons_->button(index)) {
    button->setChecked(true);
    return;
  }
  // An exclusive group cannot uncheck its last checked button.
  if (QAbstractButton* checked = buttons_->checkedButton()) {
    buttons_->setExclusive(false);
    checked->setChecked(false);
    // Exclusivity must come back on, or later clicks could leave several buttons checked.
    buttons_->setExclusive(true);
  }
}

// ---------------------------------------------------------------- TPictureBox

TPictureBox::TPictureBox(QWidget* parent) : QWidget(parent) {}

void TPictureBox::SetPicture(std::shared_ptr<const pictures::TGraphic> graphic, QImage image) {
  graphic_ = std::move(graphic);
  // At most one of the two is kept, and the graphic wins. The test reads the member because the
  // parameter has already been moved from. Passing neither empties the preview.
  image_ = graphic_ ? QImage() : std::move(image);
  update();
}

void TPictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRectF box(rect());
  if (graphic_) {
    graphic_->Paint(painter, box);
  } else if (!image_.isNull()) {
    // The pixels are stretched to the whole box without keeping their proportions, so they are
    // smoothed while scaling.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(box, image_);
  }
}

// ---------------------------------------------------------------- the dialog

QWidget* ItemPropertiesDialog::AddPage(const char* name, const char* caption) {
  // Created without a parent; addTab gives it to the tab widget, which then owns it.
  auto* page = new QWidget;
  page->setObjectName(QString::fromLatin1(name));
  PageControl1->addTab(page, QString::fromLatin1(caption));
  return page;
}

ItemPropertiesDialog::ItemPropertiesDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TfrmProp"));
  setWindowTitle(QString::fromLatin1(texts::kPropCaption));
  // The font is set before the children exist because Caption measures each label with the font it
  // has inherited by then.
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(kFontPixels);
  setFont(font);
  setFixedSize(kClientSize);

  PageControl1 = Place(new QTabWidget(this), "PageControl1", 5, 7, 304, 189);
  const auto& pages = texts::kPropPages;
  tsBullet = AddPage("tsBullet", pages[0]);
  rgBullet = Place(new TRadioGroup("rgBullet", texts::kBulletGroup,
                                   {texts::kBulletImages[0], texts::kBulletImages[1], texts::kBulletImages[2]}, 1, tsBullet),
                   "rgBullet", 19, 4, 257, 99);
  tsHotspot = AddPage("tsHotspot", pages[1]);
  rgHotspot = Place(new TRadioGroup("rgHotspot", texts::kHotspotGroup,
                                    {texts::kHotspotImages[0], texts::kHotspotImages[1]}, 1, tsHotspot),
                    "rgHotspot", 19, 4, 257, 99);
  tsPicture = AddPage("tsPicture", pages[2]);
  Image1 = Place(new TPictureBox(tsPicture), "Image1", 6, 4, 203, 105);
  btnChangePicture = Place(new QPushButton(QString::fromLatin1(texts::kChangePicture), tsPicture), "btnChangePicture",
                           215, 10, 75, 25);
  rgPicVAlign = Place(new TRadioGroup("rgPicVAlign", texts::kVAlignGroup, {texts::kVAligns[0], texts::kVAligns[1]}, 2,
                                      tsPicture),
                      "rgPicVAlign", 8, 114, 185, 39);
  tsText = AddPage("tsText", pages[3]);
  lblText = new QLabel(tsText);
  lblText->setObjectName(QStringLiteral("lblText"));
  lblText->setWordWrap(true);
  lblText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The only page with a layout: the label fills it, so a long text wraps at the page's width.
  auto* textFill = new QGridLayout(tsText);
  textFill->setContentsMargins(0, 0, 0, 0);
  textFill->addWidget(lblText);
  tsComponent = AddPage("tsComponent", pages[4]);
  lblComponent = new QLabel(tsComponent);
  lblComponent->setObjectName(QStringLiteral("lblComponent"));
  lblComponent->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  lblComponent->setGeometry(0, 4, 298, 16);
  Caption(tsComponent, "Label2", texts::kWidthLabel, 9, 32);
  txtWidth = Place(new QLineEdit(tsComponent), "txtWidth", 52, 30, 121, 21);
  Caption(tsComponent, "Label4", texts::kHeightLabel, 9, 60);
  txtHeight = Place(new QLineEdit(tsComponent), "txtHeight", 52, 58, 121, 21);
  // Uses the same two texts in the same order as rgPicVAlign, so an index means the same alignment
  // on both pages.
  rgCtrlVAlign = Place(new TRadioGroup("rgCtrlVAlign", texts::kVAlignGroup, {texts::kVAligns[0], texts::kVAligns[1]},
                                       2, tsComponent),
                       "rgCtrlVAlign", 8, 114, 185, 39);
  tsBreak = AddPage("tsBreak", pages[5]);
  Caption(tsBreak, "Label5", texts::kWidthLabel, 7, 13);
  txtBreakWidth = Place(new QLineEdit(tsBreak), "txtBreakWidth", 45, 10, 240, 21);
  const auto& colors = texts::kBreakColors;
  rgBreakColor = Place(new TRadioGroup("rgBreakColor", texts::kBreakColorGroup, {colors[0], colors[1], colors[2], colors[3]},
                                       1, tsBreak),
                       "rgBreakColor", 8, 41, 278, 110);

  Caption(this, "Label3", texts::kPropNameLabel, 17, 206);
  txtName = Place(new QLineEdit(this), "txtName", 62, 202, 216, 21);
  Caption(this, "Label1", texts::kPropTagLabel, 17, 243);
  txtTag = Place(new QLineEdit(this), "txtTag", 62, 239, 216, 21);
  btnOk = Place(new QPushButton(QString::fromLatin1(texts::kOk), this), "btnOk", 144, 271, 75, 25);
  btnOk->setDefault(true);
  btnCancel = Place(new QPushButton(QString::fromLatin1(texts::kCancel), this), "btnCancel", 224, 271, 75, 25);
  // Each call links just one pair, so the second widget of one call has to be the first of the
  // next. The tag comes before the name here, although its box stands lower.
  setTabOrder(PageControl1, txtTag);
  setTabOrder(txtTag, txtName);
  setTabOrder(txtName, btnOk);
  setTabOrder(btnOk, btnCancel);

  connect(btnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(btnChangePicture, &QPushButton::clicked, this, &ItemPropertiesDialog::btnChangePictureClick);
}

// Hidden tabs stay in the tab widget and keep their indexes, so ShowPage can still find them.
void ItemPropertiesDialog::HideAllPages() {
  for (int i = 0; i < PageControl1->count(); ++i) PageControl1->setTabVisible(i, false);
}

// Adds to what is visible and hides nothing, so HideAllPages must run first if this page is to
// stand alone. The page must be one made by AddPage.
void ItemPropertiesDialog::ShowPage(QWidget* page) {
  const int index = PageControl1->indexOf(page);
  PageControl1->setTabVisible(index, true);
  PageControl1->setCurrentIndex(index);
}

void ItemPropertiesDialog::btnChangePictureClick() {
  const auto choice = TDocumentFileDialog::Execute(
      this, {QString::fromLatin1(texts::kChangingImage), FilterRows(texts::kChangePictureFilters), false, QString(), QString()});
  if (!choice) return;
  try {
    // The file is loaded completely before the preview is touched; a failed load jumps to the
    // handler with the old picture still in place.
    std::shared_ptr<const pictures::TGraphic> graphic = pictures::LoadPictureFromFile(choice->fileName.toStdString());
    Image1->SetPicture(std::move(graphic));
  } catch (const std::exception& e) {
    // The message names the file, once.
    QString message = QString::fromLocal8Bit(e.what());
    // With the file a.bmp, "bad header" becomes "a.bmp: bad header", while a message that already
    // contains the name is left as it is.
    if (!message.contains(choice->fileName)) message = choice->fileName + QStringLiteral(": ") + message;
    LumentileApplication::ShowException(message);
  }
}

}  // namespace app
