// Bad input to the writer must give a clear exception, never a crash, and must not leave
// the object changed or a half-written file behind.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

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
  // A write that does not fit fails whole and leaves the capacity as it was. The check comes
  // before the subtraction, since the unsigned count would otherwise wrap round.
  void Write(const void*, std::size_t count) override {
    if (count > capacity_) RaiseError<EWriteError>(SWriteErrorText);
    capacity_ -= count;
  }

 private:
  std::size_t capacity_;
};

// Gives a test its own empty folder, a small picture and original_, that picture's saved bytes.
// Saving the image again and comparing with original_ shows whether a failed operation changed it.
class WriterErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lt_png_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted earlier run may have left under the same name, so Files() starts
    // empty.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    image_.Assign(SamplePicture(16, 8, graphics::PixelFormat::pf8bit));
    original_ = SaveToBytes(image_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Names come in no fixed order, so the tests compare whole lists only where a single entry is
  // expected.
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
  // One zero side is enough to make a bitmap empty, so both sides are tried alone as well as
  // together.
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
    // The message names the requested file, not a partial file beside it.
    EXPECT_EQ(e.message(), "Cannot create file " + target + ": No such file or directory");
  }
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(SaveToBytes(image_), original_);
}

TEST_F(WriterErrors, TargetThatCannotBeReplacedLeavesNoPartialFile) {
  const fs::path target = dir_ / "tile.png";
  fs::create_directory(target);  // a folder where the file should go
  try {
    image_.SaveToFile(target.string());
    ADD_FAILURE() << "replaced a folder";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.message(), "Cannot create file " + target.string() + ": Is a directory");
  }
  // The listing shows the folder alone, so no partial file was left beside it.
  EXPECT_EQ(Files(), std::vector<std::string>{"tile.png"});
  EXPECT_TRUE(fs::is_directory(target));
}

TEST(FileStreamErrors, MessagesNameTheFileAndTheSystemsReason) {
  struct Case {
    const char* what;
    std::function<void()> action;
    std::string expected;
  };
  const Case cases[] = {
      {"full disk",
       [] {
         // /dev/full is a Linux device on which writes fail with ENOSPC. Close is part of the
         // action so that an error delayed by buffering until the last flush would still be
         // caught.
         TFileStream full("/dev/full", TFileMode::fmCreate);
         const std::vector<char> bytes(1 << 16, 'x');
         full.Write(bytes.data(), bytes.size());
         full.Close();
       },
       "Stream write error: /dev/full: No space left on device"},
      {"folder read as a file", [] { TFileStream folder("/tmp", TFileMode::fmOpenRead); },
       "Cannot open file /tmp: Is a directory"},
      {"missing file", [] { TFileStream missing("/no/such/file.png", TFileMode::fmOpenRead); },
       "Cannot open file /no/such/file.png: No such file or directory"},
  };
  for (const Case& c : cases) {
    try {
      c.action();
      ADD_FAILURE() << c.what << ": no error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.message(), c.expected) << c.what;
    }
  }
}

// Bytes written in one go: a write the system stops part way (here at a file size limit) is
// taken up where it stopped, and a write it refuses is an EWriteError naming the file; the
// partial file goes and the earlier file stays.
TEST_F(WriterErrors, BytesWrittenInOneGoFailWithTheReasonAndKeepTheEarlierFile) {
  const std::string target = (dir_ / "tile.png").string();
  const std::vector<std::uint8_t> earlier(100, 'e');
  TReplacingFile(target, earlier).Commit();
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  limited.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  std::string message;
  try {
    TReplacingFile(target, std::vector<std::uint8_t>(10000, 'x')).Commit();
  } catch (const EWriteError& e) {
    message = e.message();
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(message, "Stream write error: " + target + ": File too large");
  EXPECT_EQ(Files(), std::vector<std::string>{"tile.png"});
  std::ifstream in(target, std::ios::binary);
  EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}), earlier);

  const std::vector<std::uint8_t> large(3 << 20, 'y');
  TReplacingFile(target, large).Commit();
  EXPECT_EQ(fs::file_size(target), large.size());
}

// Each writer has a partial file of its own, even for the same name at the same time; the one
// that finishes last wins, whole, and no partial file stays.
TEST_F(WriterErrors, WritersOfOneNameNeverShareAPartialFile) {
  const std::string target = (dir_ / "tile.png").string();
  // The inner writer starts and finishes while the outer is open, so the target holds inner for a
  // moment; the outer finishes last and replaces it with outer-done.
  WriteFileReplacing(target, [&](TFileStream& outer) {
    outer.Write("outer", 5);
    WriteFileReplacing(target, [&](TFileStream& inner) {
      EXPECT_EQ(Files().size(), 2u) << "two partial files of their own";
      inner.Write("inner", 5);
    });
    outer.Write("-done", 5);
  });
  std::ifstream in(target, std::ios::binary);
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "outer-done");
  EXPECT_EQ(Files(), std::vector<std::string>{"tile.png"});
}

// A writer stopped by SIGTERM in the middle of a file removes its partial file on the way out.
TEST_F(WriterErrors, ATerminatedWriterLeavesNoPartialFile) {
  const std::string target = (dir_ / "tile.png").string();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The handlers are installed in the child alone, so the test process keeps its own. The _exit
  // below is reached if the signal did not end the child; it then reports a normal exit, and the
  // parent's check fails without the child running further tests.
  if (child == 0) {
    RemoveTemporaryFilesOnSignals();
    WriteFileReplacing(target, [](TFileStream& stream) {
      stream.Write("half", 4);
      ::raise(SIGTERM);
    });
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The child must die of SIGTERM itself, so cleaning up and then exiting normally would not pass.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_TRUE(Files().empty());
}

TEST_F(WriterErrors, WriteFailureMidwayPassesThroughAndKeepsTheImage) {
  // Capacity 0 fails at the first byte; the others let at most 20, 60 or 900 bytes through, so the
  // failure falls at different points of the output.
  for (std::size_t capacity : {0u, 20u, 60u, 900u}) {
    FailingStream stream(capacity);
    EXPECT_THROW(image_.SaveToStream(stream), EWriteError) << capacity;
    EXPECT_EQ(SaveToBytes(image_), original_);
  }
}

TEST_F(WriterErrors, SuccessfulSaveReplacesAnExistingFileCompletely) {
  const fs::path target = dir_ / "tile.png";
  // The old file is far longer than the new one, so writing over it in place without truncation
  // would leave a tail of x that the comparison would show.
  std::ofstream(target) << std::string(100000, 'x');
  image_.SaveToFile(target.string());
  std::ifstream in(target, std::ios::binary);
  const Bytes written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, original_);
  EXPECT_EQ(Files(), std::vector<std::string>{"tile.png"});
}
