// lumentile-cli rtf-events as a user runs it.

#include <gtest/gtest.h>

#include <string>

#include "CliTestSupport.h"

namespace {

using RunResult = clitest::CliRun;
using clitest::RunCli;

TEST(RtfEventsCommand, PrintsEveryEventWithFormattingAndTheResult) {
  const RunResult run = RunCli("rtf-events '" LT_TEST_DATA_DIR "/rtf/rpk__testUnicode.rtf'");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("utext NewPara "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(" font=\""), std::string::npos);
  EXPECT_NE(run.output.find(" size="), std::string::npos);
  EXPECT_NE(run.output.find("\\u"), std::string::npos);  // non-ASCII shown as escapes
  EXPECT_NE(run.output.find("endparsing\n"), std::string::npos);
  // "result rtf_ec_OK" and its line break are 17 characters, so the result has to be the very last
  // line of the output.
  EXPECT_EQ(run.output.substr(run.output.size() - 17), "result rtf_ec_OK\n");
}

TEST(RtfEventsCommand, MissingFileIsOneErrorLineNamingIt) {
  const RunResult run = RunCli("rtf-events /nonexistent/missing.rtf");
  EXPECT_EQ(run.exitCode, 1);
  // Comparing the whole output rather than searching it shows that no event and no second message
  // was printed.
  EXPECT_EQ(run.output, "lumentile-cli: cannot open /nonexistent/missing.rtf\n");
}

// The command takes exactly one file. A file that cannot be opened gives 1, so the 2 shows that
// the number of arguments was refused.
TEST(RtfEventsCommand, WrongArgumentsAreAUsageError) {
  EXPECT_EQ(RunCli("rtf-events").exitCode, 2);
  EXPECT_EQ(RunCli("rtf-events a.rtf b.rtf").exitCode, 2);
}

}  // namespace
