#pragma once

// The commands of the login protocol. Each adds to the command base the
// fields its request carries and what it does with the reply; they share this
// file because each is a field list and a status table.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "loginlib/VQLoginServiceBase.h"
#include "loginlib/VQLoginTGTInfo.h"

namespace mirevo {

// The login report: started by the command base after each command exchange,
// with the reported command's numbers; no callbacks.
class VQLoginService0x0x1 : public VQLoginServiceBase {
 public:
  VQLoginService0x0x1(std::shared_ptr<VQLoginSharedTLVInfo> info, int16_t mainCmd, int16_t subCmd)
      : VQLoginServiceBase(std::move(info), mainCmd, subCmd, kVQLoginReportServiceType) {}
  void serviceWithService(const std::shared_ptr<VQLoginClientService>& service) override;
  void encodeTLVS(VQLoginTLVEncoder& encoder) override;
};

// The online report (1 start-up, 2 active, 3 background); no callbacks, no busy check.
class VQLoginService0x0x2 : public VQLoginServiceBase {
 public:
  explicit VQLoginService0x0x2(std::shared_ptr<VQLoginSharedTLVInfo> info)
      : VQLoginServiceBase(std::move(info), 0, 2, kVQLoginOnlineReportServiceType) {}
  void serviceWithService(const std::shared_ptr<VQLoginClientService>& service) override;
  void encodeTLVS(VQLoginTLVEncoder& encoder) override;
};

// The pattern of every command but the two reports: exchange with the login
// address, clear the client's busy mark first thing, then act on the reply's
// status or the error, calling the delegate on the main queue.
class VQLoginCommand : public VQLoginServiceBase {
 public:
  using VQLoginServiceBase::VQLoginServiceBase;
  void serviceWithService(const std::shared_ptr<VQLoginClientService>& service) override;
  void encodeTLVS(VQLoginTLVEncoder& encoder) override;

 protected:
  using Service = std::shared_ptr<VQLoginClientService>;

  virtual std::vector<int16_t> fieldTypes(const VQLoginTLVInfo& info) const = 0;
  virtual void handleResponse(const Service& service, const VQLoginResponseInfo& reply) = 0;
  virtual void handleError(const Service& service, const sys::Error& error) = 0;
  virtual std::string exchangeUrl() const { return loginURL(); }

  // What happens to the WeChat/QQ token of the reply after a new ticket.
  enum class TokenStep { None, ClientAndKeychain, KeychainOnly };
  // The steps shared by every command that obtains a new A2 ticket. The
  // client's account becomes `clientAccount` (cleared when absent).
  static void ticketSuccessSteps(const Service& service, const VQLoginResponseInfo& reply,
                                 const std::string& account, const std::string& password,
                                 const std::optional<std::string>& clientAccount, TokenStep tokenStep);
  static void saveReplyToken(const VQLoginResponseInfo& reply);
  static void setClientTicket(const Service& service, VQLoginTGTInfo ticket);
  static void setClientToken(const Service& service, std::optional<VQLoginWXQQTokenInfo> token);
  static void setStateEncryptKey(const std::shared_ptr<VQLoginSharedTLVInfo>& state, const std::string& key);

  // The WeChat and QQ logins (81, 87, 88, 89): 0 is a new ticket with the
  // reply's token, 34 and 36 keep the token and fail, 35 and 37 ask the
  // maker-account logins (which answer `jumpBind`) to bind the account.
  template <class D>
  void thirdPartyLogin(const Service& service, const VQLoginResponseInfo& reply,
                       std::shared_ptr<D> (VQLoginClientService::*delegate)() const,
                       std::function<void(D&, const VQLoginResponseInfo&)> success,
                       void (D::*jumpBind)(const std::string&, const std::string&),
                       void (D::*failed)(int32_t, const std::string&));

  // Calls `call` with the delegate on the main queue, when there is one.
  template <class D, class F>
  static void notify(const Service& service, std::shared_ptr<D> (VQLoginClientService::*delegate)() const, F call);
};

#define VQLOGIN_COMMAND(Name)                                                                 \
  class Name : public VQLoginCommand {                                                        \
   public:                                                                                    \
    Name(std::shared_ptr<VQLoginSharedTLVInfo> info, int16_t mainCmd, int16_t subCmd,         \
         int32_t serviceType)                                                                 \
        : VQLoginCommand(std::move(info), mainCmd, subCmd, serviceType) {}                    \
                                                                                              \
   protected:                                                                                 \
    std::vector<int16_t> fieldTypes(const VQLoginTLVInfo& info) const override;               \
    void handleResponse(const Service& service, const VQLoginResponseInfo& reply) override;   \
    void handleError(const Service& service, const sys::Error& error) override;              \
  };

VQLOGIN_COMMAND(VQLoginService0x2x6)  // 38 password login
VQLOGIN_COMMAND(VQLoginService0x2x7)  // 39 new captcha picture
VQLOGIN_COMMAND(VQLoginService0x2x8)  // 40 new captcha picture for the registration
VQLOGIN_COMMAND(VQLoginService0x3x2)  // 50 ticket refresh
VQLOGIN_COMMAND(VQLoginService0x3x3)  // 51 logout
VQLOGIN_COMMAND(VQLoginService0x4x1)  // 65 SMS password
VQLOGIN_COMMAND(VQLoginService0x4x2)  // 66 register with phone
VQLOGIN_COMMAND(VQLoginService0x4x3)  // 67 verify phone and captcha
VQLOGIN_COMMAND(VQLoginService0x4x4)  // 68 SMS code
VQLOGIN_COMMAND(VQLoginService0x4x5)  // 69 verify SMS code
VQLOGIN_COMMAND(VQLoginService0x4x6)  // 70 set login password
VQLOGIN_COMMAND(VQLoginService0x4x7)  // 71 unbind phone
VQLOGIN_COMMAND(VQLoginService0x4x8)  // 72 is a captcha needed
VQLOGIN_COMMAND(VQLoginService0x5x1)  // 81 maker-account WeChat login
VQLOGIN_COMMAND(VQLoginService0x5x4)  // 84 back to the application with a token
VQLOGIN_COMMAND(VQLoginService0x5x7)  // 87 maker-account QQ login
VQLOGIN_COMMAND(VQLoginService0x5x8)  // 88 WeChat login
VQLOGIN_COMMAND(VQLoginService0x5x9)  // 89 QQ login
#undef VQLOGIN_COMMAND

// 41: a token for the web flow, handed on as a URL-safe blob.
class VQLoginService0x2x9 : public VQLoginCommand {
 public:
  VQLoginService0x2x9(std::shared_ptr<VQLoginSharedTLVInfo> info, int16_t mainCmd, int16_t subCmd,
                      int32_t serviceType)
      : VQLoginCommand(std::move(info), mainCmd, subCmd, serviceType) {}
  // The blob: pin length, pin, application id, token length, token (big-endian), as URL-safe Base64.
  static std::string jumpToken(const std::string& pin, int16_t appID, const VQLoginBytes& token);

 protected:
  std::vector<int16_t> fieldTypes(const VQLoginTLVInfo& info) const override;
  void handleResponse(const Service& service, const VQLoginResponseInfo& reply) override;
  void handleError(const Service& service, const sys::Error& error) override;
};

// Turns a service type into its command.
class VQLoginServiceFactory {
 public:
  // Nothing for a type outside the command set (and for the login report, type 1).
  static std::shared_ptr<VQLoginServiceBase> serviceWithType(int32_t serviceType,
                                                             std::shared_ptr<VQLoginSharedTLVInfo> tlvInfo);
  static std::shared_ptr<VQLoginService0x0x1> loginReportServiceWithTLVInfo(
      std::shared_ptr<VQLoginSharedTLVInfo> tlvInfo, int16_t mainCmd, int16_t subCmd);
};

}  // namespace mirevo
