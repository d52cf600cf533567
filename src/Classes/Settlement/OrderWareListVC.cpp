/*
 * Runs the goods list page. viewDidLoad builds the totals panel, the optional one-hour box and the
 * table, shows the model's totals, then requests the goods list. Every reply comes back through
 * didFinishResponse to handleReply, which either replaces sections_ and reloads the table, or
 * shows the saved shipment's totals and requests the list again. Table callbacks read sections_
 * through rowAt, which bounds-checks section and row. A goods row gets an 80-point
 * OrderWareListCell, a marker row a 30-point tag cell. changed_ records a buyer's touch of the
 * box, and viewWillDisappear reports it to the delegate.
 */
#include "Classes/Settlement/OrderWareListVC.h"

#include "Classes/App/UIViewControllerBarItem.h"
#include "Classes/Settlement/OrderConfirmLooks.h"
#include "Classes/Settlement/OrderConfirmRequests.h"
#include "Classes/Settlement/OrderWareListCell.h"
#include "Classes/Settlement/SettlementLooks.h"
#include "Common/CommonUtilityTable.h"
#include "Common/UIColorQZCategory.h"
#include "Common/WaitDialog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace mirevo {

namespace {

// Matches the divider markerCell draws at y 30.
constexpr double kMarkerRowHeight = 30;
constexpr double kHeaderHeight = 40;
constexpr double kFooterHeight = 10;

// A bold label is built as a QZPriceLabel and a plain one as a ui::Label; both are returned as
// shared_ptr<ui::Label>.
std::shared_ptr<ui::Label> totalsLabel(const ui::Rect& frame, const char* colour, bool bold) {
  auto label = bold ? std::make_shared<QZPriceLabel>(frame) : std::make_shared<ui::Label>(frame);
  label->setBackgroundColor(ui::Color::clearColor());
  label->setFont(bold ? ui::Font::boldSystemFont(13) : ui::Font::systemFont(13));
  label->setTextColor(hexColor(colour));
  return label;
}

// A new cell is built for every marker row, with no reuse. OneHour picks the one-hour tag and
// word, and any other marker gets the other tag.
std::shared_ptr<ui::TableViewCell> markerCell(OrderWareMarker marker) {
  auto cell = std::make_shared<ui::TableViewCell>();
  cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
  const bool oneHour = marker == OrderWareMarker::OneHour;
  auto tag = std::make_shared<ui::ImageView>(ui::Rect{9, 7, 54, 18});
  tag->setImage(ui::Image::named(oneHour ? "settlement_goodlist_tag_1harrived" : "settlement_goodlist_tag_simplecourier"));
  cell->contentView()->addSubview(tag);
  auto word = SettlementLooks::label({11, 9, 58, 15}, 12, "#ffffff");
  word->setText(oneHour ? "一小时达" : "普通快递");
  cell->contentView()->addSubview(word);
  auto suffix = SettlementLooks::label({66, 8, 58, 15}, 12, "#444444");
  suffix->setText("的商品");
  cell->contentView()->addSubview(suffix);
  cell->contentView()->addSubview(OrderConfirmLooks::rowLine(30));
  return cell;
}

}  // namespace

// The constructor is private, so pages are made only through this factory.
std::shared_ptr<OrderWareListVC> OrderWareListVC::initWithSettlementModel(std::shared_ptr<SettlementModel> model,
                                                                          std::string paymentType) {
  return std::shared_ptr<OrderWareListVC>(new OrderWareListVC(std::move(model), std::move(paymentType)));
}

OrderWareListVC::OrderWareListVC(std::shared_ptr<SettlementModel> model, std::string paymentType)
    : settlementModel_(model ? std::move(model) : std::make_shared<SettlementModel>()),
      paymentTypeNow_(std::move(paymentType)) {}

OrderWareListVC::~OrderWareListVC() {
  // No late reply reaches a page that is gone.
  if (networkDao_) networkDao_->delegate.reset();
}

void OrderWareListVC::viewDidLoad() {
  view()->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
  UIViewControllerBarItem::createBackBarItemWithTitle(*this, kTitle);
  const auto screen = ui::Screen::main().bounds();
  // The view starts under the bars; its content starts below them.
  if (commonUtilityTable.systemVersionTimesTen() >= 70) {
    view()->setBounds({0, -64, view()->bounds().width(), view()->bounds().height()});
  }
  const auto me = self<OrderWareListVC>();
  // Set before networkDao_ exists so the first reply already has a handler. Replies without a
  // setup are ignored, and the error argument is unused because handleReply judges by the
  // components alone.
  didFinishResponse = [weak = std::weak_ptr<OrderWareListVC>(me)](NetworkController&,
                                                                  const std::shared_ptr<QZRequestSetup>& setup,
                                                                  const std::optional<Json>& components,
                                                                  const std::optional<NetworkControllerError>&) {
    if (auto page = weak.lock(); page && setup) page->handleReply(*setup, components);
  };
  // fetchData and sendShipment return quietly until this exists, so the fetch at the end of
  // viewDidLoad must come after it.
  networkDao_ = NetworkController::initWithDelegate(std::static_pointer_cast<NetworkControllerDelegate>(me));

  const bool oneHour = settlementModel_->displayOneHour;
  // The panel is 100 points tall with the one-hour box and 60 without; the table starts 5 points
  // below it. E.g. with top 100 the table is at y 105 and is screen height − 64 − 105 tall.
  const double top = oneHour ? 100 : 60;
  buildTotals(top);
  if (oneHour) {
    chkOneHour_ = QZCheckBox::initWithTitle("使用1小时达增值服务");
    view()->addSubview(chkOneHour_);
    chkOneHour_->setFrame({9, 9, 200, 30});
    chkOneHour_->titleLabel()->setFont(ui::Font::systemFont(14));
    chkOneHour_->titleLabel()->setTextColor(hexColor("#333333"));
    chkOneHour_->setChecked(settlementModel_->selectOneHour);
    // The page holds the listener in boxListener_, so it lives as long as the page.
    boxListener_ = std::make_shared<QZCheckBoxDelegate>();
    boxListener_->checkView = [weak = std::weak_ptr<OrderWareListVC>(me)](QZCheckBox&, bool checked) {
      const auto page = weak.lock();
      if (!page) return;
      // Only a touch sets changed_, and nothing clears it. oneHourChanged saves the choice without
      // setting it.
      page->changed_ = true;
      page->sendShipment(checked);
    };
    chkOneHour_->delegate = boxListener_;
    view()->addSubview(OrderConfirmLooks::line({30, 40, 275, 0.5}));
  }

  shopcCarTableView_ = std::make_shared<ui::TableView>(
      ui::Rect{0, top + 5, OrderConfirmLooks::kWidth, screen.height() - 20 - 44 - (top + 5)}, ui::TableViewStyle::Plain);
  shopcCarTableView_->separatorStyle = ui::TableViewCellSeparatorStyle::None;
  shopcCarTableView_->setBackgroundColor(ui::Color::clearColor());
  shopcCarTableView_->dataSource = std::static_pointer_cast<ui::TableViewDataSource>(me);
  shopcCarTableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
  view()->addSubview(shopcCarTableView_);

  // Shows the model's totals before any reply arrives: the goods amount is formatted to two
  // decimals, the cash-back and fee are shown as stored.
  refreshTopViewWithTotal(OrderConfirmLooks::twoDecimals(settlementModel_->goodsAmount()),
                          settlementModel_->orderCashBack, settlementModel_->orderTotalFee);
  fetchData();
}

void OrderWareListVC::buildTotals(double top) {
  auto area = std::make_shared<ui::View>(ui::Rect{0, 0, OrderConfirmLooks::kWidth, top});
  area->setBackgroundColor(ui::Color::whiteColor());
  area->clipsToBounds = true;
  // With the box, the panel starts at y 40, below the box (y 9–39) and its divider.
  auto panel = std::make_shared<ui::View>(ui::Rect{32, settlementModel_->displayOneHour ? 40.0 : 0.0, 285, 60});
  auto caption = [&panel](const ui::Rect& frame, const char* colour, const char* text) {
    auto label = totalsLabel(frame, colour, false);
    label->setText(text);
    panel->addSubview(label);
  };
  auto amount = [&panel](const ui::Rect& frame, const char* colour) {
    // The cast holds because totalsLabel builds a QZPriceLabel whenever bold is true.
    auto label = std::static_pointer_cast<QZPriceLabel>(totalsLabel(frame, colour, true));
    panel->addSubview(label);
    return label;
  };
  caption({0, 10, 66, 17}, "#747474", "商品金额：");
  lblSumMoney_ = amount({66, 10, 80, 17}, "#747474");
  caption({155, 10, 60, 17}, "#747474", "返现：");
  lblCashBack_ = amount({188, 10, 80, 17}, "#747474");
  caption({0, 33, 66, 17}, "#f43d40", "运费总计：");
  lblSumFreight_ = amount({66, 33, 80, 17}, "#f43d40");
  area->addSubview(panel);
  view()->addSubview(area);
}

void OrderWareListVC::viewWillDisappear(bool) {
  // Every disappearance after a touch of the box repeats the notice.
  const auto listener = delegate.lock();
  // Nothing is sent if the delegate is gone or the box was never touched.
  if (listener && changed_) listener->inWareListOneHourChanged();
}

// The goods list request sends an empty parameter object and turns on the wait dialog. The
// shipment save does not.
void OrderWareListVC::fetchData() {
  auto setup = OrderConfirmRequests::make(kGoodsListFunction, Json::object(),
                                          OrderConfirmRequests::PinPlace::AdditionalField);
  if (!setup || !networkDao_) return;
  setup->waitDailog(true, true);
  networkDao_->startGetDataWithRequestSetup(setup);
}

void OrderWareListVC::oneHourChanged(bool checked) { sendShipment(checked); }

// The save carries the box state and the payment type given at creation. Its reply leads
// handleReply to fetch the list again.
void OrderWareListVC::sendShipment(bool selectOneHour) {
  auto setup = OrderConfirmRequests::make(kSaveShipmentFunction,
                                          Json{{"selectOneHour", selectOneHour}, {"paymentId", paymentTypeNow_}},
                                          OrderConfirmRequests::PinPlace::AdditionalField);
  if (!setup || !networkDao_) return;
  networkDao_->startGetDataWithRequestSetup(setup);
}

// Writes into labels that buildTotals creates, so viewDidLoad must have run first.
void OrderWareListVC::refreshTopViewWithTotal(const std::optional<std::string>& total,
                                              const std::optional<std::string>& cashBack,
                                              const std::optional<std::string>& fee) {
  OrderConfirmLooks::showAmount(*lblSumMoney_, total);
  OrderConfirmLooks::showAmount(*lblCashBack_, cashBack);
  OrderConfirmLooks::showAmount(*lblSumFreight_, fee);
}

// Failure titles depend on the request: a refused goods list shows a generic error, a refused save
// shows the shipment-change failure with the server's message.
void OrderWareListVC::handleReply(const QZRequestSetup& setup, const std::optional<Json>& components) {
  const auto reply = OrderConfirmRequests::read(components);
  const bool goodsList = setup.functionId == kGoodsListFunction;
  auto& dialog = WaitDialog::sharedWaitDialog();
  if (reply.kind == OrderConfirmRequests::Reply::Kind::NoReply) {
    dialog.showFailDialogWithTitle("错误", "访问服务端失败");
    return;
  }
  if (reply.kind == OrderConfirmRequests::Reply::Kind::Refused) {
    dialog.showFailDialogWithTitle(goodsList ? "错误" : "修改配送方式失败", reply.msg);
    return;
  }
  if (goodsList) {
    // A reply that does not parse into sections leaves the previous sections_ in place; the table
    // is reloaded either way.
    if (auto sections = readOrderWareSections(reply.result)) sections_ = std::move(*sections);
    shopcCarTableView_->reloadData();
    // E.g. an empty result array hides the table, even when older sections remain.
    shopcCarTableView_->setHidden(!reply.result.is_structured() || reply.result.empty());
    return;
  }
  // The reply's totals as they stand: the server has already taken the
  // promotion off.
  refreshTopViewWithTotal(numberText(valueForKey(reply.result, "orderPrimitivePrice")),
                          numberText(valueForKey(reply.result, "orderCashBack")),
                          numberText(valueForKey(reply.result, "orderTotalFee")));
  // After a successful save the goods are requested again, with the wait dialog, since the
  // delivery grouping may change.
  fetchData();
}

// The returned pointer points into sections_ and is valid only until the next goods reply replaces
// it.
const OrderWareRow* OrderWareListVC::rowAt(ui::IndexPath indexPath) const {
  if (indexPath.section < 0 || static_cast<size_t>(indexPath.section) >= sections_.size()) return nullptr;
  const auto& rows = sections_[static_cast<size_t>(indexPath.section)].rows;
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= rows.size()) return nullptr;
  return &rows[static_cast<size_t>(indexPath.row)];
}

int OrderWareListVC::cellType(ui::IndexPath indexPath) const {
  const auto* row = rowAt(indexPath);
  // An out-of-range index path counts as a goods row.
  if (!row) return 0;
  if (const auto* marker = std::get_if<OrderWareMarker>(row)) return static_cast<int>(*marker);
  return 0;
}

int OrderWareListVC::numberOfSectionsInTableView(ui::TableView&) { return static_cast<int>(sections_.size()); }

int OrderWareListVC::numberOfRowsInSection(ui::TableView&, int section) {
  if (section < 0 || static_cast<size_t>(section) >= sections_.size()) return 0;
  return static_cast<int>(sections_[static_cast<size_t>(section)].rows.size());
}

std::shared_ptr<ui::TableViewCell> OrderWareListVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                         ui::IndexPath indexPath) {
  const auto* row = rowAt(indexPath);
  // An index path outside sections_ gets a blank cell instead of failing.
  if (!row) return std::make_shared<ui::TableViewCell>();
  if (const auto* marker = std::get_if<OrderWareMarker>(row)) return markerCell(*marker);
  auto cell = std::dynamic_pointer_cast<OrderWareListCell>(
      tableView.dequeueReusableCellWithIdentifier(OrderWareListCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<OrderWareListCell>();
  // Any row that is not a marker is read as a goods model and handed to a reused or new
  // OrderWareListCell.
  cell->setData(*std::get<std::shared_ptr<OrderListWareModel>>(*row));
  return cell;
}

std::optional<double> OrderWareListVC::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  // Type 0 gets OrderWareListCell::kHeight (80), a marker row 30.
  return cellType(indexPath) == 0 ? OrderWareListCell::kHeight : kMarkerRowHeight;
}

std::optional<double> OrderWareListVC::heightForHeaderInSection(ui::TableView&, int) { return kHeaderHeight; }

std::optional<double> OrderWareListVC::heightForFooterInSection(ui::TableView&, int) { return kFooterHeight; }

std::shared_ptr<ui::View> OrderWareListVC::viewForHeaderInSection(ui::TableView&, int section) {
  const bool known = section >= 0 && static_cast<size_t>(section) < sections_.size();
  // A section outside sections_ gets a header with an empty seller name.
  return OrderConfirmLooks::sectionHeader(known ? sections_[static_cast<size_t>(section)].venderName : "", view()->width());
}

std::shared_ptr<ui::View> OrderWareListVC::viewForFooterInSection(ui::TableView&, int) {
  return OrderConfirmLooks::sectionFooter(view()->width());
}

}  // namespace mirevo
