/*
 * Builds a small fixed-size window around one text box and fills it once, in the constructor. The
 * lines come from the shared text table, and two of them get the documentation folder filled in,
 * looked up on disk at that moment. After that the window only handles keys.
 */
#include "app/AboutBox.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextOption>
#include <QVBoxLayout>

#include <filesystem>

#include "app/AppTexts.h"
#include "export/PackFolders.h"
#include "graphics/Colors.h"
#include "richdoc/paint/RVPaintUtils.h"

namespace app {

namespace {

// share/doc/lumentile beside the program's own files when installed.
QString DocumentationFolder() {
  const std::filesystem::path installed = pack::ProgramDataFolder().parent_path() / "doc" / "lumentile";
  // With an error code passed, a failed lookup gives false instead of throwing, so an unreadable
  // path falls through to the source-tree text.
  std::error_code ec;
  if (std::filesystem::is_directory(installed, ec)) return QString::fromStdString(installed.lexically_normal().string());
  return QString::fromUtf8(texts::kAboutSourceFolder);
}

}  // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormAbout"));
  setWindowTitle(QString::fromUtf8(texts::kAboutCaption));
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(329, 173);
  MAbout = new QPlainTextEdit;
  MAbout->setObjectName(QStringLiteral("MAbout"));
  MAbout->setFixedHeight(169);
  QStringList lines;
  const QString docs = DocumentationFolder();
  for (const char* line : texts::kAboutLines) {
    // Compares pointers, not characters: the table holds these same two constants. Only they carry
    // %1, so the other lines skip arg().
    const bool namesAFile = line == texts::kAboutReadmeLine || line == texts::kAboutLicenceLine;
    lines << (namesAFile ? QString::fromUtf8(line).arg(docs) : QString::fromUtf8(line));
  }
  MAbout->setPlainText(lines.join(QLatin1Char('\n')));
  MAbout->setReadOnly(true);
  // Must follow setReadOnly, which resets these flags itself.
  MAbout->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  MAbout->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MAbout->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(13);
  font.setBold(true);
  font.setItalic(true);
  MAbout->setFont(font);
  QPalette palette = MAbout->palette();
  palette.setColor(QPalette::Base, richdoc::ToQColor(graphics::clBtnFace));
  MAbout->setPalette(palette);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(MAbout);
  // Takes up the 4 pixels left over, 173 less the box's 169.
  column->addStretch(1);
}

// Escape would close a dialog; this window has no Cancel button, only its close box.
void AboutBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace app
