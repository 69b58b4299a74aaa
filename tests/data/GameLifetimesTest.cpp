// The engine's one teardown ends the game's singletons too: after the scenes and the application,
// before the services they save, play and read through.
#include "data/GameLifetimes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "engine/core/EngineLifetimes.h"

namespace {

class GameLifetimesTest : public datatest::DataTest {
protected:
    // Empties both observers before the base class tears down, since DataTest::TearDown destroys
    // the singletons once more. The test's lambdas hold a reference to its local vector, which is
    // gone by then, so calling them would write to dead memory.
    void TearDown() override {
        GameLifetimes::setTeardownObserver({});
        engine::EngineLifetimes::setTeardownObserver({});
        DataTest::TearDown();
    }
};

TEST_F(GameLifetimesTest, TheEngineTeardownEndsTheGameBetweenTheApplicationAndTheServices) {
    // Any level other than 1 would do. The last check expects 1, so a UserData that outlived the
    // teardown would still show 9 and fail it.
    UserData::sharedUserData()->currentLevel = 9;
    std::vector<std::string> ended;
    // Both observers append to one vector, so the order between game and engine entries is
    // recorded too. The prefix "game " tells the two sources apart.
    GameLifetimes::setTeardownObserver(
        [&ended](const char* name) { ended.push_back("game " + std::string(name)); });
    engine::EngineLifetimes::setTeardownObserver([&ended](const char* name) { ended.push_back(name); });

    engine::EngineLifetimes::destroyAll();

    const std::vector<std::string> expected = {"Director",
                                               "HostApplication",
                                               "game CustomsJsonData",
                                               "game GB2ShapeCache",
                                               "game UpBumperQiuCSV",
                                               "game BGMControl",
                                               "game UserData",
                                               "game GlobalData",
                                               "game DownBumperQiuCSV",
                                               "game BumperQiuCSVData",
                                               "game HCSVFile",
                                               "game CustomsCSVData",
                                               "game UiConfigRead",
                                               "ProgramSingletons",
                                               "ActionManagerEx"};
    // Guards the range below, where begin() + expected.size() must not pass the end. Names after
    // the fifteenth are allowed and not compared.
    ASSERT_GE(ended.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(ended.begin(), ended.begin() + expected.size()), expected);
    EXPECT_EQ(UserData::sharedUserData()->currentLevel, 1);  // a new one
}

}  // namespace
