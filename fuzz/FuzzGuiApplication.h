#pragma once
// The Qt application the targets that paint or lay text out need: fonts and painting on
// images want a QGuiApplication. It is made once, offscreen, and lives for the whole run.

#include <QGuiApplication>

namespace fuzzsupport {

inline void EnsureGuiApplication() {
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
}

}  // namespace fuzzsupport
