#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "loginlib/VQLoginResponseInfo.h"
#include "loginlib/VQLoginTLVEncoder.h"
#include "loginlib/VQLoginTLVInfo.h"
#include "platform/sys/Error.h"
#include "platform/sys/HttpClient.h"
#include "platform/sys/Settings.h"

namespace mirevo {

class VQLoginClientService;

// Server addresses. Production defaults are HTTPS; the development host is
// only ever used by debug builds (see VQLoginClientService::setIsDevelop).
inline const sys::Setting kVQLoginServerUrl{"LOGIN_SERVER_URL", "https://plogin.mirevo.com"};
inline const sys::Setting kVQLoginMonitorUrl{"LOGIN_MONITOR_URL", "https://loginmonitor.mirevo.com"};
inline const sys::Setting kVQLoginDevelopUrl{"LOGIN_DEVELOP_URL", "http://192.168.1.100:8080"};

inline constexpr const char* kVQLoginErrorDomain = "VQLogin_applogin";
enum VQLoginErrorCode : int {
  kVQLoginErrorNoRequest = -100,
  kVQLoginErrorTransport = -101,
  kVQLoginErrorBadReply = -102,
  kVQLoginErrorBusy = -103,
};
sys::Error vqloginError(int code);

// Service types of the two reports, which travel as plain Base64.
inline constexpr int32_t kVQLoginReportServiceType = 1;
inline constexpr int32_t kVQLoginOnlineReportServiceType = 2;

// One exchange with the login server: builds the message from the request
// state, wraps it (enciphered, or plain Base64 for the reports), posts it from
// a task on the global queue, unwraps and decodes the reply, checks that it
// echoes the sequence number, and hands the reply or an error to the
// command's callbacks on the task's thread. After every command exchange it
// starts a login report.
class VQLoginServiceBase : public std::enable_shared_from_this<VQLoginServiceBase> {
 public:
  using ResponseBlock = std::function<void(const VQLoginResponseInfo&)>;
  using ErrorBlock = std::function<void(const sys::Error&)>;

  VQLoginServiceBase(std::shared_ptr<VQLoginSharedTLVInfo> tlvInfo, int16_t mainCmd, int16_t subCmd,
                     int32_t serviceType);
  virtual ~VQLoginServiceBase() = default;

  // Sets the three addresses from the client's development switch; with no
  // client the addresses stay as they are. Commands override it to start.
  virtual void serviceWithService(const std::shared_ptr<VQLoginClientService>& service);
  // Pushes the command's fields; the base pushes none.
  virtual void encodeTLVS(VQLoginTLVEncoder& encoder);

  // Returns at once; the exchange runs as one task on the global queue. The
  // task works on a copy of the request state taken here.
  void handleRequestWithUrl(const std::string& url, ResponseBlock onResponse, ErrorBlock onError);

  // The complete message built from `info`.
  VQLoginBytes requestData(const VQLoginTLVInfo& info);
  // Nothing when no request can be made for the address.
  std::optional<sys::HttpRequest> getRequestFromRequestData(const VQLoginBytes& data, const std::string& url,
                                                            int32_t serviceType);
  static std::optional<VQLoginResponseInfo> responseInfoFromResponse(const VQLoginBytes& data);
  // Milliseconds between two clock readings in seconds, truncated.
  static int32_t elapsedMilliseconds(double t0, double t1);

  const std::shared_ptr<VQLoginSharedTLVInfo>& tlvInfo() const { return tlvInfo_; }
  int16_t mainCmd() const { return mainCmd_; }
  int16_t subCmd() const { return subCmd_; }
  int32_t serviceType() const { return serviceType_; }
  const std::string& loginURL() const { return loginURL_; }
  const std::string& loginReportURL() const { return loginReportURL_; }
  const std::string& onlineReportURL() const { return onlineReportURL_; }
  const std::string& cryptKey() const { return cryptKey_; }
  void setCryptKey(std::string key) { cryptKey_ = std::move(key); }

  // The busy mark this command clears when it ends (0: it holds none).
  uint64_t busyToken = 0;

 protected:
  // A login report carries the request state of the command it reports.
  void setTaskInfo(VQLoginTLVInfo info) { taskInfo_ = std::move(info); }
  void setLoginReportURL(std::string url) { loginReportURL_ = std::move(url); }

 private:
  void runExchange(VQLoginTLVInfo info, const std::string& url, const ResponseBlock& onResponse,
                   const ErrorBlock& onError);
  void startLoginReport(VQLoginTLVInfo info, uint8_t replyCode);

  std::shared_ptr<VQLoginSharedTLVInfo> tlvInfo_;
  int16_t mainCmd_;
  int16_t subCmd_;
  int32_t serviceType_;
  std::string loginURL_;
  std::string loginReportURL_;
  std::string onlineReportURL_;
  std::string cryptKey_;
  std::optional<VQLoginTLVInfo> taskInfo_;
};

}  // namespace mirevo
