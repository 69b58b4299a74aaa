#include "data/CustomsCSVData.h"

#include "data/GameLifetimes.h"
#include "data/HCSVFile.h"

namespace {
CustomsCSVData* g_levelMap = nullptr;
// The global state names the same file; it is repeated here so that the table can be loaded
// while the global state is still being created.
const char* const kLevelPointFile = "FolderCSV/Point.csv";
}  // namespace

CustomsCSVData* CustomsCSVData::ShareLevelMapData() {
    if (!g_levelMap) {
        g_levelMap = new CustomsCSVData();
        GameLifetimes::created(GameLifetimes::Singleton::CustomsCSVData, &CustomsCSVData::destroyInstance);
        g_levelMap->loadData(kLevelPointFile);
    }
    return g_levelMap;
}

void CustomsCSVData::destroyInstance() {
    delete g_levelMap;
    g_levelMap = nullptr;
}

CustomsCSVData::~CustomsCSVData() = default;

void CustomsCSVData::loadData(const std::string& path) {
    if (csv_) {
        return;
    }
    csv_ = std::make_unique<HCSVFile>(nullptr, ",");
    csv_->openFile(path);
    int page = 1;
    for (int row = 1; row < csv_->getRowCount(); ++row) {
        const int fields = static_cast<int>(csv_->getRows()[row].size());
        POINT_DATA point;
        point.level = HCSVFile::toInt(csv_->getData(row, 0));
        point.x = HCSVFile::toFloat(csv_->getData(row, 1));
        point.y = HCSVFile::toFloat(csv_->getData(row, 2));
        point.carried = HCSVFile::toInt(csv_->getData(row, 3));
        // A line without a page stays on the page of the line before it.
        if (fields > 4) {
            page = HCSVFile::toInt(csv_->getData(row, 4));
        }
        point.page = page;
        rows_.push_back(point);
    }
}
