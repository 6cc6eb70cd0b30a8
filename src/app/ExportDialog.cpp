#include "app/ExportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

#include "app/AppTexts.h"
#include "app/TCSpinEdit.h"
#include "export/PackCommand.h"
#include "richdoc/RichDocEdit.h"

namespace app {

bool ExportDialog::busy_ = false;

namespace {

constexpr std::array<const char*, 4> kBitsChoices = {"1", "4", "8", "24"};
constexpr int kInitialBits = 1;
constexpr int kLevelCount = 10;
constexpr int kInitialLevel = 8;
constexpr int kBoxWidth = 64;

// ceil(a / b) on whole pixels; a tile size or count that is not positive takes the whole length.
int DivUp(int a, int b) {
  if (b <= 0) return 1;
  return static_cast<int>(std::ceil(static_cast<double>(a) / static_cast<double>(b)));
}

QGroupBox* Group(const char* title, QLayout* layout) {
  auto* group = new QGroupBox(QString::fromLatin1(title));
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setSpacing(2);
  group->setLayout(layout);
  return group;
}

template <class W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QCheckBox* Check(const char* name, const char* caption) { return Named(new QCheckBox(QString::fromLatin1(caption)), name); }

TCSpinEdit* Spin(const char* name) {
  auto* spin = Named(new TCSpinEdit, name);
  spin->setFixedWidth(kBoxWidth);
  return spin;
}

// A tile count or size below 1 cannot cut a page; it counts as not given.
int PositiveOrZero(int value) { return value > 0 ? value : 0; }

}  // namespace

ExportDialog::ExportDialog(richdoc::TRichDocEdit* document, QWidget* parent)
    : QDialog(parent), document_(document), commandPrefix_(pack::kDefaultCommandPrefix) {
  setObjectName(QStringLiteral("TForm2"));
  setWindowTitle(QString::fromLatin1(texts::kExportCaption));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  CreateControls();
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  DlgExp.InitialDir = QStringLiteral(".");
}

void ExportDialog::CreateControls() {
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(6, 6, 6, 6);
  top->setSpacing(4);
  top->addWidget(CreateOptions());
  auto* lower = new QHBoxLayout;
  lower->addWidget(CreateGrid());
  lower->addWidget(CreateButtons());
  top->addLayout(lower);
}

QWidget* ExportDialog::CreateOptions() {
  auto* box = new QWidget;
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);

  CBBits = Named(new QComboBox, "CBBits");
  for (const char* bits : kBitsChoices) CBBits->addItem(QString::fromLatin1(bits));
  CBBits->setCurrentIndex(kInitialBits);
  auto* bitsLayout = new QVBoxLayout;
  bitsLayout->addWidget(CBBits);
  row->addWidget(Group(texts::kColorBits, bitsLayout));

  CBLevel = Named(new QComboBox, "CBLevel");
  for (int level = 0; level < kLevelCount; ++level) CBLevel->addItem(QString::number(level));
  CBLevel->setCurrentIndex(kInitialLevel);
  auto* levelLayout = new QVBoxLayout;
  levelLayout->addWidget(CBLevel);
  row->addWidget(Group(texts::kCompressionLevel, levelLayout));

  CBSub = Check("CBSub", "Sub");
  CBUp = Check("CBUp", "Up");
  CBAverage = Check("CBAverage", "Average");
  CBPaeth = Check("CBPaeth", "Paeth");
  auto* filters = new QGridLayout;
  filters->addWidget(CBSub, 0, 0);
  filters->addWidget(CBUp, 0, 1);
  filters->addWidget(CBAverage, 1, 0);
  filters->addWidget(CBPaeth, 1, 1);
  row->addWidget(Group(texts::kFilters, filters));

  CBTransparent = Check("CBTransparent", "Transparent");
  CBInterlace = Check("CBInterlace", "Interlace");
  auto* flags = new QVBoxLayout;
  flags->addWidget(CBTransparent);
  flags->addWidget(CBInterlace);
  row->addLayout(flags);
  return box;
}

QWidget* ExportDialog::CreateGrid() {
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(2);
  const std::array<const char*, 3> headings = {texts::kPagePix, texts::kItemsN, texts::kScreenPix};
  for (int c = 0; c < 3; ++c) grid->addWidget(new QLabel(QString::fromLatin1(headings[c])), 0, c + 1);
  grid->addWidget(new QLabel(QString::fromLatin1(texts::kWidthRow)), 1, 0);
  grid->addWidget(new QLabel(QString::fromLatin1(texts::kHeightRow)), 2, 0);

  CSE_DW = Spin("CSE_DW");
  ERO_DH = Named(new QLineEdit, "ERO_DH");
  ERO_DH->setReadOnly(true);
  ERO_DH->setFixedWidth(kBoxWidth);
  CSE_INW = Spin("CSE_INW");
  CSE_INH = Spin("CSE_INH");
  CSE_IPW = Spin("CSE_IPW");
  CSE_IPH = Spin("CSE_IPH");
  grid->addWidget(CSE_DW, 1, 1);
  grid->addWidget(CSE_INW, 1, 2);
  grid->addWidget(CSE_IPW, 1, 3);
  grid->addWidget(ERO_DH, 2, 1);
  grid->addWidget(CSE_INH, 2, 2);
  grid->addWidget(CSE_IPH, 2, 3);

  connect(CSE_DW, &TCSpinEdit::Changed, this, &ExportDialog::CSE_DWChange);
  connect(CSE_INW, &TCSpinEdit::Changed, this, &ExportDialog::CSE_INChange);
  connect(CSE_INH, &TCSpinEdit::Changed, this, &ExportDialog::CSE_INChange);
  connect(CSE_IPW, &TCSpinEdit::Changed, this, &ExportDialog::CSE_IPChange);
  connect(CSE_IPH, &TCSpinEdit::Changed, this, &ExportDialog::CSE_IPChange);
  return box;
}

QWidget* ExportDialog::CreateButtons() {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);

  auto* saveRow = new QHBoxLayout;
  BSave = Named(new QPushButton(QString::fromLatin1(texts::kSave)), "BSave");
  CBSmoothing = Named(new QComboBox, "CBSmoothing");
  for (const char* choice : texts::kSmoothingChoices) CBSmoothing->addItem(QString::fromLatin1(choice));
  CBSmoothing->setToolTip(QString::fromLatin1(texts::kTextSmoothing));
  saveRow->addWidget(BSave);
  saveRow->addWidget(CBSmoothing);
  column->addLayout(saveRow);

  ELabel = Named(new QLineEdit(QString::fromLatin1(pack::kDefaultLabel.data(), pack::kDefaultLabel.size())), "ELabel");
  BPack = Named(new QPushButton(QString::fromLatin1(texts::kPack)), "BPack");
  BRun = Named(new QPushButton(QString::fromLatin1(texts::kRun)), "BRun");
  BRun->setFixedWidth(28);
  auto* packRow = new QHBoxLayout;
  packRow->addWidget(ELabel);
  packRow->addWidget(BPack);
  packRow->addWidget(BRun);
  column->addWidget(Group(texts::kPacketGroup, packRow));

  connect(BSave, &QPushButton::clicked, this, [this] { BSaveClick(BSave); });
  connect(BPack, &QPushButton::clicked, this, [this] { BSaveClick(BPack); });
  connect(BRun, &QPushButton::clicked, this, &ExportDialog::BRunClick);
  return box;
}

TextSmoothing ExportDialog::Smoothing() const { return static_cast<TextSmoothing>(CBSmoothing->currentIndex()); }

// ---------------------------------------------------------------- geometry

int ExportDialog::PageWidth() { return document_->Document().PageWidth(); }

int ExportDialog::PageWidth(int newWidth) { return document_->Document().PageWidth(newWidth); }

int ExportDialog::DocumentHeight() const { return document_->Document().GetDocumentHeight(); }

void ExportDialog::SyncPageWidth(bool fromDocument) {
  if (fromDocument) {
    CSE_DW->SetValue(PageWidth());
  } else {
    const richdoc::TRVDocument& doc = document_->Document();
    const int width = CSE_DW->Value();
    // A page no wider than its margins has no room for text: the layout keeps its width.
    if (width > doc.LeftMargin + doc.RightMargin) {
      PageWidth(width);
      document_->Format();
      document_->viewport()->repaint();
    }
  }
  ERO_DH->setText(QString::number(DocumentHeight()));
}

void ExportDialog::RecalcGrid(bool itemsChanged) {
  if (busy_) return;
  struct BusyGuard {
    BusyGuard() { busy_ = true; }
    ~BusyGuard() { busy_ = false; }
  } guard;
  if (itemsChanged) {
    if (PositiveOrZero(CSE_INW->Value()) == 0) CSE_INW->SetValue(1);
    if (PositiveOrZero(CSE_INH->Value()) == 0) CSE_INH->SetValue(1);
    CSE_IPW->SetValue(DivUp(PageWidth(), CSE_INW->Value()));
    CSE_IPH->SetValue(DivUp(DocumentHeight(), CSE_INH->Value()));
  } else {
    if (PositiveOrZero(CSE_IPW->Value()) == 0) CSE_IPW->SetValue(CSE_DW->Value());
    if (PositiveOrZero(CSE_IPH->Value()) == 0) CSE_IPH->SetValue(ERO_DH->text().toInt());
    CSE_INW->SetValue(DivUp(PageWidth(), CSE_IPW->Value()));
    CSE_INH->SetValue(DivUp(DocumentHeight(), CSE_IPH->Value()));
  }
}

void ExportDialog::FormActivate() {
  SyncPageWidth(true);
  RecalcGrid(false);
}

void ExportDialog::CSE_DWChange() {
  SyncPageWidth(false);
  RecalcGrid(false);
}

void ExportDialog::CSE_INChange() { RecalcGrid(true); }

void ExportDialog::CSE_IPChange() { RecalcGrid(false); }

bool ExportDialog::event(QEvent* event) {
  if (event->type() == QEvent::Show) {
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
  }
  const bool handled = QDialog::event(event);
  if (event->type() == QEvent::WindowActivate) FormActivate();
  return handled;
}

}  // namespace app
