/*
 * Builds the export dialog's widgets, turns their state into a TileExportOptions, and keeps page
 * width, document height and tile grid in step. CreateControls must run first, since the methods
 * below it dereference the widget pointers it fills. A change in a page or grid box goes through
 * its CSE_ handler to SyncPageWidth, RecalcGrid or both, while activating the window starts at
 * FormActivate and takes the width from the document instead. RecalcGrid lends the boxes to the
 * shared grid arithmetic through the Boxes adapter. ExportOptions caches nothing: each call reads
 * the widgets as they stand, mapping combo positions straight to table entries and enum values.
 */
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>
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

#include "app/AppTexts.h"
#include "app/WidgetNames.h"
#include "app/TCSpinEdit.h"
#include "export/LineCuts.h"
#include "export/PackCommand.h"
#include "export/ExportTexts.h"
#include "export/PageGeometry.h"
#include "richdoc/widget/RichDocEdit.h"

namespace app {

namespace {

// The order is a contract: ExportOptions uses the chosen position as an index into
// tiles::kColorDepths, so a reordering here must be made there too.
constexpr std::array<const char*, 4> kBitsChoices = {"1", "4", "8", "24"};
// A position in kBitsChoices, not a bit count: 1 selects "4".
constexpr int kInitialBits = 1;
// Also a position; here it equals the level, so 8 is level 8.
constexpr int kInitialLevel = 8;
constexpr int kBoxWidth = 64;
// CBScale is filled from the first table and its position indexes the second. With unequal
// lengths, a choice could read past the end of kScales or a scale could never be chosen.
static_assert(std::size(texts::kScaleChoices) == std::size(tiles::kScales));

// The group box takes ownership of the layout and becomes the parent of the widgets in it. The box
// itself has no parent until the caller adds it to a layout.
QGroupBox* Group(const char* title, QLayout* layout) {
  auto* group = new QGroupBox(QString::fromLatin1(title));
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setSpacing(2);
  group->setLayout(layout);
  return group;
}


QCheckBox* Check(const char* name, const char* caption) { return Named(new QCheckBox(QString::fromLatin1(caption)), name); }

// Wide enough for six digits (a page of 100,000 pixels and more) beside the arrows, in the
// font the box has.
int SixDigitWidth(const QAbstractSpinBox& box) {
  // The style is asked how much of the box its text field gets; the remainder is the arrows and
  // frame, which differ between styles. If a 64 pixel box has a 40 pixel field, room is 24, and
  // six zeros 42 pixels wide give 42 + 24 + 4 = 70.
  QStyleOptionSpinBox option;
  option.initFrom(&box);
  option.frame = true;
  const QRect text = box.style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, &box);
  const int room = box.width() - text.width();
  return box.fontMetrics().horizontalAdvance(QStringLiteral("000000")) + room + 4;
}

TCSpinEdit* Spin(const char* name) {
  auto* spin = Named(new TCSpinEdit, name);
  // The first call gives the new box a definite size for SixDigitWidth to measure. The second can
  // only widen it: a result of 70 replaces 64, while 58 leaves 64.
  spin->setFixedWidth(kBoxWidth);
  spin->setFixedWidth(std::max(kBoxWidth, SixDigitWidth(*spin)));
  return spin;
}

}  // namespace

// The document is borrowed: the dialog keeps the plain pointer, lays the document out anew when
// the width changes, and never deletes it.
ExportDialog::ExportDialog(richdoc::TRichDocEdit* document, QWidget* parent)
    : QDialog(parent), document_(document), commandPrefix_(pack::kDefaultCommandPrefix) {
  setObjectName(QStringLiteral("TForm2"));
  setWindowTitle(QString::fromLatin1(texts::kExportCaption));
  // This replaces the whole set of window flags. CustomizeWindowHint drops the default title bar
  // buttons, so just the ones listed here appear.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  // This has to come before the size constraint below, because layout() is null until
  // CreateControls has installed one.
  CreateControls();
  // The dialog follows its layout's size hint, so it grows when a longer LDone text needs room,
  // and the user cannot resize it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  DlgExp.InitialDir = QStringLiteral(".");
}

// The three builders return widgets without a parent. They, and the controls inside them, come to
// belong to the dialog once they are added to the layout installed on it.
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

// Except for the notes, the combo positions filled here are read back by ExportOptions as table
// indexes, levels or enum values, so inserting or sorting items changes what gets exported.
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

  CBScale = Named(new QComboBox, "CBScale");
  // Position i is tiles::kScales[i].
  for (const char* choice : texts::kScaleChoices) CBScale->addItem(QString::fromLatin1(choice));
  CBScale->setToolTip(QString::fromLatin1(texts::kScaleHint));
  auto* scaleLayout = new QVBoxLayout;
  scaleLayout->addWidget(CBScale);
  row->addWidget(Group(texts::kScale, scaleLayout));

  CBLevel = Named(new QComboBox, "CBLevel");
  // Position i is level i; the last one, past 9, is the extra effort.
  for (int level = png::kMinCompressionLevel; level <= png::kMaxCompressionLevel; ++level)
    CBLevel->addItem(QString::number(level));
  // ExportOptions hands the position on as the compression level, so choosing this entry passes
  // the number one above kMaxCompressionLevel.
  CBLevel->addItem(QString::fromLatin1(tiles::kMaxEffortLevelName.data(), tiles::kMaxEffortLevelName.size()));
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
  CBKeepLines = Check("CBKeepLines", texts::kKeepLinesWhole);
  CBKeepLines->setToolTip(QString::fromLatin1(texts::kKeepLinesWholeHint));
  CBDarkPage = Check("CBDarkPage", texts::kDarkPage);
  CBDarkPage->setToolTip(QString::fromLatin1(texts::kDarkPageHint));
  auto* flags = new QVBoxLayout;
  flags->addWidget(CBTransparent);
  flags->addWidget(CBInterlace);
  flags->addWidget(CBKeepLines);
  flags->addWidget(CBDarkPage);
  CBNotes = Named(new QComboBox, "CBNotes");
  for (const char* choice : texts::kNotesChoices) CBNotes->addItem(QString::fromLatin1(choice));
  CBNotes->setToolTip(QString::fromLatin1(texts::kNotesHint));
  flags->addWidget(CBNotes);
  // Connected after the items are in, because adding the first item moves the index from -1 to 0
  // and would emit the signal. When the callback reports that the document was read again, its
  // width and height may have changed, so the boxes are refreshed from it.
  connect(CBNotes, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (NotesChanged && NotesChanged(index)) FormActivate();
  });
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
  // Column 0 belongs to the row captions, hence c + 1: the three headings stand above columns 1 to
  // 3.
  for (int c = 0; c < 3; ++c) grid->addWidget(new QLabel(QString::fromLatin1(headings[c])), 0, c + 1);
  grid->addWidget(new QLabel(QString::fromLatin1(texts::kWidthRow)), 1, 0);
  grid->addWidget(new QLabel(QString::fromLatin1(texts::kHeightRow)), 2, 0);

  CSE_DW = Spin("CSE_DW");
  ERO_DH = Named(new QLineEdit, "ERO_DH");
  // The height follows from laying the text out at the chosen width, so it is shown but cannot be
  // typed. The spin boxes get no values here; FormActivate starts filling them when the window is
  // activated.
  ERO_DH->setReadOnly(true);
  ERO_DH->setFixedWidth(CSE_DW->width());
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

  // Both count boxes share one handler and both size boxes another. The difference reaches the
  // grid as the itemsChanged flag, which tells it which pair the user edited.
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
  // In the order of tiles::TextSmoothing.
  for (const char* choice : texts::kSmoothingChoices) CBSmoothing->addItem(QString::fromLatin1(choice));
  CBSmoothing->setToolTip(QString::fromLatin1(texts::kTextSmoothing));
  CBDither = Named(new QComboBox, "CBDither");
  // In the order of tiles::Dithering.
  for (const char* choice : texts::kDitherChoices) CBDither->addItem(QString::fromLatin1(choice));
  CBDither->setToolTip(QString::fromLatin1(texts::kDithering));
  saveRow->addWidget(BSave);
  saveRow->addWidget(CBSmoothing);
  saveRow->addWidget(CBDither);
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

  // The same tiles for today's readers: a comic-book archive and a web page.
  BComicBook = Named(new QPushButton(QString::fromLatin1(texts::kComicBook)), "BComicBook");
  BComicBook->setToolTip(QString::fromLatin1(texts::kComicBookHint));
  BWebPage = Named(new QPushButton(QString::fromLatin1(texts::kWebPage)), "BWebPage");
  BWebPage->setToolTip(QString::fromLatin1(texts::kWebPageHint));
  BEpubBook = Named(new QPushButton(QString::fromLatin1(texts::kEpubBook)), "BEpubBook");
  BEpubBook->setToolTip(QString::fromLatin1(texts::kEpubBookHint));
  // packRow already belongs to the packet group box, so buttons added to it this late still appear
  // inside that group and get it as their parent.
  packRow->addWidget(BComicBook);
  packRow->addWidget(BWebPage);
  packRow->addWidget(BEpubBook);

  LDone = Named(new QLabel, "LDone");
  // Lets the user copy the folder name out of the message.
  LDone->setTextInteractionFlags(Qt::TextSelectableByMouse);
  column->addWidget(LDone);

  // Save and Pack share one handler for the tile count question and the failure report. The
  // lambdas pass the button along, since the clicked signal carries just a checked state.
  connect(BSave, &QPushButton::clicked, this, [this] { BSaveClick(BSave); });
  connect(BPack, &QPushButton::clicked, this, [this] { BSaveClick(BPack); });
  connect(BRun, &QPushButton::clicked, this, &ExportDialog::BRunClick);
  connect(BComicBook, &QPushButton::clicked, this, [this] { WriteReaderBook(tiles::BookKind::kComicArchive); });
  connect(BWebPage, &QPushButton::clicked, this, [this] { WriteReaderBook(tiles::BookKind::kHtmlPage); });
  connect(BEpubBook, &QPushButton::clicked, this, [this] { WriteReaderBook(tiles::BookKind::kEpub); });
  return box;
}

// The six grid boxes as the shared grid arithmetic reads and sets them.
class ExportDialog::Boxes : public tiles::GridBoxes {
 public:
  // Holds a reference and copies no values, so reads and writes go directly to the live widgets.
  // RecalcGrid makes one for the length of a single call.
  explicit Boxes(ExportDialog& dialog) : d_(dialog) {}
  int Value(tiles::GridBox box) override {
    // The height lives in a line edit, not a spin box, and is handled before Spin is asked. A text
    // that is no number, such as the empty one before the first sync, reads as 0.
    if (box == tiles::GridBox::kDocumentHeight) return d_.ERO_DH->text().toInt();
    return Spin(box)->Value();
  }
  void SetValue(tiles::GridBox box, int value) override {
    if (box == tiles::GridBox::kDocumentHeight) return d_.ERO_DH->setText(QString::number(value));
    Spin(box)->SetValue(value);
  }

 private:
  TCSpinEdit* Spin(tiles::GridBox box) const {
    switch (box) {
      case tiles::GridBox::kPageWidth: return d_.CSE_DW;
      case tiles::GridBox::kColumns: return d_.CSE_INW;
      case tiles::GridBox::kRows: return d_.CSE_INH;
      case tiles::GridBox::kTileWidth: return d_.CSE_IPW;
      // The tile height leaves the switch and gets CSE_IPH from the return below, which also gives
      // the function a result on every path. The document height is listed to complete the enum;
      // Value and SetValue deal with it before calling.
      case tiles::GridBox::kTileHeight:
      case tiles::GridBox::kDocumentHeight: break;
    }
    return d_.CSE_IPH;
  }
  ExportDialog& d_;
};

tiles::TileExportOptions ExportDialog::ExportOptions() {
  tiles::TileExportOptions options;
  options.Grid = {CSE_INW->Value(), CSE_INH->Value(), CSE_IPW->Value(), CSE_IPH->Value()};
  // The index is never -1 here, as the combo is filled at construction and the user cannot clear
  // the selection. Position 1, shown as "4", takes kColorDepths[1].
  options.Bits = tiles::kColorDepths[static_cast<size_t>(CBBits->currentIndex())];
  options.Scale = tiles::kScales[static_cast<size_t>(CBScale->currentIndex())];
  options.CompressionLevel = CBLevel->currentIndex();
  const std::pair<QCheckBox*, png::TFilter> filters[] = {
      {CBSub, png::pfSub}, {CBUp, png::pfUp}, {CBAverage, png::pfAverage}, {CBPaeth, png::pfPaeth}};
  for (const auto& [box, filter] : filters)
    if (box->isChecked()) options.Filters.Include(filter);
  options.InterlaceMethod = CBInterlace->isChecked() ? png::imAdam7 : png::imNone;
  options.Transparent = CBTransparent->isChecked();
  options.Theme = CBDarkPage->isChecked() ? tiles::PageTheme::kDark : tiles::PageTheme::kLight;
  options.Smoothing = static_cast<tiles::TextSmoothing>(CBSmoothing->currentIndex());
  options.Dither = static_cast<tiles::Dithering>(CBDither->currentIndex());
  // 0 stands in for the limit once the user has agreed to a larger number of tiles in
  // ConfirmTileCount; otherwise the default limit goes along with the export.
  options.MaxTiles = allowManyTiles_ ? 0 : tiles::kDefaultMaxTiles;
  // Comes last because KeepLinesWhole works on the options in place and needs the grid and scale
  // already set.
  if (CBKeepLines->isChecked()) {
    const richdoc::TRVDocument& doc = document_->Document();
    tiles::KeepLinesWhole(doc, tiles::CurrentPage(doc), options);
  }
  return options;
}

// ---------------------------------------------------------------- geometry

int ExportDialog::PageWidth() { return tiles::PageWidth(document_->Document()); }

int ExportDialog::PageWidth(int newWidth) { return tiles::PageWidth(document_->Document(), newWidth); }

int ExportDialog::DocumentHeight() const { return tiles::DocumentHeight(document_->Document()); }

// With true the document is the source and the width box follows; with false the box is the source
// and the document is laid out again. Either way the height is read at the end, after any new
// layout, since it depends on it.
void ExportDialog::SyncPageWidth(bool fromDocument) {
  if (fromDocument) {
    CSE_DW->SetValue(PageWidth());
  } else {
    const richdoc::TRVDocument& doc = document_->Document();
    // With margins of 5 and 5, typing 176 passes through 1, which is not above 10 and changes
    // nothing, then 17 and 176, which each cause a new layout.
    const int width = CSE_DW->Value();
    // While the user types a width its first digits make a page too narrow for any text;
    // such a width leaves the layout as it is instead of stopping the typing with an error.
    if (width > doc.LeftMargin + doc.RightMargin) {
      PageWidth(width);
      document_->Format();
      document_->viewport()->repaint();
    }
  }
  ERO_DH->setText(QString::number(DocumentHeight()));
}

// The adapter is thrown away after the call, whereas grid_ is a member and keeps its state from
// one recomputation to the next.
void ExportDialog::RecalcGrid(bool itemsChanged) {
  Boxes boxes(*this);
  grid_.RecalcGrid(itemsChanged, boxes, tiles::CurrentPage(document_->Document()));
}

// Picks up changes made to the document while another window was active. The width must be
// synchronised first, because the grid is computed from the current page.
void ExportDialog::FormActivate() {
  SyncPageWidth(true);
  RecalcGrid(false);
}

// The same two steps with the direction reversed: here the typed width is applied to the document
// before the grid is computed from the new page.
void ExportDialog::CSE_DWChange() {
  SyncPageWidth(false);
  RecalcGrid(false);
}

void ExportDialog::CSE_INChange() { RecalcGrid(true); }

void ExportDialog::CSE_IPChange() { RecalcGrid(false); }

bool ExportDialog::event(QEvent* event) {
  if (event->type() == QEvent::Show) {
    // Centres the dialog on the part of the screen that taskbars leave free, each time it is
    // shown. For a free area of 1920 by 1040 at the origin and a 400 by 300 dialog, the corner
    // goes to (959 - 199, 519 - 149) = (760, 370).
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
  }
  const bool handled = QDialog::event(event);
  // Runs after the base class has handled the event, and again whenever the dialog regains
  // activation, for example after a message box or file dialog closes.
  if (event->type() == QEvent::WindowActivate) FormActivate();
  return handled;
}

}  // namespace app
