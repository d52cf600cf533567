/*
 * Tests StoreWriter against a StalledDisk, which holds writes until it is released. The writer
 * runs writes in the order they are submitted, and a write still waiting gives way to a newer one.
 * flush waits for what was handed over, while flushAll with a limit can give up. The store tests
 * loop over kStores through the small Store interface, and onDisk opens a second instance on the
 * same file to see what another process would read.
 */
#include "platform/sys/StoreWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/UserDefaults.h"
#include "tests/support/StalledDisk.h"
#include "tests/support/TestEnvironment.h"

namespace mirevo::sys {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(StoreWriter, WritesRunInOrderAndOneStillWaitingGivesWayToANewer) {
  testing::StalledDisk disk;
  std::vector<int> written;  // by the writer, read after the flush
  StoreWriter writer;
  // Each write records its number and reports success by returning true.
  const auto state = [&](int n) {
    return [&written, n] {
      written.push_back(n);
      return true;
    };
  };
  writer.submit(state(1));
  // Makes sure write 1 is under way before more arrive, so 2 and 3 queue behind it.
  ASSERT_TRUE(disk.waitForWrites(1));
  writer.submit(state(2));
  // Replaces write 2, which is still waiting, so 2 never runs.
  writer.submit(state(3));
  disk.release();
  EXPECT_TRUE(writer.flush());
  // Write 1 ran before the release and write 3 after it; write 2 was dropped.
  EXPECT_EQ(written, (std::vector<int>{1, 3}));
}

// A flush with a limit gives up on a disk that hangs; the write goes on and
// a later flush finds it done.
TEST(StoreWriter, AFlushWithALimitGivesUpButTheWriteGoesOn) {
  // The disk holds the write far longer than the 50ms limit of the flush below.
  testing::StalledDisk hangingDisk(std::chrono::minutes(1));
  bool written = false;  // by the writer, read after the last flush
  StoreWriter writer;
  // The assignment yields true, so the write reports success once it runs.
  writer.submit([&written] { return written = true; });
  ASSERT_TRUE(hangingDisk.waitForWrites(1));
  // flushAll returns false once 50ms pass with the write still held, long before the disk lets go.
  EXPECT_LT(testing::timeTaken([] { EXPECT_FALSE(StoreWriter::flushAll(50ms)); }), 30s);
  hangingDisk.release();
  // After the release the held write completes, and a flush with a generous limit succeeds.
  EXPECT_TRUE(StoreWriter::flushAll(1min));
  EXPECT_TRUE(written);
}

// One value of a store, whichever it is.
class Store {
 public:
  virtual ~Store() = default;
  virtual void set(const std::string& value) = 0;
  virtual std::optional<std::string> get() const = 0;
  virtual bool flush() = 0;
};

// A Store over UserDefaults that keeps its one value under the key "k".
class DefaultsStore : public Store {
 public:
  explicit DefaultsStore(const fs::path& file) : defaults_(file) {}
  void set(const std::string& value) override { defaults_.setString("k", value); }
  std::optional<std::string> get() const override { return defaults_.stringForKey("k"); }
  bool flush() override { return defaults_.flush(); }

 private:
  UserDefaults defaults_;
};

struct StoreKind {
  const char* name;
  // Each call opens a fresh store instance on the given file.
  std::function<std::unique_ptr<Store>(const fs::path&)> open;
};

const StoreKind kStores[] = {
    {"user defaults", [](const fs::path& file) { return std::make_unique<DefaultsStore>(file); }},
};

// What another process would find in the file.
std::optional<std::string> onDisk(const StoreKind& kind, const fs::path& file) { return kind.open(file)->get(); }

TEST(StoreWriter, AStoreChangeDoesNotWaitForTheDiskAndReadsBackAtOnce) {
  for (const auto& kind : kStores) {
    SCOPED_TRACE(kind.name);
    // Each kind of store gets its own folder under the test data directory.
    const auto file = testing::testDataDirectory() / kind.name / "store.json";
    // The temporary store writes "old" and is destroyed at the end of the statement, so the file
    // already holds "old" before the disk stalls.
    kind.open(file)->set("old");
    auto store = kind.open(file);
    ASSERT_EQ(store->get(), "old");

    testing::StalledDisk disk;
    // set returns without waiting for the stalled disk.
    EXPECT_LT(testing::timeTaken([&] { store->set("new"); }), 30s) << "far short of the disk's hold";
    EXPECT_EQ(store->get(), "new");
    // A second instance reading the file still sees the old value while the write is held.
    EXPECT_EQ(onDisk(kind, file), "old");

    disk.release();
    // After the release, flush waits for the write and reports success.
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(onDisk(kind, file), "new");
  }
}

TEST(StoreWriter, AStoreWritesItsNewestChangeBeforeItEnds) {
  // Slows each write, so the five sets below pile up behind one another.
  testing::StalledDisk slowDisk(20ms);
  for (const auto& kind : kStores) {
    SCOPED_TRACE(kind.name);
    const auto file = testing::testDataDirectory() / kind.name / "store.json";
    {
      auto store = kind.open(file);
      for (int i = 1; i <= 5; ++i) store->set(std::to_string(i));
    }
    // Destroying the store at the end of the block wrote its newest value, 5.
    EXPECT_EQ(onDisk(kind, file), "5");
  }
}

TEST(StoreWriter, AChangeTheDiskRefusesStaysInMemoryAndReachesTheFileLater) {
  for (const auto& kind : kStores) {
    SCOPED_TRACE(kind.name);
    // A regular file where the folder should be makes every write fail.
    const auto blocker = testing::testDataDirectory() / kind.name;
    std::ofstream(blocker).put('x');
    auto store = kind.open(blocker / "store.json");
    store->set("v");
    EXPECT_EQ(store->get(), "v");
    // flush fails while the blocker is in place, but the value stays readable from memory.
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(store->get(), "v");

    fs::remove(blocker);
    fs::create_directory(blocker);
    // With a real folder in place, the next flush writes the same value.
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(onDisk(kind, blocker / "store.json"), "v");
  }
}

}  // namespace
}  // namespace mirevo::sys
