// lumentile-cli's conventions as a batch user meets them: option forms, formats told by their
// content, standard input and output, several inputs in one call, and a quiet standard error.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CliTestSupport.h"

namespace {

namespace fs = std::filesystem;

// The info group carries a title, so HTML made from this text is expected to hold "Harbour Notes"
// whatever the input file is called.
constexpr const char* kRtf = "{\\rtf1\\ansi{\\info{\\title Harbour Notes}}\\pard Seagulls over the pier.\\par}";
// With no title in the document, the HTML title falls back to the input's stem: boats.rtf gives
// "boats".
constexpr const char* kRtfWithoutTitle = "{\\rtf1\\ansi\\pard Boats at dawn.\\par}";

// Gives a test a folder of its own. Run changes into it before starting the program, so the
// relative names in a command line are the files made with Write, and results are read back
// through dir_.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = clitest::MakeTempFolder("lt-cli-conventions");
    // Stops here when the folder could not be made: with an empty dir_, the next line would create
    // "out" in the current directory instead.
    ASSERT_FALSE(dir_.empty());
    // Has to exist before a batch runs, since naming a folder that is not there with --outdir is
    // expected to be a usage error.
    fs::create_directory(dir_ / "out");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The stream is a temporary, closed at the end of its statement, so the text is on disk before a
  // command reads it. Binary mode keeps the bytes as given, and an existing file of that name is
  // replaced.
  fs::path Write(const std::string& name, const std::string& text) const {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  // A file that cannot be opened reads as an empty string, so a check on a missing output fails at
  // its expectation and does not throw.
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Single quotes keep the shell from splitting or expanding the path; the path itself must hold
  // no single quote.
  static std::string Q(const fs::path& p) { return "'" + p.string() + "'"; }
  // Runs lumentile-cli in the test's folder; the output holds what the streams chosen by
  // redirect show (both by default).
  clitest::CliRun Run(const std::string& args, const std::string& redirect = "2>&1") const {
    // The pieces form one shell line, so args may also hold an input redirection such as "<
    // letter". The order inside redirect matters: "2>&1 >/dev/null" first points standard error at
    // the captured pipe and then discards standard output, leaving the error text alone.
    return clitest::RunShell("cd " + Q(dir_) + " && '" + LT_BIN_DIR + "/lumentile-cli' " + args + " " + redirect);
  }
  // A final newline adds no empty entry: "a\nb\n" gives two lines and an empty text gives none, so
  // the size can be compared with the number of messages expected.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Takes the width from the PNG header, where it is a big-endian number in bytes 16 to 19: 0, 0,
  // 0, 200 gives 200. A missing or shorter file gives 0, which matches no width the tests expect
  // of a written tile.
  static unsigned PngWidth(const fs::path& p) {
    const std::string bytes = Read(p);
    if (bytes.size() < 24) return 0;
    // The step through unsigned char matters where char is signed: a byte of 200 would otherwise
    // widen to a huge number and spoil the combined value.
    const auto b = [&](int i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
    return (b(16) << 24) | (b(17) << 16) | (b(18) << 8) | b(19);
  }

  fs::path dir_;
};

TEST_F(CommandLine, OptionsTakeTheirValueAfterASpaceOrAnEqualsSign) {
  Write("story.txt", "A line of text.\n");
  const struct {
    const char* args;
    int exitCode;
    unsigned width;  // of the tile, when written
  } kCases[] = {
      {"--width 176", 0, 176},
      {"--width=176", 0, 176},
      {"--width=200 --bits=1", 0, 200},
      {"--width=", 2, 0},
      {"--width=abc", 2, 0},
      {"--no-such=1", 2, 0},
  };
  for (const auto& c : kCases) {
    // Without this, a tile left by the previous case could pass for this one's. Removing a file
    // that is not there is no error.
    fs::remove(dir_ / "tile1x1_0101.png");
    const clitest::CliRun run = Run(std::string("export story.txt -o tile ") + c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.output;
    // The refused cases carry a width of 0 only to fill the field; their exit code is the whole
    // check.
    if (c.exitCode == 0) {
      EXPECT_EQ(PngWidth(dir_ / "tile1x1_0101.png"), c.width) << c.args;
    }
  }
  // The value itself holds spaces and an equals sign, so the option has to be split at its first
  // "=" for the title to survive whole. The --to option travels in the redirect argument, which
  // Run simply appends after a space.
  const clitest::CliRun titled = Run("convert --title='Tide = high' story.txt -", "--to=html 2>&1");
  ASSERT_EQ(titled.exitCode, 0) << titled.output;
  EXPECT_NE(titled.output.find("<title>Tide = high</title>"), std::string::npos) << titled.output;
}

TEST_F(CommandLine, EveryCommandAnswersHelpInBothForms) {
  for (const char* command : {"export", "convert", "render", "dump", "png", "rtf-events"}) {
    for (const char* help : {"-h", "--help"}) {
      const clitest::CliRun run = Run(std::string(command) + " " + help);
      EXPECT_EQ(run.exitCode, 0) << command << " " << help << "\n" << run.output;
      // A search limited to position 0 tests for a prefix: the usage line must come first, with
      // nothing printed before it.
      EXPECT_EQ(run.output.rfind("Usage: lumentile-cli " + std::string(command), 0), 0u) << run.output;
    }
  }
}

// Old word processors saved RTF as .doc; a pipe or a download has no extension at all.
TEST_F(CommandLine, TheInputFormatComesFromItsFirstBytes) {
  Write("letter.doc", kRtfWithoutTitle);
  Write("letter", kRtfWithoutTitle);
  // Begins like RTF although it is called .txt, so it is read as RTF unless --from=text says
  // otherwise; the cases below try both.
  Write("code.txt", "{\\rtf is how an RTF file begins}\n");
  Write("plain.doc", "Just words, {braces} and a \\backslash.\n");
  Write("prose.rtf", "Not RTF at all.\n");
  ASSERT_EQ(Run("convert letter.doc copy.rvf").exitCode, 0);
  // The new extension names no format, so the cases that read this copy can succeed only through
  // its content.
  fs::rename(dir_ / "copy.rvf", dir_ / "copy.bin");
  const struct {
    const char* args;
    int exitCode;
    const char* text;  // what standard output holds
  } kCases[] = {
      {"convert letter.doc - --to txt", 0, "Boats at dawn."},
      {"convert letter - --to txt", 0, "Boats at dawn."},
      {"convert - - --to txt < letter", 0, "Boats at dawn."},
      {"convert copy.bin - --to txt", 0, "Boats at dawn."},
      {"convert - - --to txt < copy.bin", 0, "Boats at dawn."},
      {"convert plain.doc - --to txt", 0, "Just words, {braces} and a \\backslash."},
      {"convert --from text letter.doc - --to txt", 0, "{\\rtf1\\ansi\\pard Boats at dawn.\\par}"},
      {"convert code.txt - --to txt", 0, "is how an RTF file begins"},
      {"convert --from=text code.txt - --to txt", 0, "{\\rtf is how an RTF file begins}"},
      {"convert prose.rtf - --to txt", 1, nullptr},  // named RTF, refused as today
      {"convert --from rtf plain.doc - --to txt", 1, nullptr},
      {"convert --from word letter.doc - --to txt", 2, nullptr},
  };
  for (const auto& c : kCases) {
    const clitest::CliRun run = Run(c.args, "2>/dev/null");
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.output;
    // A null text marks the cases that should fail, where only the exit code counts.
    if (c.text) {
      // Line ends after the text are cut off before comparing. For an output with nothing else in
      // it the search gives npos, and adding 1 wraps that to 0, so the comparison is with an empty
      // string.
      EXPECT_EQ(run.output.substr(0, run.output.find_last_not_of("\r\n") + 1), c.text) << c.args;
    }
  }
  const clitest::CliRun dumped = Run("dump - < letter.doc", "2>/dev/null");
  EXPECT_EQ(dumped.exitCode, 0);
  EXPECT_NE(dumped.output.find("\"result\": \"rtf_ec_OK\""), std::string::npos) << dumped.output;
  EXPECT_NE(dumped.output.find("Boats at dawn."), std::string::npos) << dumped.output;
  // A message about standard input names it, not the temporary file behind it.
  const clitest::CliRun piped = Run("convert --from rtf - - --to txt < plain.doc", "2>&1 >/dev/null");
  EXPECT_EQ(piped.exitCode, 1);
  EXPECT_NE(piped.output.find("standard input"), std::string::npos) << piped.output;
  EXPECT_EQ(piped.output.find("lumentile-stdin"), std::string::npos) << piped.output;
}

TEST_F(CommandLine, StandardOutputTakesTheFormatFromTo) {
  Write("harbour.rtf", kRtf);
  Write("boats.rtf", kRtfWithoutTitle);
  const struct {
    const char* args;
    int exitCode;
    const char* start;  // of standard output
    const char* holds;
  } kCases[] = {
      {"convert harbour.rtf - --to html", 0, "<!DOCTYPE html>", "<title>Harbour Notes</title>"},
      {"convert boats.rtf - --to html", 0, "<!DOCTYPE html>", "<title>boats</title>"},
      {"convert - - --to html < boats.rtf", 0, "<!DOCTYPE html>", "Boats at dawn."},
      {"convert boats.rtf - --to rtf", 0, "{\\rtf1", "Boats at dawn."},
      {"convert boats.rtf - --to pdf", 0, "%PDF-", "%%EOF"},
      {"export boats.rtf --pack - --to epub", 0, "PK", "mimetypeapplication/epub+zip"},
      {"export - --pack - --to=cbz < boats.rtf", 0, "PK", "ComicInfo.xml"},
      {"export boats.rtf --pack - --to html", 0, "<!DOCTYPE html>", "<title>boats</title>"},
      {"export boats.rtf --pack -", 2, "", ""},
      {"export boats.rtf --pack - --to jar", 2, "", ""},
      {"convert boats.rtf -", 2, "", ""},
      {"convert boats.rtf - --to doc", 2, "", ""},
  };
  for (const auto& c : kCases) {
    const clitest::CliRun run = Run(c.args, "2>/dev/null");
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
    // The usage-error cases have empty strings here and in holds. Those match any output, even
    // none, so such cases test the exit code alone.
    EXPECT_EQ(run.output.rfind(c.start, 0), 0u) << c.args << "\n" << run.output.substr(0, 200);
    // The EPUB case looks for an entry's name run together with its content, which appears in the
    // archive's bytes only when that entry is stored uncompressed.
    EXPECT_NE(run.output.find(c.holds), std::string::npos) << c.args;
  }
  // The HTML file written to disk gets the same title.
  ASSERT_EQ(Run("convert harbour.rtf out/harbour.html").exitCode, 0);
  EXPECT_NE(Read(dir_ / "out/harbour.html").find("<title>Harbour Notes</title>"), std::string::npos);
  ASSERT_EQ(Run("convert boats.rtf out/boats.html").exitCode, 0);
  EXPECT_NE(Read(dir_ / "out/boats.html").find("<title>boats</title>"), std::string::npos);
}

// One summary line per input, on standard output, in any order with -j; the exit status
// says whether any failed.
TEST_F(CommandLine, ABatchConvertsEveryInputAndFailsWhenOneFails) {
  Write("harbour.rtf", kRtf);
  Write("boats.doc", kRtfWithoutTitle);
  Write("notes", "Tide tables.\n");
  // The name promises RTF and the content is not, so this input fails while the others in its
  // batch still convert.
  Write("broken.rtf", "not RTF");
  for (const char* jobs : {"", "-j 3", "-j2"}) {
    // Starts each round with an empty folder, so the files read below come from this round's
    // setting of -j.
    fs::remove_all(dir_ / "out");
    fs::create_directory(dir_ / "out");
    const clitest::CliRun all = Run(std::string("convert harbour.rtf boats.doc notes --outdir out --to txt ") + jobs,
                                    "2>/dev/null");
    EXPECT_EQ(all.exitCode, 0) << jobs;
    std::vector<std::string> lines = Lines(all.output);
    // Sorting makes the indexes below hold for whatever order the workers finish in: boats,
    // harbour, notes.
    std::sort(lines.begin(), lines.end());
    ASSERT_EQ(lines.size(), 3u) << jobs << "\n" << all.output;
    // Compares up to the comma after the output's name; the rest of the summary line is left open.
    EXPECT_EQ(lines[0].rfind("boats.doc: out/boats.txt, ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("harbour.rtf: out/harbour.txt, ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("notes: out/notes.txt, ", 0), 0u) << lines[2];
    EXPECT_NE(Read(dir_ / "out/boats.txt").find("Boats at dawn."), std::string::npos);
    EXPECT_NE(Read(dir_ / "out/notes.txt").find("Tide tables."), std::string::npos);

    const clitest::CliRun some = Run(std::string("convert broken.rtf notes --outdir out --to txt ") + jobs);
    EXPECT_EQ(some.exitCode, 1) << jobs;
    EXPECT_NE(some.output.find("broken.rtf: failed\n"), std::string::npos) << some.output;
    EXPECT_NE(some.output.find("notes: out/notes.txt"), std::string::npos) << some.output;

    // -q: nothing but the error.
    const clitest::CliRun quiet = Run(std::string("convert broken.rtf notes --outdir out --to txt -q ") + jobs);
    EXPECT_EQ(quiet.exitCode, 1);
    ASSERT_EQ(Lines(quiet.output).size(), 1u) << quiet.output;
    EXPECT_EQ(quiet.output.rfind("lumentile-cli: ", 0), 0u) << quiet.output;
    EXPECT_NE(quiet.output.find("broken.rtf"), std::string::npos) << quiet.output;
  }
  // -v says what each input was read as.
  const clitest::CliRun verbose = Run("convert boats.doc notes --outdir out --to txt -v", "2>&1 >/dev/null");
  EXPECT_NE(verbose.output.find("boats.doc: read as RTF"), std::string::npos) << verbose.output;
  EXPECT_NE(verbose.output.find("notes: read as text"), std::string::npos) << verbose.output;
}

TEST_F(CommandLine, ABatchExportNamesTheTilesByTheInputsStems) {
  Write("harbour.rtf", kRtf);
  Write("boats", kRtfWithoutTitle);
  const clitest::CliRun run = Run("export harbour.rtf boats --outdir=out --width 200 -j 2");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(PngWidth(dir_ / "out/harbour_1x1_0101.png"), 200u);
  EXPECT_EQ(PngWidth(dir_ / "out/boats_1x1_0101.png"), 200u);
  EXPECT_NE(run.output.find("harbour.rtf: 1 file, 1 x 1 grid"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("boats: 1 file, 1 x 1 grid"), std::string::npos) << run.output;
  // Run captures both streams by default, so the empty string means silence on standard output and
  // standard error alike.
  EXPECT_EQ(Run("export harbour.rtf boats --outdir out -q").output, "");
}

// A batch stopped half-way goes on where it stopped: an input whose outputs are newer than
// it is done; one changed since, or with an output missing, is done again.
TEST_F(CommandLine, SkipExistingRedoesOnlyInputsNewerThanTheirOutputs) {
  const fs::path inputs[] = {Write("a.rtf", kRtf), Write("b.rtf", kRtfWithoutTitle), Write("c.txt", "Text.\n")};
  for (const char* command : {"convert a.rtf b.rtf c.txt --outdir out --to html --skip-existing",
                              "export a.rtf b.rtf c.txt --outdir out --skip-existing"}) {
    // The folder is empty at this point, so the first run has nothing to skip and produces all the
    // outputs.
    ASSERT_EQ(Run(command).exitCode, 0) << command;
    std::vector<fs::path> outputs;
    // Listed from the folder because the two commands name their files differently.
    for (const auto& entry : fs::directory_iterator(dir_ / "out")) outputs.push_back(entry.path());
    ASSERT_FALSE(outputs.empty());
    // Times set outright, so the test does not hang on the file system's clock.
    const fs::file_time_type outputTime = fs::last_write_time(outputs.front());
    for (const fs::path& output : outputs) fs::last_write_time(output, outputTime);
    for (const fs::path& input : inputs) fs::last_write_time(input, outputTime - std::chrono::hours(1));
    // With the outputs at time T, a.rtf and c.txt stand at T minus one hour and are skipped, while
    // b.rtf at T plus one hour has to be done again.
    fs::last_write_time(inputs[1], outputTime + std::chrono::hours(1));

    const clitest::CliRun again = Run(command, "2>&1");
    EXPECT_EQ(again.exitCode, 0) << command;
    EXPECT_NE(again.output.find("a.rtf: skipped"), std::string::npos) << again.output;
    EXPECT_EQ(again.output.find("b.rtf: skipped"), std::string::npos) << again.output;
    // Together with the line before, this shows that b.rtf was reported on, but not as skipped.
    EXPECT_NE(again.output.find("b.rtf: "), std::string::npos) << again.output;
    EXPECT_NE(again.output.find("c.txt: skipped"), std::string::npos) << again.output;
    // Clears the HTML files so that the export round lists and dates its own outputs only.
    fs::remove_all(dir_ / "out");
    fs::create_directory(dir_ / "out");
  }
}

TEST_F(CommandLine, WrongBatchArgumentsAreUsageErrors) {
  Write("a.rtf", kRtf);
  Write("b.rtf", kRtf);
  // The list mixes missing, conflicting and out-of-range arguments. The file c.rtf is never
  // written, yet the status wanted is 2 for wrong usage, not the 1 of a failed conversion.
  for (const char* args : {"convert a.rtf b.rtf c.rtf", "convert a.rtf b.rtf --outdir out",
                           "convert a.rtf --outdir missing --to txt", "convert - --outdir out --to txt",
                           "export a.rtf b.rtf", "export a.rtf -o x --outdir out", "export a.rtf --outdir out -j 0",
                           "export a.rtf --outdir out -j", "export a.rtf -o x --skip-existing",
                           "export a.rtf --outdir out --pack a.cbz"}) {
    const clitest::CliRun run = Run(args);
    EXPECT_EQ(run.exitCode, 2) << args << "\n" << run.output;
    EXPECT_EQ(Lines(run.output).size(), 1u) << args << "\n" << run.output;
  }
  // None of the refused calls may have left anything in the output folder.
  EXPECT_TRUE(fs::is_empty(dir_ / "out"));
}

// Qt says hundreds of lines about fonts for one page of scripts the machine has no font
// for; what reaches the user is the program's own lines, each once.
TEST_F(CommandLine, StandardErrorHoldsOnlyTheProgramsOwnLinesOnce) {
  const fs::path many = fs::path(LT_TEST_DATA_DIR) / "rtf/rpk__testUnicode.rtf";
  // Three copies of one document make the workers meet the same missing fonts, so a warning given
  // per input would show up as a repeated line.
  for (const char* copy : {"one.rtf", "two.rtf", "three.rtf"}) fs::copy_file(many, dir_ / copy);
  // Alone, and in a batch whose workers would each have a word to say.
  for (const char* args : {"export one.rtf -o tile --tile 240x320", "export one.rtf two.rtf three.rtf --outdir out -j 3 -q"}) {
    const clitest::CliRun run = Run(args, "2>&1 >/dev/null");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> lines = Lines(run.output);
    const std::set<std::string> distinct(lines.begin(), lines.end());
    // A set drops repeats, so equal sizes mean no line came twice. On a machine that has all the
    // fonts there may be no lines at all, and the test passes then too.
    EXPECT_EQ(distinct.size(), lines.size()) << args << "\n" << run.output;
    for (const std::string& line : lines)
      EXPECT_EQ(line.rfind("lumentile-cli: warning: no installed font has ", 0), 0u) << args << "\n" << line;
  }
}

}  // namespace
