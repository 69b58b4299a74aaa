// libFuzzer entry point for the game's data readers: tables, level files, the UI configuration,
// the sound list, shape files and saved values all come from outside the code and must never
// crash or read out of bounds. The first byte chooses the reader, the rest is the file.
//   cmake --build build-fuzz --target fuzz_game_data
//   ./build-fuzz/tests/fuzz/fuzz_game_data -max_total_time=60 CORPUS_DIR
// A corpus: each shipped file under Resources/ with one leading byte, 0 for a CSV table, 1 a level
// file, 2 the UI configuration, 3 the sound list, 4 a shape file.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include <box2d/box2d.h>

#include "bottom/DownBumperQiuCSV.h"
#include "bottom/GB2ShapeCache.h"
#include "bottom/UpBumperQiuCSV.h"
#include "data/BGMControl.h"
#include "data/BumperQiuCSVData.h"
#include "data/CustomsCSVData.h"
#include "data/CustomsJsonData.h"
#include "data/HCSVFile.h"
#include "data/UiConfigRead.h"
#include "data/UserData.h"
#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/KeyValueStore.h"

namespace {

std::string folder() {
    static std::string path = [] {
        std::string pattern = "/tmp/fuzz_game_data-XXXXXX";
        std::string made = mkdtemp(&pattern[0]) ? pattern + "/" : "/tmp/";
        for (const char* sub : {"FolderCSV", "EmigratedLeve", "UI", "voice", "collision"}) {
            ::mkdir((made + sub).c_str(), 0755);
        }
        engine::setLogSink([](const std::string&) {});
        engine::FileUtils::getInstance()->setSearchPaths({made});
        // The sound control reads its switches from the save data: keep that store here too.
        engine::FileUtils::getInstance()->setWritablePath(made);
        engine::KeyValueStore::setDefaultPath(made + "UserDefault.sqlite");
        return made;
    }();
    return path;
}

void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(folder() + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void tables(const std::string& text) {
    for (const char* name :
         {"FolderCSV/Qiu.csv", "FolderCSV/QiuUp.csv", "FolderCSV/QiuDown.csv", "FolderCSV/Point.csv"}) {
        writeFile(name, text);
    }
    BumperQiuCSVData::SharedBubbleDate()->initData();
    UpBumperQiuCSV::SharedUpDate()->initData();
    DownBumperQiuCSV::SharedDownDate()->initData();
    CustomsCSVData::ShareLevelMapData();
    HCSVFile csv(nullptr, ",");
    csv.openFile("FolderCSV/Qiu.csv");
    for (int row = -1; row <= csv.getRowCount(); ++row) {
        for (int column = -1; column <= csv.getColCount(); ++column) {
            csv.findColsData(column, csv.getData(row, column));
        }
    }
    BumperQiuCSVData::SharedBubbleDate()->GetBubbleDateByKey("red");
    UpBumperQiuCSV::SharedUpDate()->GetUpDateByKey("cloud");
    DownBumperQiuCSV::SharedDownDate()->GetDownDateByKey("star");
    BumperQiuCSVData::destroyInstance();
    UpBumperQiuCSV::destroyInstance();
    DownBumperQiuCSV::destroyInstance();
    CustomsCSVData::destroyInstance();
}

void level(const std::string& text) {
    writeFile("EmigratedLeve/Level_1.json", text);
    CustomsJsonData::getInstance()->InitLveleData(1);
    CustomsJsonData::destroyInstance();
}

void configuration(const std::string& text) {
    writeFile("UI/ui_cfg.json", text);
    UiConfigRead* config = UiConfigRead::getInstance();
    config->InitUiConfig("UI/ui_cfg.json");
    config->getGuidPicArray(1);
    config->getHaveGuid(1);
    UiConfigRead::destroyInstance();
}

void sounds(const std::string& text) {
    writeFile("voice/voice.json", text);
    BGMControl* sound = BGMControl::sharedSoundControl();
    sound->playEffect("bomb");
    sound->playEffect("btn");
    sound->upPlayEffect();
    sound->playBackgroundMusic("bgm", true);
    BGMControl::destroyInstance();
}

void shapes(const std::string& text) {
    writeFile("collision/shape.plist", text);
    GB2ShapeCache* cache = GB2ShapeCache::sharedGB2ShapeCache();
    cache->addShapesWithFile("collision/shape.plist");
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&def);
    for (const char* name : {"gem", "1_01", "3_02", "a"}) {
        cache->addFixturesToBody(body, name);
        cache->anchorPointForShape(name);
    }
    world.Step(1.0f / 60.0f, 8, 3);
    GB2ShapeCache::destroyInstance();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    folder();
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 6) {
        case 0:
            tables(text);
            break;
        case 1:
            level(text);
            break;
        case 2:
            configuration(text);
            break;
        case 3:
            sounds(text);
            break;
        case 4:
            shapes(text);
            break;
        default:
            HCSVFile::toInt(UserData::parseStr(text));
            UserData::encryptStr(text, text.size());
            break;
    }
    return 0;
}
