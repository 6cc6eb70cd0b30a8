#pragma once
// The one exception of the export's own checks: what() is a complete sentence for the user.
// Failures of writing the files come from the PNG codec as png::Exception.

#include <stdexcept>

namespace tiles {

class ExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tiles
