#pragma once

#include <memory>
#include <string>
#include <vector>

class HCSVFile;

// One row of a piece table ("FolderCSV/QiuUp.csv" covers, "FolderCSV/QiuDown.csv" lower pieces).
struct PIECE_DATA {
    std::string key;      // column 0: how level entries refer to the row
    std::string col1;     // carried
    std::string armName;  // column 2: armature shown for the piece or cover
    std::string col3;     // carried
    std::string col4;
    std::string col5;
    std::string armFile;  // column 6: file to preload; a pattern with two "%d" when armFileNum > 0
    int armFileNum = 0;   // column 7: numbered variants of armFile; 0 or less: armFile itself
    int col8 = 0;         // carried
};

// The loading and lookup that both piece tables share.
class PieceCSVTable {
public:
    explicit PieceCSVTable(const char* path);
    ~PieceCSVTable();

    // Loads the file once; a second call does nothing.
    void initData();
    const std::vector<PIECE_DATA>& rows() const { return rows_; }
    // A copy of the first row with this key; the last row when none has it; an empty row when
    // the table is empty.
    PIECE_DATA findByKey(const std::string& key);

private:
    static PIECE_DATA rowFromCsv(const HCSVFile& csv, int row);

    const char* path_;
    std::vector<PIECE_DATA> rows_;
    std::unique_ptr<HCSVFile> csv_;
    PIECE_DATA scratch_;
};
