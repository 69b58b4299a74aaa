/*
 * Checks the text format of armature files in both directions, and the easing curves that the
 * format refers to by name. Valid text is parsed into records whose fields are compared; faulty
 * text must be refused with a message that names the place and must leave the result empty.
 * Records written by the writer are parsed again and must equal what went in, so a field that only
 * one side knows about shows up as a difference. The helpers build the input: one reads the
 * example file, the other wraps track text in a minimal armature.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ArmatureTestSupport.h"
#include "engine/armature/ArmatureEasing.h"
#include "engine/armature/ArmatureFileParser.h"
#include "engine/armature/ArmatureFileWriter.h"
#include "storage/TempFolder.h"

using namespace engine;

namespace {

// Uses EXPECT because the ASSERT macros return without a value and cannot be used in a function
// that returns one. A caller that indexes into the result should check sizes first, since the test
// goes on after a failure.
ArmatureFileData parseOrFail(const std::string& text) {
    ArmatureFileData data;
    std::string error;
    EXPECT_TRUE(ArmatureFileParser::parse(text, data, error)) << error;
    return data;
}

std::string fixtureText() {
    return testsupport::readFile(armaturetest::kFixtures + "/vfx_demo/vfx_demo.ExportJson");
}

// One armature "a" with bones "root" and "child" (child of root, two displays) and movement "m"
// of 10 frames; `tracks` is spliced into the movement.
std::string fileWithTracks(const std::string& tracks) {
    // The movement's 10 frames and the child's two displays set the limits that the error cases
    // rely on: key frames from 0 to 10 and display indexes from -1 to 1. The root's x of 5 differs
    // from the default, so a value taken from the setup pose can be recognised.
    return R"({"pictures": {"p": {"path": "p.png"}},
      "armatures": [{"name": "a",
        "bones": [{"name": "root", "x": 5},
                  {"name": "child", "parent": "root", "displays": [{"picture": "p"}, {"empty": true}]}],
        "movements": [{"name": "m", "duration": 10, "tracks": [)" +
           tracks + "]}]}]}";
}

}  // namespace

TEST(ArmatureFileParserTest, ReadsTheExampleFile) {
    ArmatureFileData file = parseOrFail(fixtureText());
    ASSERT_EQ(file.armatures.size(), 2u);
    EXPECT_EQ(file.frameRate, 60);
    const ArmatureData& demo = file.armatures[0];
    EXPECT_EQ(demo.name, "vfx_demo");
    ASSERT_EQ(demo.bones.size(), 2u);
    // The file names the parent by text; the parser turns it into the parent's position in the
    // bone list, here 0 for the first bone.
    EXPECT_EQ(demo.bones[1].parentIndex, 0);
    EXPECT_EQ(demo.bones[1].setup.x, 8);
    EXPECT_EQ(demo.bones[1].setup.opacity, 0);
    EXPECT_EQ(demo.bones[1].displays[1].type, DisplayData::Type::Empty);
    EXPECT_EQ(demo.pictures.at("shine").anchor, Vec2(0, 0));
    EXPECT_EQ(demo.pictures.size(), 2u);  // only what the armature uses
    const MovementData* remove = demo.findMovement("vfx_demo_Remove");
    ASSERT_NE(remove, nullptr);
    EXPECT_FALSE(remove->loop);
    EXPECT_EQ(remove->duration, 18);
    EXPECT_EQ(remove->tracks[0].keys[1].event, "pop");
    EXPECT_EQ(remove->tracks[0].keys[1].easing, Easing::QuadOut);
    EXPECT_EQ(file.armatures[1].movements[0].blendFrames, 4);
    // This armature uses no picture, so its own table is empty although the file as a whole has
    // pictures.
    EXPECT_EQ(file.armatures[1].pictures.size(), 0u);
}

// The files leave out values that do not change, so the parser fills in a full pose for each key.
// The root's y runs 3, 3, 7: given, carried, given; its rotation of 90 is carried from frame 4 to
// frame 10.
TEST(ArmatureFileParserTest, KeysCarryLeftOutValuesForwardFromTheKeyBefore) {
    ArmatureFileData file = parseOrFail(fileWithTracks(R"(
        {"bone": "root", "keys": [{"frame": 0, "y": 3}, {"frame": 4, "rotation": 90}, {"frame": 10, "y": 7}]},
        {"bone": "child", "keys": [{"frame": 2, "display": 1}, {"frame": 6}]})"));
    const MovementData& movement = file.armatures[0].movements[0];
    const std::vector<KeyFrame>& root = movement.tracks[0].keys;
    // The first key starts from the setup pose (x 5), later keys from the key before.
    EXPECT_EQ(root[0].pose.x, 5);
    EXPECT_EQ(root[0].pose.y, 3);
    EXPECT_EQ(root[1].pose.y, 3);
    EXPECT_EQ(root[1].pose.rotation, 90);
    EXPECT_EQ(root[2].pose.rotation, 90);
    EXPECT_EQ(root[2].pose.y, 7);
    // "display" is not carried: a key without it leaves the display alone.
    EXPECT_TRUE(movement.tracks[1].keys[0].changesDisplay);
    EXPECT_FALSE(movement.tracks[1].keys[1].changesDisplay);
}

// Each row has one fault in an otherwise acceptable file, and the expected text is only a part of
// the message. A row with a second fault could pass or fail on the wrong check, so new rows should
// keep to one.
TEST(ArmatureFileParserTest, RejectsFaultyFilesWithAMessageThatSaysWhere) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // Some limits depend on the input. A key must come after the one before it, so after frame 5
    // the allowed range is 6 to 10, and a repeated frame is refused like a step back. A display
    // index may go up to the number of displays less one, and -1 is accepted as well: one display
    // gives -1 to 0, two give -1 to 1. The value 1e300 is valid JSON and fits a double but not a
    // float.
    const Case cases[] = {
        {"not JSON", "{\"armatures\": [", "not valid JSON"},
        {"not an object", "[1, 2]", "must hold a JSON object"},
        {"no armatures", "{\"version\": 1}", "\"armatures\" must be a non-empty array"},
        {"newer version", R"({"version": 2, "armatures": [{"name": "a"}]})", "\"version\""},
        {"bad frame rate", R"({"frameRate": 0, "armatures": [{"name": "a"}]})",
         "\"frameRate\" must be above 0"},
        {"armature without name", R"({"armatures": [{"bones": []}]})", "armature 0: \"name\" is missing"},
        {"armature twice", R"({"armatures": [{"name": "a"}, {"name": "a"}]})",
         "armature \"a\": is listed twice"},
        {"bone twice", R"({"armatures": [{"name": "a", "bones": [{"name": "b"}, {"name": "b"}]}]})",
         "bone \"b\": is listed twice"},
        {"parent after child",
         R"({"armatures": [{"name": "a", "bones": [{"name": "c", "parent": "p"}, {"name": "p"}]}]})",
         "parent \"p\" must be a bone listed before it"},
        {"unknown picture",
         R"({"armatures": [{"name": "a", "bones": [{"name": "b", "displays": [{"picture": "x"}]}]}]})",
         "display 0: unknown picture \"x\""},
        {"display of no kind",
         R"({"armatures": [{"name": "a", "bones": [{"name": "b", "displays": [{}]}]}]})",
         "needs either \"picture\""},
        {"setup display out of range",
         R"({"armatures": [{"name": "a", "bones": [{"name": "b", "display": 1, "displays": [{"empty": true}]}]}]})",
         "\"display\" must be a whole number from -1 to 0"},
        {"picture without path", R"({"pictures": {"p": {}}, "armatures": [{"name": "a"}]})",
         "picture \"p\": \"path\" is missing"},
        {"bad colour", R"({"armatures": [{"name": "a", "bones": [{"name": "b", "color": [1, 2]}]}]})",
         "\"color\" must be [red, green, blue]"},
        {"opacity too high", R"({"armatures": [{"name": "a", "bones": [{"name": "b", "opacity": 300}]}]})",
         "\"opacity\" must be from 0 to 255"},
        {"movement without duration", R"({"armatures": [{"name": "a", "movements": [{"name": "m"}]}]})",
         "\"duration\" is missing"},
        {"speed 0",
         R"({"armatures": [{"name": "a", "movements": [{"name": "m", "duration": 1, "speed": 0}]}]})",
         "\"speed\" must be above 0"},
        {"track of unknown bone", fileWithTracks(R"({"bone": "nobody", "keys": [{"frame": 0}]})"),
         "track 0: unknown bone \"nobody\""},
        {"track twice",
         fileWithTracks(
             R"({"bone": "root", "keys": [{"frame": 0}]}, {"bone": "root", "keys": [{"frame": 0}]})"),
         "track \"root\": is listed twice"},
        {"track without keys", fileWithTracks(R"({"bone": "root", "keys": []})"), "has no keys"},
        {"keys out of order", fileWithTracks(R"({"bone": "root", "keys": [{"frame": 5}, {"frame": 5}]})"),
         "key 1: \"frame\" must be a whole number from 6 to 10"},
        {"key after the end", fileWithTracks(R"({"bone": "root", "keys": [{"frame": 11}]})"),
         "\"frame\" must be a whole number from 0 to 10"},
        {"key without frame", fileWithTracks(R"({"bone": "root", "keys": [{"x": 1}]})"),
         "\"frame\" is missing"},
        {"unknown easing", fileWithTracks(R"({"bone": "root", "keys": [{"frame": 0, "easing": "wobbly"}]})"),
         "movement \"m\", track \"root\", key 0: unknown easing \"wobbly\""},
        {"key display out of range",
         fileWithTracks(R"({"bone": "child", "keys": [{"frame": 0, "display": 2}]})"),
         "\"display\" must be a whole number from -1 to 1"},
        {"empty event", fileWithTracks(R"({"bone": "root", "keys": [{"frame": 0, "event": ""}]})"),
         "\"event\" must not be empty"},
        {"number beyond float range",
         fileWithTracks(R"({"bone": "root", "keys": [{"frame": 0, "y": 1e300}]})"), "\"y\" must be a number"},
        {"number as text", fileWithTracks(R"({"bone": "root", "keys": [{"frame": 0, "x": "3"}]})"),
         "\"x\" must be a number"},
    };
    for (const Case& c : cases) {
        ArmatureFileData data;
        std::string error;
        EXPECT_FALSE(ArmatureFileParser::parse(c.text, data, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        // After a failure the output holds no armature at all, so a caller cannot pick up half a
        // file.
        EXPECT_TRUE(data.armatures.empty()) << c.what;
    }
}

TEST(ArmatureFileWriterTest, WrittenFilesReadBackAsTheSameRecords) {
    // The example file, and one built in code the way an asset generator would.
    ArmatureFileData example = parseOrFail(fixtureText());
    // The order matters for what this proves: text, records, text, records. The written text may
    // differ from the example file, but the records may not.
    EXPECT_EQ(parseOrFail(ArmatureFileWriter::write(example)), example);

    // The values are picked to differ from the usual ones, so that a field forgotten by the writer
    // or the parser cannot be hidden by a default.
    ArmatureFileData built;
    built.frameRate = 30;
    built.pictures["ball"].path = "vfx_ball/ball.png";
    built.pictures["ball"].anchor = Vec2(0.25f, 0.75f);
    ArmatureData armature;
    armature.name = "vfx_ball";
    // Differs from the file's rate of 30, so the armature's own rate must be written as well.
    armature.frameRate = 24;
    BoneData root;
    root.name = "root";
    root.setup.x = 0.1f;
    root.setup.red = 200;
    root.displays.push_back({DisplayData::Type::Picture, "ball", BonePose()});
    root.displays.push_back({DisplayData::Type::Empty, "", BonePose()});
    root.displays[0].offset.y = -3.5f;
    BoneData tip;
    tip.name = "tip";
    tip.parent = "root";
    tip.z = -2;
    tip.displayIndex = -1;
    // The parent stands before its child, as the parser demands of a file.
    armature.bones = {root, tip};
    MovementData pop;
    pop.name = "vfx_ball_Remove";
    pop.duration = 12;
    pop.speed = 1.5f;
    pop.blendFrames = 3;
    BoneTrack track;
    track.bone = "root";
    KeyFrame first;
    first.pose = root.setup;
    first.easing = Easing::BackOut;
    first.changesDisplay = true;
    first.displayIndex = 1;
    // Copies the first key, so the fields not set below, such as x and the colour, are equal in
    // both keys.
    KeyFrame last = first;
    last.frame = 12;
    last.pose.scaleX = last.pose.scaleY = 1.7f;
    last.pose.opacity = 0;
    last.easing = Easing::Linear;
    last.changesDisplay = false;
    last.event = "end";
    track.keys = {first, last};
    pop.tracks = {track};
    armature.movements = {pop};
    built.armatures = {armature};
    // Records built by hand refer to parents and track bones by name only; link() has to succeed
    // on them before they are written and compared.
    ASSERT_TRUE(built.armatures[0].link());
    std::string text = ArmatureFileWriter::write(built);
    ArmatureFileData read = parseOrFail(text);
    EXPECT_EQ(read, built) << text;
    // 0.1f widened to a double would print as 0.10000000149..., so finding "0.1," shows that the
    // writer picks the short form, while the comparison above shows that nothing is lost by it.
    EXPECT_NE(text.find("0.1,"), std::string::npos) << "numbers are written short: " << text;

    std::string path = testsupport::makeTempFolder() + "ball.ExportJson";
    ASSERT_TRUE(ArmatureFileWriter::writeFile(built, path));
    EXPECT_EQ(testsupport::readFile(path), text);
}

// Beyond the fixed ends, the value at half time tells the curves apart. An "Out" curve is the "In"
// curve turned round, 1 - in(1 - t), so the pairs add up to 1: 0.25 and 0.75, 0.125 and 0.875. The
// three-word "InOut" curves pass through 0.5.
TEST(ArmatureEasingTest, CurvesStartAtZeroEndAtOneAndBendAsNamed) {
    struct Case {
        const char* name;
        float half;  // value at t = 0.5
    };
    // "step" is 0 until t reaches 1, which is what holds a key's values until the next one. The
    // "back" curves leave the range from 0 to 1 on purpose: backIn first dips to about -0.088 and
    // backOut overshoots to about 1.088, so code using them must cope with such values.
    const Case cases[] = {
        {"linear", 0.5f},
        {"step", 0.0f},
        {"sineIn", 1 - std::sqrt(0.5f)},
        {"sineOut", std::sqrt(0.5f)},
        {"sineInOut", 0.5f},
        {"quadIn", 0.25f},
        {"quadOut", 0.75f},
        {"quadInOut", 0.5f},
        {"cubicIn", 0.125f},
        {"cubicOut", 0.875f},
        {"cubicInOut", 0.5f},
        {"backIn", -0.0876975f},
        {"backOut", 1.0876975f},
        {"backInOut", 0.5f},
    };
    for (const Case& c : cases) {
        Easing easing;
        ASSERT_TRUE(easingFromName(c.name, easing)) << c.name;
        EXPECT_STREQ(easingName(easing), c.name);
        EXPECT_FLOAT_EQ(applyEasing(easing, 0), 0) << c.name;
        EXPECT_FLOAT_EQ(applyEasing(easing, 1), 1) << c.name;
        EXPECT_NEAR(applyEasing(easing, 0.5f), c.half, 1e-5f) << c.name;
        EXPECT_FLOAT_EQ(applyEasing(easing, 2), 1) << c.name << " clamps t";
    }
    Easing unused;
    // Names are matched by case, so "Linear" is not "linear".
    EXPECT_FALSE(easingFromName("Linear", unused));
}

// Compares the whole message, not a part of it as the table above does, so rewording the parser's
// errors or its path prefix breaks this test.
TEST(ArmatureFileParserTest, ABadFieldRejectsTheWholeFileAndNamesItsPlace) {
    struct Case {
        const char* bone;      // fields of bone "b"
        const char* movement;  // fields of movement "m"
        const char* error;
    };
    // A row fills either the bone or the movement and leaves the other text empty. A bone fragment
    // is bare and gets its comma below; a movement fragment brings its own.
    const Case cases[] = {
        {R"("z": "3")", "",
         "armature \"a\", bone \"b\": \"z\" must be a whole number from -1000000 to 1000000"},
        {R"("z": 2.5)", "",
         "armature \"a\", bone \"b\": \"z\" must be a whole number from -1000000 to 1000000"},
        {R"("rotation": 1e300)", "", "armature \"a\", bone \"b\": \"rotation\" must be a number"},
        {R"("parent": 5)", "", "armature \"a\", bone \"b\": \"parent\" must be a string"},
        {R"("displays": {})", "", "armature \"a\", bone \"b\": \"displays\" must be an array"},
        {"", R"(, "loop": 1)", "armature \"a\", movement \"m\": \"loop\" must be true or false"},
        {"", R"(, "speed": "fast")", "armature \"a\", movement \"m\": \"speed\" must be a number"},
    };
    for (const Case& c : cases) {
        // The bone always has "x" and the movement a duration, so with both fragments empty the
        // text would be a valid file and the fragment is the only fault.
        std::string text = std::string(R"({"armatures": [{"name": "a", "bones": [{"name": "b", "x": 1)") +
                           (*c.bone ? ", " : "") + c.bone +
                           R"(}], "movements": [{"name": "m", "duration": 1)" + c.movement + "}]}]}";
        ArmatureFileData data;
        std::string error;
        EXPECT_FALSE(ArmatureFileParser::parse(text, data, error)) << text;
        EXPECT_EQ(error, c.error) << text;
        EXPECT_TRUE(data.armatures.empty()) << text;
    }
    // Nesting too deep for a recursive parser is refused, not a crash.
    ArmatureFileData data;
    std::string error;
    // A million brackets are properly closed, so only the depth is unusual; a parser that calls
    // itself for each level would use up the stack. The message is the one given for a file that
    // does not hold an object.
    EXPECT_FALSE(
        ArmatureFileParser::parse(std::string(1000000, '[') + std::string(1000000, ']'), data, error));
    EXPECT_NE(error.find("must hold a JSON object"), std::string::npos) << error;
}
