/*
 * Exercises the statistics upload path against a loopback collector. Page views recorded through
 * QZQTA become stored rows, and each test checks when a batch is sent, what the request carries,
 * and what stays stored afterwards. A test records through the public API and waits until both
 * library queues are idle. It then compares the collector's received uploads with the store, read
 * through a separate read-only connection. Ages and pauses are reached by advancing the main run
 * loop's virtual clock, and parameterised suites repeat the policy under each reachable network
 * and under both lifecycle notifications.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <future>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/Log.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/sys/Singleton.h"
#include "statistics/QZQTA/QTA/QZQTA.h"
#include "tests/statistics/StatisticsTestSupport.h"

namespace mirevo::testing {
namespace {

using namespace std::chrono_literals;

// Adds helpers over StatisticsTest: waiting for uploads held at the collector, moving the clock
// only once the library is idle, and reaching the strategy whose busy flag and last-failure time
// the tests inspect.
class QZQTAUpload : public StatisticsTest {
 protected:
  // Until `count` uploads are held at the collector.
  bool uploadsWaiting(size_t count) {
    // Returns false after 30 s instead of hanging, so callers wrap it in ASSERT_TRUE.
    return sys::RunLoop::main().runUntil([&] { return collector.waitingUploads() == count; }, sys::Seconds(30));
  }
  static void advance(std::chrono::seconds by) {
    // Queued work must finish first; otherwise it would run after the jump and see the later time.
    // A failed ASSERT here returns only from this helper, not from the calling test.
    ASSERT_TRUE(waitForStatisticsIdle());
    sys::RunLoop::main().advance(by);
  }
  // isSendingData tells whether a send is under way; lastFailedTimestamp holds the wall time of
  // the last failed upload, and 0 means none has been recorded.
  QTAStrategy& strategy() { return QZQTA::sharedQTA().performancePVStrategy(); }
};

// Only reachable networks are listed, because nothing is sent without one.
class UploadPolicyPerNetwork : public QZQTAUpload, public ::testing::WithParamInterface<TestNetwork> {};

TEST_P(UploadPolicyPerNetwork, FifthRowStartsAnUploadOfFive) {
  setNetwork(GetParam());
  // Four rows stay below the batch size of five, so no upload may start yet; the store step of the
  // fifth record is what starts the send.
  recordPages(4);
  EXPECT_EQ(collector.uploadCount(), 0u);
  recordPages(1, "fifth");
  ASSERT_EQ(collector.uploadCount(), 1u);
  const auto upload = collector.uploads()[0];
  // problems lists what the collector found wrong with the request; it is printed so a failure
  // shows it.
  EXPECT_TRUE(upload.problems.empty()) << ::testing::PrintToString(upload.problems);
  EXPECT_EQ(upload.records().size(), 5u);
  EXPECT_TRUE(storedRows().empty()) << "delivered rows are deleted";
  EXPECT_FALSE(strategy().isSendingData);
}

// Trace: "old" is stored at t=0 and "young" at 29 s, when the oldest row is 29 s old, below the
// threshold. At 30 s the store step of "third" finds a row 30 s old and sends all three rows in id
// order.
TEST_P(UploadPolicyPerNetwork, ThirtySecondOldRowStartsAnUploadOfAllRows) {
  setNetwork(GetParam());
  recordPages(1, "old");
  advance(29s);
  recordPages(1, "young");
  EXPECT_EQ(collector.uploadCount(), 0u) << "the oldest row is only 29 s old";
  advance(1s);
  recordPages(1, "third");
  ASSERT_EQ(collector.uploadCount(), 1u);
  const auto records = collector.uploads()[0].records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0]["page_name"], "old0");
  EXPECT_EQ(records[2]["page_name"], "third0");
  std::string netType = networkName(GetParam());
  // networkName gives "WIFI", "4G" and so on, while the record carries net_type in lower case. The
  // cast to unsigned char keeps tolower defined for every byte.
  for (auto& c : netType) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(records[0]["net_type"], netType);
}

// Trace: 12 rows are stored offline and aged 31 s, and the trigger makes 13. They drain as 5 + 5 +
// 3; the last three still go because page10 and page11 are over 30 s old, and the trigger row ends
// up last in the third batch.
TEST_P(UploadPolicyPerNetwork, BacklogDrainsBatchByBatch) {
  setNetwork(TestNetwork::None);
  recordPages(12);
  advance(31s);
  setNetwork(GetParam());
  recordPages(1, "trigger");
  ASSERT_EQ(collector.uploadCount(), 3u);
  const auto uploads = collector.uploads();
  EXPECT_EQ(uploads[0].records().size(), 5u);
  EXPECT_EQ(uploads[1].records().size(), 5u);
  EXPECT_EQ(uploads[2].records().size(), 3u);
  EXPECT_EQ(uploads[0].records()[0]["page_name"], "page0");
  EXPECT_EQ(uploads[2].records()[2]["page_name"], "trigger0");
  EXPECT_TRUE(storedRows().empty());
}

INSTANTIATE_TEST_SUITE_P(Networks, UploadPolicyPerNetwork,
                         ::testing::Values(TestNetwork::WiFi, TestNetwork::G4, TestNetwork::G3, TestNetwork::G2),
                         [](const auto& info) { return std::string(networkName(info.param)); });

// Trace: 100 rows are aged 60 s, then "still none" is added, giving 101. With WiFi, "back" makes
// 102: twenty batches of 5 send the 100 old rows, and the two rows aged 0 s stay stored below the
// batch size.
TEST_F(QZQTAUpload, NothingIsUploadedWithoutANetwork) {
  setNetwork(TestNetwork::None);
  recordPages(100);
  advance(60s);
  recordPages(1, "still none");
  EXPECT_EQ(collector.uploadCount(), 0u);
  EXPECT_EQ(storedRows().size(), 101u);

  setNetwork(TestNetwork::WiFi);
  recordPages(1, "back");
  EXPECT_EQ(collector.uploadCount(), 20u) << "the backlog drains in batches of 5";
  EXPECT_EQ(storedRows().size(), 2u) << "the two young rows wait for the next trigger";
}

// A 500 reply keeps the five rows and stamps the failure with the virtual wall time. For 300 s any
// trigger is skipped; after that, the same oldest five rows are sent again.
TEST_F(QZQTAUpload, FailedUploadKeepsTheRowsAndPausesFor300Seconds) {
  collector.failWithStatus(500);
  recordPages(5);
  ASSERT_EQ(collector.uploadCount(), 1u);
  EXPECT_EQ(storedRows().size(), 5u);
  EXPECT_FALSE(strategy().isSendingData);
  EXPECT_EQ(strategy().lastFailedTimestamp, static_cast<int64_t>(wallSeconds()));

  // At 299 s the pause has not run out, so the store step of the sixth row sends nothing.
  advance(299s);
  recordPages(1, "within the pause");
  EXPECT_EQ(collector.uploadCount(), 1u);
  EXPECT_FALSE(strategy().isSendingData) << "a skipped send leaves the sender free";

  // The collector accepts again before the pause ends, so the retry at 300 s succeeds. Seven rows
  // less the five delivered leaves two.
  collector.accept();
  advance(1s);
  recordPages(1, "after the pause");
  const auto uploads = collector.uploads();
  ASSERT_EQ(uploads.size(), 2u);
  EXPECT_EQ(uploads[1].records(), uploads[0].records()) << "the same five rows go again";
  EXPECT_EQ(storedRows().size(), 2u) << "the two young rows wait for the next trigger";
}

TEST_F(QZQTAUpload, UnreachableCollectorCountsAsAFailure) {
  collector.stop();
  recordPages(5);
  EXPECT_EQ(storedRows().size(), 5u);
  EXPECT_NE(strategy().lastFailedTimestamp, 0);
  EXPECT_FALSE(strategy().isSendingData);
}

// The collector keeps its answer for as long as the test runs, so the upload
// can only end at its time-out; whether the request itself reached the
// collector before then is the machine's business, not the test's.
TEST_F(QZQTAUpload, TimedOutUploadKeepsItsRows) {
  // A 0.3 s time-out makes the held request end as a failure within the test.
  sys::Settings::overrideForTesting("STATISTICS_UPLOAD_TIMEOUT", "0.3");
  collector.hold();
  recordPages(5);
  EXPECT_EQ(storedRows().size(), 5u) << "the collector may never have taken them";
  EXPECT_NE(strategy().lastFailedTimestamp, 0);
  EXPECT_FALSE(strategy().isSendingData);
}

TEST_F(QZQTAUpload, CollectorReceivesTheExactForm) {
  // The uid carries "&" and "=" to check that form fields are escaped.
  QZQTA::setAppUid("pin&user=1");
  const double sentAt = wallSeconds();
  recordPages(4);
  // Being the fifth row, this record starts the upload. Its values carry reserved characters and
  // Chinese, and its occurTime must not travel.
  QZQTA::recordWithType(3, Json{{"event_id", "a&b=c d"},
                                {"page_name", "中文页"},
                                {"page_param", "/path?x=1#y"},
                                {"occurTime", "1400000000"}});
  ASSERT_TRUE(waitForStatisticsIdle());
  ASSERT_EQ(collector.uploadCount(), 1u);
  const auto upload = collector.uploads()[0];
  EXPECT_TRUE(upload.problems.empty()) << ::testing::PrintToString(upload.problems);
  EXPECT_EQ(upload.raw.path, "/log.gif");
  // t and m come from the settings overridden in StatisticsTest::SetUp.
  EXPECT_EQ(upload.field("t"), "mrvtypeid1");
  EXPECT_EQ(upload.field("m"), "mrvaccnt01");
  EXPECT_EQ(upload.field("uid"), "pin&user=1");
  EXPECT_EQ(upload.field("sid"), "");
  EXPECT_EQ(upload.field("ref"), "");
  const std::string rm = upload.field("rm").value_or("");
  // A dot followed by six digits: for "1400000000.123456", the size 17 less the dot position 10
  // gives 7.
  ASSERT_EQ(rm.size() - rm.find('.'), 7u) << "six decimals: " << rm;
  EXPECT_NEAR(std::stod(rm), sentAt, 1.0);

  const auto records = upload.records();
  ASSERT_EQ(records.size(), 5u);
  // The expected record shape: type as a string, the stored fields, and uid and net_type added at
  // send time.
  EXPECT_EQ(records[4], (Json{{"type", "3"},
                              {"event_id", "a&b=c d"},
                              {"page_name", "中文页"},
                              {"page_param", "/path?x=1#y"},
                              {"uid", "pin&user=1"},
                              {"net_type", "wifi"}}))
      << "type, the stored fields, and neither id nor occurTime";
  for (const auto& record : records) {
    EXPECT_FALSE(record.contains("id"));
    EXPECT_FALSE(record.contains("occurTime"));
  }

  // Escaping: only letters, digits and "-._~" travel as they are; Chinese as GB 18030 bytes.
  const std::string& body = upload.raw.body;
  // The trailing "&" shows that uid is escaped as a whole field followed by the next one.
  EXPECT_NE(body.find("uid=pin%26user%3D1&"), std::string::npos) << body;
  EXPECT_NE(body.find("a%26b%3Dc%20d"), std::string::npos);
  EXPECT_NE(body.find("%D6%D0%CE%C4"), std::string::npos) << "中文 in GB 18030";
  EXPECT_NE(body.find("%2Fpath%3Fx%3D1%23y"), std::string::npos);
  // A space must travel as %20, never as '+'.
  EXPECT_EQ(body.find('+'), std::string::npos);
  // Only letters, digits and "-._~" pass unchanged; every other byte becomes %XX in upper-case
  // hex.
  EXPECT_EQ(QZQTA::urlEscape("AZaz09-._~ !*'\"();:@&=+$,/?%#[]"),
            "AZaz09-._~%20%21%2A%27%22%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D");
}

TEST_F(QZQTAUpload, RecordsWithReservedKeysAreDeliveredOnce) {
  // The data of this row holds the reserved keys "id" and "type" itself.
  QZQTA::recordWithType(1, Json{{"id", "not-a-row"}, {"type", "7"}, {"page_name", "reserved"}});
  recordPages(4);
  ASSERT_EQ(collector.uploadCount(), 1u);
  const auto records = collector.uploads()[0].records();
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0]["type"], "7") << "a stored type takes the place of the event type";
  EXPECT_FALSE(records[0].contains("id"));
  // If the delivered batch were deleted by the "id" inside the data ("not-a-row"), this row would
  // stay and be sent again.
  EXPECT_TRUE(storedRows().empty()) << "the row is deleted by its own id, so the batch does not go again";
}

TEST_F(QZQTAUpload, UnwritableBodyCountsAsAFailedUpload) {
  std::promise<sys::HttpResult> reply;
  // JSON has no form for infinity, so the body cannot be written. The result is expected to fail
  // in the QTA error domain rather than as an HTTP error.
  QZQTA::sharedQTA().requestURL(collector.baseUrl() + "/log.gif",
                                Json{{"data", Json::array({Json{{"x", std::numeric_limits<double>::infinity()}}})}},
                                [&](const sys::HttpResult& result) { reply.set_value(result); });
  auto result = reply.get_future().get();
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().domain, kQTAErrorDomain);

  // Through the sender: the busy flag is cleared and the pause begins.
  strategy().isSendingData = true;
  QZQTA::sharedQTA().operateQueue().addOperation([] {
    QZQTA::sharedQTA().sendPerformancePVData({Json{{"id", "1"}, {"type", "1"}, {"x", std::nan("")}}});
  });
  ASSERT_TRUE(waitForStatisticsIdle());
  EXPECT_FALSE(strategy().isSendingData);
  EXPECT_NE(strategy().lastFailedTimestamp, 0);
  EXPECT_EQ(collector.uploadCount(), 0u);
}

TEST_F(QZQTAUpload, UploadStartedWhileTheLibraryEndsLosesAndRepeatsNoRow) {
  recordPages(4, "stored");
  // Each reply is delayed 100 ms, so a request that did leave is still unanswered while the
  // library ends.
  collector.stall(100ms);
  auto& qta = QZQTA::sharedQTA();
  std::promise<void> ending;
  // An upload step that is already under way when the library ends: by the
  // time it reads its batch, the end is waiting for the operate queue.
  qta.operateQueue().addOperation([&qta, ending = ending.get_future().share()] {
    // The extra 100 ms lets the reset below already be waiting on the operate queue when this step
    // reads its batch.
    ending.wait();
    std::this_thread::sleep_for(100ms);
    qta.queryAndSendPerformancePVData();
  });
  ending.set_value();
  // Ends the library while the upload step above is queued or running.
  sys::resetSingletonsForTesting();

  // The end may drop the request before it leaves; once it has left, the end
  // waits for its reply and the deletion. Either way each row is exactly once
  // either delivered or still stored.
  std::vector<std::string> names;
  for (const auto& upload : collector.uploads()) {
    for (const auto& record : upload.records()) names.push_back(record["page_name"]);
  }
  for (const auto& row : storedRows()) names.push_back(row.fields()["page_name"]);
  // Delivered and stored names are merged and sorted, since their split depends on timing; exactly
  // four names means no row was lost or repeated.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"stored0", "stored1", "stored2", "stored3"}));
}

// Runs each test once for the background notification and once for the memory warning.
class LifecycleEvent : public QZQTAUpload, public ::testing::WithParamInterface<const char*> {};

TEST_P(LifecycleEvent, QueuedStoreStepsCompleteButPendingUploadsStop) {
  // Hold the operate queue, so that the records wait behind it unstarted.
  std::promise<void> release;
  auto gate = release.get_future().share();
  // This operation occupies the operate queue until the gate opens, so the store steps of the
  // seven records wait behind it unstarted.
  QZQTA::sharedQTA().operateQueue().addOperation([gate] { gate.wait(); });
  for (int i = 0; i < 7; ++i) QZQTA::recordWithType(1, pageView("queued" + std::to_string(i)));
  // Posted while the store steps are still queued: the test expects them to store their rows but
  // start no upload, although seven rows exceed a batch.
  sys::NotificationCenter::defaultCenter().post(GetParam());
  release.set_value();
  ASSERT_TRUE(waitForStatisticsIdle());
  EXPECT_EQ(storedRows().size(), 7u) << "no accepted record is lost";
  EXPECT_EQ(collector.uploadCount(), 0u) << "the uploads those steps would start are cancelled";
  EXPECT_FALSE(strategy().isSendingData);

  // Back in the foreground, the next record uploads as usual.
  sys::NotificationCenter::defaultCenter().post(kUIApplicationDidBecomeActiveNotification);
  recordPages(1, "returned");
  ASSERT_EQ(collector.uploadCount(), 1u);
  EXPECT_EQ(collector.uploads()[0].records()[0]["page_name"], "queued0");
  EXPECT_EQ(storedRows().size(), 3u);
}

TEST_P(LifecycleEvent, UploadInFlightEndsNormally) {
  collector.hold();
  for (int i = 0; i < 5; ++i) QZQTA::recordWithType(1, pageView("flying" + std::to_string(i)));
  ASSERT_TRUE(uploadsWaiting(1));
  sys::NotificationCenter::defaultCenter().post(GetParam());
  // The test expects the notification to clear the busy flag at once, while the held request is
  // still on its way.
  EXPECT_FALSE(strategy().isSendingData);
  collector.release();
  ASSERT_TRUE(waitForStatisticsIdle());
  EXPECT_EQ(collector.uploadCount(), 1u);
  EXPECT_TRUE(storedRows().empty()) << "its rows are deleted once it is answered";
}

TEST_P(LifecycleEvent, RecordDuringAnUploadInFlightDoesNotSendItsRowsAgain) {
  collector.hold();
  for (int i = 0; i < 5; ++i) QZQTA::recordWithType(1, pageView("flying" + std::to_string(i)));
  ASSERT_TRUE(uploadsWaiting(1));
  sys::NotificationCenter::defaultCenter().post(GetParam());
  // Recorded after the notification, while the first five rows are still in flight; it must not
  // make them go a second time.
  QZQTA::recordWithType(1, pageView("late0"));
  QZQTA::sharedQTA().operateQueue().waitUntilAllOperationsAreFinished();
  EXPECT_EQ(storedRows().size(), 6u) << "the rows in flight are still stored";
  collector.release();
  ASSERT_TRUE(waitForStatisticsIdle());
  // Only the held upload arrived; its five rows were deleted once it was answered.
  ASSERT_EQ(collector.uploadCount(), 1u) << "but already on their way";
  const auto left = storedRows();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].fields()["page_name"], "late0");

  // The row left behind goes with the next batch.
  recordPages(4, "next");
  ASSERT_EQ(collector.uploadCount(), 2u);
  const auto records = collector.uploads()[1].records();
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0]["page_name"], "late0");
  EXPECT_EQ(records[4]["page_name"], "next3");
  EXPECT_TRUE(storedRows().empty());
}

TEST_P(LifecycleEvent, RowsStoredDuringAnInterruptedUploadFollowOnceItIsDelivered) {
  collector.hold();
  for (int i = 0; i < 5; ++i) QZQTA::recordWithType(1, pageView("flying" + std::to_string(i)));
  ASSERT_TRUE(uploadsWaiting(1));
  // These five arrive while a send is busy, so no second upload starts yet.
  for (int i = 0; i < 5; ++i) QZQTA::recordWithType(1, pageView("waiting" + std::to_string(i)));
  QZQTA::sharedQTA().operateQueue().waitUntilAllOperationsAreFinished();
  ASSERT_EQ(collector.uploadCount(), 1u) << "the first upload is still on its way";
  sys::NotificationCenter::defaultCenter().post(GetParam());
  collector.release();

  ASSERT_TRUE(waitForStatisticsIdle());
  const auto uploads = collector.uploads();
  // The deletion after the delivered upload looks at the rows still stored and sends the five
  // waiting ones.
  ASSERT_EQ(uploads.size(), 2u) << "the delivered deletion checks for the rows that wait";
  EXPECT_EQ(uploads[1].records()[0]["page_name"], "waiting0");
  EXPECT_TRUE(storedRows().empty());
}

TEST_P(LifecycleEvent, RecordDuringAnInterruptedUploadIsCheckedOnceTheUploadSettles) {
  std::mutex mutex;
  std::vector<std::string> lines;
  sys::Log::setSinkForTesting([&](sys::Log::Level, const std::string& line) {
    std::lock_guard lock(mutex);
    lines.push_back(line);
  });
  // Debug mode makes the pause check write the log line counted below.
  QZQTA::setDebugMode(true);
  // The held upload fails once released, which starts the 300 s pause.
  collector.failWithStatus(500);
  collector.hold();
  for (int i = 0; i < 5; ++i) QZQTA::recordWithType(1, pageView("flying" + std::to_string(i)));
  ASSERT_TRUE(uploadsWaiting(1));
  sys::NotificationCenter::defaultCenter().post(GetParam());
  QZQTA::recordWithType(1, pageView("late"));
  QZQTA::sharedQTA().operateQueue().waitUntilAllOperationsAreFinished();
  collector.release();

  ASSERT_TRUE(waitForStatisticsIdle());
  EXPECT_EQ(collector.uploadCount(), 1u);
  // Five failed rows plus late make six, all kept.
  EXPECT_EQ(storedRows().size(), 6u);
  // The late record's check waited for the failed upload, then met the pause.
  std::lock_guard lock(mutex);
  // Exactly one check met the pause: that of the late record, run after the failed upload had
  // settled.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.find("Timeinterval since last fail") != line.npos; }),
            1);
}

INSTANTIATE_TEST_SUITE_P(BackgroundAndMemoryWarning, LifecycleEvent,
                         ::testing::Values(kUIApplicationDidEnterBackgroundNotification,
                                           kUIApplicationDidReceiveMemoryWarningNotification),
                         [](const auto& info) {
                           // info.param is a const char*, so it is compared as a string rather
                           // than by pointer.
                           return std::string(info.param) == kUIApplicationDidEnterBackgroundNotification
                                      ? std::string("Background")
                                      : std::string("MemoryWarning");
                         });

TEST_F(QZQTAUpload, OneUploadAtATime) {
  // Every reply is delayed 300 ms while records keep arriving. A send started before the previous
  // one was answered would show up as a repeated or out-of-order name.
  collector.stall(300ms);
  for (int i = 0; i < 15; ++i) QZQTA::recordWithType(1, pageView("p" + std::to_string(i)));
  ASSERT_TRUE(waitForStatisticsIdle());
  const auto uploads = collector.uploads();
  ASSERT_EQ(uploads.size(), 3u);
  std::vector<std::string> names;
  for (const auto& upload : uploads) {
    for (const auto& record : upload.records()) names.push_back(record["page_name"]);
  }
  ASSERT_EQ(names.size(), 15u) << "every row went exactly once";
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], "p" + std::to_string(i));
}

}  // namespace
}  // namespace mirevo::testing
