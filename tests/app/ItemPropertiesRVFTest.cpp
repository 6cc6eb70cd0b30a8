// Checkpoints and what the item properties dialog changes survive an RVF save and load in
// both modes: the document is built and changed through the current-item operations, saved,
// and `lumentile-cli dump` of each file shows the same document holding every value set.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdlib>

#include "richdoc/model/RVControlItem.h"
#include "richdoc/files/RVFFile.h"
#include "richdoc/widget/RichDocEdit.h"
#include "richdoc/model/TRVImageList.h"
#include "richdoc/model/TRVStyle.h"
#include "rtf/builder/RVDocumentFiles.h"

namespace {

using namespace richdoc;

// Builds a six-item document, changes its items through the editor's current-item operations, and
// checks what reached the disk rather than what memory holds. Save writes one file per mode, Dump
// runs the command-line tool on a file and parses its JSON, and ItemOfKind picks an item out of
// the result. The caret selects the item that a SetCurrent call changes, so At comes before the
// changes to each item. The binary dump is the reference: the text dump must equal it, and so must
// the dump of a document loaded from the text file and saved again.
class ItemPropertiesRVFTest : public ::testing::Test {
 protected:
  // edit_ takes the address of style_, so style_ must stay declared before it: members are built
  // in declaration order and destroyed in reverse.
  ItemPropertiesRVFTest() : style_(TRVStyle::CreateDefault()), edit_(&style_) {}

  TRVDocument& Doc() { return edit_.Document(); }
  void At(int itemNo) { edit_.Editor().SetCaret({itemNo, 1}, false); }

  // The dump of a file, without the line that names it.
  QJsonObject Dump(const QString& file) {
    const QString out = dir_.filePath(QStringLiteral("dump.json"));
    const std::string command = std::string("'") + LT_BIN_DIR + "/lumentile-cli' dump '" + file.toStdString() + "' >'" +
                                out.toStdString() + "'";
    // std::system returns a wait status, not the exit code; on Linux an exit code of 1 arrives as
    // 256, hence the two macros below.
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    QFile f(out);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    // binary.rvf and text.rvf would differ in this key even when their contents agree.
    root.remove(QStringLiteral("file"));
    return root;
  }

  QString Save(const char* name, bool binary) {
    const QString file = dir_.filePath(QString::fromLatin1(name));
    // Only the binary bit is set or cleared; the other options stay as they are, so the two files
    // differ in mode alone.
    Doc().RVFOptions = binary ? (Doc().RVFOptions | rvfoSaveBinary) : (Doc().RVFOptions & ~rvfoSaveBinary);
    EXPECT_TRUE(SaveRVF(Doc(), file)) << Doc().FileError.toStdString();
    return file;
  }

  QTemporaryDir dir_;
  TRVStyle style_;
  TRichDocEdit edit_;
};

// Returns the first match, which is enough as the test adds one item of each kind. No match gives
// an empty object, whose missing values read as 0 or an empty string and so fail the checks.
QJsonObject ItemOfKind(const QJsonObject& dump, const QString& kind) {
  for (const auto& v : dump[QStringLiteral("items")].toArray()) {
    if (v.toObject()[QStringLiteral("kind")].toString() == kind) return v.toObject();
  }
  return {};
}

TEST_F(ItemPropertiesRVFTest, CheckpointsAndItemPropertiesSurviveBothModes) {
  QImage picture(16, 8, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  TRVControl button;
  button.Caption = QStringLiteral("Press");
  Doc().AddNL(QStringLiteral("text"), 0, 0);                                         // 0
  Doc().AddBreak();                                                                   // 1
  Doc().AddBulletEx(QStringLiteral("bullet"), 0, &TRVImageList::Default(), 0);        // 2
  Doc().AddHotspotEx(QStringLiteral("spot"), 0, 1, &TRVImageList::Default(), -1);     // 3
  Doc().AddPictureEx(QStringLiteral("picture"), picture, -1);                         // 4
  Doc().AddControlEx(QStringLiteral("control"), button, -1);                          // 5
  // The items went straight into the document, so the editor is told of them before the caret
  // moves.
  edit_.DocumentReplaced();

  At(0);
  edit_.SetCurrentCheckpointInfo(QStringLiteral("cp tag"), QStringLiteral("First"), true);
  At(1);
  edit_.SetCurrentBreakInfo(5, rvbs3d, 0x0000FF, QStringLiteral("break tag"));
  edit_.SetCurrentCheckpointInfo(TRVTag(), QStringLiteral("Second"), false);
  At(2);
  // Image 0 becomes 3 here, and 0 and 1 become 2 and 5 for the hotspot, so a lost change cannot
  // pass for the value given at creation.
  edit_.SetCurrentBulletInfo(QStringLiteral("bullet"), 3, nullptr, QStringLiteral("bullet tag"));
  At(3);
  edit_.SetCurrentHotspotInfo(QStringLiteral("spot"), 2, 5, nullptr, QStringLiteral("spot tag"));
  At(4);
  // Starts from the picture's present values, so the fields not touched here go back unchanged.
  // The result is dereferenced at once, which needs the caret on the picture.
  TRVPictureInfo info = *edit_.GetCurrentPictureInfo();
  info.VAlign = rvvaMiddle;
  info.Tag = QStringLiteral("picture tag");
  edit_.SetCurrentPictureInfo(info);
  At(5);
  edit_.SetCurrentControlInfo(QStringLiteral("control"), rvvaMiddle, QStringLiteral("control tag"));
  edit_.ResizeCurrentControl(120, 40);

  const QJsonObject binary = Dump(Save("binary.rvf", true));
  const QJsonObject text = Dump(Save("text.rvf", false));
  EXPECT_EQ(binary, text) << QJsonDocument(text).toJson().toStdString();

  const QJsonObject first = binary[QStringLiteral("items")].toArray()[0].toObject()[QStringLiteral("checkpoint")].toObject();
  EXPECT_EQ(first[QStringLiteral("name")].toString(), QStringLiteral("First"));
  EXPECT_EQ(first[QStringLiteral("tag")].toString(), QStringLiteral("cp tag"));
  EXPECT_TRUE(first[QStringLiteral("raiseEvent")].toBool());

  const QJsonObject br = ItemOfKind(binary, QStringLiteral("break"));
  EXPECT_EQ(br[QStringLiteral("breakWidth")].toInt(), 5);
  EXPECT_EQ(br[QStringLiteral("breakStyle")].toString(), QStringLiteral("rvbs3d"));
  EXPECT_EQ(br[QStringLiteral("breakColor")].toString(), QStringLiteral("0x000000FF"));
  EXPECT_EQ(br[QStringLiteral("tag")].toString(), QStringLiteral("break tag"));
  const QJsonObject second = br[QStringLiteral("checkpoint")].toObject();
  EXPECT_EQ(second[QStringLiteral("name")].toString(), QStringLiteral("Second"));
  // A missing key reads as undefined, for which isNull is false, so this needs an explicit null in
  // the dump.
  EXPECT_TRUE(second[QStringLiteral("tag")].isNull()) << "no tag is kept apart from an empty one";
  EXPECT_FALSE(second[QStringLiteral("raiseEvent")].toBool());

  const QJsonObject bullet = ItemOfKind(binary, QStringLiteral("bullet"));
  EXPECT_EQ(bullet[QStringLiteral("imageIndex")].toInt(), 3);
  EXPECT_EQ(bullet[QStringLiteral("tag")].toString(), QStringLiteral("bullet tag"));
  const QJsonObject spot = ItemOfKind(binary, QStringLiteral("hotspot"));
  EXPECT_EQ(spot[QStringLiteral("imageIndex")].toInt(), 2);
  EXPECT_EQ(spot[QStringLiteral("hotImageIndex")].toInt(), 5);
  const QJsonObject pic = ItemOfKind(binary, QStringLiteral("picture"));
  EXPECT_EQ(pic[QStringLiteral("vAlign")].toString(), QStringLiteral("rvvaMiddle"));
  EXPECT_EQ(pic[QStringLiteral("tag")].toString(), QStringLiteral("picture tag"));
  const QJsonObject control = ItemOfKind(binary, QStringLiteral("control"));
  EXPECT_EQ(control[QStringLiteral("vAlign")].toString(), QStringLiteral("rvvaMiddle"));
  EXPECT_EQ(control[QStringLiteral("controlWidth")].toInt(), 120);
  EXPECT_EQ(control[QStringLiteral("controlHeight")].toInt(), 40);
  EXPECT_EQ(control[QStringLiteral("caption")].toString(), QStringLiteral("Press"));
  EXPECT_EQ(control[QStringLiteral("tag")].toString(), QStringLiteral("control tag"));

  // Read back (with the program's control classes, as the editor has them) and written
  // again, the document dumps the same.
  rtf::RegisterProgramControlClasses();
  // A fresh style sheet, so only the file can carry anything over from the first document.
  TRVStyle style2 = TRVStyle::CreateDefault();
  TRVDocument again(&style2);
  ASSERT_TRUE(LoadRVF(again, dir_.filePath(QStringLiteral("text.rvf"))));
  const QString resaved = dir_.filePath(QStringLiteral("again.rvf"));
  ASSERT_TRUE(SaveRVF(again, resaved));
  EXPECT_EQ(Dump(resaved), binary);
}

}  // namespace
