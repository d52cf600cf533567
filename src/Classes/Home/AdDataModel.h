#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/Error.h"

namespace mirevo {

inline constexpr const char* kAdDataModelErrorDomain = "AdDataModelErrorDomain";

// Banner data from the resource list "AdDataPlist.plist": a list whose
// first element lists picture names and whose second lists their titles.
class AdDataModel {
 public:
  static constexpr const char* kResourceName = "AdDataPlist.plist";

  // Picture names only.
  static sys::Result<std::shared_ptr<AdDataModel>> adDataModelWithImageName();
  static sys::Result<std::shared_ptr<AdDataModel>> initWithImageName() { return adDataModelWithImageName(); }
  // Picture names and titles.
  static sys::Result<std::shared_ptr<AdDataModel>> adDataModelWithImageNameAndAdTitleArray();
  static sys::Result<std::shared_ptr<AdDataModel>> initWithImageNameAndAdTitleArray() {
    return adDataModelWithImageNameAndAdTitleArray();
  }
  // The same from the list's text.
  static sys::Result<std::shared_ptr<AdDataModel>> fromPropertyList(std::string_view text, bool withTitles);

  const std::vector<std::string>& imageNameArray() const { return imageNameArray_; }
  const std::vector<std::string>& adTitleArray() const { return adTitleArray_; }

 private:
  static sys::Result<std::shared_ptr<AdDataModel>> fromResource(bool withTitles);

  std::vector<std::string> imageNameArray_;
  std::vector<std::string> adTitleArray_;
};

}  // namespace mirevo
