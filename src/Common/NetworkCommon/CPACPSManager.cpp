/*
 * Reads affiliate links of the configured scheme into a shared context and asks the main gateway's
 * "cps" function for the marketing id that goes with it. handleOpenURL parses the link with
 * parseLink and merges its members into the context under the mutex. For a verifying link it first
 * clears the context and the id, then stamps the start time and sends the request. The reply comes
 * back through the didFinishResponse callback set in the constructor, which stores the id and runs
 * any action kept by getHandleOpenURLVerifyWithTarget. The context and the id are touched only
 * under mutex_.
 */
#include "Common/NetworkCommon/CPACPSManager.h"

#include <chrono>
#include <vector>

#include "Common/CommonUtilityTable.h"
#include "Common/NetworkCommon/URICode.h"
#include "Common/codec/Utf8.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Singleton.h"

namespace mirevo {

const sys::Setting kAffiliateSchemePrefix{"AFFILIATE_SCHEME_URL", "mirevo.openapp://"};

namespace {

// Seconds from 1970 to the platform's reference date, 1 January 2001 UTC.
constexpr double kReferenceDateOffset = 978307200;

// Cuts the text at every separator and keeps empty pieces, so the result has at least one element:
// "a?b" gives {"a","b"}, "a" gives {"a"}, "a?" gives {"a",""}. The views point into text and live
// only as long as its buffer.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

CPACPSManager& CPACPSManager::sharedCPACPSManager() { return sys::Singleton<CPACPSManager>::get(); }

CPACPSManager::CPACPSManager() {
  // Every reply goes to handleReply, and the error argument is not read, so only the components
  // decide the stored id.
  didFinishResponse = [this](NetworkController& controller, const std::shared_ptr<QZRequestSetup>&,
                             const std::optional<Json>& components,
                             const std::optional<NetworkControllerError>&) {
    handleReply(controller, components);
  };
}

CPACPSManager::~CPACPSManager() {
  // Clears the controller's delegate before this object goes away.
  if (handleOpenURLDao_) handleOpenURLDao_->delegate.reset();
}

Json CPACPSManager::handleOpenURLContext() const {
  std::lock_guard lock(mutex_);
  return handleOpenURLContext_;
}

void CPACPSManager::setHandleOpenURLContext(Json context) {
  std::lock_guard lock(mutex_);
  // Anything that is not a JSON object, such as null or an array, is replaced by an empty object,
  // so the context stays a dictionary.
  handleOpenURLContext_ = context.is_object() ? std::move(context) : Json::object();
}

std::optional<std::string> CPACPSManager::usid() const {
  std::lock_guard lock(mutex_);
  return usid_;
}

void CPACPSManager::setUsid(std::optional<std::string> usid) {
  std::lock_guard lock(mutex_);
  usid_ = std::move(usid);
}

// ---------------------------------------------------------------- links

std::optional<AffiliateLink> CPACPSManager::parseLink(std::string_view url) {
  // The bounds are counted in UTF-16 code units, not UTF-8 bytes; for example "é" is 2 bytes but 1
  // unit.
  const size_t units = codec::utf16Units(url).size();
  if (units < kShortestLink || units > kLongestLink) return std::nullopt;
  // Only a link of our own scheme may change the context.
  const std::string prefix = kAffiliateSchemePrefix.value();
  // A url shorter than the prefix yields a shorter substring, so it fails this comparison.
  if (url.substr(0, prefix.size()) != prefix) return std::nullopt;
  const auto parts = split(url.substr(prefix.size()), '?');
  AffiliateLink link;
  link.functionId = std::string(parts[0]);
  if (parts.size() > 1) {
    // The name before '=' is ignored, and only the text up to a second '=' is taken as the value.
    const auto pieces = split(parts[1], '=');
    if (pieces.size() > 1) {
      // The third argument turns parse errors into a discarded value instead of an exception; that
      // value is not an object, so members stays empty.
      Json value = Json::parse(URICode::unescapeURIComponent(pieces[1]), nullptr, false);
      if (value.is_object()) link.members = std::move(value);
    }
  }
  return link;
}

bool CPACPSManager::handleOpenURL(const std::optional<std::string>& url) {
  if (!url) return false;
  const auto link = parseLink(*url);
  if (!link) return false;
  {
    std::lock_guard lock(mutex_);
    // A verifying link starts a fresh context and forgets the old id before its own fields are
    // written.
    if (link->verifying()) {
      handleOpenURLContext_ = Json::object();
      usid_.reset();
    }
    // The function id is written first, so a query member with the same name overwrites it.
    handleOpenURLContext_["HandleOpenURL_FunctionID"] = link->functionId;
    if (link->members) {
      // Members are merged key by key; keys left by an earlier link stay unless this link repeats
      // them.
      for (const auto& [name, value] : link->members->items()) handleOpenURLContext_[name] = value;
    }
  }
  if (link->verifying()) {
    // Wall-clock seconds since 1970 are shifted to the 2001 reference date; for example, 978307260
    // s becomes 60.
    const auto now = sys::RunLoop::main().wallNow().time_since_epoch();
    handleOpenURLStartTimer_ =
        std::chrono::duration<double>(now).count() - kReferenceDateOffset;
    // Sent after the lock is released, because sendVerify reads the context through
    // handleOpenURLContext, which locks the non-recursive mutex_ again.
    getHandleOpenURLVerify();
  }
  return true;
}

// ---------------------------------------------------------------- the marketing id

void CPACPSManager::getHandleOpenURLVerify() {
  // Clears any action left by an earlier getHandleOpenURLVerifyWithTarget call, so this reply runs
  // none.
  cpsVerifyAction_ = nullptr;
  sendVerify();
}

void CPACPSManager::getHandleOpenURLVerifyWithTarget(std::function<void()> action) {
  cpsVerifyAction_ = std::move(action);
  sendVerify();
}

void CPACPSManager::sendVerify() {
  // The controller is made once and reused. Its delegate is weak_from_this, which is empty unless
  // this object is owned by a shared_ptr.
  if (!handleOpenURLDao_) handleOpenURLDao_ = NetworkController::initWithDelegate(weak_from_this());
  auto setup = RequestSetupModel::model();
  setup->functionId = "cps";
  // A copy of the context, taken under the lock.
  setup->params = handleOpenURLContext();
  handleOpenURLDao_->startGetDataWithRequestSetup(setup);
}

void CPACPSManager::handleReply(NetworkController& controller, const std::optional<Json>& components) {
  // Replies from any other controller are ignored.
  if (&controller != handleOpenURLDao_.get()) return;
  std::optional<std::string> id;
  if (components) {
    const Json& member = valueForKey(*components, "usid");
    // A numeric usid is kept as text; a member of another type, or no components at all, stores no
    // id.
    if (member.is_string() || member.is_number()) id = textOfValue(member);
  }
  setUsid(std::move(id));
  // The action is copied before it runs, so it stays intact if it starts a lookup that replaces
  // cpsVerifyAction_. It also stays stored, so the next reply runs it again unless
  // getHandleOpenURLVerify clears it.
  if (const auto action = cpsVerifyAction_) action();
}

}  // namespace mirevo
