#pragma once
// The export dialog's Save and Pack write their tiles through this: the export runs on a
// worker thread (the same banded, parallel ExportTiles as lumentile-cli) while the GUI thread
// shows a progress dialog with Cancel and keeps repainting the windows.

#include <string>
#include <vector>

#include "export/TileExportOptions.h"

class QWidget;

namespace richdoc {
class TRichDocEdit;
}

namespace app {

// Returns when every tile is written. Throws tiles::ExportCancelled when the user cancelled
// (the tiles written so far stay), and passes on the export's own errors, on the GUI thread.
// The document is not laid out again while the export paints it.
void ExportWithProgress(QWidget* parent, richdoc::TRichDocEdit& edit, std::string& prefix,
                        std::vector<std::string>* fileList, const tiles::TileExportOptions& options);

}  // namespace app
