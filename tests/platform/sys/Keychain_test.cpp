/*
 * Tests the file-backed keychain, which keeps passwords by service and account and keys by name,
 * and answers with statuses like the platform's keychain calls. Keychain::shared() and a Keychain
 * opened directly on keychainFile() read the same file. The tests check what survives on disk in
 * two ways: by dropping the singletons, or by opening a second instance on the file. They cover
 * owner-only permissions, the status of each operation, writing before a call returns, refusing
 * changes the file cannot take, recovery from a damaged file, concurrent adds and a writer killed
 * mid-write.
 */
#include "platform/sys/Keychain.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/sys/AppPaths.h"
#include "platform/sys/Json.h"
#include "platform/sys/Singleton.h"
#include "tests/platform/sys/KillMidWrite.h"
#include "tests/support/StalledDisk.h"
#include "tests/support/TestEnvironment.h"

namespace mirevo::sys {
namespace {

namespace fs = std::filesystem;

// Path of the file Keychain::shared() reads and writes; tests open a second Keychain on it to see
// what a change left on disk.
fs::path keychainFile() { return testing::testDataDirectory() / Keychain::kFileName; }

TEST(Keychain, ItemsSurviveARestartInAnOwnerOnlyFile) {
  // The length 10 is needed because the literal starts with a NUL byte, so without it the string
  // would be empty; the bytes above 0x7f check that secrets are kept as raw bytes.
  const std::string a2("\x00\x01\xff\x80ticket", 10);  // bytes, not text
  auto& k = Keychain::shared();
  ASSERT_EQ(k.addPassword("com.QZ.VQLoginService", "VQLoginA2", a2), KeychainStatus::Success);
  ASSERT_EQ(k.addPassword("com.QZ.VQLoginService", "VQLoginAccount", "user"), KeychainStatus::Success);
  ASSERT_EQ(k.addKey("rsa.public", std::string("\x30\x81\x9f\x00", 4)), KeychainStatus::Success);

  struct stat st {};
  ASSERT_EQ(::stat(keychainFile().c_str(), &st), 0);
  // Only the owner's read and write bits may be set, mode 0600.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Secrets are not readable as text in the file.
  EXPECT_EQ(AppPaths::readFile(keychainFile())->find("ticket"), std::string::npos);

  // Drops the shared instances, so the next Keychain::shared() builds a new one from the file, as
  // after a restart.
  resetSingletonsForTesting();
  auto& again = Keychain::shared();
  EXPECT_EQ(again.password("com.QZ.VQLoginService", "VQLoginA2"), a2);
  EXPECT_EQ(again.password("com.QZ.VQLoginService", "VQLoginAccount"), "user");
  EXPECT_EQ(again.key("rsa.public"), std::string("\x30\x81\x9f\x00", 4));
  // An account never stored and a stored account under another service both read as absent: items
  // are looked up by service and account together.
  EXPECT_EQ(again.password("com.QZ.VQLoginService", "VQLoginPIN"), std::nullopt);
  EXPECT_EQ(again.password("other.service", "VQLoginAccount"), std::nullopt);
}

TEST(Keychain, OperationsAnswerLikeThePlatform) {
  using S = KeychainStatus;
  auto& k = Keychain::shared();
  // One operation in the table, with its expected status and the value of item s/a afterwards,
  // nullopt meaning absent.
  struct Step {
    const char* what;
    std::function<S()> run;
    S expected;
    std::optional<std::string> stored;  // the item afterwards
  };
  // The steps run in order on one item and each depends on the state the last one left, so
  // reordering them changes the expected values.
  const Step steps[] = {
      {"update of a missing item", [&] { return k.updatePassword("s", "a", "1"); }, S::ItemNotFound, std::nullopt},
      {"delete of a missing item", [&] { return k.deletePassword("s", "a"); }, S::ItemNotFound, std::nullopt},
      {"add", [&] { return k.addPassword("s", "a", "1"); }, S::Success, "1"},
      {"add when present", [&] { return k.addPassword("s", "a", "2"); }, S::DuplicateItem, "1"},
      {"update", [&] { return k.updatePassword("s", "a", "3"); }, S::Success, "3"},
      {"set when present", [&] { return k.setPassword("s", "a", "4"); }, S::Success, "4"},
      {"delete", [&] { return k.deletePassword("s", "a"); }, S::Success, std::nullopt},
      {"set when absent", [&] { return k.setPassword("s", "a", "5"); }, S::Success, "5"},
      {"name that is not UTF-8", [&] { return k.addPassword("s", "\xff", "6"); }, S::InvalidParameter, "5"},
  };
  // After each step the item is read back, so a refused step must also leave the value unchanged:
  // the duplicate add keeps 1 and the non-UTF-8 account keeps 5.
  for (const auto& step : steps) {
    EXPECT_EQ(step.run(), step.expected) << step.what;
    EXPECT_EQ(k.password("s", "a"), step.stored) << step.what;
  }
  // Keys follow the same rules: a second add under a name keeps the first value and reports
  // DuplicateItem, and a second delete reports ItemNotFound.
  EXPECT_EQ(k.addKey("t", "k1"), S::Success);
  EXPECT_EQ(k.addKey("t", "k2"), S::DuplicateItem);
  EXPECT_EQ(k.key("t"), "k1");
  EXPECT_EQ(k.deleteKey("t"), S::Success);
  EXPECT_EQ(k.deleteKey("t"), S::ItemNotFound);
}

// As the platform's keychain call does, a change is in the file when the
// call returns, however slowly the other stores write.
TEST(Keychain, AChangeIsInTheFileWhenTheCallReturns) {
  // While this object lives, writes by the other stores stall for a minute; the keychain's own
  // write must not wait behind them.
  testing::StalledDisk otherStoresHang(std::chrono::minutes(1));
  auto& k = Keychain::shared();
  ASSERT_EQ(k.setPassword("s", "a", "secret"), KeychainStatus::Success);
  // A fresh Keychain on the file sees only what was written to disk, so this reads the change from
  // the file rather than from memory.
  EXPECT_EQ(Keychain(keychainFile()).password("s", "a"), "secret");
  ASSERT_EQ(k.deletePassword("s", "a"), KeychainStatus::Success);
  EXPECT_EQ(Keychain(keychainFile()).password("s", "a"), std::nullopt);
}

// A change the file does not take is refused with an I/O status and leaves
// the items as they were, in memory and in the file.
TEST(Keychain, ChangeThatCannotBeWrittenIsNotKept) {
  using S = KeychainStatus;
  // The store's folder is moved aside to items.kept and restored at the end, so the file written
  // before the failures survives intact.
  const auto folder = testing::testDataDirectory() / "items";
  const auto moved = testing::testDataDirectory() / "items.kept";
  // Opened directly on a path inside items, separate from the shared instance.
  Keychain k(folder / Keychain::kFileName);
  ASSERT_EQ(k.addPassword("s", "kept", "before"), S::Success);
  ASSERT_EQ(k.addKey("kept", "key-before"), S::Success);
  // A regular file where the folder was: every write fails, the items stay loaded.
  fs::rename(folder, moved);
  // Creates a one-byte regular file at the folder's path, so nothing can be created or replaced
  // under it.
  std::ofstream(folder).put('x');

  struct Change {
    const char* what;
    std::function<S()> run;
  };
  const Change changes[] = {
      {"add", [&] { return k.addPassword("s", "new", "secret"); }},
      {"update", [&] { return k.updatePassword("s", "kept", "after"); }},
      {"set", [&] { return k.setPassword("s", "kept", "after"); }},
      {"delete", [&] { return k.deletePassword("s", "kept"); }},
      {"add a key", [&] { return k.addKey("new", "key"); }},
      {"delete a key", [&] { return k.deleteKey("kept"); }},
  };
  // Every change is tried against the same loaded items; after each one, both kept and new
  // passwords and keys must read as they did before the failures.
  for (const auto& change : changes) {
    EXPECT_EQ(change.run(), S::IOError) << change.what;
    EXPECT_EQ(k.password("s", "kept"), "before") << change.what;
    EXPECT_EQ(k.password("s", "new"), std::nullopt) << change.what;
    EXPECT_EQ(k.key("kept"), "key-before") << change.what;
    EXPECT_EQ(k.key("new"), std::nullopt) << change.what;
  }

  // Removes the regular file and puts the original folder back, then opens it afresh to show the
  // file still holds only what was written before the failures.
  fs::remove(folder);
  fs::rename(moved, folder);
  Keychain next(folder / Keychain::kFileName);
  EXPECT_EQ(next.password("s", "kept"), "before");
  EXPECT_EQ(next.password("s", "new"), std::nullopt);
  EXPECT_EQ(next.key("kept"), "key-before");
  EXPECT_EQ(next.key("new"), std::nullopt);
}

TEST(Keychain, DamagedFileStartsEmptyAndIsKeptAside) {
  // Writes a file whose password data is zz, which is not hex, so loading must treat the whole
  // file as damaged.
  std::ofstream(keychainFile()) << R"({"passwords":[{"service":"s","account":"a","data":"zz"}],"keys":[]})";
  auto& k = Keychain::shared();
  EXPECT_EQ(k.password("s", "a"), std::nullopt);
  // The damaged file is kept beside the store under the same name plus .corrupt, and the store
  // starts empty.
  EXPECT_TRUE(fs::exists(fs::path(keychainFile()) += ".corrupt"));
  // The empty store still accepts changes after the recovery.
  EXPECT_EQ(k.addPassword("s", "a", "new"), KeychainStatus::Success);
}

TEST(Keychain, ConcurrentAddsOfOneItemLetExactlyOneWin) {
  auto& k = Keychain::shared();
  std::atomic<int> successes{0};
  std::atomic<int> duplicates{0};
  std::vector<std::thread> threads;
  // Eight threads race to add the same service and account with different values.
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&, i] {
      const auto s = k.addPassword("guid", "VQLoginGUID", std::to_string(i));
      if (s == KeychainStatus::Success) ++successes;
      if (s == KeychainStatus::DuplicateItem) ++duplicates;
    });
  }
  for (auto& t : threads) t.join();
  // The add must check and insert as one step: exactly one thread succeeds and the other seven see
  // DuplicateItem.
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(duplicates, 7);
}

// As with the defaults: a killed write leaves the old or the new items whole,
// and the next open removes the temporary file, which held secrets.
TEST(Keychain, CrashMidWriteLeavesCompleteItemsAndNoTemporaryFile) {
  const auto file = keychainFile();
  // A 256 KiB secret makes each write long enough that the kill often lands inside it.
  const std::string payload(256 * 1024, 's');
  // Each generation's secret is its number, a colon and the payload, so the reader can tell which
  // write it found and whether the rest is whole; generation 3 is 3:sss...
  const auto secret = [&](long long generation) { return std::to_string(generation) + ":" + payload; };
  // Generation 0 is written first, so the reader has a whole generation to start from.
  ASSERT_EQ(Keychain(file).setPassword("svc", "acct", secret(0)), KeychainStatus::Success);

  testing::killWriterMidWrite(
      [&](long long from) {
        // The child writes generations from from onward until it is killed; the loop never ends on
        // its own.
        Keychain writer(file);
        for (long long generation = from;; ++generation) writer.setPassword("svc", "acct", secret(generation));
      },
      [&] {
        // Read as another process would, without opening (and so tidying) the store.
        const Json doc = Json::parse(AppPaths::readFile(file).value_or(""), nullptr, false);
        // A file that is missing or does not parse into an object yields an empty hex string,
        // which then finds no colon and reports -1.
        const std::string hex = doc.is_object() ? doc["passwords"][0]["data"].get<std::string>() : "";
        // Turns a lowercase hex digit into its value: 7 gives 7, c gives 12.
        const auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
        std::string stored;
        // Decodes two hex digits per byte: the text 0: is stored as 303a and decodes back to the
        // bytes 0x30 and 0x3a. A trailing odd digit is skipped.
        for (size_t i = 0; i + 1 < hex.size(); i += 2) stored.push_back(static_cast<char>(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
        const auto colon = stored.find(':');
        EXPECT_NE(colon, std::string::npos) << "the items are whole";
        EXPECT_EQ(stored.substr(colon + 1), payload);
        // Returns the generation before the colon, which must grow from one round to the next.
        return colon == std::string::npos ? -1 : std::stoll(stored.substr(0, colon));
      });

  // Opening the store after the last kill must find a whole item and clear away the temporary file
  // the killed writer left.
  Keychain next(file);
  EXPECT_TRUE(next.password("svc", "acct").has_value());
  // Nothing but the store file may remain in the folder.
  EXPECT_EQ(testing::leftBeside(file.parent_path(), Keychain::kFileName), std::vector<std::string>{});
}

}  // namespace
}  // namespace mirevo::sys
