#pragma once
// Widgets carry the names of the forms they come from as their object names, so that the
// program and its tests find them by name.

#include <QString>

namespace app {

template <class W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace app
