// lumentile-cli png run as a user runs it.
#include <gtest/gtest.h>
#include <unistd.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// Runs the png command through the shell and checks its exit code and both output streams. RunCli
// sends each stream to a file of its own in ScratchDir and reads both back, so a test can tell a
// report on stdout from a complaint on stderr. The pixel test goes further and compares the PAM
// file the command writes with what libpng decodes from the same source.
const std::string kCli = std::string(LT_BIN_DIR) + "/lumentile-cli";
const fs::path kSuite = fs::path(LT_TEST_DATA_DIR) / "pngsuite";

struct CliRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Arguments are test-controlled paths without quotes.
// ctest runs every test in its own process, several at once: each process gets its own folder.
fs::path ScratchDir() { return fs::temp_directory_path() / ("lt_png_cli_" + std::to_string(::getpid())); }

// Creates the scratch folder on each call, so a test may name an output file in it beforehand. The
// shell empties both files before the program starts, so nothing of an earlier run is read back.
CliRun RunCli(const std::string& arguments) {
  const fs::path dir = ScratchDir();
  fs::create_directories(dir);
  const std::string command =
      kCli + " " + arguments + " >" + (dir / "out").string() + " 2>" + (dir / "err").string();
  const int status = std::system(command.c_str());
  CliRun run;
  // std::system returns a wait status, not the exit code: on Linux, exit code 1 arrives as 256. A
  // shell that did not exit normally gives -1, which matches no expected code.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadText(dir / "out");
  run.err = ReadText(dir / "err");
  return run;
}

TEST(PngCommand, PrintsChunksWithTheirFieldsAndTheTransparencyMode) {
  const CliRun run = RunCli("png '" + (kSuite / "tbbn3p08.png").string() + "'");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("IHDR  13  width 32, height 32, bit depth 8, colour type 3"), std::string::npos) << run.out;
  // A palette entry takes three bytes: 738 / 3 = 246.
  EXPECT_NE(run.out.find("PLTE  738  246 entries"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("tRNS  1  values 0"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("gAMA  4  gamma 100000"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("transparency: bit"), std::string::npos) << run.out;
}

TEST(PngCommand, RefusedFileGivesOneLineOnStderrNamingIt) {
  const std::string file = (kSuite / "xcsn0g01.png").string();
  const CliRun run = RunCli("png '" + file + "'");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "lumentile-cli: " + file +
                         ": This \"Portable Network Graphics\" image is not valid because it contains invalid pieces "
                         "of data (crc error) in chunk IDAT at byte 49\n");
  // A missing file argument is a usage error and gives 2, while a file that is refused gives 1.
  EXPECT_EQ(RunCli("png").exitCode, 2);
}

TEST(PngCommand, PamHoldsTheDecodedPixelsWithAlpha) {
  const fs::path pam = ScratchDir() / "tp.pam";
  // A 2-bit indexed image with partly transparent entries and no gAMA chunk, so libpng's RGBA
  // is exactly what the PAM must hold.
  const fs::path source = kSuite / "tm3n3p02.png";
  ASSERT_EQ(RunCli("png '" + source.string() + "' --pam '" + pam.string() + "'").exitCode, 0);
  const std::string bytes = ReadText(pam);
  const std::string header = "P7\nWIDTH 32\nHEIGHT 32\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
  ASSERT_EQ(bytes.substr(0, header.size()), header);
  ASSERT_EQ(bytes.size(), header.size() + 32 * 32 * 4);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, source.c_str()));
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it: 32 * 32 * 4 = 4096 bytes.
  image.format = PNG_FORMAT_RGBA;
  std::string expected(PNG_IMAGE_SIZE(image), '\0');
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, expected.data(), 0, nullptr));
  EXPECT_TRUE(bytes.compare(header.size(), std::string::npos, expected) == 0);
}

}  // namespace
