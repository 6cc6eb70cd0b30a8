/*
 * Builds the main window first, since every dialog takes it as parent and the export dialog also
 * needs its editor. The export dialog reaches back through two callbacks.
 */
#include "app/AppWindows.h"

#include "app/AboutBox.h"
#include "app/EditorDialogs.h"
#include "app/ExportDialog.h"
#include "app/MainWindow.h"
#include "app/PropFrm.h"
#include "app/PreviewWindow.h"

namespace app {

AppWindows::AppWindows() : Form1(std::make_unique<MainWindow>()) {
  MainWindow* main = Form1.get();
  frmCP = new CheckpointDialog(main);
  frmList = new CheckpointListDialog(main);
  frmPreview = new PreviewWindow(main);
  frmProp = new ItemPropertiesDialog(main);
  frmOptions = new OptionsDialog(main);
  Form2 = new ExportDialog(main->RichDocEdit1, main);
  Form2->DocumentFileName = [main] { return main->DocumentFileName(); };
  Form2->NotesChanged = [main](int index) {
    return main->SetNotesMode(index == 1 ? rtf::rvrnAtEnd : rtf::rvrnSkip);
  };
  FormAbout = new AboutBox(main);
  // Every dialog pointer is set by now, so FormCreate runs with the complete set handed over.
  main->SetWindows(this);
  main->FormCreate();
}

// Defined here because unique_ptr needs the complete MainWindow type to delete it; the header only
// declares it.
AppWindows::~AppWindows() = default;

}  // namespace app
