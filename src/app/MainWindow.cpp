/*
 * Builds the main window in two stages and passes editor events on to its methods. The constructor
 * creates the panel, editor, status bar and menus and wires their signals; FormCreate follows once
 * the other windows exist, loads the first document, fills the style boxes and brings menus and
 * title up to date. The editor reports through callback members, set here to lambdas that call
 * back into the window. Editor and style boxes share one style sheet, RVStyle1.
 */
#include "app/MainWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

#include "app/AppTexts.h"
#include "app/AppWindows.h"
#include "app/ClipboardFormats.h"
#include "app/ExportDialog.h"
#include "app/FindDialog.h"
#include "app/ReplaceDialog.h"
#include "richdoc/files/RVFileTypes.h"
#include "richdoc/widget/RichDocEdit.h"
#include "rtf/builder/RVDocumentFiles.h"

namespace app {

namespace {

constexpr QSize kInitialSize(435, 300);
constexpr int kPanelHeight = 26;
constexpr int kComboWidth = 145;
constexpr int kComboVisibleItems = 20;

// The combo has no parent yet; the panel's layout adopts it in CreatePanel.
QComboBox* StyleCombo(const char* name, const char* hint) {
  auto* combo = new QComboBox;
  combo->setObjectName(QString::fromLatin1(name));
  combo->setFixedWidth(kComboWidth);
  combo->setMaxVisibleItems(kComboVisibleItems);
  combo->setToolTip(QString::fromLatin1(hint));
  return combo;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), RVStyle1(richdoc::TRVStyle::CreateDefault()) {
  setObjectName(QStringLiteral("TForm1"));
  setWindowTitle(QString::fromLatin1(texts::kProgramTitle));
  auto* central = new QWidget;
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  setCentralWidget(central);
  // CreatePanel and CreateEditor must run before the addWidget calls, because they assign Panel1
  // and RichDocEdit1, which hold no valid pointer until then.
  CreatePanel();
  CreateEditor();
  column->addWidget(Panel1);
  // Stretch 1 gives the editor all spare height, while the panel keeps its fixed one.
  column->addWidget(RichDocEdit1, 1);
  StatusBar1 = statusBar();
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  CreateMenus();
  ConnectStylePickers();
  ConnectItemCommands();
  resize(kInitialSize);
  // Needs the size set just before. With 1920x1040 available at the origin, the centres are (959,
  // 519) and (217, 149), so the window moves to (742, 370).
  if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

MainWindow::~MainWindow() = default;

void MainWindow::CreatePanel() {
  Panel1 = new QWidget;
  Panel1->setObjectName(QStringLiteral("Panel1"));
  // Of the 26 pixels the row's margins take one above and one below, leaving 24 for the controls.
  Panel1->setFixedHeight(kPanelHeight);
  auto* row = new QHBoxLayout(Panel1);
  row->setContentsMargins(0, 1, 0, 1);
  row->setSpacing(2);
  cmbText = StyleCombo("cmbText", texts::kTextStylesHint);
  cmbPara = StyleCombo("cmbPara", texts::kParaStylesHint);
  BExpPng = new QPushButton(QString::fromLatin1(texts::kExportButton));
  BExpPng->setObjectName(QStringLiteral("BExpPng"));
  connect(BExpPng, &QPushButton::clicked, this, &MainWindow::BExpPngClick);
  row->addWidget(cmbText);
  row->addWidget(cmbPara);
  row->addWidget(BExpPng);
  row->addStretch(1);
}

void MainWindow::CreateEditor() {
  // The editor gets the address of the member, so the sheet it works with is the one FormCreate
  // lists in the style boxes.
  RichDocEdit1 = new richdoc::TRichDocEdit(&RVStyle1);
  RichDocEdit1->setObjectName(QStringLiteral("RichDocEdit1"));
  RichDocEdit1->OnChange = [this] {
    UpdateUndoMenu();
    UpdateTitle();
  };
  RichDocEdit1->OnCurTextStyleChanged = [this] { RichDocEdit1CurTextStyleChanged(); };
  RichDocEdit1->OnCurParaStyleChanged = [this] { RichDocEdit1CurParaStyleChanged(); };
  RichDocEdit1->OnPaint = [this](richdoc::TRichDocEdit& sender, QPainter& canvas) { RichDocEdit1Paint(sender, canvas); };
  RichDocEdit1->OnSelect = [this] { RichDocEdit1Select(); };
  RichDocEdit1->OnTablesTooDeep = [this] { ShowTablesTooDeep(); };
  RichDocEdit1->BackgroundBitmap = MakeBackgroundPicture();
  RegisterClipboardFormats(*RichDocEdit1);
  FindDialog1 = new FindDialog(this);
  FindDialog1->OnFind = [this] { FindDialog1Find(); };
  ReplaceDialog1 = new ReplaceDialog(this);
  ReplaceDialog1->OnFind = [this] { ReplaceFind(); };
  ReplaceDialog1->OnReplace = [this] { ReplaceOne(); };
  ReplaceDialog1->OnReplaceAll = [this] { ReplaceAll(); };
  // Closing either dialog gives the keyboard back to the text.
  for (QDialog* dialog : {static_cast<QDialog*>(FindDialog1), static_cast<QDialog*>(ReplaceDialog1)}) {
    connect(dialog, &QDialog::finished, this, [this] {
      // finished comes on accepting as well as rejecting. The window is activated first, since a
      // focus widget receives keys only while its window is active.
      activateWindow();
      RichDocEdit1->setFocus();
    });
  }
}

void MainWindow::FormCreate() {
  HTMLSaveOptions = richdoc::rvsoImageSizes | richdoc::rvsoUseCheckpointsNames;
  HTMLTitle = QString::fromLatin1(texts::kHTMLTitle);
  rtf::RegisterProgramControlClasses();
  // The default style sheet already holds the Unicode font choice and the symbol character
  // sets of style 6 and of the bullet list.
  RichDocEdit1->Document().Options |= richdoc::rvoTagsArePChars;
  ConnectFileEvents();
  LoadReadme();
  // Filled after LoadReadme, so the boxes list the styles as they stand once loading is done, and
  // before SelectCurrentStyles, which needs entries to choose from.
  FillStyleCombo(RVStyle1.ParaStyles, cmbPara);
  FillStyleCombo(RVStyle1.TextStyles, cmbText);
  RichDocEdit1->Format();
  SelectCurrentStyles();
  UpdateUndoMenu();
  MoveHelpMenuRight();
  UpdateTitle();
}

bool MainWindow::TagsArePChars() const {
  return (RichDocEdit1->Document().Options & richdoc::rvoTagsArePChars) != 0;
}

// Draws a dotted vertical line at the document's page width: a width of 600 gives a line from
// (600, 0) down to the viewport's height. The save and restore pair hands the canvas back with its
// earlier pen and composition mode.
void MainWindow::RichDocEdit1Paint(richdoc::TRichDocEdit& sender, QPainter& canvas) {
  const int x = sender.Document().PageWidth();
  QPen pen(Qt::black, 1, Qt::DotLine);
  canvas.save();
  canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
  canvas.setPen(pen);
  canvas.drawLine(x, 0, x, sender.viewport()->height());
  canvas.restore();
}

void MainWindow::BExpPngClick() {
  // windows_ stays null until SetWindows is called, and a click before that does nothing. exec
  // blocks here until the dialog closes.
  if (windows_) windows_->Form2->exec();
}

}  // namespace app
