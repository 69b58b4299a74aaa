// Cost of saving: the game writes a handful of keys and flushes after every encoded write, and
// the first run seeds a few hundred level keys in a row.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace {

std::string makeFolder() {
    std::string pattern = "/tmp/bench_store-XXXXXX";
    return mkdtemp(&pattern[0]) ? pattern + "/" : "/tmp/";
}

void removeStore(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        ::unlink((path + suffix).c_str());
    }
    ::rmdir(path.substr(0, path.rfind('/')).c_str());
}

// 1000 changed keys written by one flush (one transaction).
void BM_ThousandSetsThenFlush(benchmark::State& state) {
    std::string path = makeFolder() + "store.sqlite";
    auto owned = std::make_unique<engine::KeyValueStore>(path);
    engine::KeyValueStore& store = *owned;
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int key = 0; key < 1000; ++key) {
            store.setStringForKey("LEVEL_SCORE_" + std::to_string(key), std::to_string(round * 1000 + key));
        }
        benchmark::DoNotOptimize(store.flush());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    owned.reset();
    removeStore(path);
}
BENCHMARK(BM_ThousandSetsThenFlush)->Unit(benchmark::kMillisecond);

// One key and a flush: the pattern of every encoded progress write.
void BM_SingleSetThenFlush(benchmark::State& state) {
    std::string path = makeFolder() + "store.sqlite";
    auto owned = std::make_unique<engine::KeyValueStore>(path);
    engine::KeyValueStore& store = *owned;
    int gold = 0;
    for (auto _ : state) {
        store.setIntegerForKey("USER_GOLD", ++gold);
        benchmark::DoNotOptimize(store.flush());
    }
    owned.reset();
    removeStore(path);
}
BENCHMARK(BM_SingleSetThenFlush)->Unit(benchmark::kMicrosecond);

// Reads come from memory.
void BM_Read(benchmark::State& state) {
    std::string path = makeFolder() + "store.sqlite";
    auto owned = std::make_unique<engine::KeyValueStore>(path);
    engine::KeyValueStore& store = *owned;
    store.setIntegerForKey("UNLOCK_LEVEL", 12);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.getIntegerForKey("UNLOCK_LEVEL"));
    }
    owned.reset();
    removeStore(path);
}
BENCHMARK(BM_Read);

// Opening a store of 1000 keys (integrity check included): start-up cost.
void BM_OpenThousandKeys(benchmark::State& state) {
    std::string path = makeFolder() + "store.sqlite";
    {
        engine::KeyValueStore store(path);
        for (int key = 0; key < 1000; ++key) {
            store.setIntegerForKey("LEVEL_STAR_" + std::to_string(key), key % 4);
        }
    }
    for (auto _ : state) {
        engine::KeyValueStore store(path);
        benchmark::DoNotOptimize(store.hasKey("LEVEL_STAR_1"));
    }
    removeStore(path);
}
BENCHMARK(BM_OpenThousandKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
