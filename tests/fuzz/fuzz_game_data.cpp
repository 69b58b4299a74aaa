// libFuzzer entry point for the game's data readers: tables, level files, the UI configuration,
// the sound list, shape files and saved values all come from outside the code and must never
// crash or read out of bounds. The first byte chooses the reader (its value modulo 10, see
// LLVMFuzzerTestOneInput), the rest is the file. Each table reader has a byte of its own rather
// than every table reading every input: one parse per input keeps the runs fast, and the fuzzer
// still sends any text to any reader.
//   cmake --build build-fuzz --target fuzz_game_data
//   ./build-fuzz/tests/fuzz/fuzz_game_data -max_total_time=60 tests/fuzz/corpus/fuzz_game_data
// The corpus holds shipped files under Resources/ with that leading byte (see tools/run-fuzzers.sh).
#include <fcntl.h>
#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/KeyValueStore.h"

#include "ScratchFolder.h"

namespace {

// The readers under test load their files from disk, so each input is written to a file first.
std::string folder() {
    static bool made = false;
    const std::string& path = fuzzscratch::folder("fuzz_game_data");
    if (made) {
        return path;
    }
    made = true;
    for (const char* sub : {"FolderCSV", "EmigratedLeve", "UI", "voice", "collision"}) {
        ::mkdir((path + sub).c_str(), 0755);
    }
    engine::setLogSink([](const std::string&) {});
    engine::FileUtils::getInstance()->setSearchPaths({path});
    // The sound control reads its switches from the save data: keep that store here too.
    engine::FileUtils::getInstance()->setWritablePath(path);
    engine::KeyValueStore::setDefaultPath(path + "UserDefault.sqlite");
    return path;
}

// Rewrites the file in place (write, then cut to length) rather than truncating first, which
// would free and reallocate its pages on every input.
void writeFile(const std::string& name, const std::string& bytes) {
    const int fd = ::open((folder() + name).c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0) {
        abort();
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote <= 0) {
            abort();
        }
        done += static_cast<size_t>(wrote);
    }
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
        abort();
    }
    ::close(fd);
}

// What getData must give: the stored cell, or "" outside the table.
void checkCell(const HCSVFile& csv, int row, int column) {
    const std::vector<std::vector<std::string>>& rows = csv.getRows();
    const bool exists =
        row >= 0 && row < csv.getRowCount() && column >= 0 && column < static_cast<int>(rows[row].size());
    const std::string cell = csv.getData(row, column);
    if (exists ? cell != rows[row][column] : !cell.empty()) {
        abort();
    }
}

// Every cell of every row, one step outside each edge of every row, and past the widest row.
// (Cells between a short row's end and the widest row's end all read alike, so one stands for them.)
void readEveryCell(const HCSVFile& csv) {
    for (int row = -1; row <= csv.getRowCount(); ++row) {
        const bool inTable = row >= 0 && row < csv.getRowCount();
        const int columns = inTable ? static_cast<int>(csv.getRows()[row].size()) : 0;
        for (int column = -1; column <= columns; ++column) {
            checkCell(csv, row, column);
        }
        checkCell(csv, row, csv.getColCount());
    }
}

// Searches the edge columns (and one past each edge) for the first row's cell, the last row's
// cell and a value no cell holds (longer than any). A search finds a cell at its own row or
// above. Every search is a plain scan down one column, so the edges stand for all columns and the
// work stays linear in the table.
void findCells(const HCSVFile& csv) {
    const std::vector<std::vector<std::string>>& rows = csv.getRows();
    size_t longest = 0;
    for (const std::vector<std::string>& cells : rows) {
        for (const std::string& cell : cells) {
            longest = std::max(longest, cell.size());
        }
    }
    const std::string absent(longest + 1, 'x');
    const int width = csv.getColCount();
    for (int column : {-1, 0, 1, width - 2, width - 1, width}) {
        for (int row : {0, csv.getRowCount() - 1}) {
            const bool exists = row >= 0 && row < csv.getRowCount() && column >= 0 &&
                                column < static_cast<int>(rows[row].size());
            const int found = csv.findColsData(column, csv.getData(row, column));
            if (exists && (found < 0 || found > row)) {
                abort();
            }
        }
        if (csv.findColsData(column, absent) != -1) {
            abort();
        }
    }
}

void bubbleTable(const std::string& text) {
    writeFile("FolderCSV/Qiu.csv", text);
    BumperQiuCSVData::SharedBubbleDate()->initData();
    BumperQiuCSVData::SharedBubbleDate()->GetBubbleDateByKey("red");
    BumperQiuCSVData::destroyInstance();
}

void upTable(const std::string& text) {
    writeFile("FolderCSV/QiuUp.csv", text);
    UpBumperQiuCSV::SharedUpDate()->initData();
    UpBumperQiuCSV::SharedUpDate()->GetUpDateByKey("cloud");
    UpBumperQiuCSV::destroyInstance();
}

void downTable(const std::string& text) {
    writeFile("FolderCSV/QiuDown.csv", text);
    DownBumperQiuCSV::SharedDownDate()->initData();
    DownBumperQiuCSV::SharedDownDate()->GetDownDateByKey("star");
    DownBumperQiuCSV::destroyInstance();
}

void levelPoints(const std::string& text) {
    writeFile("FolderCSV/Point.csv", text);
    CustomsCSVData::ShareLevelMapData();
    CustomsCSVData::destroyInstance();
}

// The plain reader, cell by cell.
void cells(const std::string& text) {
    writeFile("FolderCSV/cells.csv", text);
    HCSVFile csv(nullptr, ",");
    csv.openFile("FolderCSV/cells.csv");
    readEveryCell(csv);
    findCells(csv);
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
    // The headless audio engine records every request; letting the record grow from input to
    // input would make each run look like a leak to libFuzzer, which then rescans the whole heap.
    engine::AudioEngine::destroyInstance();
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
    switch (data[0] % 10) {
        case 0:
            bubbleTable(text);
            break;
        case 1:
            upTable(text);
            break;
        case 2:
            downTable(text);
            break;
        case 3:
            levelPoints(text);
            break;
        case 4:
            cells(text);
            break;
        case 5:
            level(text);
            break;
        case 6:
            configuration(text);
            break;
        case 7:
            sounds(text);
            break;
        case 8:
            shapes(text);
            break;
        default:
            HCSVFile::toInt(UserData::parseStr(text));
            UserData::encryptStr(text, text.size());
            break;
    }
    return 0;
}
