// Loads every data file the game ships, through the game's own readers, and checks it against
// what the code and the other files expect of it.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "DataTestSupport.h"
#include "core/LevelLinter.h"
#include "data/LevelFileVersion.h"

namespace {

// The 33 sound names the shipped list must hold, no more and no fewer. A sound added to the data
// or taken out of it needs the same change here.
const char* const kSoundNames[] = {
    "bgm",         "btn",          "buy",           "selectprop", "target",   "ui_open_chest", "win",
    "lose",        "star1",        "star2",         "star3",      "shoot",    "switch",        "eliminate",
    "noeliminate", "5combo",       "bonus",         "complete",   "collect",  "catsave",       "star_lighten",
    "starbegin",   "bomb",         "blackhole",     "fire",       "fire_end", "lightning",     "gembreak",
    "rock",        "b_drop_green", "b_hit_maoqiu1", "canhit",     "wallhit"};

const char* const kShapeFiles[] = {"collision/bubble.plist", "collision/gem.plist",  "collision/1_01.plist",
                                   "collision/2_01.plist",   "collision/3_01.plist", "collision/1_03.plist",
                                   "collision/1_04.plist",   "collision/2_03.plist", "collision/2_04.plist",
                                   "collision/1_02.plist",   "collision/2_02.plist", "collision/3_02.plist"};

class ShippedDataTest : public datatest::DataTest {
protected:
    // The base class leaves the temporary folder as the only search path, so the path must be
    // switched to the shipped resources before the tables are read. The base class has also just
    // destroyed the singletons, so every test loads the tables anew.
    void SetUp() override {
        DataTest::SetUp();
        useSearchPaths({datatest::shippedDir()});
        BumperQiuCSVData::SharedBubbleDate()->initData();
        UpBumperQiuCSV::SharedUpDate()->initData();
        DownBumperQiuCSV::SharedDownDate()->initData();
        UiConfigRead::getInstance()->InitUiConfig("UI/ui_cfg.json");
    }

    // Gives the highest level number found for the file name pattern. The tests use it both as the
    // end of their loop from level 1 and as the count that the configuration must match.
    int levelFiles() { return UiConfigRead::getInstance()->getMaxConfigLevel("EmigratedLeve/Level_%d.json"); }
};

TEST_F(ShippedDataTest, BubbleTableHasTheColoursAndEverySpecialKind) {
    const std::vector<BUBBLE_DATA>& rows = BumperQiuCSVData::SharedBubbleDate()->GetBubbleDate();
    std::set<std::string> keys;
    std::set<int> colourNumbers;
    std::set<int> functions;
    bool gemWithPattern = false;
    for (const BUBBLE_DATA& row : rows) {
        // insert reports false in second when the key is already in the set, which is how a
        // repeated key shows up. Lookups go by key, so each kind needs its own.
        EXPECT_TRUE(keys.insert(row.key).second) << "kind key twice: " << row.key;
        EXPECT_FALSE(row.armName.empty()) << row.key;
        EXPECT_FALSE(row.armFile.empty()) << row.key;
        EXPECT_TRUE(row.nameMode == "0" || row.nameMode == "1") << row.key;
        // The reader keeps a carriage return in the last field of a line, so a table saved with
        // Windows line ends would put one into a file name or score text.
        EXPECT_EQ(row.armFile.find('\r'), std::string::npos) << row.key;
        EXPECT_EQ(row.scoreText.find('\r'), std::string::npos) << row.key;
        functions.insert(row.funcType);
        // Function type 0 marks the plain colours. colorNum is text, and toInt turns text without
        // a leading number into 0, so the check for more than 0 also catches an empty or misspelt
        // cell.
        if (row.funcType == 0) {
            colourNumbers.insert(HCSVFile::toInt(row.colorNum));
            EXPECT_GT(HCSVFile::toInt(row.colorNum), 0) << row.key;
        }
        // A nameMode of "1" means that the armature name is itself a pattern with a number to fill
        // in, which only kinds of function type 6 may have.
        if (row.nameMode == "1") {
            EXPECT_EQ(row.funcType, 6) << row.key;
            EXPECT_NE(row.armName.find("%d"), std::string::npos) << row.key;
            gemWithPattern = true;
        }
        // A row with a picture count needs two "%d" in its file pattern, and a row without one
        // must hold no percent sign at all. The second search starts at first + 2, just past the
        // first "%d", so it cannot find the same one again. The ASSERT matters because npos + 2
        // would wrap round to 1 and search from there.
        if (row.armFileNum > 0) {
            size_t first = row.armFile.find("%d");
            ASSERT_NE(first, std::string::npos) << row.key;
            EXPECT_NE(row.armFile.find("%d", first + 2), std::string::npos) << row.key;
        } else {
            EXPECT_EQ(row.armFile.find('%'), std::string::npos) << row.key;
        }
    }
    EXPECT_GE(colourNumbers.size(), 8u);
    // Every function type from 0 to 6 needs at least one row. The set drops repeats, so several
    // rows of one type count once.
    for (int function = 0; function <= 6; ++function) {
        EXPECT_TRUE(functions.count(function)) << "no kind of function type " << function;
    }
    EXPECT_TRUE(gemWithPattern);
    // The black hole's hit movements are fixed names of the armature "heidong".
    EXPECT_EQ(BumperQiuCSVData::SharedBubbleDate()->GetBubbleDateByKey("hole").armName, "heidong");
}

TEST_F(ShippedDataTest, PieceTablesUseTheArmaturesWhoseMovementsTheGameNames) {
    const std::vector<Up_Ddata>& covers = UpBumperQiuCSV::SharedUpDate()->GetUpDate();
    const std::vector<Down_Ddata>& pieces = DownBumperQiuCSV::SharedDownDate()->GetDownDate();
    ASSERT_FALSE(covers.empty());
    ASSERT_FALSE(pieces.empty());
    // The movement names are fixed in the game and begin with the armature's name, so a table row
    // naming another armature would ask for a movement that the armature lacks.
    for (const Up_Ddata& cover : covers) {
        EXPECT_EQ(cover.armName, "vfx_yunduo") << cover.key;  // removal plays "vfx_yunduo_Remove"
        EXPECT_FALSE(cover.armFile.empty());
    }
    for (const Down_Ddata& piece : pieces) {
        EXPECT_EQ(piece.armName, "vfx_star") << piece.key;  // hits play "vfx_star_Hit"
        EXPECT_FALSE(piece.armFile.empty());
    }
}

// Every level passes the level linter without an error (cells, kinds, pieces, hanging bubbles,
// gem parts, ready kinds, a reachable goal, shots and stars), and the levels together use every goal type, every
// special kind and both kinds of piece.
TEST_F(ShippedDataTest, EveryLevelRefersOnlyToKnownKeysAndIsPlayable) {
    const int levels = levelFiles();
    // Without this floor a wrong search path could give no levels at all, and the loop below would
    // pass without checking anything.
    ASSERT_GE(levels, 10);
    const LevelLinter linter(LevelLintTables::shipped());
    // These four gather over all levels and are judged after the loop, so a single level need not
    // use every goal, special kind or piece.
    std::set<int> goalTypes;
    std::set<int> specialsUsed;
    bool coversUsed = false;
    bool piecesUsed = false;
    for (int level = 1; level <= levels; ++level) {
        // Adds the level number to every failure reported in this round of the loop, including
        // those that do not name a level themselves.
        SCOPED_TRACE("level " + std::to_string(level));
        std::string text;
        ASSERT_TRUE(engine::FileUtils::getInstance()->getFileData(LevelFileVersion::fileName(level), "rb", text));
        // A warning (a star piece on an empty cell, free from the start) may ship; an error may not.
        for (const LevelFinding& finding : linter.lint(LevelFileVersion::fileName(level), text)) {
            if (finding.error)
                ADD_FAILURE() << finding.line();
        }
        // Drops the previous level's object, so its lists cannot mix with those of this level. The
        // pointer taken next is valid only until the next round destroys it.
        CustomsJsonData::destroyInstance();
        CustomsJsonData* data = CustomsJsonData::getInstance();
        data->InitLveleData(level);
        for (const LEVELDATA& bubble : data->bubbleList) {
            coversUsed = coversUsed || bubble.F != "N";
            // Looks the kind up by the key in the level file, which ties the level to the bubble
            // table. Type 0 is left out of the set, as plain colours are not special.
            BUBBLE_DATA row = BumperQiuCSVData::SharedBubbleDate()->GetBubbleDateByKey(bubble.key);
            if (row.funcType != 0)
                specialsUsed.insert(row.funcType);
            if (row.funcType == 6 && bubble.I == 0)
                EXPECT_LE(bubble.C, row.armFileNum) << "a gem colour the table has no picture for";
        }
        piecesUsed = piecesUsed || !data->tileList.empty();
        // The kinds a level may load for shooting must be plain colours. A special kind here would
        // come back with a type other than 0.
        for (const ObjChance& chance : data->objChanceList)
            EXPECT_EQ(BumperQiuCSVData::SharedBubbleDate()->GetBubbleDateByKey(chance.key).funcType, 0);
        goalTypes.insert(data->levelType);
        EXPECT_GE(data->ballNumber, 15);
    }
    // Compares whole sets, so a goal type outside 0 to 2 fails the test just as a missing one
    // does.
    EXPECT_EQ(goalTypes, (std::set<int>{0, 1, 2}));
    EXPECT_TRUE(coversUsed);
    EXPECT_TRUE(piecesUsed);
    // Over the set: air, lightning, stone, black hole, cat and gem.
    EXPECT_EQ(specialsUsed, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(ShippedDataTest, ConfigurationIsCompleteForTheShippedLevels) {
    UiConfigRead* config = UiConfigRead::getInstance();
    EXPECT_FALSE(config->debug);
    EXPECT_GT(config->initgold, 0);
    // The map shows every shipped level and nothing that is not shipped.
    EXPECT_EQ(config->levelCount, levelFiles());
    EXPECT_FALSE(config->initskill.empty());
    EXPECT_TRUE(config->getHaveGuid(1));
    ASSERT_EQ(config->skillitems.size(), 3u);  // bomb, fireball, rainbow
    for (size_t prop = 0; prop < config->skillitems.size(); ++prop) {
        // The position in the list must equal the item's own number, so that a prop number can
        // serve directly as an index: item 0 at place 0, item 1 at place 1, item 2 at place 2.
        EXPECT_EQ(config->skillitems[prop].skillth, static_cast<int>(prop));
        for (const SKILLIT& offer : config->skillitems[prop].param) {
            EXPECT_GT(offer.beishunumber, 0);
            EXPECT_GT(offer.goldnumber, 0);
            EXPECT_FALSE(offer.picpath.empty());
        }
    }
    // The three props on the main screen are indexes into skillitems, so with three items only 0,
    // 1 and 2 pass.
    for (int prop : {config->mainskill.first, config->mainskill.second, config->mainskill.three}) {
        EXPECT_GE(prop, 0);
        EXPECT_LT(prop, static_cast<int>(config->skillitems.size()));
    }
    EXPECT_GT(config->mainadd5.goldnumber, 0);
    EXPECT_GT(config->mainadd5.addbubblenum, 0);
    EXPECT_EQ(config->add3BubbleNum, 3);
    EXPECT_FALSE(config->scoreparam.empty());
    EXPECT_FALSE(config->bigscoreparam.empty());
    EXPECT_FALSE(config->lavebubbleparam.atlaspng.empty());
    EXPECT_FALSE(config->mainlvparam.fonttype.empty());
    EXPECT_EQ(config->buy_notice.size(), 3u);
    ASSERT_FALSE(config->ComboFontParam.empty());
    // Every label style must refer to a font entry with the same number. The inner loop searches
    // the whole font list, so the order of the two lists does not matter.
    for (const COMBOFONTPARAM& param : config->ComboFontParam) {
        bool font = false;
        for (const COMBOFONT& combo : config->ComboFont) {
            font = font || combo.th == param.th;
        }
        EXPECT_TRUE(font) << "combo label style " << param.th;
    }
    EXPECT_FALSE(config->ComboArm.empty());
    EXPECT_FALSE(config->ComboArmParam.empty());
    for (const GOALMAP& goal : config->goalmaps) {
        EXPECT_FALSE(goal.fly.empty()) << goal.key;
        EXPECT_FALSE(goal.collect.empty()) << goal.key;
        EXPECT_FALSE(goal.picpath.empty()) << goal.key;
    }
    // The level map table has a row for every configured level.
    EXPECT_EQ(static_cast<int>(CustomsCSVData::ShareLevelMapData()->GetUserLevelData().size()),
              config->levelCount);
}

TEST_F(ShippedDataTest, EverySoundNameHasAnOpenEntryAtTheAgreedPath) {
    BGMControl* sound = BGMControl::sharedSoundControl();
    for (const char* name : kSoundNames) {
        bool found = false;
        for (const SOUNDPARAM& entry : sound->getSoundList()) {
            // Only open entries count, so a sound that is listed but switched off is reported as
            // missing.
            if (entry.open && entry.name == name) {
                found = true;
                // The path follows from the name, as in "star1" and "voice/star1.ogg". The bomb
                // sound is the one exception, in both file name and format.
                const std::string expected = std::string(name) == "bomb"
                                                 ? "voice/bubblebomb.mp3"
                                                 : "voice/" + std::string(name) + ".ogg";
                EXPECT_EQ(entry.path, expected);
            }
        }
        EXPECT_TRUE(found) << name;
    }
    // The names above are all different and each was found, so equal sizes mean that the list has
    // no further entry and no name twice.
    EXPECT_EQ(sound->getSoundList().size(), sizeof(kSoundNames) / sizeof(kSoundNames[0]));
}

TEST_F(ShippedDataTest, EveryShapeFileLoadsCleanlyAndDefinesItsBody) {
    GB2ShapeCache* cache = GB2ShapeCache::sharedGB2ShapeCache();
    // All files go into the one cache before any body is looked up, so a body may be defined in
    // any of them. The cache finds bodies by name, not by file.
    for (const char* file : kShapeFiles) {
        cache->addShapesWithFile(file);
    }
    // Loading problems are seen only through the captured log. The message prints the first
    // captured line, which need not be the failing one.
    EXPECT_FALSE(logged("Assert failed")) << (logLines_.empty() ? "" : logLines_.front());
    // The world is never stepped, so its gravity has no effect; it is needed only because Box2D
    // creates bodies and fixtures through a world, which also frees them.
    b2World world(b2Vec2(0.0f, -10.0f));
    const struct {
        const char* name;
        float halfWidth;  // of the picture the body is drawn for, in pixels
        float halfHeight;
    } bodies[] = {{"gem", 97.5f, 97.5f}, {"3_01", 100, 70},   {"3_02", 100, 70},  {"2_01", 85, 60},
                  {"2_02", 85, 60},      {"2_03", 85, 60},    {"2_04", 85, 60},   {"1_01", 76.5f, 50},
                  {"1_02", 76.5f, 50},   {"1_03", 76.5f, 50}, {"1_04", 76.5f, 50}};
    for (const auto& expected : bodies) {
        SCOPED_TRACE(expected.name);
        // Stops here for a name the cache does not hold, before fixtures are asked for under that
        // name.
        ASSERT_TRUE(cache->hasShape(expected.name));
        b2BodyDef def;
        b2Body* body = world.CreateBody(&def);
        cache->addFixturesToBody(body, expected.name);
        int count = 0;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            ++count;
            b2AABB box;
            // An identity transform keeps the box in the body's own coordinates, with the body's
            // origin at zero. The last argument is the child index, which is 0 for a polygon.
            fixture->GetShape()->ComputeAABB(&box, b2Transform(b2Vec2_zero, b2Rot(0.0f)), 0);
            // The factor 32 turns Box2D units into pixels. For the gem each edge must lie within
            // 97.5 + 1 = 98.5 pixels of the origin, about 3.08 units. The spare pixel takes up
            // rounding and the thin skin that Box2D adds around polygons.
            EXPECT_GE(box.lowerBound.x * 32.0f, -expected.halfWidth - 1.0f);
            EXPECT_LE(box.upperBound.x * 32.0f, expected.halfWidth + 1.0f);
            EXPECT_GE(box.lowerBound.y * 32.0f, -expected.halfHeight - 1.0f);
            EXPECT_LE(box.upperBound.y * 32.0f, expected.halfHeight + 1.0f);
            // The gem has a collision category of its own. The other bodies share category 1 and,
            // through mask 4, collide only with fixtures whose category has that bit.
            if (std::string(expected.name) == "gem") {
                EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0002);
            } else {
                // The bottom field meets only falling and thrown bubbles.
                EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0001);
                EXPECT_EQ(fixture->GetFilterData().maskBits, 0x0004);
            }
        }
        EXPECT_GE(count, 2) << "an outline of several convex pieces";
        // An anchor of 0.5 is the middle of the picture's width, which fits the bounds above being
        // equal to the left and right of the origin.
        EXPECT_FLOAT_EQ(cache->anchorPointForShape(expected.name).x, 0.5f);
    }
}

TEST_F(ShippedDataTest, ReadmeNamesEveryArmatureAndFileTheTablesName) {
    // Reads the file directly with a stream instead of through the game's readers. A file that
    // cannot be opened gives an empty text, which the ASSERT below catches.
    std::ifstream in(datatest::shippedDir() + "README.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    ASSERT_FALSE(readme.empty());
    // Names are gathered from all tables first and checked in one loop. Repeats are harmless, as
    // each is only searched for again.
    std::vector<std::string> names;
    for (const BUBBLE_DATA& row : BumperQiuCSVData::SharedBubbleDate()->GetBubbleDate()) {
        names.push_back(row.armName);
        names.push_back(row.armFile);
    }
    for (const PIECE_DATA& row : UpBumperQiuCSV::SharedUpDate()->GetUpDate()) {
        names.push_back(row.armName);
        names.push_back(row.armFile);
    }
    for (const PIECE_DATA& row : DownBumperQiuCSV::SharedDownDate()->GetDownDate()) {
        names.push_back(row.armName);
        names.push_back(row.armFile);
    }
    UiConfigRead* config = UiConfigRead::getInstance();
    for (const GOALMAP& goal : config->goalmaps) {
        names.push_back(goal.picpath);
        names.push_back(goal.fly);
        names.push_back(goal.collect);
    }
    for (const COMBOARM& arm : config->ComboArm) {
        names.push_back(arm.armpath);
    }
    for (const COMBOARMPARAM& param : config->ComboArmParam) {
        names.push_back(param.armname);
        names.push_back(param.displayname);
    }
    for (const COMBOFONTPARAM& param : config->ComboFontParam) {
        names.push_back(param.armname);
        names.push_back(param.displayname);
    }
    for (const GUIDITEM& page : config->getGuidPicArray(1).picarray) {
        names.push_back(page.picname);
    }
    // The search is for the exact text from the table. Patterns are not filled in, so a name with
    // "%d" must stand in the README with its "%d".
    for (const std::string& name : names) {
        EXPECT_NE(readme.find(name), std::string::npos) << name << " is not listed in Resources/README.md";
    }
}

}  // namespace
