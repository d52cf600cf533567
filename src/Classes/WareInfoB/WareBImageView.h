#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Store/StoreInfoModel.h"
#include "platform/sys/Json.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"

namespace mirevo {

// The product page's picture pager: the pictures side by side in a paging
// strip with page dots. The first three pictures load with the strip; each
// further one when the page before it is reached.
class WareBImageView : public ui::View, public ui::ScrollViewDelegate {
 public:
  static constexpr const char* kPlaceholder = "detailHead";
  static constexpr const char* kLazyPlaceholder = "xiangqingye_pic_loading1";
  static constexpr const char* kStoreLogoPlaceholder = "store_banner";
  static constexpr double kPictureHeight = 240;
  // What answers the store record of a store and a vender: the synchronous
  // facade's store query unless a test sets another (none restores it). It
  // runs on a background queue.
  using EshopInfoSource =
      std::function<std::shared_ptr<StoreInfoModel>(const std::string& storeId, const std::string& venderId)>;

  // The ids are kept by the page's openers only; the pager does not use them.
  static std::shared_ptr<WareBImageView> initWithFrame(const ui::Rect& frame, const std::string& venderId,
                                                       const std::string& storeId);
  explicit WareBImageView(const ui::Rect& frame);

  void setImgItems(const Json& items);
  void refreshImages();
  std::optional<std::string> getImgURLByIndex(int index) const;
  void scrollViewDidScroll(ui::ScrollView& strip) override;

  // Asks the store facade for the store's record off the main thread; the
  // record is not shown.
  void setStoreWithStoreId(const std::optional<std::string>& storeId, const std::string& venderId);
  void setName(const std::string& name, const std::optional<std::string>& logoUrl);
  static void setEshopInfoSource(EshopInfoSource source);

  const std::shared_ptr<ui::ScrollView>& photoSlider() const { return photoSlider_; }
  const std::shared_ptr<ui::PageControl>& pageControl() const { return pageControl_; }
  const std::vector<std::shared_ptr<ui::ImageView>>& imageViews() const { return imageViews_; }

 private:
  Json items_ = Json::array();
  std::vector<std::shared_ptr<ui::ImageView>> imageViews_;
  std::shared_ptr<ui::PageControl> pageControl_;
  std::shared_ptr<ui::ScrollView> photoSlider_;
  // Nothing builds these two; setName fills them when they exist.
  std::shared_ptr<ui::ImageView> storeLogo_;
  std::shared_ptr<ui::Label> lblName_;
};

}  // namespace mirevo
