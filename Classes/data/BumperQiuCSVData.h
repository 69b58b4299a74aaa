#pragma once

#include <memory>
#include <string>
#include <vector>

class HCSVFile;

// What a kind of bubble does (the table's twelfth column). Unscoped, so that tables and reports
// that list the types as numbers still read them as numbers.
enum BubbleFunction : int {
    kFunctionNone = -1,  // not a bubble: a wall, the ceiling, a piece
    kFunctionNormal = 0,
    kFunctionAir = 1,
    kFunctionLightning = 2,
    kFunctionStone = 3,
    kFunctionBlackHole = 4,
    kFunctionOtherSpecial = 5,
    kFunctionGem = 6,
};

// One row of "FolderCSV/Qiu.csv": one kind of bubble. The last three values besides the score
// text come from the level entry a bubble is made from.
struct BUBBLE_DATA {
    std::string key;       // kind key; bubbles match when their keys are equal
    std::string colorNum;  // colour number as text (gems and shots compare it as an integer)
    std::string armName;   // armature; a pattern taking the gem colour when nameMode is "1"
    std::string extra3;    // columns 3 to 7 are carried for the table's authors only
    std::string extra4;
    std::string extra5;
    std::string extra6;
    std::string extra7;
    std::string nameMode;   // "0": armName as is; "1": armName formatted with the gem colour
    std::string armFile;    // animation file, or a pattern with two "%d" when armFileNum > 0
    int armFileNum = 0;     // numbered variants of armFile to preload; 0 or less: armFile itself
    BubbleFunction funcType = kFunctionNormal;
    int gemLayout = 0;      // level entry "I": 0 gem centre, anything else a gem part
    int gemColor = 0;       // level entry "C": current gem colour
    std::string scoreText;  // column 13, handed to the score label
};

// The bubble type table, loaded once before the first level.
class BumperQiuCSVData {
public:
    static BumperQiuCSVData* SharedBubbleDate();
    static void destroyInstance();

    // Loads "FolderCSV/Qiu.csv" on the first call; later calls do nothing.
    void initData();
    const std::vector<BUBBLE_DATA>& GetBubbleDate() const { return rows_; }
    // The first row with this kind key; the last row when none has it; with an empty table the
    // scratch row (empty at first).
    BUBBLE_DATA GetBubbleDateByKey(const std::string& key);

    ~BumperQiuCSVData();

private:
    BumperQiuCSVData() = default;
    static BUBBLE_DATA rowFromCsv(const HCSVFile& csv, int row);

    std::vector<BUBBLE_DATA> rows_;
    std::unique_ptr<HCSVFile> csv_;
    BUBBLE_DATA scratch_;
};
