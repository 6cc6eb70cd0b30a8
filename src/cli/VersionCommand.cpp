/*
 * Registers a command that prints the program name and version, joined at compile time, so
 * LUMENTILE_VERSION must be a string literal.
 */
#include <iostream>

#include "cli/CliCommand.h"

namespace cli {
namespace {

int RunVersion(const std::vector<std::string>&) {
  std::cout << "lumentile-cli " LUMENTILE_VERSION "\n";
  return kExitOk;
}

const CliCommandRegistrar kVersion({"version", "print the program version",
                                   "Usage: lumentile-cli version\n\nPrints the program version.\n",
                                   RunVersion});

}  // namespace
}  // namespace cli
