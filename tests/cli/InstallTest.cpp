// An installation as a packager makes one: `cmake --install` into a staging folder, then the
// installed programs run from a moved prefix, with nothing of the build tree in reach.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CliTestSupport.h"

namespace {

namespace fs = std::filesystem;
using clitest::RunShell;

// Installs the build once for the whole suite into a folder of this process, then checks what
// landed there and runs the programs from a copy of it. SetUpTestSuite only records whether the
// install succeeded; each test asserts that flag first, so a failed install is not reported as a
// list of missing files. Paths pass through Quoted on their way to RunShell, and validators,
// manual pages and packing are checked only where Have finds the tool they need.
std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// The exit code of `command -v` is the whole answer, so its output is thrown away. The name goes
// into the command unquoted and must be a plain word.
bool Have(const char* tool) { return RunShell(std::string("command -v ") + tool + " > /dev/null 2>&1").exitCode == 0; }

class InstallTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // ctest runs each test in a process of its own, several at once: each installs apart.
    stage_ = fs::path(::testing::TempDir()) / ("lumentile-install-" + std::to_string(::getpid()));
    // Process ids are reused, so a folder from an earlier run may still be here, and its old files
    // would satisfy the checks. Removing a path that does not exist is no error.
    fs::remove_all(stage_);
    const fs::path build = fs::path(LT_BIN_DIR).parent_path();
    // DESTDIR goes in front of the prefix: a file meant for /usr/bin lands in stage_/usr/bin, and
    // the real /usr stays untouched. The log lies beside the stage, not inside it.
    installed_ = RunShell("DESTDIR=" + Quoted(stage_) + " cmake --install " + Quoted(build) + " --prefix /usr > " +
                          Quoted(stage_.string() + ".log") + " 2>&1")
                     .exitCode == 0;
  }
  static void TearDownTestSuite() {
    fs::remove_all(stage_);
    fs::remove(stage_.string() + ".log");
  }
  // DESTDIR plus the prefix given to `cmake --install`; the two must change together.
  static fs::path Usr() { return stage_ / "usr"; }

  static inline fs::path stage_;
  static inline bool installed_ = false;
};

TEST_F(InstallTest, TheTreeHoldsProgramsDataAndDesktopFiles) {
  ASSERT_TRUE(installed_);
  const char* expected[] = {
      "bin/lumentile",
      "bin/lumentile-cli",
      "share/lumentile/Readme.rvf",
      "share/lumentile/default.bmp",
      "share/lumentile/qmx/Packsmith.class",
      "share/lumentile/qmx/Sheetview.class",
      "share/lumentile/qmx/MANIFEST.MF",
      "share/applications/org.lumentile.Lumentile.desktop",
      "share/metainfo/org.lumentile.Lumentile.metainfo.xml",
      "share/mime/packages/lumentile.xml",
      "share/thumbnailers/lumentile.thumbnailer",
      "share/bash-completion/completions/lumentile-cli",
      "share/zsh/vendor-completions/_lumentile-cli",
      "share/doc/lumentile/LICENSE",
      "share/doc/lumentile/COPYING.libdeflate",
      "share/icons/hicolor/scalable/apps/lumentile.svg",
  };
  for (const char* file : expected) EXPECT_TRUE(fs::is_regular_file(Usr() / file)) << file;
  std::vector<std::string> programs;
  for (const auto& entry : fs::directory_iterator(Usr() / "bin")) programs.push_back(entry.path().filename().string());
  // directory_iterator gives entries in no fixed order, so the names are sorted before the
  // comparison. Comparing the whole list also catches a program that should not be installed.
  std::sort(programs.begin(), programs.end());
  EXPECT_EQ(programs, (std::vector<std::string>{"lumentile", "lumentile-cli"})) << "bin/ holds the programs only";
  if (Have("help2man")) {
    EXPECT_TRUE(fs::is_regular_file(Usr() / "share/man/man1/lumentile.1.gz"));
    EXPECT_TRUE(fs::is_regular_file(Usr() / "share/man/man1/lumentile-cli.1.gz"));
  }
}

TEST_F(InstallTest, DesktopFilesPassTheirValidators) {
  ASSERT_TRUE(installed_);
  if (Have("desktop-file-validate")) {
    const auto run = RunShell("desktop-file-validate " + Quoted(Usr() / "share/applications/org.lumentile.Lumentile.desktop") + " 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.output;
  }
  if (Have("appstreamcli")) {
    const auto run =
        RunShell("appstreamcli validate --no-net " + Quoted(Usr() / "share/metainfo/org.lumentile.Lumentile.metainfo.xml") + " 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.output;
  }
  if (Have("man") && Have("help2man")) {
    for (const char* page : {"lumentile.1.gz", "lumentile-cli.1.gz"}) {
      // The order of the redirections matters: stderr first takes over the captured stream, then
      // stdout goes to /dev/null, so run.output holds the warnings alone. The other way round both
      // would be discarded and the check would pass for any page.
      const auto run = RunShell("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l " + Quoted(Usr() / "share/man/man1" / page) +
                                " 2>&1 > /dev/null");
      EXPECT_EQ(run.output, "") << page;
    }
  }
}

// The prefix is moved after installing (as unpacking a tarball anywhere does): the programs
// find their files beside themselves, and the build tree is not on any path they use.
TEST_F(InstallTest, InstalledProgramsRunFromAMovedPrefix) {
  ASSERT_TRUE(installed_);
  const fs::path moved = stage_ / "elsewhere";
  fs::remove_all(moved);
  fs::create_directories(moved);
  // Copying into a folder that exists puts the contents of usr directly into it, giving
  // elsewhere/bin and not elsewhere/usr/bin. The stage itself stays whole for the other tests.
  fs::copy(Usr(), moved, fs::copy_options::recursive);
  const fs::path work = stage_ / "work";
  fs::remove_all(work);
  fs::create_directories(work);
  fs::copy_file(fs::path(LT_TEST_DATA_DIR).parent_path().parent_path() / "examples" / "sample.rtf", work / "sample.rtf");
  const std::string cli = Quoted(moved / "bin/lumentile-cli");
  // Without LD_LIBRARY_PATH the programs cannot borrow libraries through the caller's environment,
  // and the offscreen platform needs no display. Output files with relative names land in the work
  // folder.
  const std::string inWork = "cd " + Quoted(work) + " && env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen ";

  auto run = RunShell(inWork + cli + " --version");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output.rfind("lumentile-cli ", 0), 0u) << run.output;
  run = RunShell(inWork + cli + " export sample.rtf -o tiles --tile 240x320 2>&1");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  int tiles = 0;
  for (const auto& entry : fs::directory_iterator(work)) {
    const std::string name = entry.path().filename().string();
    tiles += name.rfind("tiles", 0) == 0 && entry.path().extension() == ".png";
  }
  EXPECT_GT(tiles, 0) << run.output;
  run = RunShell(inWork + cli + " convert sample.rtf sample.html 2>&1");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_GT(fs::file_size(work / "sample.html"), 0u);
  run = RunShell(inWork + cli + " thumbnail sample.rtf thumb.png --size 128 2>&1");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(fs::exists(work / "thumb.png"));
  if (Have("java")) {
    // Packing needs qmx/ from share/lumentile of the moved prefix.
    run = RunShell(inWork + cli + " export sample.rtf --pack sample.jar --tile 240x320 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(fs::exists(work / "sample.jar")) << run.output;
    EXPECT_TRUE(fs::exists(work / "sample.jad"));
  }
}

}  // namespace
