// The main window at start-up and while editing: pickers, undo captions, menus, guide line.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QMenuBar>
#include <QToolButton>

#include "AppTestSupport.h"
#include "app/AppWindows.h"
#include "app/MainWindow.h"
#include "app/Tags.h"
#include "richdoc/RichDocEdit.h"

using apptest::Key;
using apptest::Type;

namespace {

class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() : main_(*windows_.Form1) {
    main_.show();
    Edit()->setFocus();
  }

  template <class T = QWidget>
  T* Find(const char* name) {
    T* found = main_.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  richdoc::TRichDocEdit* Edit() { return main_.RichDocEdit1; }
  QComboBox* TextPicker() { return Find<QComboBox>("cmbText"); }
  QComboBox* ParaPicker() { return Find<QComboBox>("cmbPara"); }
  QAction* Undo() { return Find<QAction>("mitUndo"); }

  void Load(std::initializer_list<std::pair<const char*, int>> paragraphs) {
    for (const auto& [text, style] : paragraphs) Edit()->Document().AddNL(QString::fromUtf8(text), style, 0);
    Edit()->DocumentReplaced();
  }

  app::AppWindows windows_;
  app::MainWindow& main_;
};

TEST_F(MainWindowTest, StartsEmptyWithAllStandardStylesAndNothingToUndo) {
  EXPECT_EQ(main_.objectName(), QStringLiteral("TForm1"));
  EXPECT_EQ(main_.windowTitle(), QStringLiteral("Lumentile"));
  EXPECT_EQ(Edit()->Document().Count(), 0);
  ASSERT_EQ(TextPicker()->count(), 12);
  ASSERT_EQ(ParaPicker()->count(), 8);
  EXPECT_EQ(TextPicker()->itemText(0), QStringLiteral("Normal"));
  EXPECT_EQ(TextPicker()->itemText(11), QStringLiteral("Unicode"));
  EXPECT_EQ(ParaPicker()->itemText(7), QStringLiteral("Window Workspace"));
  EXPECT_EQ(TextPicker()->currentIndex(), 0);
  EXPECT_EQ(ParaPicker()->currentIndex(), 0);
  EXPECT_EQ(Undo()->text(), QStringLiteral("Undo "));
  EXPECT_FALSE(Undo()->isEnabled());
  EXPECT_EQ(Find<QAction>("mitRedo")->text(), QStringLiteral("Redo "));
  EXPECT_EQ(TextPicker()->toolTip(), QStringLiteral("Text Styles"));
  EXPECT_EQ(ParaPicker()->toolTip(), QStringLiteral("Paragraph Styles"));
  EXPECT_TRUE(main_.RichDocEdit1->Document().Options & richdoc::rvoTagsArePChars);
}

TEST_F(MainWindowTest, CreatesTheSevenDialogsInOrder) {
  const char* expected[] = {"TfrmCP", "TfrmList", "TfrmPreview", "TfrmProp", "TfrmOptions", "TForm2", "TFormAbout"};
  QStringList names;
  for (QObject* child : main_.children())
    if (auto* dialog = qobject_cast<QDialog*>(child)) names << dialog->objectName();
  ASSERT_EQ(names.size(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(names[i], QString::fromLatin1(expected[i]));
}

TEST_F(MainWindowTest, HelpStandsAtTheRightEndOfTheMenuBar) {
  QStringList titles;
  for (QAction* action : main_.menuBar()->actions()) titles << action->text();
  EXPECT_EQ(titles, QStringList({"File", "Edit", "Insert", "Lists", "Table", "Misc"}));
  auto* corner = qobject_cast<QToolButton*>(main_.menuBar()->cornerWidget(Qt::TopRightCorner));
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->text(), QStringLiteral("Help"));
  EXPECT_EQ(corner->menu(), main_.mpdHelp);
}

TEST_F(MainWindowTest, FileMenuCopiesTheButtonCaptionAndLaterPartsAreDisabled) {
  EXPECT_EQ(main_.mitPng->text(), QString());
  emit main_.mpdFile->aboutToShow();
  EXPECT_EQ(main_.mitPng->text(), QStringLiteral("Export To Png"));
  EXPECT_TRUE(main_.mitExit->isEnabled());
  for (const char* name : {"mitPreview", "mitPrint", "mitCut", "mitSearch", "mitApplyLists"})
    EXPECT_FALSE(Find<QAction>(name)->isEnabled()) << name;
}

TEST_F(MainWindowTest, PickersFollowTheCaret) {
  Load({{"normal text", 0}, {"heading", 1}});
  Edit()->Editor().SetCaret({1, 0}, false);
  Key(Edit(), Qt::Key_End);
  EXPECT_EQ(TextPicker()->currentIndex(), 1);
  Key(Edit(), Qt::Key_Up);
  EXPECT_EQ(TextPicker()->currentIndex(), 0);
}

TEST_F(MainWindowTest, ChoosingInThePickersAppliesStylesAndNamesTheUndo) {
  Load({{"some words here", 0}});
  Type(Edit(), QStringLiteral("abc"));
  EXPECT_EQ(Undo()->text(), QStringLiteral("Undo typing"));
  EXPECT_TRUE(Undo()->isEnabled());

  Edit()->Editor().SetSelection({0, 0}, {0, 4});
  emit TextPicker()->activated(2);
  EXPECT_EQ(Edit()->Document().GetItemStyle(0), 2);
  EXPECT_EQ(Undo()->text(), QStringLiteral("Undo changing text style"));

  emit ParaPicker()->activated(4);
  EXPECT_EQ(Edit()->Document().GetItemPara(0), 4);
  EXPECT_EQ(Undo()->text(), QStringLiteral("Undo paragraph modification"));
  EXPECT_EQ(ParaPicker()->currentIndex(), 4);

  Undo()->trigger();
  EXPECT_EQ(Find<QAction>("mitRedo")->text(), QStringLiteral("Redo paragraph modification"));
  EXPECT_EQ(Undo()->text(), QStringLiteral("Undo changing text style"));
}

TEST_F(MainWindowTest, PickerListsOnlyLeadingStandardStyles) {
  richdoc::TRVStyle sheet = richdoc::TRVStyle::CreateDefault();
  sheet.TextStyles[3].Standard = false;
  QComboBox combo;
  app::MainWindow::FillStyleCombo(sheet.TextStyles, &combo);
  EXPECT_EQ(combo.count(), 3);
  sheet.TextStyles[0].Standard = false;
  app::MainWindow::FillStyleCombo(sheet.TextStyles, &combo);
  EXPECT_EQ(combo.count(), 0);
}

TEST_F(MainWindowTest, CaretInAnAddedStyleLeavesThePickerEmpty) {
  richdoc::TFontInfo added = main_.RVStyle1.TextStyles[0];
  added.Standard = false;
  main_.RVStyle1.TextStyles.push_back(added);
  main_.RVStyle1.Changed();
  Load({{"x", 12}});
  EXPECT_EQ(TextPicker()->currentIndex(), -1);
  main_.RVStyle1.TextStyles.pop_back();
}

// The dotted line marks the page width: black pixels in that column, none beside it.
TEST_F(MainWindowTest, GuideLineMarksThePageWidth) {
  Load({{"text", 0}});
  Edit()->Document().PageWidth(200);
  Edit()->Format();
  const QImage shot = Edit()->viewport()->grab().toImage();
  const int x = Edit()->Document().PageWidth();
  ASSERT_EQ(x, 200);
  int black = 0;
  for (int y = 0; y < shot.height(); ++y) {
    if (qGray(shot.pixel(x, y)) < 64) ++black;
    EXPECT_GT(qGray(shot.pixel(x + 2, y)), 200) << y;
  }
  EXPECT_GT(black, shot.height() / 4);
  EXPECT_LT(black, shot.height());
}

struct TagCase {
  const char* tag;
  bool strings;
  const char* text;
};

TEST(TagTextTest, TagsAndTextsConvertBothWays) {
  const TagCase cases[] = {{"link", true, "link"}, {"", true, ""}, {"42", false, "42"}, {"x", false, "0"}};
  for (const TagCase& c : cases) EXPECT_EQ(app::TagToText(QString::fromLatin1(c.tag), c.strings), c.text) << c.tag;
  EXPECT_TRUE(app::TextToTag(QString(), true).isNull());
  EXPECT_EQ(app::TextToTag(QStringLiteral("abc"), true), QStringLiteral("abc"));
  EXPECT_EQ(app::TextToTag(QStringLiteral("abc"), false), QStringLiteral("0"));
  EXPECT_EQ(app::TextToTag(QStringLiteral("17"), false), QStringLiteral("17"));
}

}  // namespace
