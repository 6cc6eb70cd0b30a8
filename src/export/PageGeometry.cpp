/*
 * Turns a wanted page width into the document's fixed text width and reads the page size back.
 * ApplyPageWidth sets the width, then lays out, then reads the height, because the height belongs
 * to the last layout.
 */
#include "export/PageGeometry.h"

#include <string>

#include "export/ExportError.h"
#include "export/ExportTexts.h"
#include "richdoc/model/TRVDocument.h"

namespace tiles {

int PageWidth(const richdoc::TRVDocument& doc) { return doc.PageWidth(); }

int PageWidth(richdoc::TRVDocument& doc, int newWidth) {
  const int margins = doc.LeftMargin + doc.RightMargin;
  // With margins of 5 and 5, a width of 10 is refused and 11 leaves one pixel of text.
  if (newWidth <= margins) {
    throw ExportError(std::string(kPageWidthTooSmall) + std::to_string(margins) + " pixels (asked for " +
                      std::to_string(newWidth) + ").");
  }
  return doc.PageWidth(newWidth);
}

int DocumentHeight(const richdoc::TRVDocument& doc) { return doc.GetDocumentHeight(); }

int ApplyPageWidth(richdoc::TRVDocument& doc, int newWidth) {
  PageWidth(doc, newWidth);
  doc.Reformat();
  return DocumentHeight(doc);
}

int ApplyPageWidth(richdoc::TRVDocument& doc, int newWidth, int maxHeight) {
  PageWidth(doc, newWidth);
  doc.ReformatWithin(maxHeight);
  return DocumentHeight(doc);
}

PageSize CurrentPage(const richdoc::TRVDocument& doc) { return {PageWidth(doc), DocumentHeight(doc)}; }

}  // namespace tiles
