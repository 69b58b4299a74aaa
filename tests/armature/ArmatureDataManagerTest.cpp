/*
 * Checks how armature files get into the registry and what armatures made from it look like. One
 * fixture registers a real file by path, with pictures written to a temporary folder and found
 * through the search paths; the other tests register JSON text or small files of their own.
 * Armature::create() then looks the name up and builds bones, displays and animation from the
 * registered data. Failures are judged by the return value, by what the registry holds afterwards
 * and by the number of log lines.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "ArmatureTestSupport.h"
#include "engine/scene/Sprite.h"
#include "storage/TempFolder.h"

using namespace engine;
using armaturetest::ArmatureTest;

namespace {

// A printf format: the armature's name goes in twice, the second time as the prefix of its
// movement's name.
const char* kOneArmature = R"({"armatures": [{"name": "%s", "bones": [{"name": "b"}],
    "movements": [{"name": "%s_Static", "duration": 4, "loop": true}]}]})";

// snprintf cuts off what does not fit into 512 bytes, which would leave broken JSON, so the name
// must be short. It is not escaped either, so it must hold no quotes or backslashes.
std::string oneArmature(const std::string& name) {
    char text[512];
    std::snprintf(text, sizeof text, kOneArmature, name.c_str(), name.c_str());
    return text;
}

}  // namespace

// The example file registered the way the game does it: by path through the search paths, with
// one picture beside the file and one in a shared picture folder.
class ArmatureFileTest : public ArmatureTest {
protected:
    // The example file lies under kFixtures and the pictures under the temporary folder, so both
    // roots must be searched. The two pictures differ in size, 65 by 64 and 12 by 10, which lets
    // the tests tell which file was loaded.
    void SetUp() override {
        ArmatureTest::SetUp();
        pictures = testsupport::makeTempFolder();
        ::mkdir((pictures + "vfx_demo").c_str(), 0755);
        ::mkdir((pictures + "Ray").c_str(), 0755);
        writePng(pictures + "vfx_demo/ball.png", 65, 64);
        writePng(pictures + "Ray/vfx_hong.png", 12, 10);
        FileUtils::getInstance()->setSearchPaths({armaturetest::kFixtures, pictures});
    }
    std::string pictures;
};

TEST_F(ArmatureFileTest, RegistersEveryArmatureOfAFileAndLoadsItsPictures) {
    ASSERT_TRUE(registry()->addArmatureFileInfo("vfx_demo/vfx_demo.ExportJson"));
    EXPECT_EQ(registry()->getArmatureCount(), 2u);
    EXPECT_TRUE(registry()->isFileRegistered("vfx_demo/vfx_demo.ExportJson"));

    Armature* demo = Armature::create("vfx_demo");
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->getName(), "vfx_demo");
    ASSERT_EQ(demo->getBoneCount(), 2u);
    auto* ball = dynamic_cast<Sprite*>(demo->getBone("body")->getDisplayRenderNode());
    ASSERT_NE(ball, nullptr) << "picture beside the file";
    EXPECT_EQ(ball->getContentSize(), Size(65, 64));
    EXPECT_EQ(demo->getBone("body")->getContentSize(), Size(65, 64));
    auto* shine = dynamic_cast<Sprite*>(demo->getBone("shine")->getDisplayRenderNode());
    ASSERT_NE(shine, nullptr) << "picture in the shared folder";
    EXPECT_EQ(shine->getContentSize(), Size(12, 10));
    // The anchor comes from the file's picture entry and must reach the sprite that shows the
    // picture.
    EXPECT_EQ(shine->getAnchorPoint(), Vec2(0, 0));
    EXPECT_TRUE(demo->getAnimation()->hasMovement("vfx_demo_Remove"));
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(logLines.empty()) << logLines.front();
}

TEST_F(ArmatureFileTest, RegisteringAPathAgainDoesNotReadItAgain) {
    // Copy the file so that it can be changed between the two registrations.
    std::string copy = pictures + "vfx_demo/copy.ExportJson";
    testsupport::writeFile(copy,
                           testsupport::readFile(armaturetest::kFixtures + "/vfx_demo/vfx_demo.ExportJson"));
    ASSERT_TRUE(registry()->addArmatureFileInfo(copy));
    // The path stays the same while the content changes to a single armature "other". A second
    // read would therefore add that name and raise the count from 2 to 3.
    testsupport::writeFile(copy, oneArmature("other"));
    EXPECT_TRUE(registry()->addArmatureFileInfo(copy));
    EXPECT_EQ(registry()->getArmatureCount(), 2u);
    EXPECT_EQ(registry()->getArmatureData("other"), nullptr);
    // Pictures are found beside the file also when the file is named by an absolute path.
    EXPECT_NE(Armature::create("vfx_demo")->getBone("body")->getDisplayRenderNode(), nullptr);
}

TEST_F(ArmatureFileTest, AMissingPictureShowsNothingAndIsReportedOnce) {
    ::remove((pictures + "Ray/vfx_hong.png").c_str());
    // Registration succeeds without the picture: a missing image costs one display, not the whole
    // file.
    ASSERT_TRUE(registry()->addArmatureFileInfo("vfx_demo/vfx_demo.ExportJson"));
    // Three armatures from the same data each meet the missing picture, yet the log must hold one
    // line for it. The display index stays 0, so the slot counts as chosen even though it has no
    // node and no size.
    for (int i = 0; i < 3; ++i) {
        Armature* demo = Armature::create("vfx_demo");
        Bone* shine = demo->getBone("shine");
        EXPECT_EQ(shine->getDisplayRenderNode(), nullptr);
        EXPECT_EQ(shine->getContentSize(), Size());
        EXPECT_EQ(shine->getDisplayIndex(), 0);
        EXPECT_NE(demo->getBone("body")->getDisplayRenderNode(), nullptr);
    }
    EXPECT_EQ(countLogLines("Ray/vfx_hong.png"), 1u);
}

TEST_F(ArmatureTest, MissingOrMalformedFilesRegisterNothing) {
    FileUtils::getInstance()->setSearchPaths({testsupport::makeTempFolder()});
    const std::string folder = FileUtils::getInstance()->getSearchPaths()[0];
    // The first entry is a valid armature and the second is a number, so the fault is found only
    // after something good has been read. That is what the count of 0 below depends on.
    testsupport::writeFile(folder + "broken.ExportJson", "{\"armatures\": [{\"name\": \"x\"}, 7]}");
    testsupport::writeFile(folder + "empty.ExportJson", "");

    EXPECT_FALSE(registry()->addArmatureFileInfo("missing.ExportJson"));
    EXPECT_EQ(countLogLines("\"missing.ExportJson\" not found"), 1u);
    EXPECT_FALSE(registry()->addArmatureFileInfo("broken.ExportJson"));
    EXPECT_FALSE(registry()->addArmatureFileInfo("empty.ExportJson"));
    EXPECT_FALSE(registry()->addArmatureFileInfo(""));
    // Two, for the broken and the empty file. The path that does not exist is reported as not
    // found instead, and the empty path adds no line of this kind.
    EXPECT_EQ(countLogLines("malformed"), 2u);
    EXPECT_EQ(countLogLines("armature 1: must be an object"), 1u);
    EXPECT_EQ(registry()->getArmatureCount(), 0u) << "the good armature of a broken file is not kept either";
    EXPECT_FALSE(registry()->isFileRegistered("broken.ExportJson"));
}

// A name clash does not fail the second file: "vfx_b" is added, while "vfx_a" keeps the data of
// the first file, recognised by its one movement, since the second file's version has none.
TEST_F(ArmatureTest, TheFirstFileToNameAnArmatureKeepsIt) {
    ASSERT_TRUE(registerText(oneArmature("vfx_a"), "first.ExportJson"));
    ASSERT_TRUE(
        registerText(R"({"armatures": [{"name": "vfx_a"}, {"name": "vfx_b"}]})", "second.ExportJson"));
    EXPECT_EQ(registry()->getArmatureCount(), 2u);
    EXPECT_EQ(registry()->getArmatureData("vfx_a")->movements.size(), 1u);
    EXPECT_EQ(countLogLines("\"vfx_a\" of \"second.ExportJson\" is already registered"), 1u);

    // Forgetting the second file takes only what it added.
    registry()->removeArmatureFileInfo("second.ExportJson");
    // "vfx_a" was named by both files but belongs to the first, so removing the second must leave
    // it alone.
    EXPECT_NE(registry()->getArmatureData("vfx_a"), nullptr);
    EXPECT_EQ(registry()->getArmatureData("vfx_b"), nullptr);
}

TEST_F(ArmatureTest, ArmaturesOutliveTheRegistryEntriesTheyWereMadeFrom) {
    ASSERT_TRUE(registerText(oneArmature("vfx_a")));
    Armature* armature = Armature::create("vfx_a");
    // The armature must keep its own hold on the data, since playing a movement by name and
    // finding a bone still need it after the registry is empty.
    registry()->removeAll();
    EXPECT_EQ(registry()->getArmatureCount(), 0u);
    armature->getAnimation()->play("vfx_a_Static");
    armature->update(1.0f / 60);
    EXPECT_TRUE(armature->getAnimation()->isPlaying());
    EXPECT_NE(armature->getBone("b"), nullptr);
}

TEST_F(ArmatureTest, AnUnknownArmatureIsEmptyAndIgnoresEverything) {
    std::vector<std::string> events;
    // Two rounds, because an unknown name is logged the first time and not again. create() still
    // returns an object, so game code can go on without a null check, and calls on it have no
    // effect.
    for (int i = 0; i < 2; ++i) {
        Armature* armature = Armature::create("vfx_nothing");
        ASSERT_NE(armature, nullptr);
        EXPECT_EQ(armature->getName(), "vfx_nothing");
        EXPECT_EQ(armature->getBoneCount(), 0u);
        EXPECT_EQ(armature->getBone("b"), nullptr);
        ArmatureAnimation* animation = armature->getAnimation();
        ASSERT_NE(animation, nullptr);
        animation->setMovementEventCallFunc(
            [&](Armature*, MovementEventType, const std::string& id) { events.push_back(id); });
        animation->play("vfx_nothing_Static");
        animation->playWithIndex(0);
        armature->update(1);
        EXPECT_FALSE(animation->isPlaying());
        EXPECT_EQ(animation->getCurrentMovementID(), "");
        EXPECT_FALSE(animation->hasMovement("vfx_nothing_Static"));
    }
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(countLogLines("unknown armature \"vfx_nothing\""), 1u);
    // The empty name (a missing table row) is expected and not worth a line.
    Armature::create("");
    // Still the one line from the unknown name above, so the empty name added none.
    EXPECT_EQ(logLines.size(), 1u);
}
