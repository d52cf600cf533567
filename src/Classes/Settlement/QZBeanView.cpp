/*
 * Shows the bean row: a title, one box that uses all usable beans or none, and a caption with the
 * beans in use followed by the amount they take off. initWithFrame builds the views and sends the
 * first fetch at once. Toggling the box sends the new count to use. Both requests go through one
 * NetworkController with the row as its delegate. A reply that is neither absent nor refused is
 * parsed by BeanFigures::read and drawn by refreshUIWithDic, which also sets the box to match the
 * server. The other two kinds show a failure dialog and leave the row unchanged.
 */
#include "Classes/Settlement/QZBeanView.h"

#include "Classes/Settlement/OrderConfirmLooks.h"
#include "Classes/Settlement/OrderConfirmRequests.h"
#include "Classes/Settlement/SettlementLooks.h"
#include "Classes/Settlement/SettlementModel.h"
#include "Common/CommonUtilityTable.h"
#include "Common/UIColorQZCategory.h"
#include "Common/WaitDialog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextMetrics.h"

namespace mirevo {

namespace {

// Request function ids; handleReply also compares against kGetBeans to pick the error title.
constexpr const char* kGetBeans = "order/getQzBean";
constexpr const char* kUseBeans = "order/useCancelEditQzBean";

// The caption sits left of the amount; its width is measured after each refresh to place the price
// label.
std::string usedText(int32_t used) { return "已使用" + std::to_string(used) + "Korvo豆，抵用"; }

}  // namespace

std::optional<BeanFigures> BeanFigures::read(const Json& reply) {
  // Only a non-object result returns none; counts go through integerOfValue, while the discount
  // stays optional text for showAmount.
  const Json& result = valueForKey(reply, "result");
  if (!commonUtilityTable.isDictionary(result)) return std::nullopt;
  const Json& beans = valueForKey(result, "qzBeanVO");
  BeanFigures figures;
  figures.used = static_cast<int32_t>(integerOfValue(valueForKey(beans, "usedQzBeanCount")));
  figures.discount = numberText(valueForKey(beans, "qzBeanDiscount"));
  figures.canUse = static_cast<int32_t>(integerOfValue(valueForKey(beans, "canUseQzBeanCount")));
  return figures;
}

std::shared_ptr<QZBeanView> QZBeanView::initWithFrame(const ui::Rect& frame) {
  auto view = std::shared_ptr<QZBeanView>(new QZBeanView(frame));
  view->build();
  view->fetchBeans();
  return view;
}

QZBeanView::~QZBeanView() {
  // Clears the controller's delegate so the controller no longer points back at this row once it
  // is gone.
  if (network_) network_->delegate.reset();
}

void QZBeanView::build() {
  setBackgroundColor(ui::Color::whiteColor());
  auto icon = std::make_shared<ui::ImageView>(ui::Rect{6, 6, 28, 28});
  icon->setImage(ui::Image::named("settlement_qzasset_icon_coupon"));
  addSubview(icon);
  auto title = SettlementLooks::label({38, 10, 60, 20}, 14, "#333333");
  title->setText("Kiro豆支付");
  addSubview(title);
  chkUseBean_ = QZCheckBox::initWithTitle(kBoxTitle);
  addSubview(chkUseBean_);
  chkUseBean_->setFrame({220, 6, 200, 30});
  chkUseBean_->titleLabel()->setFont(ui::Font::systemFont(14));
  chkUseBean_->titleLabel()->setTextColor(hexColor("#666666"));
  boxListener_ = std::make_shared<QZCheckBoxDelegate>();
  // The listener is a member so it lives as long as the row; the lambda captures the row weakly,
  // so no ownership cycle forms.
  boxListener_->checkView = [weak = weakSelf<QZBeanView>()](QZCheckBox&, bool checked) {
    if (auto row = weak.lock()) row->boxChanged(checked);
  };
  chkUseBean_->delegate = boxListener_;
  addSubview(OrderConfirmLooks::line({10, 40, 300, 0.5}));
  lblMoneyTitle_ = SettlementLooks::label({10, 52, 180, 20}, 13, "#666666");
  lblMoneyTitle_->setText(usedText(0));
  addSubview(lblMoneyTitle_);
  priceLabel_ = std::make_shared<QZPriceLabel>(ui::Rect{148, 52, 60, 20});
  priceLabel_->setFont(ui::Font::boldSystemFont(14));
  priceLabel_->setTextColor(hexColor("#666666"));
  addSubview(priceLabel_);
  // The error argument is ignored; success or failure is read from components by
  // OrderConfirmRequests::read.
  didFinishResponse = [weak = weakSelf<QZBeanView>()](NetworkController&, const std::shared_ptr<QZRequestSetup>& setup,
                                                      const std::optional<Json>& components,
                                                      const std::optional<NetworkControllerError>&) {
    if (auto row = weak.lock(); row && setup) row->handleReply(*setup, components);
  };
  // This runs after initWithFrame has made the shared pointer, which self<QZBeanView>() needs.
  network_ = NetworkController::initWithDelegate(std::static_pointer_cast<NetworkControllerDelegate>(self<QZBeanView>()));
}

void QZBeanView::fetchBeans() {
  send(OrderConfirmRequests::make(kGetBeans, Json::object(), OrderConfirmRequests::PinPlace::AdditionalField));
}

void QZBeanView::boxChanged(bool checked) {
  // Checking asks for canUseQzBeanCount_ beans and unchecking sends 0; e.g. with 250 usable,
  // checking sends 250.0. The count is the one from the latest refresh, and 0 before any.
  send(OrderConfirmRequests::make(kUseBeans, Json{{"usedQzBean", usedQzBeanFor(checked, canUseQzBeanCount_)}},
                                  OrderConfirmRequests::PinPlace::AdditionalField));
}

void QZBeanView::send(const std::shared_ptr<RequestSetupModel>& setup) {
  // Without a setup or a controller, nothing is sent and no wait dialog appears.
  if (!setup || !network_) return;
  setup->waitDailog(true, false);
  network_->startGetDataWithRequestSetup(setup);
}

void QZBeanView::handleReply(const QZRequestSetup& setup, const std::optional<Json>& components) {
  auto& dialog = WaitDialog::sharedWaitDialog();
  const auto reply = OrderConfirmRequests::read(components);
  if (reply.kind == OrderConfirmRequests::Reply::Kind::NoReply) {
    dialog.showFailDialogWithTitle("网络不给力~", "请检查您的网络，稍后再试~");
    return;
  }
  if (reply.kind == OrderConfirmRequests::Reply::Kind::Refused) {
    // The title depends on which request was refused, and the server's message is the detail.
    dialog.showFailDialogWithTitle(setup.functionId == kGetBeans ? "获取Kiro豆信息出错" : "使用Kiro豆出错", reply.msg);
    return;
  }
  refreshUIWithDic(*components);
}

void QZBeanView::refreshUIWithDic(const Json& reply) {
  const auto figures = BeanFigures::read(reply);
  // A reply without an object result changes nothing, the box included.
  if (!figures) return;
  canUseQzBeanCount_ = figures->canUse;
  lblMoneyTitle_->setText(usedText(figures->used));
  auto frame = lblMoneyTitle_->frame();
  // The caption is resized to its one-line text width, bounded at 1000, and the price label is
  // moved 5 points past it, so the amount follows the count whatever its digit count.
  frame.size.width = ui::TextMetrics::boundingSize(lblMoneyTitle_->text(), lblMoneyTitle_->font(), {1000, frame.height()}).width;
  lblMoneyTitle_->setFrame(frame);
  auto price = priceLabel_->frame();
  price.origin.x = frame.maxX() + 5;
  priceLabel_->setFrame(price);
  OrderConfirmLooks::showAmount(*priceLabel_, figures->discount);
  // The box follows the server: it is checked only when at least one bean is in use.
  chkUseBean_->setChecked(figures->used >= 1);
}

}  // namespace mirevo
