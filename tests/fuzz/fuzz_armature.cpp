// libFuzzer entry point for armature files: animation files come from outside the code and must
// never crash, whatever their bytes. A file that reads is also registered, and every armature
// of it is built and every movement played for a few frames of odd lengths.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/ArmatureFileParser.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"

#include "JsonMutator.h"

// Changes the file as one armature file differs from another, not byte by byte (see JsonMutator.h).
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    return fuzzjson::mutate(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::ArmatureFileData file;
    std::string error;
    if (!engine::ArmatureFileParser::parse(text, file, error))
        return 0;
    engine::ArmatureDataManager* registry = engine::ArmatureDataManager::getInstance();
    registry->addArmatureFileFromText(text, "", "fuzz.ExportJson");
    for (const engine::ArmatureData& armatureData : file.armatures) {
        engine::Armature* armature = engine::Armature::create(armatureData.name);
        for (const engine::MovementData& movement : armatureData.movements) {
            armature->getAnimation()->play(movement.name, 2);
            for (float dt : {0.0f, 1.0f / 60, 0.5f, 1e4f})
                armature->update(dt);
        }
    }
    engine::AutoreleasePool::getInstance()->clear();
    registry->removeAll();
    return 0;
}
