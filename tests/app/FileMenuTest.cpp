// The File menu: loading and saving through the filter tables, the messages of failed loads
// and saves, the options dialog, and the question before unsaved edits are thrown away.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QStorageInfo>
#include <QTimer>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

#include "AppTestSupport.h"
#include "app/AppWindows.h"
#include "app/DocumentFiles.h"
#include "app/EditorDialogs.h"
#include "app/MainWindow.h"
#include "richdoc/model/RVControlItem.h"
#include "richdoc/files/RVFFile.h"
#include "richdoc/widget/RichDocEdit.h"

namespace {

using apptest::Dump;
using apptest::Type;

class FileMenuTest : public ::testing::Test {
 protected:
  FileMenuTest() : main_(*windows_.Form1) {
    main_.show();
    main_.RichDocEdit1->setFocus();
  }
  ~FileMenuTest() override {
    app::TDocumentFileDialog::Override() = nullptr;
    app::MainWindow::UnsavedPromptOverride() = nullptr;
  }

  // The next file dialog answers with this file and filter index.
  void Choose(const QString& fileName, int filterIndex) {
    app::TDocumentFileDialog::Override() = [=, this](QWidget*, const app::DocumentFileRequest& request) {
      lastRequest_ = request;
      return std::optional<app::DocumentFileChoice>({fileName, filterIndex});
    };
  }
  // Closes the next message box (or dialog) and keeps its text.
  void ExpectMessage() {
    QTimer::singleShot(0, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        messages_ << box->windowTitle() + QStringLiteral(": ") + box->text();
        box->accept();
      }
    });
  }
  QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  richdoc::TRVDocument& Doc() { return main_.RichDocEdit1->Document(); }

  QTemporaryDir dir_;
  app::AppWindows windows_;
  app::MainWindow& main_;
  app::DocumentFileRequest lastRequest_;
  QStringList messages_;
};

TEST_F(FileMenuTest, SavesAndLoadsEachFormatByFilterIndex) {
  Type(main_.RichDocEdit1, QStringLiteral("Hello file"));
  EXPECT_TRUE(main_.windowTitle().startsWith(QLatin1Char('*')));
  Choose(Path("doc"), 1);  // no extension typed: the filter's is added
  main_.mitSaveClick();
  EXPECT_EQ(lastRequest_.title, QStringLiteral("Save & Export"));
  EXPECT_EQ(lastRequest_.filters.size(), 6);
  EXPECT_EQ(lastRequest_.filters[4], QStringLiteral("HTML - with CSS (*.htm;*.html)|*.htm;*.html"));
  ASSERT_TRUE(QFile::exists(Path("doc.rvf")));
  EXPECT_EQ(main_.windowTitle(), QStringLiteral("doc.rvf - Lumentile"));
  for (int index : {2, 3, 4, 5, 6}) {
    Choose(Path("doc.other"), index);
    main_.mitSaveClick();
    EXPECT_TRUE(QFile::exists(Path("doc.other"))) << index;
    QFile::remove(Path("doc.other"));
  }
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QLatin1Char('\n')).toStdString();

  main_.mitClear->trigger();
  EXPECT_EQ(Doc().Count(), 0);
  Choose(Path("doc.rvf"), 1);
  main_.mitLoad->trigger();
  EXPECT_EQ(lastRequest_.title, QStringLiteral("Loading & Import"));
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#0 Hello file:0"));
}

TEST_F(FileMenuTest, FailedLoadsShowTheirMessage) {
  QFile garbage(Path("garbage.rtf"));
  ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
  garbage.write(QByteArray("\x89PNG\r\n\x1a\nbinary", 14));
  garbage.close();
  Choose(Path("garbage.rtf"), 2);
  ExpectMessage();
  main_.mitLoad->trigger();
  // The fixed message, then a line naming the file and what is wrong with it.
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("Error: Error during loading\ncannot load ") + Path("garbage.rtf") +
                                      QStringLiteral(": ")))
      << messages_[0].toStdString();
  EXPECT_EQ(Doc().Count(), 0);

  // An RVF load that fails on an unknown control class names it in parentheses.
  richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault();
  richdoc::TRVDocument other(&style);
  richdoc::TRVControl gauge;
  gauge.ClassName = QStringLiteral("TGauge");
  other.AddControlEx({}, gauge, 0);
  ASSERT_TRUE(richdoc::SaveRVF(other, Path("gauge.rvf")));
  Doc().RVFOptions &= ~static_cast<std::uint32_t>(richdoc::rvfoIgnoreUnknownCtrls);
  messages_.clear();
  Choose(Path("gauge.rvf"), 1);
  ExpectMessage();
  main_.mitLoad->trigger();
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("Error: Error during loading\n(unknown control class;)\ncannot load ")))
      << messages_[0].toStdString();
  EXPECT_TRUE(messages_[0].contains(QStringLiteral("TGauge"))) << messages_[0].toStdString();

  // With the option the program answers with a "from file" button.
  Doc().RVFOptions |= richdoc::rvfoIgnoreUnknownCtrls;
  messages_.clear();
  main_.mitLoad->trigger();
  EXPECT_TRUE(messages_.isEmpty());
  ASSERT_EQ(Doc().Count(), 1);
  EXPECT_EQ(dynamic_cast<const richdoc::TRVControlItemInfo&>(*Doc().GetItem(0)).Control.Caption, QStringLiteral("from file"));
}

TEST_F(FileMenuTest, FailedSaveKeepsTheFileAndSaysWhy) {
  QFile old(Path("old.rtf"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  QFile::setPermissions(Path("old.rtf"), QFile::ReadOwner);
  Type(main_.RichDocEdit1, QStringLiteral("new"));
  Choose(Path("old.rtf"), 2);
  ExpectMessage();
  main_.mitSaveClick();
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("Error: Error during saving\ncannot write "))) << messages_[0].toStdString();
  QFile::setPermissions(Path("old.rtf"), QFile::ReadOwner | QFile::WriteOwner);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("old"));
}

// A disk that fills up during a save, in every format of the save dialog: the old file
// stays byte for byte, no temporary file is left, and the message says why. The full disk
// is a file size limit here, so the test runs without special rights; LT_SMALL_FS_DIR names
// a nearly full small file system to run it there instead (by hand, e.g. a 64 KB tmpfs).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(FileMenuTest, SaveOntoAFullDiskKeepsTheOldFileAndSaysWhy) {
  const QString smallFs = qEnvironmentVariable("LT_SMALL_FS_DIR");
  const QDir folder(smallFs.isEmpty() ? dir_.path() : smallFs);
  for (int line = 0; line < 200; ++line) Doc().AddNL(QString(100, QLatin1Char('x')), 0, 0);
  const QByteArray old("old content");
  for (const auto& [filterIndex, name] : std::vector<std::pair<int, QString>>{
           {1, QStringLiteral("full.rvf")}, {2, QStringLiteral("full.rtf")}, {3, QStringLiteral("full.txt")},
           {4, QStringLiteral("fullw.txt")}, {5, QStringLiteral("full.html")}, {6, QStringLiteral("fulls.html")}}) {
    const QString target = folder.filePath(name);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << target.toStdString();
    file.write(old);
    file.close();
    Choose(target, filterIndex);
    ExpectMessage();
    if (smallFs.isEmpty()) {
      const FileSizeLimit limit(4096);
      main_.mitSaveClick();
    } else {
      // Fill the file system but for a few kilobytes, fewer than the document needs.
      QFile filler(folder.filePath(QStringLiteral("filler")));
      ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
      const qint64 room = QStorageInfo(folder).bytesAvailable() - 4096;
      ASSERT_GT(room, 0);
      ASSERT_EQ(filler.write(QByteArray(room, '\0')), room);
      ASSERT_TRUE(filler.flush());
      filler.close();
      main_.mitSaveClick();
      filler.remove();
    }
    const QString reason = QString::fromLocal8Bit(std::strerror(smallFs.isEmpty() ? EFBIG : ENOSPC));
    ASSERT_EQ(messages_.size(), 1) << name.toStdString();
    EXPECT_EQ(messages_[0], QStringLiteral("Error: Error during saving\ncannot write %1: %2").arg(target, reason));
    messages_.clear();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old) << name.toStdString();
    file.close();
    file.remove();
    EXPECT_EQ(folder.entryList(QDir::Files), QStringList()) << "no temporary file stays: " << name.toStdString();
  }
}

TEST_F(FileMenuTest, OptionsDialogReplacesTheSetsOnlyOnOk) {
  app::OptionsDialog& dialog = *windows_.frmOptions;
  const std::uint32_t before = Doc().RVFOptions;
  QTimer::singleShot(0, [&] {
    dialog.findChild<QCheckBox*>(QStringLiteral("cbRVFBinary"))->setChecked(false);
    dialog.txtHTMLTitle->setText(QStringLiteral("Changed"));
    dialog.reject();
  });
  main_.OptionsforSavingLoading1Click();
  EXPECT_EQ(Doc().RVFOptions, before);
  EXPECT_EQ(main_.HTMLTitle, QStringLiteral("Demo File"));

  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(dialog.findChild<QCheckBox*>(QStringLiteral("cbHTMLSaveImageSizes"))->isChecked());
    dialog.findChild<QCheckBox*>(QStringLiteral("cbRVFBinary"))->setChecked(false);
    dialog.findChild<QCheckBox*>(QStringLiteral("cbHTMLOverrideImages"))->setChecked(true);
    dialog.txtHTMLTitle->setText(QStringLiteral("My page"));
    dialog.accept();
  });
  main_.OptionsforSavingLoading1Click();
  EXPECT_EQ(Doc().RVFOptions, before & ~static_cast<std::uint32_t>(richdoc::rvfoSaveBinary));
  EXPECT_EQ(main_.HTMLSaveOptions, richdoc::rvsoImageSizes | richdoc::rvsoUseCheckpointsNames | richdoc::rvsoOverrideImages);

  // The title typed there is the title of the next HTML file.
  Type(main_.RichDocEdit1, QStringLiteral("x"));
  Choose(Path("page.html"), 5);
  main_.mitSaveClick();
  QFile page(Path("page.html"));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  EXPECT_TRUE(page.readAll().contains("<title>My page</title>"));
}

TEST_F(FileMenuTest, UnsavedEditsAreNotLostWithoutAQuestion) {
  Type(main_.RichDocEdit1, QStringLiteral("precious"));
  int asked = 0;
  app::MainWindow::UnsavedPromptOverride() = [&](QWidget*) {
    ++asked;
    return static_cast<int>(QMessageBox::Cancel);
  };
  main_.mitClear->trigger();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Dump(Doc()), QStringLiteral("#0 precious:0"));
  EXPECT_FALSE(main_.close());

  // Save: the document is written first, then cleared.
  app::MainWindow::UnsavedPromptOverride() = [](QWidget*) { return static_cast<int>(QMessageBox::Save); };
  Choose(Path("kept.rvf"), 1);
  main_.mitClear->trigger();
  EXPECT_TRUE(QFile::exists(Path("kept.rvf")));
  EXPECT_EQ(Doc().Count(), 0);
  EXPECT_FALSE(main_.IsModified());

  Type(main_.RichDocEdit1, QStringLiteral("scratch"));
  app::MainWindow::UnsavedPromptOverride() = [](QWidget*) { return static_cast<int>(QMessageBox::Discard); };
  main_.mitClear->trigger();
  EXPECT_EQ(Doc().Count(), 0);
}

}  // namespace

namespace {

// A failed load used to leave the caret in the cleared document, and the next look at the
// current item raised "item index out of range" as a second box.
TEST_F(FileMenuTest, AFailedLoadOverAnEditedDocumentShowsOneMessage) {
  for (const char* text : {"first paragraph", "second"}) {
    Doc().AddNL(QString::fromLatin1(text), 0, 0);
  }
  main_.RichDocEdit1->DocumentReplaced();
  main_.RichDocEdit1->Editor().SetCaret(main_.RichDocEdit1->Editor().DocumentEnd(), false);
  QFile garbage(Path("broken.rtf"));
  ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
  garbage.write("{\\rtf1 {\\b unclosed");
  garbage.close();
  app::MainWindow::UnsavedPromptOverride() = [](QWidget*) { return int(QMessageBox::Discard); };
  Choose(Path("broken.rtf"), 2);
  ExpectMessage();
  EXPECT_NO_THROW(main_.mitLoad->trigger());
  EXPECT_NO_THROW(main_.RichDocEdit1->GetCurrentItemText());
  EXPECT_NO_THROW(apptest::Key(main_.RichDocEdit1, Qt::Key_Right));
  EXPECT_EQ(messages_.size(), 1) << messages_.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(main_.RichDocEdit1->Editor().IsPlace(main_.RichDocEdit1->Editor().Caret()));
}

}  // namespace
