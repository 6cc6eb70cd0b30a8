// The main window at start-up and while editing: pickers, undo captions, menus, guide line.

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QDialog>
#include <QImage>
#include <QMenuBar>
#include <QToolButton>

#include "AppTestSupport.h"
#include "app/AppWindows.h"
#include "app/FindDialog.h"
#include "app/MainWindow.h"
#include "app/Tags.h"
#include "richdoc/model/RVControlItem.h"
#include "richdoc/model/RVPictureItems.h"
#include "richdoc/widget/RichDocEdit.h"

using apptest::Key;
using apptest::Type;

namespace {

// Drives a complete main window, built anew for each test, by sending keys, triggering actions and
// emitting the signals a user's choice would cause, then reads the outcome from the document, the
// pickers and the caption of the Undo action. Load fills the document and tells the editor, after
// which tests place the caret or a selection. Entries that depend on the clipboard or the caret's
// place are brought up to date when their menu is about to show, so tests emit that signal again
// after each such change. Message boxes are caught and returned as data, so no test waits on one.
class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() : main_(*windows_.Form1) {
    main_.show();
    Edit()->setFocus();
  }

  // Looks a child up by object name at run time, so a renamed object shows up here and not at
  // compile time. A function that returns a value cannot use ASSERT, so a miss is recorded and
  // null goes back to the caller. Actions are not widgets, which is why those calls name QAction.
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

  // Appends without clearing, so item numbers count from 0 only while the document is still empty,
  // as at the start of a test. The int is the text style; the paragraph style is 0 throughout.
  void Load(std::initializer_list<std::pair<const char*, int>> paragraphs) {
    for (const auto& [text, style] : paragraphs) Edit()->Document().AddNL(QString::fromUtf8(text), style, 0);
    Edit()->DocumentReplaced();
  }

  // main_ refers to a window held by windows_, so windows_ must be declared, and thereby built,
  // first.
  app::AppWindows windows_;
  app::MainWindow& main_;
};

TEST_F(MainWindowTest, StartsEmptyWithAllStandardStylesAndNothingToUndo) {
  EXPECT_EQ(main_.objectName(), QStringLiteral("TForm1"));
  EXPECT_EQ(main_.windowTitle(), QStringLiteral("Lumentile"));
  EXPECT_EQ(Edit()->Document().Count(), 0);
  // The counts are asserted because the checks below read entries 11 and 7, the last of each list.
  ASSERT_EQ(TextPicker()->count(), 12);
  ASSERT_EQ(ParaPicker()->count(), 8);
  EXPECT_EQ(TextPicker()->itemText(0), QStringLiteral("Normal"));
  EXPECT_EQ(TextPicker()->itemText(11), QStringLiteral("Unicode"));
  EXPECT_EQ(ParaPicker()->itemText(7), QStringLiteral("Window Workspace"));
  EXPECT_EQ(TextPicker()->currentIndex(), 0);
  EXPECT_EQ(ParaPicker()->currentIndex(), 0);
  // The caption is a prefix followed by the name of the change; with nothing to undo the prefix
  // stands alone, trailing space included.
  EXPECT_EQ(Undo()->text(), QStringLiteral("Undo "));
  EXPECT_FALSE(Undo()->isEnabled());
  EXPECT_EQ(Find<QAction>("mitRedo")->text(), QStringLiteral("Redo "));
  EXPECT_EQ(TextPicker()->toolTip(), QStringLiteral("Text Styles"));
  EXPECT_EQ(ParaPicker()->toolTip(), QStringLiteral("Paragraph Styles"));
  EXPECT_TRUE(main_.RichDocEdit1->Document().Options & richdoc::rvoTagsArePChars);
}

TEST_F(MainWindowTest, CreatesTheSevenDialogsInOrder) {
  // children() lists objects in the order they were attached to their parent, so comparing by
  // position checks the order of creation. Raising or lowering a child widget would also change
  // that order.
  const char* expected[] = {"TfrmCP", "TfrmList", "TfrmPreview", "TfrmProp", "TfrmOptions", "TForm2", "TFormAbout"};
  QStringList names;
  // The find and replace dialogs belong to the main window like its file dialogs; they are
  // not among them.
  for (QObject* child : main_.children())
    if (auto* dialog = qobject_cast<QDialog*>(child); dialog && dialog->objectName() != QLatin1String("FindDialog1") &&
                                                       dialog->objectName() != QLatin1String("ReplaceDialog1"))
      names << dialog->objectName();
  ASSERT_EQ(names.size(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(names[i], QString::fromLatin1(expected[i]));
}

TEST_F(MainWindowTest, HelpStandsAtTheRightEndOfTheMenuBar) {
  QStringList titles;
  for (QAction* action : main_.menuBar()->actions()) titles << action->text();
  EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&Insert", "&Lists", "&Table", "&Misc"}));
  // A corner widget is not one of the menu bar's actions, so Help is missing from the list above
  // and has to be looked for here.
  auto* corner = qobject_cast<QToolButton*>(main_.menuBar()->cornerWidget(Qt::TopRightCorner));
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->text(), QStringLiteral("&Help"));
  EXPECT_EQ(corner->menu(), main_.mpdHelp);
}

TEST_F(MainWindowTest, FileMenuCopiesTheButtonCaptionAndSelectionCommandsWaitForASelection) {
  // The caption is empty until the File menu is first about to show; the signal below stands for
  // opening the menu without a popup on screen.
  EXPECT_EQ(main_.mitPng->text(), QString());
  emit main_.mpdFile->aboutToShow();
  EXPECT_EQ(main_.mitPng->text(), QStringLiteral("Export To Png"));
  for (const char* name : {"mitExit", "mitPreview", "mitPrint", "mitAbout"})
    EXPECT_TRUE(Find<QAction>(name)->isEnabled()) << name;
  for (const char* name : {"mitCut", "mitDelete"}) EXPECT_FALSE(Find<QAction>(name)->isEnabled()) << name;
}

TEST_F(MainWindowTest, PickersFollowTheCaret) {
  Load({{"normal text", 0}, {"heading", 1}});
  Edit()->Editor().SetCaret({1, 0}, false);
  Key(Edit(), Qt::Key_End);
  // Index 1 is checked before index 0: a picker that never moved from its initial 0 would pass the
  // second check but not this one.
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
  // Qt emits activated when the user picks an entry, not when code sets the current index, so the
  // signal is emitted by hand to take the user's route.
  emit TextPicker()->activated(2);
  EXPECT_EQ(Edit()->Document().GetItemStyle(0), 2);
  EXPECT_EQ(Undo()->text(), QStringLiteral("Undo changing text style"));

  emit ParaPicker()->activated(4);
  EXPECT_EQ(Edit()->Document().GetItemPara(0), 4);
  EXPECT_EQ(Undo()->text(), QStringLiteral("Undo paragraph modification"));
  EXPECT_EQ(ParaPicker()->currentIndex(), 4);

  // Three changes stand in the history by now: typing, text style, paragraph. One undo takes the
  // last, so its name moves to Redo and the text style change becomes the next to undo.
  Undo()->trigger();
  EXPECT_EQ(Find<QAction>("mitRedo")->text(), QStringLiteral("Redo paragraph modification"));
  EXPECT_EQ(Undo()->text(), QStringLiteral("Undo changing text style"));
}

TEST_F(MainWindowTest, PickerListsOnlyLeadingStandardStyles) {
  richdoc::TRVStyle sheet = richdoc::TRVStyle::CreateDefault();
  // Filling stops at the first style that is not standard, so styles 0, 1 and 2 give three
  // entries.
  sheet.TextStyles[3].Standard = false;
  QComboBox combo;
  app::MainWindow::FillStyleCombo(sheet.TextStyles, &combo);
  EXPECT_EQ(combo.count(), 3);
  // Styles 1 and 2 are still standard, but the list now ends before reaching them. Reusing the
  // same combo box also shows that filling drops the earlier entries.
  sheet.TextStyles[0].Standard = false;
  app::MainWindow::FillStyleCombo(sheet.TextStyles, &combo);
  EXPECT_EQ(combo.count(), 0);
}

TEST_F(MainWindowTest, CaretInAnAddedStyleLeavesThePickerEmpty) {
  richdoc::TFontInfo added = main_.RVStyle1.TextStyles[0];
  added.Standard = false;
  main_.RVStyle1.TextStyles.push_back(added);
  main_.RVStyle1.Changed();
  // The twelve standard styles have indexes 0 to 11, so the style added above is number 12. The
  // picker has no entry for it and shows none, index -1, rather than a wrong name.
  Load({{"x", 12}});
  EXPECT_EQ(TextPicker()->currentIndex(), -1);
  main_.RVStyle1.TextStyles.pop_back();
}

// The dotted line marks the page width: black pixels in that column, none beside it.
TEST_F(MainWindowTest, GuideLineMarksThePageWidth) {
  Load({{"text", 0}});
  // With an argument PageWidth sets the width, without one it reads it back. The text is short
  // enough to stay clear of the columns examined below.
  Edit()->Document().PageWidth(200);
  Edit()->Format();
  // The drawn viewport is examined pixel by pixel, so it must be wider than 202 pixels for the
  // column beside the line to lie inside the image.
  const QImage shot = Edit()->viewport()->grab().toImage();
  const int x = Edit()->Document().PageWidth();
  ASSERT_EQ(x, 200);
  int black = 0;
  for (int y = 0; y < shot.height(); ++y) {
    if (qGray(shot.pixel(x, y)) < 64) ++black;
    EXPECT_GT(qGray(shot.pixel(x + 2, y)), 200) << y;
  }
  // A dotted line leaves gaps: more than a quarter of the rows must be dark, but not all of them,
  // or the line would be solid.
  EXPECT_GT(black, shot.height() / 4);
  EXPECT_LT(black, shot.height());
}

// ---------------------------------------------------------------- Edit, Insert, Lists, Misc

TEST_F(MainWindowTest, MenuEntriesShowTheirShortcuts) {
  const struct {
    const char* name;
    QKeySequence key;
  } entries[] = {{"mitUndo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
                 {"mitRedo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                 {"mitCut", QKeySequence(Qt::CTRL | Qt::Key_X)},
                 {"mitCopy", QKeySequence(Qt::CTRL | Qt::Key_C)},
                 {"mitPaste", QKeySequence(Qt::CTRL | Qt::Key_V)},
                 {"mitDelete", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
                 {"mitSearch", QKeySequence(Qt::CTRL | Qt::Key_F)},
                 {"mitFindNext", QKeySequence(Qt::Key_F3)}};
  for (const auto& entry : entries) EXPECT_EQ(Find<QAction>(entry.name)->shortcut(), entry.key) << entry.name;
  // shortcut() returns just the first key of an action. Ctrl+Y is a further key for Redo, so it
  // has to be looked up in the whole list.
  EXPECT_TRUE(Find<QAction>("mitRedo")->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
}

TEST_F(MainWindowTest, TabTypedInTheEditorStaysThereAsATab) {
  Load({{"ab", 0}});
  Edit()->setFocus();
  // Qt normally moves the focus on Tab, so the focus is pinned down first; otherwise the same
  // check after the key would prove nothing.
  ASSERT_EQ(main_.focusWidget(), Edit());
  Edit()->Editor().SetCaret({0, 1}, false);
  Key(Edit(), Qt::Key_Tab);
  // The caret stood between the two letters, so the text splits into "a", the tab and "b", and the
  // tab is item 1.
  EXPECT_EQ(Edit()->Document().GetItemStyle(1), richdoc::rvsTab);
  EXPECT_EQ(main_.focusWidget(), Edit());
}

TEST_F(MainWindowTest, CopyCutAndDeleteFollowTheSelection) {
  // At start only Copy is enabled; from the first selection change on all three follow it.
  EXPECT_TRUE(main_.mitCopy->isEnabled());
  EXPECT_FALSE(main_.mitCut->isEnabled());
  EXPECT_FALSE(main_.mitDelete->isEnabled());
  Load({{"alpha beta", 0}});
  EXPECT_FALSE(main_.mitCopy->isEnabled());
  // Selects one character, the leading "a" of "alpha beta", which is why the delete below leaves
  // "lpha beta".
  Key(Edit(), Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_TRUE(main_.mitCopy->isEnabled());
  EXPECT_TRUE(main_.mitCut->isEnabled());
  EXPECT_TRUE(main_.mitDelete->isEnabled());
  main_.mitDelete->trigger();
  EXPECT_EQ(Edit()->Document().GetItemText(0), QStringLiteral("lpha beta"));
  EXPECT_EQ(Undo()->text(), QStringLiteral("Undo removing"));
  EXPECT_FALSE(main_.mitCopy->isEnabled());
  EXPECT_FALSE(main_.mitDelete->isEnabled());
}

TEST_F(MainWindowTest, EditMenuEnablesPasteEntriesFromTheClipboard) {
  QApplication::clipboard()->setText(QStringLiteral("plain"));
  emit main_.mpdEdit->aboutToShow();
  EXPECT_TRUE(main_.mitPaste->isEnabled());
  EXPECT_TRUE(main_.mitPasteAsText->isEnabled());
  EXPECT_TRUE(main_.mitPasteAsUnicodeText->isEnabled());
  EXPECT_FALSE(main_.mitPasteAsBitmap->isEnabled());
  EXPECT_FALSE(main_.mitPasteAsMetafile->isEnabled());
  EXPECT_TRUE(main_.mitPasteAsOLE->isEnabled());

  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  // Setting an image replaces the text that was there, so the text entry must go off while the
  // bitmap entry comes on.
  QApplication::clipboard()->setImage(image);
  emit main_.mpdEdit->aboutToShow();
  EXPECT_TRUE(main_.mitPasteAsBitmap->isEnabled());
  EXPECT_FALSE(main_.mitPasteAsText->isEnabled());
  EXPECT_TRUE(main_.mitPaste->isEnabled());
  main_.mitPaste->trigger();
  // The document started empty, so the pasted picture is item 0 and the count is 1; the last check
  // of this test relies on that count too.
  ASSERT_EQ(Edit()->Document().Count(), 1);
  EXPECT_EQ(Edit()->Document().GetItemStyle(0), richdoc::rvsPicture);
  EXPECT_EQ(Undo()->text(), QStringLiteral("Undo inserting"));

  QApplication::clipboard()->clear();
  emit main_.mpdEdit->aboutToShow();
  EXPECT_FALSE(main_.mitPaste->isEnabled());
  // Nothing embeddable: "OLE" changes nothing and says nothing.
  const auto shown = apptest::CatchMessage([&] { main_.mitPasteAsOLE->trigger(); });
  EXPECT_FALSE(shown.Shown);
  EXPECT_EQ(Edit()->Document().Count(), 1);
}

// Some programs (browsers on some desktops) put only HTML on the clipboard: its text pastes.
TEST_F(MainWindowTest, AClipboardOfHtmlAlonePastesItsText) {
  // The brackets mark the place of insertion: the caret goes between them, so the expected result
  // shows the position as well as the text.
  Load({{"[]", 0}});
  auto* data = new QMimeData;
  data->setHtml(QStringLiteral("<p>fish &amp; <b>chips</b></p>"));
  // Confirms the premise: setHtml alone supplies no plain text, so what is pasted can come only
  // from the HTML.
  ASSERT_FALSE(data->hasText());
  // The clipboard takes ownership of the data, so it is not deleted here.
  QApplication::clipboard()->setMimeData(data);
  emit main_.mpdEdit->aboutToShow();
  EXPECT_TRUE(main_.mitPaste->isEnabled());
  EXPECT_TRUE(main_.mitPasteAsText->isEnabled());
  Edit()->Editor().SetCaret({0, 1}, false);
  main_.mitPaste->trigger();
  QString text;
  // Pasted text may be spread over several items, so their texts are joined before comparing.
  for (int i = 0; i < Edit()->Document().Count(); ++i) text += Edit()->Document().GetItemText(i);
  EXPECT_EQ(text, QStringLiteral("[fish & chips]"));
}

// RTF as word processors put it on the clipboard pastes with its formatting, before the
// plain text offered beside it.
TEST_F(MainWindowTest, PasteTakesRtfBeforePlainText) {
  Load({{"[]", 0}});
  auto* data = new QMimeData;
  data->setText(QStringLiteral("plain bold"));
  data->setData(QStringLiteral("text/rtf"),
                QByteArrayLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 plain {\\b bold}}"));
  QApplication::clipboard()->setMimeData(data);
  emit main_.mpdEdit->aboutToShow();
  EXPECT_TRUE(main_.mitPasteAsRTF->isEnabled());
  // No RVF data was put on the clipboard, so that entry stays off although RTF is there.
  EXPECT_FALSE(main_.mitPasteAsRVF->isEnabled());
  Edit()->Editor().SetCaret({0, 1}, false);
  main_.mitPaste->trigger();
  const richdoc::TRVDocument& doc = Edit()->Document();
  QString text;
  int boldItems = 0;
  for (int i = 0; i < doc.Count(); ++i) {
    text += doc.GetItemText(i);
    // The item's text must be exactly "bold": had the bold spread to "plain " as well, the two
    // would not match and the count would stay 0.
    if (doc.GetItem(i)->IsText() && (main_.RVStyle1.TextStyle(doc.GetItemStyle(i)).Style & richdoc::fsBold) &&
        doc.GetItemText(i) == QLatin1String("bold"))
      ++boldItems;
  }
  // Both formats give this same text, so it cannot tell which one was pasted; the bold item
  // checked next does.
  EXPECT_EQ(text, QStringLiteral("[plain bold]"));
  EXPECT_EQ(boldItems, 1);
  EXPECT_EQ(Undo()->text(), QStringLiteral("Undo inserting"));
}

TEST_F(MainWindowTest, RemovePageBreakIsEnabledOnlyWhereOneStands) {
  Load({{"one", 0}, {"two", 0}});
  Edit()->Editor().SetCaret({1, 1}, false);
  emit main_.mpdEdit->aboutToShow();
  EXPECT_TRUE(main_.mitInsertPageBreak->isEnabled());
  EXPECT_FALSE(main_.mitRemovePageBreak->isEnabled());
  main_.mitInsertPageBreak->trigger();
  EXPECT_EQ(Undo()->text(), QStringLiteral("Undo page break"));
  // The caret is not moved after the insertion, so the state read here is for the place where the
  // break was just put.
  emit main_.mpdEdit->aboutToShow();
  EXPECT_TRUE(main_.mitRemovePageBreak->isEnabled());
  main_.mitRemovePageBreak->trigger();
  EXPECT_EQ(Undo()->text(), QStringLiteral("Undo removing page break"));
}

TEST_F(MainWindowTest, SearchSelectsMatchesAndSaysWhenThereIsNoMore) {
  Load({{"one fish two fish", 0}});
  main_.mitSearch->trigger();
  EXPECT_TRUE(main_.FindDialog1->isVisible());
  main_.FindDialog1->edtFind->setText(QStringLiteral("fish"));
  main_.FindDialog1->btnFindNext->click();
  // In "one fish two fish" the first match starts at offset 4 and the second at 13, counting from
  // 0.
  EXPECT_EQ(Edit()->Editor().Selection().first.Offset, 4);
  main_.mitFindNext->trigger();
  EXPECT_EQ(Edit()->Editor().Selection().first.Offset, 13);
  // At the end the program asks whether to go on from the start; No keeps the last match.
  const auto shown = apptest::CatchMessage([&] { main_.mitFindNext->trigger(); });
  EXPECT_EQ(shown.Text, QStringLiteral("The end of the document was reached. Continue from the beginning?"));
  EXPECT_EQ(shown.Caption, QStringLiteral("Search complete"));
  EXPECT_EQ(shown.Icon, QMessageBox::Question);
  EXPECT_EQ(Edit()->Editor().Selection().first.Offset, 13);
  // The search runs upwards from the match still selected at 13, so the next one it meets is the
  // one at 4.
  main_.FindDialog1->rbUp->setChecked(true);
  main_.FindDialog1->btnFindNext->click();
  EXPECT_EQ(Edit()->Editor().Selection().first.Offset, 4);
  main_.FindDialog1->close();
}

struct PictureCase {
  const char* file;
  const char* message;  // empty: accepted
};

// Inheriting the fixture gives the parameterised test the same window and helpers as the others.
class PictureTest : public MainWindowTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PictureTest, PictureTakesItsKindFromTheExtension) {
  const PictureCase& c = GetParam();
  QTemporaryDir dir;
  const QString path = dir.filePath(QString::fromLatin1(c.file));
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(Qt::blue);
  // The content is a real JPEG or BMP whatever the name says; only the name decides.
  ASSERT_TRUE(image.save(path, QString::fromLatin1(c.file).endsWith(QLatin1String(".bmp")) ? "BMP" : "JPEG"));
  // Passes the path straight in, so no file dialog opens.
  const auto shown = apptest::CatchMessage([&] { main_.InsertPicture(path); });
  if (*c.message == 0) {
    EXPECT_FALSE(shown.Shown) << shown.Text.toStdString();
    ASSERT_EQ(Edit()->Document().Count(), 1);
    EXPECT_EQ(Edit()->Document().GetItemStyle(0), richdoc::rvsPicture);
    EXPECT_EQ(Undo()->text(), QStringLiteral("Undo inserting"));
  } else {
    EXPECT_EQ(shown.Text, QString::fromLatin1(c.message));
    EXPECT_EQ(shown.Caption, QStringLiteral("Error"));
    EXPECT_EQ(shown.Icon, QMessageBox::Critical);
    // A refused picture must leave nothing behind, not even an empty item.
    EXPECT_EQ(Edit()->Document().Count(), 0);
  }
}

// "photo.JPG" shows that case does not matter when the extension is matched, and the two refusals
// show that the message gives it in capitals with its dot.
INSTANTIATE_TEST_SUITE_P(Extensions, PictureTest,
                         ::testing::Values(PictureCase{"photo.jpeg", ""}, PictureCase{"photo.JPG", ""},
                                           PictureCase{"plain.bmp", ""},
                                           PictureCase{"photo.jpe", "Format '.JPE' is not supported"},
                                           PictureCase{"image.png", "Format '.PNG' is not supported"}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so
                           // "photo.JPG" runs as photo_JPG. The file names must stay distinct
                           // after this change, as two tests cannot share a name.
                           return QString::fromLatin1(info.param.file).replace(QLatin1Char('.'), QLatin1Char('_')).toStdString();
                         });

TEST_F(MainWindowTest, ButtonsAndEditBoxesGetOneOfTheirTextsAndAreResizable) {
  const QStringList captions = {"Help", "Exit", "Cancel", "OK", "Close", "Run", "Options...", "Minimize", "Hide", "Show"};
  const QStringList texts = {"0", "Hello", "1", "$0", "2x2=4", "enter text here", "x<y", "to be or not to be?", "(empty)",
                             "(full)"};
  // Two buttons and then an edit box make items 0, 1 and 2, which is why k < 2 selects the button
  // captions below.
  for (int i = 0; i < 2; ++i) main_.findChild<QAction*>(QStringLiteral("mitButtonComp"))->trigger();
  main_.findChild<QAction*>(QStringLiteral("mitEditBoxComp"))->trigger();
  richdoc::TRVDocument& doc = Edit()->Document();
  ASSERT_EQ(doc.Count(), 3);
  for (int k = 0; k < 3; ++k) {
    const auto* item = dynamic_cast<const richdoc::TRVControlItemInfo*>(doc.GetItem(k));
    ASSERT_NE(item, nullptr);
    // Which text an item gets is not fixed, so membership in the list is checked instead of a
    // value.
    EXPECT_TRUE((k < 2 ? captions : texts).contains(item->Control.Caption)) << item->Control.Caption.toStdString();
    EXPECT_EQ(item->GetExtraIntProperty(richdoc::rvepResizable), 1);
  }
  // Lets pending events run before the widgets that show the items are looked up.
  QApplication::processEvents();
  EXPECT_NE(qobject_cast<QPushButton*>(Edit()->ControlWidget(0)), nullptr);
  EXPECT_NE(qobject_cast<QLineEdit*>(Edit()->ControlWidget(2)), nullptr);
  EXPECT_EQ(Undo()->text(), QStringLiteral("Undo inserting"));
}

TEST_F(MainWindowTest, BulletsHotSpotsAndBreaksComeFromTheInsertMenu) {
  // The order of the names fixes the item numbers below: bullet 0, hotspot 1, break 2.
  for (const char* name : {"mitHelpSearchIcon", "mitAddTextHS", "mitBreak"})
    main_.findChild<QAction*>(QString::fromLatin1(name))->trigger();
  const richdoc::TRVDocument& doc = Edit()->Document();
  ASSERT_EQ(doc.Count(), 3);
  const auto* bullet = dynamic_cast<const richdoc::TRVBulletItemInfo*>(doc.GetItem(0));
  ASSERT_NE(bullet, nullptr);
  EXPECT_EQ(bullet->StyleNo, richdoc::rvsBullet);
  EXPECT_EQ(bullet->ImageIndex, 1);
  const auto* hotspot = dynamic_cast<const richdoc::TRVHotspotItemInfo*>(doc.GetItem(1));
  ASSERT_NE(hotspot, nullptr);
  EXPECT_EQ(hotspot->ImageIndex, 4);
  EXPECT_EQ(hotspot->HotImageIndex, 6);
  EXPECT_EQ(doc.GetItemStyle(2), richdoc::rvsBreak);
  EXPECT_EQ(main_.findChild<QAction*>(QStringLiteral("mitHelpIcon"))->text(), QStringLiteral("\"Help\""));
  EXPECT_EQ(main_.findChild<QAction*>(QStringLiteral("mitAddImageHS"))->text(), QStringLiteral("\"Add Image\""));
}

TEST_F(MainWindowTest, ApplyDefaultListNeedsAListStyle) {
  Load({{"one", 0}});
  main_.mitApplyLists->trigger();
  // The marker is an item of its own placed before the text, so it takes number 0; once the list
  // is removed, number 0 is the text again with style 0.
  EXPECT_EQ(Edit()->Document().GetItemStyle(0), richdoc::rvsListMarker);
  EXPECT_EQ(Undo()->text(), QStringLiteral("Undo "));
  main_.mitRemoveLists->trigger();
  EXPECT_EQ(Edit()->Document().GetItemStyle(0), 0);

  // A copy, because clearing the levels changes the sheet in place. It is put back right after the
  // call, before any check runs.
  const auto lists = main_.RVStyle1.ListStyles;
  main_.RVStyle1.ListStyles.front().Levels.clear();
  const auto shown = apptest::CatchMessage([&] { main_.mitApplyLists->trigger(); });
  main_.RVStyle1.ListStyles = lists;
  EXPECT_EQ(shown.Text, QStringLiteral("Default list style is not defined"));
  EXPECT_EQ(shown.Caption, QString());
  EXPECT_EQ(shown.Icon, QMessageBox::NoIcon);
  EXPECT_EQ(Edit()->Document().GetItemStyle(0), 0);
}

TEST_F(MainWindowTest, BackgroundEntriesAreRadioItemsThatFollowTheEditor) {
  QMenu* background = main_.mpdBackground;
  QStringList captions;
  for (QAction* entry : background->actions()) captions << entry->text();
  EXPECT_EQ(captions, QStringList({"Color", "Stretched Bitmap", "Tiled Bitmap", "Tiled and Scrolled Bitmap",
                                   "Centered Bitmap"}));
  background->actions()[3]->trigger();
  EXPECT_EQ(Edit()->BackgroundStyle(), richdoc::bsTiledAndScrolled);
  EXPECT_FALSE(Edit()->BackgroundBitmap.isNull());
  // Set on the editor and not through the menu, so the check mark can follow only if the menu
  // reads the editor's style when it is about to show.
  Edit()->SetBackgroundStyle(richdoc::bsCentered);
  emit background->aboutToShow();
  // Entry 4 is "Centered Bitmap"; the other four must be off, including entry 3, which was chosen
  // before.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(background->actions()[i]->isChecked(), i == 4) << i;
}

TEST_F(MainWindowTest, ReadOnlyIsCheckedWhileTheEditorRefusesEdits) {
  Load({{"text", 0}});
  main_.mitReadOnly->trigger();
  EXPECT_TRUE(Edit()->ReadOnly());
  EXPECT_TRUE(main_.mitReadOnly->isChecked());
  // Typing, a menu insertion and a control insertion are tried in turn; the count of 1 and the
  // unchanged text show that none got through.
  Type(Edit(), QStringLiteral("x"));
  main_.mitBreak->trigger();
  main_.findChild<QAction*>(QStringLiteral("mitButtonComp"))->trigger();
  EXPECT_EQ(Edit()->Document().Count(), 1);
  EXPECT_EQ(Edit()->Document().GetItemText(0), QStringLiteral("text"));
  main_.mitReadOnly->trigger();
  EXPECT_FALSE(Edit()->ReadOnly());
  EXPECT_FALSE(main_.mitReadOnly->isChecked());
}

struct TagCase {
  const char* tag;
  bool strings;
  const char* text;
};

TEST(TagTextTest, TagsAndTextsConvertBothWays) {
  // With strings false a tag is treated as a number: "42" stays "42", while "x", which is not one,
  // reads as "0".
  const TagCase cases[] = {{"link", true, "link"}, {"", true, ""}, {"42", false, "42"}, {"x", false, "0"}};
  for (const TagCase& c : cases) EXPECT_EQ(app::TagToText(QString::fromLatin1(c.tag), c.strings), c.text) << c.tag;
  // With strings true a null text gives a null tag, which Qt keeps distinct from an empty string.
  EXPECT_TRUE(app::TextToTag(QString(), true).isNull());
  EXPECT_EQ(app::TextToTag(QStringLiteral("abc"), true), QStringLiteral("abc"));
  EXPECT_EQ(app::TextToTag(QStringLiteral("abc"), false), QStringLiteral("0"));
  EXPECT_EQ(app::TextToTag(QStringLiteral("17"), false), QStringLiteral("17"));
}

}  // namespace
