#pragma once
// Item tags as the dialogs show them. With string tags (rvoTagsArePChars) a tag is its text
// and an empty text is no tag; with numeric tags it is a number in decimal.

#include "richdoc/model/TCustomRVItemInfo.h"

namespace app {

QString TagToText(const richdoc::TRVTag& tag, bool tagsArePChars);
richdoc::TRVTag TextToTag(const QString& text, bool tagsArePChars);

}  // namespace app
