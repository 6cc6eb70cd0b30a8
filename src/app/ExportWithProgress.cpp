#include "app/ExportWithProgress.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <exception>
#include <thread>

#include "app/AppTexts.h"
#include "export/ExportError.h"
#include "export/ExportTiles.h"
#include "richdoc/widget/RichDocEdit.h"

namespace app {

namespace {

// How often the dialog takes the worker's count, and how long an export runs before the
// dialog appears (a short one shows none).
constexpr int kPollMs = 50;
constexpr int kShowAfterMs = 400;

// What the worker thread and the GUI thread share.
struct Shared {
  std::atomic<std::int64_t> written{0};
  std::atomic<std::int64_t> total{0};
  std::atomic<bool> cancel{false};
  std::atomic<bool> done{false};
  std::exception_ptr error;  // written by the worker before done, read after join
};

}  // namespace

void ExportWithProgress(QWidget* parent, richdoc::TRichDocEdit& edit, std::string& prefix,
                        std::vector<std::string>* fileList, const tiles::TileExportOptions& options) {
  const richdoc::TRichDocEdit::LayoutHold hold(edit);
  const richdoc::TRVDocument& doc = edit.Document();
  const tiles::PageSize page = tiles::CurrentPage(doc);
  // Settings that cannot be exported are refused here, before any thread or dialog.
  tiles::CheckExport(page, options);

  QProgressDialog progress(QString::fromLatin1(texts::kExportProgress), QString::fromLatin1(texts::kCancel), 0, 0,
                           parent);
  progress.setWindowTitle(QString::fromLatin1(texts::kExportCaption));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(kShowAfterMs);
  progress.setAutoReset(false);
  progress.setAutoClose(false);

  Shared shared;
  QEventLoop loop;
  QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&shared, &progress] {
    shared.cancel = true;
    progress.setLabelText(QString::fromLatin1(texts::kExportCancelling));
  });
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &progress, [&] {
    if (shared.done) {
      loop.quit();
      return;
    }
    const std::int64_t total = shared.total;
    if (total <= 0) return;
    progress.setMaximum(static_cast<int>(total));
    progress.setValue(static_cast<int>(shared.written.load()));
  });
  poll.start(kPollMs);

  const auto work = [&] {
    try {
      tiles::ExportTiles(doc, page, prefix, fileList, options, [&shared](std::int64_t written, std::int64_t total) {
        shared.written = written;
        shared.total = total;
        if (shared.cancel) throw tiles::ExportCancelled(written, total);
      });
    } catch (...) {
      shared.error = std::current_exception();
    }
    shared.done = true;
  };
  // The worker starts from the event loop, after whatever was already waiting in it.
  std::thread worker;
  QMetaObject::invokeMethod(&loop, [&] { worker = std::thread(work); }, Qt::QueuedConnection);
  loop.exec();
  worker.join();
  poll.stop();
  progress.close();
  if (shared.error) std::rethrow_exception(shared.error);
}

}  // namespace app
