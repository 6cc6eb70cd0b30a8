// A random walk through the editor: real documents get thousands of random keys, clicks,
// clipboard, insert, table, style, undo and redo commands, searches, and clicks, handle drags
// and deletes on pictures and controls, as a user's hands would give them. After every step
// the carets and selections of the editor and of the cell being edited must be places of
// their data and the document must pass its own consistency check; at the end, undoing
// everything must give back the loaded document and redoing it all the edited one.
//
// The suite walks a few documents briefly with fixed seeds. For long runs (under a sanitizer,
// say) set LT_WALK_SEEDS to a count of seeds and LT_WALK_STEPS to the steps per walk:
//   LT_WALK_SEEDS=200 LT_WALK_STEPS=3000 app_tests --gtest_filter='EditingWalk*'
// A failure names the document, the seed, the step and the steps before it; every walk that
// ever failed is kept below as a fixed case. LT_WALK_SAVE_TO=folder keeps each walk's edited
// document there as RVF, RTF and HTML (DOCUMENT-SEED.rvf ...), for the command line to load,
// convert and export them under the same sanitizer.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <deque>
#include <vector>
#include <cstdio>
#include <random>

#include "AppTestSupport.h"
#include "app/AppWindows.h"
#include "app/DocumentFiles.h"
#include "app/MainWindow.h"
#include "app/ReplaceDialog.h"
#include "richdoc/TableDump.h"
#include "richdoc/edit/RVTableCommands.h"
#include "richdoc/model/RVPictureItems.h"
#include "richdoc/model/RVTextItems.h"
#include "richdoc/widget/RichDocEdit.h"
#include "rtf/builder/RVDocumentFiles.h"

namespace {

using richdoc::test::DumpData;

QString DataFile(const QString& name) { return QStringLiteral(LT_TEST_DATA_DIR "/rtf/") + name; }

// Documents with tables, nested tables, lists, pictures, fields and scripts of several kinds.
const char* const kDocuments[] = {
    "striprtf__simple_table.rtf",      "tika__testRTFTableCellSeparation.rtf", "rtfpipe__Issue35.rtf",
    "rtfpipe__inline_mix.rtf",         "rtfpipe__ListWord.rtf",                "rpk__testUnicode.rtf",
    "striprtf__pages_table_sample.rtf", "rtfpipe__tabs.rtf",                   "rtfjs__pile-of-poo_source.rtf",
};
// Files the walk inserts: one with a table, one with lists.
const char* const kInserted[] = {"striprtf__simple_table.rtf", "rtfpipe__ListWord.rtf", "rtfpipe__Test01.rtf"};

int EnvInt(const char* name, int fallback) {
  const QByteArray value = qgetenv(name);
  bool ok = false;
  const int n = value.toInt(&ok);
  return ok && n > 0 ? n : fallback;
}

class Walker {
 public:
  // items: the walk also clicks pictures and controls, drags their handles and deletes them
  // (the walks kept below as fixed cases were found without these steps).
  Walker(const QString& document, unsigned seed, bool items = false)
      : main_(*windows_.Form1),
        random_(seed),
        items_(items),
        name_(QFileInfo(document).completeBaseName() + QStringLiteral("-%1").arg(seed)) {
    main_.resize(640, 480);
    main_.show();
    Edit()->setFocus();
    main_.OpenDocument(DataFile(document));
  }
  ~Walker() { app::TDocumentFileDialog::Override() = nullptr; }

  richdoc::TRichDocEdit* Edit() { return main_.RichDocEdit1; }
  richdoc::TRVDocument& Doc() { return Edit()->Document(); }

  // Runs steps random steps; the first fault found (empty: none).
  QString Walk(int steps) {
    const QString loaded = DumpData(Doc());
    if (QString fault = Check(); !fault.isEmpty()) return QStringLiteral("after loading: ") + fault;
    for (int step = 0; step < steps; ++step) {
      const QString before = DumpData(Doc());
      const std::size_t undoBefore = Edit()->Editor().UndoCount();
      const richdoc::TRVUndoType redoBefore = Edit()->RedoAction();
      try {
        Step();
      } catch (const std::exception& e) {
        return Failure(step, QStringLiteral("exception: ") + QString::fromUtf8(e.what()));
      }
      if (QString fault = Check(); !fault.isEmpty()) return Failure(step, fault);
      // What changes the document is undoable: a step that left the undo lists as they were
      // left the document as it was too (an undo group may grow its last action, though).
      if (Edit()->Editor().UndoCount() == undoBefore && Edit()->RedoAction() == redoBefore && !lastStepGrouped_ &&
          Edit()->UndoAction() != richdoc::rvutTyping && DumpData(Doc()) != before)
        return Failure(step, QStringLiteral("the document changed without an undo step:\n%1\nbecame\n%2").arg(before, DumpData(Doc())));
      lastStepGrouped_ = false;
    }
    const QString edited = DumpData(Doc());
    if (QString fault = SaveEdited(); !fault.isEmpty()) return Failure(steps, fault);
    // The document before each undo, to name the first action whose redo differs.
    std::vector<QString> states{edited};
    while (Edit()->Editor().UndoCount() > 0) {
      Edit()->Undo();
      if (QString fault = Check(); !fault.isEmpty()) return Failure(steps, QStringLiteral("undoing: ") + fault);
      states.push_back(DumpData(Doc()));
    }
    if (DumpData(Doc()) != loaded)
      return Failure(steps, QStringLiteral("undoing everything gave\n%1\ninstead of\n%2").arg(DumpData(Doc()), loaded));
    states.pop_back();
    // Redo as many as were undone: the walk's own last undos may wait on the redo list too.
    while (!states.empty()) {
      const int type = Edit()->RedoAction();
      Edit()->Redo();
      if (QString fault = Check(); !fault.isEmpty()) return Failure(steps, QStringLiteral("redoing: ") + fault);
      if (DumpData(Doc()) != states.back())
        return Failure(steps, QStringLiteral("redoing action %1 (type %2) gave\n%3\ninstead of\n%4")
                                  .arg(states.size())
                                  .arg(type)
                                  .arg(DumpData(Doc()), states.back()));
      states.pop_back();
      if (Edit()->RedoAction() == richdoc::rvutNone && !states.empty())
        return Failure(steps, QStringLiteral("redo of an action of type %1 found no place for it and dropped the %2 actions after it")
                                  .arg(type)
                                  .arg(states.size()));
    }
    if (DumpData(Doc()) != edited)
      return Failure(steps, QStringLiteral("redoing everything gave\n%1\ninstead of\n%2").arg(DumpData(Doc()), edited));
    return {};
  }

 private:
  // The edited document into LT_WALK_SAVE_TO, if set, in each format the editor saves.
  QString SaveEdited() {
    const QString folder = qEnvironmentVariable("LT_WALK_SAVE_TO");
    if (folder.isEmpty()) return {};
    const std::pair<const char*, rtf::TDocFormat> kFormats[] = {
        {".rvf", rtf::TDocFormat::RVF}, {".rtf", rtf::TDocFormat::RTF}, {".html", rtf::TDocFormat::HTML}};
    for (const auto& [extension, format] : kFormats) {
      const QString file = QDir(folder).filePath(name_ + QString::fromLatin1(extension));
      if (!rtf::SaveDocument(Doc(), file, format, {})) return QStringLiteral("saving %1: %2").arg(file, Doc().FileError);
    }
    return {};
  }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool Chance(int percent) { return Pick(100) < percent; }
  void Log(const QString& what) {
    // A crash ends the walk before it can report: LT_WALK_TRACE=1 prints every step first.
    static const bool trace = qEnvironmentVariableIsSet("LT_WALK_TRACE");
    if (trace) fprintf(stderr, "walk: %s\n", qPrintable(what));
    log_.push_back(what);
    if (log_.size() > 40) log_.pop_front();
  }
  QString Failure(int step, const QString& fault) const {
    return QStringLiteral("step %1: %2\nlast steps: %3").arg(step).arg(fault, QStringList(log_.begin(), log_.end()).join(QStringLiteral(", ")));
  }

  QString Check() {
    const auto place = [](const richdoc::TRVEditor& editor, const char* who) -> QString {
      for (const auto& [name, p] : {std::pair{"caret", editor.Caret()}, std::pair{"anchor", editor.Anchor()}}) {
        if (!editor.IsPlace(p))
          return QStringLiteral("%1's %2 (%3,%4) is no place of its %5 items")
              .arg(QString::fromLatin1(who), QString::fromLatin1(name))
              .arg(p.ItemNo)
              .arg(p.Offset)
              .arg(editor.Data().Count());
      }
      return {};
    };
    if (QString fault = place(Edit()->Editor(), "the document"); !fault.isEmpty()) return fault;
    if (Edit()->EditingCell())
      if (QString fault = place(Edit()->ActiveEditor(), "the cell"); !fault.isEmpty()) return fault;
    if (QString fault = Doc().ConsistencyFault(); !fault.isEmpty()) return QStringLiteral("inconsistent: ") + fault;
    Edit()->CaretRect();
    return {};
  }

  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    apptest::Key(Edit(), key, modifiers, text);
  }
  QPoint RandomPoint() {
    const QSize size = Edit()->viewport()->size();
    return {Pick(size.width()), Pick(size.height())};
  }
  void Mouse(QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, Edit()->viewport()->mapToGlobal(at), Qt::LeftButton, buttons, modifiers);
    QApplication::sendEvent(Edit()->viewport(), &event);
  }
  QString RandomText() {
    static const QString kPieces[] = {QStringLiteral("a"), QStringLiteral("word "), QStringLiteral(" "),
                                      QStringLiteral("Zé"), QStringLiteral("\u00e4\u00f6"), QStringLiteral("\U0001F4A9"),
                                      QStringLiteral("12"), QStringLiteral(", ")};
    QString text;
    for (int n = 1 + Pick(3); n > 0; --n) text += kPieces[Pick(std::size(kPieces))];
    return text;
  }
  // A word of the document's text (or of nowhere) to search for.
  QString SearchWord() {
    if (Chance(20)) return QStringLiteral("qqzxq");
    const QStringList words = Edit()->Editor().GetText(Edit()->Editor().DocumentStart(), Edit()->Editor().DocumentEnd())
                                  .split(QRegularExpression(QStringLiteral("\\W+")), Qt::SkipEmptyParts);
    return words.isEmpty() ? QStringLiteral("a") : words[Pick(static_cast<int>(words.size()))];
  }

  // A mouse event sent to the widget under the point, as the desktop sends it: the handles of
  // a selected item and the live widgets of controls lie over the viewport.
  void RoutedMouse(QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* viewport = Edit()->viewport();
    if (type == QEvent::MouseButtonPress) {
      QWidget* child = viewport->childAt(at);
      grabbed_ = child ? child : viewport;
    }
    QWidget* target = grabbed_ ? grabbed_.data() : viewport;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, target->mapFrom(viewport, at), viewport->mapToGlobal(at), Qt::LeftButton, buttons, modifiers);
    QApplication::sendEvent(target, &event);
    if (type == QEvent::MouseButtonRelease) grabbed_ = nullptr;
  }

  // Pictures and controls: a click on one (in the text being edited or the main text), a drag
  // of one of its handles, Delete or Backspace, or another key while it is selected.
  void ItemStep() {
    std::vector<richdoc::TRichDocEdit::TRVItemRef> items;
    for (const richdoc::TRVEditor* editor : {&Edit()->ActiveEditor(), &Edit()->Editor()}) {
      const richdoc::TCustomRVData& data = editor->Data();
      for (int i = 0; i < data.Count(); ++i) {
        const int style = data.GetItemStyle(i);
        if (style == richdoc::rvsPicture || style == richdoc::rvsHotPicture || style == richdoc::rvsComponent)
          items.push_back({editor->Cell(), i});
      }
      if (!Edit()->EditingCell()) break;
    }
    if (items.empty() || Chance(10)) {
      const bool button = Chance(50);
      Log(button ? QStringLiteral("insert button") : QStringLiteral("insert picture"));
      if (button) {
        main_.mitButtonComp->trigger();
      } else {
        QImage image(30 + Pick(40), 20 + Pick(30), QImage::Format_RGB32);
        image.fill(Qt::darkRed);
        Edit()->InsertItem(std::make_unique<richdoc::TRVGraphicItemInfo>(image));
      }
      return;
    }
    const richdoc::TRichDocEdit::TRVItemRef item = items[static_cast<size_t>(Pick(static_cast<int>(items.size())))];
    auto rect = Edit()->ItemRect(item);
    if (rect && !Edit()->viewport()->rect().contains(rect->center())) {
      Edit()->SetVScrollPos(Edit()->VScrollPos() + rect->top() - 20);
      rect = Edit()->ItemRect(item);
    }
    if (!rect || !Edit()->viewport()->rect().contains(rect->center())) return;
    const QPoint at(rect->left() + Pick(std::max(rect->width(), 1)), rect->top() + Pick(std::max(rect->height(), 1)));
    const int what = Pick(4);
    Log(QStringLiteral("item %1 at %2,%3 (%4 in cell depth %5)")
            .arg(what).arg(at.x()).arg(at.y()).arg(item.ItemNo).arg(item.Cell.Depth()));
    RoutedMouse(QEvent::MouseButtonPress, at);
    RoutedMouse(QEvent::MouseButtonRelease, at);
    const std::vector<QRect> handles = Edit()->HandleRects();
    if (what == 1 && !handles.empty()) {
      const QPoint from = handles[static_cast<size_t>(Pick(8))].center();
      const QPoint to = from + QPoint(Pick(121) - 60, Pick(121) - 60);
      const Qt::KeyboardModifiers modifiers = Chance(30) ? Qt::ShiftModifier : Qt::NoModifier;
      Log(QStringLiteral("drag handle %1,%2 to %3,%4").arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y()));
      RoutedMouse(QEvent::MouseButtonPress, from, modifiers);
      RoutedMouse(QEvent::MouseMove, (from + to) / 2, modifiers);
      RoutedMouse(QEvent::MouseMove, to, modifiers);
      RoutedMouse(QEvent::MouseButtonRelease, to, modifiers);
    } else if (what == 2) {
      Key(Chance(50) ? Qt::Key_Delete : Qt::Key_Backspace);
    } else if (what == 3) {
      static constexpr std::pair<int, Qt::KeyboardModifiers> kKeys[] = {
          {Qt::Key_Left, Qt::NoModifier}, {Qt::Key_Right, Qt::NoModifier}, {Qt::Key_Up, Qt::NoModifier},
          {Qt::Key_C, Qt::ControlModifier}, {Qt::Key_X, Qt::ControlModifier}, {Qt::Key_Right, Qt::ShiftModifier}};
      const auto [key, modifiers] = kKeys[Pick(std::size(kKeys))];
      Log(QStringLiteral("key %1 %2").arg(QKeySequence(key).toString()).arg(modifiers.toInt(), 0, 16));
      Key(key, modifiers);
    }
  }

  void Step() {
    if (items_ && Pick(100) < 8) return ItemStep();
    static constexpr int kMoves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,       Qt::Key_Down,
                                     Qt::Key_Home, Qt::Key_End,   Qt::Key_PageUp,   Qt::Key_PageDown};
    const int kind = Pick(100);
    if (kind < 30) {
      const int key = kMoves[Pick(std::size(kMoves))];
      Qt::KeyboardModifiers modifiers;
      if (Chance(30)) modifiers |= Qt::ShiftModifier;
      if (Chance(30)) modifiers |= Qt::ControlModifier;
      Log(QStringLiteral("key %1 %2").arg(QKeySequence(key).toString()).arg(modifiers.toInt(), 0, 16));
      Key(key, modifiers);
    } else if (kind < 45) {
      const QString text = RandomText();
      Log(QStringLiteral("type \"%1\"").arg(text));
      for (int i = 0; i < text.size(); ++i) {
        const int length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        Key(0, Qt::NoModifier, text.mid(i, length));
        i += length - 1;
      }
    } else if (kind < 60) {
      static constexpr std::pair<int, Qt::KeyboardModifiers> kEdits[] = {
          {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Delete, Qt::NoModifier},   {Qt::Key_Return, Qt::NoModifier},
          {Qt::Key_Backspace, Qt::ControlModifier}, {Qt::Key_Delete, Qt::ControlModifier}, {Qt::Key_Tab, Qt::NoModifier},
          {Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Y, Qt::ControlModifier},
          {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Delete, Qt::NoModifier}};
      const auto [key, modifiers] = kEdits[Pick(std::size(kEdits))];
      Log(QStringLiteral("key %1 %2").arg(QKeySequence(key).toString()).arg(modifiers.toInt(), 0, 16));
      Key(key, modifiers);
    } else if (kind < 68) {
      static constexpr int kClipboard[] = {Qt::Key_A, Qt::Key_C, Qt::Key_X, Qt::Key_V, Qt::Key_V};
      const int key = kClipboard[Pick(std::size(kClipboard))];
      if (key == Qt::Key_V && Chance(25)) {
        Log(QStringLiteral("clipboard text"));
        QApplication::clipboard()->setText(QStringLiteral("one\ttwo\nthree\r\n\nfour"));
      }
      Log(QStringLiteral("ctrl+%1").arg(QKeySequence(key).toString()));
      Key(key, Qt::ControlModifier);
    } else if (kind < 78) {
      const QPoint at = RandomPoint();
      const int how = Pick(4);
      Log(QStringLiteral("mouse %1 at %2,%3").arg(how).arg(at.x()).arg(at.y()));
      if (how == 0 || how == 1) {
        Mouse(QEvent::MouseButtonPress, at, how == 1 ? Qt::ShiftModifier : Qt::NoModifier);
        Mouse(QEvent::MouseButtonRelease, at);
      } else if (how == 2) {
        Mouse(QEvent::MouseButtonPress, at);
        Mouse(QEvent::MouseMove, RandomPoint());
        Mouse(QEvent::MouseButtonRelease, at);
      } else {
        Mouse(QEvent::MouseButtonPress, at);
        Mouse(QEvent::MouseButtonRelease, at);
        Mouse(QEvent::MouseButtonDblClick, at);
        Mouse(QEvent::MouseButtonRelease, at);
      }
    } else if (kind < 84) {
      Insert();
    } else if (kind < 89) {
      const int command = 1 + Pick(12);
      Log(QStringLiteral("table command %1").arg(command));
      Edit()->RunTableCommand(static_cast<richdoc::TRVTableCommand>(command), 2);
    } else if (kind < 94) {
      richdoc::TRVEditor::SearchOptions options;
      options.Down = !Chance(25);
      options.MatchCase = Chance(30);
      options.WholeWord = Chance(30);
      const QString word = SearchWord();
      if (Chance(15)) {
        Log(QStringLiteral("replace all \"%1\"").arg(word));
        ReplaceAll(word, options);
      } else {
        Log(QStringLiteral("search \"%1\" %2%3%4").arg(word).arg(options.Down).arg(options.MatchCase).arg(options.WholeWord));
        Edit()->SearchText(word, options);
      }
    } else {
      Styles();
    }
  }

  // Edit › Replace's Replace All, its closing message answered.
  void ReplaceAll(const QString& word, const richdoc::TRVEditor::SearchOptions& options) {
    app::ReplaceDialog& dialog = *main_.ReplaceDialog1;
    dialog.edtFind->setText(word);
    dialog.edtReplace->setText(Chance(30) ? QString() : word.left(1) + QStringLiteral("\u00e9"));
    dialog.cbMatchCase->setChecked(options.MatchCase);
    dialog.cbWholeWord->setChecked(options.WholeWord);
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->done(QMessageBox::Ok);
    });
    closer.start();
    main_.ReplaceAll();
    lastStepGrouped_ = true;
  }

  void Insert() {
    const int what = Pick(7);
    Log(QStringLiteral("insert %1").arg(what));
    switch (what) {
      case 0: {
        QImage image(12, 9, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        Edit()->InsertItem(std::make_unique<richdoc::TRVGraphicItemInfo>(image));
        break;
      }
      case 1: main_.findChild<QAction*>(QStringLiteral("mitBreak"))->trigger(); break;
      case 2: {
        const QString file = DataFile(QString::fromLatin1(kInserted[Pick(std::size(kInserted))]));
        app::TDocumentFileDialog::Override() = [file](QWidget*, const app::DocumentFileRequest&) {
          return std::optional<app::DocumentFileChoice>({file, 2});
        };
        main_.mitInsertFileClick();
        break;
      }
      case 3: main_.mitInserttable1Click(); break;
      case 4: main_.mitInsertTable3Click(); break;
      case 5: Edit()->InsertPageBreak(); break;
      default: Edit()->RemoveCurrentPageBreak(); break;
    }
  }

  void Styles() {
    const int what = Pick(5);
    Log(QStringLiteral("style %1").arg(what));
    switch (what) {
      case 0: Edit()->ApplyTextStyle(Pick(static_cast<int>(Edit()->Style()->TextStyles.size()))); break;
      case 1: Edit()->ApplyParaStyle(Pick(static_cast<int>(Edit()->Style()->ParaStyles.size()))); break;
      case 2: main_.findChild<QAction*>(QStringLiteral("mitApplyLists"))->trigger(); break;
      case 3: main_.findChild<QAction*>(QStringLiteral("mitRemoveLists"))->trigger(); break;
      default: Edit()->SelectCurrentWord(); break;
    }
  }

  app::AppWindows windows_;
  app::MainWindow& main_;
  std::mt19937 random_;
  std::deque<QString> log_;
  bool lastStepGrouped_ = false;  // a Replace All, whose actions join one
  bool items_;
  QPointer<QWidget> grabbed_;  // the widget a mouse press went to, until its release
  QString name_;               // DOCUMENT-SEED, for the saved files
};

TEST(EditingWalkTest, RandomEditingKeepsCaretsValidTheDocumentSoundAndUndoExact) {
  const int seeds = EnvInt("LT_WALK_SEEDS", 1);
  const int steps = EnvInt("LT_WALK_STEPS", 150);
  const unsigned firstSeed = static_cast<unsigned>(EnvInt("LT_WALK_FIRST_SEED", 1));
  for (const char* document : kDocuments) {
    for (unsigned seed = firstSeed; seed < firstSeed + static_cast<unsigned>(seeds); ++seed) {
      if (qEnvironmentVariableIsSet("LT_WALK_TRACE")) fprintf(stderr, "walk: %s seed %u\n", document, seed);
      Walker walker(QString::fromLatin1(document), seed, true);
      const QString fault = walker.Walk(steps);
      EXPECT_EQ(fault, QString()) << document << " seed " << seed;
      if (!fault.isEmpty()) return;
    }
  }
}

// Walks that once failed, replayed to the step that failed. The steps follow from Step()'s
// choices: a change there makes these other walks, so add its new failures instead of
// editing these. (The first crash the walk found, a click on a cell after a paste, is
// pinned by the table layout tests.)
TEST(EditingWalkTest, WalksThatFailedOnceNowPass) {
  const struct {
    const char* document;
    unsigned seed;
    int steps;
    const char* fault;
  } walks[] = {
      // A file with a list inserted, then pasted into the middle of a paragraph: its marker
      // stood inside the paragraph.
      {"striprtf__simple_table.rtf", 3, 310, "list marker pasted inside a paragraph"},
      // Lists applied over a paragraph that held only its marker: the new marker went to the
      // next paragraph's start, inside it (or past the document's end).
      {"striprtf__simple_table.rtf", 108, 1560, "list applied to a marker-only paragraph"},
      {"striprtf__simple_table.rtf", 5022, 790, "item index out of range applying a list"},
      // Undoing an action of the document changed the cell being edited under its caret.
      {"striprtf__simple_table.rtf", 210, 2000, "a cell's caret outside its cell after undo"},
  };
  for (const auto& walk : walks) {
    Walker walker(QString::fromLatin1(walk.document), walk.seed);
    EXPECT_EQ(walker.Walk(walk.steps), QString()) << walk.fault;
  }
}

}  // namespace
