// lumentile-cli export run as a script would: files, names, summary, exit codes.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CliTestSupport.h"

namespace {

namespace fs = std::filesystem;

using Outcome = clitest::CliRun;

// Runs the export command the way a script would: the tests build a command line, pass it to
// clitest::RunCli and judge the exit code, the printed text and the files left on disk. SetUp
// gives each test its own temporary folder holding a short two-paragraph text, and TearDown
// deletes that folder with all the test wrote there. Quote turns a path into one shell word, and
// Pngs lists the tiles that landed beside the input. The codes expected here are 0 for success, 2
// for wrong arguments and 1 for work that failed.
class ExportCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = clitest::MakeTempFolder("lt-export-cli");
    // A fatal failure in SetUp makes gtest skip the test body. With an empty dir_ the input would
    // otherwise become a relative story.txt in the working directory.
    ASSERT_FALSE(dir_.empty());
    input_ = dir_ / "story.txt";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a command reads it. The length of this text sets the page height, so tests that
    // expect a certain number of rows depend on it.
    std::ofstream(input_) << "First paragraph of a short story that wraps over a few lines at 240 pixels.\n"
                             "Second paragraph.\n";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Single quotes keep spaces and shell characters in the path literal. A path must not hold a
  // single quote itself, as that would end the quoting early.
  static std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

  // Runs lumentile-cli with the arguments (already quoted where needed).
  static Outcome Run(const std::string& args) { return clitest::RunCli(args); }

  // Looks at dir_ only, not at folders inside it, and matches the lower-case extension alone. The
  // names are sorted because directory_iterator promises no order.
  std::vector<std::string> Pngs() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
      if (entry.path().extension() == ".png") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
  fs::path input_;
};

TEST_F(ExportCommand, DefaultsToOneTileOfTheWholePageAt240Pixels) {
  const Outcome o = Run("export " + Quote(input_) + " -o " + Quote(dir_ / "doc"));
  ASSERT_EQ(o.exitCode, 0) << o.output;
  // Comparing the whole list also fails the test when an extra tile is written.
  EXPECT_EQ(Pngs(), std::vector<std::string>{"doc1x1_0101.png"});
  std::ifstream png(dir_ / "doc1x1_0101.png", std::ios::binary);
  // A PNG opens with 8 signature bytes, then the length and type of the IHDR chunk, 4 bytes each,
  // so the width lies in bytes 16 to 19. Zero filling makes a missing file read as width 0 instead
  // of stray memory.
  unsigned char header[24] = {};
  png.read(reinterpret_cast<char*>(header), sizeof header);
  // The width is big-endian, and the bytes must be unsigned: 240 is stored as 00 00 00 F0, and F0
  // in a signed char would turn negative.
  EXPECT_EQ((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19], 240) << "tile width";
  // The searched text stops after the width, so the height of the page, which follows from the
  // text layout, is not pinned.
  EXPECT_NE(o.output.find("1 file, 1 x 1 grid (rows x columns) of 240x"), std::string::npos) << o.output;
  EXPECT_NE(o.output.find(" at 4 bits, "), std::string::npos) << o.output;
}

// The grid and the names stay those of the layout; the files hold the scaled pixels, and the
// summary says so.
TEST_F(ExportCommand, AScaleMultipliesThePixelsOfTheTiles) {
  // The page is 240 pixels wide by default, so 1.5 gives 360 and 3 gives 720.
  const std::pair<const char*, int> kCases[] = {{"1.5", 360}, {"3", 720}};
  for (const auto& [scale, width] : kCases) {
    // Removes the tile of the previous scale, so that the check on the names cannot be met by an
    // old file. On the first round there is nothing to remove, which is not an error.
    fs::remove(dir_ / "doc1x1_0101.png");
    const Outcome o = Run("export " + Quote(input_) + " -o " + Quote(dir_ / "doc") + " --scale " + scale);
    ASSERT_EQ(o.exitCode, 0) << o.output;
    EXPECT_EQ(Pngs(), std::vector<std::string>{"doc1x1_0101.png"});
    std::ifstream png(dir_ / "doc1x1_0101.png", std::ios::binary);
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19], width) << scale;
    EXPECT_NE(o.output.find("1 x 1 grid (rows x columns) of " + std::to_string(width) + "x"), std::string::npos)
        << o.output;
  }
}

// The options take columns first while the names put rows first: --grid 2x3 gives a3x2, with the
// tiles 0101, 0102, 0201 and so on to 0302, two digits of row and then two of column. On the
// 240-pixel page --tile 120x0 makes two columns in a single row, hence b1x2.
TEST_F(ExportCommand, GridAndTileSizeNameTheFilesRowsFirst) {
  struct Case {
    std::string options;
    std::string prefix;
    std::vector<std::string> files;
  };
  // The prefix loses a lower-case .png, so a.png leads to a3x2, but c.PNG is kept whole in
  // c.PNG1x1. The grid 0x0 ends as a single tile, and a scale of 1.5 leaves the count of 120-pixel
  // columns at two.
  const Case kCases[] = {
      {"--grid 2x3 --bits 1", "a.png", {"a3x2_0101.png", "a3x2_0102.png", "a3x2_0201.png", "a3x2_0202.png",
                                        "a3x2_0301.png", "a3x2_0302.png"}},
      {"--tile 120x0 --bits 24 --filters sub,paeth --interlace --transparent --level 9", "b",
       {"b1x2_0101.png", "b1x2_0102.png"}},
      {"--grid 0x0 --smooth off --filters all --level max", "c.PNG", {"c.PNG1x1_0101.png"}},
      {"--tile 120x0 --scale 1.5 --theme dark", "d", {"d1x2_0101.png", "d1x2_0102.png"}},
  };
  for (const Case& c : kCases) {
    // Each case starts with an empty folder, or the six tiles of the first case would turn up in
    // the lists of the later ones.
    fs::remove_all(dir_ / "out");
    fs::create_directory(dir_ / "out");
    const Outcome o = Run("export " + Quote(input_) + " -o " + Quote(dir_ / "out" / c.prefix) + " " + c.options);
    ASSERT_EQ(o.exitCode, 0) << c.options << ": " << o.output;
    std::vector<std::string> names;
    // Takes every entry whatever its extension, so a leftover working file fails the case too.
    for (const auto& entry : fs::directory_iterator(dir_ / "out")) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.files) << c.options;
  }
}

TEST_F(ExportCommand, WrongArgumentsExitWithTwoAndWriteNothing) {
  const std::string in = Quote(input_);
  const std::string out = " -o " + Quote(dir_ / "doc");
  // The \n in the label is a real line break by the time the shell sees it, so that case tries to
  // add a line of its own to what is packed; the next one tries to use the label as a path.
  const std::string kCases[] = {
      in,                                    // no -o
      "-o " + Quote(dir_ / "doc"),           // no input
      in + out + " --bits 3",
      in + out + " --level 10",
      in + out + " --filters sub,none",
      in + out + " --grid 2",
      in + out + " --grid 2x2 --tile 10x10",
      in + out + " --tile -1x5",
      in + out + " --smooth maybe",
      in + out + " --scale 2.5",
      in + out + " --scale 2x",
      in + out + " --theme dusk",
      in + out + " --width 2",               // not larger than the two 1-pixel margins
      in + out + " --frobnicate",
      in + out + " --threads 0",
      in + out + " --max-tiles -5",
      in + " --pack " + Quote(dir_ / "x.jar") + " --label 'a\nSheet-Rows: 99'",
      in + " --pack " + Quote(dir_ / "x.jar") + " --label ../../outside",
      in + out + " --pack x.jar",            // -o and --pack together
      in + out + " --volume 1M",             // volumes of tiles without a package
      in + " --pack " + Quote(dir_ / "x.cbz") + " --volume 1M",
      in + " --pack " + Quote(dir_ / "x.jar") + " --volume 0",
      in + " --pack " + Quote(dir_ / "x.jar") + " --volume 1G",
  };
  for (const std::string& args : kCases) {
    const Outcome o = Run("export " + args);
    EXPECT_EQ(o.exitCode, 2) << args << ": " << o.output;
    // With a start position of 0, rfind can match only at index 0, so the message has to be the
    // very first output.
    EXPECT_EQ(o.output.rfind("lumentile-cli: ", 0), 0u) << args << ": " << o.output;
  }
  // Nothing is deleted between the cases, so one look at the end covers them all.
  EXPECT_TRUE(Pngs().empty());
  EXPECT_NE(Run("export " + in + out + " --x").output.find("unknown option --x"), std::string::npos);
}

TEST_F(ExportCommand, LimitsAreCheckedBeforeAnyTileIsWritten) {
  const std::string in = Quote(input_);
  const std::string out = " -o " + Quote(dir_ / "doc");
  // 3 x 2 makes 6 tiles, one over the limit. The arguments themselves are well formed, so the exit
  // code is 1 and not 2.
  const Outcome tooMany = Run("export " + in + out + " --grid 3x2 --max-tiles 5");
  EXPECT_EQ(tooMany.exitCode, 1) << tooMany.output;
  EXPECT_NE(tooMany.output.find("The grid has 6 tiles, more than the limit of 5."), std::string::npos) << tooMany.output;
  EXPECT_TRUE(Pngs().empty());

  // Too many threads is only a warning and the export goes on with 64, unlike --threads 0, which
  // counts as a wrong argument.
  const Outcome threads = Run("export " + in + out + " --threads 100000");
  EXPECT_EQ(threads.exitCode, 0) << threads.output;
  EXPECT_NE(threads.output.find("warning: --threads 100000 is more than useful; using 64"), std::string::npos);
}

TEST_F(ExportCommand, APageTooTallForTheTilesIsRefusedBeforeItIsLaidOutWhole) {
  {
    // The enclosing braces close the stream, so all 3000 lines are on disk before the first
    // command runs.
    std::ofstream text(dir_ / "long.txt");
    for (int i = 0; i < 3000; ++i) text << "line " << i << " of a long text\n";
  }
  const std::string in = Quote(dir_ / "long.txt");
  const std::string out = " -o " + Quote(dir_ / "doc");
  struct Case {
    std::string options;
    std::string reason;
  };
  // Twenty tiles of 240x10 in one column cover 200 pixels of height, far less than 3000 lines
  // need.
  const Case kCases[] = {
      {" --tile 240x10 --max-tiles 20", "more than the limit of 20."},
      // One whole-page tile of at most 100,000,000 pixels: 5000 x 20000.
      {" --width 5000", "A tile may have at most 100000000 pixels"},
  };
  for (const Case& c : kCases) {
    const Outcome o = Run("export " + in + out + c.options);
    EXPECT_EQ(o.exitCode, 1) << c.options << ": " << o.output;
    EXPECT_NE(o.output.find("The page is taller than "), std::string::npos) << c.options << ": " << o.output;
    EXPECT_NE(o.output.find(c.reason), std::string::npos) << c.options << ": " << o.output;
  }
  // Has to come before the export below, which succeeds and leaves tiles in the same folder.
  EXPECT_TRUE(Pngs().empty());
  // Within the limit the same text is laid out whole and exported.
  const Outcome fits = Run("export " + in + out + " --tile 240x320 --max-tiles 1000");
  // 1000 tiles of 320 pixels offer 320000 pixels of height, over 100 for each of the 3000 lines.
  EXPECT_EQ(fits.exitCode, 0) << fits.output;
}

TEST_F(ExportCommand, FailedWorkExitsWithOne) {
  std::ofstream(dir_ / "old.rvf") << "RVF";
  // The inner group is closed but the outer one, opened by the very first character, is not; that
  // is why the message names byte 0.
  std::ofstream(dir_ / "open.rtf") << "{\\rtf1 {\\b bold}";
  fs::create_directory(dir_ / "folder.rtf");
  struct Case {
    std::string args;
    std::string message;
  };
  // The third case shows that a missing output folder is reported, not created.
  const Case kCases[] = {
      {Quote(dir_ / "missing.txt") + " -o " + Quote(dir_ / "doc"), "cannot read"},
      {Quote(dir_ / "old.rvf") + " -o " + Quote(dir_ / "doc"), "not an RVF file"},
      {Quote(input_) + " -o " + Quote(dir_ / "no-such-folder" / "doc"), "Cannot create file "},
      {Quote(dir_ / "open.rtf") + " -o " + Quote(dir_ / "doc"), "unmatched brace at byte 0 (rtf_ec_UnmatchedBrace)"},
      {Quote(dir_ / "folder.rtf") + " -o " + Quote(dir_ / "doc"), "a folder, not a file"},
  };
  for (const Case& c : kCases) {
    const Outcome o = Run("export " + c.args);
    EXPECT_EQ(o.exitCode, 1) << c.args << ": " << o.output;
    EXPECT_NE(o.output.find(c.message), std::string::npos) << o.output;
  }
  EXPECT_TRUE(Pngs().empty());
}

TEST_F(ExportCommand, HelpShowsExamplesAndExitCodes) {
  const Outcome o = Run("export --help");
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_NE(o.output.find("Examples:"), std::string::npos);
  EXPECT_NE(o.output.find("Exit status:"), std::string::npos);
}

// The packing tiles go to pngs/ of the program folder (or the per-user folder); a command that
// fails stands for a missing Java runtime.
TEST_F(ExportCommand, AFailingPackingCommandSaysWhatFailed) {
  // The process id keeps the tiles of test runs going on at the same time apart, and the cleanup
  // at the end finds them by this prefix.
  const std::string label = "clitest" + std::to_string(getpid());
  struct Case {
    std::string command;
    std::string message;
  };
  // The outer single quotes hand the whole command to --pack-command as one argument. Within it x
  // becomes $0 of sh -c, so words added after it do not change the script, which writes a bad
  // story.jar, complains on stderr and exits with 3.
  const Case kCases[] = {
      {"'sh -c \"echo garbage > story.jar; echo the tool broke >&2; exit 3\" x'",
       "The packing tool failed with exit status 3.\nthe tool broke"},
      {"no-such-packing-command-here", "Please, install JVM and repeat (if You want:)."},
  };
  // Written once before the loop: both failures must leave this same file untouched.
  std::ofstream(dir_ / "story.jar") << "good jar";
  for (const Case& c : kCases) {
    const Outcome o = Run("export " + Quote(input_) + " --pack " + Quote(dir_ / "story.jar") + " --label " + label +
                          " --pack-command " + c.command);
    EXPECT_EQ(o.exitCode, 1) << o.output;
    EXPECT_NE(o.output.find(c.message), std::string::npos) << o.output;
    std::ifstream in(dir_ / "story.jar");
    std::string jar;
    std::getline(in, jar);
    EXPECT_EQ(jar, "good jar") << "the earlier package stays";
  }
  for (const fs::path& work : {fs::path(LT_BIN_DIR) / "pngs", fs::path(std::getenv("HOME") ? std::getenv("HOME") : "/") /
                                                                  ".cache/lumentile/pngs"}) {
    // With an error code a folder that does not exist gives an empty loop instead of an exception,
    // as not both places need to be there.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(work, ec))
      if (entry.path().filename().string().starts_with(label)) fs::remove(entry.path());
  }
}

}  // namespace

// The outputs for readers: a comic-book archive that Python's zipfile opens with the tiles in
// reading order and the title in ComicInfo.xml, and one HTML page with every tile inside it.
TEST_F(ExportCommand, ComicArchiveAndHtmlPageHoldTheTilesInReadingOrder) {
  const Outcome cbz = Run("export " + Quote(input_) + " --pack " + Quote(dir_ / "story.cbz") +
                          " --tile 120x40 --label 'A <Story>'");
  ASSERT_EQ(cbz.exitCode, 0) << cbz.output;
  // testzip reads every member and returns None when all checksums match; otherwise the assert
  // ends Python with a nonzero code and its trace reaches the output through 2>&1. namelist keeps
  // the order of the archive, which is what the test is about.
  const std::string list = "python3 -c 'import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                           "assert z.testzip() is None; print(\" \".join(z.namelist())); "
                           "print(z.read(\"ComicInfo.xml\").decode())' " + Quote(dir_ / "story.cbz") + " 2>&1";
  const clitest::CliRun listing = clitest::RunShell(list);
  const std::string& listed = listing.output;
  ASSERT_EQ(listing.exitCode, 0) << listed;
  // Anchored at the start, so no entry may come before the tiles. The 240-pixel page in tiles of
  // 120x40 gives two columns and two rows, read row by row.
  EXPECT_EQ(listed.rfind("page2x2_0101.png page2x2_0102.png page2x2_0201.png page2x2_0202.png ComicInfo.xml\n", 0),
            0u)
      << listed;
  EXPECT_NE(listed.find("<Title>A &lt;Story&gt;</Title>"), std::string::npos) << listed;
  EXPECT_TRUE(Pngs().empty()) << "the tiles stay out of the user's folder";

  const Outcome html = Run("export " + Quote(input_) + " --pack " + Quote(dir_ / "story.html") + " --tile 120x40");
  ASSERT_EQ(html.exitCode, 0) << html.output;
  std::ifstream in(dir_ / "story.html");
  // The extra parentheses around the first iterator keep the line from being parsed as the
  // declaration of a function.
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Counts one match for each embedded picture; the 2 x 2 grid must give four.
  std::size_t images = 0;
  for (std::size_t at = page.find("src=\"data:image/png;base64,iVBOR"); at != std::string::npos;
       at = page.find("src=\"data:image/png;base64,iVBOR", at + 1))
    ++images;
  EXPECT_EQ(images, 4u);
  EXPECT_NE(page.find("<title>story</title>"), std::string::npos) << "the file name is the title without --label";
  // Rules out the text anywhere in the page, so even a namespace address in the markup would fail
  // here.
  EXPECT_EQ(page.find("http"), std::string::npos) << "nothing is fetched from a network";
}

TEST_F(ExportCommand, PackingWarnsOfTilesAPhoneCannotHold) {
  // The command true succeeds without packing, so no packing tool is needed and only the warning
  // is checked. 240 x 1000 pixels at 4 bytes each are 960000 bytes, or 937.5 KB, shown as 938.
  const Outcome o = Run("export " + Quote(input_) + " --pack " + Quote(dir_ / "big.jar") +
                        " --tile 240x1000 --pack-command true");
  EXPECT_NE(o.output.find("warning: a 240 x 1000 tile takes 938 KB of a phone's memory"), std::string::npos)
      << o.output;
  // The phone decodes the painted pixels: a screen-sized grid at three times the pixels.
  const Outcome dense = Run("export " + Quote(input_) + " --pack " + Quote(dir_ / "dense.jar") +
                            " --tile 240x320 --scale 3 --pack-command true");
  // 240x320 at scale 3 is 720 x 960, and at 4 bytes a pixel that makes 2764800 bytes, exactly 2700
  // KB.
  EXPECT_NE(dense.output.find("warning: a 720 x 960 tile takes 2700 KB of a phone's memory"), std::string::npos)
      << dense.output;
}
