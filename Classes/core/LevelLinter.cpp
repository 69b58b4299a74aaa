/*
 * Checks the text of one level file and returns a list of findings. A text that is no JSON object
 * ends the check with a single finding. Otherwise lintBubbles and lintTiles walk their lists and
 * record the accepted cells in a Board, which the later checks read. The order in
 * LevelLinter::lint therefore matters: bubbles come before hanging, gem parts and tiles, and the
 * goal comes after the tiles and the ready kinds. A bad entry is reported and skipped rather than
 * ending the run, so one run can show several problems.
 */
#include "core/LevelLinter.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "board/GridGeometry.h"
#include "bottom/DownBumperQiuCSV.h"
#include "bottom/UpBumperQiuCSV.h"
#include "data/UiConfigRead.h"
#include "engine/storage/JsonFieldReader.h"

namespace {

// The message about a wrong gem colour in lintBubbles spells this number out, so the two change
// together.
constexpr int kGemColours = 8;

using Cell = std::pair<int, int>;

// Collects the findings of one file.
class Report {
public:
    explicit Report(std::string level) : level_(std::move(level)) {}
    void error(const std::string& field, const std::string& message) { add(true, field, message); }
    void warn(const std::string& field, const std::string& message) { add(false, field, message); }
    // Moves the list out, so this is the last call on a report.
    std::vector<LevelFinding> take() { return std::move(findings_); }

private:
    void add(bool error, const std::string& field, const std::string& message) {
        findings_.push_back(LevelFinding{error, level_, field, message});
    }
    std::string level_;
    std::vector<LevelFinding> findings_;
};

std::string entryName(const char* list, size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

std::string cellName(const char* list, size_t index, int row, int col) {
    return entryName(list, index) + " (row " + std::to_string(row) + ", col " + std::to_string(col) + ")";
}

// Leaves out untouched on failure, so a default set by the caller survives; lintBubbles relies on
// this for its optional fields. A number written as 3.0 or too large for an int fails too. The
// value must be an object, which callers check first.
bool intMember(const rapidjson::Value& object, const char* key, int& out) {
    auto found = object.FindMember(key);
    if (found == object.MemberEnd() || !found->value.IsInt())
        return false;
    out = found->value.GetInt();
    return true;
}

bool textMember(const rapidjson::Value& object, const char* key, std::string& out) {
    auto found = object.FindMember(key);
    if (found == object.MemberEnd() || !found->value.IsString())
        return false;
    out = found->value.GetString();
    return true;
}

// The first row with the key wins. The result points into the table and is valid only while that
// vector is unchanged.
const BUBBLE_DATA* findKind(const std::vector<BUBBLE_DATA>& table, const std::string& key) {
    for (const BUBBLE_DATA& row : table) {
        if (row.key == key)
            return &row;
    }
    return nullptr;
}

bool hasPiece(const std::vector<PIECE_DATA>& table, const std::string& key) {
    for (const PIECE_DATA& row : table) {
        if (row.key == key)
            return true;
    }
    return false;
}

// What the checks of the goal and the ready bubbles need to know of the board.
struct Board {
    // Filled only with cells inside the grid. A kind missing from the bubble table is kept here
    // too, because its bubble still occupies the cell.
    std::map<Cell, std::string> kinds;  // cell -> kind key, first entry of a cell
    std::map<Cell, std::string> tiles;  // cell -> lower-piece key
    // Counts centres with a wrong colour as well, so a bad colour does not also cause a finding
    // about too few gems.
    int gemCentres = 0;
    struct GemCentre {
        std::string where;  // as a finding names the entry
        Cell cell;
        int colour;
    };
    std::vector<GemCentre> gems;
    std::map<Cell, int> gemParts;  // cell of a gem part -> its colour
};

// Null means that the problem is already reported, so callers just return. The result points into
// the parsed document.
const rapidjson::Value* arrayMember(const rapidjson::Value& root, const char* key, Report& report) {
    auto found = root.FindMember(key);
    if (found == root.MemberEnd()) {
        report.error(key, "missing (an array)");
        return nullptr;
    }
    if (!found->value.IsArray()) {
        report.error(key, "not an array");
        return nullptr;
    }
    return &found->value;
}

void lintBubbles(const rapidjson::Value& root, const LevelLintTables& tables, Board& board, Report& report) {
    const rapidjson::Value* list = arrayMember(root, "bubble", report);
    if (!list)
        return;
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        const rapidjson::Value& entry = (*list)[i];
        int row = 0, col = 0, layout = 0, colour = 0;
        std::string key, cover;
        // In the file "x" is the row and "y" is the column; swapping them would check the wrong
        // cells.
        if (!entry.IsObject() || !textMember(entry, "key", key) || !intMember(entry, "x", row) ||
            !intMember(entry, "y", col)) {
            report.error(entryName("bubble", i),
                         "an entry needs \"key\" (text), \"x\" and \"y\" (whole numbers)");
            continue;
        }
        const std::string where = cellName("bubble", i, row, col);
        // Runs before the cell is recorded, so the later checks can look up cells in the board
        // without testing the grid again.
        if (!IsValidPos(row, col)) {
            report.error(where, "the cell is outside the grid");
            continue;
        }
        // emplace does not overwrite: the first entry keeps the cell, and a second one is reported
        // and takes no part in the gem checks.
        if (!board.kinds.emplace(Cell(row, col), key).second) {
            report.error(where, "a second bubble on the cell");
            continue;
        }
        // Looked up after the cell is recorded, so a bubble of unknown kind still holds its
        // neighbours and still covers a lower piece. One wrong key then causes no string of
        // findings about bubbles that do not hang.
        const BUBBLE_DATA* kind = findKind(tables.bubbles, key);
        if (!kind) {
            report.error(where, "kind \"" + key + "\" is not in the bubble table");
            continue;
        }
        // A missing or non-text "F" counts as "N", the one value that is not looked up in the
        // upper-piece table.
        if (!textMember(entry, "F", cover))
            cover = "N";
        if (cover != "N" && !hasPiece(tables.covers, cover))
            report.error(where, "cover \"" + cover + "\" is not in the upper-piece table");
        // Both results are ignored on purpose, as the fields are optional. A gem entry without "I"
        // keeps 0 and is taken as a centre; a centre without "C" keeps colour 0 and is reported as
        // outside the range.
        intMember(entry, "I", layout);
        intMember(entry, "C", colour);
        if (kind->funcType == kFunctionGem && layout == 0) {
            ++board.gemCentres;
            board.gems.push_back({where, Cell(row, col), colour});
            if (colour < 1 || colour > kGemColours)
                report.error(where, "gem colour \"C\" " + std::to_string(colour) + " is not 1 to 8");
        } else if (kind->funcType == kFunctionGem) {
            // The colour of a part is not checked here: a part that differs from its centre is
            // missed in the count of lintGemParts and reported there.
            board.gemParts.emplace(Cell(row, col), colour);
        }
    }
}

// Every bubble is held by a chain of bubbles up to row 0; any other falls at the first shot.
void lintHanging(const Board& board, Report& report, const rapidjson::Value& root) {
    // A flood fill from the top row: held has the cells reached so far, open those whose
    // neighbours are still to be looked at. A cell enters open only when its insert into held
    // succeeds, so none is visited twice and the loop ends even where bubbles form rings.
    std::set<Cell> held;
    std::vector<Cell> open;
    for (const auto& cell : board.kinds) {
        // The loop variable is a map entry: its first is the cell, and the first of that is the
        // row.
        if (cell.first.first == 0 && held.insert(cell.first).second)
            open.push_back(cell.first);
    }
    while (!open.empty()) {
        const Cell cell = open.back();
        open.pop_back();
        std::vector<RowCol> around;
        GetAround(cell.first, cell.second, around);
        for (const RowCol& next : around) {
            const Cell n(next.row, next.col);
            // Only neighbours with a bubble are followed. The fill stops at gaps, and a position
            // outside the grid drops out because the board has none.
            if (board.kinds.count(n) && held.insert(n).second)
                open.push_back(n);
        }
    }
    // Walks the file's list again instead of the board, because a finding names the index of the
    // entry. The access by key needs the list to exist, which lint checks before the call. Entries
    // that lintBubbles already reported as unreadable or outside the grid are passed over.
    const rapidjson::Value& list = root["bubble"];
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        int row = 0, col = 0;
        if (!list[i].IsObject() || !intMember(list[i], "x", row) || !intMember(list[i], "y", col) ||
            !IsValidPos(row, col) || held.count(Cell(row, col)))
            continue;
        report.error(cellName("bubble", i, row, col), "the bubble does not hang from row 0");
    }
}

// A gem's picture and body cover the six cells around its centre: each holds a part of the gem
// ("I" not 0) of the centre's colour, or another bubble would sit under the gem.
void lintGemParts(const Board& board, Report& report) {
    for (const Board::GemCentre& gem : board.gems) {
        std::vector<RowCol> around;
        GetAround(gem.cell.first, gem.cell.second, around);
        int parts = 0;
        for (const RowCol& next : around) {
            auto part = board.gemParts.find(Cell(next.row, next.col));
            // Adds 1 when the cell holds a part of the same colour, otherwise 0. For a centre of
            // colour 3 with five parts of colour 3 and one of colour 2, parts ends at 5 and the
            // gem is reported.
            parts += part != board.gemParts.end() && part->second == gem.colour;
        }
        // A centre at the edge of the grid falls short as well, since no part can be recorded on a
        // cell outside.
        if (parts < 6)
            report.error(gem.where,
                         "the gem has " + std::to_string(parts) +
                             " of its 6 parts (\"I\" not 0, its colour) on the cells around it");
    }
}

void lintTiles(const rapidjson::Value& root, const LevelLintTables& tables, Board& board, Report& report) {
    // Tested before arrayMember, which would report the missing list as an error. A "tile" that is
    // present but no array is still reported.
    if (!root.HasMember("tile"))
        return;  // a level without lower pieces may leave the list out
    const rapidjson::Value* list = arrayMember(root, "tile", report);
    if (!list)
        return;
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        const rapidjson::Value& entry = (*list)[i];
        int row = 0, col = 0;
        std::string key;
        if (!entry.IsObject() || !textMember(entry, "key", key) || !intMember(entry, "x", row) ||
            !intMember(entry, "y", col)) {
            report.error(entryName("tile", i),
                         "an entry needs \"key\" (text), \"x\" and \"y\" (whole numbers)");
            continue;
        }
        const std::string where = cellName("tile", i, row, col);
        if (!IsValidPos(row, col)) {
            report.error(where, "the cell is outside the grid");
            continue;
        }
        // As with bubbles, the first entry keeps the cell, and a second one does not count towards
        // the goal.
        if (!board.tiles.emplace(Cell(row, col), key).second) {
            report.error(where, "a second lower piece on the cell");
            continue;
        }
        if (!hasPiece(tables.pieces, key))
            report.error(where, "lower piece \"" + key + "\" is not in the lower-piece table");
        // Needs the complete set of bubbles, so lintBubbles must have run. The level can still be
        // played, hence a warning.
        if (!board.kinds.count(Cell(row, col)))
            report.warn(where, "no bubble lies over the lower piece: it is uncovered from the start");
    }
}

// The ready bubbles take kinds still on the board: a kind the board never holds is never given.
void lintReadyKinds(const rapidjson::Value& root, const LevelLintTables& tables, const Board& board,
                    std::set<std::string>& readyKinds, Report& report) {
    const rapidjson::Value* list = arrayMember(root, "ObjChance", report);
    if (!list)
        return;
    if (list->Empty())
        report.error("ObjChance", "no kind for the ready bubbles");
    // Collects the distinct kinds once, so that the check of an entry is a set lookup and not a
    // walk over the board.
    std::set<std::string> onBoard;
    for (const auto& cell : board.kinds)
        onBoard.insert(cell.second);
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        std::string key;
        const std::string where = entryName("ObjChance", i);
        if (!(*list)[i].IsObject() || !textMember((*list)[i], "Key", key)) {
            report.error(where, "an entry needs \"Key\" (text)");
            continue;
        }
        if (!findKind(tables.bubbles, key)) {
            report.error(where, "kind \"" + key + "\" is not in the bubble table");
            continue;
        }
        if (!onBoard.count(key))
            report.error(where, "kind \"" + key + "\" is not on the board, so no ready bubble ever takes it");
        readyKinds.insert(key);
    }
}

// Unlike arrayMember, gives one message for both a missing member and one of another type.
const rapidjson::Value* objectMember(const rapidjson::Value& root, const char* key, Report& report) {
    auto found = root.FindMember(key);
    if (found == root.MemberEnd() || !found->value.IsObject()) {
        report.error(key, "missing (an object)");
        return nullptr;
    }
    return &found->value;
}

// Goal objects the level holds, or shots can bring, for the goal to be reachable.
void lintGoal(const rapidjson::Value& root, const LevelLintTables& tables, const Board& board,
              const std::set<std::string>& readyKinds, Report& report) {
    const rapidjson::Value* goal = objectMember(root, "LevelType", report);
    if (!goal)
        return;
    int type = 0, number = 0;
    std::string key;
    if (!intMember(*goal, "Type", type) || !intMember(*goal, "Number", number) ||
        !textMember(*goal, "Key", key)) {
        report.error("LevelType", "needs \"Type\", \"Number\" (whole numbers) and \"Key\" (text)");
        return;
    }
    // Does not return, so the key is still checked. With a number of 0 or less the comparisons
    // below cannot fail, and the mistake is reported once.
    if (number <= 0)
        report.error("LevelType.Number", std::to_string(number) + ": the goal needs at least one object");
    if (type == 0) {
        if (!hasPiece(tables.pieces, key)) {
            report.error("LevelType.Key", "lower piece \"" + key + "\" is not in the lower-piece table");
            return;
        }
        // Counts accepted cells only. With a goal of 5 and three cells holding the key, held is 3
        // and the goal is reported as out of reach.
        int held = 0;
        for (const auto& tile : board.tiles)
            held += tile.second == key ? 1 : 0;
        if (held < number)
            report.error("LevelType.Number", "the goal needs " + std::to_string(number) + " lower pieces \"" +
                                                 key + "\", the level has " + std::to_string(held));
    } else if (type == 1) {
        const BUBBLE_DATA* goalKind = findKind(tables.bubbles, key);
        if (!goalKind) {
            report.error("LevelType.Key", "kind \"" + key + "\" is not in the bubble table");
            return;
        }
        // Bubbles count when they show the goal kind's armature; shots of such a kind add more.
        int held = 0;
        // The amount that shots can add is not known from the file, so one matching ready kind is
        // enough to accept the number: a goal of 10 with 6 on the board passes with it and fails
        // without it.
        bool shotsBringMore = false;
        for (const auto& cell : board.kinds) {
            const BUBBLE_DATA* kind = findKind(tables.bubbles, cell.second);
            // The null test comes first because the board also keeps kinds that are not in the
            // table; those count as 0.
            held += kind && kind->armName == goalKind->armName ? 1 : 0;
        }
        for (const std::string& ready : readyKinds) {
            const BUBBLE_DATA* kind = findKind(tables.bubbles, ready);
            shotsBringMore = shotsBringMore || (kind && kind->armName == goalKind->armName);
        }
        if (held < number && !shotsBringMore)
            report.error("LevelType.Number", "the goal needs " + std::to_string(number) + " bubbles \"" +
                                                 key + "\", the level has " + std::to_string(held) +
                                                 " and no ready bubble brings more");
    } else if (type == 2) {
        // The key only chooses the icon here. The number is compared with the gem centres, so a
        // gem with its six parts counts as one.
        if (!findKind(tables.bubbles, key)) {
            report.error("LevelType.Key", "kind \"" + key + "\" (the goal icon) is not in the bubble table");
            return;
        }
        if (board.gemCentres < number)
            report.error("LevelType.Number", "the goal needs " + std::to_string(number) +
                                                 " gems, the level has " + std::to_string(board.gemCentres));
    } else {
        report.error("LevelType.Type", std::to_string(type) + " is not a goal type (0, 1 or 2)");
        return;
    }
    // Reached only with a known goal type and a key found in its table. An empty picture list
    // skips the check, as otherwise any key would bring the warning.
    if (!tables.goalPictures.empty() &&
        std::find(tables.goalPictures.begin(), tables.goalPictures.end(), key) == tables.goalPictures.end())
        report.warn("LevelType.Key", "\"" + key +
                                         "\" has no \"goalmaps\" record in UI/ui_cfg.json: the goal "
                                         "panel shows no picture");
}

void lintBudgetAndStars(const rapidjson::Value& root, Report& report) {
    int shots = 0;
    // A missing number and a number that is too small exclude each other, so the default of 0 does
    // not add a second finding.
    if (!intMember(root, "BallNumber", shots))
        report.error("BallNumber", "missing (a whole number)");
    else if (shots <= 0)
        report.error("BallNumber", std::to_string(shots) + ": the level needs at least one shot");
    const rapidjson::Value* stars = objectMember(root, "Star", report);
    if (!stars)
        return;
    int one = 0, two = 0, three = 0;
    if (!intMember(*stars, "star1", one) || !intMember(*stars, "star2", two) ||
        !intMember(*stars, "star3", three)) {
        report.error("Star", "needs \"star1\", \"star2\" and \"star3\" (whole numbers)");
        return;
    }
    if (one <= 0)
        report.error("Star.star1", std::to_string(one) + ": a score of 0 would earn a star");
    // Equal thresholds fail too: 100, 300, 300 is reported, 100, 300, 301 is not.
    if (!(one < two && two < three))
        report.error("Star", "the thresholds " + std::to_string(one) + ", " + std::to_string(two) + ", " +
                                 std::to_string(three) + " do not increase");
}

}  // namespace

std::string LevelFinding::line() const {
    return std::string(error ? "error: " : "warning: ") + level + ": " + field + ": " + message;
}

// Each reader has to load its file before its rows are taken. The rows end up in vectors of the
// result's own, so a linter can be given other tables without touching the readers.
LevelLintTables LevelLintTables::shipped() {
    LevelLintTables tables;
    BumperQiuCSVData* bubbles = BumperQiuCSVData::SharedBubbleDate();
    bubbles->initData();
    tables.bubbles = bubbles->GetBubbleDate();
    UpBumperQiuCSV* covers = UpBumperQiuCSV::SharedUpDate();
    covers->initData();
    tables.covers = covers->GetUpDate();
    DownBumperQiuCSV* pieces = DownBumperQiuCSV::SharedDownDate();
    pieces->initData();
    tables.pieces = pieces->GetDownDate();
    UiConfigRead* config = UiConfigRead::getInstance();
    // A list that is already filled is used as it is.
    if (config->goalmaps.empty())
        config->InitUiConfig("UI/ui_cfg.json");  // read at start-up otherwise
    for (const GOALMAP& goal : config->goalmaps)
        tables.goalPictures.push_back(goal.key);
    return tables;
}

// Warnings alone, or an empty list, give false.
bool LevelLinter::hasError(const std::vector<LevelFinding>& findings) {
    for (const LevelFinding& finding : findings) {
        if (finding.error)
            return true;
    }
    return false;
}

std::vector<LevelFinding> LevelLinter::lint(const std::string& levelName, const std::string& json) const {
    Report report(levelName);
    rapidjson::Document root;
    // The game's own parser: iterative, so a file nested a million deep cannot overflow the stack.
    if (!engine::JsonFieldReader::parse(json, root) || !root.IsObject()) {
        report.error("(file)", "not a JSON object");
        return report.take();
    }
    Board board;
    lintBubbles(root, tables_, board, report);
    // lintHanging reads the list without a test of its own. When it is missing or no array,
    // lintBubbles has already reported that.
    if (root.HasMember("bubble") && root["bubble"].IsArray())
        lintHanging(board, report, root);
    lintGemParts(board, report);
    lintTiles(root, tables_, board, report);
    // Carries the accepted ready kinds from lintReadyKinds to lintGoal; the set folds repeated
    // keys into one.
    std::set<std::string> readyKinds;
    lintReadyKinds(root, tables_, board, readyKinds, report);
    lintGoal(root, tables_, board, readyKinds, report);
    lintBudgetAndStars(root, report);
    return report.take();
}
