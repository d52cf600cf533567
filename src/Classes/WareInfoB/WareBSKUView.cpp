/*
 * Builds the service section: a stretchable background, a fixed title and divider, a wrapping
 * service label, and a bottom block holding the freight note and the one-hour tag and note, which
 * start hidden. setModel fits the service label and moves the bottom block under it. It shows the
 * one-hour pair only for one-hour products, then sets the section's own height. Finally it asks
 * its owner, when one is found, to reload the section heights.
 */
#include "Classes/WareInfoB/WareBSKUView.h"

#include "Classes/WareInfoB/WareBLooks.h"
#include "Classes/WareInfoB/WareSectionOwner.h"
#include "Common/CommonUtilityTable.h"
#include "Common/UIViewQZCategory.h"
#include "platform/ui/ImageView.h"

namespace mirevo {
namespace {

using Geometry = UIViewQZCategory;

constexpr double kLineTop = 46;
constexpr double kLineHeight = 0.5;

}  // namespace

WareBSKUView::WareBSKUView(const ui::Rect& frame) : QZContentItem(frame) {
  auto background = std::make_shared<ui::ImageView>(ui::Rect{0, 0, frame.width(), frame.height()});
  background->setImage(ui::Image::named("wareb_newbg.png").stretchable(5, 5));
  // The background stretches with the section as setModel changes the section's height.
  background->autoresizingMask = ui::kFlexibleHeight;
  addSubview(background);

  auto title = WareBLooks::label({9, 13, 180, 20}, ui::Font::systemFont(14), ui::Color::white(0.4));
  title->setText(kTitle);
  addSubview(title);

  auto line = std::make_shared<ui::View>(ui::Rect{10, kLineTop, 300, kLineHeight});
  line->setBackgroundColor(ui::Color::rgb255(239, 239, 239));
  addSubview(line);

  lblService_ = WareBLooks::label({10, kLineTop + kLineHeight + 12, 300, 20}, ui::Font::systemFont(12),
                                  ui::Color::white(0.4));
  lblService_->setNumberOfLines(0);
  addSubview(lblService_);

  // A starting top only; setModel moves the block under the fitted service text.
  bottomView_ = std::make_shared<ui::View>(ui::Rect{0, lblService_->bottom(), frame.width(), 50});
  addSubview(bottomView_);
  lblNormalFreight_ = WareBLooks::label({10, 10, 300, 20}, ui::Font::systemFont(12), ui::Color::white(0.4));
  bottomView_->addSubview(lblNormalFreight_);
  lblOneHourTag_ = WareBLooks::label({10, 40, 54, 20}, ui::Font::systemFont(12), ui::Color::whiteColor());
  lblOneHourTag_->setTextAlignment(ui::TextAlignment::Center);
  // The tag gets its look from a pattern image used as its background colour.
  lblOneHourTag_->setBackgroundColor(ui::Color::withPatternImage(ui::Image::named("ware-1h-arrive")));
  lblOneHourTag_->setText(kOneHourTag);
  lblOneHourTag_->setHidden(true);
  bottomView_->addSubview(lblOneHourTag_);
  lblOneHourDes_ = WareBLooks::label({lblOneHourTag_->right() + 5, 40, 239, 20}, ui::Font::systemFont(12),
                                     ui::Color::rgb255(244, 61, 64));
  lblOneHourDes_->setHidden(true);
  bottomView_->addSubview(lblOneHourDes_);
}

std::string WareBSKUView::oneHourText(const Json& oneHourFreight) {
  // Extra freight that is missing, not a text or empty gives the plain one-hour text.
  if (!commonUtilityTable.isNonEmptyString(oneHourFreight)) return kOneHour;
  return "支持1小时达，店铺单笔运费增加￥" + oneHourFreight.get<std::string>() + "元";
}

void WareBSKUView::setModel(const ProductModel& model) {
  lblService_->setText(model.service.value_or(""));
  Geometry::setHeight(*lblService_, WareBLooks::fittingHeight(*lblService_));
  Geometry::setTop(*bottomView_, lblService_->bottom());
  lblNormalFreight_->setText(model.normalFreightTip.value_or(""));
  lblOneHourTag_->setHidden(!model.isOneHour);
  lblOneHourDes_->setHidden(!model.isOneHour);
  if (model.isOneHour) lblOneHourDes_->setText(oneHourText(model.oneHourFreight));
  // 75 points leave room for the one-hour row at 40 to 60; without that row, 40 points end 10
  // below the freight note.
  Geometry::setHeight(*bottomView_, model.isOneHour ? 75 : 40);
  Geometry::setHeight(*this, bottomView_->bottom());
  // The owner's reload picks up the new height; without an owner, only this section's own height
  // changes.
  if (auto owner = WareSectionOwner::of(*this)) owner->resetSubViewsHeight();
}

}  // namespace mirevo
