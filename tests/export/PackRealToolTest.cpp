// The packing command with the installed Java tool, java from PATH and the real shell: the
// road a user's Pack click takes, minus the rendering of the tiles.

#include <gtest/gtest.h>

#include "export/PackCommand.h"
#include "export/PackTestSupport.h"

namespace {

using namespace packtest;

// Runs the tests against a private copy of the built tool, so a test may damage that copy without
// touching the build's own folder.
class PackRealToolTest : public PackFixture {
 protected:
  void SetUp() override {
    // The base must run first: it makes the temporary root and sets program_, which the copy below
    // writes into.
    PackFixture::SetUp();
    const fs::path installed = fs::path(LT_BIN_DIR) / "qmx";
    ASSERT_TRUE(fs::exists(installed / "Packsmith.class")) << "build the qmx target first";
    // PackFixture has already created an empty qmx folder, so this merges the installed files into
    // it, subfolders included.
    fs::copy(installed, program_ / "qmx", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }

  // Returns what follows "key: " on the first line that starts with it. A missing key gives an
  // empty string, which shows up as a mismatch in the comparisons below but makes std::stoi throw.
  static std::string JadValue(const fs::path& jad, const std::string& key) {
    std::istringstream lines(ReadText(jad));
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with(key + ": ")) {
        return line.substr(key.size() + 2);
      }
    }
    return {};
  }
};

TEST_F(PackRealToolTest, DefaultPrefixBuildsThePackageAtTheChosenName) {
  struct Case {
    std::string chosen;
    std::string label;
  };
  // The second name holds spaces and a semicolon. Passed unquoted, the shell would end the command
  // at the semicolon and run the rest as another one.
  const Case cases[] = {
      {"story.jar", "one"},
      {"my story; echo hacked.jar", "a b"},
  };
  for (const Case& c : cases) {
    pack::PackRequest request = Request(destination_ / c.chosen);
    request.label = c.label;
    const pack::PackResult result = pack::Pack(request, FakeTiles(2, 3));

    EXPECT_EQ(result.status, pack::PackStatus::kPacked) << result.commandLine;
    // These stop the test because fs::file_size below throws when the file is missing.
    ASSERT_TRUE(fs::exists(result.jar)) << result.jar;
    ASSERT_TRUE(fs::exists(result.jad)) << result.jad;
    EXPECT_EQ(JadValue(result.jad, "MIDlet-Jar-Size"), std::to_string(fs::file_size(result.jar)));
    // FakeTiles appends the grid to the prefix it is given, so label "one" with 2 rows and 3
    // columns must give "pngs/one2x3_".
    EXPECT_EQ(JadValue(result.jad, "Sheet-Prefix"), "pngs/" + c.label + "2x3_");
    EXPECT_EQ(JadValue(result.jad, "Sheet-Columns"), "3");
  }
}

// A package larger than the volume size comes out as volumes, each at most that size and
// each described by its own descriptor; together they hold every tile once.
TEST_F(PackRealToolTest, ALargePackageComesOutInVolumes) {
  pack::PackRequest request = Request(destination_ / "story.jar");
  request.contents = std::vector<tiles::BookHeading>{{"Start", 1, 0}, {"End", 1, 5}};
  // The first run sets no volume size; it only measures the undivided package.
  ASSERT_EQ(pack::Pack(request, FakeTiles(4, 2)).status, pack::PackStatus::kPacked);
  const std::uintmax_t whole = fs::file_size(destination_ / "story.jar");
  // A limit 100 bytes under the whole package cannot hold it in one piece, yet leaves room for two
  // volumes to be enough.
  request.volumeBytes = whole - 100;
  const pack::PackResult result = pack::Pack(request, FakeTiles(4, 2));

  ASSERT_EQ(result.status, pack::PackStatus::kPacked) << result.toolErrors;
  ASSERT_EQ(result.jars.size(), 2u);
  int rows = 0;
  for (std::size_t v = 0; v < result.jars.size(); ++v) {
    const fs::path jad = fs::path(result.jars[v]).replace_extension(".jad");
    EXPECT_LE(fs::file_size(result.jars[v]), request.volumeBytes) << result.jars[v];
    EXPECT_EQ(JadValue(jad, "MIDlet-Jar-Size"), std::to_string(fs::file_size(result.jars[v])));
    EXPECT_EQ(JadValue(jad, "Sheet-Volume"), std::to_string(v + 1));
    // Rows count from 0 and run on across volumes: with 3 rows in the first volume, the second
    // must start at row 3.
    EXPECT_EQ(JadValue(jad, "Sheet-First-Row"), std::to_string(rows));
    rows += std::stoi(JadValue(jad, "Sheet-Volume-Rows"));
  }
  EXPECT_EQ(rows, 4) << "every row in one volume";
}

TEST_F(PackRealToolTest, PackingTwiceReplacesThePackage) {
  const pack::PackRequest request = Request(destination_ / "story.jar");
  ASSERT_EQ(pack::Pack(request, FakeTiles(1, 1)).status, pack::PackStatus::kPacked);
  const auto firstSize = fs::file_size(destination_ / "story.jar");
  // Three tiles instead of one, so the jar must grow; a stale first package would keep its size
  // and be noticed.
  const pack::PackResult second = pack::Pack(request, FakeTiles(3, 1));

  EXPECT_EQ(second.status, pack::PackStatus::kPacked);
  EXPECT_GT(fs::file_size(destination_ / "story.jar"), firstSize);
  EXPECT_EQ(JadValue(destination_ / "story.jad", "MIDlet-Jar-Size"),
            std::to_string(fs::file_size(destination_ / "story.jar")));
  EXPECT_FALSE(fs::exists(program_ / "story.jar"));
}

TEST_F(PackRealToolTest, ToolErrorReachesTheUserAsTheMessage) {
  fs::remove(program_ / "qmx/MANIFEST.MF");
  const pack::PackResult result = pack::Pack(Request(destination_ / "story.jar"), FakeTiles(1, 1));

  EXPECT_EQ(result.status, pack::PackStatus::kToolFailed);
  ASSERT_TRUE(result.message);
  EXPECT_EQ(result.message->text, "The packing tool failed with exit status 1.");
  EXPECT_TRUE(result.message->detail.starts_with("Packsmith: ")) << result.message->detail;
  EXPECT_NE(result.message->detail.find("MANIFEST.MF"), std::string::npos) << result.message->detail;
  // A failed run must not leave a package at the chosen name.
  EXPECT_FALSE(fs::exists(destination_ / "story.jar"));
}

}  // namespace
