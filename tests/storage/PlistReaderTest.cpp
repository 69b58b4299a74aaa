/*
 * Checks the property list reader from both sides: well-formed text must become a tree of
 * dictionaries, arrays and text leaves, and malformed text must become a none value plus one log
 * line. The fixture routes the engine log into a vector, so a test can tell a legitimately empty
 * result from a rejected one. Broken inputs sit in a table that drives a parameterised test, and
 * cutting a real file at each length adds breaks the table does not list. The last test converts
 * leaves without the parser.
 */
#include "engine/storage/PlistReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EngineLifetimes.h"
#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"
#include "storage/TempFolder.h"

using engine::PlistReader;
using engine::PlistValue;

namespace {

const std::string kFixtures = std::string(BUBBLE_TEST_DIR) + "/storage/fixtures";

class PlistReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture by pointer, so TearDown must unset it before the object
        // goes; a later log line would otherwise write into a dead vector.
        engine::setLogSink([this](const std::string& line) { logLines_.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(nullptr);
        engine::EngineLifetimes::destroyAll();
    }

    // Reads the bytes without going through FileUtils, so the tests that call parse() need no
    // search path.
    std::string shapeFile() const { return testsupport::readFile(kFixtures + "/shapes.plist"); }

    std::vector<std::string> logLines_;
};

TEST_F(PlistReaderTest, ReadsAShapeFile) {
    engine::FileUtils::getInstance()->setSearchPaths({kFixtures});
    PlistValue root = PlistReader::readFile("shapes.plist");
    ASSERT_TRUE(root.isDict());
    EXPECT_TRUE(logLines_.empty());
    EXPECT_EQ(root.keys(), (std::vector<std::string>{"bodies", "metadata"}));
    EXPECT_EQ(root["metadata"]["format"].asInt(), 1);
    EXPECT_FLOAT_EQ(root["metadata"]["ptm_ratio"].asFloat(), 32.0f);

    const PlistValue& bodies = root["bodies"];
    EXPECT_EQ(bodies.keys(), (std::vector<std::string>{"1_01", "gem"}));
    const PlistValue& body = bodies["1_01"];
    EXPECT_EQ(body["anchorpoint"].text(), "{0.5,0.5}");
    ASSERT_EQ(body["fixtures"].size(), 2u);

    const PlistValue& polygon = body["fixtures"].at(0);
    EXPECT_EQ(polygon["density"].text(), "2.5");
    EXPECT_FLOAT_EQ(polygon["friction"].asFloat(), 0.2f);
    EXPECT_FLOAT_EQ(polygon["restitution"].asFloat(), 0.1f);
    EXPECT_EQ(polygon["filter_categoryBits"].asInt(), 1);
    EXPECT_EQ(polygon["filter_groupIndex"].asInt(), -3);
    // 65535 is above the signed 16-bit maximum of 32767, so a conversion through a short would
    // fail here.
    EXPECT_EQ(polygon["filter_maskBits"].asInt(), 65535);
    EXPECT_EQ(polygon["userdataCbValue"].text(), "7");  // numbers are trimmed
    EXPECT_EQ(polygon["isSensor"].text(), "1");
    EXPECT_TRUE(polygon["isSensor"].asBool());
    EXPECT_TRUE(polygon["id"].isLeaf());
    EXPECT_EQ(polygon["name"].text(), "");
    EXPECT_EQ(polygon["fixture_type"].text(), "POLYGON");
    const PlistValue& polygons = polygon["polygons"];
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons.at(0).size(), 3u);
    // Points stay plain text in the tree; splitting them into two numbers is left to the caller.
    EXPECT_EQ(polygons.at(0).at(0).text(), "{64,32}");
    EXPECT_EQ(polygons.at(1).at(1).text(), "{10.5,-2}");

    const PlistValue& circle = body["fixtures"].at(1);
    EXPECT_EQ(circle["isSensor"].text(), "0");
    EXPECT_FALSE(circle["isSensor"].asBool());
    EXPECT_FLOAT_EQ(circle["circle"]["radius"].asFloat(), 16.0f);
    EXPECT_EQ(circle["circle"]["position"].text(), "{0,0}");
    // Only has() tells an absent key from a stored zero, since both read as 0.
    EXPECT_FALSE(circle.has("density"));
    EXPECT_EQ(circle["density"].asFloat(), 0.0f);  // missing keys read as 0

    EXPECT_TRUE(bodies["gem"]["fixtures"].isArray());
    EXPECT_EQ(bodies["gem"]["fixtures"].size(), 0u);
}

TEST_F(PlistReaderTest, MissingLookupsYieldNone) {
    PlistValue root = PlistReader::parse(shapeFile());
    // A failed lookup gives a none value that can itself be looked into, so callers may chain keys
    // and indexes without checking each step. The same holds for an index past the end of an empty
    // array and for a key asked of a leaf.
    EXPECT_TRUE(root["nope"].isNone());
    EXPECT_TRUE(root["nope"]["deeper"].at(3).isNone());
    EXPECT_TRUE(root["bodies"]["gem"]["fixtures"].at(0).isNone());
    EXPECT_EQ(root["metadata"]["format"]["x"].text(), "");
}

TEST_F(PlistReaderTest, DecodesEntitiesCdataAndComments) {
    PlistValue root = PlistReader::parse(
        "<plist><dict>"
        "<key>a&amp;b</key><string>&lt;x&gt; &quot;q&quot; &apos;s&apos; &#65;&#x4E2D;&#x1F600;</string>"
        "<key>raw</key><string><![CDATA[<not a tag> & stuff]]></string>"
        "<key>split</key><string>ab<!-- note -->cd</string>"
        "<key>spaces</key><string>  kept  </string>"
        "<key>empty</key><dict/>"
        "</dict></plist>");
    ASSERT_TRUE(root.isDict()) << (logLines_.empty() ? "" : logLines_[0]);
    // Numeric references come out as UTF-8: 65 is the single byte A, 0x4E2D takes three bytes (E4
    // B8 AD) and 0x1F600 takes four (F0 9F 98 80).
    EXPECT_EQ(root["a&b"].text(), "<x> \"q\" 's' A\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(root["raw"].text(), "<not a tag> & stuff");
    EXPECT_EQ(root["split"].text(), "abcd");
    // Strings keep their outer spaces, unlike numbers.
    EXPECT_EQ(root["spaces"].text(), "  kept  ");
    EXPECT_TRUE(root["empty"].isDict());
}

TEST_F(PlistReaderTest, AcceptsABareRootValueAndRepeatedKeys) {
    PlistValue root = PlistReader::parse(
        "<dict><key>k</key><integer>1</integer><key>k</key><integer>2</integer>"
        "<key>z</key><true></true></dict>");
    ASSERT_TRUE(root.isDict());
    EXPECT_EQ(root["k"].asInt(), 2);  // the later entry wins, the key keeps its place
    EXPECT_EQ(root.keys(), (std::vector<std::string>{"k", "z"}));
    EXPECT_TRUE(root["z"].asBool());
}

// A none value alone does not mean failure: an empty plist gives one too, and only the silent log
// sets it apart from malformed text.
TEST_F(PlistReaderTest, EmptyPlistIsNoneWithoutComplaint) {
    for (const char* xml : {"<plist version=\"1.0\"></plist>", "<?xml version=\"1.0\"?>\n<plist/>\n"}) {
        EXPECT_TRUE(PlistReader::parse(xml).isNone()) << xml;
    }
    EXPECT_TRUE(logLines_.empty());
}

// Builds arrays inside one another, so nested(2) has two opening tags followed by two closing
// ones. The text is well formed at any depth, which leaves the depth as the only ground for
// rejection.
std::string nested(int depth) {
    std::string xml = "<plist>";
    for (int i = 0; i < depth; ++i) {
        xml += "<array>";
    }
    for (int i = 0; i < depth; ++i) {
        xml += "</array>";
    }
    return xml + "</plist>";
}

TEST_F(PlistReaderTest, LimitsNestingDepth) {
    EXPECT_TRUE(PlistReader::parse(nested(256)).isArray());
    EXPECT_TRUE(logLines_.empty());
    // 256 arrays are the deepest accepted and 257 the first refused. The last depth shows that far
    // deeper input is refused in the same way, and the two refusals together log two lines.
    EXPECT_TRUE(PlistReader::parse(nested(257)).isNone());
    EXPECT_TRUE(PlistReader::parse(nested(100000)).isNone());
    EXPECT_EQ(logLines_.size(), 2u);
}

struct BrokenCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and made of letters
    // and digits only.
    const char* name;
    std::string xml;
};

// GoogleTest finds this overload through the argument's type and prints the short name instead of
// the raw bytes of the struct.
void PrintTo(const BrokenCase& broken, std::ostream* out) {
    *out << broken.name;
}

// Uses WithParamInterface because PlistReaderTest already derives from testing::Test;
// TestWithParam would bring in a second Test base.
class BrokenPlistTest : public PlistReaderTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenPlistTest, GivesNoneAndOneLogLine) {
    PlistValue value = PlistReader::parse(GetParam().xml);
    EXPECT_TRUE(value.isNone());
    // Has to be an ASSERT, because the next line indexes the vector and an empty one has no
    // element 0.
    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_NE(logLines_[0].find("malformed property list"), std::string::npos) << logLines_[0];
}

// Each entry should break one rule, so that a failure points at its cause. The reference cases sit
// on the limits of Unicode: 0xD800 is the first surrogate, 0x110000 is one past the last code
// point 0x10FFFF, and 99999999999 does not fit in 32 bits. NulInMarkup is joined from pieces
// because a std::string made from a plain literal ends at the first NUL.
const BrokenCase kBroken[] = {
    {"Empty", ""},
    {"OnlyWhitespace", " \n\t "},
    {"Garbage", "\x89PNG\r\n\x1a\n\x00\x00garbage"},
    {"PlainText", "bodies = {}"},
    {"UnclosedPlist", "<plist><dict></dict>"},
    {"UnclosedDict", "<plist><dict><key>a</key><string>b</string>"},
    {"UnclosedString", "<plist><string>abc"},
    {"UnclosedTag", "<plist><dict"},
    {"MismatchedClose", "<plist><dict></array></plist>"},
    {"StrayClose", "</plist>"},
    {"KeyWithoutValue", "<plist><dict><key>a</key></dict></plist>"},
    {"ValueWithoutKey", "<plist><dict><string>b</string></dict></plist>"},
    {"TextInDict", "<plist><dict>junk<key>a</key><true/></dict></plist>"},
    {"TextInArray", "<plist><array>junk</array></plist>"},
    {"UnknownElement", "<plist><dictionary/></plist>"},
    {"ElementInString", "<plist><string>a<b>c</b></string></plist>"},
    {"TextInTrue", "<plist><true>yes</true></plist>"},
    {"TwoRootValues", "<plist><true/><false/></plist>"},
    {"ContentAfterRoot", "<plist><true/></plist><plist/>"},
    {"TextAfterRoot", "<plist><true/></plist>trailing"},
    {"UnknownEntity", "<plist><string>&nbsp;</string></plist>"},
    {"UnterminatedEntity", "<plist><string>a & b</string></plist>"},
    {"NulReference", "<plist><string>&#0;</string></plist>"},
    {"SurrogateReference", "<plist><string>&#xD800;</string></plist>"},
    {"TooLargeReference", "<plist><string>&#x110000;</string></plist>"},
    {"HugeReference", "<plist><string>&#99999999999;</string></plist>"},
    {"EmptyReference", "<plist><string>&#;</string></plist>"},
    {"UnclosedComment", "<plist><!-- never ends"},
    {"UnclosedDeclaration", "<?xml version='1.0'"},
    {"UnclosedDoctype", "<!DOCTYPE plist [ <!ENTITY x 'y'> "},
    {"UnclosedCdata", "<plist><string><![CDATA[abc</string></plist>"},
    {"UnquotedAttribute", "<plist version=1.0><true/></plist>"},
    {"UnclosedAttribute", "<plist version=\"1.0><true/></plist>"},
    {"NamelessTag", "<plist>< true/></plist>"},
    {"NulInMarkup", std::string("<plist><tr") + '\0' + "ue/></plist>"},
};

INSTANTIATE_TEST_SUITE_P(Inputs, BrokenPlistTest, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

TEST_F(PlistReaderTest, EveryTruncationOfAShapeFileIsRejected) {
    const std::string xml = shapeFile();
    // One past the root's closing tag. Anything after it, such as a final newline, is left out,
    // because a cut there would still leave a complete document.
    const size_t end = xml.rfind("</plist>") + std::string("</plist>").size();
    for (size_t length = 0; length < end; ++length) {
        // Cleared on each pass so that the count below belongs to this prefix alone.
        logLines_.clear();
        EXPECT_TRUE(PlistReader::parse(xml.substr(0, length)).isNone()) << "length " << length;
        EXPECT_EQ(logLines_.size(), 1u) << "length " << length;
    }
    EXPECT_TRUE(PlistReader::parse(xml.substr(0, end)).isDict());
}

TEST_F(PlistReaderTest, MissingFileGivesNoneAndALogLine) {
    engine::FileUtils::getInstance()->setSearchPaths({kFixtures});
    EXPECT_TRUE(PlistReader::readFile("collision/none.plist").isNone());
    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_NE(logLines_[0].find("collision/none.plist"), std::string::npos);
}

TEST(PlistValueTest, ConvertsLeavesLikeTheShapeLoaderDoes) {
    EXPECT_EQ(PlistValue::makeLeaf("42").asInt(), 42);
    // Fractions are cut towards zero: -7.9 gives -7, where rounding down would give -8. Text that
    // is no number gives 0 instead of an error.
    EXPECT_EQ(PlistValue::makeLeaf("-7.9").asInt(), -7);
    EXPECT_EQ(PlistValue::makeLeaf("abc").asInt(), 0);
    EXPECT_FLOAT_EQ(PlistValue::makeLeaf("1e-2").asFloat(), 0.01f);
    EXPECT_TRUE(PlistValue::makeLeaf("1").asBool());
    EXPECT_TRUE(PlistValue::makeLeaf("true").asBool());
    EXPECT_FALSE(PlistValue::makeLeaf("0").asBool());
    EXPECT_FALSE(PlistValue::makeLeaf("").asBool());
    EXPECT_EQ(PlistValue().size(), 0u);
    EXPECT_EQ(PlistValue::makeLeaf("x").size(), 0u);
}

}  // namespace
