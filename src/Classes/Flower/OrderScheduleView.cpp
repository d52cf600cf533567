/*
 * Draws an order's progress track. With a non-negative `curTrack` it shows one icon, name and
 * connecting line per track step, each icon and line looking reached or not from `stepLooks`. With
 * a negative `curTrack` it shows one centred state picture and text chosen by `endLook`. Each
 * `setViewWithModel` call removes every subview and empties the stored arrays first, so redrawing
 * never stacks old pieces.
 */
#include "Classes/Flower/OrderScheduleView.h"

#include <array>

#include "Classes/Settlement/SettlementLooks.h"

namespace mirevo {
namespace {
// Indexed by step; the two arrays pair up, and only the first four steps can get an icon.
constexpr std::array<const char*, 4> kNotReached{"order_submit", "order_un_pay", "order_un-transporting",
                                                 "order_un-arrival"};
constexpr std::array<const char*, 4> kReached{"order_submit", "order_pay", "order_transporting",
                                              "order_arrival"};
constexpr double kIcon = 32;

std::shared_ptr<ui::ImageView> stepPicture(const ui::Rect& frame, const std::string& name) {
  auto view = std::make_shared<ui::ImageView>(frame);
  // An empty name leaves the view without an image, which is how steps past the fourth and
  // unmatched end states are drawn.
  if (!name.empty()) view->setImage(ui::Image::named(name));
  return view;
}
}  // namespace

std::vector<OrderScheduleView::StepLook> OrderScheduleView::stepLooks(size_t stepCount, int32_t curTrack) {
  std::vector<StepLook> looks;
  for (size_t i = 0; i < stepCount; ++i) {
    // Step i counts as reached up to and including `curTrack`, and its following line as passed
    // only before it. With 4 steps and `curTrack` 1: icons order_submit, order_pay,
    // order_un-transporting, order_un-arrival; lines timeline.png, dot_line.png, dot_line.png, and
    // none after the last.
    const bool reached = curTrack >= 0 && i <= static_cast<size_t>(curTrack);
    const bool passed = curTrack >= 0 && i < static_cast<size_t>(curTrack);
    StepLook look;
    if (i < kReached.size()) look.image = reached ? kReached[i] : kNotReached[i];
    if (i + 1 < stepCount) look.line = passed ? "timeline.png" : "dot_line.png";
    looks.push_back(std::move(look));
  }
  return looks;
}

OrderScheduleView::EndLook OrderScheduleView::endLook(int32_t curTrack) {
  switch (curTrack) {
    case OrderInfoModel::kTrackCancelled:
      return {"order_canceled.png", "您的订单已取消"};
    case OrderInfoModel::kTrackLocked:
      return {"order_suoding.png", "您的订单已锁定"};
    case OrderInfoModel::kTrackUnknown:
      return {"order_canceled.png", "您的订单状态未知"};
    // Any other value gives an empty look: no picture and empty text.
    default:
      return {};
  }
}

OrderScheduleView::OrderScheduleView(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::whiteColor());
}

void OrderScheduleView::setViewWithModel(const OrderInfoModel& model) {
  // Iterates over a copy because removing a subview changes the live list.
  for (const auto& subview : std::vector(subviews())) subview->removeFromSuperview();
  stepImages.clear();
  stepLabels.clear();
  lines.clear();
  stateImage.reset();
  stateLabel.reset();
  if (model.curTrack >= 0) {
    drawSteps(model.trackPieces(), model.curTrack);
  } else {
    drawEnd(model.curTrack);
  }
}

void OrderScheduleView::drawSteps(const std::vector<std::string>& names, int32_t curTrack) {
  if (names.empty()) return;
  const double w = width();
  // Steps share 80% of the width starting at 15%; at width 320 with 4 steps the pitch is 64, so
  // icons sit at x 48, 112, 176, 240.
  const double pitch = 0.8 * w / static_cast<double>(names.size());
  const auto looks = stepLooks(names.size(), curTrack);
  for (size_t i = 0; i < names.size(); ++i) {
    const ui::Rect icon{0.15 * w + static_cast<double>(i) * pitch, height() / 2 - 15, kIcon, kIcon};
    stepImages.push_back(stepPicture(icon, looks[i].image));
    addSubview(stepImages.back());
    auto label = SettlementLooks::label({icon.minX() - 16, icon.maxY() + 5, 60, 20}, 12, "#8b3952",
                                        ui::TextAlignment::Center);
    label->setText(names[i]);
    stepLabels.push_back(label);
    addSubview(label);
    if (i + 1 < names.size()) {
      lines.push_back(
          stepPicture({icon.maxX() + 5, icon.minY() + 16, pitch - 42, 1}, looks[i].line));
      addSubview(lines.back());
    }
  }
}

void OrderScheduleView::drawEnd(int32_t curTrack) {
  const EndLook look = endLook(curTrack);
  // A 70×50 picture centred in the view, with the text in a 140-wide label 5 below it.
  stateImage = stepPicture({width() / 2 - 35, height() / 2 - 25, 70, 50}, look.image);
  addSubview(stateImage);
  stateLabel = SettlementLooks::label({width() / 2 - 70, stateImage->frame().maxY() + 5, 140, 20}, 12, "#463417",
                                      ui::TextAlignment::Center);
  stateLabel->setText(look.text);
  addSubview(stateLabel);
}

}  // namespace mirevo
