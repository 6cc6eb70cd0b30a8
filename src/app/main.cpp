// lumentile: the desktop program. With a file name as its one argument it opens that file
// after start-up, as desktop programs do.

#include <QIcon>
#include <exception>

#include "app/AppWindows.h"
#include "app/LumentileApplication.h"
#include "app/MainWindow.h"
#include "png/Stream.h"

int main(int argc, char** argv) {
  png::RemoveTemporaryFilesOnSignals();
  app::LumentileApplication application(argc, argv);
  application.setWindowIcon(QIcon(QStringLiteral(":/lumentile/lumentile.png")));
  try {
    app::AppWindows windows;
    windows.Form1->show();
    const QStringList arguments = application.arguments();
    if (arguments.size() > 1) windows.Form1->OpenDocument(arguments.at(1));
    application.exec();
  } catch (const std::exception& e) {
    app::LumentileApplication::ShowException(QString::fromLocal8Bit(e.what()));
  }
  return 0;
}
