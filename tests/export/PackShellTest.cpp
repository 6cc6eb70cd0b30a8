/*
 * Checks the two helpers that packing rests on: running commands through the shell and choosing
 * folders. Quoting is first compared with exact strings, then proved by sending words through the
 * real shell and reading them back from a file. The status tests cover normal exits, a command
 * that cannot be found and death by a signal, with and without captured error output. The cache
 * folder test passes its settings as arguments, so the machine's environment does not affect it.
 */
#include <gtest/gtest.h>

#include "export/PackFolders.h"
#include "export/PackShell.h"

#include <fstream>
#include <iterator>

namespace {

TEST(PackShellTest, QuotingLeavesPlainWordsAndWrapsTheRest) {
  struct Case {
    const char* text;
    const char* quoted;
  };
  // An empty word must become '' or the argument would vanish from the command. Inside single
  // quotes a quote cannot be escaped, so it's closes the quotes, adds \' and opens them again.
  const Case cases[] = {
      {"pngs/one2x1_0101.png", "pngs/one2x1_0101.png"},
      {"story:pngs/one2x1_", "story:pngs/one2x1_"},
      {"", "''"},
      {"a b", "'a b'"},
      {"a;rm -rf ~", "'a;rm -rf ~'"},
      {"it's", "'it'\\''s'"},
      {"$HOME", "'$HOME'"},
      {"*.png", "'*.png'"},
      {"~user", "'~user'"},
      {"line\nbreak", "'line\nbreak'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pack::ShellQuote(c.text), c.quoted) << c.text;
  }
}

TEST(PackShellTest, QuotedWordsComeBackUnchangedFromTheShell) {
  for (const char* text : {"a b", "it's", "$(id) `id` $HOME", "x;y|z&w", "\"q\"", "back\\slash", "*"}) {
    const std::string out = testing::TempDir() + "lumentile-shell-word.txt";
    // printf '%s' adds no newline, so the file must hold exactly the word.
    ASSERT_EQ(pack::RunThroughShell("printf '%s' " + pack::ShellQuote(text) + " >" + pack::ShellQuote(out)), 0);
    std::ifstream in(out, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string echoed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(echoed, text);
  }
}

TEST(PackShellTest, ExitStatusComesBack) {
  EXPECT_EQ(pack::RunThroughShell("true"), 0);
  EXPECT_EQ(pack::RunThroughShell("exit 3"), 3);
  EXPECT_EQ(pack::RunThroughShell("/no/such/program-of-ours"), 127);
  // $$ is the shell's own process id, so the shell itself dies of signal 9 and the expected status
  // is 137.
  EXPECT_EQ(pack::RunThroughShell("kill -9 $$"), 128 + 9);
}

TEST(PackShellTest, TheCommandsOwnMessageIsKept) {
  const pack::CommandOutcome failed = pack::RunThroughShellKeepingErrors("echo out; echo 'tool: broken' >&2; exit 4");
  // Standard output stays out of errorOutput, and the newline that echo adds is trimmed.
  EXPECT_EQ(failed.status, 4);
  EXPECT_EQ(failed.errorOutput, "tool: broken");
  const pack::CommandOutcome missing = pack::RunThroughShellKeepingErrors("/no/such/program-of-ours");
  EXPECT_EQ(missing.status, 127);
  EXPECT_NE(missing.errorOutput.find("/no/such/program-of-ours"), std::string::npos) << missing.errorOutput;
  // Only the end of a long message is kept.
  const pack::CommandOutcome chatty = pack::RunThroughShellKeepingErrors("yes line | head -c 100000 >&2; exit 1");
  EXPECT_LE(chatty.errorOutput.size(), 4096u);
  // 100000 bytes are exactly 20000 times "line" plus a newline, so the kept end closes with a
  // whole word once that newline is trimmed.
  EXPECT_TRUE(chatty.errorOutput.ends_with("line"));
}

TEST(PackFoldersTest, UserCacheFolderFollowsTheBaseDirectoryRules) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // A relative or empty first value counts as unset and falls back to .cache under home; with no
  // usable home either, the result is an empty path.
  const Case cases[] = {
      {"/var/cache/u", "/home/u", "/var/cache/u/lumentile"},
      {nullptr, "/home/u", "/home/u/.cache/lumentile"},
      {"relative/cache", "/home/u", "/home/u/.cache/lumentile"},
      {"", "/home/u", "/home/u/.cache/lumentile"},
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pack::UserCacheFolder(c.xdg, c.home), std::filesystem::path(c.expected))
        << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
  }
}

TEST(PackFoldersTest, ProgramFolderWithoutToolIsUsedAsItIs) {
  pack::PackPlaces places;
  places.programFolder = testing::TempDir();
  // Answers no for every path, so the folder must come back even though it is reported as not
  // writable.
  places.isWritable = [](const std::filesystem::path&) { return false; };
  std::string error;
  EXPECT_EQ(pack::ResolveWorkFolder(places, error), std::filesystem::path(testing::TempDir()));
}

TEST(PackFoldersTest, ExecutableFolderHoldsThisTest) {
  EXPECT_TRUE(std::filesystem::exists(pack::ExecutableFolder() / "export_tests"));
}

}  // namespace
