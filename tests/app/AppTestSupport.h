#pragma once
// Helpers for driving the program's windows in tests: key presses sent straight to a widget,
// and the document written out as text with its styles.

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "richdoc/model/TRVDocument.h"

namespace apptest {

inline void Key(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(target, &release);
}

inline void Type(QWidget* target, const QString& text) {
  for (QChar c : text) Key(target, 0, Qt::NoModifier, QString(c));
}

struct ShownMessage {
  QString Text;
  QString Caption;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  bool Shown = false;
};

// Runs action; a message box it opens is read and closed at once.
inline ShownMessage CatchMessage(const std::function<void()>& action) {
  ShownMessage shown;
  QObject context;  // ends the timer with this call when no box came
  QTimer::singleShot(0, &context, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown = {box->text(), box->windowTitle(), box->icon(), true};
      box->done(QMessageBox::Ok);
    }
  });
  action();
  return shown;
}

// Paragraphs separated by "|", items of a paragraph by "/", each item as text:style
// (paragraph style after "#" at the paragraph's start).
inline QString Dump(const richdoc::TRVDocument& doc) {
  QString out;
  for (int i = 0; i < doc.Count(); ++i) {
    if (doc.IsParaStart(i)) {
      if (i > 0) out += QLatin1Char('|');
      out += QLatin1Char('#') + QString::number(doc.GetItemPara(i));
    } else {
      out += QLatin1Char('/');
    }
    out += QLatin1Char(' ') + doc.GetItemText(i) + QLatin1Char(':') + QString::number(doc.GetItemStyle(i));
  }
  return out;
}

// Only the text: paragraphs separated by "|".
inline QString PlainText(const richdoc::TCustomRVData& doc) {
  QString out;
  for (int i = 0; i < doc.Count(); ++i) {
    if (doc.IsParaStart(i) && i > 0) out += QLatin1Char('|');
    out += doc.GetItemText(i);
  }
  return out;
}

}  // namespace apptest
