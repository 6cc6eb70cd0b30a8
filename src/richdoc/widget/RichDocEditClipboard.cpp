// The editor and the system clipboard. Copying offers every format at once (plain text, the
// registered rich formats, an image for a selected picture or control); pasting takes the richest one
// the clipboard holds.

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QTextDocumentFragment>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QTemporaryFile>

#include "pictures/PictureFormats.h"
#include "richdoc/model/RVControlItem.h"
#include "richdoc/model/RVFragments.h"
#include "richdoc/model/RVPictureItems.h"
#include "richdoc/files/RVTextFiles.h"
#include "richdoc/widget/RichDocEdit.h"

namespace richdoc {

namespace {

const QMimeData* ClipboardData() { return QApplication::clipboard()->mimeData(); }

// The clipboard's text; a clipboard that holds only HTML (a browser's copy on some desktops)
// gives the text of that HTML.
bool HasClipboardText(const QMimeData* data) { return data && (data->hasText() || data->hasHtml()); }

QString ClipboardText(const QMimeData& data) {
  if (data.hasText()) return data.text();
  return QTextDocumentFragment::fromHtml(data.html()).toPlainText();
}

// Vector pictures by the MIME type desktop programs give them and the picture format that
// reads each.
struct MetafileType {
  const char* mime;
  const char* format;
};
constexpr MetafileType kMetafileTypes[] = {{"image/x-emf", "EMF"}, {"image/x-wmf", "WMF"}};

// A picture as its own pixels, a control as the document draws it; null for other items.
QImage ItemImage(const TCustomRVItemInfo& item, const TRVStyle& style) {
  if (const auto* picture = dynamic_cast<const TRVGraphicItemInfo*>(&item)) return picture->Picture();
  const auto* control = dynamic_cast<const TRVControlItemInfo*>(&item);
  if (!control || control->Control.Width <= 0 || control->Control.Height <= 0) return {};
  QImage image(control->Control.Width, control->Control.Height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  const TRVItemContext ctx{style};
  control->Paint(painter, image.rect(), control->Control.Height, ctx);
  return image;
}

}  // namespace

// Width in characters of a break line in the clipboard's text.
constexpr int kClipboardBreakWidth = 80;

QString TRichDocEdit::RTFMimeType() { return QStringLiteral("text/rtf"); }
QString TRichDocEdit::RVFMimeType() { return QStringLiteral("application/x-lumentile-rvf"); }

void TRichDocEdit::CopyDef() {
  if (!Active().HasSelection()) return;
  const auto [start, end] = Active().Selection();
  auto* data = new QMimeData;
  TRVDocument fragment(doc_.GetRVStyle());
  CopyRange(Active().Data(), start, end, fragment);
  // The selection's text as the main text holds it; a table in the selection gives its cells'
  // text, a line each, as a text file does.
  bool holdsTable = false;
  for (int i = 0; i < fragment.Count() && !holdsTable; ++i) holdsTable = fragment.GetItem(i)->StyleNo == rvsTable;
  QString text = holdsTable ? DocumentToText(fragment, kClipboardBreakWidth) : Active().GetSelText();
  if (holdsTable && text.endsWith(QLatin1Char('\n'))) text.chop(1);
  data->setText(text);
  for (const ClipboardFormat& format : ClipboardFormats)
    if (format.Write) data->setData(format.MimeType, format.Write(fragment));
  if (fragment.Count() == 1) {
    const QImage image = ItemImage(*fragment.GetItem(0), *doc_.GetRVStyle());
    if (!image.isNull()) {
      // PNG by name as well as Qt's own image: image editors and browsers ask for image/png.
      data->setImageData(image);
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      if (image.save(&buffer, "PNG")) data->setData(QStringLiteral("image/png"), png);
    }
  }
  QApplication::clipboard()->setMimeData(data);
}

void TRichDocEdit::CutDef() {
  if (readOnly_ || !Active().HasSelection()) return;
  CopyDef();
  DeleteSelection();
}

bool TRichDocEdit::CanPasteRTF() const {
  const QMimeData* data = ClipboardData();
  return data && data->hasFormat(RTFMimeType()) &&
         std::any_of(ClipboardFormats.begin(), ClipboardFormats.end(),
                     [](const ClipboardFormat& f) { return f.MimeType == RTFMimeType() && f.Read; });
}

bool TRichDocEdit::CanPasteRVF() const {
  const QMimeData* data = ClipboardData();
  return data && data->hasFormat(RVFMimeType()) &&
         std::any_of(ClipboardFormats.begin(), ClipboardFormats.end(),
                     [](const ClipboardFormat& f) { return f.MimeType == RVFMimeType() && f.Read; });
}

bool TRichDocEdit::CanPaste() const {
  const QMimeData* data = ClipboardData();
  if (!data) return false;
  if (HasClipboardText(data) || data->hasImage()) return true;
  return std::any_of(ClipboardFormats.begin(), ClipboardFormats.end(),
                     [&](const ClipboardFormat& f) { return f.Read && data->hasFormat(f.MimeType); });
}

bool TRichDocEdit::PasteFormat(const QString& mimeType) {
  const QMimeData* data = ClipboardData();
  if (readOnly_ || !data || !data->hasFormat(mimeType)) return false;
  for (const ClipboardFormat& format : ClipboardFormats) {
    if (format.MimeType != mimeType || !format.Read) continue;
    TRVDocument fragment(doc_.GetRVStyle());
    if (!format.Read(data->data(mimeType), fragment) || fragment.Count() == 0) return false;
    // A fragment refused for its tables' depth was still this format's paste: no poorer
    // format is tried in its place.
    InsertFragment(fragment);
    return true;
  }
  return false;
}

void TRichDocEdit::Paste() {
  const QMimeData* data = ClipboardData();
  if (readOnly_ || !data) return;
  for (const ClipboardFormat& format : ClipboardFormats)
    if (format.Read && data->hasFormat(format.MimeType) && PasteFormat(format.MimeType)) return;
  if (data->hasImage()) return PasteBitmap(false);
  PasteText();
}

void TRichDocEdit::PasteRTF() { PasteFormat(RTFMimeType()); }

void TRichDocEdit::PasteRVF() { PasteFormat(RVFMimeType()); }

void TRichDocEdit::PasteText() {
  const QMimeData* data = ClipboardData();
  if (!HasClipboardText(data)) return;
  const QString text = ClipboardText(*data);
  Edit([&] { Active().InsertPlainText(text); });
}

// Text on this clipboard is always Unicode.
void TRichDocEdit::PasteTextW() { PasteText(); }

void TRichDocEdit::PasteBitmap(bool textAsName) {
  const QMimeData* data = ClipboardData();
  if (!data || !data->hasImage()) return;
  const QImage image = qvariant_cast<QImage>(data->imageData());
  if (image.isNull()) return;
  const QString name = textAsName && data->hasText() ? data->text() : QString();
  InsertItem(std::make_unique<TRVGraphicItemInfo>(image), name);
}

// A metafile is read by the picture format of its kind, through a file as the formats read.
void TRichDocEdit::PasteMetafile(bool textAsName) {
  const QMimeData* data = ClipboardData();
  if (!data) return;
  for (const MetafileType& type : kMetafileTypes) {
    const QString mime = QString::fromLatin1(type.mime);
    const pictures::PictureFormat* format = pictures::FindFileFormat(type.format);
    if (!data->hasFormat(mime) || !format) continue;
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/lumentile-XXXXXX.") + QString::fromLatin1(type.format));
    if (!file.open() || file.write(data->data(mime)) < 0 || !file.flush()) return;
    std::shared_ptr<const pictures::TGraphic> picture = format->load(file.fileName().toStdString());
    const QString name = textAsName && data->hasText() ? data->text() : QString();
    InsertItem(std::make_unique<TRVGraphicItemInfo>(std::move(picture)), name);
    return;
  }
}

}  // namespace richdoc
