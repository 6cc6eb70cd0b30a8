#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "CliTestSupport.h"

namespace {

namespace fs = std::filesystem;

class RenderCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time in separate folders; tests
    // within one process reuse the name, which TearDown has cleared.
    dir_ = fs::temp_directory_path() / ("lt_render_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }

  // Runs lumentile-cli with the arguments (paths of this test only, quoted) and returns
  // its exit code.
  static int Run(const std::string& args) { return clitest::RunCli(args).exitCode; }

  // Width and height from the PNG header.
  static std::pair<std::uint32_t, std::uint32_t> PngSize(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof(header));
    // PNG numbers are stored high byte first, so 200 is 0, 0, 0, 200. The bytes are widened to
    // unsigned before the shift, since a byte of 128 or more shifted by 24 does not fit a signed
    // int.
    auto be32 = [&](int at) {
      return (std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16) |
             (std::uint32_t{header[at + 2]} << 8) | header[at + 3];
    };
    return {be32(16), be32(20)};
  }

  fs::path dir_;
};

TEST_F(RenderCommand, WritesThePageAtTheGivenWidth) {
  const fs::path one = Write("one.txt", "A single short line\n");
  const fs::path many = Write("many.txt", std::string(40, 'x') + " lorem ipsum dolor sit amet\n\nthird paragraph\n");
  const fs::path out1 = dir_ / "one.png";
  const fs::path out2 = dir_ / "many.png";
  ASSERT_EQ(Run("render '" + one.string() + "' --width 200 -o '" + out1.string() + "'"), 0);
  ASSERT_EQ(Run("render '" + many.string() + "' --width 200 -o '" + out2.string() + "' --no-antialias"), 0);
  const auto [w1, h1] = PngSize(out1);
  const auto [w2, h2] = PngSize(out2);
  EXPECT_EQ(w1, 200u);
  EXPECT_EQ(w2, 200u);
  EXPECT_GT(h1, 2u);
  EXPECT_GT(h2, 3 * h1);  // a cut long word, a wrapped line, an empty and a third paragraph
}

TEST_F(RenderCommand, ReportsBadArgumentsAndMissingFiles) {
  const fs::path in = Write("in.txt", "text\n");
  const std::string out = "'" + (dir_ / "o.png").string() + "'";
  EXPECT_EQ(Run("render '" + in.string() + "' --width 0 -o " + out), 2);
  EXPECT_EQ(Run("render '" + in.string() + "' --width 12x -o " + out), 2);
  EXPECT_EQ(Run("render '" + in.string() + "' -o " + out), 2);
  EXPECT_EQ(Run("render '" + in.string() + "' --width 100"), 2);
  EXPECT_EQ(Run("render '" + (dir_ / "absent.txt").string() + "' --width 100 -o " + out), 1);
  EXPECT_EQ(Run("render '" + in.string() + "' --width 100 -o '" + (dir_ / "no/such/dir/o.png").string() + "'"), 1);
  // The refused runs with an output all name o.png or a folder that does not exist, so one check
  // at the end covers them.
  EXPECT_FALSE(fs::exists(dir_ / "o.png"));
}

// A page beyond the PNG pixel limit is refused before it is painted, naming the file.
TEST_F(RenderCommand, RefusesAPageTooLargeForOnePicture) {
  // At width 100000 the limit of 100000000 pixels leaves 1000 rows, so 1200 lines are too many
  // even at one pixel each, whatever the font.
  std::string lines;
  for (int i = 0; i < 1200; ++i) lines += "line " + std::to_string(i) + "\n";
  const fs::path in = Write("tall.txt", lines);
  const fs::path out = dir_ / "tall.png";
  const clitest::CliRun run =
      clitest::RunCli("render '" + in.string() + "' --width 100000 -o '" + out.string() + "'");
  const std::string& said = run.output;
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(said.find("tall.txt"), std::string::npos) << said;
  EXPECT_NE(said.find("more than 100000000"), std::string::npos) << said;
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace

namespace {

std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The page picture (what the tiles are cut from) is one long page: it shows no header or
// footer, no paper, and no mark where a section or a \pagebb paragraph starts a printed page.
TEST_F(RenderCommand, PrintedPagesLeaveThePagePictureAsItWas) {
  const std::string start = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}";
  const std::string table = "\\trowd\\cellx2000\\pard\\intbl Cell\\cell\\row\\pard ";
  const std::string body = "\\pard One\\par\\pard Two\\par" + table + "Three\\par}";
  const std::string paged = start + "\\paperw11906\\paperh16838\\margl500{\\header Head\\par}{\\footer Foot\\par}" +
                            "\\pard One\\par\\sect\\sectd\\pard\\pagebb Two\\par\\sect " + table + "Three\\par}";
  const fs::path plain = Write("plain.rtf", start + body);
  const fs::path withPages = Write("paged.rtf", paged);
  ASSERT_EQ(Run("render '" + plain.string() + "' --width 240 -o '" + (dir_ / "plain.png").string() + "'"), 0);
  ASSERT_EQ(Run("render '" + withPages.string() + "' --width 240 -o '" + (dir_ / "paged.png").string() + "'"), 0);
  const std::string a = ReadBytes(dir_ / "plain.png"), b = ReadBytes(dir_ / "paged.png");
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
}

}  // namespace
