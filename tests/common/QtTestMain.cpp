#include <QApplication>
#include <gtest/gtest.h>

// Test executables that lay out, paint or show widgets need a QApplication; they run on the
// offscreen platform so no display is needed.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
