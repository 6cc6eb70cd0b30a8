// Exports stopped by SIGTERM at twenty different moments, while several encoder threads create,
// write and rename tiles: none may leave a partial file behind. The moments vary from run to
// run; what is checked holds at any of them.

#include <gtest/gtest.h>

#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CliTestSupport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class InterruptedExport : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = clitest::MakeTempFolder("lt-interrupt");
    ASSERT_FALSE(dir_.empty());
    // Some hundreds of small tiles, so that files are being created all the time.
    std::ofstream text(dir_ / "long.txt");
    for (int i = 0; i < 3000; ++i) text << "Paragraph " << i << " of a long text that is cut into many tiles.\n";
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<std::string> PartialFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
      if (entry.path().extension() == ".part") names.push_back(entry.path().filename().string());
    return names;
  }

  // Starts an export and sends SIGTERM after the delay; the status the process ended with.
  int ExportAndTerminate(long delayMicroseconds) const {
    const std::string program = std::string(LT_BIN_DIR) + "/lumentile-cli";
    const std::string input = (dir_ / "long.txt").string();
    const std::string prefix = (dir_ / "tile").string();
    std::vector<std::string> args = {program, "export", input, "-o", prefix, "--tile", "240x24", "--threads", "4"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    const timespec delay{delayMicroseconds / 1'000'000, (delayMicroseconds % 1'000'000) * 1000};
    nanosleep(&delay, nullptr);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }

  fs::path dir_;
};

TEST_F(InterruptedExport, SigtermLeavesNoPartialFile) {
  int terminated = 0;
  for (int run = 0; run < 20; ++run) {
    // From before the first tile is written to late in the export.
    const int status = ExportAndTerminate(50'000 + run * 15'000);
    ASSERT_NE(status, -1);
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), SIGTERM) << "run " << run;
      ++terminated;
    } else {
      EXPECT_EQ(WEXITSTATUS(status), 0) << "run " << run << ": an export that ended before the signal ends well";
    }
    EXPECT_EQ(PartialFiles(), std::vector<std::string>{}) << "run " << run;
  }
  if (terminated == 0) GTEST_SKIP() << "every export ended before its signal on this machine: nothing was interrupted";
}

}  // namespace
