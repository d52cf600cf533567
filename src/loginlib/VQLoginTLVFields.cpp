#include "loginlib/VQLoginTLVFields.h"

#include <optional>

namespace mirevo {
namespace {

// The UTF-8 length of a text as a 16-bit length part. Texts of 64 KiB or more
// cannot be described by the wire format; none of this library's fields comes
// near that.
uint16_t textLength(std::string_view text) { return static_cast<uint16_t>(vqloginUtf8Bytes(text).size()); }

// The bytes a text is sent as, given the length taken from it at fill time:
// when that covers the whole text, the text was found to be UTF-8 then and is
// not checked again.
std::string_view sentText(size_t length, std::string_view text) {
  return length == text.size() ? text : vqloginUtf8Bytes(text);
}

// A text after its 16-bit length.
void pushText16(VQLoginByteWriter& out, uint16_t length, std::string_view text) {
  out.pushInt16(static_cast<int16_t>(length));
  out.pushData(sentText(length, text));
}

// Reads a received field part by part. Any part that would pass the end of
// the data, or an inner length that reads as negative, marks the field
// unreadable; nothing is ever read outside the data.
class Reader {
 public:
  Reader(const VQLoginByteBuffer& buffer, size_t loc) : buffer_(buffer), pos_(loc) {}

  bool ok() const { return ok_; }
  int result() const { return ok_ ? 0 : kVQLoginTLVUnreadable; }

  int16_t i16() { return take(buffer_.popInt16AtLoc(pos_), 2); }
  int32_t i32() { return take(buffer_.popInt32AtLoc(pos_), 4); }
  int8_t i8() { return static_cast<int8_t>(take(buffer_.popByteAtLoc(pos_), 1)); }

  // An inner 16-bit length; negative lengths make the field unreadable.
  int16_t length() {
    const int16_t n = i16();
    if (n < 0) ok_ = false;
    return ok_ ? n : 0;
  }

  // `n` bytes as text; bytes that are not UTF-8 give the empty text but are still passed.
  std::string text(size_t n) {
    if (!ok_ || !buffer_.holds(pos_, n)) {
      ok_ = false;
      return {};
    }
    auto t = buffer_.popStringAtLoc(pos_, n);
    pos_ += n;
    return t.value_or(std::string());
  }

  VQLoginBytes bytes(size_t n) {
    auto b = ok_ ? buffer_.popDataAtLoc(pos_, n) : std::nullopt;
    if (!b) {
      ok_ = false;
      return {};
    }
    pos_ += n;
    return *b;
  }

 private:
  template <class T>
  T take(std::optional<T> value, size_t size) {
    if (!ok_ || !value) {
      ok_ = false;
      return T{};
    }
    pos_ += size;
    return *value;
  }

  const VQLoginByteBuffer& buffer_;
  size_t pos_;
  bool ok_ = true;
};

// Reads the type and the length field at the start of a received field.
int16_t readTypeAndLength(Reader& reader) {
  reader.i16();
  return reader.i16();
}

}  // namespace

// --- 0x2
void VQLoginTLV0x2::fillTLVWithTLVInfo(const VQLoginTLVInfo& info) {
  account = info.account;
  accountLen = textLength(account);
  password = info.password;
  passwordLen = textLength(password);
}

int VQLoginTLV0x2::encodeWithBuffer(VQLoginByteBuffer& buffer) {
  writeField(buffer, getTLVLength(), [this](VQLoginByteWriter& out) {
    pushText16(out, accountLen, account);
    pushText16(out, passwordLen, password);
  });
  return 0;
}

// --- 0x3
int VQLoginTLV0x3::decodeFromBuffer(const VQLoginByteBuffer& buffer, size_t loc) {
  if (int end = VQLoginTLVBase::decodeFromBuffer(buffer, loc)) return end;
  Reader r(buffer, loc);
  readTypeAndLength(r);
  errorVersion = r.i16();
  errorCode = r.i16();
  internalErrorLen = r.length();
  internalError = r.text(static_cast<size_t>(internalErrorLen));
  userErrorLen = r.length();
  userError = r.text(static_cast<size_t>(userErrorLen));
  return r.result();
}

// --- 0x4
void VQLoginTLV0x4::fillTLVWithTLVInfo(const VQLoginTLVInfo& info) {
  guidVersion = info.guidVersion;
  terminalType = info.terminalType;
  osVersion = info.osVer;
  guid = info.guid;
  guidLen = textLength(guid);
}

namespace {

// `count` four-bit groups of `value`, most significant first, as lower-case digits.
void writeHexDigits(uint32_t value, int count, char* out) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int i = 0; i < count; ++i) out[i] = kDigits[(value >> (4 * (count - 1 - i))) & 0xF];
}

uint16_t byteSwapped(int16_t v) { return static_cast<uint16_t>(__builtin_bswap16(static_cast<uint16_t>(v))); }
uint32_t byteSwapped(int32_t v) { return __builtin_bswap32(static_cast<uint32_t>(v)); }

}  // namespace

std::string VQLoginTLV0x4::appendShort(int16_t value, std::string text) {
  char digits[4];
  writeHexDigits(static_cast<uint16_t>(value), 4, digits);
  return text.append(digits, sizeof digits);
}

std::string VQLoginTLV0x4::appendInt(int32_t value, std::string text) {
  char digits[8];
  writeHexDigits(static_cast<uint32_t>(value), 8, digits);
  return text.append(digits, sizeof digits);
}

int VQLoginTLV0x4::encodeWithBuffer(VQLoginByteBuffer& buffer) {
  const std::string_view sentGuid = sentText(guidLen, guid);
  // The value counts the GUID as sent, not its 16-bit length part.
  writeField(buffer, static_cast<uint32_t>(kDigitsLength + sentGuid.size()), [&](VQLoginByteWriter& out) {
    // Each number goes out least significant byte first: the digits are
    // written from its byte-reversed value.
    auto* digits = reinterpret_cast<char*>(out.room(kDigitsLength));
    writeHexDigits(byteSwapped(guidVersion), 4, digits);
    writeHexDigits(byteSwapped(terminalType), 4, digits + 4);
    writeHexDigits(byteSwapped(osVersion), 8, digits + 8);
    writeHexDigits(byteSwapped(static_cast<int16_t>(guidLen)), 4, digits + 16);
    out.pushData(sentGuid);
  });
  return 0;
}

// --- 0x8
void VQLoginTLV0x8::fillTLVWithTLVInfo(const VQLoginTLVInfo& info) {
  dbBuffVersion = info.dbBufVer;
  appID = info.appID;
  clientType = info.clientType;
  clientTypeLen = textLength(clientType);
  clientOSVersion = info.clientOSVersion;
  clientOSVersionLen = textLength(clientOSVersion);
  clientVersion = info.appClientVer;
  clientVersionLen = textLength(clientVersion);
  screen = info.screen;
  screenLen = textLength(screen);
  appName = info.appName;
  appNameLen = textLength(appName);
  networkType = info.networkType;
  networkTypeLen = textLength(networkType);
  area = info.area;
  areaLen = textLength(area);
  uuid = info.uuid;
  uuidLen = textLength(uuid);
  getSig = info.getSig;
  sdkVersion = info.sdkVersion;
  sdkVersionLen = textLength(sdkVersion);
}

uint32_t VQLoginTLV0x8::getTLVLength() const {
  return 26u + clientTypeLen + clientOSVersionLen + clientVersionLen + screenLen + appNameLen +
         networkTypeLen + areaLen + uuidLen + sdkVersionLen;
}

int VQLoginTLV0x8::encodeWithBuffer(VQLoginByteBuffer& buffer) {
  writeField(buffer, getTLVLength(), [this](VQLoginByteWriter& out) {
    out.pushInt16(dbBuffVersion);
    out.pushInt16(appID);
    pushText16(out, clientTypeLen, clientType);
    pushText16(out, clientOSVersionLen, clientOSVersion);
    pushText16(out, clientVersionLen, clientVersion);
    pushText16(out, screenLen, screen);
    pushText16(out, appNameLen, appName);
    pushText16(out, networkTypeLen, networkType);
    pushText16(out, areaLen, area);
    pushText16(out, uuidLen, uuid);
    out.pushInt32(getSig);
    pushText16(out, sdkVersionLen, sdkVersion);
  });
  return 0;
}

// --- 0xa
void VQLoginTLV0xa::fillTLVWithTLVInfo(const VQLoginTLVInfo& info) { tgtA2 = info.tgtA2; }

int VQLoginTLV0xa::encodeWithBuffer(VQLoginByteBuffer& buffer) {
  writeField(buffer, getTLVLength(), [this](VQLoginByteWriter& out) { out.pushData(tgtA2); });
  return 0;
}

int VQLoginTLV0xa::decodeFromBuffer(const VQLoginByteBuffer& buffer, size_t loc) {
  if (int end = VQLoginTLVBase::decodeFromBuffer(buffer, loc)) return end;
  Reader r(buffer, loc);
  r.i16();
  const int16_t n = r.length();
  tgtA2 = r.bytes(static_cast<size_t>(n));
  return r.result();
}

// --- 0xe
int VQLoginTLV0xe::decodeFromBuffer(const VQLoginByteBuffer& buffer, size_t loc) {
  if (int end = VQLoginTLVBase::decodeFromBuffer(buffer, loc)) return end;
  Reader r(buffer, loc);
  readTypeAndLength(r);
  refreshInterval = r.i32();
  expiredInterval = r.i32();
  return r.result();
}

// --- 0xf
int VQLoginTLV0xf::decodeFromBuffer(const VQLoginByteBuffer& buffer, size_t loc) {
  if (int end = VQLoginTLVBase::decodeFromBuffer(buffer, loc)) return end;
  Reader r(buffer, loc);
  readTypeAndLength(r);
  encryptKeyLen = r.length();
  encryptKey = r.text(static_cast<size_t>(encryptKeyLen));
  picDataLen = r.length();
  picData = r.bytes(static_cast<size_t>(picDataLen));
  return r.result();
}

// --- texts filling the value (0x10, 0x17, 0x18, 0x19, 0x1a, 0x1c, 0x1e)
void VQLoginTLVTextValue::setText(std::string_view text) {
  text_ = std::string(text);
  valueLength_ = static_cast<uint32_t>(vqloginUtf8Bytes(text_).size());
}

int VQLoginTLVTextValue::encodeWithBuffer(VQLoginByteBuffer& buffer) {
  writeField(buffer, getTLVLength(), [this](VQLoginByteWriter& out) { out.pushData(sentText(valueLength_, text_)); });
  return 0;
}

int VQLoginTLVTextValue::decodeFromBuffer(const VQLoginByteBuffer& buffer, size_t loc) {
  if (int end = VQLoginTLVBase::decodeFromBuffer(buffer, loc)) return end;
  Reader r(buffer, loc);
  r.i16();
  const int16_t n = r.length();
  text_ = r.text(static_cast<size_t>(n));
  // The reader moves on by the declared length, so a text that is not UTF-8
  // (kept as the empty text) does not shift the following fields.
  valueLength_ = r.ok() ? static_cast<uint32_t>(n) : 0;
  return r.result();
}

// --- 0x11
void VQLoginTLV0x11::fillTLVWithTLVInfo(const VQLoginTLVInfo& info) { tokenStr = info.token; }

int VQLoginTLV0x11::encodeWithBuffer(VQLoginByteBuffer& buffer) {
  const std::string_view sent = vqloginUtf8Bytes(tokenStr);
  writeField(buffer, static_cast<uint32_t>(sent.size()), [sent](VQLoginByteWriter& out) { out.pushData(sent); });
  return 0;
}

int VQLoginTLV0x11::decodeFromBuffer(const VQLoginByteBuffer& buffer, size_t loc) {
  if (int end = VQLoginTLVBase::decodeFromBuffer(buffer, loc)) return end;
  Reader r(buffer, loc);
  r.i16();
  const int16_t n = r.length();
  token = r.bytes(static_cast<size_t>(n));
  return r.result();
}

// --- 0x12
void VQLoginTLV0x12::fillTLVWithTLVInfo(const VQLoginTLVInfo& info) {
  encryptKey = info.encryptKey;
  encryptKeyLen = textLength(encryptKey);
  refresh = info.refreshAuthCode;
  authCode = info.authCode;
  authCodeLen = textLength(authCode);
}

int VQLoginTLV0x12::encodeWithBuffer(VQLoginByteBuffer& buffer) {
  writeField(buffer, getTLVLength(), [this](VQLoginByteWriter& out) {
    pushText16(out, encryptKeyLen, encryptKey);
    if (refresh) {
      out.pushInt16(static_cast<int16_t>(authCodeCharLen));
      out.pushByte(authCodeChar);
    } else {
      pushText16(out, authCodeLen, authCode);
    }
  });
  return 0;
}

// --- 0x13
void VQLoginTLV0x13::fillTLVWithTLVInfo(const VQLoginTLVInfo& info) {
  elapsedTime = info.elapsedTime;
  replyCode = info.replyCode;
}

int VQLoginTLV0x13::encodeWithBuffer(VQLoginByteBuffer& buffer) {
  writeField(buffer, getTLVLength(), [this](VQLoginByteWriter& out) {
    out.pushInt32(elapsedTime);
    out.pushByte(replyCode);
  });
  return 0;
}

// --- 0x14
int VQLoginTLV0x14::encodeWithBuffer(VQLoginByteBuffer& buffer) {
  writeField(buffer, getTLVLength(), [this](VQLoginByteWriter& out) { out.pushByte(reportType); });
  return 0;
}

// --- 0x15
int VQLoginTLV0x15::decodeFromBuffer(const VQLoginByteBuffer& buffer, size_t loc) {
  if (int end = VQLoginTLVBase::decodeFromBuffer(buffer, loc)) return end;
  Reader r(buffer, loc);
  readTypeAndLength(r);
  limitTime = r.i32();
  return r.result();
}

// --- 0x1b
int VQLoginTLV0x1b::decodeFromBuffer(const VQLoginByteBuffer& buffer, size_t loc) {
  if (int end = VQLoginTLVBase::decodeFromBuffer(buffer, loc)) return end;
  Reader r(buffer, loc);
  readTypeAndLength(r);
  messagePwdExpireTime = r.i32();
  return r.result();
}

// --- 0x1d
int VQLoginTLV0x1d::decodeFromBuffer(const VQLoginByteBuffer& buffer, size_t loc) {
  if (int end = VQLoginTLVBase::decodeFromBuffer(buffer, loc)) return end;
  Reader r(buffer, loc);
  readTypeAndLength(r);
  accessTokenLen = r.length();
  accessToken = r.text(static_cast<size_t>(accessTokenLen));
  expireTime = r.i32();
  refreshTokenLen = r.length();
  refreshToken = r.text(static_cast<size_t>(refreshTokenLen));
  openIDLen = r.length();
  openID = r.text(static_cast<size_t>(openIDLen));
  scopeLen = r.length();
  scope = r.text(static_cast<size_t>(scopeLen));
  ntype = r.i8();
  return r.result();
}

// --- 0x20
void VQLoginTLV0x20::fillTLVWithTLVInfo(const VQLoginTLVInfo& info) {
  accessToken = info.qqAccessToken;
  accessTokenLen = textLength(accessToken);
  openID = info.qqOpenID;
  openIDLen = textLength(openID);
}

int VQLoginTLV0x20::encodeWithBuffer(VQLoginByteBuffer& buffer) {
  writeField(buffer, getTLVLength(), [this](VQLoginByteWriter& out) {
    pushText16(out, accessTokenLen, accessToken);
    pushText16(out, openIDLen, openID);
  });
  return 0;
}

// --- 0x21
int VQLoginTLV0x21::decodeFromBuffer(const VQLoginByteBuffer& buffer, size_t loc) {
  if (int end = VQLoginTLVBase::decodeFromBuffer(buffer, loc)) return end;
  Reader r(buffer, loc);
  readTypeAndLength(r);
  valueLen = r.length();
  nvalue = r.text(static_cast<size_t>(valueLen));
  ntype = r.i8();
  return r.result();
}

}  // namespace mirevo
