// lumentile-cli thumbnail: what a file manager's thumbnailer entry runs.

#include <gtest/gtest.h>

#include <png.h>

#include <filesystem>
#include <string>

#include "CliTestSupport.h"

namespace {

namespace fs = std::filesystem;
using clitest::RunCli;

// Runs the thumbnail command on the example document and reads the picture back through libpng,
// checking its size and that it shows dark pixels. A second test tells bad arguments, exit code 2,
// from an input file that is missing, exit code 1.
const std::string kSample = fs::path(LT_TEST_DATA_DIR).parent_path().parent_path() / "examples" / "sample.rtf";

TEST(ThumbnailCommand, WritesTheFirstScreenAtTheAskedSize) {
  struct Case {
    const char* size;
    int width, height;
  };
  // The size is the height, and the width is three quarters of it: 128 gives 96, 256 gives 192.
  // Both spellings of the option are covered, and leaving it out equals 256.
  for (const Case c : {Case{"--size 128", 96, 128}, Case{"--size=256", 192, 256}, Case{"", 192, 256}}) {
    const fs::path out = fs::path(::testing::TempDir()) / "thumbnail.png";
    // The cases share one path; a run that wrote nothing must not pass with the picture of the
    // case before.
    fs::remove(out);
    const auto run = RunCli("thumbnail '" + kSample + "' '" + out.string() + "' " + c.size);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, out.c_str())) << c.size;
    image.format = PNG_FORMAT_GRAY;
    std::string grey(PNG_IMAGE_SIZE(image), '\0');
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr));
    EXPECT_EQ(static_cast<int>(image.width), c.width) << c.size;
    EXPECT_EQ(static_cast<int>(image.height), c.height) << c.size;
    // The sample's title is dark text on white: the picture is not blank.
    int dark = 0;
    // Where char is signed, white would read as -1 and count as dark without the cast.
    for (const char v : grey) dark += static_cast<unsigned char>(v) < 128;
    EXPECT_GT(dark, c.width) << c.size;
  }
}

TEST(ThumbnailCommand, RefusesBadArgumentsAndNamesAMissingFile) {
  const fs::path out = fs::path(::testing::TempDir()) / "never.png";
  EXPECT_EQ(RunCli("thumbnail '" + kSample + "'").exitCode, 2);
  EXPECT_EQ(RunCli("thumbnail '" + kSample + "' '" + out.string() + "' --size 0").exitCode, 2);
  EXPECT_EQ(RunCli("thumbnail '" + kSample + "' '" + out.string() + "' --size x").exitCode, 2);
  const auto missing = RunCli("thumbnail /nonexistent/file.rtf '" + out.string() + "'");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.output.find("/nonexistent/file.rtf"), std::string::npos) << missing.output;
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
