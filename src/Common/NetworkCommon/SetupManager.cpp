/*
 * Shows a dimmed full-screen overlay that lists the server address sets (production, beta and a
 * custom entry) and records the chosen set's four addresses as the current setup.
 * showSetupWithTarget stores a target and a callback, then fades the panel in. Picking a set row,
 * confirming the custom panel or closing all end in dismiss, which fades out and clears the
 * addresses after a cancel. It then calls the callback once and tears the views down. The manager
 * serves as its own table data source and delegate: one section per set, then one section that
 * hosts the custom panel.
 */
#include "Common/NetworkCommon/SetupManager.h"

#include <string>

#include "Common/UIColorQZCategory.h"
#include "platform/sys/Singleton.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

namespace mirevo {

// The beta hosts are read from settings under these names, with these defaults.
const sys::Setting kSetupBetaGatewayHost{"SETUP_BETA_GW_HOST", "beta-gw.mirevo.com"};
const sys::Setting kSetupBetaMessageHost{"SETUP_BETA_MSG_HOST", "test-msg.mirevo.com:8080"};
const sys::Setting kSetupBetaColorBuyHost{"SETUP_BETA_COLOR_HOST", "test-color.mirevo.com"};
const sys::Setting kSetupBetaMServerHost{"SETUP_BETA_M_HOST", "beta-m.mirevo.com"};

namespace {

constexpr double kShowDuration = 0.2;
constexpr double kDismissDuration = 0.25;
// Separate reuse identifiers keep a cell that holds the custom panel from being reused as a set
// row, and the reverse.
constexpr const char* kSetCellId = "cell";
constexpr const char* kCustomCellId = "customCellID";

// Absent addresses print as empty text in the set rows.
std::string orEmpty(const std::optional<std::string>& text) { return text.value_or(""); }

}  // namespace

SetupManager& SetupManager::sharedSetupManager() { return sys::Singleton<SetupManager>::get(); }

// The overlay covers the whole screen and starts transparent; show fades it in.
SetupManager::SetupManager() : ui::View(ui::Screen::main().bounds()) {
  setAlpha(0);
  setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.7));
  // The production set shares its hosts with the custom panel's defaults.
  setups_.push_back(SetupUrlModel::withHosts("GW", kCustomServerGatewayHost.value(),
                                             kCustomServerMessageHost.value(),
                                             kCustomServerColorHost.value(), ""));
  setups_.push_back(SetupUrlModel::withHosts("BETA", kSetupBetaGatewayHost.value(),
                                             kSetupBetaMessageHost.value(),
                                             kSetupBetaColorBuyHost.value(),
                                             kSetupBetaMServerHost.value()));
}

// ---------------------------------------------------------------- addresses

void SetupManager::setCurrent(std::optional<std::string> server, std::optional<std::string> message,
                              std::optional<std::string> colorBuy,
                              std::optional<std::string> mServer) {
  // All four addresses are replaced together; nullopt clears one.
  setupServerUrl_ = std::move(server);
  setupMessageUrl_ = std::move(message);
  setupColorBuyUrl_ = std::move(colorBuy);
  setupMServerUrl_ = std::move(mServer);
}

void SetupManager::clearSetup() { setCurrent(std::nullopt, std::nullopt, std::nullopt, std::nullopt); }

void SetupManager::initShow() {
  // Forgetting the target and callback keeps a later dismiss from calling a stale one.
  target_.reset();
  selector_ = nullptr;
}

void SetupManager::selectIndex(size_t index) {
  // An index past the sets is ignored and the panel stays open.
  if (index >= setups_.size()) return;
  const auto& set = *setups_[index];
  setCurrent(set.setupServerUrl, set.setupMessageUrl, set.setupColorBuyUrl, set.setupMServerUrl);
  // Clearing the cancel flag makes dismiss keep the addresses just set.
  isCancel_ = false;
  dismiss();
}

void SetupManager::customServerFinished() {
  const auto& panel = *customServerView_;
  const std::string mServer = panel.setupMServerUrl();
  // An empty M server field becomes absent rather than empty text; the other three are taken as
  // the panel gives them.
  setCurrent(panel.setupServerUrl(), panel.setupMessageUrl(), panel.setupColorBuyUrl(),
             mServer.empty() ? std::nullopt : std::optional(mServer));
  isCancel_ = false;
  dismiss();
}

void SetupManager::cancelAndCloseView() {
  // A cancelled panel makes dismiss clear all four addresses.
  isCancel_ = true;
  dismiss();
}

// ---------------------------------------------------------------- showing

void SetupManager::showSetupWithTarget(std::shared_ptr<void> target, std::function<void()> selector) {
  // Any earlier target and callback are dropped before the new ones are stored.
  initShow();
  target_ = std::move(target);
  selector_ = std::move(selector);
  show();
}

void SetupManager::show() {
  initView();
  const auto window = ui::Application::sharedApplication().keyWindow();
  // Without a key window nothing is shown; the target and callback stay stored.
  if (!window) return;
  setAlpha(0);
  window->addSubview(self());
  ui::View::animate(
      kShowDuration, [this] { setAlpha(1); },
      [weak = weakSelf<SetupManager>()](bool) {
        if (const auto self = weak.lock(); self && self->tableView_) self->tableView_->reloadData();
      });
}

void SetupManager::dismiss() {
  ui::View::animate(
      kDismissDuration, [this] { setAlpha(0); },
      [weak = weakSelf<SetupManager>()](bool finished) {
        const auto self = weak.lock();
        if (!self) return;
        if (finished) {
          if (self->isCancel_) self->clearSetup();
          // The callback and target are moved out and initShow runs before the call, so the
          // callback can start a new showing without it being wiped; the local target stays alive
          // until the callback returns.
          const auto selector = std::move(self->selector_);
          const auto target = std::move(self->target_);
          self->initShow();
          if (selector) selector();
          // The overlay is removed only after a finished fade, but destroy runs either way.
          self->removeFromSuperview();
        }
        self->destroy();
      });
}

void SetupManager::destroy() {
  // The table's data source and delegate point back at this manager and are cleared before it is
  // released. The custom panel is kept and reused by the next showing.
  initShow();
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_.reset();
  contentView_.reset();
  topView_.reset();
  titleLabel_.reset();
  closeButton_.reset();
  if (tableView_) {
    tableView_->dataSource.reset();
    tableView_->setDelegate({});
  }
  tableView_.reset();
}

void SetupManager::initView() {
  const double screenWidth = ui::Screen::main().bounds().size.width;
  // Each view is built only when missing, so a show after destroy rebuilds the panel and a
  // repeated show reuses it.
  if (!backgroundView_) {
    backgroundView_ = std::make_shared<ui::ImageView>(ui::Image::named("syn_cart_count_bg.png"));
    backgroundView_->setFrame({(screenWidth - kPanelWidth) / 2, 80, kPanelWidth, kPanelHeight});
    backgroundView_->userInteractionEnabled = true;
    addSubview(backgroundView_);
  }
  if (!contentView_) {
    const auto bounds = backgroundView_->bounds();
    // The content sits 10.5 in from each side and 3.5 from top and bottom, hence width - 21 and
    // height - 7.
    contentView_ = std::make_shared<ui::View>(
        ui::Rect{10.5, 3.5, bounds.size.width - 21, bounds.size.height - 7});
    contentView_->setBackgroundColor(UIColorQZCategory::colorWithHex("#f0ebe6"));
    contentView_->layer().cornerRadius = 8;
    contentView_->clipsToBounds = true;
    backgroundView_->addSubview(contentView_);
  }
  const double contentWidth = contentView_->bounds().size.width;
  const double contentHeight = contentView_->bounds().size.height;
  if (!topView_) {
    topView_ = std::make_shared<ui::ImageView>(ui::Image::named("bg_picker_top.png"));
    topView_->setFrame({0, 0, contentWidth, kHeaderHeight});
    topView_->userInteractionEnabled = true;
    contentView_->addSubview(topView_);
  }
  if (!titleLabel_) {
    titleLabel_ = std::make_shared<ui::Label>(ui::Rect{10, 0, contentWidth - 20, kHeaderHeight});
    titleLabel_->setBackgroundColor(ui::Color::clearColor());
    titleLabel_->setTextColor(ui::Color::blackColor());
    titleLabel_->setFont(ui::Font::systemFont(18));
    titleLabel_->setText("修改配置");
    contentView_->addSubview(titleLabel_);
  }
  if (!closeButton_) {
    const auto image = ui::Image::named("btn_picker_close.png");
    closeButton_ = std::make_shared<ui::Button>(
        ui::Rect{contentWidth - image.size().width, 0, image.size().width, image.size().height});
    closeButton_->setImage(image);
    closeButton_->accessibilityLabel = "close";
    closeButton_->showsTouchWhenHighlighted = true;
    closeButton_->addTarget(self<SetupManager>(), &SetupManager::cancelAndCloseView,
                            ui::kControlEventTouchUpInside);
    contentView_->addSubview(closeButton_);
  }
  if (!tableView_) {
    // The table fills the content area below the header strip.
    tableView_ = std::make_shared<ui::TableView>(
        ui::Rect{0, kHeaderHeight, contentWidth, contentHeight - kHeaderHeight});
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setBackgroundView(nullptr);
    tableView_->opaque = false;
    tableView_->rowHeight = 100;
    // The manager registers itself as both the data source and the delegate; destroy undoes this.
    tableView_->dataSource = std::static_pointer_cast<ui::TableViewDataSource>(self<SetupManager>());
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self<SetupManager>()));
    contentView_->addSubview(tableView_);
  }
  if (!customServerView_) {
    // The custom panel's OK button reaches customServerFinished through a weak reference.
    customServerView_ = CustomServerView::make(
        {0, 0, tableView_->bounds().size.width, 170},
        [weak = weakSelf<SetupManager>()] {
          if (const auto self = weak.lock()) self->customServerFinished();
        });
  }
}

// ---------------------------------------------------------------- the table

bool SetupManager::isCustomSection(int section) const {
  // With two sets, sections 0 and 1 are sets and section 2 is custom; a negative section is never
  // custom.
  return section >= 0 && static_cast<size_t>(section) >= setups_.size();
}

int SetupManager::numberOfSectionsInTableView(ui::TableView&) {
  // The custom section is counted only once the panel exists.
  return static_cast<int>(setups_.size()) + (customServerView_ ? 1 : 0);
}

std::optional<std::string> SetupManager::titleForHeaderInSection(ui::TableView&, int section) {
  if (isCustomSection(section)) return "Custom";
  // Only set sections reach this index, because isCustomSection has already caught every section
  // at or past the number of sets.
  return setups_[static_cast<size_t>(section)]->setupName;
}

std::optional<double> SetupManager::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  return isCustomSection(indexPath.section) ? kCustomRowHeight : kSetRowHeight;
}

std::shared_ptr<ui::TableViewCell> SetupManager::cellForRowAtIndexPath(ui::TableView& table,
                                                                       ui::IndexPath indexPath) {
  if (isCustomSection(indexPath.section)) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCustomCellId);
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, kCustomCellId);
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    // The same custom panel instance is placed into the cell each time it is asked for.
    cell->contentView()->addSubview(customServerView_);
    return cell;
  }
  auto cell = table.dequeueReusableCellWithIdentifier(kSetCellId);
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, kSetCellId);
  const auto& set = *setups_[static_cast<size_t>(indexPath.section)];
  const auto label = cell->textLabel();
  label->setNumberOfLines(0);
  label->setFont(ui::Font::systemFont(10));
  // The four addresses are written one per line, and numberOfLines 0 lets the label show them all.
  label->setText("服务器:" + orEmpty(set.setupServerUrl) + "\n消息:" + orEmpty(set.setupMessageUrl) +
                 "\n颜色购:" + orEmpty(set.setupColorBuyUrl) + "\nM服务器:" + orEmpty(set.setupMServerUrl));
  return cell;
}

void SetupManager::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  // The custom row finishes with its own OK button.
  if (!isCustomSection(indexPath.section)) selectIndex(static_cast<size_t>(indexPath.section));
}

void SetupManager::scrollViewWillBeginDragging(ui::ScrollView&) {
  // Starting a scroll hides the custom panel's keyboard.
  if (customServerView_) customServerView_->hideKeyBoard();
}

}  // namespace mirevo
