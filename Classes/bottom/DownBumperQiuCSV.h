#pragma once

#include <string>
#include <vector>

#include "bottom/PieceCSVTable.h"

using Down_Ddata = PIECE_DATA;

// The lower-piece table "FolderCSV/QiuDown.csv".
class DownBumperQiuCSV {
public:
    static DownBumperQiuCSV* SharedDownDate();
    static void destroyInstance();

    // Loads the file once; a second call does nothing.
    void initData() { table_.initData(); }
    const std::vector<Down_Ddata>& GetDownDate() const { return table_.rows(); }
    // A copy of the first row with this key; the last row when none has it; an empty row when
    // the table is empty.
    Down_Ddata GetDownDateByKey(const std::string& key) { return table_.findByKey(key); }

private:
    DownBumperQiuCSV();

    PieceCSVTable table_;
};
