// The pictures an HTML save writes beside its page: named after the page, so two pages in one
// folder keep their own, and a save removes the pictures of its own earlier save that it no
// longer writes.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "richdoc/RichDocFixture.h"
#include "richdoc/files/RVHTMLWriter.h"

namespace richdoc {
namespace {

QImage Red() {
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(Qt::red);
  return image;
}

QString Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(HtmlPictures, NamedAfterTheirPageAndEarlierOnesRemoved) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QDir dir(folder.path());
  test::DocFixture a;
  a.Doc.AddNL(QStringLiteral("first"), 0, 0);
  a.Doc.AddPictureEx(QStringLiteral("one"), Red(), 0, rvvaBaseline);
  a.Doc.AddPictureEx(QStringLiteral("two"), Red(), 0, rvvaBaseline);
  test::DocFixture b;
  b.Doc.AddPictureEx(QStringLiteral("other"), Red(), 0, rvvaBaseline);
  const THTMLSaveSettings settings;
  ASSERT_TRUE(SaveHTML(a.Doc, dir.filePath(QStringLiteral("a.html")), settings)) << a.Doc.FileError.toStdString();
  ASSERT_TRUE(SaveHTML(b.Doc, dir.filePath(QStringLiteral("b.html")), settings)) << b.Doc.FileError.toStdString();
  EXPECT_TRUE(dir.exists(QStringLiteral("a_img1.png")));
  EXPECT_TRUE(dir.exists(QStringLiteral("a_img2.png")));
  EXPECT_TRUE(dir.exists(QStringLiteral("b_img1.png"))) << "the second page's picture is its own";
  EXPECT_TRUE(Read(dir.filePath(QStringLiteral("a.html"))).contains(QStringLiteral("src=\"a_img1.png\"")));

  // The first page loses a picture: its second file goes, the other page's stays.
  a.Doc.RemoveItem(a.Doc.Count() - 1);
  QFile unrelated(dir.filePath(QStringLiteral("a_imgage.png")));
  ASSERT_TRUE(unrelated.open(QIODevice::WriteOnly));
  unrelated.close();
  ASSERT_TRUE(SaveHTML(a.Doc, dir.filePath(QStringLiteral("a.html")), settings));
  EXPECT_TRUE(dir.exists(QStringLiteral("a_img1.png")));
  EXPECT_FALSE(dir.exists(QStringLiteral("a_img2.png")));
  EXPECT_TRUE(dir.exists(QStringLiteral("b_img1.png")));
  EXPECT_TRUE(dir.exists(QStringLiteral("a_imgage.png"))) << "only numbered pictures of the page are its own";
}

}  // namespace
}  // namespace richdoc
