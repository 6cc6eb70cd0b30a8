/*
 * Keeps an exception thrown during event handling from leaving the event loop: notify catches it,
 * and ShowException hands its text to the sink if one is set, otherwise to a modal box.
 */
#include "app/LumentileApplication.h"

#include <QMessageBox>
#include <exception>

#include "app/AppTexts.h"

namespace app {

LumentileApplication::LumentileApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QString::fromLatin1(texts::kProgramTitle));
  setApplicationDisplayName(QString::fromLatin1(texts::kProgramTitle));
}

std::function<void(const QString&)>& LumentileApplication::ExceptionSink() {
  static std::function<void(const QString&)> sink;
  return sink;
}

void LumentileApplication::ShowException(const QString& message) {
  if (ExceptionSink()) return ExceptionSink()(message);
  QMessageBox box(QMessageBox::Critical, QString::fromLatin1(texts::kProgramTitle), message, QMessageBox::Ok);
  box.exec();
}

bool LumentileApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ShowException(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    ShowException(QStringLiteral("Unknown error"));
  }
  // Reached after a caught exception, so the event is reported as not handled.
  return false;
}

}  // namespace app
