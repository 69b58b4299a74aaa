#include "data/BumperQiuCSVData.h"

#include <algorithm>

#include "data/GameLifetimes.h"
#include "data/HCSVFile.h"

namespace {
BumperQiuCSVData* g_bubbleTable = nullptr;
const char* const kBubbleTableFile = "FolderCSV/Qiu.csv";
}  // namespace

BumperQiuCSVData* BumperQiuCSVData::SharedBubbleDate() {
    if (!g_bubbleTable) {
        g_bubbleTable = new BumperQiuCSVData();
        GameLifetimes::created(GameLifetimes::Singleton::BumperQiuCSVData,
                               &BumperQiuCSVData::destroyInstance);
    }
    return g_bubbleTable;
}

void BumperQiuCSVData::destroyInstance() {
    delete g_bubbleTable;
    g_bubbleTable = nullptr;
}

BumperQiuCSVData::~BumperQiuCSVData() = default;

void BumperQiuCSVData::initData() {
    // The reader's existence marks the table as loaded, so a file that failed to open is not tried
    // again.
    if (csv_) {
        return;
    }
    csv_ = std::make_unique<HCSVFile>(nullptr, ",");
    csv_->openFile(kBubbleTableFile);
    // Row 0 is the header.
    rows_.reserve(static_cast<size_t>(std::max(csv_->getRowCount() - 1, 0)));
    for (int row = 1; row < csv_->getRowCount(); ++row) {
        rows_.push_back(rowFromCsv(*csv_, row));
    }
}

BUBBLE_DATA BumperQiuCSVData::rowFromCsv(const HCSVFile& csv, int row) {
    // Cells a line lacks read as "" (and 0 for the numbers); column 12 is not part of the row.
    BUBBLE_DATA data;
    std::string* texts[] = {&data.key,    &data.colorNum, &data.armName, &data.extra3,   &data.extra4,
                            &data.extra5, &data.extra6,   &data.extra7,  &data.nameMode, &data.armFile};
    const int columns = csv.getColCount();
    for (int column = 0; column < columns && column < 10; ++column) {
        *texts[column] = csv.getData(row, column);
    }
    if (columns > 10) {
        data.armFileNum = HCSVFile::toInt(csv.getData(row, 10));
    }
    if (columns > 11) {
        data.funcType = static_cast<BubbleFunction>(HCSVFile::toInt(csv.getData(row, 11)));
    }
    if (columns > 13) {
        data.scoreText = csv.getData(row, 13);
    }
    data.gemLayout = 0;
    data.gemColor = 0;
    return data;
}

BUBBLE_DATA BumperQiuCSVData::GetBubbleDateByKey(const std::string& key) {
    for (const BUBBLE_DATA& row : rows_) {
        // Copying before comparing is what leaves the last row in the scratch record when no key
        // matches.
        scratch_ = row;
        if (row.key == key) {
            break;
        }
    }
    return scratch_;
}
