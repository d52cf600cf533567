/*
 * Builds the product spec section, a folding panel that lists the product's size and colour
 * options as buttons, with the current product's option shown selected. setProductModel rebuilds
 * the buttons from frames given by specLayout and sizes the section to fit them. Choosing another
 * option reports its id to the owning screen through refreshWithWareId, and folding or unfolding
 * asks the screen to lay its sections out again. The section must be made through initWithFrame,
 * which wires the toggle.
 */
#include "Classes/WareInfoB/WareSpecView.h"

#include "Classes/WareInfoB/WareBLooks.h"
#include "Classes/WareInfoB/WareBRules.h"
#include "Classes/WareInfoB/WareSectionOwner.h"
#include "Common/UIColorQZCategory.h"
#include "Common/UIViewQZCategory.h"
#include "platform/ui/ImageView.h"

namespace mirevo {
namespace {

using Geometry = UIViewQZCategory;

size_t countOf(const std::optional<std::vector<std::shared_ptr<ProductSKUModel>>>& options) {
  // An absent option list counts as zero options.
  return options ? options->size() : 0;
}

}  // namespace

std::shared_ptr<WareSpecView> WareSpecView::initWithFrame(const ui::Rect& frame) {
  auto section = std::make_shared<WareSpecView>(frame);
  // The toggle is wired here because the action needs the shared pointer that make_shared has just
  // produced.
  section->btnToggle_->addTarget(section, &WareSpecView::toggleAction, ui::kControlEventTouchUpInside);
  return section;
}

WareSpecView::WareSpecView(const ui::Rect& frame) : QZContentItem(frame) {
  clipsToBounds = true;
  auto background = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 320, 210});
  // The 5-point stretchable caps keep the frame edges intact while the flexible height follows
  // folding.
  background->setImage(ui::Image::named("wareb_newbg.png").stretchable(5, 5));
  background->autoresizingMask = ui::kFlexibleHeight;
  insertSubview(background, 0);

  auto title = WareBLooks::label({9, 13, 180, 20}, ui::Font::systemFont(14), ui::Color::white(0.4));
  title->setText(kTitle);
  addSubview(title);

  btnToggle_ = std::make_shared<ui::Button>(ui::Rect{275, 10, 33, 33});
  btnToggle_->setImage(ui::Image::named(kUnfolded));
  addSubview(btnToggle_);

  auto line = std::make_shared<ui::View>(ui::Rect{10, 46, 300, 0.5});
  line->setBackgroundColor(ui::Color::rgb255(239, 239, 239));
  addSubview(line);

  auto variantCaption =
      WareBLooks::label({9, 57, 80, 20}, ui::Font::systemFont(12), hexColor("#444a4d"), true);
  variantCaption->setText("规格：");
  addSubview(variantCaption);

  contentView_ = std::make_shared<ui::View>(ui::Rect{0, kContentTop, 320, 100});
  addSubview(contentView_);
}

void WareSpecView::setProductModel(const std::shared_ptr<ProductModel>& model) {
  // The old buttons are cleared first so that a repeated call does not stack options; the list is
  // copied because removal changes it.
  for (const auto& subview : std::vector(contentView_->subviews())) subview->removeFromSuperview();
  // The model is stored before addOptions runs, because addOptions compares each option with
  // productModel_->wareId.
  productModel_ = model;
  // A null model lays out zero options, so the content is sized by specLayout(0, 0) and holds no
  // buttons.
  const auto layout = model ? specLayout(countOf(model->skuSize), countOf(model->skuColor)) : specLayout(0, 0);
  if (model) {
    addOptions(model->skuSize, layout.sizes);
    addOptions(model->skuColor, layout.colours);
  }
  Geometry::setHeight(*contentView_, layout.contentHeight);
  Geometry::setHeight(*this, layout.contentHeight + kContentTop);
}

void WareSpecView::addOptions(const std::optional<std::vector<std::shared_ptr<ProductSKUModel>>>& options,
                              const std::vector<ui::Rect>& frames) {
  if (!options) return;
  // The loop stops at the shorter of options and frames, so options without a frame are not shown.
  for (size_t i = 0; i < options->size() && i < frames.size(); ++i) {
    const auto& option = (*options)[i];
    auto button = std::make_shared<BSKUButton>(frames[i]);
    button->wareId = option->skuId;
    button->setBackgroundImage(ui::Image::named("ware-class-else"), ui::kControlStateNormal);
    // Highlighted, selected and both together share the selected image, so a pressed button and a
    // chosen button look alike.
    for (unsigned state : {unsigned{ui::kControlStateHighlighted}, unsigned{ui::kControlStateSelected},
                           unsigned{ui::kControlStateSelected | ui::kControlStateHighlighted}}) {
      button->setBackgroundImage(ui::Image::named("ware-class-selected"), state);
    }
    button->setTitle(option->size);
    button->titleLabel()->setFont(ui::Font::systemFont(13));
    button->setTitleColor(ui::Color::white(0.2));
    // The option of the product on show starts selected and gets no action, so tapping it sends no
    // refresh. An option without a skuId is never preselected.
    if (option->skuId && option->skuId == productModel_->wareId) {
      button->setSelected(true);
    } else {
      button->addTarget(self<WareSpecView>(), &WareSpecView::selSpecAction, ui::kControlEventTouchUpInside);
    }
    contentView_->addSubview(button);
  }
}

void WareSpecView::selSpecAction(BSKUButton& tapped) {
  // Every button is cleared, the preselected one included, before the tapped one is marked.
  for (const auto& subview : contentView_->subviews()) {
    if (auto button = std::dynamic_pointer_cast<ui::Button>(subview)) button->setSelected(false);
  }
  tapped.setSelected(true);
  // A missing skuId is passed on as empty text.
  if (auto owner = WareSectionOwner::of(*this)) owner->refreshWithWareId(tapped.wareId.value_or(""));
}

void WareSpecView::toggleAction() {
  // Any height over 60 counts as unfolded. Unfolding restores the content height plus kContentTop,
  // the same height setProductModel gives.
  if (height() > 60) {
    Geometry::setHeight(*this, kFoldedHeight);
    btnToggle_->setImage(ui::Image::named(kFolded));
  } else {
    Geometry::setHeight(*this, contentView_->height() + kContentTop);
    btnToggle_->setImage(ui::Image::named(kUnfolded));
  }
  // The owner must reflow the sections below, because this section's height has just changed.
  if (auto owner = WareSectionOwner::of(*this)) owner->resetSubViewsHeight();
}

}  // namespace mirevo
