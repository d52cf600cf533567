#pragma once

#include <optional>
#include <string>

namespace mirevo::sys {

// Result codes in the platform's style.
enum class KeychainStatus { Success, DuplicateItem, ItemNotFound, IOError };

// The keychain stand-in: generic-password items by service and account and
// key items by tag, all in one file of mode 0600 in the private data folder,
// written atomically. Adding an item that exists fails, as on the platform.
class Keychain {
 public:
  static Keychain& shared();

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
};

}  // namespace mirevo::sys
