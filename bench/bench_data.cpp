// Cost of the game's data work: the first start (configuration, level count, seeding of the
// save data), loading a level file, the bubble-kind lookup made for every bubble created, and
// the reload of the twelve shape files each board build does.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "bottom/GB2ShapeCache.h"
#include "data/GlobalData.h"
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

// Log output goes to an empty sink, so printing doesn't count towards the timings. The literals
// around BUBBLE_SOURCE_DIR join at compile time, so the search path doesn't depend on the working
// directory.
void useShippedData() {
    engine::setLogSink([](const std::string&) {});
    engine::FileUtils::getInstance()->setSearchPaths({BUBBLE_SOURCE_DIR "/Resources/"});
}

// SQLite can keep a write-ahead log and a shared-memory index beside the database, and leftovers
// would carry state into the next start. A suffix with no file is harmless: unlink fails and the
// result is ignored.
void removeStore(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        ::unlink((path + suffix).c_str());
    }
}

// A fresh install starting: every data singleton created, the save data seeded and flushed.
void BM_FirstStart(benchmark::State& state) {
    useShippedData();
    std::string folder = "/tmp/bench_data-XXXXXX";
    // mkdtemp replaces the six X's in place and needs them at the very end, so the slash is added
    // only afterwards.
    folder = mkdtemp(&folder[0]) ? folder + "/" : "/tmp/";
    const std::string store = folder + "UserDefault.sqlite";
    for (auto _ : state) {
        state.PauseTiming();
        // The store is closed before its files are unlinked, and the path is set before the timed
        // call, which then finds no earlier save data.
        engine::KeyValueStore::destroyInstance();
        removeStore(store);
        engine::KeyValueStore::setDefaultPath(store);
        state.ResumeTiming();
        benchmark::DoNotOptimize(GlobalData::sharedGlobalData());
        state.PauseTiming();
        // Dropping the singletons makes the next pass build them again; otherwise only the first
        // iteration would measure a start.
        GlobalData::destroyInstance();
        BGMControl::destroyInstance();
        UserData::destroyInstance();
        CustomsCSVData::destroyInstance();
        UiConfigRead::destroyInstance();
        state.ResumeTiming();
    }
    engine::KeyValueStore::destroyInstance();
    // The files go first because rmdir removes only an empty directory.
    removeStore(store);
    ::rmdir(folder.c_str());
}
BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond);

void BM_LoadLevel(benchmark::State& state) {
    useShippedData();
    CustomsJsonData* level = CustomsJsonData::getInstance();
    for (auto _ : state) {
        level->InitLveleData(12);
        benchmark::DoNotOptimize(level->bubbleList.data());
    }
    // Counts bubbles, not loads: 10 iterations of a 100-bubble level give 1,000 items. The size is
    // read before the instance is destroyed.
    state.SetItemsProcessed(state.iterations() * level->bubbleList.size());
    CustomsJsonData::destroyInstance();
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMicrosecond);

// Every bubble of a level build looks its kind up; the scan copies each row it passes.
void BM_BubbleKindLookupForLevel(benchmark::State& state) {
    useShippedData();
    BumperQiuCSVData* table = BumperQiuCSVData::SharedBubbleDate();
    // Table and level are both loaded ahead of the loop, so the timing covers lookups alone.
    table->initData();
    CustomsJsonData* level = CustomsJsonData::getInstance();
    level->InitLveleData(12);
    for (auto _ : state) {
        for (const LEVELDATA& bubble : level->bubbleList) {
            benchmark::DoNotOptimize(table->GetBubbleDateByKey(bubble.key));
        }
    }
    state.SetItemsProcessed(state.iterations() * level->bubbleList.size());
    CustomsJsonData::destroyInstance();
    BumperQiuCSVData::destroyInstance();
}
BENCHMARK(BM_BubbleKindLookupForLevel)->Unit(benchmark::kMicrosecond);

void BM_ReloadShapes(benchmark::State& state) {
    useShippedData();
    const char* files[] = {"collision/bubble.plist", "collision/gem.plist",  "collision/1_01.plist",
                           "collision/2_01.plist",   "collision/3_01.plist", "collision/1_03.plist",
                           "collision/1_04.plist",   "collision/2_03.plist", "collision/2_04.plist",
                           "collision/1_02.plist",   "collision/2_02.plist", "collision/3_02.plist"};
    GB2ShapeCache* cache = GB2ShapeCache::sharedGB2ShapeCache();
    for (auto _ : state) {
        // Emptying the cache is part of the timed reload, and keeps later passes from adding the
        // twelve files on top of the previous ones.
        cache->reset();
        for (const char* file : files) {
            cache->addShapesWithFile(file);
        }
    }
    GB2ShapeCache::destroyInstance();
}
BENCHMARK(BM_ReloadShapes)->Unit(benchmark::kMicrosecond);

void BM_ParseBubbleTable(benchmark::State& state) {
    useShippedData();
    // The text is read once up front, leaving file access out of the parse time and giving the
    // byte count below.
    std::string text = engine::FileUtils::getInstance()->getStringFromFile("FolderCSV/Qiu.csv");
    HCSVFile csv(nullptr, ",");
    for (auto _ : state) {
        csv.parseText(text);
        benchmark::DoNotOptimize(csv.getRowCount());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ParseBubbleTable);

}  // namespace

BENCHMARK_MAIN();
