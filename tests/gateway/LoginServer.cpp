/*
 * Plays the login peer over loopback TLS with a self-signed certificate on three paths. Each POST
 * body must be one line of Base64. On the login path the decoded body begins with a 16-character
 * key, followed by the TEA-chained cipher of the message. `answer` decodes and parses each request
 * into a LoginMessage, recording every deviation as a problem instead of rejecting it. It then
 * answers in one of two ways: with the next queued script for that service type, or with
 * `replyFor`, which works on the shared accounts, tickets and captcha keys under `mutex_`. Session
 * changes are counted in `sessionsVersion_`, and the listener runs after the lock is released.
 * `sessions` and `restoreSessions` carry that state as JSON.
 */
#include "tests/gateway/LoginServer.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <thread>

#include "platform/sys/Settings.h"

namespace mirevo::testing {
namespace {

// --- bytes, written and read big-endian as the login messages are

void put16(std::string& out, int v) {
  // High byte first: 0x0111 becomes the bytes 01 11.
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
  out.push_back(static_cast<char>(v & 0xFF));
}

void put32(std::string& out, int64_t v) {
  // Only the low 32 bits of `v` are written, high byte first.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// Reads `bytes` bytes big-endian from `at`. It does no bounds check, so callers make sure `at +
// bytes` fits in `data`.
uint64_t get(std::string_view data, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(data[at + static_cast<size_t>(i)]);
  return v;
}

// Type, then length, then value. For example, field(0x10, "p1") gives 00 10 00 02 'p' '1'. A value
// longer than 65535 bytes would wrap its length.
std::string field(int type, std::string_view value) {
  std::string out;
  put16(out, type);
  put16(out, static_cast<int>(value.size()));
  out += value;
  return out;
}

std::string text16(std::string_view text) {
  std::string out;
  put16(out, static_cast<int>(text.size()));
  out += text;
  return out;
}

// --- Base64 (standard alphabet, padded, one line)

std::string toBase64(std::string_view data) {
  // EVP_EncodeBlock writes a terminating NUL after the padded output, hence the extra byte. The
  // resize to its returned count drops that NUL. For example, 5 input bytes give 8 characters plus
  // the NUL.
  std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::optional<std::string> fromBase64(std::string_view text) {
  // Only padded Base64 in whole 4-character groups is accepted; empty text is rejected.
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  std::string out(text.size() / 4 * 3, '\0');
  // EVP_DecodeBlock counts each '=' as a decoded zero byte, so the padding is trimmed afterwards.
  // For example, "QQ==" returns 3, and removing 2 leaves the single byte 'A'.
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  size_t padding = 0;
  if (text.back() == '=') ++padding;
  if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
  out.resize(static_cast<size_t>(n) - padding);
  return out;
}

// --- the message cipher, as the peer sees it: 16-round TEA, each block
// mixed with the previous cipher block before and the previous mixed block after.

struct TeaKey {
  // The first 16 bytes of the key as four big-endian words. The key must hold at least 16 bytes.
  uint32_t k[4];
  explicit TeaKey(std::string_view key) {
    for (int i = 0; i < 4; ++i) k[i] = static_cast<uint32_t>(get(key, static_cast<size_t>(4 * i), 4));
  }
};

// Deciphering starts `sum` at 16 deltas, the value left after enciphering, and undoes the rounds
// in reverse order.
uint64_t teaBlock(uint64_t block, const TeaKey& key, bool decipher) {
  auto y = static_cast<uint32_t>(block >> 32), z = static_cast<uint32_t>(block);
  constexpr uint32_t delta = 0x9E3779B9u;
  if (!decipher) {
    uint32_t sum = 0;
    for (int r = 0; r < 16; ++r) {
      sum += delta;
      y += ((z << 4) + key.k[0]) ^ (z + sum) ^ ((z >> 5) + key.k[1]);
      z += ((y << 4) + key.k[2]) ^ (y + sum) ^ ((y >> 5) + key.k[3]);
    }
  } else {
    uint32_t sum = delta << 4;
    for (int r = 0; r < 16; ++r) {
      z -= ((y << 4) + key.k[2]) ^ (y + sum) ^ ((y >> 5) + key.k[3]);
      y -= ((z << 4) + key.k[0]) ^ (z + sum) ^ ((z >> 5) + key.k[1]);
      sum -= delta;
    }
  }
  return (uint64_t{y} << 32) | z;
}

std::string encipher(std::string_view message, std::string_view key) {
  // The frame is one head byte, `pad` random bytes, two more random bytes, the message and seven
  // zero bytes. `pad` makes that a multiple of 8: a 20-byte message gives (8 - 30 % 8) % 8 = 2,
  // for a frame of 32 bytes.
  const size_t pad = (8 - (message.size() + 10) % 8) % 8;
  std::string frame(1 + pad + 2, '\0');
  RAND_bytes(reinterpret_cast<unsigned char*>(frame.data()), static_cast<int>(frame.size()));
  // The low three bits of the first byte carry `pad`; `decipher` reads them back to find where the
  // message starts.
  frame[0] = static_cast<char>((static_cast<unsigned char>(frame[0]) & 0xF8) | pad);
  frame += message;
  frame.append(7, '\0');
  const TeaKey k(key);
  std::string out;
  // Each plain block is XORed with the previous cipher block before TEA, and the result with the
  // previous mixed block after. Both chains start at zero, and `decipher` mirrors them.
  uint64_t prevCipher = 0, prevMixed = 0;
  for (size_t at = 0; at < frame.size(); at += 8) {
    const uint64_t mixed = get(frame, at, 8) ^ prevCipher;
    const uint64_t cipher = teaBlock(mixed, k, false) ^ prevMixed;
    put32(out, static_cast<int64_t>(cipher >> 32));
    put32(out, static_cast<int64_t>(cipher & 0xFFFFFFFFu));
    prevCipher = cipher;
    prevMixed = mixed;
  }
  return out;
}

std::optional<std::string> decipher(std::string_view cipher, std::string_view key) {
  // The shortest frame, for an empty message with no padding, is 10 bytes, which rounds up to two
  // blocks.
  if (cipher.size() < 16 || cipher.size() % 8 != 0) return std::nullopt;
  const TeaKey k(key);
  std::string frame;
  uint64_t prevCipher = 0, prevMixed = 0;
  for (size_t at = 0; at < cipher.size(); at += 8) {
    const uint64_t c = get(cipher, at, 8);
    const uint64_t mixed = teaBlock(c ^ prevMixed, k, true);
    const uint64_t plain = mixed ^ prevCipher;
    put32(frame, static_cast<int64_t>(plain >> 32));
    put32(frame, static_cast<int64_t>(plain & 0xFFFFFFFFu));
    prevCipher = c;
    prevMixed = mixed;
  }
  // The padding length comes from the head byte. The seven trailing bytes must be zero, or the key
  // or the chaining was wrong. The message is what lies between the 1 + pad + 2 leading bytes and
  // that tail.
  const size_t pad = static_cast<unsigned char>(frame[0]) & 7u;
  if (frame.size() < pad + 10) return std::nullopt;
  const std::string tail = frame.substr(frame.size() - 7);
  if (tail != std::string(7, '\0')) return std::nullopt;
  return frame.substr(1 + pad + 2, frame.size() - pad - 10);
}

// --- reading a request

bool readMessage(std::string_view data, LoginMessage& m) {
  // The header takes 31 bytes; length-prefixed fields fill the rest. Header deviations are only
  // noted, and reading stops early only on truncation.
  m.length = data.size();
  if (data.size() < 31) {
    m.problems.push_back("message shorter than its header");
    return false;
  }
  m.len = static_cast<int16_t>(get(data, 0, 2));
  m.uid = static_cast<int64_t>(get(data, 2, 8));
  m.partion = static_cast<int32_t>(get(data, 10, 4));
  m.seq = static_cast<int32_t>(get(data, 14, 4));
  m.clientIP = static_cast<int32_t>(get(data, 18, 4));
  m.mainCmd = static_cast<int16_t>(get(data, 22, 2));
  m.subCmd = static_cast<int16_t>(get(data, 24, 2));
  m.appID = static_cast<int16_t>(get(data, 26, 2));
  m.version = static_cast<int16_t>(get(data, 28, 2));
  m.status = static_cast<uint8_t>(data[30]);
  // The length field is read as unsigned, so a message of 40000 bytes is not flagged as negative.
  if (static_cast<size_t>(static_cast<uint16_t>(m.len)) != data.size()) m.problems.push_back("header length differs from the message");
  if (m.uid != 0 || m.partion != 0 || m.clientIP != 0) m.problems.push_back("uid, partion or clientIP not 0");
  if (m.version != 273) m.problems.push_back("header version is not 273");
  if (m.status != 0) m.problems.push_back("request status is not 0");
  size_t at = 31;
  while (at < data.size()) {
    if (data.size() - at < 4) {
      m.problems.push_back("field header cut short");
      return false;
    }
    const auto type = static_cast<int16_t>(get(data, at, 2));
    const size_t n = get(data, at + 2, 2);
    // Safe from underflow because the check above guarantees at least 4 bytes remain.
    if (data.size() - at - 4 < n) {
      m.problems.push_back("field value runs past the message");
      return false;
    }
    m.fields.emplace_back(type, std::string(data.substr(at + 4, n)));
    at += 4 + n;
  }
  return true;
}

// The exact field types and their order per service type, since `answer` compares whole lists.
// Types 38 and 67 expect 0x12 only when the message carries it. An unknown type expects no fields
// at all.
std::vector<int16_t> expectedFields(int serviceType, const LoginMessage& m) {
  const bool captcha = m.field(0x12).has_value();
  switch (serviceType) {
    case 1: return {0x4, 0x8, 0x10, 0x13, 0x18};
    case 2: return {0x4, 0x8, 0x10, 0x14, 0x18};
    case 38: return captcha ? std::vector<int16_t>{0x2, 0x4, 0x8, 0x12} : std::vector<int16_t>{0x2, 0x4, 0x8};
    case 39: return {0x8, 0x12};
    case 41: return {0x10, 0x8, 0xa, 0x17};
    case 50: case 51: return {0x10, 0x8, 0xa};
    case 65: case 68: case 71: return {0x4, 0x8, 0x19};
    case 66: case 69: case 70: return {0x4, 0x8, 0x19, 0x1a};
    case 67: return captcha ? std::vector<int16_t>{0x4, 0x8, 0x19, 0x12} : std::vector<int16_t>{0x4, 0x8, 0x19};
    case 72: return {0x4, 0x8};
    case 81: case 88: return {0x4, 0x8, 0x1c};
    case 84: return {0x11};
    case 87: case 89: return {0x4, 0x8, 0x20};
    default: return {};
  }
}

// Checks the inner layout of the fields whose value has parts of its own.
void checkLayouts(LoginMessage& m) {
  for (const auto& [type, value] : m.fields) {
    // Skips `texts` length-prefixed texts starting at `at`. It returns npos when a length prefix
    // does not fit; a text that overruns yields a position past the end, which then fails the size
    // comparison.
    auto walkTexts = [&bytes = value](size_t at, int texts) -> size_t {
      for (int i = 0; i < texts; ++i) {
        if (bytes.size() < at + 2) return std::string::npos;
        at += 2 + get(bytes, at, 2);
      }
      return at;
    };
    if (type == 0x2 || type == 0x20) {
      if (walkTexts(0, 2) != value.size()) m.problems.push_back("field " + std::to_string(type) + " lengths do not add up");
    } else if (type == 0x4) {
      // The first 20 characters must be lowercase hex and begin with "01000200". Characters 16 to
      // 19 hold the GUID length as two hex bytes, low byte first: "2400" reads as 0x0024 = 36
      // characters to follow.
      const bool hex = value.size() >= 20 &&
                       std::all_of(value.begin(), value.begin() + 20, [](char c) { return std::isxdigit(c) && !std::isupper(c); });
      if (!hex || value.compare(0, 8, "01000200") != 0) {
        m.problems.push_back("device block digits are wrong");
      } else {
        const unsigned long guidLen = std::stoul(value.substr(18, 2) + value.substr(16, 2), nullptr, 16);
        if (guidLen != value.size() - 20) m.problems.push_back("device block GUID length is wrong");
      }
    } else if (type == 0x8) {
      // two u16, nine texts with the i32 before the last one
      size_t at = walkTexts(4, 8);
      // Four bytes of two u16, eight texts, a 4-byte i32, then the last text.
      if (at != std::string::npos && value.size() >= at + 4) at = walkTexts(at + 4, 1);
      if (at != value.size()) m.problems.push_back("client block lengths do not add up");
    } else if (type == 0x12) {
      const size_t at = walkTexts(0, 2);
      if (at != value.size()) m.problems.push_back("captcha block lengths do not add up");
    } else if (type == 0x13 && value.size() != 5) {
      m.problems.push_back("field 0x13 is not 5 bytes");
    } else if (type == 0x14 && value.size() != 1) {
      m.problems.push_back("field 0x14 is not 1 byte");
    }
  }
}

// The 31 bytes are length (2), uid (8), partion (4), seq (4), clientIP (4), three commands (2
// each), version (2) and status (1). The version is the 273 that `readMessage` demands.
std::string header(const LoginMessage& request, int32_t seq, uint8_t status, size_t length) {
  std::string out;
  put16(out, static_cast<int>(length));
  put32(out, 0);
  put32(out, 0);  // uid: 8 bytes
  put32(out, 0);  // partion
  put32(out, seq);
  put32(out, 0);  // clientIP
  put16(out, request.mainCmd);
  put16(out, request.subCmd);
  put16(out, request.appID);
  put16(out, 273);
  out.push_back(static_cast<char>(status));
  return out;
}

// Two u16 values of 1, then two length-prefixed texts.
std::string errorField(std::string_view message) {
  std::string value;
  put16(value, 1);
  put16(value, 1);
  value += text16("internal");
  value += text16(message);
  return field(0x3, value);
}

std::string intervalsField(int32_t refresh, int32_t expired) {
  std::string value;
  put32(value, refresh);
  put32(value, expired);
  return field(0xe, value);
}

std::string int32Field(int type, int32_t v) {
  std::string value;
  put32(value, v);
  return field(type, value);
}

const std::string kCaptchaPicture("\x89PNG\r\n\x1a\nCAPTCHA\xff", 16);

}  // namespace

// --- LoginMessage

std::vector<int16_t> LoginMessage::fieldTypes() const {
  std::vector<int16_t> types;
  for (const auto& f : fields) types.push_back(f.first);
  return types;
}

// With duplicate types, the first field of that type wins.
std::optional<std::string> LoginMessage::field(int16_t type) const {
  for (const auto& f : fields) {
    if (f.first == type) return f.second;
  }
  return std::nullopt;
}

namespace {
// The n-th length-prefixed text of a value.
std::string nthText(const std::optional<std::string>& value, int n) {
  // Yields empty text when the value is missing or its prefixes run past the end.
  if (!value) return {};
  size_t at = 0;
  for (int i = 0; i <= n; ++i) {
    if (value->size() < at + 2) return {};
    const size_t len = get(*value, at, 2);
    if (value->size() < at + 2 + len) return {};
    if (i == n) return value->substr(at + 2, len);
    at += 2 + len;
  }
  return {};
}
}  // namespace

std::string LoginMessage::account() const { return nthText(field(0x2), 0); }
std::string LoginMessage::password() const { return nthText(field(0x2), 1); }
std::string LoginMessage::pin() const { return field(0x10).value_or(""); }
std::string LoginMessage::a2() const { return field(0xa).value_or(""); }
std::string LoginMessage::captchaKey() const { return nthText(field(0x12), 0); }
std::string LoginMessage::captchaAnswer() const { return captchaRefresh() ? std::string() : nthText(field(0x12), 1); }
// A refresh is a 0x12 value whose key text is followed by exactly one more text, of length 1,
// holding "0"; in that case `captchaAnswer` is empty.
bool LoginMessage::captchaRefresh() const {
  const auto v = field(0x12);
  if (!v) return false;
  const size_t keyEnd = 2 + (v->size() >= 2 ? get(*v, 0, 2) : 0);
  return v->size() == keyEnd + 3 && v->substr(keyEnd) == std::string("\x00\x01" "0", 3);
}
// Field 0x13 is an i32 elapsed time and then a code byte; a value of another size counts as
// absent, giving 0 or -1.
int32_t LoginMessage::elapsedTime() const {
  const auto v = field(0x13);
  return v && v->size() == 5 ? static_cast<int32_t>(get(*v, 0, 4)) : 0;
}
int LoginMessage::replyCode() const {
  const auto v = field(0x13);
  return v && v->size() == 5 ? static_cast<unsigned char>((*v)[4]) : -1;
}
int LoginMessage::reportType() const {
  const auto v = field(0x14);
  return v && v->size() == 1 ? static_cast<unsigned char>((*v)[0]) : -1;
}
std::string LoginMessage::reportAccount() const { return field(0x18).value_or(""); }
std::string LoginMessage::phoneNumber() const { return field(0x19).value_or(""); }
std::string LoginMessage::messagePwd() const { return field(0x1a).value_or(""); }
std::string LoginMessage::guid() const {
  const auto v = field(0x4);
  // The GUID follows the 20 hex digits that `checkLayouts` checks.
  return v && v->size() >= 20 ? v->substr(20) : std::string();
}
std::string LoginMessage::clientType() const {
  const auto v = field(0x8);
  if (!v || v->size() < 4) return {};
  // Skips the two u16 values of the client block, then takes its first text.
  return nthText(v->substr(4), 0);
}

// --- LoginServer

struct LoginServer::Tls {
  // Owns the certificate files. `tls_` is created in the initializer list before the body hands
  // its paths to `server_`.
  SelfSignedCertificate certificate;
};

LoginServer::LoginServer() : tls_(std::make_unique<Tls>()) {
  caFile_ = tls_->certificate.certificatePath().string();
  server_ = std::make_unique<LoopbackServer>(
      LoopbackServer::Tls{tls_->certificate.certificatePath(), tls_->certificate.keyPath()});
  server_->setName("login");
  // Recording is off because `answer` keeps the decoded message list in `messages_`.
  server_->setRecording(false);  // the messages recorded below are the record
  server_->handle(kLoginPath, [this](const RecordedRequest& r) { return answer(r, true); });
  server_->handle(kLoginReportPath, [this](const RecordedRequest& r) { return answer(r, false); });
  server_->handle(kOnlineReportPath, [this](const RecordedRequest& r) { return answer(r, false); });
}

LoginServer::~LoginServer() { stop(); }

void LoginServer::stop() {
  // Holds are released first so that stopping does not wait on a reply parked by a script.
  holds_.releaseAll();
  server_->stop();
}

std::string LoginServer::baseUrl() const { return server_->baseUrl(); }

const std::string& LoginServer::caFile() const { return caFile_; }

Fields LoginServer::settings() const {
  return {{"LOGIN_SERVER_URL", baseUrl()}, {"LOGIN_MONITOR_URL", baseUrl()}, {"CA_FILE", caFile_}};
}

void LoginServer::useAsLoginServer() const { useSettings(settings()); }

void LoginServer::addAccount(const std::string& account, const std::string& password, const std::string& pin) {
  std::lock_guard lock(mutex_);
  // Replaces any earlier password and pin for the account.
  accounts_[account] = {password, pin};
}

void LoginServer::requireCaptcha(bool required) {
  std::lock_guard lock(mutex_);
  captchaRequired_ = required;
}

void LoginServer::setTicketIntervals(int32_t refreshSeconds, int32_t expiredSeconds) {
  std::lock_guard lock(mutex_);
  refreshInterval_ = refreshSeconds;
  expiredInterval_ = expiredSeconds;
}

std::string LoginServer::ticketFor(const std::string& pin) const {
  std::lock_guard lock(mutex_);
  const auto it = tickets_.find(pin);
  return it == tickets_.end() ? std::string() : it->second;
}

// The listener is copied under the lock and called after it is released, so the listener runs
// without holding `mutex_`.
void LoginServer::issueTicket(const std::string& pin, const std::string& a2) {
  std::function<void()> sessionsChanged;
  {
    std::lock_guard lock(mutex_);
    tickets_[pin] = a2;
    ++sessionsVersion_;
    sessionsChanged = sessionsListener_;
  }
  if (sessionsChanged) sessionsChanged();
}

namespace {

std::string toHex(const std::string& bytes) {
  static const char* kHex = "0123456789abcdef";
  std::string out;
  for (const unsigned char c : bytes) {
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 0xF]);
  }
  return out;
}

// Accepts only the lowercase digits `toHex` writes; an odd length or any other character gives
// nullopt, and `restoreSessions` skips that ticket.
std::optional<std::string> fromHex(const std::string& hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (size_t i = 0; i < hex.size(); i += 2) {
    const auto digit = [](char c) {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      return -1;
    };
    const int high = digit(hex[i]);
    const int low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(static_cast<char>(high * 16 + low));
  }
  return out;
}

}  // namespace

// Tickets are bytes, not text: they travel as hexadecimal digits.
Json LoginServer::sessions() const {
  std::lock_guard lock(mutex_);
  Json accounts = Json::object();
  for (const auto& [account, entry] : accounts_) accounts[account] = Json::array({entry.first, entry.second});
  Json tickets = Json::object();
  for (const auto& [pin, a2] : tickets_) tickets[pin] = toHex(a2);
  return Json{{"accounts", accounts}, {"tickets", tickets}, {"ticketSerial", ticketSerial_}};
}

// Merges into the current state and skips malformed entries. `ticketSerial_` only grows, so
// tickets issued after a restore never reuse a saved serial. Neither `sessionsVersion_` nor the
// listener is touched.
void LoginServer::restoreSessions(const Json& saved) {
  if (!saved.is_object()) return;
  const Json accounts = saved.value("accounts", Json::object());
  const Json tickets = saved.value("tickets", Json::object());
  std::lock_guard lock(mutex_);
  for (const auto& [account, entry] : accounts.items()) {
    if (entry.is_array() && entry.size() == 2 && entry[0].is_string() && entry[1].is_string()) {
      accounts_[account] = {entry[0].get<std::string>(), entry[1].get<std::string>()};
    }
  }
  for (const auto& [pin, hex] : tickets.items()) {
    if (const auto a2 = hex.is_string() ? fromHex(hex.get<std::string>()) : std::nullopt) tickets_[pin] = *a2;
  }
  const Json serial = saved.value("ticketSerial", Json());
  if (serial.is_number_integer()) ticketSerial_ = std::max(ticketSerial_, serial.get<int>());
}

void LoginServer::setSessionsListener(std::function<void()> listener) {
  std::lock_guard lock(mutex_);
  sessionsListener_ = std::move(listener);
}

// The next parsed message sets the expected sequence number anew.
void LoginServer::acceptNewSequence() {
  std::lock_guard lock(mutex_);
  firstSeq_.reset();
}

// Scripts queue per service type and are used one per login-path request, first in first out.
void LoginServer::script(int serviceType, LoginScript script) {
  std::lock_guard lock(mutex_);
  scripts_[serviceType].push_back(std::move(script));
}

std::vector<LoginMessage> LoginServer::messages() const { return messages_.all(); }

std::vector<LoginMessage> LoginServer::messages(std::string_view path) const { return messages_.matching(path); }

std::vector<std::string> LoginServer::problems() const {
  std::vector<std::string> out;
  for (const auto& m : messages_.all()) {
    for (const auto& p : m.problems) out.push_back(m.path + " (" + std::to_string(m.serviceType()) + "): " + p);
  }
  return out;
}

bool LoginServer::waitForMessages(std::string_view path, size_t count, std::chrono::milliseconds timeout) const {
  return messages_.waitFor(path, count, timeout);
}

std::set<std::string> LoginServer::loggedOutPins() const {
  std::lock_guard lock(mutex_);
  return loggedOut_;
}

Reply LoginServer::answer(const RecordedRequest& request, bool enciphered) {
  LoginMessage m;
  m.path = request.path;
  m.enciphered = enciphered;
  m.rawBody = request.body;
  // Transport deviations are recorded as problems; the request is still answered.
  if (request.method != "POST") m.problems.push_back("method is not POST");
  if (request.header("Content-Type").value_or("") != "application/x-www-form-urlencoded; charset=utf-8") {
    m.problems.push_back("wrong Content-Type");
  }
  if (request.header("User-Agent").value_or("") != "iOS VQLoginSDK 1.0.0") m.problems.push_back("wrong User-Agent");

  const auto decoded = fromBase64(request.body);
  std::optional<std::string> plain;
  if (!decoded) {
    m.problems.push_back("body is not one-line Base64");
  } else if (enciphered) {
    if (decoded->size() < 16) {
      m.problems.push_back("no key in front of the request");
    } else {
      // The 16 bytes before the cipher are the key it was made with, and the reply is enciphered
      // with the same key.
      m.key = decoded->substr(0, 16);
      if (!std::all_of(m.key.begin(), m.key.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); })) {
        m.problems.push_back("key is not 16 letters and digits");
      }
      plain = decipher(std::string_view(*decoded).substr(16), m.key);
      if (!plain) m.problems.push_back("request does not decipher");
    }
  } else {
    plain = decoded;
  }

  std::optional<LoginScript> scripted;
  std::string body;
  std::function<void()> sessionsChanged;
  {
    std::lock_guard lock(mutex_);
    // Recorded so that changes made by `replyFor` inside this block can be detected afterwards.
    const uint64_t sessionsBefore = sessionsVersion_;
    if (plain && readMessage(*plain, m)) {
      // The first parsed message fixes the sequence number; each later one must repeat it until
      // `acceptNewSequence`.
      if (!firstSeq_) firstSeq_ = m.seq;
      if (m.seq != *firstSeq_) m.problems.push_back("sequence number changed between messages");
      const int type = m.serviceType();
      const bool isReportPath = m.path != kLoginPath;
      if (m.path == kOnlineReportPath && type != 2) m.problems.push_back("online report with the wrong numbers");
      // Messages on the login-report path are always checked against the fields of service type 1.
      const int expectedType = m.path == kLoginReportPath ? 1 : type;
      if (m.fieldTypes() != expectedFields(expectedType, m)) m.problems.push_back("fields are not the command's fields");
      checkLayouts(m);
      // Report paths never use up a script, so a queued script waits for the next login-path
      // request of its type.
      if (auto it = scripts_.find(type); it != scripts_.end() && !it->second.empty() && !isReportPath) {
        scripted = it->second.front();
        it->second.pop_front();
      }
    }
    // A reply is built whenever the plain message reaches the header length, even when its fields
    // were cut short. Otherwise the body stays empty.
    if (plain && m.length >= 31) {
      if (scripted && scripted->rawBody) {
        body = *scripted->rawBody;
      } else if (scripted && scripted->emptyBody) {
        body.clear();
      } else {
        std::string fields;
        uint8_t status = 0;
        if (scripted && scripted->status) {
          status = *scripted->status;
          if (!scripted->errorMessage.empty()) fields += errorField(scripted->errorMessage);
          for (const auto& [type, value] : scripted->extraFields) fields += field(type, value);
        } else if (m.path != kLoginPath) {
          status = 0;  // reports are acknowledged with an empty reply
        } else {
          // `replyFor` takes a mutable message, so it works on a copy and the recorded `m` stays
          // as received.
          LoginMessage copy = m;
          fields = replyFor(copy);
          // `replyFor` puts the status in its first byte, ahead of the fields.
          status = static_cast<uint8_t>(fields[0]);
          fields.erase(0, 1);
        }
        // A `wrongSeq` script echoes the sequence number plus one.
        const int32_t seq = scripted && scripted->wrongSeq ? m.seq + 1 : m.seq;
        std::string reply = header(m, seq, status, 31 + fields.size()) + fields;
        body = enciphered ? toBase64(encipher(reply, m.key)) : toBase64(reply);
      }
    }
    // Every request is recorded, including those that could not be decoded.
    messages_.add(m);
    if (sessionsVersion_ != sessionsBefore) sessionsChanged = sessionsListener_;
  }
  if (sessionsChanged) sessionsChanged();

  Reply reply = Reply::text(body);
  reply.contentType = "text/plain";
  // `hold` and the delay are applied outside the lock, so other requests keep being served
  // meanwhile. A body that failed to decode or decipher gets status 400.
  if (scripted && scripted->hold) scripted->hold();
  if (scripted) reply.delay = scripted->delay;
  if (!plain) reply.status = 400;
  // Parks this handler thread under kHeldByScript until the hold is released or the server stops.
  if (scripted && scripted->held) holds_.waitForRelease(kHeldByScript);
  return reply;
}

// The server's own answer to a well-formed command: a status byte followed by the reply fields.
std::string LoginServer::replyFor(LoginMessage& m) {
  auto out = [](uint8_t status, const std::string& fields) { return std::string(1, static_cast<char>(status)) + fields; };
  // Every ticket the server hands out differs from the ones before it.
  auto newA2 = [&](const std::string& pin) {
    // Four fixed bytes, the pin, '#' and the next serial; with pin "p1" and serial 4, the next
    // ticket ends in "p1#5".
    return std::string("A2\x01\xfe", 4) + pin + "#" + std::to_string(++ticketSerial_);
  };
  auto newTicket = [&](const std::string& pin) {
    const std::string a2 = newA2(pin);
    tickets_[pin] = a2;
    ++sessionsVersion_;
    return field(0x10, pin) + field(0xa, a2) + intervalsField(refreshInterval_, expiredInterval_);
  };
  auto newCaptcha = [&] {
    const std::string key = "cap" + std::to_string(++captchaSerial_);
    captchaKeys_.insert(key);
    std::string value = text16(key);
    value += text16(kCaptchaPicture);
    return field(0xf, value);
  };

  // For type 38, captcha checks precede the password check. A wrong or unknown captcha gives
  // status 7, and a required but missing captcha status 6, each with a new captcha.
  switch (m.serviceType()) {
    case 38: {
      const auto it = accounts_.find(m.account());
      if (m.field(0x12)) {
        if (!captchaKeys_.count(m.captchaKey()) || m.captchaAnswer() != kCaptchaAnswer) {
          return out(7, newCaptcha() + errorField("验证码错误"));
        }
      } else if (captchaRequired_) {
        return out(6, newCaptcha() + errorField("请输入验证码"));
      }
      if (it == accounts_.end() || it->second.first != m.password()) return out(1, errorField("账号或密码错误"));
      return out(0, newTicket(it->second.second));
    }
    case 39:
      if (!m.captchaRefresh()) return out(1, errorField("缺少刷新标记"));
      return out(0, newCaptcha());
    case 50: {
      // The pin and a2 must match a stored ticket. The a2 is then replaced and the pin kept, so
      // the old a2 no longer refreshes.
      const auto it = tickets_.find(m.pin());
      if (it == tickets_.end() || it->second != m.a2()) return out(2, errorField("登录已失效"));
      it->second = newA2(m.pin());
      ++sessionsVersion_;
      return out(0, field(0xa, it->second) + intervalsField(refreshInterval_, expiredInterval_));
    }
    case 51:
      // The pin is recorded as logged out even when it held no ticket.
      loggedOut_.insert(m.pin());
      tickets_.erase(m.pin());
      ++sessionsVersion_;
      return out(0, "");
    case 65:
    case 68:
      // Any phone number that is not 11 characters long gets status 23 with a 60-second field
      // 0x15.
      if (m.phoneNumber().size() != 11) return out(23, int32Field(0x15, 60) + errorField("请求过于频繁"));
      return out(0, int32Field(0x1b, 120));
    case 66:
    case 70: {
      // Type 66 checks the SMS code; type 70 does not. Both store the phone as an account whose
      // password is the message password and whose pin is "p" followed by the phone.
      if (m.serviceType() == 66 && m.messagePwd() != kSmsCode) return out(5, errorField("短信验证码错误"));
      const std::string pin = "p" + m.phoneNumber();
      accounts_[m.phoneNumber()] = {m.messagePwd(), pin};
      ++sessionsVersion_;
      return out(0, newTicket(pin));
    }
    case 67:
      // The captcha is checked only when field 0x12 is present.
      if (m.field(0x12) && (!captchaKeys_.count(m.captchaKey()) || m.captchaAnswer() != kCaptchaAnswer)) {
        return out(7, newCaptcha() + int32Field(0x1b, 120) + int32Field(0x15, 30) + errorField("验证码错误"));
      }
      return out(0, "");
    case 69:
      return m.messagePwd() == kSmsCode ? out(0, "") : out(5, errorField("短信验证码错误"));
    case 71:
      return out(0, int32Field(0x1b, 120));
    case 72:
      // Always status 3 with a new captcha.
      return out(3, newCaptcha());
    default:
      // Unknown service types get status 99.
      return out(99, errorField("不支持的命令"));
  }
}

}  // namespace mirevo::testing
