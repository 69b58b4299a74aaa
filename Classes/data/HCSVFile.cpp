#include "data/HCSVFile.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdlib>

#include "data/GameLifetimes.h"
#include "engine/storage/FileUtils.h"

namespace {
HCSVFile* g_sharedCsv = nullptr;
}

HCSVFile::HCSVFile(std::istream* /*in*/, const std::string& separator) : separator_(separator) {}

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
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(path);
    if (fullPath.empty() || !files->getFileData(fullPath, "r", text) || text.empty()) {
        return false;
    }
    parseText(text);
    return true;
}

void HCSVFile::parseText(const std::string& text) {
    rows_.clear();
    colCount_ = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start) {
            rows_.push_back(splitLine(text.substr(start, end - start)));
            colCount_ = std::max(colCount_, static_cast<int>(rows_.back().size()));
        }
        start = end + 1;
    }
}

std::vector<std::string> HCSVFile::splitLine(const std::string& line) const {
    std::vector<std::string> fields;
    size_t i = 0;
    size_t j = 0;
    do {
        std::string field;
        if (i < line.size() && line[i] == '"') {
            j = readQuotedField(line, i + 1, field);
        } else {
            j = readPlainField(line, i, field);
        }
        fields.push_back(std::move(field));
        i = j + 1;
    } while (j < line.size());
    return fields;
}

size_t HCSVFile::readPlainField(const std::string& line, size_t start, std::string& field) const {
    size_t j = start;
    while (j < line.size() && !isSeparator(line[j])) {
        ++j;
    }
    field.assign(line, std::min(start, line.size()), j - std::min(start, line.size()));
    return j;
}

size_t HCSVFile::readQuotedField(const std::string& line, size_t start, std::string& field) const {
    size_t j = start;
    while (j < line.size()) {
        if (line[j] == '"') {
            if (j + 1 < line.size() && line[j + 1] == '"') {
                field.push_back('"');
                j += 2;
                continue;
            }
            // Closing quote: whatever follows up to the next separator belongs to the field.
            ++j;
            while (j < line.size() && !isSeparator(line[j])) {
                field.push_back(line[j]);
                ++j;
            }
            return j;
        }
        field.push_back(line[j]);
        ++j;
    }
    return j;
}

bool HCSVFile::isSeparator(char c) const {
    return separator_.find(c) != std::string::npos;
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
    if (end == text.c_str()) {
        return 0;
    }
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
    if (value > FLT_MAX) {
        return FLT_MAX;
    }
    if (value < -FLT_MAX) {
        return -FLT_MAX;
    }
    return static_cast<float>(value);
}
