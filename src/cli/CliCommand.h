#pragma once
// lumentile-cli subcommands. Each lives in its own file and registers itself with a
// static CliCommandRegistrar, so adding a command never touches main.cpp.

#include <functional>
#include <string>
#include <vector>

namespace cli {

// Exit codes scripts can rely on.
enum ExitCode : int {
  kExitOk = 0,
  kExitFailure = 1,   // the work failed (unreadable input, unwritable output, codec error)
  kExitUsage = 2,     // wrong arguments
};

struct CliCommand {
  std::string name;
  std::string summary;  // one line for the command list
  std::string usage;    // full help text shown by "lumentile-cli help NAME" and "NAME --help"
  std::function<int(const std::vector<std::string>& args)> run;
};

std::vector<CliCommand>& Commands();

struct CliCommandRegistrar {
  explicit CliCommandRegistrar(CliCommand command);
};

// What any command says when memory runs out, wherever it happens.
inline constexpr const char* kOutOfMemoryText = "out of memory";

// Prints "lumentile-cli: <message>" on stderr; returns code so callers can `return Fail(...)`.
int Fail(int code, const std::string& message);

// True when args hold "--help" or "-h".
bool WantsHelp(const std::vector<std::string>& args);

}  // namespace cli
