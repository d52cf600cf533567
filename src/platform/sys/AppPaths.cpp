/*
 * Finds and prepares the application's data folders and writes, reads and repairs its files with
 * owner-only permissions. The data folder is the DATA_DIR setting or ~/.mirevo, and every folder
 * handed out is created and set to 0700. A file is written under a temporary name in its own
 * folder, flushed, renamed over the target and its folder flushed. removeStaleTemporaryFiles
 * clears temporaries a crash leaves behind. The remaining helpers make a file owner-only, strip
 * group and other bits, move a bad file aside and read a file whole.
 */
#include "platform/sys/AppPaths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/sys/Log.h"
#include "platform/sys/Settings.h"

namespace mirevo::sys {
namespace fs = std::filesystem;
namespace {

fs::path ensureDirectory(const fs::path& dir) {
  std::error_code ec;
  // Creation errors are ignored; the path is returned either way.
  fs::create_directories(dir, ec);
  struct stat st {};
  // Only changes the mode when it differs; a folder that cannot be stat'ed is left alone.
  if (::stat(dir.c_str(), &st) == 0 && (st.st_mode & 0777) != 0700) ::chmod(dir.c_str(), 0700);
  return dir;
}

std::string defaultDataDirectory() {
  const char* home = std::getenv("HOME");
  // An unset or empty HOME falls back to /tmp.
  return (fs::path(home && *home ? home : "/tmp") / ".mirevo").string();
}

bool writeAll(int fd, const std::string& contents) {
  size_t written = 0;
  while (written < contents.size()) {
    // write may write fewer bytes than asked, so the loop resumes at the first unwritten byte;
    // EINTR retries, any other error stops.
    const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return true;
}

// Temporary files of `path`: ".<name>." and six characters of mkstemp.
std::string temporaryPrefix(const fs::path& path) { return "." + path.filename().string() + "."; }
constexpr size_t kTemporarySuffixLength = 6;

bool syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

fs::path AppPaths::dataDirectory() {
  return ensureDirectory(Settings::get("DATA_DIR", defaultDataDirectory()));
}

fs::path AppPaths::documentsDirectory() { return ensureDirectory(dataDirectory() / "Documents"); }

bool AppPaths::writeFileAtomically(const fs::path& path, const std::string& contents,
                                   fs::perms mode) {
  ensureDirectory(path.parent_path());
  std::string pattern =
      (path.parent_path() / (temporaryPrefix(path) + std::string(kTemporarySuffixLength, 'X'))).string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return false;
  // The mode is set before any content is written; the temporary is flushed before the rename so
  // the target never names a file whose data is not yet on disk.
  const bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && writeAll(fd, contents) &&
                  ::fsync(fd) == 0;
  ::close(fd);
  if (!ok || ::rename(pattern.c_str(), path.c_str()) != 0) {
    ::unlink(pattern.c_str());
    return false;
  }
  // The new file is in place either way; a folder that cannot be flushed
  // only leaves it less sure to outlive a power loss.
  if (!syncFolder(path.parent_path())) Log::error("AppPaths", "cannot flush the folder of " + path.filename().string());
  return true;
}

void AppPaths::removeStaleTemporaryFiles(const fs::path& path) {
  const std::string prefix = temporaryPrefix(path);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(path.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    // Only exact mkstemp names match: for "state.json" the prefix ".state.json." is 12 characters,
    // so only 18-character names starting with it are removed.
    if (name.size() == prefix.size() + kTemporarySuffixLength && name.starts_with(prefix)) {
      fs::remove(entry.path(), ec);
    }
  }
}

bool AppPaths::prepareOwnerOnlyFile(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // O_CREAT's mode is masked by the umask and does not apply to an existing file, so fchmod sets
  // 0600 in both cases.
  const bool ok = ::fchmod(fd, 0600) == 0;
  ::close(fd);
  return ok;
}

void AppPaths::narrowToOwner(const fs::path& path) {
  struct stat st {};
  // Keeps the owner's bits and clears all others; a file already without group or other bits is
  // not touched.
  if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 0077) != 0) ::chmod(path.c_str(), st.st_mode & 0700);
}

fs::path AppPaths::moveAside(const fs::path& path) {
  fs::path aside = path;
  aside += ".corrupt";
  std::error_code ec;
  // A failed rename is ignored; the ".corrupt" path is returned regardless.
  fs::rename(path, aside, ec);
  return aside;
}

std::optional<std::string> AppPaths::readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives nullopt; an empty file gives an empty string.
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace mirevo::sys
