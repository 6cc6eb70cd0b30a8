#pragma once
// The preview control: one page of a print object on a grey desk, at a zoom, with the
// margins drawn as a dotted frame. The page is centred when it is smaller than the window
// and scrolls when it is larger.
//
// Zoom: ZoomPercent is the page's size against its size at 96 pixels per inch (100 % shows
// the page as large as the editor shows the text). In rvzmPageWidth and rvzmFullPage the
// percentage follows the window's size; SetZoom switches to rvzmCustom. OnZoomChanged runs
// after every SetZoom and SetZoomMode and whenever a resize changes the percentage.

#include <QAbstractScrollArea>
#include <functional>

namespace richdoc {

class TRVPrint;

enum TRVZoomMode { rvzmFullPage, rvzmPageWidth, rvzmCustom };

class TRVPrintPreview : public QAbstractScrollArea {
 public:
  explicit TRVPrintPreview(QWidget* parent = nullptr);

  // The print object whose pages are shown (not owned); setting it shows page 1.
  void SetRVPrint(const TRVPrint* print);
  const TRVPrint* RVPrint() const { return print_; }

  // ---- paging (each keeps PageNo within 1 … page count) ----
  void First();
  void Prev();
  void Next();
  void Last();
  void SetPageNo(int pageNo);
  int PageNo() const { return pageNo_; }

  // ---- zoom ----
  void SetZoom(int percent);
  void SetZoomMode(TRVZoomMode mode);
  int ZoomPercent() const { return zoomPercent_; }
  TRVZoomMode ZoomMode() const { return zoomMode_; }
  std::function<void()> OnZoomChanged;

  // Frame, gaps and shadow around the page, in window pixels.
  static constexpr int kDeskMargin = 10;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  // The page's size on screen at the current zoom.
  QSize PageOnScreen() const;
  // The percentage the page-width and full-page modes give for the current window size.
  int FittingPercent(TRVZoomMode mode) const;
  void ApplyZoom(int percent, bool notify);
  void UpdateScrollBars();

  const TRVPrint* print_ = nullptr;
  int pageNo_ = 1;
  int zoomPercent_ = 100;
  TRVZoomMode zoomMode_ = rvzmFullPage;
};

}  // namespace richdoc
