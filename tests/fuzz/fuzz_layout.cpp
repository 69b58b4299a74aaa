// libFuzzer entry point for the layout reader: layout files are data from outside the code and
// must never crash the game, whatever their bytes. Each input is built into a widget tree, put on
// the stage, touched, and its actions are played for a few frames.
//   ./build-fuzz/tests/fuzz/fuzz_layout -max_total_time=60 -dict=tests/fuzz/layout.dict CORPUS_DIR
// (seeds in tests/fuzz/corpus/fuzz_layout/). Debian's RapidJSON 1.1.0 does null-pointer
// arithmetic in internal/stack.h, a known fault of that release; sanitizer-ignorelist.txt excuses
// exactly that, so any other undefined behaviour still stops the run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"

#include "JsonMutator.h"

// Changes the file as one layout differs from another, not byte by byte (see JsonMutator.h).
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    return fuzzjson::mutate(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    using namespace engine;
    std::string json(reinterpret_cast<const char*>(data), size);
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop(0);
    TouchGroup* group = TouchGroup::create();
    group->addWidget(GUIReader::getInstance()->widgetFromJsonString(json, "UI/Fuzz_UI.ExportJson"));
    scene->addChild(group);
    for (const char* name : {"Add", "Remove", "star", "on"})
        ActionManagerEx::getInstance()->playActionByName("Fuzz_UI.ExportJson", name, [] {});
    TouchDispatcher* touches = director->getTouchDispatcher();
    touches->touchBegan(0, Vec2(360, 640));
    touches->touchMoved(0, Vec2(300, 600));
    touches->touchEnded(0, Vec2(300, 600));
    for (int frame = 0; frame < 4; ++frame)
        director->mainLoop(0.25f);
    ActionManagerEx::destroyInstance();
    Director::destroyInstance();
    LabelTTF::closeFonts();
    return 0;
}
