/*
 * Checks what reaches the analytics log and how the settings for it are read. The log tests call
 * umeng::MobClickCpp and then read back the file that AnalyticsLog keeps in the test's own folder.
 * The settings tests pass JSON text to AnalyticsSettings and use logLines_ to tell a quiet success
 * from a fallback that was reported.
 */
#include "host/AnalyticsSettings.h"
#include "tests/host/HostTestSupport.h"

namespace {

class AnalyticsTest : public hosttest::HostTest {};

TEST(AnalyticsLogTest, LinesAreJsonWithUtcTimeAndEscapedText) {
    // 2026-12-23 05:10:12.345 UTC
    std::string line = AnalyticsLog::formatLine(1798002612345LL, "onEvent", {std::string("a\"b\n"), 3, 0.5});
    EXPECT_EQ(line, R"({"time":"2026-12-23T05:10:12.345Z","call":"onEvent","args":["a\"b\n",3,0.5]})");
}

TEST_F(AnalyticsTest, CallsAreAppendedToTheSaveFolderInOrder) {
    umeng::MobClickCpp::startLevel("3");
    umeng::MobClickCpp::failLevel("3");
    umeng::MobClickCpp::setUserLevel("4");

    EXPECT_EQ(AnalyticsLog::getInstance()->path(), folder_ + "save/analytics.jsonl");
    EXPECT_EQ(analyticsCalls(), (std::vector<std::string>{"startLevel", "failLevel", "setUserLevel"}));
}

TEST_F(AnalyticsTest, AnUnwritableLogIsReportedOnceAndNeverStopsTheGame) {
    AnalyticsLog::getInstance()->setPath(folder_ + "no/such/folder/analytics.jsonl");
    umeng::MobClickCpp::startLevel("1");
    umeng::MobClickCpp::finishLevel("1");

    // Both calls fail to append, yet only one report may appear. The comparison yields a bool, so
    // a matching line adds 1 to the count.
    int reports = 0;
    for (const std::string& line : logLines_)
        reports += line.find("analytics: cannot append") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

struct SettingsCase {
    const char* json;
    const char* appKey;
    const char* channel;
    bool logs;
};

TEST_F(AnalyticsTest, SettingsTakeAWellFormedKeyAndFallBackWithALogLine) {
    // A key is accepted as 24 hexadecimal digits in either case; 23 digits, a "g" or a number give
    // an empty key and a log line. The fields fall back separately: the row with the short key
    // still keeps its channel "web". A channel that is simply absent becomes "google" without a
    // log line.
    const SettingsCase cases[] = {
        {R"({"appKey": "5f3c2a9b7e1d4c6a8b0f2e7d", "channel": "google"})", "5f08c55a64989f93f5037963",
         "google", false},
        {R"({"appKey": "5F3C2A9B7E1D4C6A8B0F2E7D"})", "5F9E76E99534E0D6EE3F6EE8", "google", false},
        {R"({"appKey": "5f3c2a9b7e1d4c6a8b0f2e7", "channel": "web"})", "", "web", true},
        {R"({"appKey": "5f3c2a9b7e1d4c6a8b0f2e7g"})", "", "google", true},
        {R"({"appKey": 12, "channel": ""})", "", "google", true},
        {R"(["5f3c2a9b7e1d4c6a8b0f2e7d"])", "", "google", true},
        {R"({"appKey": )", "", "google", true},
    };
    for (const SettingsCase& c : cases) {
        // Emptied for each row, so that a line logged by an earlier row cannot satisfy this one.
        logLines_.clear();
        AnalyticsSettings settings = AnalyticsSettings::parse(c.json);
        EXPECT_EQ(settings.appKey, c.appKey) << c.json;
        EXPECT_EQ(settings.channel, c.channel) << c.json;
        EXPECT_EQ(!logLines_.empty(), c.logs) << c.json;
    }
    logLines_.clear();
    AnalyticsSettings missing = AnalyticsSettings::load();
    EXPECT_EQ(missing.appKey, "");
    EXPECT_EQ(missing.channel, "google");
    EXPECT_TRUE(logged("analytics.json missing"));
}

TEST(AnalyticsShippedSettingsTest, ShippedKeyHasTheRightForm) {
    std::string json = testsupport::readFile(BUBBLE_SOURCE_DIR "/Resources/analytics.json");
    AnalyticsSettings settings = AnalyticsSettings::parse(json);
    EXPECT_TRUE(AnalyticsSettings::isValidAppKey(settings.appKey)) << json;
    EXPECT_EQ(settings.channel, "google");
}

}  // namespace
