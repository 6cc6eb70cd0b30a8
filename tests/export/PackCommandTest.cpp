/*
 * Runs pack::Pack against temporary folders and checks the command line, the folder it runs in,
 * where the package ends up and what the result reports. A pack writes the tiles, builds the
 * command, runs it in the work folder, moves the package to the chosen place and returns to the
 * caller's folder; most of these tests put FakeTool in place of the shell, while two leave the
 * runner out and use the real one. The fixture's folders program_, destination_ and caller_ are
 * shared by the steps of a test, so files left by one pack are there for the next. The remaining
 * tests call the helpers for the prefix, messages, headings, volume sizes and warnings directly,
 * without a pack.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "export/PackAdvice.h"
#include "export/PackCommand.h"
#include "export/PackTexts.h"
#include "export/TileNames.h"
#include "export/PackTestSupport.h"

namespace {

using namespace packtest;

// Stands for the shell and the packing tool: records what it was given and where, and, when
// asked, leaves NAME.jar and NAME.jad in the current folder as the tool does.
struct FakeTool {
  // Not read from the command line: a test that chooses another name has to set this to match, or
  // the package is written under a name that Pack does not look for.
  std::string packageName = "story";
  bool writesPackage = true;
  int volumes = 0;  // when not 0, the tool leaves NAME-1 ... NAME-volumes instead of NAME
  int status = 0;
  // Called before the package is written, so it sees the folders just as the tool finds them at
  // its start.
  std::function<void()> whileRunning;

  std::vector<std::string> lines;
  fs::path folder;

  // The returned function holds a pointer to this object, so the FakeTool must stay in place until
  // Pack has returned.
  pack::CommandRunner Runner() {
    return [this](const std::string& line) {
      lines.push_back(line);
      folder = fs::current_path();
      if (whileRunning) {
        whileRunning();
      }
      // The names are relative, so the files land in whatever folder Pack made current for the
      // run.
      if (writesPackage && volumes == 0) {
        WriteText(packageName + ".jar", "new jar");
        WriteText(packageName + ".jad", "new jad");
      }
      for (int v = 1; writesPackage && v <= volumes; ++v) {
        WriteText(packageName + "-" + std::to_string(v) + ".jar", "new jar " + std::to_string(v));
        WriteText(packageName + "-" + std::to_string(v) + ".jad", "new jad " + std::to_string(v));
      }
      // Returned after the files are written, so a status other than 0 together with writesPackage
      // plays a tool that leaves a broken package and then fails.
      return status;
    };
  }
};

using PackCommandTest = PackFixture;

// The whole path of a plain pack. The picture names end in two digits of row and two of column,
// counted from 1: a grid of 2 rows and 1 column gives 0101 and 0201.
TEST_F(PackCommandTest, ExampleReachesTheShellAndThePackageTheChosenName) {
  FakeTool tool;
  const pack::PackResult result = pack::Pack(Request(destination_ / "story.jar"), FakeTiles(2, 1), tool.Runner());

  ASSERT_EQ(tool.lines.size(), 1u);
  EXPECT_EQ(tool.lines[0],
            "java -cp ./ qmx/Packsmith story:pngs/one2x1_ qmx/MANIFEST.MF pngs/one2x1_0101.png "
            "pngs/one2x1_0201.png qmx/Sheetview.class qmx/Sheetpaint.class");
  EXPECT_EQ(tool.folder, program_) << "the tool runs in the program folder";
  EXPECT_EQ(fs::current_path(), caller_) << "the caller's folder comes back";
  EXPECT_EQ(result.status, pack::PackStatus::kPacked);
  EXPECT_FALSE(result.message);
  EXPECT_EQ(result.failureFlag, 0);
  // The stored name is the chosen path without its extension; both package files are named from
  // it.
  EXPECT_EQ(result.storedName, (destination_ / "story").string());
  EXPECT_EQ(ReadText(destination_ / "story.jar"), "new jar");
  EXPECT_EQ(ReadText(destination_ / "story.jad"), "new jad");
  EXPECT_FALSE(fs::exists(program_ / "story.jar"));
  EXPECT_FALSE(fs::exists(program_ / "story.jad"));
  EXPECT_TRUE(fs::exists(program_ / "pngs/one2x1_0201.png")) << "the tiles stay in the work folder";
}

TEST_F(PackCommandTest, NamesLabelsAndFilesReachTheToolAsData) {
  struct Case {
    std::string name;
    std::string label;
    std::string expectedFirstArgument;
    std::string expectedFirstPicture;
  };
  // Only an argument with characters special to the shell is quoted, and then as a whole. A quote
  // inside closes the quoted part, adds an escaped quote and opens it again, so it's becomes
  // 'it'\''s. An empty label leaves just the grid size in the picture names.
  const Case cases[] = {
      {"story", "", "story:pngs/1x1_", "pngs/1x1_0101.png"},
      {"my story", "one", "'my story:pngs/one1x1_'", "pngs/one1x1_0101.png"},
      {"a;b", "x y", "'a;b:pngs/x y1x1_'", "'pngs/x y1x1_0101.png'"},
      {"it's", "$(id)", "'it'\\''s:pngs/$(id)1x1_'", "'pngs/$(id)1x1_0101.png'"},
  };
  for (const Case& c : cases) {
    FakeTool tool;
    // The package name differs from case to case and only the command line matters here, so the
    // tool leaves nothing.
    tool.writesPackage = false;
    pack::PackRequest request = Request(destination_ / (c.name + ".jar"));
    request.label = c.label;
    pack::Pack(request, FakeTiles(1, 1), tool.Runner());
    ASSERT_EQ(tool.lines.size(), 1u);
    EXPECT_EQ(tool.lines[0], "java -cp ./ qmx/Packsmith " + c.expectedFirstArgument + " qmx/MANIFEST.MF " +
                                 c.expectedFirstPicture + " qmx/Sheetview.class qmx/Sheetpaint.class")
        << "name " << c.name << ", label " << c.label;
  }
}

// Through the real shell: each name arrives as one argument and nothing in it runs.
TEST_F(PackCommandTest, HostileNamesRunNothingInTheRealShell) {
  pack::PackRequest request = Request(destination_ / "my story;touch INJECTED.jar");
  request.label = "$(touch INJECTED2) `touch INJECTED3`";
  // The prefix is shell text and is not quoted, so its redirection works even though the arguments
  // are added after it. printf repeats its format for each argument, which gives one line per
  // argument in the file.
  request.commandPrefix = "printf '%s\\n' >arguments.txt";
  const pack::PackResult result = pack::Pack(request, FakeTiles(1, 1));

  EXPECT_EQ(result.status, pack::PackStatus::kPacked);
  const std::string tilePrefix = "pngs/" + request.label + "1x1_";
  EXPECT_EQ(ReadText(program_ / "arguments.txt"),
            "my story;touch INJECTED:" + tilePrefix + "\nqmx/MANIFEST.MF\n" + tilePrefix +
                "0101.png\nqmx/Sheetview.class\nqmx/Sheetpaint.class\n");
  // A touch that ran would leave its file in the folder current at that moment, so both the
  // program folder and the caller's are looked at.
  for (const char* injected : {"INJECTED", "INJECTED2", "INJECTED3"}) {
    EXPECT_FALSE(fs::exists(program_ / injected)) << injected;
    EXPECT_FALSE(fs::exists(caller_ / injected)) << injected;
  }
}

// Here the tool's output folder is also the destination, so the new files are already in place.
// Clearing the work folder after the move, as for other destinations, would delete the very
// package just made.
TEST_F(PackCommandTest, NameInTheProgramFolderKeepsTheNewPackage) {
  WriteText(program_ / "story.jar", "old jar");
  WriteText(program_ / "story.jad", "old jad");
  FakeTool tool;
  const pack::PackResult result = pack::Pack(Request(program_ / "story.jar"), FakeTiles(1, 1), tool.Runner());

  EXPECT_EQ(result.status, pack::PackStatus::kPacked);
  EXPECT_EQ(ReadText(program_ / "story.jar"), "new jar");
  EXPECT_EQ(ReadText(program_ / "story.jad"), "new jad") << "the descriptor must not be deleted";
}

TEST_F(PackCommandTest, EarlierPackageAtTheDestinationIsReplaced) {
  WriteText(destination_ / "story.jar", "old jar");
  WriteText(destination_ / "story.jad", "old jad");
  FakeTool tool;
  // Looks at the folders in the middle of the run: the earlier package may be replaced only once
  // the tool has ended with 0, as a failure must leave it usable.
  tool.whileRunning = [&] {
    EXPECT_EQ(ReadText(destination_ / "story.jar"), "old jar") << "the earlier package stays until the tool ends well";
    EXPECT_FALSE(fs::exists(program_ / "story.jar"));
  };
  pack::Pack(Request(destination_ / "story.jar"), FakeTiles(1, 1), tool.Runner());

  EXPECT_EQ(ReadText(destination_ / "story.jar"), "new jar");
  EXPECT_EQ(ReadText(destination_ / "story.jad"), "new jad");
}

TEST_F(PackCommandTest, FailedToolShowsTheMessageAndKeepsTheEarlierPackage) {
  WriteText(destination_ / "story.jar", "old jar");
  WriteText(destination_ / "story.jad", "old jad");
  FakeTool tool;
  tool.writesPackage = false;
  tool.status = 1;
  const pack::PackResult result = pack::Pack(Request(destination_ / "story.jar"), FakeTiles(1, 1), tool.Runner());

  EXPECT_EQ(result.status, pack::PackStatus::kToolFailed);
  // The flag carries the tool's own exit status, which the message text repeats.
  EXPECT_EQ(result.failureFlag, 1);
  ASSERT_TRUE(result.message);
  EXPECT_EQ(result.message->text, "The packing tool failed with exit status 1.");
  EXPECT_EQ(result.message->caption, "Packing failed");
  EXPECT_EQ(ReadText(destination_ / "story.jar"), "old jar");
  EXPECT_EQ(ReadText(destination_ / "story.jad"), "old jad");
  EXPECT_FALSE(fs::exists(program_ / "story.jar"));
  EXPECT_EQ(fs::current_path(), caller_);
}

TEST_F(PackCommandTest, MissingJavaShowsTheMessageAndLeavesTheTiles) {
  pack::PackRequest request = Request(destination_ / "story.jar");
  // No runner is passed below, so the real shell meets a command that does not exist. Shells
  // report that with status 127, one of the flags for which FailureMessage blames Java.
  request.commandPrefix = (root_ / "no-such-java").string() + " -cp ./ qmx/Packsmith";
  const pack::PackResult result = pack::Pack(request, FakeTiles(2, 2));

  EXPECT_EQ(result.status, pack::PackStatus::kToolFailed);
  EXPECT_NE(result.failureFlag, 0);
  ASSERT_TRUE(result.message);
  EXPECT_EQ(result.message->caption, pack::kJvmCaption);
  // The tiles are written before the command is run, so a missing command leaves the full 2 by 2
  // grid behind.
  EXPECT_TRUE(fs::exists(program_ / "pngs/one2x2_0202.png"));
  EXPECT_FALSE(fs::exists(destination_ / "story.jar"));
}

TEST_F(PackCommandTest, PackingTwicePassesOnlyTheNewGrid) {
  FakeTool first;
  pack::Pack(Request(destination_ / "story.jar"), FakeTiles(2, 1), first.Runner());
  FakeTool second;
  const pack::PackResult result = pack::Pack(Request(destination_ / "story.jar"), FakeTiles(1, 1), second.Runner());

  ASSERT_EQ(second.lines.size(), 1u);
  // The 2 by 1 tiles of the first pack are still in the folder, so the list must come from what
  // the tile writer reports and not from a look at the folder.
  EXPECT_EQ(second.lines[0].find("one2x1_"), std::string::npos) << "earlier tiles stay but are not packed";
  EXPECT_TRUE(fs::exists(program_ / "pngs/one2x1_0201.png"));
  EXPECT_EQ(result.status, pack::PackStatus::kPacked);
  EXPECT_EQ(ReadText(destination_ / "story.jad"), "new jad");
}

TEST_F(PackCommandTest, ChosenNamesFollowTheCallersFolderAndTheExactExtension) {
  struct Case {
    std::string chosen;
    std::string stored;
    std::string packageName;
  };
  // One .jar in exactly this case is taken off the end. doc.jar.jar is stored as doc.jar and gives
  // doc.jar.jar again, while doc.JAR keeps its ending and gives doc.JAR.jar.
  const Case cases[] = {
      {"story.jar", "story", "story"},
      {"story", "story", "story"},
      {"sub/doc.JAR", "sub/doc.JAR", "doc.JAR"},
      {"doc.jar.jar", "doc.jar", "doc.jar"},
  };
  fs::create_directories(caller_ / "sub");
  for (const Case& c : cases) {
    FakeTool tool;
    // The tool is given the last part of the path alone, so for sub/doc.JAR it writes doc.JAR.jar
    // and Pack moves that into sub.
    tool.packageName = c.packageName;
    pack::PackRequest request = Request(c.chosen);
    const pack::PackResult result = pack::Pack(request, FakeTiles(1, 1), tool.Runner());
    EXPECT_EQ(result.storedName, c.stored) << c.chosen;
    // The stored name stays relative as it was typed, but the path of the jar is full, resolved
    // against the caller's folder and not the program folder that is current during the run.
    EXPECT_EQ(result.jar, caller_ / (c.stored + ".jar")) << c.chosen;
    EXPECT_EQ(ReadText(caller_ / (c.stored + ".jad")), "new jad") << c.chosen;
  }
}

TEST_F(PackCommandTest, TileFailureStopsBeforeTheToolAndRestoresTheFolder) {
  FakeTool tool;
  // Pack has to catch what the tile writer throws, put its text in error and still go back to the
  // caller's folder. The message stays empty because no tool has run.
  const pack::TileWriter failing = [](std::string&, std::vector<std::string>&) -> bool {
    throw std::runtime_error("Cannot create file pngs/one1x1_0101.png");
  };
  const pack::PackResult result = pack::Pack(Request(destination_ / "story.jar"), failing, tool.Runner());

  EXPECT_EQ(result.status, pack::PackStatus::kTilesFailed);
  EXPECT_EQ(result.error, "Cannot create file pngs/one1x1_0101.png");
  EXPECT_TRUE(tool.lines.empty());
  EXPECT_FALSE(result.message);
  EXPECT_EQ(fs::current_path(), caller_);
}

TEST_F(PackCommandTest, ReadOnlyInstallationPacksInTheUserFolder) {
  // Gives the installation a file to copy: the command names its class files and manifest by
  // relative paths, so the user folder needs its own qmx.
  WriteText(program_ / "qmx/MANIFEST.MF", "Manifest-Version: 1.0\n");
  pack::PackRequest request = Request(destination_ / "story.jar");
  request.places.userCacheFolder = root_ / "cache/lumentile";
  // Stands in for the check of the disk, so the test does not depend on the rights of the user who
  // runs it.
  request.places.isWritable = [](const fs::path&) { return false; };
  FakeTool tool;
  const pack::PackResult result = pack::Pack(request, FakeTiles(1, 1), tool.Runner());

  EXPECT_EQ(result.workFolder, root_ / "cache/lumentile");
  EXPECT_EQ(tool.folder, root_ / "cache/lumentile");
  EXPECT_EQ(ReadText(root_ / "cache/lumentile/qmx/MANIFEST.MF"), "Manifest-Version: 1.0\n");
  EXPECT_TRUE(fs::exists(root_ / "cache/lumentile/pngs/one1x1_0101.png"));
  EXPECT_FALSE(fs::exists(program_ / "pngs"));
  EXPECT_EQ(ReadText(destination_ / "story.jar"), "new jar");
}

TEST_F(PackCommandTest, UnusableUserFolderIsReported) {
  // A plain file as the parent makes it impossible to create the folder, whatever rights the user
  // has.
  WriteText(root_ / "blocker", "a file where the folder should go");
  pack::PackRequest request = Request(destination_ / "story.jar");
  request.places.userCacheFolder = root_ / "blocker/lumentile";
  request.places.isWritable = [](const fs::path&) { return false; };
  FakeTool tool;
  const pack::PackResult result = pack::Pack(request, FakeTiles(1, 1), tool.Runner());

  EXPECT_EQ(result.status, pack::PackStatus::kNoWorkFolder);
  // Only the start is compared, which leaves room for the cause after the fixed text.
  EXPECT_TRUE(result.error.starts_with(pack::kNoWorkFolder)) << result.error;
  EXPECT_TRUE(tool.lines.empty());
}

TEST(PackPrefixTest, InputBoxEditsThePrefixAndCancelKeepsIt) {
  pack::InputBoxRequest shown;
  // Keeps a copy of the request so that the caption, prompt and old prefix offered to the user can
  // be checked afterwards.
  const auto typed = [&](const pack::InputBoxRequest& box) -> std::optional<std::string> {
    shown = box;
    return std::string("java -Xmx64m -cp ./ qmx/Packsmith");
  };
  EXPECT_EQ(pack::EditCommandPrefix("java -cp ./ qmx/Packsmith", typed), "java -Xmx64m -cp ./ qmx/Packsmith");
  EXPECT_EQ(shown.caption, "Command promt");
  EXPECT_EQ(shown.prompt, "prefix:");
  EXPECT_EQ(shown.text, "java -cp ./ qmx/Packsmith");

  // An empty optional means the box was cancelled, which is not the same as an empty text typed
  // in.
  const auto cancelled = [](const pack::InputBoxRequest&) -> std::optional<std::string> { return std::nullopt; };
  EXPECT_EQ(pack::EditCommandPrefix("mine", cancelled), "mine");
}

TEST(PackPrefixTest, OnlyAFailureFlagGivesTheMessageAndOnlyAMissingCommandBlamesJava) {
  EXPECT_FALSE(pack::FailureMessage(0));
  // 127 is what a shell returns for a command it cannot find; both flags get the Java message,
  // while any other status, such as 3 below, belongs to the tool itself.
  for (int flag : {-1, 127}) {
    ASSERT_TRUE(pack::FailureMessage(flag)) << flag;
    EXPECT_EQ(pack::FailureMessage(flag)->text, pack::kJvmMessage);
    EXPECT_EQ(pack::FailureMessage(flag)->caption, pack::kJvmCaption);
  }
  // The tool's own words go into detail, apart from the text, which names only the exit status.
  const auto failed = pack::FailureMessage(3, "Packsmith: pngs/one1x1_0101.png is not a PNG picture");
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->text, "The packing tool failed with exit status 3.");
  EXPECT_EQ(failed->detail, "Packsmith: pngs/one1x1_0101.png is not a PNG picture");
}

// Whatever fails after the earlier package was found, it is still at the destination, intact.
TEST_F(PackCommandTest, AFailedPackKeepsTheEarlierPackageIntact) {
  struct Case {
    const char* what;
    bool inProgramFolder;
    bool tilesFail;
    int status;
  };
  // Where the tiles fail the tool is not reached, so its status plays no part. In the other two it
  // writes "new jar" and ends with 3, so that text stands for the broken package.
  const Case cases[] = {
      {"tiles fail", false, true, 0},
      {"tool leaves a broken jar and fails", false, false, 3},
      {"tiles fail, name in the program folder", true, true, 0},
      {"broken jar in the program folder", true, false, 3},
  };
  for (const Case& c : cases) {
    const fs::path folder = c.inProgramFolder ? program_ : destination_;
    // Written anew for each case, as the cases share the folders and must not pass on files left
    // by the one before.
    WriteText(folder / "story.jar", "old jar");
    WriteText(folder / "story.jad", "old jad");
    FakeTool tool;
    tool.status = c.status;
    const pack::TileWriter failing = [](std::string&, std::vector<std::string>&) -> bool {
      throw std::runtime_error("Cannot create file pngs/one1x1_0101.png: No space left on device");
    };
    const pack::PackResult result =
        pack::Pack(Request(folder / "story.jar"), c.tilesFail ? failing : FakeTiles(1, 1), tool.Runner());
    EXPECT_NE(result.status, pack::PackStatus::kPacked) << c.what;
    EXPECT_EQ(ReadText(folder / "story.jar"), "old jar") << c.what;
    EXPECT_EQ(ReadText(folder / "story.jad"), "old jad") << c.what;
    // With the name in the program folder, story.jar there is the earlier package itself and has
    // to exist, so this check is for the other folder only.
    if (!c.inProgramFolder) {
      EXPECT_FALSE(fs::exists(program_ / "story.jar")) << c.what << ": the broken jar is gone";
    }
    // An earlier package may be held aside under a name with .kept- in it during the run; by the
    // end it must be back under its own name with no copy left over.
    std::size_t leftovers = 0;
    for (const auto& entry : fs::directory_iterator(program_)) leftovers += entry.path().filename().string().find(".kept-") != std::string::npos;
    EXPECT_EQ(leftovers, 0u) << c.what;
  }
}

// Thousands of picture names do not fit in one shell argument: they reach the tool in a file.
TEST_F(PackCommandTest, ALongPictureListReachesTheToolInAFile) {
  // Each name takes 27 characters and a blank, so 6000 of them make 168,000 bytes, above the
  // 131,072 that Linux allows for one argument, and the shell gets its command line as one
  // argument.
  constexpr int kRows = 6000;
  const pack::TileWriter manyTiles = [](std::string& prefix, std::vector<std::string>& fileList) {
    // The names are made from the bare prefix, as TileFileName adds the grid size itself. The
    // suffix is put on the prefix only afterwards; the other way round, the names would hold it
    // twice.
    for (int r = 0; r < kRows; ++r) fileList.push_back(tiles::TileFileName(prefix, kRows, 1, r, 0, tiles::TileNaming::kSortable));
    prefix += tiles::GridSuffix(kRows, 1);
    return true;
  };
  FakeTool tool;
  std::vector<std::string> listed;
  tool.whileRunning = [&] {
    const std::string line = tool.lines.back();
    const std::size_t at = line.find(" @");
    // A failed ASSERT leaves only this lambda, not the test; the list then stays empty and the
    // size check further down fails as well.
    ASSERT_NE(at, std::string::npos) << line.substr(0, 200);
    // The name starts 2 characters after the match, past the blank and the @, and runs to the next
    // blank. The file has to be read here because it is removed once the tool is done.
    const std::string listFile = line.substr(at + 2, line.find(' ', at + 2) - at - 2);
    std::istringstream names(ReadText(listFile));
    for (std::string name; std::getline(names, name);) listed.push_back(name);
  };
  const pack::PackResult result = pack::Pack(Request(destination_ / "story.jar"), manyTiles, tool.Runner());

  EXPECT_EQ(result.status, pack::PackStatus::kPacked);
  ASSERT_EQ(tool.lines.size(), 1u);
  EXPECT_LT(tool.lines[0].size(), 200u);
  EXPECT_TRUE(tool.lines[0].starts_with("java -cp ./ qmx/Packsmith story:pngs/one6000x1_ qmx/MANIFEST.MF @pngs/"));
  EXPECT_TRUE(tool.lines[0].ends_with(" qmx/Sheetview.class qmx/Sheetpaint.class"));
  ASSERT_EQ(listed.size(), std::size_t{kRows});
  EXPECT_EQ(listed.front(), "pngs/one6000x1_00010001.png");
  EXPECT_EQ(listed.back(), "pngs/one6000x1_60000001.png");
  std::size_t leftovers = 0;
  for (const auto& entry : fs::directory_iterator(program_ / "pngs")) leftovers += entry.path().filename().string().starts_with(".pictures-");
  EXPECT_EQ(leftovers, 0u) << "the list file goes when the tool is done";
}

// The headings and the volume size reach the tool before the package name; the volumes it
// leaves go to S-1 ... S-n, and later volumes of an earlier, longer book of that name go.
TEST_F(PackCommandTest, ContentsAndVolumesReachTheToolAndEveryVolumeItsPlace) {
  WriteText(destination_ / "story.jar", "single jar");
  for (const char* stale : {"story-3.jar", "story-3.jad", "story-4.jar", "story-4.jad"}) WriteText(destination_ / stale, "old");
  // The tool makes two volumes, so a third one lying in its folder could be taken for part of the
  // new package.
  WriteText(program_ / "story-3.jar", "left in the work folder");
  FakeTool tool;
  tool.volumes = 2;
  std::string headings;
  tool.whileRunning = [&] {
    const std::string line = tool.lines.back();
    const std::size_t at = line.find("--contents ");
    ASSERT_NE(at, std::string::npos) << line;
    // 11 is the length of the option with its blank. The file exists only during the run, so its
    // text is copied for the checks below.
    headings = ReadText(line.substr(at + 11, line.find(' ', at + 11) - at - 11));
    EXPECT_FALSE(fs::exists(program_ / "story-3.jar")) << "an earlier volume is held aside while the tool runs";
  };
  pack::PackRequest request = Request(destination_ / "story.jar");
  request.volumeBytes = 1'000'000;
  // The second heading holds a tab and a line break, the very characters that part the fields and
  // the entries of the file. Both must turn into blanks, or this heading would be read as two
  // broken entries.
  request.contents = std::vector<tiles::BookHeading>{{"Intro", 1, 0}, {"Two\tlines\nin one", 2, 650}};
  const pack::PackResult result = pack::Pack(request, FakeTiles(2, 1), tool.Runner());

  ASSERT_EQ(result.status, pack::PackStatus::kPacked);
  ASSERT_EQ(tool.lines.size(), 1u);
  EXPECT_TRUE(tool.lines[0].starts_with("java -cp ./ qmx/Packsmith --contents pngs/.contents-")) << tool.lines[0];
  EXPECT_NE(tool.lines[0].find(" --volume 1000000 story:pngs/one2x1_ qmx/MANIFEST.MF "), std::string::npos)
      << tool.lines[0];
  EXPECT_EQ(headings, "1\t0\tIntro\n2\t650\tTwo lines in one\n") << "one heading a line, whatever its text";
  // With volumes, jars lists the files in order, while jar and jad name the first volume.
  EXPECT_EQ(result.jars, (std::vector<fs::path>{destination_ / "story-1.jar", destination_ / "story-2.jar"}));
  EXPECT_EQ(result.jar, destination_ / "story-1.jar");
  EXPECT_EQ(result.jad, destination_ / "story-1.jad");
  for (int v = 1; v <= 2; ++v) {
    EXPECT_EQ(ReadText(destination_ / ("story-" + std::to_string(v) + ".jar")), "new jar " + std::to_string(v));
    EXPECT_EQ(ReadText(destination_ / ("story-" + std::to_string(v) + ".jad")), "new jad " + std::to_string(v));
  }
  for (const char* stale : {"story-3.jar", "story-3.jad", "story-4.jar", "story-4.jad"}) {
    EXPECT_FALSE(fs::exists(destination_ / stale)) << stale;
  }
  EXPECT_FALSE(fs::exists(program_ / "story-3.jar")) << "nor does the work folder keep an old volume";
  EXPECT_EQ(ReadText(destination_ / "story.jar"), "single jar") << "a package of another name stays";
  std::size_t leftovers = 0;
  for (const auto& entry : fs::directory_iterator(program_ / "pngs")) leftovers += entry.path().filename().string().starts_with(".");
  EXPECT_EQ(leftovers, 0u) << "the headings file goes when the tool is done";

  // Without headings or a size, the tool's arguments are as they always were.
  FakeTool plain;
  pack::Pack(Request(destination_ / "story.jar"), FakeTiles(1, 1), plain.Runner());
  ASSERT_EQ(plain.lines.size(), 1u);
  EXPECT_TRUE(plain.lines[0].starts_with("java -cp ./ qmx/Packsmith story:pngs/one1x1_ ")) << plain.lines[0];
}

TEST(PackHeadings, TheirLinesAreWhereTheStackedTilesShowThem) {
  const std::vector<tiles::BookHeading> layout{{"A", 1, 0}, {"B", 2, 101}, {"C", 1, 250}};
  tiles::TileExportOptions options;
  // RowTops is left empty, which stands for exact cuts every 100 lines; a heading's line in the
  // stacked tiles is then its line on the page.
  options.Grid.TileHeight = 100;
  EXPECT_EQ(pack::HeadingsOnTiles(layout, options)[1].y, 101) << "exact cuts: the page's own lines";
  options.Scale = 1.5;
  const std::vector<tiles::BookHeading> scaled = pack::HeadingsOnTiles(layout, options);
  ASSERT_EQ(scaled.size(), 3u);
  // 101 * 1.5 is 151.5, which becomes 152.
  EXPECT_EQ(scaled[1].y, 152) << "101 layout pixels at 1.5";
  EXPECT_EQ(scaled[1].text, "B");
  // Cuts moved up to gaps between lines: rows start at 0, 90 and 170 of the page.
  options.Scale = 1;
  options.RowTops = {0, 90, 170};
  const std::vector<tiles::BookHeading> cut = pack::HeadingsOnTiles(layout, options);
  EXPECT_EQ(cut[0].y, 0);
  EXPECT_EQ(cut[1].y, 100 + 11) << "the second row of tiles holds page line 101, 11 below its top";
  EXPECT_EQ(cut[2].y, 200 + 80);
}

TEST(PackVolumeSize, SizesCountAsPhonesCountThem) {
  // K and M are thousands and millions, not powers of 1024, in either case. Zero, signs,
  // fractions, blanks and other letters give no size, and neither does the last number, which does
  // not fit in 64 bits and must not wrap round to a small one.
  const std::pair<std::string_view, std::optional<std::uint64_t>> cases[] = {
      {"1M", 1'000'000}, {"800K", 800'000}, {"800k", 800'000}, {"2m", 2'000'000}, {"500000", 500'000},
      {"0", std::nullopt}, {"0K", std::nullopt}, {"", std::nullopt}, {"M", std::nullopt}, {"1.5M", std::nullopt},
      {"-1M", std::nullopt}, {"1G", std::nullopt}, {"1 M", std::nullopt}, {"99999999999999999999", std::nullopt},
  };
  for (const auto& [text, bytes] : cases) EXPECT_EQ(pack::ParseVolumeSize(text), bytes) << text;
}

TEST_F(PackCommandTest, LabelsAndNamesThatWouldBreakOutAreRefused) {
  struct Case {
    std::string chosen;
    std::string label;
  };
  // The label becomes part of the tile paths, so a slash in it could lead out of pngs, and a line
  // break would split text that is kept line by line. The chosen name may hold slashes, since it
  // is a path.
  const Case cases[] = {
      {"story.jar", "a\nSheet-Rows: 99"},
      {"story.jar", "../../outside"},
      {"story.jar", "sub/dir"},
      {"sto\nry.jar", "one"},
      {"story\r.jar", "one"},
  };
  for (const Case& c : cases) {
    FakeTool tool;
    pack::PackRequest request = Request(destination_ / c.chosen);
    request.label = c.label;
    const pack::PackResult result = pack::Pack(request, FakeTiles(1, 1), tool.Runner());
    EXPECT_EQ(result.status, pack::PackStatus::kRefused) << c.label;
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(tool.lines.empty());
    // The refusal has to come before the first step that touches the disk, so not even the tile
    // folder is made.
    EXPECT_FALSE(fs::exists(program_ / "pngs"));
  }
  EXPECT_TRUE(pack::CheckPackNames("my story.jar", "one two").empty()) << "blanks are data, not a break-out";
}

// The size warning offers the split where the command line can make one, and a split into
// volumes a phone takes leaves nothing to warn of.
TEST(PackAdvice, TheSizeWarningOffersVolumes) {
  // A page of 240 by 32000 in tiles of 240 by 320 makes one column of 100 rows.
  const tiles::Grid grid = tiles::GridFromTileSize({240, 32000}, 240, 320);
  const auto text = [](const std::vector<std::string>& warnings) {
    std::string all;
    for (const std::string& w : warnings) all += w + "\n";
    return all;
  };
  const std::string plain = text(pack::PackWarnings(grid, 3'000'000));
  // Sizes are shown in units of 1024 bytes, rounded up: 3,000,000 bytes are 2929.7 and show as
  // 2930, and 2,000,000 further down are 1953.1 and show as 1954.
  EXPECT_NE(plain.find("the package holds 2930 KB of pictures"), std::string::npos) << plain;
  EXPECT_EQ(plain.find("--volume"), std::string::npos) << "the dialog has no --volume: " << plain;
  const std::string offered = text(pack::PackWarnings(grid, 3'000'000, 0, pack::VolumeAdvice::kCommandLine));
  EXPECT_NE(offered.find("--volume 1M splits it"), std::string::npos) << offered;
  // Volumes of 1,000,000 bytes are about 977 KB, under the limit of 1024 KB, so the size of the
  // whole package no longer matters.
  EXPECT_EQ(text(pack::PackWarnings(grid, 3'000'000, 1'000'000, pack::VolumeAdvice::kCommandLine)), "");
  const std::string large = text(pack::PackWarnings(grid, 3'000'000, 2'000'000, pack::VolumeAdvice::kCommandLine));
  EXPECT_NE(large.find("volumes of up to 1954 KB are more than the 1024 KB"), std::string::npos) << large;
}

}  // namespace
