/*
 * Loads a piece table into rows_ once, then answers key lookups by scanning those rows in file
 * order; before initData() a lookup gives an empty row.
 */
#include "bottom/PieceCSVTable.h"

#include <algorithm>

#include "data/HCSVFile.h"

PieceCSVTable::PieceCSVTable(const char* path) : path_(path) {}

PieceCSVTable::~PieceCSVTable() = default;

void PieceCSVTable::initData() {
    if (csv_) {
        return;
    }
    csv_ = std::make_unique<HCSVFile>(nullptr, ",");
    csv_->openFile(path_);
    // Row 0 is skipped, so 5 file rows give 4 entries; without max(), an empty file's -1 would
    // become a huge size_t.
    rows_.reserve(static_cast<size_t>(std::max(csv_->getRowCount() - 1, 0)));
    for (int row = 1; row < csv_->getRowCount(); ++row) {
        rows_.push_back(rowFromCsv(*csv_, row));
    }
}

PIECE_DATA PieceCSVTable::rowFromCsv(const HCSVFile& csv, int row) {
    PIECE_DATA data;
    std::string* texts[] = {&data.key,  &data.col1, &data.armName, &data.col3,
                            &data.col4, &data.col5, &data.armFile};
    const int columns = csv.getColCount();
    // Columns a narrower file lacks keep their PIECE_DATA defaults.
    for (int column = 0; column < columns && column < 7; ++column) {
        *texts[column] = csv.getData(row, column);
    }
    if (columns > 7) {
        data.armFileNum = HCSVFile::toInt(csv.getData(row, 7));
    }
    if (columns > 8) {
        data.col8 = HCSVFile::toInt(csv.getData(row, 8));
    }
    return data;
}

PIECE_DATA PieceCSVTable::findByKey(const std::string& key) {
    scratch_ = PIECE_DATA();
    for (const PIECE_DATA& row : rows_) {
        // Copying before the key test is what leaves the last row in scratch_ on a miss.
        scratch_ = row;
        if (row.key == key) {
            break;
        }
    }
    return scratch_;
}
