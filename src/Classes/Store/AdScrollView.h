#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sys/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"

namespace mirevo {

// A looping banner over any number of images with only three pages: the
// scroll view is three pages wide and the centre page is the one on show.
// After each move to the left or right page the three pages are refilled
// with the previous, current and next image and the view jumps back to the
// centre, so the images seem to go round without end. With two or more
// images it moves on by itself every 3 seconds; a swipe postpones the next
// move. The move timer holds the carousel weakly, runs only while the
// carousel is in a window and stops when it is destroyed. Main thread only.
class AdScrollView : public ui::ScrollView {
 public:
  static constexpr double kMoveInterval = 3.0;
  static constexpr double kRecentreDelay = 0.4;
  static constexpr double kPageControlDelay = 0.1;
  // Images from addresses; any other type names application images.
  static constexpr int32_t kImageTypeUrl = 2;
  static constexpr const char* kPlaceholder = "store_banner.png";

  AdScrollView(const ui::Rect& frame, int32_t imageType);
  ~AdScrollView() override;

  int32_t imageType() const { return imageType_; }
  void setImageType(int32_t type) { imageType_ = type; }

  const std::vector<std::string>& imageUrlArray() const { return imageUrlArray_; }
  void setImageUrlArray(std::vector<std::string> urls);
  const std::vector<std::string>& imageNameArray() const { return imageNameArray_; }
  void setImageNameArray(std::vector<std::string> names);

  // Style 0 shows no titles; 1 left-aligned, 2 centred, any other right-aligned.
  const std::vector<std::string>& adTitleArray() const { return adTitleArray_; }
  void setAdTitleArray(std::vector<std::string> titles, int32_t style);
  // Style 0 shows no dots; 1 bottom left, 2 bottom centre, any other bottom
  // right. The dots go on the superview a moment later, in its coordinates.
  void setPageControlShowStyle(int32_t style);

  const std::shared_ptr<ui::PageControl>& pageControl() const { return pageControl_; }
  const std::shared_ptr<ui::ImageView>& leftImageView() const { return leftImageView_; }
  const std::shared_ptr<ui::ImageView>& centerImageView() const { return centerImageView_; }
  const std::shared_ptr<ui::ImageView>& rightImageView() const { return rightImageView_; }
  // The title labels, when titles are shown.
  const std::shared_ptr<ui::Label>& leftTitleLabel() const { return leftTitleLabel_; }
  const std::shared_ptr<ui::Label>& centerTitleLabel() const { return centerTitleLabel_; }
  const std::shared_ptr<ui::Label>& rightTitleLabel() const { return rightTitleLabel_; }

  // The image on the centre page after the last re-centring.
  int64_t currentImageIndex() const { return index_; }
  bool isMoveTimerRunning() const { return moveTimer_ != nullptr; }

  // One tick of the move timer: slide to the right page, re-centre soon after.
  void moveToNextImage();
  // Refills the pages when the view rests on an edge page.
  void recentre();

  void willMoveToWindow(ui::Window* newWindow) override;
  void describeState(std::vector<std::string>& out) const override;

 private:
  class Listener;

  const std::vector<std::string>& activeImages() const;
  void setImages(std::vector<std::string>& target, std::vector<std::string> images, bool fromUrls);
  // An address through the image cache (with the banner placeholder when
  // asked), or an application image by name.
  static void loadPage(ui::ImageView& page, const std::string& image, bool fromUrl, bool withPlaceholder);
  void showTitle(const std::shared_ptr<ui::Label>& label, size_t image) const;
  std::shared_ptr<ui::Label> makeTitleLabel(ui::ImageView& page, ui::TextAlignment alignment) const;
  void startMoveTimer();
  void stopMoveTimer();

  int32_t imageType_;
  std::vector<std::string> imageUrlArray_;
  std::vector<std::string> imageNameArray_;
  std::vector<std::string> adTitleArray_;
  std::shared_ptr<ui::ImageView> leftImageView_;
  std::shared_ptr<ui::ImageView> centerImageView_;
  std::shared_ptr<ui::ImageView> rightImageView_;
  std::shared_ptr<ui::Label> leftTitleLabel_;
  std::shared_ptr<ui::Label> centerTitleLabel_;
  std::shared_ptr<ui::Label> rightTitleLabel_;
  std::shared_ptr<ui::PageControl> pageControl_;
  std::shared_ptr<sys::Timer> moveTimer_;
  bool timerMove_ = false;
  // Each carousel counts its own images; the centre page starts on image 1.
  int64_t index_ = 1;
  std::shared_ptr<Listener> listener_;
};

}  // namespace mirevo
