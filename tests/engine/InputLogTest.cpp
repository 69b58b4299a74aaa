/*
 * Checks the text form of input logs: what is written reads back exactly, malformed text is
 * refused with a reason, and blank lines, comments and Windows line ends are tolerated. A log is a
 * first line with the format's name, header lines, the word "events", the events in order and a
 * closing "end" with the number of frames. An event falls either before a frame or in it, which
 * together with the frame number fixes its place in the run.
 */
#include "engine/input/InputLog.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using engine::InputKind;
using engine::InputLog;
using engine::InputLogEvent;

namespace {

InputLogEvent touch(unsigned frame, bool inFrame, InputKind kind, int id, float x, float y) {
    InputLogEvent event;
    event.frame = frame;
    event.inFrame = inFrame;
    event.kind = kind;
    event.id = id;
    event.x = x;
    event.y = y;
    return event;
}

// Comparing floats with == calls -0.0 and 0.0 equal, so the bit patterns are compared instead.
// memcpy reads them without breaking the aliasing rules.
uint32_t bits(float value) {
    uint32_t out = 0;
    std::memcpy(&out, &value, sizeof out);
    return out;
}

const char* kHeader = "bubble-input-log 1\nlevel 2\nframe-time 0x1.111112p-6\nevents\n";

}  // namespace

TEST(InputLogTest, TextReadsBackToTheSameBits) {
    InputLog log;
    log.setHeader("level", "7");
    log.setHeader("size", "540x960");
    log.setHeader("level", "8");  // replaces, keeps its place
    // Frames count from 0, so the last one is 89. An event before frame 90 is still allowed, as it
    // arrived after the last frame had finished.
    log.frames = 90;
    // Values a decimal format would round: a third, a denormal, the largest float, minus zero.
    log.events = {touch(0, false, InputKind::Began, 0, 1.0f / 3, 719.99994f),
                  touch(0, true, InputKind::Moved, 0, 1e-40f, FLT_MAX),
                  touch(5, false, InputKind::Ended, -3, -0.0f, 0.1f),
                  touch(5, false, InputKind::Back, 0, 0, 0),
                  touch(89, true, InputKind::Menu, 0, 0, 0),
                  touch(90, false, InputKind::Cancelled, 0, 3, 4)};  // as the run ended
    InputLog read;
    std::string error;
    ASSERT_TRUE(InputLog::parse(log.toText(), read, error)) << error << "\n" << log.toText();
    // The loop below indexes both lists by the same number, so a difference in length has to stop
    // the test here.
    ASSERT_EQ(read.events.size(), log.events.size());
    for (size_t i = 0; i < log.events.size(); ++i) {
        EXPECT_EQ(read.events[i], log.events[i]) << i;
        EXPECT_EQ(bits(read.events[i].x), bits(log.events[i].x)) << i;
        EXPECT_EQ(bits(read.events[i].y), bits(log.events[i].y)) << i;
    }
    EXPECT_EQ(read.headers(), log.headers());
    EXPECT_EQ(read.header("level"), "8");
    EXPECT_EQ(read.frames, 90u);
    EXPECT_EQ(bits(read.frameTime), bits(1.0f / 60));
}

TEST(InputLogTest, RefusesMalformedLogsWithTheLineAndReason) {
    const std::string head = kHeader;
    struct Case {
        std::string text;
        std::string reason;
    };
    // Most cases break one rule in an otherwise valid log. With "end 3", an event before frame 3
    // would be allowed, but one in frame 3 is after the end, since only frames 0 to 2 ran. Within
    // one frame, events before it must come ahead of events in it, so "4 in" followed by "4
    // before" is out of order.
    const std::vector<Case> cases = {
        {"", "empty"},
        {"a log\n", "line 1: not an input log"},
        {"bubble-input-log 1\nlevel 2\nevents\nend 1\n", "no frame-time"},
        {"bubble-input-log 1\nframe-time -1\nevents\nend 1\n", "frame-time"},
        {head, "no end line"},
        {head + "3 before began 0 1 2\n", "no end line"},
        {head + "4 before began 0 1 2\nend 3\n", "after the end"},
        {head + "3 in began 0 1 2\nend 3\n", "after the end"},
        {head + "3 after began 0 1 2\nend 9\n", "neither before nor in"},
        {head + "3 before wiggle 0 1 2\nend 9\n", "unknown input"},
        {head + "3 before began 0 nan 2\nend 9\n", "finite"},
        {head + "3 before began 0 inf 2\nend 9\n", "finite"},
        {head + "3 before began 0 1\nend 9\n", "a touch is"},
        {head + "3 before began 0.5 1 2\nend 9\n", "a touch is"},
        {head + "3 before back 0 1 2\nend 9\n", "a key carries"},
        {head + "-3 before back\nend 9\n", "an event is"},
        {head + "4 before back\n3 before back\nend 9\n", "line 6: the event comes before"},
        {head + "4 in back\n4 before back\nend 9\n", "the event comes before"},
        {head + "end 9\n1 before back\n", "nothing may follow"},
        {head + "end nine\n", "end FRAMES"},
        {head + "end 100000001\n", "at most 100000000 frames"},
        {head + "end 4294967295\n", "at most 100000000 frames"},
    };
    for (const Case& c : cases) {
        InputLog log;
        std::string error;
        EXPECT_FALSE(InputLog::parse(c.text, log, error)) << c.text;
        // The reason is searched for as part of the message, so the surrounding wording may change
        // without breaking the cases.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << "\ngave: " << error;
    }
}

TEST(InputLogTest, CommentsBlankLinesAndWindowsLineEndsAreRead) {
    InputLog log;
    std::string error;
    ASSERT_TRUE(InputLog::parse(
        std::string(kHeader) + "# a shot\r\n\r\n2 before began 1 0x1p+4 8\r\nend 3\r\n", log, error))
        << error;
    ASSERT_EQ(log.events.size(), 1u);
    // Coordinates may be hexadecimal or plain decimal: 0x1p+4 is 1 times 2 to the 4th, so x is 16,
    // and 8 is read as it stands.
    EXPECT_EQ(log.events[0], touch(2, false, InputKind::Began, 1, 16, 8));
}

// Lines of blanks alone are blank lines, in the header and among the events.
TEST(InputLogTest, LinesOfOnlyBlanksAreSkipped) {
    InputLog log;
    std::string error;
    ASSERT_TRUE(InputLog::parse("bubble-input-log 1\n \nframe-time 0x1p-6\n\t\nevents\n  \nend 0\n", log, error))
        << error;
    // A run of no frames is a valid log.
    EXPECT_EQ(log.frames, 0u);
    ASSERT_TRUE(InputLog::parse(std::string(kHeader) + " \t \nend 100000000\n", log, error)) << error;
    // The largest frame count still accepted; one more is refused among the malformed logs above.
    EXPECT_EQ(log.frames, 100000000u);
}

// A header value read from a line with carriage returns before its end writes back to the same
// log (the fuzz target found "seed 5\r\r\n" reading as "5\r", then as "5").
TEST(InputLogTest, CarriageReturnsBeforeALineEndAreNotPartOfTheValue) {
    InputLog log;
    std::string error;
    ASSERT_TRUE(InputLog::parse("bubble-input-log 1\r\nseed 5\r\r\r\nframe-time 0x1p-6\r\nevents\nend 0\r\r\n", log, error))
        << error;
    // All carriage returns at the line end are dropped, not just the one that belongs to the
    // Windows line end.
    EXPECT_EQ(log.header("seed"), "5");
    InputLog again;
    ASSERT_TRUE(InputLog::parse(log.toText(), again, error)) << error;
    EXPECT_EQ(again.headers(), log.headers());
}
