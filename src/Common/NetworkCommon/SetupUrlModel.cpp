/*
 * Builds the picker's named address sets from bare hosts and merges one set into another.
 * withHosts turns each host into an address through addressOf, and the merge keeps this set's
 * values wherever the other set leaves one empty.
 */
#include "Common/NetworkCommon/SetupUrlModel.h"

namespace mirevo {
namespace {

std::optional<std::string> addressOf(const std::string& host, const char* path) {
  if (host.empty()) return std::nullopt;
  return "http://" + host + path;
}

}  // namespace

std::shared_ptr<SetupUrlModel> SetupUrlModel::withHosts(std::string name, const std::string& gateway,
                                                        const std::string& message,
                                                        const std::string& colorBuy,
                                                        const std::string& mServer) {
  auto set = QZModel::model<SetupUrlModel>();
  set->setupName = std::move(name);
  set->setupServerUrl = addressOf(gateway, "/client.action?functionId=");
  set->setupMessageUrl = addressOf(message, "/client.action?functionId=");
  set->setupColorBuyUrl = addressOf(colorBuy, "/client.action?");
  set->setupMServerUrl = addressOf(mServer, "/union/index.action");
  return set;
}

void SetupUrlModel::copyDeclaredPropertiesFrom(const QZModel& other) {
  // The cast assumes `other` is a SetupUrlModel; an empty name in it never replaces this set's
  // name.
  const auto& set = static_cast<const SetupUrlModel&>(other);
  if (!set.setupName.empty()) setupName = set.setupName;
  copyIfSet(setupServerUrl, set.setupServerUrl);
  copyIfSet(setupMessageUrl, set.setupMessageUrl);
  copyIfSet(setupColorBuyUrl, set.setupColorBuyUrl);
  copyIfSet(setupMServerUrl, set.setupMServerUrl);
}

}  // namespace mirevo
