#pragma once
// The program's eight windows, created once at start-up in a fixed order (the main window
// first) and living until the program ends. The dialogs are children of the main window, so
// they open over it and go with it.

#include <memory>

namespace app {

class MainWindow;
class CheckpointDialog;
class CheckpointListDialog;
class PreviewWindow;
class ItemPropertiesDialog;
class OptionsDialog;
class ExportDialog;
class AboutBox;

class AppWindows {
 public:
  AppWindows();
  ~AppWindows();
  AppWindows(const AppWindows&) = delete;
  AppWindows& operator=(const AppWindows&) = delete;

  std::unique_ptr<MainWindow> Form1;
  CheckpointDialog* frmCP;
  CheckpointListDialog* frmList;
  PreviewWindow* frmPreview;
  ItemPropertiesDialog* frmProp;
  OptionsDialog* frmOptions;
  ExportDialog* Form2;
  AboutBox* FormAbout;
};

}  // namespace app
