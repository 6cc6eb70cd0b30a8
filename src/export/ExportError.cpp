/*
 * Formats the cancellation sentence before the base class is built, as what() needs it, and keeps
 * both counts for callers.
 */
#include "export/ExportError.h"

#include <cstdio>
#include <string>

#include "export/ExportTexts.h"

namespace tiles {

namespace {

std::string CancelledText(std::int64_t written, std::int64_t total) {
  char text[128];
  // snprintf truncates rather than overruns if the format outgrows the buffer.
  std::snprintf(text, sizeof text, kExportCancelledFormat, static_cast<long long>(written),
                static_cast<long long>(total));
  return text;
}

}  // namespace

ExportCancelled::ExportCancelled(std::int64_t written, std::int64_t total)
    : std::runtime_error(CancelledText(written, total)), written_(written), total_(total) {}

}  // namespace tiles
