#pragma once

// The 24 field types of the login messages, one small class each. They share
// this file because each is a few lines of layout over the same base.
//
// A sending field lives only while its message is written, so the texts it
// sends are views of the request state it was filled from (which outlives
// it) rather than copies; a receiving field owns what it read.

#include <cstdint>
#include <string>
#include <string_view>

#include "loginlib/VQLoginTLVBase.h"

namespace mirevo {

// Account and password (sent).
class VQLoginTLV0x2 : public VQLoginTLVBase {
 public:
  VQLoginTLV0x2() : VQLoginTLVBase(0x2) {}
  void fillTLVWithTLVInfo(const VQLoginTLVInfo& info) override;
  int encodeWithBuffer(VQLoginByteBuffer& buffer) override;
  uint32_t getTLVLength() const override { return 4u + accountLen + passwordLen; }
  uint16_t accountLen = 0;
  std::string_view account;
  uint16_t passwordLen = 0;
  std::string_view password;
};

// Error block (received).
class VQLoginTLV0x3 : public VQLoginTLVBase {
 public:
  VQLoginTLV0x3() : VQLoginTLVBase(0x3) {}
  int decodeFromBuffer(const VQLoginByteBuffer& buffer, size_t loc) override;
  uint32_t getTLVLength() const override {
    return 8u + static_cast<uint32_t>(internalErrorLen) + static_cast<uint32_t>(userErrorLen);
  }
  int16_t errorVersion = 0;
  int16_t errorCode = 0;
  int16_t internalErrorLen = 0;
  std::string internalError;
  int16_t userErrorLen = 0;
  std::string userError;
};

// Device block (sent): 20 hexadecimal digits of byte-reversed numbers, then the GUID.
class VQLoginTLV0x4 : public VQLoginTLVBase {
 public:
  VQLoginTLV0x4() : VQLoginTLVBase(0x4) {}
  void fillTLVWithTLVInfo(const VQLoginTLVInfo& info) override;
  int encodeWithBuffer(VQLoginByteBuffer& buffer) override;
  uint32_t getTLVLength() const override { return 10u + guidLen; }
  // Appends the number's four-bit groups, most significant first, as lower-case digits.
  static std::string appendShort(int16_t value, std::string text);
  static std::string appendInt(int32_t value, std::string text);
  // The value: these digits, then the GUID.
  static constexpr size_t kDigitsLength = 20;
  int16_t guidVersion = 0;
  int16_t terminalType = 0;
  int32_t osVersion = 0;
  uint16_t guidLen = 0;
  std::string_view guid;
};

// Client block (sent).
class VQLoginTLV0x8 : public VQLoginTLVBase {
 public:
  VQLoginTLV0x8() : VQLoginTLVBase(0x8) {}
  void fillTLVWithTLVInfo(const VQLoginTLVInfo& info) override;
  int encodeWithBuffer(VQLoginByteBuffer& buffer) override;
  uint32_t getTLVLength() const override;
  int16_t dbBuffVersion = 0;
  int16_t appID = 0;
  uint16_t clientTypeLen = 0;
  std::string_view clientType;
  uint16_t clientOSVersionLen = 0;
  std::string_view clientOSVersion;
  uint16_t clientVersionLen = 0;
  std::string_view clientVersion;
  uint16_t screenLen = 0;
  std::string_view screen;
  uint16_t appNameLen = 0;
  std::string_view appName;
  uint16_t networkTypeLen = 0;
  std::string_view networkType;
  uint16_t areaLen = 0;
  std::string_view area;
  uint16_t uuidLen = 0;
  std::string_view uuid;
  int32_t getSig = 0;
  uint16_t sdkVersionLen = 0;
  std::string_view sdkVersion;
};

// The A2 ticket (both ways).
class VQLoginTLV0xa : public VQLoginTLVBase {
 public:
  VQLoginTLV0xa() : VQLoginTLVBase(0xa) {}
  void fillTLVWithTLVInfo(const VQLoginTLVInfo& info) override;
  int encodeWithBuffer(VQLoginByteBuffer& buffer) override;
  int decodeFromBuffer(const VQLoginByteBuffer& buffer, size_t loc) override;
  uint32_t getTLVLength() const override { return static_cast<uint32_t>(tgtA2.size()); }
  VQLoginBytes tgtA2;
};

// Ticket lifetimes (received).
class VQLoginTLV0xe : public VQLoginTLVBase {
 public:
  VQLoginTLV0xe() : VQLoginTLVBase(0xe) {}
  int decodeFromBuffer(const VQLoginByteBuffer& buffer, size_t loc) override;
  uint32_t getTLVLength() const override { return 8; }
  int32_t refreshInterval = 0;
  int32_t expiredInterval = 0;
};

// Captcha key and picture (received).
class VQLoginTLV0xf : public VQLoginTLVBase {
 public:
  VQLoginTLV0xf() : VQLoginTLVBase(0xf) {}
  int decodeFromBuffer(const VQLoginByteBuffer& buffer, size_t loc) override;
  uint32_t getTLVLength() const override {
    return 4u + static_cast<uint32_t>(encryptKeyLen) + static_cast<uint32_t>(picDataLen);
  }
  int16_t encryptKeyLen = 0;
  std::string encryptKey;
  int16_t picDataLen = 0;
  VQLoginBytes picData;
};

// A text that fills the whole value; the shared layout of several types.
class VQLoginTLVTextValue : public VQLoginTLVBase {
 public:
  using VQLoginTLVBase::VQLoginTLVBase;
  int encodeWithBuffer(VQLoginByteBuffer& buffer) override;
  int decodeFromBuffer(const VQLoginByteBuffer& buffer, size_t loc) override;
  uint32_t getTLVLength() const override { return valueLength_; }

 protected:
  void setText(std::string_view text);
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  uint32_t valueLength_ = 0;
};

// The pin (both ways).
class VQLoginTLV0x10 : public VQLoginTLVTextValue {
 public:
  VQLoginTLV0x10() : VQLoginTLVTextValue(0x10) {}
  void fillTLVWithTLVInfo(const VQLoginTLVInfo& info) override { setText(info.pin); }
  const std::string& pin() const { return text(); }
};

// The token: sent as text, received as bytes.
class VQLoginTLV0x11 : public VQLoginTLVBase {
 public:
  VQLoginTLV0x11() : VQLoginTLVBase(0x11) {}
  void fillTLVWithTLVInfo(const VQLoginTLVInfo& info) override;
  int encodeWithBuffer(VQLoginByteBuffer& buffer) override;
  int decodeFromBuffer(const VQLoginByteBuffer& buffer, size_t loc) override;
  uint32_t getTLVLength() const override { return static_cast<uint32_t>(token.size()); }
  std::string_view tokenStr;
  VQLoginBytes token;
};

// Captcha key with the answer, or with the request for a new picture (sent).
class VQLoginTLV0x12 : public VQLoginTLVBase {
 public:
  VQLoginTLV0x12() : VQLoginTLVBase(0x12) {}
  void fillTLVWithTLVInfo(const VQLoginTLVInfo& info) override;
  int encodeWithBuffer(VQLoginByteBuffer& buffer) override;
  uint32_t getTLVLength() const override {
    return refresh ? 5u + encryptKeyLen : 4u + encryptKeyLen + authCodeLen;
  }
  uint16_t encryptKeyLen = 0;
  std::string_view encryptKey;
  bool refresh = false;
  uint16_t authCodeCharLen = 1;
  uint8_t authCodeChar = '0';
  uint16_t authCodeLen = 0;
  std::string_view authCode;
};

// Elapsed time and reply code of the reported command (sent).
class VQLoginTLV0x13 : public VQLoginTLVBase {
 public:
  VQLoginTLV0x13() : VQLoginTLVBase(0x13) {}
  void fillTLVWithTLVInfo(const VQLoginTLVInfo& info) override;
  int encodeWithBuffer(VQLoginByteBuffer& buffer) override;
  uint32_t getTLVLength() const override { return 5; }
  int32_t elapsedTime = 0;
  uint8_t replyCode = 0;
};

// Online report type (sent).
class VQLoginTLV0x14 : public VQLoginTLVBase {
 public:
  VQLoginTLV0x14() : VQLoginTLVBase(0x14) {}
  void fillTLVWithTLVInfo(const VQLoginTLVInfo& info) override { reportType = info.reportType; }
  int encodeWithBuffer(VQLoginByteBuffer& buffer) override;
  uint32_t getTLVLength() const override { return 1; }
  uint8_t reportType = 0;
};

// Waiting time imposed by the server (received).
class VQLoginTLV0x15 : public VQLoginTLVBase {
 public:
  VQLoginTLV0x15() : VQLoginTLVBase(0x15) {}
  int decodeFromBuffer(const VQLoginByteBuffer& buffer, size_t loc) override;
  uint32_t getTLVLength() const override { return 4; }
  int32_t limitTime = 0;
};

// Defined but neither sent nor accepted.
class VQLoginTLV0x16 : public VQLoginTLVBase {
 public:
  VQLoginTLV0x16() : VQLoginTLVBase(0x16) {}
  int16_t appID = 0;
};

// A web address (both ways).
class VQLoginTLV0x17 : public VQLoginTLVTextValue {
 public:
  VQLoginTLV0x17() : VQLoginTLVTextValue(0x17) {}
  void fillTLVWithTLVInfo(const VQLoginTLVInfo& info) override { setText(info.appToH5Url); }
  const std::string& url() const { return text(); }
};

// The account (sent).
class VQLoginTLV0x18 : public VQLoginTLVTextValue {
 public:
  VQLoginTLV0x18() : VQLoginTLVTextValue(0x18) {}
  void fillTLVWithTLVInfo(const VQLoginTLVInfo& info) override { setText(info.account); }
  const std::string& account() const { return text(); }
};

// The phone number (sent).
class VQLoginTLV0x19 : public VQLoginTLVTextValue {
 public:
  VQLoginTLV0x19() : VQLoginTLVTextValue(0x19) {}
  void fillTLVWithTLVInfo(const VQLoginTLVInfo& info) override { setText(info.phoneNumber); }
  const std::string& phoneNumber() const { return text(); }
};

// The SMS code or the new password (sent).
class VQLoginTLV0x1a : public VQLoginTLVTextValue {
 public:
  VQLoginTLV0x1a() : VQLoginTLVTextValue(0x1a) {}
  void fillTLVWithTLVInfo(const VQLoginTLVInfo& info) override { setText(info.messagePwd); }
  const std::string& messagePwd() const { return text(); }
};

// How long the SMS code stays valid (received).
class VQLoginTLV0x1b : public VQLoginTLVBase {
 public:
  VQLoginTLV0x1b() : VQLoginTLVBase(0x1b) {}
  int decodeFromBuffer(const VQLoginByteBuffer& buffer, size_t loc) override;
  uint32_t getTLVLength() const override { return 4; }
  int32_t messagePwdExpireTime = 0;
};

// The WeChat authorisation code (sent).
class VQLoginTLV0x1c : public VQLoginTLVTextValue {
 public:
  VQLoginTLV0x1c() : VQLoginTLVTextValue(0x1c) {}
  void fillTLVWithTLVInfo(const VQLoginTLVInfo& info) override { setText(info.wxCode); }
  const std::string& code() const { return text(); }
};

// WeChat/QQ token block (received).
class VQLoginTLV0x1d : public VQLoginTLVBase {
 public:
  VQLoginTLV0x1d() : VQLoginTLVBase(0x1d) {}
  int decodeFromBuffer(const VQLoginByteBuffer& buffer, size_t loc) override;
  uint32_t getTLVLength() const override {
    return 13u + static_cast<uint32_t>(accessTokenLen) + static_cast<uint32_t>(refreshTokenLen) +
           static_cast<uint32_t>(openIDLen) + static_cast<uint32_t>(scopeLen);
  }
  int16_t accessTokenLen = 0;
  std::string accessToken;
  int32_t expireTime = 0;
  int16_t refreshTokenLen = 0;
  std::string refreshToken;
  int16_t openIDLen = 0;
  std::string openID;
  int16_t scopeLen = 0;
  std::string scope;
  int8_t ntype = 0;
};

// Welcome address of the bind step (received).
class VQLoginTLV0x1e : public VQLoginTLVTextValue {
 public:
  VQLoginTLV0x1e() : VQLoginTLVTextValue(0x1e) {}
  const std::string& url() const { return text(); }
};

// QQ access token and open id (sent).
class VQLoginTLV0x20 : public VQLoginTLVBase {
 public:
  VQLoginTLV0x20() : VQLoginTLVBase(0x20) {}
  void fillTLVWithTLVInfo(const VQLoginTLVInfo& info) override;
  int encodeWithBuffer(VQLoginByteBuffer& buffer) override;
  uint32_t getTLVLength() const override { return 4u + accessTokenLen + openIDLen; }
  uint16_t accessTokenLen = 0;
  std::string_view accessToken;
  uint16_t openIDLen = 0;
  std::string_view openID;
};

// A typed value (received).
class VQLoginTLV0x21 : public VQLoginTLVBase {
 public:
  VQLoginTLV0x21() : VQLoginTLVBase(0x21) {}
  int decodeFromBuffer(const VQLoginByteBuffer& buffer, size_t loc) override;
  uint32_t getTLVLength() const override { return 3u + static_cast<uint32_t>(valueLen); }
  int16_t valueLen = 0;
  std::string nvalue;
  int8_t ntype = 0;
};

}  // namespace mirevo
