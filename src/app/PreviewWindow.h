#pragma once
// The print preview window (TfrmPreview): the page indicator, the zoom box and the paging
// buttons above the preview control, which shows the main window's print object.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace richdoc {
class TRVPrintPreview;
}

namespace app {

class PreviewWindow : public QDialog {  // TfrmPreview
 public:
  explicit PreviewWindow(QWidget* parent);

  QWidget* Panel1;
  QLabel* Label1;
  QComboBox* cmb;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button3;
  QPushButton* Button4;
  richdoc::TRVPrintPreview* rvpp;

  // The paging buttons: move, then show "N of M".
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  // Applies the zoom box's text: "Page width", "Full page" or a percentage from 10 to 500
  // (with or without "%"); anything else is refused with a message and changes nothing.
  void cmbExit();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowPageNo();
  void rvppZoomChanged();

  bool applyingZoom_ = false;  // the refusal's message box takes the focus from the box
};

}  // namespace app
