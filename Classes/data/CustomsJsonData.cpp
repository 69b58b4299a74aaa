#include "data/CustomsJsonData.h"

#include <rapidjson/document.h>

#include "data/GameLifetimes.h"
#include "data/LevelFileVersion.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/JsonFieldReader.h"
#include "engine/storage/JsonFields.h"

namespace {
CustomsJsonData* g_levelData = nullptr;

using engine::JsonFields;

LEVELDATA bubbleFromJson(const JsonFields& item) {
    LEVELDATA data;
    // A bubble without kind or cover key keeps the record's "N": an empty cover key would
    // otherwise find the last row of the cover table and dress the bubble in it.
    data.key = item.getString("key", data.key);
    data.x = item.getInt("x");
    data.y = item.getInt("y");
    data.T = item.getInt("T");
    data.I = item.getInt("I");
    data.C = item.getInt("C");
    data.F = item.getString("F", data.F);
    return data;
}

template <typename Piece>
Piece pieceFromJson(const JsonFields& item) {
    Piece data;
    data.key = item.getString("key");
    data.x = item.getInt("x");
    data.y = item.getInt("y");
    data.T = item.getInt("T");
    return data;
}

ObjChance chanceFromJson(const JsonFields& item) {
    ObjChance data;
    data.key = item.getString("Key");
    data.P = item.getInt("P");
    return data;
}

// Empties the list, then fills it from the member when that is an array.
template <typename Record, typename Convert>
void readList(const JsonFields& root, const char* key, std::vector<Record>& list, Convert convert) {
    list.clear();
    const rapidjson::Value* array = root.getArray(key);
    if (!array) {
        return;
    }
    for (const rapidjson::Value& item : array->GetArray()) {
        list.push_back(convert(root.fieldsOf(item)));
    }
}
}  // namespace

CustomsJsonData* CustomsJsonData::getInstance() {
    if (!g_levelData) {
        g_levelData = new CustomsJsonData();
        GameLifetimes::created(GameLifetimes::Singleton::CustomsJsonData, &CustomsJsonData::destroyInstance);
    }
    return g_levelData;
}

void CustomsJsonData::destroyInstance() {
    delete g_levelData;
    g_levelData = nullptr;
}

std::string CustomsJsonData::whyUnplayable(int level) {
    const std::string file = LevelFileVersion::fileName(level);
    std::string text;
    if (!engine::FileUtils::getInstance()->getFileData(file, "r", text) || text.empty()) {
        return "there is no level file " + file;
    }
    rapidjson::Document doc;
    if (!engine::JsonFieldReader::parse(text, doc) || !doc.IsObject()) {
        return file + " is not a JSON object";
    }
    engine::JsonFieldReader reader(engine::BadField::Zero);
    const int shots = JsonFields(reader, doc).getInt("BallNumber");
    if (shots <= 0) {
        return file + " gives no shots (\"BallNumber\" is " +
               (doc.HasMember("BallNumber") ? std::to_string(shots) : std::string("missing")) + ")";
    }
    return "";
}

void CustomsJsonData::InitLveleData(int level) {
    rapidjson::Document doc;
    engine::JsonFieldReader::parseFile(LevelFileVersion::fileName(level), doc);
    if (!doc.IsObject()) {
        return;
    }
    // Level files are trusted to be complete: a missing or mistyped member reads as 0 or "".
    engine::JsonFieldReader reader(engine::BadField::Zero);
    JsonFields root(reader, doc);
    readList(root, "ObjChance", objChanceList, chanceFromJson);
    readList(root, "bubble", bubbleList, bubbleFromJson);
    readList(root, "sub", subList, pieceFromJson<UPATA>);
    readList(root, "tile", tileList, pieceFromJson<DOWNDATA>);

    JsonFields star = root.objectFields("Star");
    star1 = star.getInt("star1");
    star2 = star.getInt("star2");
    star3 = star.getInt("star3");
    JsonFields goal = root.objectFields("LevelType");
    levelType = goal.getInt("Type");
    levelNumber = goal.getInt("Number");
    levelKey = goal.getString("Key");
    ballNumber = root.getInt("BallNumber");
}
