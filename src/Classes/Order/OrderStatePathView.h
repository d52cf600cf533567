#pragma once

#include <cstdint>
#include <memory>

#include "Classes/Order/OrderInfoModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mirevo {

// The top block of an order detail, 100 points high: for an order in
// progress three steps (submitted, delivering, completed) with their
// captions from the track list; for a cancelled, locked or unknown order
// one picture and one sentence. Members a layout does not make stay null.
class OrderStatePathView : public ui::View {
 public:
  static constexpr double kHeight = 100;

  // The cancel layout for a negative track, else the three steps.
  OrderStatePathView(const ui::Rect& frame, int32_t curTrack);
  // The fixed four-step drawing, which takes no order.
  explicit OrderStatePathView(const ui::Rect& frame);

  // Step images and captions; a negative track changes nothing.
  void setViewWithModel(const OrderInfoModel& model);

  std::shared_ptr<ui::ImageView> submitStateImgView;
  std::shared_ptr<ui::Label> submitLabel;
  std::shared_ptr<ui::ImageView> lineView1;
  std::shared_ptr<ui::ImageView> payStateImgView;
  std::shared_ptr<ui::Label> payStateLabel;
  std::shared_ptr<ui::ImageView> lineView3;
  std::shared_ptr<ui::ImageView> deliveryImgView;
  std::shared_ptr<ui::Label> deliveryLabel;
  std::shared_ptr<ui::ImageView> lineView2;
  std::shared_ptr<ui::ImageView> completeImgView;
  std::shared_ptr<ui::Label> completeLabel;
  std::shared_ptr<ui::ImageView> cancelImgView;

 private:
  void buildCancelLayout(int32_t curTrack);
  void buildSteps();
  std::shared_ptr<ui::ImageView> addImage(const ui::Rect& frame);
  std::shared_ptr<ui::Label> addCaption(const ui::Rect& frame);
};

}  // namespace mirevo
