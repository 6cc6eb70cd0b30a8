/*
 * Builds the widgets and layouts of the checkpoint, checkpoint list and options dialogs in code.
 * The dialogs only collect input: the buttons close them with a result code, and the caller fills
 * the fields beforehand and reads them afterwards. The two checkpoint dialogs end through done
 * with mr codes, while the options dialog uses QDialog's accept and reject. The options pages are
 * generated from tables of names and captions, so a new check box starts as a table row.
 */
#include "app/EditorDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>

#include "app/AppTexts.h"
#include "app/WidgetNames.h"

namespace app {

namespace {


QPushButton* Button(const char* name, const char* caption) {
  return Named(new QPushButton(QString::fromUtf8(caption)), name);
}

// The right-aligned "OK" (default) and "Cancel" pair that accepts or rejects the dialog.
QHBoxLayout* OkCancelRow(QDialog* dialog) {
  // The row and its buttons have no parent yet. They become the dialog's children when the caller
  // adds the row to the dialog's layout, so a row that is never added would leak.
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  auto* ok = Button("btnOk", "OK");
  ok->setDefault(true);
  auto* cancel = Button("btnCancel", "Cancel");
  row->addWidget(ok);
  row->addWidget(cancel);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return row;
}

void SetUp(QDialog* dialog, const char* name, const char* caption) {
  dialog->setObjectName(QString::fromLatin1(name));
  dialog->setWindowTitle(QString::fromUtf8(caption));
}

struct OptionBox {
  const char* name;
  const char* caption;
};

// Rows appear on the page from top to bottom in this order. The array size must be kept in step
// with them: one row too many fails to compile, but one too few compiles and leaves an entry with
// null name and caption.
constexpr std::array<OptionBox, 7> kRvfSaveBoxes = {{
    {"cbRVFSaveBackground", "Save background (color, image)"},
    {"cbRVFSaveLayout", "Save layout (margins, min/max text width, etc)"},
    {"cbRVFBinary", "Binary mode (faster, smaller file size)"},
    {"cbRVFSavePictures", "Save images (if unchecked, use OnRVFPictureNeeded to load)"},
    {"cbRVFSaveControls", "Save controls (if unchecked, use OnRVFControlNeeded to load)"},
    {"cbRVFSaveTextStyles", "Save collection of text styles"},
    {"cbRVFSaveParaStyles", "Save collection of paragraph and list styles"},
}};

constexpr std::array<OptionBox, 6> kRvfLoadBoxes = {{
    {"cbRVFLoadBackground", "Load background (color, image)"},
    {"cbRVFLoadLayout", "Load layout (margins, min/max text width, etc)"},
    {"cbRVFIgnoreUnknownPictures", "Ignore unknown picture formats"},
    {"cbRVFIgnoreUnknownControls", "Ignore unknown control types"},
    {"cbRVFInvStyles", "Convert invalid style indices to 0 (otherwise - report load error)"},
    {"cbRVFInvImageIndices", "Convert invalid imagelist indices to 0 (otherwise - report load error)"},
}};

constexpr std::array<OptionBox, 7> kHtmlBoxes = {{
    {"cbHTMLOverrideImages", "Override image files"},
    {"cbHTMLListAsTest", "Save bullets & numbering as a text"},
    {"cbHTMLForceNonTextCSS", "Always use CSS for non-text items"},
    {"cbHTMLDefault0Style", "Do not save formatting for the 0-th text style (use browser-default)"},
    {"cbHTMLSaveImageSizes", "Save image sizes"},
    {"cbHTMLNoHypertextImageBorders", "Suppress borders around hypertext images"},
    {"cbHTMLUseCheckpointsNames", "Use checkpoint names (if not checked - use indices)"},
}};

// Builds one tab page: a titled group box with a check box for each table row, and below the box
// the extra layout, if given. The page is created without a parent and belongs to the tab widget
// once addTab takes it; extra likewise passes to the page's layout.
template <size_t N>
QWidget* OptionPage(const char* group, const std::array<OptionBox, N>& boxes, QLayout* extra = nullptr) {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  auto* groupBox = new QGroupBox(QString::fromLatin1(group));
  auto* inner = new QVBoxLayout(groupBox);
  for (const OptionBox& box : boxes) inner->addWidget(Named(new QCheckBox(QString::fromUtf8(box.caption)), box.name));
  column->addWidget(groupBox);
  if (extra) column->addLayout(extra);
  return page;
}

}  // namespace

CheckpointDialog::CheckpointDialog(QWidget* parent) : QDialog(parent) {
  SetUp(this, "TfrmCP", texts::kCheckpointCaption);
  lblStatus = Named(new QLabel, "lblStatus");
  txtName = Named(new QLineEdit, "txtName");
  txtTag = Named(new QLineEdit, "txtTag");
  btnDelete = Button("btnDelete", texts::kDelete);
  btnOk = Button("btnOk", texts::kOk);
  btnOk->setDefault(true);
  btnCancel = Button("btnCancel", texts::kCancel);
  auto* form = new QFormLayout;
  // Added without a label, the status line spans both columns of the form.
  form->addRow(lblStatus);
  form->addRow(QString::fromLatin1(texts::kNameLabel), txtName);
  form->addRow(QString::fromLatin1(texts::kTagLabel), txtTag);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnDelete);
  buttons->addStretch(1);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  auto* column = new QVBoxLayout(this);
  column->addLayout(form);
  column->addLayout(buttons);
  // Three outcomes need three codes, which accept and reject alone could not tell apart. Nothing
  // is deleted or stored here; the code that opened the dialog acts on the result.
  connect(btnDelete, &QPushButton::clicked, this, [this] { done(mrYes); });
  connect(btnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

CheckpointListDialog::CheckpointListDialog(QWidget* parent) : QDialog(parent) {
  SetUp(this, "TfrmList", texts::kListCaption);
  resize(420, 240);
  lst = Named(new QListWidget, "lst");
  Button1 = Button("Button1", texts::kGoTo);
  Button1->setDefault(true);
  auto* column = new QVBoxLayout(this);
  column->addWidget(lst);
  column->addWidget(Button1);
  connect(Button1, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(lst, &QListWidget::itemSelectionChanged, this, &CheckpointListDialog::lstClick);
  // A double click goes through the button rather than calling done itself, so it ends the dialog
  // the same way and does nothing while the button is disabled.
  connect(lst, &QListWidget::itemDoubleClicked, Button1, &QPushButton::click);
}

// The selection signal fires only on a change, so a list shown with nothing selected would
// otherwise leave the button enabled.
void CheckpointListDialog::FormShow() { lstClick(); }

void CheckpointListDialog::lstClick() { Button1->setEnabled(!lst->selectedItems().isEmpty()); }

void CheckpointListDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void CheckpointListDialog::keyPressEvent(QKeyEvent* event) {
  // While an item is selected, Escape presses the button and the dialog ends with mrOk. With no
  // selection the base class gets the key and rejects the dialog, so callers can see either result
  // from Escape.
  if (event->key() == Qt::Key_Escape && Button1->isEnabled()) return Button1->click();
  QDialog::keyPressEvent(event);
}

// Pointers are kept only to the tab widget and the title field; the check boxes live just in the
// widget tree, under the names from the tables. Changing a name there therefore affects any code
// that looks a box up by it. No box is checked here, so all start unchecked until the caller sets
// them.
OptionsDialog::OptionsDialog(QWidget* parent) : QDialog(parent) {
  SetUp(this, "TfrmOptions", "Options");
  PageControl1 = Named(new QTabWidget, "PageControl1");
  PageControl1->addTab(OptionPage("RVF Saving", kRvfSaveBoxes), QStringLiteral("RVF Save"));
  PageControl1->addTab(OptionPage("RVF Loading", kRvfLoadBoxes), QStringLiteral("RVF Load"));
  txtHTMLTitle = Named(new QLineEdit, "txtHTMLTitle");
  auto* title = new QHBoxLayout;
  title->addWidget(new QLabel(QStringLiteral("Title:")));
  title->addWidget(txtHTMLTitle);
  // The title row is passed as the extra layout, which places it under the group of HTML check
  // boxes on the same page.
  PageControl1->addTab(OptionPage("HTML Export", kHtmlBoxes, title), QStringLiteral("HTML Save"));
  auto* buttons = OkCancelRow(this);
  auto* column = new QVBoxLayout(this);
  column->addWidget(PageControl1);
  column->addLayout(buttons);
}

}  // namespace app
