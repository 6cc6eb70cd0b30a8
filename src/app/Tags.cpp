/*
 * Converts an item's tag to dialog text and back, writing numeric tags in decimal and reading text
 * that is no whole number as 0.
 */
#include "app/Tags.h"

namespace app {

QString TagToText(const richdoc::TRVTag& tag, bool tagsArePChars) {
  if (tagsArePChars) return tag.isNull() ? QString() : tag;
  return QString::number(tag.toLongLong());
}

richdoc::TRVTag TextToTag(const QString& text, bool tagsArePChars) {
  if (tagsArePChars) return text.isEmpty() ? richdoc::TRVTag() : richdoc::TRVTag(text);
  bool ok = false;
  const qlonglong value = text.toLongLong(&ok);
  return QString::number(ok ? value : 0);
}

}  // namespace app
