#include "export/PackShell.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>

namespace pack {
namespace {

constexpr int kShellFailed = -1;
constexpr int kSignalStatusBase = 128;  // how shells report a child killed by a signal

bool IsPlainWordCharacter(char c) {
  constexpr std::string_view kPlainPunctuation = "@%+=:,./_-";
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         kPlainPunctuation.find(c) != std::string_view::npos;
}

}  // namespace

int RunThroughShell(const std::string& commandLine) {
  const int status = std::system(commandLine.c_str());
  if (status == -1) {
    return kShellFailed;
  }
  if (WIFEXITED(status)) {
    return WEXITSTATUS(status);
  }
  if (WIFSIGNALED(status)) {
    return kSignalStatusBase + WTERMSIG(status);
  }
  return kShellFailed;
}

std::string ShellQuote(std::string_view text) {
  if (!text.empty() && std::all_of(text.begin(), text.end(), IsPlainWordCharacter)) {
    return std::string(text);
  }
  // Inside single quotes nothing is special; a single quote itself closes, is escaped, reopens.
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

}  // namespace pack
