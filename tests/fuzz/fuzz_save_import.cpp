// libFuzzer entry point for the save import (`bubble --import-save FILE`, and the save in a replay's
// header): any bytes are imported or refused with the save left as it was, never a crash, and a
// save that was imported exports to a file that imports back to the same save. The store is an
// SQLite database in memory, kept from one input to the next as a player's save is.
//   ./build-fuzz/tests/fuzz/fuzz_save_import -max_total_time=60 -dict=tests/fuzz/save_import.dict CORPUS_DIR
// (seeds in tests/fuzz/corpus/fuzz_save_import/: exports of real saves).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/KeyValueStoreTransfer.h"

using engine::KeyValueStoreTransfer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::KeyValueStore* store = [] {
        engine::setLogSink([](const std::string&) {});
        return new engine::KeyValueStore(":memory:");
    }();
    const std::string json(reinterpret_cast<const char*>(data), size);
    const std::string before = KeyValueStoreTransfer::exportJson(*store);
    std::string error;
    const KeyValueStoreTransfer::Result checked = KeyValueStoreTransfer::checkJson(json, error);
    const KeyValueStoreTransfer::Result result = KeyValueStoreTransfer::importJson(*store, json, error);
    if (result != checked)
        std::abort();  // the check and the import must agree on every text
    if (result != KeyValueStoreTransfer::Result::Done) {
        if (KeyValueStoreTransfer::exportJson(*store) != before || error.empty())
            std::abort();  // a refused file changes nothing and says why
        return 0;
    }
    const std::string exported = KeyValueStoreTransfer::exportJson(*store);
    if (KeyValueStoreTransfer::importJson(*store, exported, error) != KeyValueStoreTransfer::Result::Done ||
        KeyValueStoreTransfer::exportJson(*store) != exported)
        std::abort();  // an export is always a file the import takes back unchanged
    return 0;
}
