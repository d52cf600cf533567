#pragma once

#include <filesystem>

#include "platform/sys/Json.h"
#include "platform/sys/Settings.h"
#include "tests/gateway/sample/SamplePeers.h"

namespace mirevo::testing {

// Where `make run` keeps its sample world: a file name taken in the data
// folder (DATA_DIR), or a whole path; and whether a run starts from the
// world as shipped, whatever the file holds.
extern const sys::Setting kSampleWorldFile;
extern const sys::Setting kSampleWorldFresh;

// Keeps the sample world of the peers in one file, as real servers keep
// their data: everything the world holds (accounts, sessions of the login
// server, address books and the last-used address, carts, orders and their
// states, payments, feedback) is written after every change, so peers
// started again over the same file continue where the last ones left off.
// The file is written whole through a temporary file and a rename; one that
// cannot be read is moved aside ("<file>.corrupt") and the world starts as
// shipped. The peers' addresses change with every start, so those the world
// holds are moved to the new ones when the file is read back.
class WorldKeeper {
 public:
  enum class Start {
    Shipped,    // no file yet, or a fresh start asked for
    Continued,  // the file's world
    Damaged,    // the file could not be read and was moved aside
  };

  WorldKeeper(SamplePeers& peers, std::filesystem::path file, bool fresh = false);
  ~WorldKeeper();
  WorldKeeper(const WorldKeeper&) = delete;
  WorldKeeper& operator=(const WorldKeeper&) = delete;

  Start start() const { return start_; }
  const std::filesystem::path& file() const { return file_; }
  // Where a damaged file went.
  const std::filesystem::path& movedAside() const { return movedAside_; }

  // The file the settings name: kSampleWorldFile in the data folder.
  static std::filesystem::path configuredFile();

 private:
  Json peerAddresses() const;
  bool restore(const Json& saved);
  // Called under the world's lock; failures are reported, never thrown.
  void save(const Json& world) noexcept;

  SamplePeers& peers_;
  std::filesystem::path file_;
  std::filesystem::path movedAside_;
  Start start_ = Start::Shipped;
};

}  // namespace mirevo::testing
