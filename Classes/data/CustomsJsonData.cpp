#include "data/CustomsJsonData.h"

#include <cstdio>

#include <rapidjson/document.h>

#include "data/GameLifetimes.h"
#include "data/JsonReader.h"

namespace {
CustomsJsonData* g_levelData = nullptr;

LEVELDATA bubbleFromJson(const rapidjson::Value& item) {
    LEVELDATA data;
    // A bubble without kind or cover key keeps the record's "N": an empty cover key would
    // otherwise find the last row of the cover table and dress the bubble in it.
    data.key = JsonReader::getString(item, "key", data.key);
    data.x = JsonReader::getInt(item, "x");
    data.y = JsonReader::getInt(item, "y");
    data.T = JsonReader::getInt(item, "T");
    data.I = JsonReader::getInt(item, "I");
    data.C = JsonReader::getInt(item, "C");
    data.F = JsonReader::getString(item, "F", data.F);
    return data;
}

template <typename Piece>
Piece pieceFromJson(const rapidjson::Value& item) {
    Piece data;
    data.key = JsonReader::getString(item, "key");
    data.x = JsonReader::getInt(item, "x");
    data.y = JsonReader::getInt(item, "y");
    data.T = JsonReader::getInt(item, "T");
    return data;
}

ObjChance chanceFromJson(const rapidjson::Value& item) {
    ObjChance data;
    data.key = JsonReader::getString(item, "Key");
    data.P = JsonReader::getInt(item, "P");
    return data;
}

// Empties the list, then fills it from the member when that is an array.
template <typename Record, typename Convert>
void readList(const rapidjson::Value& doc, const char* key, std::vector<Record>& list, Convert convert) {
    list.clear();
    const rapidjson::Value* array = JsonReader::getArray(doc, key);
    if (!array) {
        return;
    }
    for (const rapidjson::Value& item : array->GetArray()) {
        list.push_back(convert(item));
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

void CustomsJsonData::InitLveleData(int level) {
    char fileName[64];
    snprintf(fileName, sizeof(fileName), "EmigratedLeve/Level_%d.json", level);
    rapidjson::Document doc;
    JsonReader::parseFile(fileName, doc);
    if (!doc.IsObject()) {
        return;
    }
    readList(doc, "ObjChance", objChanceList, chanceFromJson);
    readList(doc, "bubble", bubbleList, bubbleFromJson);
    readList(doc, "sub", subList, pieceFromJson<UPATA>);
    readList(doc, "tile", tileList, pieceFromJson<DOWNDATA>);

    // A level file is expected to be complete; whatever is missing reads as 0 or "".
    const rapidjson::Value& root = doc;
    const rapidjson::Value* star = JsonReader::getObject(root, "Star");
    star1 = star ? JsonReader::getInt(*star, "star1") : 0;
    star2 = star ? JsonReader::getInt(*star, "star2") : 0;
    star3 = star ? JsonReader::getInt(*star, "star3") : 0;
    const rapidjson::Value* goal = JsonReader::getObject(root, "LevelType");
    levelType = goal ? JsonReader::getInt(*goal, "Type") : 0;
    levelNumber = goal ? JsonReader::getInt(*goal, "Number") : 0;
    levelKey = goal ? JsonReader::getString(*goal, "Key") : std::string();
    ballNumber = JsonReader::getInt(root, "BallNumber");
}
