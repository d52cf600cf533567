#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/sys/StoreWriter.h"

namespace mirevo::sys {

// Result codes in the platform's style. InvalidParameter: a name that the
// store cannot hold (text that is not UTF-8).
enum class KeychainStatus { Success, DuplicateItem, ItemNotFound, InvalidParameter };

// The keychain stand-in: generic-password items by service and account and
// key items by tag, all in one file of mode 0600 in the private data folder.
// Adding an item that exists fails, as on the platform. Values are arbitrary
// bytes. Readers answer from memory; every change is rewritten to the file
// atomically by a writer thread of the store, so no caller waits for the
// disk. A change the disk refuses stays in memory and is written again with
// the next change or flush. Thread-safe.
class Keychain {
 public:
  static Keychain& shared();

  // Keeps its items in `file`; the default is "keychain.json" in the private
  // data folder, resolved on first use.
  Keychain() = default;
  explicit Keychain(std::filesystem::path file) : file_(std::move(file)) {}
  Keychain(const Keychain&) = delete;
  Keychain& operator=(const Keychain&) = delete;

  KeychainStatus addPassword(const std::string& service, const std::string& account,
                             const std::string& secret);
  KeychainStatus updatePassword(const std::string& service, const std::string& account,
                                const std::string& secret);
  // Adds or updates.
  KeychainStatus setPassword(const std::string& service, const std::string& account,
                             const std::string& secret);
  std::optional<std::string> password(const std::string& service, const std::string& account) const;
  KeychainStatus deletePassword(const std::string& service, const std::string& account);

  KeychainStatus addKey(const std::string& tag, const std::string& keyData);
  std::optional<std::string> key(const std::string& tag) const;
  KeychainStatus deleteKey(const std::string& tag);

  // Waits until every change made so far is in the file; false when the
  // newest could not be written. The store's end does the same.
  bool flush();

  static constexpr const char* kFileName = "keychain.json";

 private:
  struct Items {
    std::map<std::pair<std::string, std::string>, std::string> passwords;
    std::map<std::string, std::string> keys;
  };
  enum class Mode { Add, Update, Set };

  const Items& loadedLocked() const;
  KeychainStatus commitLocked(Items updated);
  KeychainStatus putPassword(const std::string& service, const std::string& account,
                             const std::string& secret, Mode mode);

  mutable std::mutex mutex_;
  mutable std::optional<std::filesystem::path> file_;
  mutable std::optional<Items> items_;
  // Last: it finishes its writes before the rest goes.
  StoreWriter writer_;
};

}  // namespace mirevo::sys
