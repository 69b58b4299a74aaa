/*
 * Checks what typed reads of JSON members do with missing, mistyped and out-of-range values under
 * three rules: log and keep the default, record an error, or convert numbers silently. The rules
 * are tested with tables whose rows hold a small object, a kind of read and the expected value and
 * message. check() parses each object, reads "n" through readField() and compares the value, the
 * log and the reader's error together, so a fault reported through the wrong channel fails too.
 * Separate tests cover the first fault, values that are not objects, and the parser itself.
 */
#include "engine/storage/JsonFieldReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/JsonFields.h"

using namespace engine;

namespace {

// The reads a table row can ask for. The bounded int is a kind of its own because its range
// appears in the message and sets where a number is clamped.
enum class Read { Int, IntFrom0To10, Float, Bool, String, Array };

// The field "n" of `object` read as `kind` into a value that starts as the default, printed.
std::string readField(const JsonFields& f, Read kind) {
    switch (kind) {
        case Read::Int: {
            int n = -1;
            f.readInt("n", n);
            return std::to_string(n);
        }
        case Read::IntFrom0To10: {
            // -1 lies outside the range, so a default left alone cannot be mistaken for a value
            // clamped to 0.
            int n = -1;
            f.readInt("n", n, 0, 10);
            return std::to_string(n);
        }
        case Read::Float: {
            float n = -1.5f;
            f.readFloat("n", n);
            char text[32];
            // %g keeps six significant digits, so 0.25 prints as "0.25" and the largest float as
            // "3.40282e+38", the texts the tables expect.
            snprintf(text, sizeof(text), "%g", n);
            return text;
        }
        case Read::Bool: {
            bool n = true;
            f.readBool("n", n);
            return n ? "true" : "false";
        }
        case Read::String:
            return f.getString("n", "default");
        case Read::Array: {
            const rapidjson::Value* n = f.getArray("n");
            // The size keeps an empty array ("array of 0") apart from a null result ("none").
            return n ? "array of " + std::to_string(n->Size()) : "none";
        }
    }
    // Each enumerator has returned above; this serves a value outside the enum.
    return "";
}

// One table row. The message leaves out its context: check() puts "item 3: " before it and, for
// the log, the source name before that.
struct Case {
    const char* object;  // the object that holds "n"
    Read kind;
    const char* value;    // what the read gives
    const char* message;  // the fault's message, or null for none
};

class JsonFieldReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    // The sink holds this fixture's pointer, so it is removed before the fixture goes away.
    void TearDown() override { setLogSink({}); }

    // Reads each case under `rule` and checks the value, the log and the error.
    void check(BadField rule, const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            // Adds the row's JSON to a failure message, since all rows fail on the same source
            // lines.
            SCOPED_TRACE(c.object);
            // Cleared for each row, so the log compared below belongs to this row alone.
            logLines.clear();
            rapidjson::Document document;
            ASSERT_TRUE(JsonFieldReader::parse(c.object, document));
            // A new reader for each row, because under Reject a recorded error stays and would
            // carry over into the next row.
            JsonFieldReader reader(rule, "test \"t.json\"");
            JsonFields fields(reader, document, "item 3");
            EXPECT_EQ(readField(fields, c.kind), c.value);
            // For {"n": 2.5} under KeepDefault this gives: test "t.json": item 3: "n" should be a
            // whole number; ignored. The other two rules expect an empty log.
            std::string expectedLog = rule == BadField::KeepDefault && c.message
                                          ? std::string("test \"t.json\": item 3: ") + c.message
                                          : "";
            // Comparing whole vectors also catches a fault that is logged twice.
            EXPECT_EQ(logLines, expectedLog.empty() ? std::vector<std::string>{}
                                                    : std::vector<std::string>{expectedLog});
            // The recorded error has no source name: {"n": 2.5} under Reject gives: item 3: "n"
            // must be a whole number.
            std::string expectedError =
                rule == BadField::Reject && c.message ? std::string("item 3: ") + c.message : "";
            EXPECT_EQ(reader.error(), expectedError);
            EXPECT_EQ(reader.failed(), !expectedError.empty());
        }
    }

    std::vector<std::string> logLines;
};

TEST_F(JsonFieldReaderTest, KeepDefaultLogsOneLineAndKeepsTheValue) {
    // A missing member is no fault, but null is a value of the wrong type. 3000000000 is whole yet
    // above the int limit of 2147483647, and 1e300 fits a double but not a float, so both get the
    // same message as a wrong type.
    check(BadField::KeepDefault,
          {
              {R"({"n": 7})", Read::Int, "7", nullptr},
              {R"({})", Read::Int, "-1", nullptr},
              {R"({"n": 2.5})", Read::Int, "-1", "\"n\" should be a whole number; ignored"},
              {R"({"n": "7"})", Read::Int, "-1", "\"n\" should be a whole number; ignored"},
              {R"({"n": 3000000000})", Read::Int, "-1", "\"n\" should be a whole number; ignored"},
              {R"({"n": 11})", Read::IntFrom0To10, "-1",
               "\"n\" should be a whole number from 0 to 10; ignored"},
              {R"({"n": 0.25})", Read::Float, "0.25", nullptr},
              {R"({"n": 1e300})", Read::Float, "-1.5", "\"n\" should be a number; ignored"},
              {R"({"n": null})", Read::Float, "-1.5", "\"n\" should be a number; ignored"},
              {R"({"n": false})", Read::Bool, "false", nullptr},
              {R"({"n": 0})", Read::Bool, "true", "\"n\" should be true or false; ignored"},
              {R"({"n": 5})", Read::String, "default", "\"n\" should be a string; ignored"},
              {R"({"n": {}})", Read::Array, "none", "\"n\" should be an array; ignored"},
          });
}

TEST_F(JsonFieldReaderTest, RejectRecordsTheFaultAndLogsNothing) {
    // Rejecting does not change the outcome of the read itself: the variable still keeps its
    // default, and a missing member is still accepted.
    check(BadField::Reject,
          {
              {R"({"n": 7})", Read::Int, "7", nullptr},
              {R"({})", Read::Int, "-1", nullptr},
              {R"({"n": 2.5})", Read::Int, "-1", "\"n\" must be a whole number"},
              {R"({"n": "7"})", Read::Int, "-1", "\"n\" must be a whole number"},
              {R"({"n": 11})", Read::IntFrom0To10, "-1", "\"n\" must be a whole number from 0 to 10"},
              {R"({"n": 1e300})", Read::Float, "-1.5", "\"n\" must be a number"},
              {R"({"n": 0})", Read::Bool, "true", "\"n\" must be true or false"},
              {R"({"n": 5})", Read::String, "default", "\"n\" must be a string"},
              {R"({"n": [1, 2]})", Read::Array, "array of 2", nullptr},
              {R"({"n": "[]"})", Read::Array, "none", "\"n\" must be an array"},
          });
}

TEST_F(JsonFieldReaderTest, ZeroTakesAnyNumberAndPassesOverTheRestSilently) {
    // Fractions are cut toward zero (2.9 to 2, -2.9 to -2) and numbers out of range go to the
    // nearest limit: 1e12 to 2147483647, 11 to 10 when the range ends there, 1e300 to the largest
    // float. Values that are not numbers leave the default, not 0.
    check(BadField::Zero, {
                              {R"({"n": 7})", Read::Int, "7", nullptr},
                              {R"({})", Read::Int, "-1", nullptr},
                              {R"({"n": 2.9})", Read::Int, "2", nullptr},
                              {R"({"n": -2.9})", Read::Int, "-2", nullptr},
                              {R"({"n": 1e12})", Read::Int, "2147483647", nullptr},
                              {R"({"n": -1e12})", Read::Int, "-2147483648", nullptr},
                              {R"({"n": 11})", Read::IntFrom0To10, "10", nullptr},
                              {R"({"n": "7"})", Read::Int, "-1", nullptr},
                              {R"({"n": 1e300})", Read::Float, "3.40282e+38", nullptr},
                              {R"({"n": true})", Read::Float, "-1.5", nullptr},
                              {R"({"n": 1})", Read::Bool, "true", nullptr},
                              {R"({"n": 5})", Read::String, "default", nullptr},
                              {R"({"n": {}})", Read::Array, "none", nullptr},
                          });
}

TEST_F(JsonFieldReaderTest, RejectKeepsTheFirstFault) {
    rapidjson::Document document;
    ASSERT_TRUE(JsonFieldReader::parse(R"({"a": "x", "b": "y"})", document));
    // Neither the reader nor the view gets a name here, so the error below has no prefix.
    JsonFieldReader reader(BadField::Reject);
    JsonFields fields(reader, document);
    int a = 0;
    float b = 0;
    EXPECT_FALSE(fields.readInt("a", a));
    EXPECT_FALSE(fields.readFloat("b", b));
    // fault() records a complaint of the caller's own and returns false like a failed read; here
    // it comes third and must not replace the first.
    EXPECT_FALSE(fields.fault("is listed twice"));
    EXPECT_EQ(reader.error(), "\"a\" must be a whole number");
}

TEST_F(JsonFieldReaderTest, AValueThatIsNoObjectHasNoFields) {
    rapidjson::Document document;
    ASSERT_TRUE(JsonFieldReader::parse(R"([{"n": 1}, 7, "text"])", document));
    JsonFieldReader reader(BadField::KeepDefault, "test");
    for (const rapidjson::Value& item : document.GetArray()) {
        JsonFields fields(reader, item);
        // Of the three items just the first is an object; asking the number or the text for a
        // member must answer false.
        EXPECT_EQ(fields.has("n"), item.IsObject());
    }
    // A member object that is missing or of another type gives a view of no fields.
    ASSERT_TRUE(JsonFieldReader::parse(R"({"star": {"one": 5}, "goal": 3})", document));
    // Parsing again replaced the document's content, so the fields are taken from it anew.
    JsonFields root(reader, document);
    EXPECT_EQ(root.objectFields("star").getInt("one"), 5);
    EXPECT_EQ(root.objectFields("goal").getInt("one", -1), -1);
    EXPECT_EQ(root.objectFields("none").getInt("one", -1), -1);
    // This covers the whole test: the items that are no objects and the missing "none" logged
    // nothing, while "goal" is present with the wrong type and did.
    EXPECT_EQ(logLines, std::vector<std::string>{"test: \"goal\" should be an object; ignored"});
}

TEST_F(JsonFieldReaderTest, ParsingSaysWhereTheTextBreaksAndSurvivesDeepNesting) {
    rapidjson::Document document;
    std::string error;
    EXPECT_FALSE(JsonFieldReader::parse("{\"a\": [1,", document, &error));
    // The text is 9 characters long, so the offset points at its end, where more was expected.
    // rfind from position 0 tests for a prefix, which leaves the parser's own wording open.
    EXPECT_EQ(error.rfind("not valid JSON at offset 9: ", 0), 0u) << error;
    EXPECT_FALSE(JsonFieldReader::parse("", document, &error));
    EXPECT_NE(error.find("not valid JSON"), std::string::npos);
    // Nesting this deep would exhaust the stack of a recursive parser.
    const size_t depth = 1000000;
    std::string deep = std::string(depth, '[') + std::string(depth, ']');
    EXPECT_TRUE(JsonFieldReader::parse(deep, document, &error));
    // The same depth without closing brackets takes the error path, which must cope with the open
    // levels as well.
    EXPECT_FALSE(JsonFieldReader::parse(std::string(depth, '['), document, &error));
}

}  // namespace
