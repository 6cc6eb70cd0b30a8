// lumentile-cli dump and render on RTF input, and the one-line errors for bad input.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The two streams are kept apart so that a test can parse the output as JSON and compare the error
// text exactly. An exitCode of -1 means the command did not end normally.
struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Run sends both streams of the program to files in the test's directory and reads them back, so
// the directory must exist before the first call; SetUp sees to that.
class RtfCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lt_dump_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& name, const std::string& bytes) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }

  // A file that can't be opened gives an empty string, so callers that need content check the size
  // or the text themselves.
  static std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Runs lumentile-cli with the arguments (paths of this test only, quoted).
  RunResult Run(const std::string& args) {
    const fs::path out = dir_ / "stdout.txt";
    const fs::path err = dir_ / "stderr.txt";
    // The redirections overwrite both files on each run, which is why the result holds copies of
    // their text and earlier results stay valid.
    const std::string command = std::string("'") + LT_BIN_DIR + "/lumentile-cli' " + args + " >'" + out.string() +
                                "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
  }

  static std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

  fs::path dir_;
};

TEST_F(RtfCommands, DumpShowsStylesAndItems) {
  const fs::path in = Write("doc.rtf",
                            R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}{\colortbl;\red255\green0\blue0;})"
                            R"(\f0\fs20 plain {\b\cf1 bold red}\tab x\par\pard\li720 "quoted"\par})");
  const RunResult r = Run("dump " + Quote(in));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.err.empty()) << r.err;
  QJsonParseError error{};
  // The quotation marks around "quoted" in the document also test the escaping: unescaped, they
  // would break the JSON here.
  const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  const QJsonObject root = json.object();
  EXPECT_EQ(root["result"].toString(), "rtf_ec_OK");
  const QJsonArray textStyles = root["textStyles"].toArray();
  const QJsonArray paraStyles = root["paraStyles"].toArray();
  ASSERT_FALSE(root["listStyles"].toArray().isEmpty());
  EXPECT_TRUE(textStyles[0].toObject()["standard"].toBool());

  const QJsonArray items = root["items"].toArray();
  // An object stays empty when no item matches, and the ASSERTs below catch that before its
  // numbers are used as indexes.
  QJsonObject bold, tab, quoted;
  for (const auto& v : items) {
    const QJsonObject item = v.toObject();
    if (item["text"].toString() == "bold red") bold = item;
    if (item["kind"].toString() == "tab") tab = item;
    if (item["text"].toString() == "\"quoted\"") quoted = item;
  }
  ASSERT_FALSE(bold.isEmpty()) << r.out;
  // An item's styleNo is an index into textStyles, just as paraNo below is one into paraStyles.
  const QJsonObject boldStyle = textStyles[bold["styleNo"].toInt()].toObject();
  EXPECT_EQ(boldStyle["style"].toArray().first().toString(), "fsBold");
  // Red is the lowest byte of the colour, so \red255\green0\blue0 becomes 0x000000FF. \cf1 picks
  // it because the lone semicolon in the colour table takes entry 0.
  EXPECT_EQ(boldStyle["color"].toString(), "0x000000FF");
  EXPECT_FALSE(boldStyle["standard"].toBool());
  // The bold text continues the paragraph that "plain " began, so it must not start a new one.
  EXPECT_EQ(bold["options"].toArray().first().toString(), "rvioSameAsPrev");
  ASSERT_FALSE(tab.isEmpty());
  // A negative style number is no index into textStyles, so the loop above finds the tab by its
  // kind.
  EXPECT_EQ(tab["styleNo"].toInt(), -12);
  ASSERT_FALSE(quoted.isEmpty());
  // \li720 is 720 twips, half an inch, which makes 48 pixels at 96 to the inch.
  EXPECT_EQ(paraStyles[quoted["paraNo"].toInt()].toObject()["leftIndent"].toInt(), 48);
}

TEST_F(RtfCommands, RenderTakesRtf) {
  const fs::path in = Write("doc.rtf", R"({\rtf1{\fonttbl{\f0 Arial;}}\f0\fs24 one\par two\par three\par})");
  const fs::path out = dir_ / "page.png";
  const RunResult r = Run("render " + Quote(in) + " --width 240 -o " + Quote(out));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string png = Slurp(out);
  // A PNG starts with 8 signature bytes, then 8 for the length and type of the first chunk, then
  // the width at byte 16 and the height at byte 20, 4 bytes each: 24 in all.
  ASSERT_GE(png.size(), 24u);
  // PNG numbers have their highest byte first. The casts to unsigned char keep bytes from 0x80 up
  // from turning negative where char is signed.
  const auto be32 = [&](std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(png[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + 2])) << 8) |
           static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 240u);
  EXPECT_GT(be32(20), 3u * 12u);  // three lines of 12-point text
}

struct BadFile {
  const char* name;
  const char* bytes;  // null: the file does not exist
  const char* says;   // part of the one error line
};

TEST_F(RtfCommands, BadInputGivesOneLineNamingFileAndResult) {
  const BadFile cases[] = {
      // Files that are not RTF are refused before reading, as in the desktop program.
      {"plain.rtf", "just some words, no RTF at all\n", "not an RTF file"},
      {"empty.rtf", "", "empty file"},
      {"truncated.rtf", R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 kept\par lo)", "unmatched brace at byte 0 (rtf_ec_UnmatchedBrace)"},
      {"missing.rtf", nullptr, "cannot open the file"},
  };
  for (const BadFile& c : cases) {
    // Null and "" differ here: "" writes a file of no bytes, while null only names a path that was
    // never written.
    const fs::path p = c.bytes ? Write(c.name, c.bytes) : dir_ / c.name;
    // Copying into std::string lets the comparison below look at the text and not at pointers.
    for (const std::string command : {"dump ", "render "}) {
      const std::string args = command == "dump " ? Quote(p) : Quote(p) + " --width 100 -o " + Quote(dir_ / "x.png");
      const RunResult r = Run(command + args);
      EXPECT_EQ(r.exitCode, 1) << command << c.name;
      // Comparing the whole of stderr, line end included, proves that nothing else was printed
      // there, and that dump and render word the error alike.
      EXPECT_EQ(r.err, "lumentile-cli: cannot load " + p.string() + ": " + c.says + "\n") << command << c.name;
    }
  }
  // What was read before the error stays in the document.
  const RunResult r = Run("dump " + Quote(dir_ / "truncated.rtf"));
  // The file is still there from the loop above. Despite exit code 1, dump prints the part that
  // was read, along with the result code.
  EXPECT_NE(r.out.find("\"text\": \"kept\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"result\": \"rtf_ec_UnmatchedBrace\""), std::string::npos);
}

}  // namespace
