#pragma once

#include <string>
#include <vector>

#include "bottom/PieceCSVTable.h"

using Up_Ddata = PIECE_DATA;

// The upper-piece (cover) table "FolderCSV/QiuUp.csv".
class UpBumperQiuCSV {
public:
    static UpBumperQiuCSV* SharedUpDate();
    static void destroyInstance();

    // Loads the file once; a second call does nothing.
    void initData() { table_.initData(); }
    const std::vector<Up_Ddata>& GetUpDate() const { return table_.rows(); }
    // A copy of the first row with this key; the last row when none has it; an empty row when
    // the table is empty.
    Up_Ddata GetUpDateByKey(const std::string& key) { return table_.findByKey(key); }

private:
    UpBumperQiuCSV();

    PieceCSVTable table_;
};
