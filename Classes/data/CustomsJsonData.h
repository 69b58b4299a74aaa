#pragma once

#include <string>
#include <vector>

// One bubble placed by a level file ("bubble"). Note that x is the row and y the column.
struct LEVELDATA {
    std::string key = "N";  // kind key in the bubble type table
    int x = 0;              // row
    int y = 0;              // column
    int T = 0;              // carried, not used
    int I = 0;              // gem layout: 0 gem centre, other values gem parts
    int C = 0;              // gem colour
    std::string F = "N";    // cover key in the upper-piece table; "N": no cover
};

// One lower piece of a level ("tile").
struct DOWNDATA {
    std::string key;
    int x = 0;  // row
    int y = 0;  // column
    int T = 0;
};

// One "sub" entry of a level: read and kept, placed by nothing.
struct UPATA {
    std::string key;
    int x = 0;
    int y = 0;
    int T = 0;
};

// A kind that new ready bubbles may take.
struct ObjChance {
    std::string key;
    int P = 0;           // read and kept; the kind choice picks uniformly
    bool found = false;  // scratch mark of the kind choice
};

// Reader and holder of the level being played ("EmigratedLeve/Level_%d.json").
class CustomsJsonData {
public:
    static CustomsJsonData* getInstance();
    static void destroyInstance();

    // Loads the level's file. A missing file or one that is not a JSON object keeps the level
    // loaded before.
    void InitLveleData(int level);
    // Why the level cannot be played as its file stands, read as InitLveleData reads it: no file,
    // a file that is not a JSON object, or no shots ("BallNumber" missing, 0 or negative), any of
    // which would give a board that never ends. Empty when the level can start.
    static std::string whyUnplayable(int level);

    std::vector<LEVELDATA> bubbleList;
    std::vector<DOWNDATA> tileList;
    std::vector<UPATA> subList;
    std::vector<ObjChance> objChanceList;
    int star1 = 0;
    int star2 = 0;
    int star3 = 0;
    int levelType = 0;    // 0 uncover lower pieces, 1 pop bubbles of one kind, 2 break gems
    int levelNumber = 0;  // goal objects to collect
    std::string levelKey;
    int ballNumber = 0;  // shots at the start

private:
    CustomsJsonData() = default;
};
