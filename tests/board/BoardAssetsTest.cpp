// The board names pictures, shape files, armatures and movements by text: every one of them
// must be in the shipped data or among the files the build generates.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/BoardTestSupport.h"
#include "board/Shoot.h"
#include "engine/armature/ArmatureData.h"
#include "engine/storage/FileUtils.h"

namespace {

class BoardAssetsTest : public datatest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // A name passes when either directory has the file, so the tests do not tell shipped files
        // from generated ones.
        useSearchPaths({datatest::shippedDir(), BUBBLE_GENERATED_DIR "/"});
        BumperQiuCSVData::SharedBubbleDate()->initData();
        UpBumperQiuCSV::SharedUpDate()->initData();
    }

    // Registers an animation file and reports whether the armature then has every movement.
    void expectMovements(const std::string& file, const std::string& armature,
                         const std::vector<std::string>& movements) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller goes
        // on to its next armature.
        ASSERT_TRUE(engine::FileUtils::getInstance()->isFileExist(file)) << file;
        engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
        auto data = engine::ArmatureDataManager::getInstance()->getArmatureData(armature);
        // Must stop here on null, since the loop below dereferences data. The loop itself uses
        // EXPECT, so one run lists every movement that is lacking.
        ASSERT_NE(data, nullptr) << armature << " in " << file;
        for (const std::string& movement : movements) {
            EXPECT_NE(data->findMovement(movement), nullptr) << movement << " of " << armature;
        }
    }
};

TEST_F(BoardAssetsTest, PicturesAndShapeFilesTheBoardNamesExist) {
    const char* files[] = {
        "MasterMap/top.png",    "MasterMap/transmit1.png", "Ray/vfx_hong.png",     "collision/bubble.plist",
        "collision/gem.plist",  "collision/1_01.plist",    "collision/2_01.plist", "collision/3_01.plist",
        "collision/1_03.plist", "collision/1_04.plist",    "collision/2_03.plist", "collision/2_04.plist",
        "collision/1_02.plist", "collision/2_02.plist",    "collision/3_02.plist",
    };
    for (const char* file : files) {
        EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(file)) << file;
    }
    // Existence alone does not show what the file defines. Loading it and asking for "gem" also
    // ties the shape's name to the file.
    GB2ShapeCache::sharedGB2ShapeCache()->addShapesWithFile("collision/gem.plist");
    EXPECT_TRUE(GB2ShapeCache::sharedGB2ShapeCache()->hasShape("gem"));
}

TEST_F(BoardAssetsTest, EveryBubbleKindHasItsArmatureAndMovements) {
    for (const BUBBLE_DATA& row : BumperQiuCSVData::SharedBubbleDate()->GetBubbleDate()) {
        std::vector<std::pair<std::string, std::string>> armatures;  // (file, armature)
        // A positive count means numbered variants starting at 1: a count of 3 yields three pairs,
        // for n = 1, 2 and 3. Otherwise the row's file and armature names are used as they stand.
        if (row.armFileNum > 0) {
            for (int n = 1; n <= row.armFileNum; ++n) {
                // The file text passes through the formatter twice with the same n, the second
                // time on the first result, while the armature name passes through once.
                const std::string once = Shoot::formatArmatureName(row.armFile, n);
                armatures.emplace_back(Shoot::formatArmatureName(once, n),
                                       Shoot::formatArmatureName(row.armName, n));
            }
        } else {
            armatures.emplace_back(row.armFile, row.armName);
        }
        for (const auto& [file, name] : armatures) {
            // Movement names start with the full armature name, number included, so each variant
            // is checked for its own set.
            std::vector<std::string> movements = {name + "_Static", name + "_Remove"};
            if (row.funcType == kFunctionNormal) {
                // A ready bubble's kind: it rounds, flies and arrives as the next bubble.
                movements.insert(movements.end(), {name + "_Round", name + "_Moving", name + "_Add"});
            }
            // These four have a fixed prefix instead of the armature's name, and come on top of
            // the _Static and _Remove already listed.
            if (row.key == "hole") {
                movements.insert(movements.end(),
                                 {"heidong_Hit", "heidong_Static01", "heidong_Hit01", "heidong_Static02"});
            }
            expectMovements(file, name, movements);
            // The picture is also looked up by the finished armature name, so each numbered
            // variant of a normal kind needs its own file in Ray.
            if (row.funcType == kFunctionNormal) {
                EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist("Ray/" + name + ".png")) << name;
            }
        }
    }
}

TEST_F(BoardAssetsTest, PropsAndCoversHaveTheirArmatures) {
    for (const char* prop : {"vfx_fireball", "vfx_zhadan", "vfx_caiqiu"}) {
        const std::string name = prop;
        // Folder, file and armature share one name: vfx_fireball is read from
        // vfx_effect/vfx_fireball/vfx_fireball.ExportJson.
        expectMovements("vfx_effect/" + name + "/" + name + ".ExportJson", name,
                        {name + "_Round", name + "_Moving", name + "_Remove", name + "_Static"});
    }
    const Up_Ddata cover = UpBumperQiuCSV::SharedUpDate()->GetUpDateByKey("cloud");
    // File and armature come from the "cloud" row but the movement is spelled out here, so
    // pointing the row at another armature means changing this name too.
    expectMovements(cover.armFile, cover.armName, {"vfx_yunduo_Remove"});
}

}  // namespace
