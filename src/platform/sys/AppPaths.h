#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace mirevo::sys {

// Where the application keeps its files: a private data folder (setting
// DATA_DIR, default ~/.mirevo) with the Documents folder inside it. Both are
// created on first use with owner-only access, and narrowed to it when they
// exist already.
class AppPaths {
 public:
  static std::filesystem::path dataDirectory();
  static std::filesystem::path documentsDirectory();

  // Writes `contents` to `path` through a temporary file and a rename, so a
  // crash mid-write leaves the old file whole, and flushes the folder, so a
  // power loss cannot undo the rename. Returns false on failure.
  static bool writeFileAtomically(const std::filesystem::path& path, const std::string& contents,
                                  std::filesystem::perms mode = std::filesystem::perms::owner_read |
                                                                std::filesystem::perms::owner_write);
  static std::optional<std::string> readFile(const std::filesystem::path& path);
  // Removes the temporary files that writes of `path` left behind when the
  // process died mid-write (they may hold secrets). For a store opening its
  // file, before it writes.
  static void removeStaleTemporaryFiles(const std::filesystem::path& path);
  // Creates `path` empty and owner-only when missing, or narrows it to the
  // owner when it exists (before a library makes it with wider rights).
  // False when neither works.
  static bool prepareOwnerOnlyFile(const std::filesystem::path& path);
  // Narrows `path` to the owner when it exists.
  static void narrowToOwner(const std::filesystem::path& path);
  // Renames a damaged file to "<name>.corrupt", kept for inspection rather
  // than overwritten by the next change; returns the new name.
  static std::filesystem::path moveAside(const std::filesystem::path& path);
};

}  // namespace mirevo::sys
