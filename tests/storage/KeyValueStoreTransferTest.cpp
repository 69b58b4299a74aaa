/*
 * Exercises the JSON export and import of a key-value store that lives in an SQLite file. The
 * tests fill a store in a temporary folder, turn it into text, read that text into another store
 * and compare values, types and, for floating point, raw bits. A table of bad documents drives one
 * parameterized test, which expects a message naming the problem and a save that is the same in
 * memory and on disk. The remaining tests cover limits and storage trouble: deep nesting,
 * oversized input, a locked database, and folders or files that do not exist. Result::InvalidFile
 * is expected when the input is at fault, Result::Failed when a store or an output file cannot be
 * used.
 */
#include "engine/storage/KeyValueStoreTransfer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "storage/TempFolder.h"

using engine::KeyValueStore;
using engine::KeyValueStoreTransfer;
using Result = engine::KeyValueStoreTransfer::Result;

namespace {

// Gives each test its own folder, so stores opened under the same name in different tests do not
// meet. Inside one test, opening the same name again reaches the same database file.
class KeyValueStoreTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testsupport::makeTempFolder();
        // The sink captures this, so TearDown has to remove it before the fixture is destroyed; a
        // later log line would otherwise write into a dead object.
        engine::setLogSink([this](const std::string& line) { logLines_.push_back(line); });
    }
    void TearDown() override { engine::setLogSink(nullptr); }

    std::unique_ptr<KeyValueStore> open(const std::string& name) {
        return std::make_unique<KeyValueStore>(folder_ + name);
    }

    // File names are appended with no separator in between, so this path has to end in one.
    std::string folder_;
    std::vector<std::string> logLines_;
};

// Comparing bits is stricter than ==, which treats -0.0 and 0.0 as equal and so would miss a lost
// sign. memcpy reads the representation without breaking the aliasing rules.
uint32_t bitsOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

uint64_t bitsOf(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Includes both zeros, the infinities, the smallest subnormal and values with no exact decimal
// form. 16777217 is 2^24 + 1, which a float cannot hold, so the stored constant is already
// 16777216.
const float kFloats[] = {
    0.1f,  1.0f / 3.0f, FLT_MIN,     FLT_MAX, -FLT_MAX,  std::numeric_limits<float>::denorm_min(),
    -0.0f, 0.0f,        16777217.0f, 1e-30f,  HUGE_VALF, -HUGE_VALF};
// 9007199254740993 is 2^53 + 1 and rounds to 9007199254740992 as a double. The comparison is
// against this rounded constant, not against the digits written here.
const double kDoubles[] = {
    0.1,  1.0 / 3.0,          DBL_MIN, DBL_MAX,  std::numeric_limits<double>::denorm_min(),
    -0.0, 9007199254740993.0, -1e300,  HUGE_VAL, -HUGE_VAL};

// Every type, the limits of the numbers, and text that JSON has to escape.
void fillTrickyValues(KeyValueStore& store) {
    store.setBoolForKey("TheGameIsInited", true);
    store.setBoolForKey("SOUND_ON", false);
    store.setIntegerForKey("max", INT_MAX);
    store.setIntegerForKey("min", INT_MIN);
    store.setIntegerForKey("UNLOCK_LEVEL", 4);
    // The index becomes part of the key, as in "float0", and the round trip test rebuilds the same
    // keys to find the expected values. Change both places together.
    for (size_t i = 0; i < std::size(kFloats); ++i) {
        store.setFloatForKey("float" + std::to_string(i), kFloats[i]);
    }
    for (size_t i = 0; i < std::size(kDoubles); ++i) {
        store.setDoubleForKey("double" + std::to_string(i), kDoubles[i]);
    }
    // NaN stays out of the arrays because their entries are compared bit for bit, while for NaN
    // the tests ask just that it comes back as some NaN.
    store.setFloatForKey("floatNan", std::nanf(""));
    store.setDoubleForKey("doubleNan", std::nan(""));
    store.setStringForKey("USER_GOLD", "MTAw");
    store.setStringForKey("unicode", "\xE4\xB8\xAD \xF0\x9F\x98\x80");
    store.setStringForKey("escapes", "quote \" backslash \\ tab \t newline \n bell \x07");
    // The length is passed explicitly because a string built from the bare literal would end at
    // the embedded zero byte and hold just "a".
    store.setStringForKey("nul", std::string("a\0b", 3));
    store.setStringForKey("empty", "");
    store.setStringForKey("", "empty key");
    store.setIntegerForKey("key with \"quotes\"", 1);
}

TEST_F(KeyValueStoreTransferTest, RoundTripThroughAFreshFolderGivesTheSameBytes) {
    auto original = open("old.sqlite");
    fillTrickyValues(*original);
    ASSERT_TRUE(original->flush());
    std::string error;
    const std::string file = folder_ + "backup.json";
    ASSERT_EQ(KeyValueStoreTransfer::exportToFile(*original, file, error), Result::Done) << error;
    const std::string exported = testsupport::readFile(file);

    // SQLite creates a missing database file but not a missing folder, so the folder has to exist
    // before the store is opened.
    ASSERT_EQ(::mkdir((folder_ + "machine2").c_str(), 0755), 0);
    {
        KeyValueStore fresh(folder_ + "machine2/UserDefault.sqlite");
        ASSERT_EQ(KeyValueStoreTransfer::importFromFile(fresh, file, error), Result::Done) << error;
    }
    // The importing store has gone out of scope by now, so what this one returns was read from the
    // database file and not from the importer's memory.
    KeyValueStore reopened(folder_ + "machine2/UserDefault.sqlite");
    EXPECT_EQ(KeyValueStoreTransfer::exportJson(reopened), exported);

    // Equal export text is not enough: an export that dropped digits would give the same text on
    // both sides. These checks go back to the source constants.
    for (size_t i = 0; i < std::size(kFloats); ++i) {
        EXPECT_EQ(bitsOf(reopened.getFloatForKey("float" + std::to_string(i))), bitsOf(kFloats[i])) << i;
    }
    for (size_t i = 0; i < std::size(kDoubles); ++i) {
        EXPECT_EQ(bitsOf(reopened.getDoubleForKey("double" + std::to_string(i))), bitsOf(kDoubles[i])) << i;
    }
    EXPECT_TRUE(std::isnan(reopened.getFloatForKey("floatNan")));
    EXPECT_TRUE(std::isnan(reopened.getDoubleForKey("doubleNan")));
    EXPECT_EQ(reopened.getIntegerForKey("min"), INT_MIN);
    // The default passed is the opposite of the stored value, so a missing key would return true
    // and fail here.
    EXPECT_FALSE(reopened.getBoolForKey("SOUND_ON", true));
    EXPECT_EQ(reopened.getStringForKey("nul"), std::string("a\0b", 3));
    EXPECT_EQ(reopened.getStringForKey(""), "empty key");
    EXPECT_EQ(reopened.keysWithTypes(), original->keysWithTypes());
}

TEST_F(KeyValueStoreTransferTest, FloatsAndDoublesComeBackBitForBit) {
    auto store = open("numbers.sqlite");
    // Bit patterns spread over every exponent, normal and subnormal, both signs.
    for (uint32_t i = 0; i < 4000; ++i) {
        // Unsigned multiplication wraps modulo 2^32, and an odd multiplier maps distinct i to
        // distinct patterns. The first pattern, for i = 0, is plain zero.
        uint32_t bits = i * 2654435761u;
        float value;
        std::memcpy(&value, &bits, sizeof value);
        // Patterns with all exponent bits set are infinities or NaN; they are skipped here, and
        // fillTrickyValues covers those values.
        if (std::isfinite(value)) {
            store->setFloatForKey("f" + std::to_string(i), value);
        }
        uint64_t wide =
            (static_cast<uint64_t>(bits) << 32) ^ (static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull);
        double number;
        std::memcpy(&number, &wide, sizeof number);
        if (std::isfinite(number)) {
            store->setDoubleForKey("d" + std::to_string(i), number);
        }
    }
    const std::string exported = KeyValueStoreTransfer::exportJson(*store);
    auto copy = open("copy.sqlite");
    std::string error;
    ASSERT_EQ(KeyValueStoreTransfer::importJson(*copy, exported, error), Result::Done) << error;
    // Mismatches are counted, so a broken conversion gives one failure with a total instead of
    // thousands of messages.
    int differ = 0;
    // The store holds nothing but floats and doubles, which is why the else branch can treat the
    // rest as doubles.
    for (const auto& [key, type] : store->keysWithTypes()) {
        if (type == KeyValueStore::ValueType::Float) {
            differ += bitsOf(copy->getFloatForKey(key)) != bitsOf(store->getFloatForKey(key));
        } else {
            differ += bitsOf(copy->getDoubleForKey(key)) != bitsOf(store->getDoubleForKey(key));
        }
    }
    EXPECT_EQ(differ, 0);
}

TEST_F(KeyValueStoreTransferTest, ExportIsOneReadableObjectInKeyOrder) {
    auto store = open("store.sqlite");
    EXPECT_EQ(KeyValueStoreTransfer::exportJson(*store), "{}\n");
    // The keys are set in a different order from the one expected below. Sorting goes by byte
    // value, so lowercase "ratio" comes after the uppercase keys. The double 0.1 is written with
    // 17 significant digits, enough to read back the same bits.
    store->setStringForKey("USER_GOLD", "MTAw");
    store->setFloatForKey("SOUND_VOLUME_PERCENT", 50.0f);
    store->setIntegerForKey("UNLOCK_LEVEL", 4);
    store->setBoolForKey("SOUND_ON", true);
    store->setDoubleForKey("ratio", 0.1);
    EXPECT_EQ(KeyValueStoreTransfer::exportJson(*store),
              "{\n"
              "  \"SOUND_ON\": {\"bool\": true},\n"
              "  \"SOUND_VOLUME_PERCENT\": {\"float\": 50},\n"
              "  \"UNLOCK_LEVEL\": {\"int\": 4},\n"
              "  \"USER_GOLD\": {\"string\": \"MTAw\"},\n"
              "  \"ratio\": {\"double\": 0.10000000000000001}\n"
              "}\n");
}

TEST_F(KeyValueStoreTransferTest, ImportReplacesEveryKey) {
    auto store = open("store.sqlite");
    store->setIntegerForKey("LEVEL_SCORE_9", 900);
    store->setIntegerForKey("UNLOCK_LEVEL", 9);
    ASSERT_TRUE(store->flush());
    std::string error;
    ASSERT_EQ(KeyValueStoreTransfer::importJson(
                  *store, R"({"UNLOCK_LEVEL": {"int": 3}, "SOUND_ON": {"bool": false}})", error),
              Result::Done)
        << error;
    // Closes the first store before the file is opened again, so the checks see what reached the
    // disk. LEVEL_SCORE_9 is absent from the document and must be gone, not merged with the new
    // keys.
    store.reset();
    auto reopened = open("store.sqlite");
    EXPECT_FALSE(reopened->hasKey("LEVEL_SCORE_9"));
    EXPECT_EQ(reopened->getIntegerForKey("UNLOCK_LEVEL"), 3);
    EXPECT_FALSE(reopened->getBoolForKey("SOUND_ON", true));
    EXPECT_EQ(reopened->keysWithTypes().size(), 2u);
}

// One refused document. The name also becomes the test's suffix, so it must be unique and use just
// letters, digits and underscores, as GoogleTest requires.
struct BadFile {
    const char* name;
    const char* json;
    const char* error;  // a part of the message that names the problem
};

// GoogleTest finds this overload by argument lookup and prints the short name for a parameter in
// place of its raw bytes.
void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.name;
}

// Entries often sit right at a limit: 2147483648 is INT_MAX + 1, and 1e39 is above FLT_MAX, about
// 3.4e38. Byte positions count from zero, so in "{} and more" the stray "a" is byte 3. The two
// oversized doubles expect different messages: 1e400 is stopped as "Number too big", while
// 1.8e308, just above DBL_MAX, gets the message about a number too large for a double.
const BadFile kBadFiles[] = {
    {"Empty", "", "The document is empty"},
    {"Truncated", "{\n  \"SOUND_ON\": {\"bool\": true},\n  \"UNLOCK_LEV", "not valid JSON at byte"},
    {"TrailingText", "{} and more", "not valid JSON at byte 3"},
    {"NotAnObject", "[{\"UNLOCK_LEVEL\": {\"int\": 1}}]", "not a JSON object of saved values"},
    {"BareValue", R"({"UNLOCK_LEVEL": 4})",
     "\"UNLOCK_LEVEL\": wants one value form such as {\"int\": 4}, found 4"},
    {"TwoForms", R"({"UNLOCK_LEVEL": {"int": 4, "bool": true}})", "wants one value form"},
    {"UnknownForm", R"({"UNLOCK_LEVEL": {"integer": 4}})", "unknown value form \"integer\""},
    {"IntAsString", R"({"UNLOCK_LEVEL": {"int": "4"}})", "\"int\" wants a whole number"},
    {"IntWithFraction", R"({"UNLOCK_LEVEL": {"int": 4.5}})", "found 4.5"},
    {"IntTooLarge", R"({"UNLOCK_LEVEL": {"int": 2147483648}})", "\"int\" wants a whole number"},
    {"BoolAsNumber", R"({"SOUND_ON": {"bool": 1}})", "\"bool\" wants true or false, found 1"},
    {"FloatOutOfRange", R"({"VOLUME": {"float": 1e39}})", "\"float\" wants a number within the float range"},
    {"FloatAsWord", R"({"VOLUME": {"float": "infinity"}})", "found \"infinity\""},
    {"DoubleAsNull", R"({"ratio": {"double": null}})", "\"double\" wants a number"},
    {"StringAsNumber", R"({"USER_GOLD": {"string": 100}})", "\"string\" wants a string, found 100"},
    {"DuplicateKey", R"({"UNLOCK_LEVEL": {"int": 1}, "UNLOCK_LEVEL": {"int": 2}})",
     "\"UNLOCK_LEVEL\" appears twice"},
    // Good values before the bad one must not be applied either.
    {"BadValueLast", R"({"UNLOCK_LEVEL": {"int": 1}, "USER_GOLD": {"string": "MQ=="}, "Z": {"int": []}})",
     "\"Z\": \"int\" wants a whole number"},
    {"FormIsAnArray", R"({"UNLOCK_LEVEL": [{"int": 4}]})", "found an array"},
    // The next export must be valid UTF-8 JSON again, so bytes that are not UTF-8 never get in.
    {"KeyNotUtf8", "{\"LEVEL\xFF\": {\"int\": 1}}", "Invalid encoding in string"},
    {"ValueNotUtf8", "{\"USER_GOLD\": {\"string\": \"\xE2\x82\"}}", "Invalid encoding in string"},
    {"OverlongUtf8", "{\"USER_GOLD\": {\"string\": \"\xC0\xAF\"}}", "Invalid encoding in string"},
    {"DoubleTooLarge", R"({"ratio": {"double": 1e400}})", "Number too big"},
    {"DoubleJustTooLarge", R"({"ratio": {"double": 1.8e308}})", "a number too large for a double"},
};

class KeyValueStoreImportRefusalTest : public KeyValueStoreTransferTest,
                                       public ::testing::WithParamInterface<BadFile> {};

// The save is filled and closed first, giving a reference both as export text and as file bytes.
// After the refused import the text is compared in the live store and in a reopened one, and the
// bytes once that live store is closed, so a write made while closing would show as well.
TEST_P(KeyValueStoreImportRefusalTest, NamesTheProblemAndLeavesTheSaveAsItWas) {
    const std::string path = folder_ + "UserDefault.sqlite";
    std::string before;
    {
        KeyValueStore store(path);
        fillTrickyValues(store);
        ASSERT_TRUE(store.flush());
        before = KeyValueStoreTransfer::exportJson(store);
    }
    const std::string bytesBefore = testsupport::readFile(path);
    const std::string file = folder_ + "import.json";
    testsupport::writeFile(file, GetParam().json);

    std::string error;
    {
        KeyValueStore store(path);
        EXPECT_EQ(KeyValueStoreTransfer::importFromFile(store, file, error), Result::InvalidFile);
        EXPECT_EQ(KeyValueStoreTransfer::exportJson(store), before);  // in memory too
    }
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    // rfind with position 0 can match just at the start, so this asks that the message begins with
    // the path of the imported file.
    EXPECT_EQ(error.rfind(file + ": ", 0), 0u) << error;
    // EXPECT_TRUE around == reports a mismatch without printing the binary contents of the
    // database.
    EXPECT_TRUE(testsupport::readFile(path) == bytesBefore);
    EXPECT_EQ(KeyValueStoreTransfer::exportJson(KeyValueStore(path)), before);
}

INSTANTIATE_TEST_SUITE_P(Files, KeyValueStoreImportRefusalTest, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });

TEST_F(KeyValueStoreTransferTest, DeeplyNestedFileIsRefusedNotACrash) {
    const int depth = 500000;  // as deep as fits under the size limit, far past the stack
    // 500000 opening and 500000 closing brackets make 1000000 bytes, below the 1024 KiB limit, so
    // the size check does not answer first. The wrapper added for the second import is a few bytes
    // and still fits.
    const std::string nested = std::string(depth, '[') + std::string(depth, ']');
    auto store = open("store.sqlite");
    std::string error;
    EXPECT_EQ(KeyValueStoreTransfer::importJson(*store, nested, error), Result::InvalidFile);
    EXPECT_NE(error.find("holds an array"), std::string::npos) << error;
    // The first import meets the array as the whole document, this one as the value of an "int"
    // form. The two places have different messages, and both name the kind of value without
    // repeating its text.
    EXPECT_EQ(KeyValueStoreTransfer::importJson(*store, "{\"A\": {\"int\": " + nested + "}}", error),
              Result::InvalidFile);
    EXPECT_NE(error.find("found an array"), std::string::npos) << error;
}

// Each number text and the value it must read as: exact, whatever RapidJSON's own fast paths do
// (its full-precision mode read 0e40 as -2.4e229).
TEST_F(KeyValueStoreTransferTest, EveryValidNumberReadsAsItsCorrectValue) {
    // A zero mantissa stays zero whatever the exponent, and 1e-400 underflows to zero with its
    // sign kept. 9007199254740993 lies halfway between two doubles and rounds to the even one,
    // 9007199254740992. 18446744073709551616 is 2^64, one more than a 64-bit integer can hold.
    const struct {
        const char* text;
        double value;
    } kNumbers[] = {
        {"0e40", 0.0},
        {"0E+308", 0.0},
        {"-0e40", -0.0},
        {"0.000e-40", 0.0},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"0.1", 0.1},
        {"1e23", 1e23},
        {"0.5e308", 5e307},
        {"2.2250738585072011e-308", 2.2250738585072011e-308},
        {"4.9e-324", std::numeric_limits<double>::denorm_min()},
        {"1.7976931348623157e308", DBL_MAX},
        {"9007199254740993", 9007199254740992.0},
        {"123456789012345678901234567890", 1.2345678901234568e29},
        {"-2147483649", -2147483649.0},
        {"18446744073709551616", 18446744073709551616.0},
        {"0.30000000000000004441", 0.30000000000000004},
    };
    auto store = open("store.sqlite");
    for (const auto& number : kNumbers) {
        std::string error;
        ASSERT_EQ(KeyValueStoreTransfer::importJson(
                      *store, std::string("{\"D\": {\"double\": ") + number.text + "}}", error),
                  Result::Done)
            << number.text << ": " << error;
        // Has to run before the float import below, because that import replaces the whole content
        // and removes "D".
        EXPECT_EQ(bitsOf(store->getDoubleForKey("D")), bitsOf(number.value))
            << number.text << " read as " << store->getDoubleForKey("D");
        // Applies to 0.5e308 and 1.7976931348623157e308.
        if (std::fabs(number.value) > FLT_MAX) {
            continue;  // the float form refuses it, as it should
        }
        ASSERT_EQ(KeyValueStoreTransfer::importJson(
                      *store, std::string("{\"F\": {\"float\": ") + number.text + "}}", error),
                  Result::Done)
            << number.text << ": " << error;
        // The expected float is the double narrowed once more, so 4.9e-324 must read as 0 and
        // -1e-400 as -0.0.
        EXPECT_EQ(bitsOf(store->getFloatForKey("F")), bitsOf(static_cast<float>(number.value))) << number.text;
    }
    std::string error;
    ASSERT_EQ(KeyValueStoreTransfer::importJson(*store, R"({"I": {"int": -2147483648}})", error), Result::Done);
    EXPECT_EQ(store->getIntegerForKey("I"), INT_MIN);
}

// A file far larger than any save is refused before it is parsed (a 50 MB file of "[" took
// over a gigabyte to refuse).
TEST_F(KeyValueStoreTransferTest, FileLargerThanAnySaveIsRefusedUnread) {
    const std::string file = folder_ + "huge.json";
    // One byte over the limit. A run of "[" is also broken JSON, so the message has to be checked
    // to know that the size was the reason and not the syntax.
    testsupport::writeFile(file, std::string(KeyValueStoreTransfer::kMaxImportBytes + 1, '['));
    std::string error;
    EXPECT_EQ(KeyValueStoreTransfer::checkFile(file, error), Result::InvalidFile);
    EXPECT_NE(error.find("larger than 1024 KiB"), std::string::npos) << error;
    auto store = open("store.sqlite");
    EXPECT_EQ(KeyValueStoreTransfer::importFromFile(*store, file, error), Result::InvalidFile);
    EXPECT_NE(error.find("larger than 1024 KiB"), std::string::npos) << error;
    EXPECT_EQ(KeyValueStoreTransfer::importJson(*store, std::string(KeyValueStoreTransfer::kMaxImportBytes + 1, ' '),
                                                error),
              Result::InvalidFile);
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
}

// A save that another process holds locked cannot take the import: it fails as a whole.
TEST_F(KeyValueStoreTransferTest, ImportThatCannotBeSavedChangesNothing) {
    const std::string path = folder_ + "UserDefault.sqlite";
    KeyValueStore store(path);
    store.setIntegerForKey("UNLOCK_LEVEL", 9);
    // Commits the starting value before the lock is taken; it is the state that must survive the
    // failed import.
    ASSERT_TRUE(store.flush());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // A plain BEGIN would take no lock until the first statement that needs one. EXCLUSIVE takes
    // it at once, and would fail with SQLITE_BUSY if the store still held a write transaction.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::string error;
    EXPECT_EQ(KeyValueStoreTransfer::importJson(store, R"({"SOUND_ON": {"bool": true}})", error),
              Result::Failed);
    EXPECT_NE(error.find("unchanged"), std::string::npos) << error;
    EXPECT_EQ(store.getIntegerForKey("UNLOCK_LEVEL"), 9);
    EXPECT_FALSE(store.hasKey("SOUND_ON"));
    // The lock is released before the flush below, so any change the failed import had left queued
    // could now reach the file and would show up in the reopened store.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store.flush());  // nothing of the import is left pending
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.getIntegerForKey("UNLOCK_LEVEL"), 9);
    EXPECT_FALSE(reopened.hasKey("SOUND_ON"));
}

// A save the store could not read gives no export (it would be an empty backup) and takes no import.
TEST_F(KeyValueStoreTransferTest, UnreadableSaveIsNeitherExportedNorImportedInto) {
    // The parent folder is missing, so the database cannot be created and the store falls back to
    // MemoryOnly. The assertion on the mode makes sure the refusals below are tested in that
    // state.
    KeyValueStore store(folder_ + "no such folder/UserDefault.sqlite");
    ASSERT_EQ(store.mode(), KeyValueStore::Mode::MemoryOnly);
    std::string error;
    EXPECT_EQ(KeyValueStoreTransfer::exportToFile(store, folder_ + "backup.json", error), Result::Failed);
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
    EXPECT_FALSE(testsupport::readFile(folder_ + "backup.json").size());
    // "{}" is a valid document, so the refusal comes from the state of the store and is Failed,
    // not InvalidFile.
    EXPECT_EQ(KeyValueStoreTransfer::importJson(store, "{}", error), Result::Failed);
    EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
}

TEST_F(KeyValueStoreTransferTest, MissingImportFileAndUnwritableExportAreReported) {
    KeyValueStore store(folder_ + "UserDefault.sqlite");
    store.setIntegerForKey("UNLOCK_LEVEL", 2);
    std::string error;
    // A missing input file counts as InvalidFile, the same result as bad content, while the
    // unwritable target further down is Failed. Callers that tell the user what went wrong can
    // rely on that split.
    EXPECT_EQ(KeyValueStoreTransfer::importFromFile(store, folder_ + "missing.json", error),
              Result::InvalidFile);
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    EXPECT_EQ(store.getIntegerForKey("UNLOCK_LEVEL"), 2);
    EXPECT_EQ(KeyValueStoreTransfer::exportToFile(store, folder_ + "no such folder/backup.json", error),
              Result::Failed);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
