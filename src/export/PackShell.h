#pragma once
// The command interpreter of this platform: /bin/sh -c through the C library's system().

#include <functional>
#include <string>
#include <string_view>

namespace pack {

// Runs a command line and waits; returns its exit status, or -1 when no shell could be started.
using CommandRunner = std::function<int(const std::string& commandLine)>;

int RunThroughShell(const std::string& commandLine);

// One word for a POSIX shell, whatever the text holds. Text made only of characters the shell
// never treats specially stays as it is, so ordinary command lines read as they always did.
std::string ShellQuote(std::string_view text);

}  // namespace pack
