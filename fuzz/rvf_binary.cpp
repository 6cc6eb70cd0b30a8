// The RVF reader in its binary mode: the input follows the header line "RichDocRVF 1 binary".
// The first byte chooses the load options and callbacks (see RvfFuzz.h).

#include "RvfFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return rvffuzz::Run("RichDocRVF 1 binary\n", data, size);
}
