/*
 * Splits separated text into rows of string fields and reads cells by row and column. Opening a
 * file passes its whole text to the parser, which cuts it into lines and each line into plain or
 * quoted fields; the field readers return where they stopped, and the splitter goes on after that
 * position. Rows may differ in length, so the column count is that of the longest one and lookups
 * check each row. The number helpers limit values to the range of the target type.
 */
#include "data/HCSVFile.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "data/GameLifetimes.h"
#include "engine/storage/FileUtils.h"

namespace {
HCSVFile* g_sharedCsv = nullptr;
}

HCSVFile::HCSVFile(std::istream* /*in*/, const std::string& separator) : separator_(separator) {
    for (char c : separator_) {
        separators_[static_cast<unsigned char>(c)] = true;
    }
}

HCSVFile* HCSVFile::sharedHCSVFile() {
    if (!g_sharedCsv) {
        g_sharedCsv = new HCSVFile(nullptr, ",");
        GameLifetimes::created(GameLifetimes::Singleton::HCSVFile, &HCSVFile::destroyInstance);
    }
    return g_sharedCsv;
}

void HCSVFile::destroyInstance() {
    delete g_sharedCsv;
    g_sharedCsv = nullptr;
}

bool HCSVFile::openFile(const std::string& path) {
    std::string text;
    // A missing or empty file returns before the parser runs, so rows from an earlier open stay.
    if (!engine::FileUtils::getInstance()->getFileData(path, "r", text) || text.empty()) {
        return false;
    }
    parseText(text);
    return true;
}

// Lines are split in place in the text, with no copy of each line.
void HCSVFile::parseText(const std::string& text) {
    rows_.clear();
    colCount_ = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        // Empty lines add no row, so row numbers count only the lines kept: "a", an empty line and
        // "b" give rows 0 and 1.
        if (end > start) {
            rows_.push_back(splitLine(text, start, end));
            colCount_ = std::max(colCount_, static_cast<int>(rows_.back().size()));
        }
        start = end + 1;
    }
}

// Fields of text[begin, end): a line of n separators gives n + 1 fields.
std::vector<std::string> HCSVFile::splitLine(const std::string& text, size_t begin, size_t end) const {
    std::vector<std::string> fields;
    fields.reserve(separatorCount(text, begin, end) + 1);  // exact unless quotes hide separators
    size_t i = begin;
    size_t j = begin;
    // A separator at the very end still leaves j below end, so one more pass adds an empty field:
    // "a," stops at j = 1, then reads "" from position 2 and ends.
    do {
        std::string field;
        if (i < end && text[i] == '"') {
            j = readQuotedField(text, i + 1, end, field);
        } else {
            j = readPlainField(text, i, end, field);
        }
        fields.push_back(std::move(field));
        i = j + 1;
    } while (j < end);
    return fields;
}

size_t HCSVFile::readPlainField(const std::string& text, size_t start, size_t end, std::string& field) const {
    const size_t j = nextSeparator(text, start, end);
    field.assign(text, start, j - start);
    return j;
}

size_t HCSVFile::separatorCount(const std::string& text, size_t begin, size_t end) const {
    size_t count = 0;
    for (size_t j = nextSeparator(text, begin, end); j < end; j = nextSeparator(text, j + 1, end)) {
        ++count;
    }
    return count;
}

// With the usual one-character separator the search is a memchr over the line.
size_t HCSVFile::nextSeparator(const std::string& text, size_t start, size_t end) const {
    // No separator or several go through the lookup table below instead; with none, the whole line
    // is one field.
    if (separator_.size() == 1) {
        const void* found = std::memchr(text.data() + start, separator_[0], end - start);
        return found ? static_cast<size_t>(static_cast<const char*>(found) - text.data()) : end;
    }
    size_t j = start;
    while (j < end && !isSeparator(text[j])) {
        ++j;
    }
    return j;
}

// Starts after the opening quote and returns the position of the next separator, or end. A doubled
// quote stands for one: the line "a""b"x,c gives a"bx and returns 7. Without a closing quote the
// field runs to the end of the line, separators included.
size_t HCSVFile::readQuotedField(const std::string& text, size_t start, size_t end,
                                 std::string& field) const {
    size_t j = start;
    while (j < end) {
        const void* found = std::memchr(text.data() + j, '"', end - j);
        const size_t quote = found ? static_cast<size_t>(static_cast<const char*>(found) - text.data()) : end;
        field.append(text, j, quote - j);
        if (quote == end) {
            return end;
        }
        if (quote + 1 < end && text[quote + 1] == '"') {
            field.push_back('"');
            j = quote + 2;
            continue;
        }
        // Closing quote: whatever follows up to the next separator belongs to the field.
        const size_t stop = nextSeparator(text, quote + 1, end);
        field.append(text, quote + 1, stop - (quote + 1));
        return stop;
    }
    return j;
}

bool HCSVFile::isSeparator(char c) const {
    return separators_[static_cast<unsigned char>(c)];
}

std::string HCSVFile::getData(int row, int column) const {
    if (row < 0 || column < 0 || row >= static_cast<int>(rows_.size())) {
        return std::string();
    }
    const std::vector<std::string>& cells = rows_[row];
    if (column >= static_cast<int>(cells.size())) {
        return std::string();
    }
    return cells[column];
}

int HCSVFile::findColsData(int column, const std::string& value) const {
    if (column < 0) {
        return -1;
    }
    // The search starts at row 0, so a header can match too; rows too short for the column are
    // passed over, and the first match wins.
    for (size_t row = 0; row < rows_.size(); ++row) {
        if (column < static_cast<int>(rows_[row].size()) && rows_[row][column] == value) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

int HCSVFile::toInt(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // No digits were read, as in "abc"; "12abc" gives 12.
    if (end == text.c_str()) {
        return 0;
    }
    // Where long is wider than int, "3000000000" would not survive the cast; it becomes
    // 2147483647.
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

float HCSVFile::toFloat(const std::string& text) {
    double value = std::strtod(text.c_str(), nullptr);
    // Limited before the cast, so "1e39" becomes FLT_MAX; text without a number has already given
    // 0.
    if (value > FLT_MAX) {
        return FLT_MAX;
    }
    if (value < -FLT_MAX) {
        return -FLT_MAX;
    }
    return static_cast<float>(value);
}
