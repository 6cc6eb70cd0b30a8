/*
 * Stands in for tile export by throwing std::runtime_error whenever called.
 */
#include <stdexcept>

#include "app/ExportDialog.h"

namespace app {

bool ExportDialog::ExportTiles(std::string&, std::vector<std::string>*) {
  throw std::runtime_error("ExportTiles pending");
}

}  // namespace app
