/*
 * Runs the gift-card chooser page. viewDidLoad builds the bar, routes every network reply to
 * handleReply, makes the controller and asks for the card list. An accepted reply's "result" goes
 * through refreshByDic, which rebuilds giftItems_ and the tiles side by side in the same order and
 * sums the bar's total. A tile tap flips its box and sends a use or cancel request whose reply
 * rebuilds everything the same way. Leaving the page refreshes an assets page now on top of the
 * stack.
 */
#include "Classes/Settlement/CouponGiftVC.h"

#include "Classes/App/UIViewControllerBarItem.h"
#include "Classes/Settlement/MyQzAssetsVC.h"
#include "Classes/Settlement/OrderConfirmLooks.h"
#include "Classes/Settlement/OrderConfirmRequests.h"
#include "Classes/Settlement/SettlementLooks.h"
#include "Common/CommonUtilityTable.h"
#include "Common/NetworkCommon/NetworkAPI.h"
#include "Common/UIColorQZCategory.h"
#include "Common/WaitDialog.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace mirevo {

// Empty by default, so the sample card has an empty key unless a test sets one.
const sys::Setting kGiftCardTestKey{"GIFT_CARD_TEST_KEY", ""};

CouponGiftVC::~CouponGiftVC() {
  // Detaches the page from its controller so replies still in flight find no delegate once the
  // page is gone.
  if (network_) network_->delegate.reset();
}

void CouponGiftVC::viewDidLoad() {
  OrderSubViewController::viewDidLoad();
  view()->setBackgroundColor(hexColor("#eaeaea"));
  UIViewControllerBarItem::createBackBarItemWithTitle(*this, kTitle);
  // A reloaded view starts with no cards until the list reply arrives.
  giftItems_.clear();
  contentView_->setFrame(view()->bounds());
  contentView_->autoresizingMask = ui::kFlexibleHeight | ui::kFlexibleBottomMargin;
  contentView_->setHeadMargin(0);
  contentView_->alwaysScrollable = true;
  buildBar();
  // The reply callback captures only a weak pointer, so the stored callback does not keep the page
  // alive.
  const auto me = self<CouponGiftVC>();
  didFinishResponse = [weak = std::weak_ptr<CouponGiftVC>(me)](NetworkController&, const std::shared_ptr<QZRequestSetup>&,
                                                               const std::optional<Json>& components,
                                                               const std::optional<NetworkControllerError>&) {
    // Every reply, list or apply or cancel, takes this one path; the error argument is ignored and
    // a missing body counts as failure.
    if (auto page = weak.lock()) page->handleReply(components);
  };
  network_ = NetworkController::initWithDelegate(std::static_pointer_cast<NetworkControllerDelegate>(me));
  fetchGifts();
}

void CouponGiftVC::buildBar() {
  // At the foot of the view, wherever the bars leave it.
  auto bar = std::make_shared<ui::View>(ui::Rect{0, view()->height() - kBarHeight, OrderConfirmLooks::kWidth, kBarHeight});
  bar->autoresizingMask = ui::kFlexibleTopMargin;
  bar->setBackgroundColor(ui::Color::withPatternImage(ui::Image::named("com_fixedbar_bg")));
  auto caption = SettlementLooks::label({10, 16, 66, 20}, 13, "#000000");
  caption->setFont(ui::Font::boldSystemFont(13));
  caption->setText("共抵金额：");
  bar->addSubview(caption);
  lblTotalDiscount_ = std::make_shared<QZPriceLabel>(ui::Rect{72, 15, 100, 20});
  lblTotalDiscount_->setFont(ui::Font::named("Helvetica Neue Condensed", 18));
  lblTotalDiscount_->setTextColor(hexColor("#db2929"));
  lblTotalDiscount_->setBackgroundColor(ui::Color::clearColor());
  // Shows zero until the first accepted reply sets the real total.
  OrderConfirmLooks::showAmount(*lblTotalDiscount_, "0.00");
  bar->addSubview(lblTotalDiscount_);
  auto commit = ui::Button::buttonWithType(ui::ButtonType::Custom);
  commit->setFrame({190, 8, 124, 36});
  commit->setTitle(std::string("确定"));
  commit->setTitleColor(ui::Color::whiteColor());
  commit->titleLabel()->setFont(ui::Font::boldSystemFont(15));
  commit->setBackgroundImage(ui::Image::named("settlement_fixedbar_button_submit_default"));
  commit->setBackgroundImage(ui::Image::named("settlement_fixedbar_button_submit_pressed"), ui::kControlStateHighlighted);
  commit->addAction(
      [weak = weakSelf<CouponGiftVC>()](ui::Control&) {
        if (auto page = weak.lock()) page->commitAction();
      },
      ui::kControlEventTouchUpInside);
  bar->addSubview(commit);
  view()->addSubview(bar);
}

void CouponGiftVC::fetchGifts() {
  // The list request puts the pin in the additional field, while use and cancel put it in the
  // body.
  send(OrderConfirmRequests::make("order/getGiftCardList", Json::object(),
                                  OrderConfirmRequests::PinPlace::AdditionalField));
}

void CouponGiftVC::send(const std::shared_ptr<RequestSetupModel>& setup) {
  if (!setup || !network_) return;
  setup->waitDailog(true, true);
  // A change still under way drops the first start; the cancel then clears
  // the way for the second, so only the newest change is answered.
  network_->startGetDataWithRequestSetup(setup);
  if (network_->httpApi()) network_->httpApi()->putup();
  network_->startGetDataWithRequestSetup(setup);
}

void CouponGiftVC::didTapAtItemView(QZContentItem& item) { checkSelectCouponOrGiftWithItemView(item); }

void CouponGiftVC::checkSelectCouponOrGiftWithItemView(QZContentItem& item) {
  // Only gift tiles count. The tile's position in subviews_ is found by pointer and used as the
  // card's index in giftItems_, which holds because refreshByDic builds both in one order.
  auto* tile = dynamic_cast<GiftGridView*>(&item);
  if (!tile) return;
  size_t index = 0;
  while (index < subviews_.size() && subviews_[index].get() != tile) ++index;
  // Gives up when the tile is not in the list or the two lists are out of step.
  if (index >= subviews_.size() || index >= giftItems_.size()) return;
  const auto& card = giftItems_[index];
  // The box flips at once; its new state picks the call, useGiftCard with the card's key when
  // checked and cancelGiftCard with its id when not. An accepted reply then rebuilds the tiles
  // from its "result".
  tile->checkBox->setChecked(!tile->checkBox->checked());
  const bool apply = tile->checkBox->checked();
  send(OrderConfirmRequests::make(apply ? "order/useGiftCard" : "order/cancelGiftCard",
                                  apply ? Json{{"giftCardkey", card->key}} : Json{{"giftCardId", card->id}},
                                  OrderConfirmRequests::PinPlace::Body));
}

void CouponGiftVC::handleReply(const std::optional<Json>& components) {
  auto& dialog = WaitDialog::sharedWaitDialog();
  // No body at all means the server could not be reached.
  if (!components) {
    dialog.showFailDialogWithTitle("错误", "访问服务端失败");
    return;
  }
  // A reply that is not a dictionary is dropped without a dialog.
  if (!commonUtilityTable.isDictionary(*components)) return;
  // The code as an integer: 0 and "0" succeed, and so does a reply without one.
  if (integerOfValue(valueForKey(*components, "code")) != 0) {
    dialog.showFailDialogWithTitle("错误", textOfValue(valueForKey(*components, "msg")));
    return;
  }
  refreshByDic(valueForKey(*components, "result"));
}

void CouponGiftVC::refreshByDic(const Json& result) {
  // Both lists are emptied together so tile and card indices keep matching.
  giftItems_.clear();
  subviews_.clear();
  // Each card's discountCurUsed adds in, selected or not: cards with 12 and 8 give a total of 20.
  double total = 0;
  const Json& cards = valueForKey(result, "giftCards");
  if (cards.is_array()) {
    for (const auto& entry : cards) {
      // Skipping non-objects here keeps giftItems_ and the tiles the same length.
      if (!entry.is_object()) continue;
      auto card = QZModel::modelWithDic<GiftModel>(entry);
      total += card->discountCurUsed;
      giftItems_.push_back(std::move(card));
    }
  }
  const auto me = std::static_pointer_cast<QZContentItemDelegate>(self<CouponGiftVC>());
  for (const auto& card : giftItems_) {
    auto tile = GiftGridView::initWithFrame({0, 0, OrderConfirmLooks::kWidth, kTileHeight});
    // Tile taps come back to the page through didTapAtItemView.
    tile->delegate = me;
    tile->setGift(card);
    subviews_.push_back(tile);
  }
  // Reloads only after subviews_ is filled, so the content view sees the new tiles.
  contentView_->reloadData();
  OrderConfirmLooks::showAmount(*lblTotalDiscount_, OrderConfirmLooks::twoDecimals(total));
}

std::vector<std::shared_ptr<GiftGridView>> CouponGiftVC::tiles() const {
  std::vector<std::shared_ptr<GiftGridView>> out;
  for (const auto& view : subviews_) {
    if (auto tile = std::dynamic_pointer_cast<GiftGridView>(view)) out.push_back(tile);
  }
  return out;
}

std::shared_ptr<ui::View> CouponGiftVC::separatorViewOfSection(int64_t) {
  // A half-point line as wide as the main screen, the same for every section.
  auto line = std::make_shared<ui::View>(ui::Rect{0, 0, ui::Screen::main().bounds().width(), 0.5});
  line->setBackgroundColor(hexColor("#f4f4f4"));
  return line;
}

void CouponGiftVC::commitAction() {
  // Every choice is already on the server.
  if (auto stack = navigationController()) stack->popViewControllerAnimated(true);
}

void CouponGiftVC::viewWillDisappear(bool) {
  const auto stack = navigationController();
  if (!stack) return;
  // Only a MyQzAssetsVC left on top gets its part 1 refreshed; any other top page is left alone.
  if (auto assets = std::dynamic_pointer_cast<MyQzAssetsVC>(stack->topViewController())) assets->refreshPart(1);
}

void CouponGiftVC::alert(const std::string& text) { WaitDialog::sharedWaitDialog().showFailDialogWithMsg(text); }

// Fills giftItems_ alone, so tiles, total and the index match with subviews_ stay as they were.
void CouponGiftVC::didFinishResponseForTest() {
  auto card = std::make_shared<GiftModel>();
  card->id = "1";
  card->key = kGiftCardTestKey.value();
  card->amount = "50.00";
  card->discountUsed = 12;
  card->leaveMoney = "100";
  card->selected = false;
  card->timeBegin = "2014-9-10 12:00";
  card->timeEnd = "2015-9-10 12:00";
  giftItems_ = {card};
}

}  // namespace mirevo
