#pragma once

#include <memory>
#include <string>
#include <vector>

class HCSVFile;

// One button of the level map ("FolderCSV/Point.csv").
struct POINT_DATA {
    int level = 0;    // level number of the button
    float x = 0.0f;   // position on its map page, pixels
    float y = 0.0f;   // pixels from the top of the page
    int carried = 0;  // kept for the table's authors
    int page = 1;     // map page, 1 to 10
};

// The level map table. The game uses its row count as the number of levels on the map.
class CustomsCSVData {
public:
    // Creates the table and loads the file on the first call.
    static CustomsCSVData* ShareLevelMapData();
    static void destroyInstance();

    const std::vector<POINT_DATA>& GetUserLevelData() const { return rows_; }
    // Loads the global state's level point file once; later calls do nothing.
    void loadData(const std::string& path);

    ~CustomsCSVData();

private:
    CustomsCSVData() = default;

    std::vector<POINT_DATA> rows_;
    std::unique_ptr<HCSVFile> csv_;
};
