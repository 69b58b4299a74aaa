/*
 * Pins down how HCSVFile turns text into rows of string fields and how it reads them back. Most
 * tests build a reader of their own and hand text straight to parseText, so they need no files or
 * singletons. The tests of openFile and of the shared reader run on the DataTest fixture, which
 * supplies a temporary folder as the search path and tears the singletons down afterwards. Integer
 * conversion is checked apart from parsing, because cells stay text until toInt is called.
 */
#include "data/HCSVFile.h"

#include <gtest/gtest.h>

#include "DataTestSupport.h"

namespace {

struct SplitCase {
    const char* name;
    const char* line;
    std::vector<std::string> fields;
};

// The case's name, so that the test listing names the case instead of printing its bytes.
void PrintTo(const SplitCase& split, std::ostream* out) {
    *out << split.name;
}

class HCSVFileSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(HCSVFileSplitTest, SplitsOneLineIntoFields) {
    HCSVFile csv(nullptr, ",");
    csv.parseText(GetParam().line);
    // Stops the test if there is no row, because getRows()[0] below would then read past the end.
    ASSERT_EQ(csv.getRowCount(), 1);
    EXPECT_EQ(csv.getRows()[0], GetParam().fields);
    EXPECT_EQ(csv.getColCount(), static_cast<int>(GetParam().fields.size()));
}

// Quotes matter only when a field begins with one. In adjacentDoubledQuotesAtStart the bytes are
// """""x",y: the first quote opens the field, the next two pairs each give one quote, and the
// quote after x closes it, which leaves ""x. The lambda turns each name into part of the test's
// name, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, HCSVFileSplitTest,
    ::testing::Values(SplitCase{"plain", "a,b,c", {"a", "b", "c"}},
                      SplitCase{"trailingSeparator", "a,b,", {"a", "b", ""}},
                      SplitCase{"leadingSeparator", ",a", {"", "a"}},
                      SplitCase{"onlySeparators", ",,", {"", "", ""}},
                      SplitCase{"spacesStay", " a , b", {" a ", " b"}},
                      SplitCase{"quotedWithSeparator", "\"a,b\",c", {"a,b", "c"}},
                      SplitCase{"doubledQuote", "\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
                      SplitCase{"adjacentDoubledQuotesAtStart", "\"\"\"\"\"x\",y", {"\"\"x", "y"}},
                      SplitCase{"textAfterClosingQuote", "\"ab\"cd,e", {"abcd", "e"}},
                      SplitCase{"unclosedQuoteRunsToEnd", "\"ab,cd", {"ab,cd"}},
                      SplitCase{"emptyQuoted", "\"\",x", {"", "x"}},
                      SplitCase{"quoteInsidePlainField", "a\"b,c", {"a\"b", "c"}},
                      SplitCase{"quotedLast", "a,\"b\"", {"a", "b"}},
                      SplitCase{"carriageReturnStays", "a,1\r", {"a", "1\r"}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(HCSVFileTest, BlankLinesAndLineEndsProduceNoRows) {
    HCSVFile compact(nullptr, ",");
    compact.parseText("h1,h2\na,1\nb,2");
    HCSVFile spaced(nullptr, ",");
    spaced.parseText("\n\nh1,h2\n\n\na,1\n\nb,2\n\n");
    EXPECT_EQ(spaced.getRows(), compact.getRows());
    EXPECT_EQ(spaced.getRowCount(), 3);
}

// Only the line feed ends a line, so a file with Windows line ends leaves "7\r" in its last
// column. Numbers survive this because toInt stops at the first non-digit, but a text comparison
// on that column would fail.
TEST(HCSVFileTest, CarriageReturnLineEndsKeepTheReturnInTheLastField) {
    HCSVFile csv(nullptr, ",");
    csv.parseText("k,n\r\nred,7\r\n");
    ASSERT_EQ(csv.getRowCount(), 2);
    EXPECT_EQ(csv.getData(1, 1), "7\r");
    EXPECT_EQ(HCSVFile::toInt(csv.getData(1, 1)), 7);
}

// The short first row is not padded in a way a caller must know about: cell (0, 2) lies within the
// column count of 3 but past that row's one field, and reads as empty.
TEST(HCSVFileTest, ColumnCountIsTheWidestLineAndShortLinesReadEmpty) {
    HCSVFile csv(nullptr, ",");
    csv.parseText("a\nb,c,d\ne,f");
    EXPECT_EQ(csv.getColCount(), 3);
    EXPECT_EQ(csv.getData(0, 2), "");
    EXPECT_EQ(csv.getData(2, 1), "f");
}

TEST(HCSVFileTest, OutOfRangeCellsAndMissingValues) {
    HCSVFile csv(nullptr, ",");
    std::string text;
    for (int i = 0; i < 10; ++i) {
        text += "row" + std::to_string(i) + ",v\n";
    }
    // Ten rows make row index and text agree, so "row3" must be found at index 3. findColsData
    // takes the column first and returns a row, while getData takes the row first. A missing value
    // and a missing column both give -1, so a caller must test the result before using it as a
    // row.
    csv.parseText(text);
    EXPECT_EQ(csv.getData(99, 0), "");
    EXPECT_EQ(csv.getData(-1, 0), "");
    EXPECT_EQ(csv.getData(0, -1), "");
    EXPECT_EQ(csv.getData(0, 5), "");
    EXPECT_EQ(csv.findColsData(0, "x"), -1);
    EXPECT_EQ(csv.findColsData(0, "row3"), 3);
    EXPECT_EQ(csv.findColsData(0, "ROW3"), -1);
    EXPECT_EQ(csv.findColsData(7, "v"), -1);
    EXPECT_EQ(csv.findColsData(-2, "v"), -1);
}

TEST(HCSVFileTest, EverySeparatorCharacterSplits) {
    HCSVFile csv(nullptr, ",;");
    csv.parseText("a;b,c");
    EXPECT_EQ(csv.getRows()[0], (std::vector<std::string>{"a", "b", "c"}));
}

struct IntCase {
    const char* text;
    int value;
};

TEST(HCSVFileTest, LeadingIntegerConversion) {
    // Conversion skips leading blanks, takes one sign and stops at the first character that is no
    // digit; "- 1" gives 0 because a space follows the sign. Values beyond int stick at its
    // limits. The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int
    // literal.
    const IntCase cases[] = {{"12", 12},
                             {" 7", 7},
                             {"-3", -3},
                             {"+4", 4},
                             {"5abc", 5},
                             {"abc", 0},
                             {"", 0},
                             {"3\r", 3},
                             {"1.9", 1},
                             {"- 1", 0},
                             {"99999999999", 2147483647},
                             {"-99999999999", -2147483647 - 1}};
    for (const IntCase& c : cases) {
        EXPECT_EQ(HCSVFile::toInt(c.text), c.value) << '"' << c.text << '"';
    }
}

class HCSVFileOpenTest : public datatest::DataTest {};

TEST_F(HCSVFileOpenTest, MissingOrEmptyFileFailsAndKeepsTheRows) {
    write("t.csv", "a,b\nc,d\n");
    write("empty.csv", "");
    HCSVFile csv(nullptr, ",");
    ASSERT_TRUE(csv.openFile("t.csv"));
    EXPECT_EQ(csv.getRowCount(), 2);
    // Both failures must leave the two rows of t.csv in place, so a failed open never leaves the
    // reader half emptied.
    EXPECT_FALSE(csv.openFile("missing.csv"));
    EXPECT_FALSE(csv.openFile("empty.csv"));
    EXPECT_EQ(csv.getRowCount(), 2);
    EXPECT_EQ(csv.getData(1, 1), "d");
}

TEST_F(HCSVFileOpenTest, SharedReaderUsesCommaAndCanBeDestroyed) {
    HCSVFile* shared = HCSVFile::sharedHCSVFile();
    EXPECT_EQ(shared, HCSVFile::sharedHCSVFile());
    shared->parseText("a,b");
    EXPECT_EQ(shared->getColCount(), 2);
    // The pointer in shared is dead from here on. The next call of sharedHCSVFile makes a new
    // reader, which has none of the parsed rows.
    HCSVFile::destroyInstance();
    EXPECT_EQ(HCSVFile::sharedHCSVFile()->getRowCount(), 0);
}

}  // namespace
