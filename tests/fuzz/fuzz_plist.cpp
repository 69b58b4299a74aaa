// libFuzzer entry point for the property-list reader: shape files come from outside the code and
// must never crash or read out of bounds, whatever their bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/PlistReader.h"

namespace {

// Walks the whole tree through the public accessors, as the shape loader does.
size_t visit(const engine::PlistValue& value) {
    size_t leaves = value.isLeaf() ? 1 + static_cast<size_t>(value.asInt() != 0) + value.text().size() : 0;
    for (const std::string& key : value.keys()) {
        leaves += visit(value[key]);
    }
    if (value.isArray()) {
        for (size_t i = 0; i <= value.size(); ++i) {  // one past the end on purpose
            leaves += visit(value.at(i));
        }
    }
    return leaves;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    std::string xml(reinterpret_cast<const char*>(data), size);
    engine::PlistValue root = engine::PlistReader::parse(xml);
    volatile size_t sink = visit(root);
    (void)sink;
    return 0;
}
