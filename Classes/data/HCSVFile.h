#pragma once

#include <bitset>
#include <istream>
#include <string>
#include <vector>

// Reader of the game's comma-separated tables. A line is split into fields at any character of
// the separator text; a field that starts with a double quote runs to the closing quote, with a
// doubled quote standing for one quote. Blank lines are skipped; a "\r" before a line end stays in
// the line.
class HCSVFile {
public:
    HCSVFile(std::istream* in = nullptr, const std::string& separator = ",");

    // The process-wide reader with separator ",".
    static HCSVFile* sharedHCSVFile();
    static void destroyInstance();

    // Loads the file through the engine's file access. Returns false, keeping the rows as they
    // were, when the file cannot be read or holds nothing.
    bool openFile(const std::string& path);
    // Replaces the rows by those of the given text (what openFile does after reading).
    void parseText(const std::string& text);

    // The cell, or "" when the row or the column does not exist.
    std::string getData(int row, int column) const;
    // The first row whose cell in the column equals value exactly, or -1.
    int findColsData(int column, const std::string& value) const;

    int getRowCount() const { return static_cast<int>(rows_.size()); }
    int getColCount() const { return colCount_; }
    const std::vector<std::vector<std::string>>& getRows() const { return rows_; }

    // Leading-integer conversion of a cell: optional blanks and sign, then digits; anything else
    // reads as 0. Values beyond the int range are clamped.
    static int toInt(const std::string& text);
    static float toFloat(const std::string& text);

private:
    // The line is text[begin, end); each reader returns where its field stopped.
    std::vector<std::string> splitLine(const std::string& text, size_t begin, size_t end) const;
    size_t readPlainField(const std::string& text, size_t start, size_t end, std::string& field) const;
    size_t readQuotedField(const std::string& text, size_t start, size_t end, std::string& field) const;
    size_t nextSeparator(const std::string& text, size_t start, size_t end) const;  // end when none
    size_t separatorCount(const std::string& text, size_t begin, size_t end) const;
    bool isSeparator(char c) const;

    std::vector<std::vector<std::string>> rows_;
    std::string separator_;
    std::bitset<256> separators_;  // by byte value: is it one of the separator characters
    int colCount_ = 0;
};
