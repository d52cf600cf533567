#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace mirevo::sys {

// Result codes in the platform's style. IOError: the file did not take the
// change. InvalidParameter: a name that the store cannot hold (text that is
// not UTF-8).
enum class KeychainStatus { Success, DuplicateItem, ItemNotFound, IOError, InvalidParameter };

// The keychain stand-in: generic-password items by service and account and
// key items by tag, all in one file of mode 0600 in the private data folder.
// Adding an item that exists fails, as on the platform. Values are arbitrary
// bytes. Readers answer from memory; a change is rewritten to the file
// atomically before the call returns, as the platform's keychain call is
// carried out, and one the file does not take is refused (IOError) and not
// kept. Thread-safe.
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
};

}  // namespace mirevo::sys
