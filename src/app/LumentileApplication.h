#pragma once
// The application object: an exception that escapes an event handler is shown in a message
// box (stop icon, the program's title) and the event loop goes on.

#include <QApplication>
#include <functional>

namespace app {

class LumentileApplication : public QApplication {
 public:
  LumentileApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;

  // Shows a message the way escaped exceptions are shown.
  static void ShowException(const QString& message);
  // Tests replace the message box to see what would have been shown.
  static std::function<void(const QString&)>& ExceptionSink();
};

}  // namespace app
