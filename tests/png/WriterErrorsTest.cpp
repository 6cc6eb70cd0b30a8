// Bad input to the writer must give a clear exception, never a crash, and must not leave
// the object changed or a half-written file behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PngTestSupport.h"
#include "png/PNGExceptions.h"
#include "png/PngLang.h"
#include "png/Stream.h"

using namespace pngtest;
using namespace png;
namespace fs = std::filesystem;

namespace {

// Accepts a few bytes and then fails like a full disk.
class FailingStream : public TStream {
 public:
  explicit FailingStream(std::size_t capacity) : capacity_(capacity) {}
  std::size_t Read(void*, std::size_t) override { return 0; }
  void Write(const void*, std::size_t count) override {
    if (count > capacity_) RaiseError<EWriteError>(SWriteErrorText);
    capacity_ -= count;
  }

 private:
  std::size_t capacity_;
};

class WriterErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lt_png_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    image_.Assign(SamplePicture(16, 8, graphics::PixelFormat::pf8bit));
    original_ = SaveToBytes(image_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    return names;
  }

  fs::path dir_;
  TPNGObject image_;
  Bytes original_;
};

}  // namespace

TEST_F(WriterErrors, EmptyBitmapIsRefusedAndTheImageKept) {
  for (auto size : {std::pair{0, 0}, std::pair{5, 0}, std::pair{0, 5}}) {
    try {
      image_.Assign(graphics::Bitmap(size.first, size.second, graphics::PixelFormat::pf24bit));
      ADD_FAILURE() << "accepted " << size.first << " x " << size.second;
    } catch (const EPngError& e) {
      EXPECT_EQ(e.message(), EPNGEmptyBitmapText);
    }
    EXPECT_EQ(SaveToBytes(image_), original_);
  }
}

TEST_F(WriterErrors, MissingFolderGivesCannotCreateFileAndWritesNothing) {
  const std::string target = (dir_ / "missing" / "tile.png").string();
  try {
    image_.SaveToFile(target);
    ADD_FAILURE() << "saved into a missing folder";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.message(), "Cannot create file " + target);
  }
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(SaveToBytes(image_), original_);
}

TEST_F(WriterErrors, TargetThatCannotBeReplacedLeavesNoPartialFile) {
  const fs::path target = dir_ / "tile.png";
  fs::create_directory(target);  // a folder where the file should go
  EXPECT_THROW(image_.SaveToFile(target.string()), EFCreateError);
  EXPECT_EQ(Files(), std::vector<std::string>{"tile.png"});
  EXPECT_TRUE(fs::is_directory(target));
}

TEST_F(WriterErrors, WriteFailureMidwayPassesThroughAndKeepsTheImage) {
  for (std::size_t capacity : {0u, 20u, 60u, 900u}) {
    FailingStream stream(capacity);
    EXPECT_THROW(image_.SaveToStream(stream), EWriteError) << capacity;
    EXPECT_EQ(SaveToBytes(image_), original_);
  }
}

TEST_F(WriterErrors, SuccessfulSaveReplacesAnExistingFileCompletely) {
  const fs::path target = dir_ / "tile.png";
  std::ofstream(target) << std::string(100000, 'x');
  image_.SaveToFile(target.string());
  std::ifstream in(target, std::ios::binary);
  const Bytes written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, original_);
  EXPECT_EQ(Files(), std::vector<std::string>{"tile.png"});
}
