#pragma once
// The command interpreter of this platform: /bin/sh -c through the C library's system().

#include <functional>
#include <string>
#include <string_view>

namespace pack {

inline constexpr int kCommandNotFound = 127;  // the shell's status for a command it cannot find
inline constexpr int kNoShell = -1;           // no shell could be started

// What a command left: its exit status and the end of what it wrote on stderr.
struct CommandOutcome {
  CommandOutcome(int exitStatus = 0, std::string errors = {}) : status(exitStatus), errorOutput(std::move(errors)) {}
  int status;
  std::string errorOutput;
};

// Runs a command line and waits.
using CommandRunner = std::function<CommandOutcome(const std::string& commandLine)>;

// The exit status, or kNoShell; stderr goes where the program's own goes.
int RunThroughShell(const std::string& commandLine);

// The same, with the command's stderr kept (its last few kilobytes) for the message a failure
// shows; a shell that cannot be started gives kNoShell and the system's reason.
CommandOutcome RunThroughShellKeepingErrors(const std::string& commandLine);

// One word for a POSIX shell, whatever the text holds. Text made only of characters the shell
// never treats specially stays as it is, so ordinary command lines read as they always did.
std::string ShellQuote(std::string_view text);

}  // namespace pack
