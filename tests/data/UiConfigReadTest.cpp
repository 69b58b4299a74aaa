/*
 * Feeds JSON text to the shared UiConfigRead and checks the public fields it fills, the tutorial
 * lookup and the count of numbered level files. A test writes a file into the fixture's folder,
 * loads it with InitUiConfig and reads the result from the singleton. Values stay in that instance
 * between loads, so a test either destroys it for a clean start or loads again on purpose to see
 * what is replaced and what is kept. The level count is separate from the JSON fields and is
 * remembered until the instance is destroyed.
 */
#include "data/UiConfigRead.h"

#include <gtest/gtest.h>

#include "DataTestSupport.h"

namespace {

class UiConfigReadTest : public datatest::DataTest {
protected:
    // Overwrites one fixed path and loads it into the current instance without destroying that
    // instance first. A caller that needs untouched fields must call destroyInstance() before this
    // and use the returned pointer afterwards.
    UiConfigRead* load(const std::string& json) {
        write("UI/ui_cfg.json", json);
        UiConfigRead* config = UiConfigRead::getInstance();
        config->InitUiConfig("UI/ui_cfg.json");
        return config;
    }
};

TEST_F(UiConfigReadTest, DebugIsTrueOnlyForTheLiteralTrue) {
    // The number 1 and the string "true" look true but have another JSON type, so both must read
    // as false, as must an absent key.
    const struct {
        const char* json;
        bool debug;
    } cases[] = {{R"({"debug": true})", true},
                 {R"({"debug": false})", false},
                 {R"({"debug": 1})", false},
                 {R"({"debug": "true"})", false},
                 {R"({})", false}};
    for (const auto& c : cases) {
        // A new instance for each case keeps the true from the first one from lingering into the
        // later ones.
        UiConfigRead::destroyInstance();
        EXPECT_EQ(load(c.json)->debug, c.debug) << c.json;
    }
}

TEST_F(UiConfigReadTest, ReadsScalarsObjectsAndLists) {
    // One document covers scalars, nested objects and lists together, so a section read under a
    // wrong key shows up as a default value below.
    UiConfigRead* config = load(R"({
      "initgold": 200, "levelCount": 12,
      "initskill": [{"skillth": 0, "num": 3}, {"skillth": 2, "num": 1}],
      "guid_param": [{"level": 1, "picarray": [{"picname": "p1", "noticestr": "Tap", "fontsize": 30}]}],
      "mainskill": {"first": 0, "second": 1, "three": 2, "fscal": 0.5, "sscal": 0.6, "tscal": 0.7},
      "goalmaps": [{"key": "star", "name": "Star", "picpath": "g.png", "scal": 0.8, "armscal": 0.4,
                    "delay": 0.25, "static": "s", "fly": "f", "collect": "c", "remove": "r", "armpath": "a"}],
      "mainadd5": {"goldnumber": 60, "addbubblenum": 5},
      "scoreparam": [{"socre": 5, "setcolor": true, "colorr": 255, "displaytime": 0.5, "atlaspng": "n.png",
                      "width": 20, "height": 28}],
      "bigscoreparam": [{"socre": 1000, "setcolor": 1}],
      "lavebubbleparam": {"atlaspng": "d.png", "width": 24, "height": 32, "scal": 1.25},
      "lavebubblecolor": [{"num": 5, "colorr": 255, "scalx": 1.1}],
      "buy_notice": [{"skillth": 1, "fontsize": 22, "noticestr": "Fire"}],
      "mainlvparam": {"fontsize": 28, "colorr": 1, "colorg": 2, "colorb": 3, "fonttype": "font.ttf"},
      "ComboFont": [{"th": 1, "width": 40, "heigh": 50, "picpath": "c.png"}],
      "ComboFontParam": [{"num": 2, "armname": "combo", "exchangebone": "bone", "scalx": 1, "scaly": 2,
                          "addstr": "x", "th": 1, "displayname": "m", "persetx": 0.5, "persety": 0.6}],
      "ComboArm": [{"th": 1, "armpath": "combo.ExportJson"}],
      "ComboArmParam": [{"num": 3, "current": true, "armname": "c", "displayname": "d", "persetx": 1, "persety": 2}]
    })");
    EXPECT_EQ(config->initgold, 200);
    EXPECT_EQ(config->levelCount, 12);
    // ASSERT ends the test on a wrong size, because indexing past the end of a vector is
    // undefined.
    ASSERT_EQ(config->initskill.size(), 2u);
    EXPECT_EQ(config->initskill[1].skillth, 2);
    ASSERT_EQ(config->guid_param.size(), 1u);
    ASSERT_EQ(config->guid_param[0].picarray.size(), 1u);
    EXPECT_EQ(config->guid_param[0].picarray[0].noticestr, "Tap");
    EXPECT_EQ(config->guid_param[0].picarray[0].fontsize, 30);
    EXPECT_EQ(config->mainskill.three, 2);
    // Compared with a small tolerance, since 0.6 has no exact binary form and is narrowed to
    // float.
    EXPECT_FLOAT_EQ(config->mainskill.sscal, 0.6f);
    ASSERT_EQ(config->goalmaps.size(), 1u);
    // The JSON key is "static", a C++ keyword, hence the trailing underscore in the field name.
    EXPECT_EQ(config->goalmaps[0].static_, "s");
    EXPECT_EQ(config->goalmaps[0].armpath, "a");
    EXPECT_FLOAT_EQ(config->goalmaps[0].delay, 0.25f);
    EXPECT_EQ(config->mainadd5.goldnumber, 60);
    EXPECT_EQ(config->mainadd5.addbubblenum, 5);
    // The document above has no such key; a successful load sets this to 3 by itself, while it is
    // 0 before any load.
    EXPECT_EQ(config->add3BubbleNum, 3);
    ASSERT_EQ(config->scoreparam.size(), 1u);
    EXPECT_TRUE(config->scoreparam[0].setcolor);
    EXPECT_EQ(config->scoreparam[0].height, 28);
    ASSERT_EQ(config->bigscoreparam.size(), 1u);
    EXPECT_FALSE(config->bigscoreparam[0].setcolor);  // 1 is not true
    EXPECT_FLOAT_EQ(config->lavebubbleparam.scal, 1.25f);
    EXPECT_FLOAT_EQ(config->lavebubblecolor[0].scalx, 1.1f);
    EXPECT_EQ(config->buy_notice[0].noticestr, "Fire");
    EXPECT_EQ(config->mainlvparam.fonttype, "font.ttf");
    EXPECT_EQ(config->mainlvparam.colorb, 3);
    EXPECT_EQ(config->ComboFont[0].heigh, 50);
    EXPECT_EQ(config->ComboFontParam[0].exchangebone, "bone");
    EXPECT_FLOAT_EQ(config->ComboFontParam[0].persety, 0.6f);
    EXPECT_EQ(config->ComboArm[0].armpath, "combo.ExportJson");
    EXPECT_TRUE(config->ComboArmParam[0].current);
}

TEST_F(UiConfigReadTest, OffersFillThreeSlotsAndTruncateQuantities) {
    // The first item has five offers for three slots, the second has one, and the third gives an
    // object where an array is expected.
    UiConfigRead* config = load(R"({"skillitems": [
      {"skillth": 0, "param": [{"beishunumber": 2.9, "goldnumber": 10, "beishustr": "x2"}, {"beishunumber": 2},
                               {"beishunumber": 3}, {"beishunumber": 4}, {"beishunumber": 5}]},
      {"skillth": 1, "param": [{"beishunumber": 1, "picpath": "p.png", "scal": 0.5}]},
      {"skillth": 2, "param": {"beishunumber": 1}}]})");
    ASSERT_EQ(config->skillitems.size(), 3u);
    // 2.9 becomes 2, so the fraction is cut off and not rounded to 3.
    EXPECT_EQ(config->skillitems[0].param[0].beishunumber, 2);
    EXPECT_EQ(config->skillitems[0].param[0].beishustr, "x2");
    EXPECT_EQ(config->skillitems[0].param[2].beishunumber, 3);  // the fourth and fifth are dropped
    EXPECT_EQ(config->skillitems[1].param[0].picpath, "p.png");
    EXPECT_EQ(config->skillitems[1].param[1].beishunumber, 0);  // unfilled slots stay empty
    EXPECT_EQ(config->skillitems[1].param[2].picpath, "");
    // A param of the wrong type does not drop its item: skillth is still read and the slots stay
    // empty.
    EXPECT_EQ(config->skillitems[2].skillth, 2);
    EXPECT_EQ(config->skillitems[2].param[0].beishunumber, 0);
}

TEST_F(UiConfigReadTest, LoadingTwiceDoesNotDuplicateAndBadFilesChangeNothing) {
    UiConfigRead* config =
        load(R"({"initgold": 7, "initskill": [{"skillth": 0, "num": 1}], "goalmaps": [{}]})");
    // The same file again: appending to the old list would give two entries instead of one.
    config->InitUiConfig("UI/ui_cfg.json");
    EXPECT_EQ(config->initskill.size(), 1u);
    // None of these is a complete JSON object. The third breaks off after initgold 9, so a loader
    // that applied values while parsing would leave 9 instead of 7.
    for (const char* bad : {"", "[]", "{\"initgold\": 9", "null"}) {
        write("UI/ui_cfg.json", bad);
        config->InitUiConfig("UI/ui_cfg.json");
        EXPECT_EQ(config->initgold, 7) << bad;
        EXPECT_EQ(config->initskill.size(), 1u) << bad;
    }
    // A file that can't be found counts as a failed load too and keeps the old values.
    config->InitUiConfig("UI/missing.json");
    EXPECT_EQ(config->initgold, 7);
    // A list that is not an array empties its list.
    write("UI/ui_cfg.json", R"({"initskill": {"skillth": 0}, "goalmaps": 3})");
    config->InitUiConfig("UI/ui_cfg.json");
    EXPECT_TRUE(config->initskill.empty());
    EXPECT_TRUE(config->goalmaps.empty());
    // This load succeeds, so the absent initgold falls back to 0; only failed loads keep the
    // earlier 7.
    EXPECT_EQ(config->initgold, 0);
}

TEST_F(UiConfigReadTest, BeforeLoadingEverythingIsEmpty) {
    UiConfigRead* config = UiConfigRead::getInstance();
    config->InitUiConfig("UI/ui_cfg.json");  // missing
    // The built-in 3 comes with a successful load, and this one found no file.
    EXPECT_EQ(config->add3BubbleNum, 0);
    EXPECT_EQ(config->levelCount, 0);
    EXPECT_FALSE(config->getHaveGuid(1));
    // The lookup normally falls back to the first entry; with none at all it must still return
    // something with an empty picture list.
    EXPECT_TRUE(config->getGuidPicArray(1).picarray.empty());
}

TEST_F(UiConfigReadTest, TutorialLookup) {
    UiConfigRead* config = load(R"({"guid_param": [
      {"level": 1, "picarray": [{"picname": "a"}]}, {"level": 3, "picarray": [{"picname": "b"}, {"picname": "c"}]}]})");
    EXPECT_TRUE(config->getHaveGuid(3));
    // Only getHaveGuid reveals that level 2 has no tutorial, since getGuidPicArray(2) still hands
    // back the pictures of level 1. Callers need to ask this first.
    EXPECT_FALSE(config->getHaveGuid(2));
    EXPECT_EQ(config->getGuidPicArray(3).picarray.size(), 2u);
    EXPECT_EQ(config->getGuidPicArray(2).picarray[0].picname, "a");  // none matches: the first
}

TEST_F(UiConfigReadTest, MaxConfigLevelCountsConsecutiveFilesOnce) {
    for (int level = 1; level <= 7; ++level) {
        write("EmigratedLeve/Level_" + std::to_string(level) + ".json", "{}");
    }
    // Leaves a gap at 8, so the count must stop at 7 and not reach 9 or report the eight files
    // present.
    write("EmigratedLeve/Level_9.json", "{}");
    UiConfigRead* config = UiConfigRead::getInstance();
    EXPECT_EQ(config->getMaxConfigLevel(), -1);  // not probed yet
    EXPECT_EQ(config->getMaxConfigLevel("EmigratedLeve/Level_%d.json"), 7);
    // Closing the gap would extend the run to 9. Both calls below still give 7, which shows that
    // the first result is kept even when a pattern is passed again.
    write("EmigratedLeve/Level_8.json", "{}");
    EXPECT_EQ(config->getMaxConfigLevel(), 7);
    EXPECT_EQ(config->getMaxConfigLevel("EmigratedLeve/Level_%d.json"), 7);

    // Destroying the instance discards the remembered 7. The new probe finds no first file and
    // gives 0, which differs from the -1 of an instance that has not probed.
    UiConfigRead::destroyInstance();
    useSearchPaths({folder_ + "nowhere/"});
    EXPECT_EQ(UiConfigRead::getInstance()->getMaxConfigLevel("EmigratedLeve/Level_%d.json"), 0);
}

TEST_F(UiConfigReadTest, MaxConfigLevelWithAPatternWithoutNumberEnds) {
    write("one.json", "{}");
    // Without %d the name is the same for every number, so the file would be found at each step.
    // The probe has to notice this and end at 1 instead of looping on.
    EXPECT_EQ(UiConfigRead::getInstance()->getMaxConfigLevel("one.json"), 1);
}

}  // namespace
