/*
 * Picks a command by the first argument, runs it and returns its exit code. Commands enter a
 * shared list through CliCommandRegistrar objects built before main searches it, so no command is
 * named here. Version and general help are answered first; then attached values are split, the
 * command's own help is checked, and the command runs with exceptions turned into failure codes.
 */
#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>

#include "cli/CliCommand.h"
#include "png/Stream.h"

namespace cli {

std::vector<CliCommand>& Commands() {
  // Created on the first call, so registrars in other source files can use it whatever order their
  // static objects are built in.
  static std::vector<CliCommand> commands;
  return commands;
}

CliCommandRegistrar::CliCommandRegistrar(CliCommand command) {
  Commands().push_back(std::move(command));
}

int Fail(int code, const std::string& message) {
  std::cerr << "lumentile-cli: " << message << '\n';
  return code;
}

bool WantsHelp(const std::vector<std::string>& args) {
  // A help flag counts at any position, even where an option's value would stand.
  return std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; });
}

namespace {

const CliCommand* FindCommand(const std::string& name) {
  // The returned pointer refers into the vector and would dangle if a command were added later.
  for (const auto& c : Commands())
    if (c.name == name) return &c;
  return nullptr;
}

// "--name=value" is "--name value", as in every GNU program; the commands' own scanners see
// one form.
std::vector<std::string> SplitAttachedValues(const std::vector<std::string>& args) {
  std::vector<std::string> out;
  for (const std::string& a : args) {
    const std::size_t equals = a.find('=');
    // Splits at the first "=": "--width=300" gives "--width" and "300", and "--from=a=b" gives
    // "--from" and "a=b". Single-dash options and "--=x" stay whole.
    if (a.size() > 2 && a.compare(0, 2, "--") == 0 && equals != std::string::npos && equals > 2) {
      out.push_back(a.substr(0, equals));
      out.push_back(a.substr(equals + 1));
    } else {
      out.push_back(a);
    }
  }
  return out;
}

void PrintOverview() {
  std::cout << "Usage: lumentile-cli COMMAND [ARGS...]\n\n"
               "Lumentile turns rich text into PNG tiles for phone screens.\n\nCommands:\n";
  // Sorts a copy, since the registration order across source files isn't fixed.
  auto commands = Commands();
  std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  for (const auto& c : commands) {
    std::string name = c.name;
    // Pads to 14 columns; the max keeps resize from cutting a longer name.
    name.resize(std::max<std::size_t>(name.size(), 14), ' ');
    std::cout << "  " << name << c.summary << '\n';
  }
  std::cout << "\nOptions:\n  -h, --help     this overview\n  -V, --version  the program's version\n"
               "\nRun \"lumentile-cli COMMAND --help\" for the options of a command.\n";
}

}  // namespace
}  // namespace cli

int main(int argc, char** argv) {
  using namespace cli;
  png::RemoveTemporaryFilesOnSignals();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--version" || args[0] == "-V")) {
    std::cout << "lumentile-cli " LUMENTILE_VERSION "\n";
    return kExitOk;
  }
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    if (args.size() >= 2 && args[0] == "help") {
      if (const CliCommand* c = FindCommand(args[1])) {
        std::cout << c->usage;
        return kExitOk;
      }
      return Fail(kExitUsage, "unknown command \"" + args[1] + "\"");
    }
    PrintOverview();
    // Both cases print the overview, but a call without arguments still counts as a usage error.
    return args.empty() ? kExitUsage : kExitOk;
  }
  const CliCommand* command = FindCommand(args[0]);
  if (!command) return Fail(kExitUsage, "unknown command \"" + args[0] + "\" (see lumentile-cli --help)");
  args.erase(args.begin());
  args = SplitAttachedValues(args);
  if (WantsHelp(args)) {
    std::cout << command->usage;
    return kExitOk;
  }
  try {
    return command->run(args);
  } catch (const std::bad_alloc&) {
    return Fail(kExitFailure, kOutOfMemoryText);
  } catch (const std::exception& e) {
    return Fail(kExitFailure, e.what());
  }
}
