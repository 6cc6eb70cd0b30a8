// The test runner's watchdog: a modal box that nobody answers fails the test within seconds,
// naming the box, instead of waiting for ctest's timeout.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QMessageBox>

namespace {

TEST(ModalWatchdog, AnUnansweredBoxFailsTheTestAndSaysWhichBox) {
  EXPECT_NONFATAL_FAILURE(
      {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), QStringLiteral("Nobody reads this"));
        box.setObjectName(QStringLiteral("strayBox"));
        box.exec();
      },
      "QMessageBox \"strayBox\" titled \"Warning\" saying \"Nobody reads this\"");
}

}  // namespace
