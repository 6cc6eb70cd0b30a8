#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A test that opens a modal box nobody answers would wait in the box's event loop until
// ctest's timeout. The watchdog's timer runs inside that loop too: a box that stays open this
// long fails the running test, naming the box, and is closed so that the test goes on.
constexpr int kModalPatienceMs = 5000;
constexpr int kLookEveryMs = 250;

QString Describe(QWidget* box) {
  QString text = QString::fromLatin1(box->metaObject()->className());
  if (!box->objectName().isEmpty()) text += QStringLiteral(" \"%1\"").arg(box->objectName());
  text += QStringLiteral(" titled \"%1\"").arg(box->windowTitle());
  if (auto* message = qobject_cast<QMessageBox*>(box)) text += QStringLiteral(" saying \"%1\"").arg(message->text());
  return text;
}

class ModalWatchdog : public QObject {
 public:
  ModalWatchdog() {
    timer_.setInterval(kLookEveryMs);
    connect(&timer_, &QTimer::timeout, this, [this] { Look(); });
    timer_.start();
  }

 private:
  void Look() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != watched_) {
      watched_ = modal;
      since_.start();
      return;
    }
    if (!watched_ || since_.elapsed() < kModalPatienceMs) return;
    ADD_FAILURE() << "an unexpected modal box stayed open for " << kModalPatienceMs / 1000
                  << " s: " << Describe(watched_).toStdString();
    if (auto* dialog = qobject_cast<QDialog*>(watched_.data()))
      dialog->reject();
    else
      watched_->close();
    watched_ = nullptr;
  }

  QTimer timer_;
  QPointer<QWidget> watched_;
  QElapsedTimer since_;
};

}  // namespace

// Test executables that lay out, paint or show widgets need a QApplication; they run on the
// offscreen platform so no display is needed.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ModalWatchdog watchdog;
  return RUN_ALL_TESTS();
}
