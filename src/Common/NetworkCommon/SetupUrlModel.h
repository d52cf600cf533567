#pragma once

#include <optional>
#include <string>

#include "Common/NetworkCommon/QZModel.h"

namespace mirevo {

// One named set of server addresses of the picker: the gateway and message
// addresses end in "/client.action?functionId=", the colour-buy address in
// "/client.action?", the M-server page in "/union/index.action". Filled by
// its fields; it reads nothing from server dictionaries.
class SetupUrlModel : public QZModel {
 public:
  std::string setupName;
  std::optional<std::string> setupServerUrl;
  std::optional<std::string> setupMessageUrl;
  std::optional<std::string> setupColorBuyUrl;
  std::optional<std::string> setupMServerUrl;

  // A set from four hosts ("host[:port]"), each made an "http://" address;
  // an empty host gives no address.
  static std::shared_ptr<SetupUrlModel> withHosts(std::string name, const std::string& gateway,
                                                  const std::string& message,
                                                  const std::string& colorBuy,
                                                  const std::string& mServer);

 protected:
  void copyDeclaredPropertiesFrom(const QZModel& other) override;
};

}  // namespace mirevo
