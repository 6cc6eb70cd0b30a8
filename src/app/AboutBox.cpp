#include "app/AboutBox.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextOption>
#include <QVBoxLayout>

#include "app/AppTexts.h"
#include "graphics/Colors.h"
#include "richdoc/paint/RVPaintUtils.h"

namespace app {

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormAbout"));
  setWindowTitle(QString::fromUtf8(texts::kAboutCaption));
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(329, 173);
  MAbout = new QPlainTextEdit;
  MAbout->setObjectName(QStringLiteral("MAbout"));
  MAbout->setFixedHeight(169);
  QStringList lines;
  for (const char* line : texts::kAboutLines) lines << QString::fromUtf8(line);
  MAbout->setPlainText(lines.join(QLatin1Char('\n')));
  MAbout->setReadOnly(true);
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
