/*
 * Turns a level's text source into a LevelSource and back, and makes the game's JSON level file
 * from it. parse() reads the settings line by line up to the board line, then gives each row's
 * tokens to parseToken(), which fills the bubble and piece maps. write() goes the other way
 * through tokenAt(), so a token added to one must be added to the other. toLevelFile() first
 * numbers the gem parts around their centres, then prints everything through LevelFileWriter. Both
 * maps are sorted by row, then column, and that order decides which centre owns a shared gem part
 * and how the entries follow each other.
 */
#include "app/desktop/editor/LevelSource.h"

#include <cstdlib>
#include <sstream>

#include "board/GridGeometry.h"

namespace {

struct KindToken {
    char token;
    const char* kind;
};
// Read in both directions, by kindOfToken() and tokenOfKind(), so each letter and each kind may
// stand here only once. Case matters: 'g' is green, while 'G' begins a gem centre, a two-character
// token that parseToken() handles itself.
constexpr KindToken kKindTokens[] = {
    {'r', "red"},  {'y', "yellow"}, {'g', "green"},     {'b', "blue"},  {'p', "purple"}, {'o', "orange"},
    {'k', "pink"}, {'c', "cyan"},   {'A', "air"},       {'L', "lightning"}, {'S', "stone"},
    {'H', "hole"}, {'T', "cat"},
};

// Indexed by GoalType: a word's place here is the number parse() stores and toLevelFile() writes
// as "Type", so the order must follow the enum.
constexpr const char* kGoalWords[] = {"pieces", "pop", "gems"};

// Without a '#', find() gives npos and substr() keeps the whole line. The '\r' of a Windows line
// ending goes too; leading blanks stay.
std::string stripComment(const std::string& line) {
    std::string text = line.substr(0, line.find('#'));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.pop_back();
    return text;
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

// Accepts a whole decimal number, sign allowed, from -1000000000 to 1000000000; `out` is untouched
// on failure.
bool readInt(const std::string& text, int& out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "12x" leaves `end` on 'x' and is
    // refused. A number too big for long comes back as the largest or smallest long, which the
    // range check refuses before the cast to int could cut it.
    if (*end != '\0' || value < -1000000000L || value > 1000000000L)
        return false;
    out = static_cast<int>(value);
    return true;
}

bool isCommentOnly(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t");
    return first != std::string::npos && line[first] == '#';
}

// One board token into the cell's bubble (none for ".") and its piece ("" for none).
bool parseToken(std::string body, bool& hasBubble, LevelSource::Bubble& bubble, std::string& piece,
                std::string& error) {
    piece.clear();
    // Suffixes are peeled from the end, so the star must come last: "r~*" gives a star, then a
    // cloud, then "r". In "r*~" the last character is no star, the cloud goes first, and the "r*"
    // left over is an unknown token.
    if (!body.empty() && body.back() == '*') {
        piece = "star";
        body.pop_back();
    }
    std::string cover = "N";
    if (!body.empty() && body.back() == '~') {
        cover = "cloud";
        body.pop_back();
    }
    // An empty cell may still hide a piece: ".*" gives a star and no bubble. A cloud needs a
    // bubble to cover, so ".~" is an error.
    hasBubble = body != ".";
    if (!hasBubble) {
        if (cover != "N")
            error = "a cover on an empty cell";
        return cover == "N";
    }
    bubble = LevelSource::Bubble();
    bubble.cover = cover;
    if (body.size() == 1 && LevelSource::kindOfToken(body[0])) {
        bubble.key = LevelSource::kindOfToken(body[0]);
    } else if (body == "gp") {
        bubble.key = "gem";
        bubble.gemPart = true;
    } else if (body.size() == 2 && body[0] == 'G' && body[1] >= '1' && body[1] <= '8') {
        // The digit is limited to 1-8, so "G0" and "G9" fall through to the error below.
        bubble.key = "gem";
        bubble.gemColour = body[1] - '0';
    } else {
        error = "unknown cell token '" + body + "'";
        return false;
    }
    return true;
}

// Python's json.dumps(..., indent=1) layout for the level file's fixed shape.
class LevelFileWriter {
public:
    // The stack holds one flag per open bracket, true until its first item is written. Its depth
    // is also the indent, one space for each level, so every open() needs its close().
    void open(char bracket) {
        out_ << bracket;
        first_.push_back(true);
    }
    void close(char bracket) {
        // The flag is popped before the line break so that the closing bracket lines up with the
        // line that opened it. A bracket without items closes on the same line, as "[]".
        const bool empty = first_.back();
        first_.pop_back();
        if (!empty)
            newline();
        out_ << bracket;
    }
    void key(const std::string& name) {
        item();
        out_ << '"' << name << "\": ";
    }
    // Starts a new entry in the innermost bracket, with a comma before all but the first. Array
    // elements call it directly and object members through key(); a value after a key must not, or
    // a comma or line break would split the pair.
    void item() {
        if (!first_.back())
            out_ << ',';
        first_.back() = false;
        newline();
    }
    void text(const std::string& value) { out_ << '"' << value << '"'; }
    void number(int value) { out_ << value; }
    void field(const std::string& name, int value) {
        key(name);
        number(value);
    }
    void field(const std::string& name, const std::string& value) {
        key(name);
        text(value);
    }
    std::string str() const { return out_.str() + "\n"; }

private:
    void newline() { out_ << '\n' << std::string(first_.size(), ' '); }
    std::ostringstream out_;
    std::vector<bool> first_;
};

}  // namespace

// Null for an unknown letter, which parseToken() uses as its test for a plain one-letter token.
const char* LevelSource::kindOfToken(char token) {
    for (const KindToken& entry : kKindTokens)
        if (entry.token == token)
            return entry.kind;
    return nullptr;
}

// 0 when no letter stands for the kind, as for "gem", which tokenAt() spells out itself.
char LevelSource::tokenOfKind(const std::string& kind) {
    for (const KindToken& entry : kKindTokens)
        if (kind == entry.kind)
            return entry.token;
    return 0;
}

// The order is left, right, upper left, upper right, lower left, lower right. For row 4, column 5
// the neighbours above are (3,4) and (3,5); for row 3, column 5 they are (2,5) and (2,6). Cells
// beyond the edge, such as row -1, are returned too, so look them up before using them.
std::array<LevelSource::Cell, 6> LevelSource::gemPartCells(int row, int col) {
    // Odd rows sit half a cell to the right, so their diagonal neighbours lean right.
    const int lean = row % 2 == 1 ? 1 : -1;
    const int inner = lean < 0 ? lean : 0;
    const int outer = lean > 0 ? lean : 0;
    return {{{row, col - 1}, {row, col + 1}, {row - 1, col + inner}, {row - 1, col + outer},
             {row + 1, col + inner}, {row + 1, col + outer}}};
}

bool LevelSource::parse(const std::string& text, LevelSource& out, std::string& error) {
    out = LevelSource();
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    size_t at = 0;
    bool seenSetting = false;
    bool hasShots = false, hasGoal = false, hasStars = false, hasBoard = false;
    for (; at < lines.size(); ++at) {
        // Only comments above the first setting are kept; blank lines among them are dropped and
        // do not end the block. Later comments are lost when the source is written again.
        if (!seenSetting && isCommentOnly(lines[at])) {
            std::string comment = lines[at];
            while (!comment.empty() && comment.back() == '\r')
                comment.pop_back();
            out.comments.push_back(comment);
            continue;
        }
        const std::vector<std::string> w = words(stripComment(lines[at]));
        if (w.empty())
            continue;
        seenSetting = true;
        const std::string where = "line " + std::to_string(at + 1);
        if (w[0] == "board") {
            hasBoard = true;
            // The break skips the loop's own increment, so `at` is moved here past the board line
            // to the first line the row loop reads.
            ++at;
            break;
        }
        bool ok = false;
        if (w[0] == "shots" && w.size() == 2) {
            ok = hasShots = readInt(w[1], out.shots);
        } else if (w[0] == "goal" && w.size() == 4) {
            for (int type = 0; type < 3; ++type)
                if (w[1] == kGoalWords[type]) {
                    out.goalType = type;
                    ok = true;
                }
            out.goalKey = w[2];
            // An unknown goal word leaves `ok` false, and the count is then not read at all.
            ok = ok && readInt(w[3], out.goalCount);
            hasGoal = ok;
        } else if (w[0] == "stars" && w.size() == 4) {
            ok = readInt(w[1], out.stars[0]) && readInt(w[2], out.stars[1]) && readInt(w[3], out.stars[2]);
            // The word itself plus key and weight pairs always makes an odd count: "chance red 3
            // blue 5" is five words. A second chance line adds to the list, whereas a repeated
            // shots, goal or stars line replaces the earlier values.
            hasStars = ok;
        } else if (w[0] == "chance" && w.size() >= 3 && w.size() % 2 == 1) {
            ok = true;
            for (size_t i = 1; ok && i < w.size(); i += 2) {
                int weight = 0;
                ok = readInt(w[i + 1], weight);
                out.chance.emplace_back(w[i], weight);
            }
        }
        if (!ok) {
            error = where + ": cannot read '" + stripComment(lines[at]) + "'";
            return false;
        }
    }
    // Only lines above the board line count as settings, so a "shots" line below it is read as a
    // board row and shots is reported missing. The first missing one in this order is named.
    const char* missing = !hasShots ? "shots" : !hasGoal ? "goal" : !hasStars ? "stars" : !hasBoard ? "board" : nullptr;
    if (missing) {
        error = std::string("no '") + missing + "' line";
        return false;
    }
    // `row` counts board rows and `at` counts lines; they drift apart because blank and comment
    // lines are skipped. Fewer rows than grid::kRows are accepted, and the rest of the board stays
    // empty.
    int row = 0;
    for (; at < lines.size(); ++at) {
        const std::vector<std::string> tokens = words(stripComment(lines[at]));
        if (tokens.empty())
            continue;
        const std::string where = "line " + std::to_string(at + 1);
        if (row >= grid::kRows) {
            error = where + ": the board has more than " + std::to_string(grid::kRows) + " rows";
            return false;
        }
        if (static_cast<int>(tokens.size()) != grid::colsInRow(row)) {
            error = where + ": row " + std::to_string(row) + " needs " + std::to_string(grid::colsInRow(row)) +
                    " cells, has " + std::to_string(tokens.size());
            return false;
        }
        for (int col = 0; col < static_cast<int>(tokens.size()); ++col) {
            bool hasBubble = false;
            Bubble bubble;
            std::string piece;
            if (!parseToken(tokens[col], hasBubble, bubble, piece, error)) {
                // parseToken() left only the reason in `error`; the place is put in front of it
                // here.
                error = where + " (row " + std::to_string(row) + ", column " + std::to_string(col) + "): " + error;
                return false;
            }
            if (hasBubble)
                out.bubbles[{row, col}] = bubble;
            if (!piece.empty())
                out.pieces[{row, col}] = piece;
        }
        ++row;
    }
    return true;
}

// The reverse of parseToken(): the cloud is added before the star because the parser takes them
// off in the opposite order. A kind without a letter becomes "?", which parse() refuses.
std::string LevelSource::tokenAt(int row, int col) const {
    std::string token = ".";
    auto bubble = bubbles.find({row, col});
    if (bubble != bubbles.end()) {
        const Bubble& b = bubble->second;
        if (b.key == "gem")
            token = b.gemPart ? "gp" : "G" + std::to_string(b.gemColour);
        else if (char letter = tokenOfKind(b.key))
            token = std::string(1, letter);
        else
            token = "?";
        if (b.cover == "cloud")
            token += "~";
    }
    if (pieces.count({row, col}))
        token += "*";
    return token;
}

int LevelSource::lastRow() const {
    int last = -1;
    // The maps are sorted by row first, so the last entry has the highest row. Pieces are checked
    // as well because a star can lie under an empty cell below the last bubble.
    if (!bubbles.empty())
        last = bubbles.rbegin()->first.first;
    if (!pieces.empty() && pieces.rbegin()->first.first > last)
        last = pieces.rbegin()->first.first;
    return last;
}

std::string LevelSource::write() const {
    std::ostringstream out;
    for (const std::string& comment : comments)
        out << comment << '\n';
    out << "shots " << shots << '\n';
    // goalType is a plain int that anyone can set, so a value outside the three words is written
    // as "pop" rather than read past the array.
    out << "goal " << kGoalWords[goalType >= 0 && goalType < 3 ? goalType : kPop] << ' ' << goalKey << ' '
        << goalCount << '\n';
    out << "stars " << stars[0] << ' ' << stars[1] << ' ' << stars[2] << '\n';
    if (!chance.empty()) {
        out << "chance";
        for (const auto& [key, weight] : chance)
            out << ' ' << key << ' ' << weight;
        out << '\n';
    }
    out << "board\n";
    // At least one row, so that the board line is never the last line of an empty level.
    const int rows = lastRow() + 1 > 0 ? lastRow() + 1 : 1;
    for (int row = 0; row < rows; ++row) {
        // Odd rows start one space in, to show their half-cell shift; the parser splits on blanks
        // and ignores it.
        std::string line = row % 2 ? " " : "";
        for (int col = 0; col < grid::colsInRow(row); ++col) {
            std::string token = tokenAt(row, col);
            // Tokens are padded to three characters and followed by a space, so columns line up
            // four apart. resize() would cut a longer token such as "G3~*", hence the max: it
            // keeps its four characters and still gets its space.
            if (col + 1 < grid::colsInRow(row))
                token.resize(std::max<size_t>(token.size(), 3), ' ');
            line += token + (col + 1 < grid::colsInRow(row) ? " " : "");
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out << line << '\n';
    }
    return out.str();
}

std::string LevelSource::toLevelFile(std::string& error) const {
    // Gem parts take the number of their place around the first centre that claims them, and that
    // centre's colour.
    std::map<Cell, std::pair<int, int>> gemIndex;  // cell -> (I, C)
    // The whole numbering is done before any output, because a part may come before its centre in
    // map order. With centres at (2,3) and (2,5) and a part at (2,4), the centre at (2,3) comes
    // first and the part gets I 2, its right-hand place, and that centre's colour; the second
    // centre finds it taken.
    for (const auto& [cell, bubble] : bubbles) {
        if (bubble.key != "gem" || bubble.gemPart)
            continue;
        gemIndex[cell] = {0, bubble.gemColour};
        const auto around = gemPartCells(cell.first, cell.second);
        for (int index = 0; index < 6; ++index) {
            auto part = bubbles.find(around[index]);
            if (part != bubbles.end() && part->second.gemPart && !gemIndex.count(around[index]))
                gemIndex[around[index]] = {index + 1, bubble.gemColour};
        }
    }
    // A part touching only other parts counts as unclaimed too, since only centres hand out
    // numbers. `error` is not cleared on success, so callers should go by the empty result.
    for (const auto& [cell, bubble] : bubbles)
        if (bubble.gemPart && !gemIndex.count(cell)) {
            error = "gem part at row " + std::to_string(cell.first) + ", column " + std::to_string(cell.second) +
                    " is next to no gem centre";
            return "";
        }
    LevelFileWriter json;
    json.open('{');
    json.key("ObjChance");
    json.open('[');
    for (const auto& [key, weight] : chance) {
        json.item();
        json.open('{');
        json.field("Key", key);
        json.field("P", weight);
        json.close('}');
    }
    json.close(']');
    json.key("bubble");
    json.open('[');
    for (const auto& [cell, bubble] : bubbles) {
        const auto gem = gemIndex.find(cell);
        json.item();
        json.open('{');
        json.field("key", bubble.key);
        // In the level file "x" is the row and "y" the column: a bubble in row 2, column 5 is
        // written as x 2, y 5. The tile list below does the same.
        json.field("x", cell.first);
        json.field("y", cell.second);
        json.field("T", 0);
        // A centre has I 0 and its own colour, a part has I 1 to 6 and its centre's colour, and
        // other bubbles have 0 in both.
        json.field("I", gem == gemIndex.end() ? 0 : gem->second.first);
        json.field("C", gem == gemIndex.end() ? 0 : gem->second.second);
        json.field("F", bubble.cover);
        json.close('}');
    }
    json.close(']');
    // Always an empty list: a source has nothing to put in it, but the key keeps its place in the
    // file.
    json.key("sub");
    json.open('[');
    json.close(']');
    json.key("tile");
    json.open('[');
    for (const auto& [cell, key] : pieces) {
        json.item();
        json.open('{');
        json.field("key", key);
        json.field("x", cell.first);
        json.field("y", cell.second);
        json.field("T", 0);
        json.close('}');
    }
    json.close(']');
    json.key("Star");
    json.open('{');
    json.field("star1", stars[0]);
    json.field("star2", stars[1]);
    json.field("star3", stars[2]);
    json.close('}');
    json.key("LevelType");
    json.open('{');
    json.field("Type", goalType);
    json.field("Number", goalCount);
    json.field("Key", goalKey);
    json.close('}');
    json.field("BallNumber", shots);
    json.close('}');
    return json.str();
}

// Comments count, so two sources that make the same level file can still differ. The chance list
// is compared in order, while bubbles and pieces compare by cell, however they were added. A new
// field must be added here as well.
bool LevelSource::operator==(const LevelSource& other) const {
    return comments == other.comments && shots == other.shots && goalType == other.goalType &&
           goalKey == other.goalKey && goalCount == other.goalCount && stars == other.stars &&
           chance == other.chance && bubbles == other.bubbles && pieces == other.pieces;
}
