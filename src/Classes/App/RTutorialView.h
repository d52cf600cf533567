#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"

namespace mirevo {

class RTutorialView;

// The tutorial's delegate; both operations are optional.
class RTutorial {
 public:
  virtual ~RTutorial() = default;
  virtual void tutorialView(RTutorialView& view, unsigned pageIndex) {
    (void)view;
    (void)pageIndex;
  }
  virtual void tutorialDidFinish(RTutorialView& view) { (void)view; }
};

// The page a horizontal offset shows: offset ÷ page width, taken in single
// precision and rounded half away from zero (1.5 pages shows page 2).
long tutorialPageForOffset(double offset, double pageWidth);

// The swipe tutorial: one picture per page over a wide background that
// follows the pages more slowly, a page indicator and a start button that
// shows on the last page only.
class RTutorialView : public ui::View, public ui::ScrollViewDelegate {
 public:
  static std::shared_ptr<RTutorialView> make(const ui::Rect& frame);
  explicit RTutorialView(const ui::Rect& frame);

  const std::vector<std::string>& learningImageNames() const { return learningImageNames_; }
  // Also starts the pages anew.
  void setLearningImageNames(std::vector<std::string> names);
  const std::optional<ui::Image>& backgroundImage() const { return backgroundImage_; }
  void setBackgroundImage(const ui::Image& image);

  std::weak_ptr<RTutorial> tutorialDelegate;
  std::shared_ptr<ui::ScrollView> backgroundScrollView;
  std::shared_ptr<ui::ImageView> backgroundImageView;
  std::shared_ptr<ui::ScrollView> pagesScrollView;
  std::vector<std::shared_ptr<ui::ImageView>> learningPages;
  std::shared_ptr<ui::Button> doneButton;
  std::shared_ptr<ui::PageControl> pageControl;
  std::shared_ptr<ui::ImageView> hourImageView;

  void setup();
  void layoutSubviews() override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void didPageTo(long page);
  void tutorialDone();
  // Slides the badge in; nothing calls it.
  void showHourImage();

 private:
  void centerPageControl();
  std::vector<std::string> learningImageNames_;
  std::optional<ui::Image> backgroundImage_;
  long previousPage_ = 0;
};

}  // namespace mirevo
