// Text files: the Unicode test, reading single-byte and UTF-16 text into paragraphs and tabs,
// writing text, and saves that never destroy the previous file.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "richdoc/files/RVFFile.h"
#include "richdoc/files/RVSafeFile.h"
#include "richdoc/files/RVTextFiles.h"
#include "richdoc/model/RVTextItems.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVStyle.h"

namespace richdoc {
namespace {

// Writes small files into a temporary folder, loads or saves them through one document and
// compares the text or the raw bytes. GoogleTest builds a new object for each test, so the folder,
// style sheet and document start fresh, but the cases inside one test share them. The document
// points to the style sheet, so style_ must stay declared before doc_. Failed calls leave their
// reason in the document's FileError.
class TextFilesTest : public ::testing::Test {
 protected:
  QString Write(const char* name, const QByteArray& bytes) {
    const QString path = dir_.filePath(QString::fromLatin1(name));
    QFile file(path);
    // ASSERT macros return without a value, so they cannot be used in a function with a result;
    // EXPECT records the failure and goes on. The file is closed when it goes out of scope, before
    // the caller uses the path.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  QByteArray Read(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }
  // Paragraphs joined by "|", tabs as "\t".
  QString Paragraphs() const {
    QString out;
    for (int i = 0; i < doc_.Count(); ++i) {
      // The first item gets no bar, although it starts a paragraph. An empty line shows up as two
      // bars in a row, as in "one||three".
      if (i > 0 && doc_.IsParaStart(i)) out += QLatin1Char('|');
      out += doc_.GetItem(i)->StyleNo == rvsTab ? QStringLiteral("\t") : doc_.GetItemText(i);
    }
    return out;
  }

  QTemporaryDir dir_;
  TRVStyle style_ = TRVStyle::CreateDefault({QStringLiteral("Arial")});
  TRVDocument doc_{&style_};
};

TEST_F(TextFilesTest, UnicodeTest) {
  struct Case {
    const char* name;
    QByteArray bytes;
    TRVUnicodeTestResult expected;
  };
  // Arrays with zero bytes need an explicit length, or they would end at the first zero. The
  // literal after \xFE is split because the letter a would be read as another hex digit.
  const Case kCases[] = {
      {"empty.txt", QByteArray(), rvutEmpty},
      {"ascii.txt", QByteArray("plain text\r\n"), rvutNo},
      {"utf8.txt", QByteArray("caf\xC3\xA9"), rvutNo},
      {"bom.txt", QByteArray("\xFF\xFE" "a\0", 4), rvutYes},
      {"nobom.txt", QByteArray("a\0b\0c\0d\0", 8), rvutYes},
      {"binary.txt", QByteArray("ab\0cdefghij", 11), rvutProbably},
  };
  for (const Case& c : kCases) EXPECT_EQ(RV_TestFileUnicode(Write(c.name, c.bytes)), c.expected) << c.name;
  // A missing file gives its own result, distinct from that of an empty one.
  EXPECT_EQ(RV_TestFileUnicode(dir_.filePath(QStringLiteral("missing.txt"))), rvutError);
}

TEST_F(TextFilesTest, LoadsLinesAsParagraphsAndTabsAsItems) {
  struct Case {
    const char* name;
    QByteArray bytes;
    bool unicode;
    QString expected;
  };
  // A line break at the very end adds no empty paragraph. A lone E9 byte is not valid UTF-8, so
  // that file is read as Windows-1252, where 80 is the euro sign. In the UTF-16 case the low byte
  // comes first: 13 20 is U+2013.
  const Case kCases[] = {
      {"lf.txt", QByteArray("one\ntwo\tcol\n"), false, QStringLiteral("one|two\tcol")},
      {"crlf.txt", QByteArray("one\r\n\r\nthree"), false, QStringLiteral("one||three")},
      {"utf8.txt", QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9"), false, QStringLiteral("café")},
      {"cp1252.txt", QByteArray("caf\xE9 \x80"), false, QStringLiteral("café €")},
      {"utf16.txt", QByteArray("\xFF\xFE" "h\0i\0\n\0\x13\x20", 10), true, QStringLiteral("hi|\u2013")},
  };
  for (const Case& c : kCases) {
    const QString path = Write(c.name, c.bytes);
    ASSERT_TRUE(c.unicode ? LoadTextW(doc_, path, 11, 2, false) : LoadText(doc_, path, 0, 2, false)) << c.name;
    // The document is reused for all cases, so this also shows that a load replaces the earlier
    // content.
    EXPECT_EQ(Paragraphs(), c.expected) << c.name;
    EXPECT_EQ(doc_.GetItemPara(0), 2) << c.name;
  }
}

TEST_F(TextFilesTest, RefusesTextOfTheWrongKind) {
  EXPECT_FALSE(LoadText(doc_, Write("zeros.txt", QByteArray("a\0b", 3)), 0, 0, false));
  EXPECT_TRUE(doc_.FileError.contains(QLatin1String("not single-byte text")));
  // Three bytes cannot be divided into two-byte units.
  EXPECT_FALSE(LoadTextW(doc_, Write("odd.txt", QByteArray("abc")), 0, 0, false));
  EXPECT_FALSE(LoadText(doc_, dir_.filePath(QStringLiteral("missing.txt")), 0, 0, false));
  EXPECT_TRUE(doc_.FileError.startsWith(QLatin1String("cannot read ")));
  // None of the refused loads may leave an item behind.
  EXPECT_EQ(doc_.Count(), 0);
}

TEST_F(TextFilesTest, SavesTextWithBreaksAsLines) {
  doc_.AddNL(QStringLiteral("first"), 0, 0);
  doc_.AddTab(0, -1);
  doc_.AddNL(QStringLiteral("é"), 0, -1);
  doc_.AddBreak();
  doc_.AddNL(QStringLiteral("last"), 0, 0);
  const QString path = dir_.filePath(QStringLiteral("out.txt"));
  ASSERT_TRUE(SaveText(doc_, path, 5));
  // The last argument sets the length of the line written for a break, here five hyphens. Text is
  // written as UTF-8, and the last paragraph also ends with a line break.
  EXPECT_EQ(Read(path), QByteArray("first\t\xC3\xA9\n-----\nlast\n"));
  ASSERT_TRUE(SaveTextW(doc_, path, 5));
  const QByteArray wide = Read(path);
  EXPECT_TRUE(wide.startsWith(QByteArray("\xFF\xFE" "f\0", 4)));
  ASSERT_TRUE(LoadTextW(doc_, path, 0, 0, false));
  // A break does not survive the trip through a text file: it comes back as an ordinary paragraph
  // of hyphens.
  EXPECT_EQ(Paragraphs(), QStringLiteral("first\té|-----|last"));
}

// A save that cannot complete leaves the previous file byte for byte and says why.
TEST_F(TextFilesTest, FailedSavesKeepThePreviousFile) {
  const QByteArray old("previous content");
  const QString target = Write("keep.rvf", old);
  doc_.AddNL(QStringLiteral("new"), 0, 0);
  QFile::setPermissions(target, QFile::ReadOwner);
  EXPECT_FALSE(SaveRVF(doc_, target));
  EXPECT_TRUE(doc_.FileError.contains(target)) << doc_.FileError.toStdString();
  // Write permission is restored before the temporary folder is removed, as some systems refuse to
  // delete a read-only file.
  QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_EQ(Read(target), old);
}

// A folder without write permission: no temporary file can be made beside the target.
TEST_F(TextFilesTest, FailedSavesInALockedFolderKeepThePreviousFile) {
  const QByteArray old("previous content");
  doc_.AddNL(QStringLiteral("new"), 0, 0);
  QDir(dir_.path()).mkdir(QStringLiteral("locked"));
  const QString locked = dir_.filePath(QStringLiteral("locked/doc.txt"));
  QFile lockedFile(locked);
  ASSERT_TRUE(lockedFile.open(QIODevice::WriteOnly));
  lockedFile.write(old);
  lockedFile.close();
  // The execute right stays so that the file inside can still be reached by its path; without the
  // write right no new file can be created next to it.
  QFile::setPermissions(dir_.filePath(QStringLiteral("locked")), QFile::ReadOwner | QFile::ExeOwner);
  // An administrator account can write despite the permissions, so the save would succeed and the
  // test would prove nothing.
  if (QFileInfo(dir_.filePath(QStringLiteral("locked"))).isWritable()) GTEST_SKIP() << "running with rights that ignore permissions";
  EXPECT_FALSE(SaveText(doc_, locked, 80));
  EXPECT_FALSE(doc_.FileError.isEmpty());
  // The folder needs its write right back, or the file in it could not be deleted during cleanup.
  QFile::setPermissions(dir_.filePath(QStringLiteral("locked")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(Read(locked), old);
}

}  // namespace
}  // namespace richdoc
