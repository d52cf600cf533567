#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Common/NetworkCommon/NetworkController.h"
#include "Common/QZCheckBox.h"
#include "Common/QZContentItem.h"
#include "Common/QZPriceLabel.h"
#include "platform/ui/Label.h"

namespace mirevo {

// What a bean reply says: beans in use, what they take off, how many may
// be used. None unless "result" is an object.
struct BeanFigures {
  int32_t used = 0;
  std::optional<std::string> discount;
  int32_t canUse = 0;

  static std::optional<BeanFigures> read(const Json& reply);
};

// The bean row of the assets page: all the usable beans or none, by one
// box; the figures are the server's.
class QZBeanView : public QZContentItem, public NetworkControllerDelegate {
 public:
  static constexpr const char* kBoxTitle = "使用Kiro豆";

  static std::shared_ptr<QZBeanView> initWithFrame(const ui::Rect& frame);
  ~QZBeanView() override;

  void fetchBeans();
  void refreshUIWithDic(const Json& reply);
  // What a box change sends: the usable count (as a floating-point number)
  // to use them all, 0 to use none.
  static double usedQzBeanFor(bool checked, int32_t canUse) { return checked ? static_cast<double>(canUse) : 0; }

  const std::shared_ptr<QZCheckBox>& useBeanBox() const { return chkUseBean_; }
  const std::shared_ptr<ui::Label>& moneyTitleLabel() const { return lblMoneyTitle_; }
  const std::shared_ptr<QZPriceLabel>& priceLabel() const { return priceLabel_; }
  int32_t canUseQzBeanCount() const { return canUseQzBeanCount_; }

 private:
  using QZContentItem::QZContentItem;
  void build();
  void boxChanged(bool checked);
  void send(const std::shared_ptr<RequestSetupModel>& setup);
  void handleReply(const QZRequestSetup& setup, const std::optional<Json>& components);

  std::shared_ptr<QZCheckBox> chkUseBean_;
  std::shared_ptr<QZCheckBoxDelegate> boxListener_;
  std::shared_ptr<ui::Label> lblMoneyTitle_;
  std::shared_ptr<QZPriceLabel> priceLabel_;
  int32_t canUseQzBeanCount_ = 0;
  std::shared_ptr<NetworkController> network_;
};

}  // namespace mirevo
