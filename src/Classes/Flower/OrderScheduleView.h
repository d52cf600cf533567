#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Order/OrderInfoModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mirevo {

// The flower order's progress: one step per entry of the order's track
// list with its picture, caption and the line to the next step; for a
// cancelled, locked or unknown order one picture and one sentence.
class OrderScheduleView : public ui::View {
 public:
  static constexpr double kHeight = 100;

  // The pictures of one step and of the line after it (none after the
  // last step). Pictures exist for four steps; a later step has none.
  struct StepLook {
    std::string image;
    std::string line;
  };
  static std::vector<StepLook> stepLooks(size_t stepCount, int32_t curTrack);
  // The end state of a negative track: picture and sentence, both empty
  // for a value the server does not define.
  struct EndLook {
    std::string image;
    std::string text;
  };
  static EndLook endLook(int32_t curTrack);

  explicit OrderScheduleView(const ui::Rect& frame = {});

  // Draws the steps or the end state into the current frame.
  void setViewWithModel(const OrderInfoModel& model);

  std::vector<std::shared_ptr<ui::ImageView>> stepImages;
  std::vector<std::shared_ptr<ui::Label>> stepLabels;
  std::vector<std::shared_ptr<ui::ImageView>> lines;
  std::shared_ptr<ui::ImageView> stateImage;
  std::shared_ptr<ui::Label> stateLabel;

 private:
  void drawSteps(const std::vector<std::string>& names, int32_t curTrack);
  void drawEnd(int32_t curTrack);
};

}  // namespace mirevo
