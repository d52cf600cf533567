/*
 * Keeps generic passwords and keys in one JSON file. The file is read on the first call and the
 * items are held in memory after that. Every public call takes the mutex, and loadedLocked reads
 * the file at most once; a file that fails to parse in any part is moved aside and the keychain
 * starts empty. Each change is made on a copy of the items and written whole to the file, and only
 * a successful write replaces the items in memory.
 */
#include "platform/sys/Keychain.h"

#include "platform/sys/AppPaths.h"
#include "platform/sys/Json.h"
#include "platform/sys/Log.h"
#include "platform/sys/Singleton.h"

namespace mirevo::sys {
namespace {

constexpr const char* kKeychainComponent = "Keychain";

// Item values are bytes; the file holds them as hexadecimal so that any byte
// survives the JSON text.
std::string toHex(const std::string& bytes) {
  // Each byte becomes two lowercase digits, high nibble first: 0xA7 gives 'a' (10), then '7'.
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const unsigned char c : bytes) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 0xF]);
  }
  return out;
}

// Inverse of toHex that also accepts capital digits, so "a7" and "A7" both give 0xA7; an odd
// length such as "a", or any other character, gives nothing.
std::optional<std::string> fromHex(const std::string& hex) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int hi = digit(hex[i]);
    const int lo = digit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<char>(hi << 4 | lo));
  }
  return out;
}

// A missing field throws from at() and a field that is not text throws here; loadedLocked catches
// both as std::exception.
const std::string& textField(const Json& item, const char* name) {
  const auto& v = item.at(name);
  if (!v.is_string()) throw std::invalid_argument(std::string("field ") + name + " is not text");
  return v.get_ref<const std::string&>();
}

std::string dataField(const Json& item) {
  auto bytes = fromHex(textField(item, "data"));
  if (!bytes) throw std::invalid_argument("field data is not hexadecimal");
  return *bytes;
}

}  // namespace

Keychain& Keychain::shared() { return Singleton<Keychain>::get(); }

const Keychain::Items& Keychain::loadedLocked() const {
  if (items_) return *items_;
  // The path is resolved only here. Every mutator calls loadedLocked before commitLocked, so file_
  // is set by the time commitLocked writes to it.
  if (!file_) file_ = AppPaths::dataDirectory() / kFileName;
  AppPaths::removeStaleTemporaryFiles(*file_);
  // Emplaced before reading, so a missing or damaged file leaves an empty set that later calls do
  // not try to reload.
  items_.emplace();
  const auto text = AppPaths::readFile(*file_);
  if (!text) return *items_;
  try {
    const Json doc = Json::parse(*text);
    // Parsed into a separate set and kept only once every item has parsed, so one bad item
    // discards the whole file rather than part of it.
    Items loaded;
    for (const auto& item : doc.at("passwords")) {
      loaded.passwords[{textField(item, "service"), textField(item, "account")}] = dataField(item);
    }
    for (const auto& item : doc.at("keys")) loaded.keys[textField(item, "tag")] = dataField(item);
    items_ = std::move(loaded);
  } catch (const std::exception& e) {
    // The damaged file is kept under the name logged below, and the next change writes a fresh
    // file.
    const auto aside = AppPaths::moveAside(*file_);
    Log::error(kKeychainComponent, std::string("stored items are damaged (") + e.what() +
                                       "); starting empty, kept as " + aside.filename().string());
  }
  return *items_;
}

// Serialises the whole updated set, not just the change; items_ is replaced only after the write
// succeeds.
KeychainStatus Keychain::commitLocked(Items updated) {
  Json passwords = Json::array();
  for (const auto& [id, secret] : updated.passwords) {
    passwords.push_back({{"service", id.first}, {"account", id.second}, {"data", toHex(secret)}});
  }
  Json keys = Json::array();
  for (const auto& [tag, data] : updated.keys) keys.push_back({{"tag", tag}, {"data", toHex(data)}});
  std::string text;
  try {
    // dump() throws on text that is not valid UTF-8, and that is the failure this step reports as
    // InvalidParameter.
    text = Json{{"passwords", std::move(passwords)}, {"keys", std::move(keys)}}.dump();
  } catch (const Json::exception&) {
    return KeychainStatus::InvalidParameter;  // a service, account or tag that is not UTF-8
  }
  // Written before the call returns, as the platform's keychain does: a
  // caller that hears of success may count on the item after any crash.
  // Owner-only, whatever the umask says.
  if (!AppPaths::writeFileAtomically(*file_, text, std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_write)) {
    Log::error(kKeychainComponent, "cannot write " + file_->string());
    return KeychainStatus::IOError;
  }
  items_ = std::move(updated);
  return KeychainStatus::Success;
}

KeychainStatus Keychain::putPassword(const std::string& service, const std::string& account,
                                     const std::string& secret, Mode mode) {
  std::lock_guard lock(mutex_);
  // This is a copy: edits go to it and reach items_ only through a successful commit.
  Items updated = loadedLocked();
  // try_emplace inserts only when the pair is new, so `inserted` tells the modes apart. Add fails
  // on an existing item and Update on a missing one, whose copy now holding the new item is simply
  // dropped. Set accepts either case.
  auto [it, inserted] = updated.passwords.try_emplace({service, account}, secret);
  if (!inserted && mode == Mode::Add) return KeychainStatus::DuplicateItem;
  if (inserted && mode == Mode::Update) return KeychainStatus::ItemNotFound;
  // Needed for an existing item, which try_emplace leaves with its old secret.
  it->second = secret;
  return commitLocked(std::move(updated));
}

KeychainStatus Keychain::addPassword(const std::string& service, const std::string& account,
                                     const std::string& secret) {
  return putPassword(service, account, secret, Mode::Add);
}

KeychainStatus Keychain::updatePassword(const std::string& service, const std::string& account,
                                        const std::string& secret) {
  return putPassword(service, account, secret, Mode::Update);
}

KeychainStatus Keychain::setPassword(const std::string& service, const std::string& account,
                                     const std::string& secret) {
  return putPassword(service, account, secret, Mode::Set);
}

std::optional<std::string> Keychain::password(const std::string& service,
                                              const std::string& account) const {
  // Readers answer from memory, but the first call of any kind may read the file while holding the
  // lock.
  std::lock_guard lock(mutex_);
  const auto& passwords = loadedLocked().passwords;
  if (auto it = passwords.find({service, account}); it != passwords.end()) return it->second;
  return std::nullopt;
}

KeychainStatus Keychain::deletePassword(const std::string& service, const std::string& account) {
  std::lock_guard lock(mutex_);
  Items updated = loadedLocked();
  // Nothing was removed, so the call is refused without rewriting the file.
  if (updated.passwords.erase({service, account}) == 0) return KeychainStatus::ItemNotFound;
  return commitLocked(std::move(updated));
}

KeychainStatus Keychain::addKey(const std::string& tag, const std::string& keyData) {
  std::lock_guard lock(mutex_);
  Items updated = loadedLocked();
  // Unlike a password, a key with this tag cannot be replaced here; it must be deleted first.
  if (!updated.keys.try_emplace(tag, keyData).second) return KeychainStatus::DuplicateItem;
  return commitLocked(std::move(updated));
}

std::optional<std::string> Keychain::key(const std::string& tag) const {
  std::lock_guard lock(mutex_);
  const auto& keys = loadedLocked().keys;
  if (auto it = keys.find(tag); it != keys.end()) return it->second;
  return std::nullopt;
}

KeychainStatus Keychain::deleteKey(const std::string& tag) {
  std::lock_guard lock(mutex_);
  Items updated = loadedLocked();
  if (updated.keys.erase(tag) == 0) return KeychainStatus::ItemNotFound;
  return commitLocked(std::move(updated));
}

}  // namespace mirevo::sys
