/*
 * Runs command lines through the shell, reduces the outcome to one status number, and quotes words
 * for such command lines. RunThroughShellKeepingErrors points the child's stderr at a temporary
 * file, waits for the child, and only then reads the end of that file. Both runners share
 * ExitStatusOf, so a status means the same whichever one produced it.
 */
#include "export/PackShell.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

extern char** environ;

namespace pack {
namespace {

constexpr int kShellFailed = kNoShell;
constexpr int kSignalStatusBase = 128;  // how shells report a child killed by a signal
// Enough for a tool's message and a few lines of a Java stack trace.
constexpr long kKeptErrorBytes = 4096;

// An exit with 3 gives 3; a child killed by signal 9 gives 128 + 9 = 137.
int ExitStatusOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return kSignalStatusBase + WTERMSIG(status);
  return kShellFailed;
}

// Lets unique_ptr close the temporary file on each return path; closing a tmpfile() stream also
// deletes the file.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string TailOf(std::FILE* file) {
  std::fflush(file);
  if (std::fseek(file, 0, SEEK_END) != 0) return {};
  const long size = std::ftell(file);
  // A 5000-byte file is read from offset 904; one of 100 bytes is read from 0, since max stops the
  // start from going negative.
  const long start = std::max(0L, size - kKeptErrorBytes);
  std::fseek(file, start, SEEK_SET);
  std::string text(static_cast<std::size_t>(size - start), '\0');
  // Shrinks the text to the bytes really read, so a short read leaves no trailing zero bytes.
  text.resize(std::fread(text.data(), 1, text.size(), file));
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// Spelled-out ranges keep the answer independent of the locale, unlike isalnum.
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
  return ExitStatusOf(status);
}

CommandOutcome RunThroughShellKeepingErrors(const std::string& commandLine) {
  const std::unique_ptr<std::FILE, FileCloser> errors(std::tmpfile());
  // Without a temporary file the command still runs, but its stderr goes to the program's own and
  // errorOutput stays empty.
  if (!errors) return {RunThroughShell(commandLine)};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The redirection happens in the child only, so this program's stderr is left alone.
  posix_spawn_file_actions_adddup2(&actions, fileno(errors.get()), STDERR_FILENO);
  const char* argv[] = {"sh", "-c", commandLine.c_str(), nullptr};
  pid_t child = 0;
  const int spawnError =
      posix_spawn(&child, "/bin/sh", &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawnError != 0) return {kShellFailed, std::string("cannot start /bin/sh: ") + std::strerror(spawnError)};
  int status = 0;
  // A signal handled by this process can interrupt the wait; EINTR therefore waits again instead
  // of giving up on a running child.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return {kShellFailed, std::string("lost the packing command: ") + std::strerror(errno)};
  }
  return {ExitStatusOf(status), TailOf(errors.get())};
}

std::string ShellQuote(std::string_view text) {
  // Empty text must take the quoted path and become '', or the word would vanish from the command
  // line.
  if (!text.empty() && std::all_of(text.begin(), text.end(), IsPlainWordCharacter)) {
    return std::string(text);
  }
  // Inside single quotes nothing is special; a single quote itself closes, is escaped, reopens.
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      // For example, it's becomes 'it'\''s', which the shell joins back into one word.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

}  // namespace pack
