// Crafted files as an attacker would write them, generated here: every command ends with a
// sound document or a clear message, within a memory limit and without a signal. Each
// command runs under a limit of virtual memory and a generous time guard that turns a hang
// into a failure; the checks are on results and messages, never on times.

#include <gtest/gtest.h>
#include <zlib.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CliTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Far above what any of these commands needs once its input is bounded; far below what the
// unbounded inputs took (4 to 21 GB).
constexpr const char* kMemoryLimitKb = "3000000";

// Counts matches that do not overlap, as each search starts behind the last match. The text sought
// must not be empty, or the position would never move on. Exact counts let the tests notice a
// repeated warning or a lost table that a plain find would miss.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// Tables nested `depth` deep as word processors write them: the innermost cell first, each
// level's row closed by \nestrow (\row at the top level).
std::string NestedTablesRtf(int depth) {
  std::ostringstream rtf;
  rtf << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n";
  // The innermost cell holds the only text inside the tables. Its row definition follows the
  // content, in the group that \nestrow closes.
  rtf << "\\pard\\intbl\\itap" << depth << " deep\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}\n";
  // Runs from depth - 1 down to 2, because the innermost level is already written and level 1 ends
  // with \cell and \row instead. The right edges grow outwards: for depth 3 they are 1000, then
  // 1001, then 2003.
  for (int level = depth - 1; level > 1; --level) {
    rtf << "\\pard\\intbl\\itap" << level << "\\nestcell{\\*\\nesttableprops\\trowd\\cellx" << 1000 + depth - level
        << "\\nestrow}\n";
  }
  rtf << "\\pard\\intbl\\itap1\\cell\\trowd\\cellx" << 2000 + depth << "\\row\n\\pard after\\par}";
  return rtf.str();
}

// The shortest opening the generated files share: a header line, one text style and one paragraph
// style. Its three lines count in the record number that the nesting test expects.
const char* const kRvfStyles = "RichDocRVF 1 text\ntextstyle name=\"Normal\" font=\"Arial\" size=10\nparastyle name=\"Left\"\n";

// Opens every table inside the cell of the one before, puts one text in the innermost, then closes
// them all in turn. Each level takes two lines on the way in and two on the way out, so the
// opening and closing loops must run equally often.
std::string NestedTablesRvf(int depth) {
  std::string rvf = kRvfStyles;
  for (int i = 0; i < depth; ++i) rvf += "item style=-60 para=0 rows=1 cols=1\ncell row=0 col=0\n";
  rvf += "item style=0 para=0 text=\"deep\"\n";
  for (int i = 0; i < depth; ++i) rvf += "endcell\nendtable\n";
  return rvf + "end\n";
}

// A label cell merged down over every row of a two-column table.
std::string MergedColumnRtf(int rows) {
  std::ostringstream rtf;
  rtf << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n";
  for (int r = 0; r < rows; ++r) {
    // The first row starts the merge with \clvmgf and carries the label; later rows continue it
    // with \clvmrg and an empty cell. The space after \cell only ends the control word, so the
    // second cell reads "row 0", "row 1" and so on.
    rtf << "\\trowd" << (r == 0 ? "\\clvmgf" : "\\clvmrg") << "\\cellx2000\\cellx4000\\pard\\intbl "
        << (r == 0 ? "label" : "") << "\\cell row " << r << "\\cell\\row\n";
  }
  rtf << "\\pard\\par}";
  return rtf.str();
}

// Writes the highest byte first, as PNG wants: 10000 becomes 00 00 27 10. The shift is signed
// because the loop ends when it drops to -8.
void Put32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// Builds one PNG chunk: length, type, data, checksum. The length counts the data alone, while the
// checksum covers type and data, so the two are taken from different strings. The type must have
// four characters; empty data, as for IEND, still gives a valid chunk of 12 bytes.
std::string Chunk(const char* type, const std::string& data) {
  std::string chunk;
  Put32(chunk, static_cast<std::uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  chunk += body;
  Put32(chunk, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
  return chunk;
}

// A white 1-bit PNG of width x height: a few kilobytes that decode to width x height pixels.
std::string BlankPng(std::uint32_t width, std::uint32_t height) {
  // One filter byte for each row, then 8 pixels to a byte, rounded up: a width of 10000 takes 1 +
  // 1250 = 1251 bytes.
  const std::size_t rowBytes = 1 + (width + 7) / 8;
  // The zeros also serve as the filter byte of each row, where 0 means no filter. Equal bytes
  // throughout are what lets the data shrink so far.
  const std::string raw(rowBytes * height, '\0');
  // compressBound gives the largest size the result can need. compress2 then puts the real size
  // into packedSize, and the resize below cuts off the unused rest, which would otherwise end up
  // in IDAT.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), 9);
  packed.resize(packedSize);
  std::string ihdr;
  Put32(ihdr, width);
  Put32(ihdr, height);
  // The length 5 is given because the string would otherwise end at the first zero byte.
  ihdr += std::string("\x01\x00\x00\x00\x00", 5);  // 1 bit, greyscale
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + Chunk("IDAT", packed) + Chunk("IEND", "");
}

// Encodes the picture once and repeats the same hex text count times, so the file stays small
// while each copy declares 100 million pixels.
std::string HugePicturesRtf(int count) {
  static const char* const kHex = "0123456789abcdef";
  std::string hex;
  // Reading the bytes as unsigned keeps the shifted value between 0 and 15, a valid index into
  // kHex; a signed 0x89 would give a negative one.
  for (const unsigned char byte : BlankPng(10000, 10000)) {
    hex += kHex[byte >> 4];
    hex += kHex[byte & 15];
  }
  std::string rtf = "{\\rtf1\\ansi ";
  for (int i = 0; i < count; ++i) rtf += "{\\pict\\pngblip\\picw10000\\pich10000 " + hex + "}\\par ";
  return rtf + "}";
}

// Holds the folder of one test and the two steps the tests repeat: Write stores a generated
// document there, and Run passes it to lumentile-cli under the limits. The tests then check the
// exit code and count or search the printed text, often reading a converted file back with a
// second dump.
class HostileInput : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = clitest::MakeTempFolder("lt-hostile");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The stream is closed before the path is returned, so a command can read the file at once.
  // Writing the same name again replaces the content, which the loop over huge.rvf relies on.
  fs::path Write(const std::string& name, const std::string& bytes) const {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // lumentile-cli under the memory limit; output holds stdout and stderr.
  static clitest::CliRun Run(const std::string& args) {
    // ulimit -v counts in KB, so this is about 3 GB, and the programs started by the same shell
    // inherit it. When the 300 seconds run out, timeout exits with 124, which is neither the 0 nor
    // the 1 that the tests expect.
    return clitest::RunShell(std::string("ulimit -v ") + kMemoryLimitKb + "; timeout 300 '" + LT_BIN_DIR +
                             "/lumentile-cli' " + args + " 2>&1");
  }

  static std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

  fs::path dir_;
};

TEST_F(HostileInput, RtfTablesNestedTenThousandDeepAreReadSixtyFourDeep) {
  const fs::path input = Write("deep.rtf", NestedTablesRtf(10000));
  const clitest::CliRun dump = Run("dump " + Quote(input));
  // Only the first 2000 characters are shown on failure, as a dump of such a file can be very
  // long.
  ASSERT_EQ(dump.exitCode, 0) << dump.output.substr(0, 2000);
  // One warning for the whole file, although 9936 levels lie beyond the limit.
  EXPECT_EQ(Count(dump.output, "warning: " + input.string() + ": tables are nested deeper than 64 levels at byte "), 1u);
  EXPECT_EQ(Count(dump.output, "\"kind\": \"table\""), 64u);
  EXPECT_EQ(Count(dump.output, "\"text\": \"deep\""), 1u) << "the innermost text is kept";
  EXPECT_EQ(Count(dump.output, "\"text\": \"after\""), 1u) << "the text after the tables is kept";

  // Every command that lays out, paints or writes the document goes through all 64 levels.
  const struct {
    std::string args;
    fs::path output;
  } commands[] = {
      {"export " + Quote(input) + " -o " + Quote(dir_ / "tile") + " --threads 2", dir_ / "tile1x1_0101.png"},
      {"convert " + Quote(input) + " " + Quote(dir_ / "out.rtf"), dir_ / "out.rtf"},
      {"convert " + Quote(input) + " " + Quote(dir_ / "out.rvf"), dir_ / "out.rvf"},
      {"convert " + Quote(input) + " " + Quote(dir_ / "out.html"), dir_ / "out.html"},
  };
  for (const auto& command : commands) {
    const clitest::CliRun run = Run(command.args);
    EXPECT_EQ(run.exitCode, 0) << command.args << "\n" << run.output;
    EXPECT_TRUE(fs::exists(command.output)) << command.args;
  }
  // The files written by the loop above are read again. They hold exactly 64 levels, which is the
  // limit and not past it, so no second warning may appear.
  for (const char* written : {"out.rtf", "out.rvf"}) {
    const clitest::CliRun again = Run("dump " + Quote(dir_ / written));
    ASSERT_EQ(again.exitCode, 0) << written << "\n" << again.output.substr(0, 2000);
    EXPECT_EQ(Count(again.output, "\"kind\": \"table\""), 64u) << written << " reads back as deep as it was written";
    EXPECT_EQ(Count(again.output, "nested deeper"), 0u) << written;
  }
}

// Here the whole file is refused, where RTF of the same depth is read with a warning.
TEST_F(HostileInput, DeepRvfNestingIsRefusedNamingFileAndRecord) {
  const fs::path input = Write("deep.rvf", NestedTablesRvf(10000));
  for (const std::string& command : {"dump " + Quote(input), "render " + Quote(input) + " --width 240 -o " + Quote(dir_ / "page.png"),
                                     "convert " + Quote(input) + " " + Quote(dir_ / "out.rtf")}) {
    const clitest::CliRun run = Run(command);
    EXPECT_EQ(run.exitCode, 1) << command << "\n" << run.output;
    EXPECT_NE(run.output.find(input.string() + ": record cell (133): tables are nested deeper than 64 levels"),
              std::string::npos)
        << command << "\n" << run.output.substr(run.output.size() > 2000 ? run.output.size() - 2000 : 0);
  }
  // The deepest nesting allowed still reads.
  const clitest::CliRun allowed = Run("dump " + Quote(Write("allowed.rvf", NestedTablesRvf(64))));
  EXPECT_EQ(allowed.exitCode, 0) << allowed.output.substr(0, 2000);
  EXPECT_EQ(Count(allowed.output, "\"kind\": \"table\""), 64u);
}

TEST_F(HostileInput, AHugeItapIsClampedBeforeAnythingIsAllocated) {
  // The depth comes from one number alone: unlike in NestedTablesRtf, no rows follow that would
  // close the levels. The file must still be read and keep its text.
  const fs::path input = Write("itap.rtf", "{\\rtf1\\ansi\\pard\\intbl\\itap10000000 x\\nestcell\\par}");
  const clitest::CliRun dump = Run("dump " + Quote(input));
  ASSERT_EQ(dump.exitCode, 0) << dump.output;
  EXPECT_NE(dump.output.find("tables are nested deeper than 64 levels at byte "), std::string::npos) << dump.output;
  EXPECT_EQ(Count(dump.output, "\"text\": \"x\""), 1u) << dump.output;
}

TEST_F(HostileInput, AColumnMergedOverTenThousandRowsIsOneCell) {
  const fs::path input = Write("merged.rtf", MergedColumnRtf(10000));
  const clitest::CliRun dump = Run("dump " + Quote(input));
  ASSERT_EQ(dump.exitCode, 0) << dump.output.substr(0, 2000);
  EXPECT_EQ(Count(dump.output, "\"rowCount\": 10000"), 1u);
  EXPECT_EQ(Count(dump.output, "\"rowSpan\": 10000"), 1u) << "the label cell spans every row";
  // Rows count from 0, so this is the last one; the merge in the first column must not swallow the
  // cells of the second.
  EXPECT_EQ(Count(dump.output, "\"text\": \"row 9999\""), 1u);
  const clitest::CliRun exported =
      Run("export " + Quote(input) + " -o " + Quote(dir_ / "m") + " --tile 240x320 --threads 2");
  EXPECT_EQ(exported.exitCode, 0) << exported.output;
}

TEST_F(HostileInput, PicturesShareOneBudgetOfDecodedPixels) {
  // 20 pictures of 100 million pixels each: the first four fill the budget of 400 million.
  const fs::path input = Write("pictures.rtf", HugePicturesRtf(20));
  const clitest::CliRun dump = Run("dump " + Quote(input));
  ASSERT_EQ(dump.exitCode, 0) << dump.output.substr(0, 2000);
  // Reaching the budget exactly is still allowed: 4 x 100000000 is 400000000, and the fifth
  // picture would go past it. That leaves 20 - 4 = 16 without pixels.
  EXPECT_EQ(Count(dump.output, "\"valid\": true"), 4u);
  EXPECT_EQ(Count(dump.output, "\"valid\": false"), 16u) << "the later pictures are the invalid-picture placeholder";
  EXPECT_EQ(Count(dump.output, "more than 400000000 pixels"), 1u) << "one warning for all of them";
  // Painting must get through the placeholders as well, not just the reading.
  const clitest::CliRun exported =
      Run("export " + Quote(input) + " -o " + Quote(dir_ / "p") + " --tile 240x320 --threads 2");
  EXPECT_EQ(exported.exitCode, 0) << exported.output;
}

TEST_F(HostileInput, ASmallRvfCannotDeclareAHugeTable) {
  // The sizes differ in shape: a square of a million cells, a single column with as many, and
  // 100000 x 100000, whose product of ten billion no longer fits in 32 bits.
  const struct {
    const char* size;
    const char* message;
  } cases[] = {
      {"rows=1000 cols=1000", "a table of 1000 x 1000 cells, more than the file's "},
      {"rows=1000000 cols=1", "a table of 1000000 x 1 cells, more than the file's "},
      {"rows=100000 cols=100000", "a table of 100000 x 100000 cells"},
  };
  for (const auto& c : cases) {
    const fs::path input =
        Write("huge.rvf", std::string(kRvfStyles) + "item style=-60 para=0 " + c.size + "\nendtable\nend\n");
    const clitest::CliRun dump = Run("dump " + Quote(input));
    EXPECT_EQ(dump.exitCode, 1) << c.size << "\n" << dump.output;
    EXPECT_NE(dump.output.find(c.message), std::string::npos) << c.size << "\n" << dump.output;
  }
  // A table as large as the file's bytes allow reads.
  const clitest::CliRun fits =
      Run("dump " + Quote(Write("fits.rvf", std::string(kRvfStyles) + "item style=-60 para=0 rows=50 cols=50\nendtable\nend\n")));
  EXPECT_EQ(fits.exitCode, 0) << fits.output.substr(0, 2000);
  // None of the cells is written in the file, so all 50 x 50 = 2500 come from the declared size.
  // The comma keeps spans such as 10 out of the count.
  EXPECT_EQ(Count(fits.output, "\"rowSpan\": 1,"), 2500u);
}

TEST_F(HostileInput, ExtremeNumbersAreClampedWhereTheyAreRead) {
  // The values are the two ends of a signed 32-bit number. The lower one has no positive
  // counterpart in 32 bits, so even changing its sign would overflow.
  const fs::path input = Write(
      "extreme.rtf",
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n"
      "\\pard\\li2147483647\\ri2147483647\\fi-2147483648\\sb2147483647\\sa2147483647\\sl-2147483648\\slmult0 indented\\par\n"
      "\\pard\\fs2147483647\\expnd2147483647\\up2147483647 big\\par\n"
      "\\trowd\\trgaph-2147483648\\trleft-2147483648\\trrh2147483647\\trpaddl2147483647\\trspdl2147483647\\trspdfl3"
      "\\cellx2147483647\\cellx-2147483648\\pard\\intbl a\\cell b\\cell\\row\n"
      "\\trowd\\trgaph2147483647\\clwWidth2147483647\\clftsWidth3\\cellx2147483647\\pard\\intbl c\\cell\\row\n"
      "\\pard\\tx2147483647 tab\\tab end\\par}");
  const clitest::CliRun dump = Run("dump " + Quote(input));
  ASSERT_EQ(dump.exitCode, 0) << dump.output.substr(0, 2000);
  // 2000000 twips, the longest length a file may give, at 15 twips a pixel.
  EXPECT_EQ(Count(dump.output, "\"leftIndent\": 133333,"), 1u);
  // The limit holds in both directions, so the negative indent stops at the same distance from
  // zero.
  EXPECT_EQ(Count(dump.output, "\"firstIndent\": -133333,"), 1u);
  for (const char* out : {"out.rtf", "out.html"}) {
    const clitest::CliRun convert = Run("convert " + Quote(input) + " " + Quote(dir_ / out));
    EXPECT_EQ(convert.exitCode, 0) << out << "\n" << convert.output;
  }
  // Reads the RTF written in the loop above. 133333 pixels at 15 twips are 1999995, just inside
  // the limit, so a second reading must not change the length again.
  const clitest::CliRun again = Run("dump " + Quote(dir_ / "out.rtf"));
  EXPECT_EQ(again.exitCode, 0) << again.output.substr(0, 2000);
  EXPECT_EQ(Count(again.output, "\"leftIndent\": 133333,"), 1u) << "our own RTF keeps the clamped length";
  // The page such lengths make is far taller than one tile may be: said before painting.
  const clitest::CliRun exported = Run("export " + Quote(input) + " -o " + Quote(dir_ / "x") + " --threads 2");
  EXPECT_EQ(exported.exitCode, 1) << exported.output;
  EXPECT_NE(exported.output.find("The page is taller than "), std::string::npos) << exported.output;
  // A size that had overflowed would show up as a negative number after the x.
  EXPECT_EQ(exported.output.find("x -"), std::string::npos) << "no negative size: " << exported.output;
}

TEST_F(HostileInput, ListNumbersStopAtTheLargestNumber) {
  // The list starts at the largest signed 32-bit number, so the second and third paragraphs would
  // count past it. The level text is the number followed by a full stop, which gives "2147483647."
  // as the marker of all three.
  const fs::path input = Write(
      "list.rtf",
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0"
      "\\levelstartat2147483647{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}\\listid1}}"
      "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}\n"
      "\\pard\\ls1 a\\par\\pard\\ls1 b\\par\\pard\\ls1 c\\par}");
  const clitest::CliRun dump = Run("dump " + Quote(input));
  ASSERT_EQ(dump.exitCode, 0) << dump.output;
  EXPECT_EQ(Count(dump.output, "\"markerText\": \"2147483647.\""), 3u) << dump.output;
  EXPECT_EQ(Count(dump.output, "\"markerText\": \"-"), 0u) << "no number wraps round";
}

}  // namespace
