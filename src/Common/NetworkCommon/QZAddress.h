#pragma once

#include <optional>
#include <string>

#include "Common/NetworkCommon/QZModel.h"
#include "platform/sys/Json.h"

namespace mirevo {

// One administrative area of the legacy area lookup: province, city and
// county (district) ids and names. Each is the text of the member of the
// same name; a null or missing member is absent, and so is every field
// when there is no dictionary.
class QZAddress : public QZModel {
 public:
  std::optional<std::string> provinceId;
  std::optional<std::string> provinceName;
  std::optional<std::string> cityId;
  std::optional<std::string> cityName;
  std::optional<std::string> districtId;
  std::optional<std::string> districtName;

  void setDataWithDic(const Json& dic) override;

 protected:
  void copyDeclaredPropertiesFrom(const QZModel& other) override;
};

}  // namespace mirevo
