#pragma once
// The last element of a table that malformed input may have left empty. Throwing ends
// the read with rtf_ec_Exception instead of touching memory that is not there.

#include <stdexcept>

namespace rtf {

template <typename Container>
auto& LastOf(Container& container) {
  if (container.empty()) throw std::out_of_range("RTF table entry referenced before any was defined");
  return container.back();
}

}  // namespace rtf
