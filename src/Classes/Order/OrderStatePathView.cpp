/*
 * Builds the 100-high top block of an order detail in one of three layouts. The first constructor
 * builds the cancel layout for a negative track, or three empty steps that setViewWithModel later
 * fills with pictures and track captions. The second constructor draws a fixed four-step path with
 * its own captions. Members a layout does not build stay null, which show and setViewWithModel
 * allow for.
 */
#include "Classes/Order/OrderStatePathView.h"

#include <array>
#include <optional>

#include "Classes/Settlement/SettlementLooks.h"
#include "Common/ScreenMetrics.h"
#include "Common/UIColorQZCategory.h"

namespace mirevo {
namespace {
constexpr const char* kBackground = "#f9f7f1";
constexpr const char* kCaptionColour = "#463417";

void show(const std::shared_ptr<ui::ImageView>& view, const char* picture) {
  // A null picture clears the image; a null view, left by a layout that did not build it, is
  // skipped.
  if (view) view->setImage(picture ? std::optional(ui::Image::named(picture)) : std::nullopt);
}
}  // namespace

OrderStatePathView::OrderStatePathView(const ui::Rect& frame, int32_t curTrack) : ui::View(frame) {
  setBackgroundColor(hexColor(kBackground));
  if (curTrack < 0) {
    buildCancelLayout(curTrack);
  } else {
    buildSteps();
  }
  // Covers the block's last half point.
  addSubview(SettlementLooks::hairline({0, 99.5, screenWidth(), 0.5}, "o2o_splitline_h"));
}

std::shared_ptr<ui::ImageView> OrderStatePathView::addImage(const ui::Rect& frame) {
  auto view = std::make_shared<ui::ImageView>(frame);
  addSubview(view);
  return view;
}

std::shared_ptr<ui::Label> OrderStatePathView::addCaption(const ui::Rect& frame) {
  auto label = SettlementLooks::label(frame, 12, kCaptionColour, ui::TextAlignment::Center);
  addSubview(label);
  return label;
}

void OrderStatePathView::buildCancelLayout(int32_t curTrack) {
  const double w = screenWidth();
  cancelImgView = addImage({w / 2 - 35, 15, 70, 50});
  cancelImgView->contentMode = ui::ContentMode::ScaleAspectFit;
  submitLabel = addCaption({w / 2 - 70, 70, 140, 20});
  // Any other negative track leaves the picture and the sentence empty.
  switch (curTrack) {
    case OrderInfoModel::kTrackCancelled:
      show(cancelImgView, "order_canceled.png");
      submitLabel->setText("您的订单已取消");
      break;
    case OrderInfoModel::kTrackLocked:
      show(cancelImgView, "order_suoding.png");
      // The locked picture gets its own 46 × 58 frame, still centred.
      cancelImgView->setFrame({w / 2 - 23, 15, 46, 58});
      submitLabel->setText("您的订单已锁定");
      break;
    case OrderInfoModel::kTrackUnknown:
      show(cancelImgView, "order_canceled.png");
      submitLabel->setText("您的订单状态未知");
      break;
    default:
      break;
  }
}

// Each line starts 10 right of the icon before it, each icon 10 right of
// the line, and each caption 15 left of its icon, centred under it.
void OrderStatePathView::buildSteps() {
  // Icons at x 60, 150 and 240, with lines filling the 10-point gaps. Pictures come only from
  // setViewWithModel.
  submitStateImgView = addImage({60, 25, 30, 30});
  submitLabel = addCaption({45, 60, 60, 20});
  lineView1 = addImage({100, 40, 40, 1});
  deliveryImgView = addImage({150, 25, 30, 30});
  deliveryLabel = addCaption({135, 60, 60, 20});
  lineView2 = addImage({190, 40, 40, 1});
  completeImgView = addImage({240, 25, 30, 30});
  completeLabel = addCaption({225, 60, 60, 20});
}

// Unlike the track constructor, this one sets every step's picture and caption itself.
OrderStatePathView::OrderStatePathView(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(hexColor(kBackground));
  struct Step {
    const char* caption;
    const char* picture;
    // Pointers to members let one loop fill the named members of each step.
    std::shared_ptr<ui::ImageView>* icon;
    std::shared_ptr<ui::Label>* label;
    std::shared_ptr<ui::ImageView>* lineAfter;
  };
  // The pay step's line goes into lineView3 and the delivery step's into lineView2, so lineView1
  // and lineView2 keep their places in setViewWithModel.
  const std::array<Step, 4> steps{{
      {"订单提交", "order_submit.png", &submitStateImgView, &submitLabel, &lineView1},
      {"已付款", "order_submit.png", &payStateImgView, &payStateLabel, &lineView3},
      {"制作配送中", "order_transporting.png", &deliveryImgView, &deliveryLabel, &lineView2},
      {"已收货", "order_un-arrival.png", &completeImgView, &completeLabel, nullptr},
  }};
  for (size_t i = 0; i < steps.size(); ++i) {
    // Icons at x 20, 100, 180 and 260; each line runs 50 points from the icon's right edge to the
    // next icon.
    const double x = 20 + 80 * static_cast<double>(i);
    *steps[i].icon = addImage({x, 20, 30, 30});
    show(*steps[i].icon, steps[i].picture);
    *steps[i].label = addCaption({x - 15, 60, 60, 20});
    (*steps[i].label)->setText(steps[i].caption);
    if (steps[i].lineAfter) {
      *steps[i].lineAfter = addImage({x + 30, 35, 50, 1});
      (*steps[i].lineAfter)->setBackgroundColor(ui::Color::rgba(1, 0, 0));
    }
  }
}

void OrderStatePathView::setViewWithModel(const OrderInfoModel& model) {
  // Only the steps layout has a submit image, so a view built with the cancel layout is left
  // unchanged.
  if (model.curTrack < 0 || !submitStateImgView) return;
  struct Pictures {
    const char* line1;
    const char* line2;
    const char* submit;
    const char* delivery;
    const char* complete;
  };
  // Indexed by track 0 to 2. At track 1 the first line is solid, the second dotted, and delivery
  // shows as under way.
  static constexpr std::array<Pictures, 3> kByTrack{{
      {"dot_line.png", "dot_line.png", "order_submit.png", "order_un-transporting.png",
       "order_un-arrival.png"},
      {"timeline.png", "dot_line.png", "order_submit.png", "order_transporting.png",
       "order_un-arrival.png"},
      {"timeline.png", "timeline.png", "order_submit.png", "order_transporting.png",
       "order_arrival.png"},
  }};
  const Pictures none{};
  // Track 3 or higher takes the all-null set, which clears all five images.
  const Pictures& pictures =
      model.curTrack < 3 ? kByTrack[static_cast<size_t>(model.curTrack)] : none;
  show(lineView1, pictures.line1);
  show(lineView2, pictures.line2);
  show(submitStateImgView, pictures.submit);
  show(deliveryImgView, pictures.delivery);
  show(completeImgView, pictures.complete);
  const auto pieces = model.trackPieces();
  const std::array<ui::Label*, 3> captions{submitLabel.get(), deliveryLabel.get(),
                                           completeLabel.get()};
  // The first three pieces go to submit, delivery and complete in that order. Extra pieces are
  // dropped, and a shorter list leaves the later captions as they were.
  for (size_t i = 0; i < captions.size() && i < pieces.size(); ++i) captions[i]->setText(pieces[i]);
}

}  // namespace mirevo
