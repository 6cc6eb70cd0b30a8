#pragma once
// A list of equally sized images that bullets and hot spots refer to by index.

#include <QImage>
#include <vector>

namespace richdoc {

class TRVImageList {
 public:
  TRVImageList(int width, int height) : width_(width), height_(height) {}
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Count() const { return static_cast<int>(images_.size()); }
  void Add(QImage image) { images_.push_back(std::move(image)); }
  // A null image for an index outside the list.
  const QImage& Image(int index) const;

  // The program's list "il": seven 23 x 23 images; 0 to 2 are bullets (round, square,
  // arrow), 3 and 4 hot spots, 5 and 6 the hot (hovered) looks of 3 and 4.
  static const TRVImageList& Default();

 private:
  int width_;
  int height_;
  std::vector<QImage> images_;
};

}  // namespace richdoc
