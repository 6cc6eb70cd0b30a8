#pragma once
// Running lumentile-cli from a test as a script would.

#include <sys/wait.h>

#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace clitest {

struct CliRun {
  int exitCode = -1;
  std::string output;  // what the command printed
};

// Runs a shell command and returns its exit code and its standard output.
inline CliRun RunShell(const std::string& command) {
  CliRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Runs lumentile-cli with the arguments (quoted where needed); output holds both streams.
inline CliRun RunCli(const std::string& args) {
  return RunShell(std::string("'") + LT_BIN_DIR + "/lumentile-cli' " + args + " 2>&1");
}

// A new empty folder in the temporary directory, named stem-XXXXXX; empty when it cannot be made.
inline std::filesystem::path MakeTempFolder(const std::string& stem) {
  std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
  return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

}  // namespace clitest
