/*
 * Draws a four-dot progress line for an order list row. The constructor lays out dots, joining
 * lines, captions and a hidden tips label. setViewWithModel picks dot and line pictures from
 * curTrack, takes captions from trackPieces, and shows either the progress line or the tips text
 * for a negative track.
 */
#include "Classes/Order/OrderStateLineView.h"

#include <optional>

#include "Classes/Settlement/SettlementLooks.h"
#include "Common/UIColorQZCategory.h"

namespace mirevo {
namespace {
constexpr const char* kColour = "#8b3952";
constexpr const char* kPassed = "timeline_dot01.png";
constexpr const char* kUnderWay = "timeline_dot02.png";
constexpr const char* kToCome = "timeline_dot03.png";
constexpr const char* kSolid = "timeline.png";
constexpr const char* kDotted = "dot_line.png";

// Dots at x 20, 80, 140 and 200.
double dotX(size_t i) { return 20 + 60 * static_cast<double>(i); }

std::shared_ptr<ui::Label> caption(const ui::Rect& frame, ui::TextAlignment alignment) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setBackgroundColor(ui::Color::clearColor());
  label->setFont(ui::Font::boldSystemFont(12));
  label->setTextColor(hexColor(kColour));
  label->setTextAlignment(alignment);
  return label;
}
}  // namespace

// Each line starts 10 right of the dot before it, each dot 10 right of the
// line, and each caption 15 left of its dot, centred under it.
OrderStateLineView::OrderStateLineView(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::whiteColor());
  for (size_t i = 0; i < 4; ++i) {
    stateImgViews[i] = std::make_shared<ui::ImageView>(ui::Rect{dotX(i), 6, 10, 10});
    addSubview(stateImgViews[i]);
    stateLabels[i] = caption({dotX(i) - 15, 20, 40, 15}, ui::TextAlignment::Center);
    addSubview(stateLabels[i]);
    if (i < 3) {
      lineViews[i] = std::make_shared<ui::ImageView>(ui::Rect{dotX(i) + 20, 10, 30, 1});
      addSubview(lineViews[i]);
    }
  }
  // Sits across the dot row, hidden until a negative track shows it.
  tipsLabel = caption({6, 17, 130, 20}, ui::TextAlignment::Left);
  tipsLabel->setHidden(true);
  addSubview(tipsLabel);
}

std::string OrderStateLineView::tipsText(const OrderInfoModel& model) {
  switch (model.curTrack) {
    case OrderInfoModel::kTrackCancelled:
      // Only an online-paid cancelled order shows the server's state name; any other payment type
      // shows the fixed cancelled text.
      return model.paymentType == OrderInfoModel::kPaymentOnline
                 ? "订单状态: " + model.orderStateName
                 : "订单状态: 已取消";
    case OrderInfoModel::kTrackLocked:
      return "订单状态: 已锁定";
    case OrderInfoModel::kTrackUnknown:
      return "订单状态: 未知";
    default:
      // Reached for any track of 0 or above, which setViewWithModel never asks for.
      return "";
  }
}

void OrderStateLineView::setViewWithModel(const OrderInfoModel& model) {
  const int32_t track = model.curTrack;
  const auto pieces = model.trackPieces();
  const bool inProgress = track >= 0;
  tipsLabel->setHidden(inProgress);
  tipsLabel->setText(inProgress ? "" : tipsText(model));
  for (size_t i = 0; i < 4; ++i) {
    std::optional<ui::Image> dot;
    // Pictures exist only for tracks 0 to 3. Track 1 marks dot 0 passed, dot 1 under way and dots
    // 2 and 3 to come.
    if (track >= 0 && track <= 3) {
      const auto step = static_cast<int32_t>(i);
      dot = ui::Image::named(step < track ? kPassed : step == track ? kUnderWay : kToCome);
    }
    const bool underWay = static_cast<int32_t>(i) == track;
    stateImgViews[i]->setImage(dot);
    // The current dot grows from 10 to 12 and moves up one point, so its vertical centre stays at
    // 11.
    stateImgViews[i]->setFrame(underWay ? ui::Rect{dotX(i), 5, 12, 12}
                                        : ui::Rect{dotX(i), 6, 10, 10});
    // A track list with fewer pieces leaves the later captions blank.
    stateLabels[i]->setText(inProgress && i < pieces.size() ? pieces[i] : "");
    stateImgViews[i]->setHidden(!inProgress);
    stateLabels[i]->setHidden(!inProgress);
    if (i < 3) {
      std::optional<ui::Image> line;
      if (track >= 0 && track <= 3)
        line = ui::Image::named(static_cast<int32_t>(i) < track ? kSolid : kDotted);
      lineViews[i]->setImage(line);
      lineViews[i]->setHidden(!inProgress);
    }
  }
  // Step 4 and the line leading to it only for a four-step list.
  if (inProgress && pieces.size() <= 3) {
    stateImgViews[3]->setHidden(true);
    stateLabels[3]->setHidden(true);
    lineViews[2]->setHidden(true);
  }
}

}  // namespace mirevo
