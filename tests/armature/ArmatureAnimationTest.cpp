/*
 * Checks armature playback from key frames to bone nodes: interpolation, frame and movement
 * events, looping, blending, display switching, and handlers that change playback while it runs.
 * The tests play movements of one small armature, described in JSON, and advance it either
 * directly with update() and poseBones() or through a running scene with step(). Events are
 * collected as text in a shared list, which the tests empty between phases so that each comparison
 * covers one stretch of playback. Times are multiples of an eighth of a second, which keeps frame
 * numbers exact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ArmatureTestSupport.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"

using namespace engine;
using armaturetest::ArmatureTest;

namespace {

// 8 frames a second, so a step of 0.125 s (exact in binary) is one frame.
constexpr float kFrame = 0.125f;

// The order of the movements matters as well as their names: playWithIndex(1) must find "ease",
// and the movement count is checked to be 7. In "once" the keys on frame 2 sit on two bones, which
// fixes the order of events that fall on the same frame. At 8 frames a second a duration of 4
// lasts half a second.
const char* kHero = R"({"frameRate": 8,
  "pictures": {"p": {"path": "p.png"}, "q": {"path": "q.png"}},
  "armatures": [{"name": "hero",
    "bones": [
      {"name": "root", "displays": [{"picture": "p"}, {"picture": "q"}, {"empty": true}]},
      {"name": "arm", "parent": "root", "x": 10, "displays": [{"picture": "q"}]}],
    "movements": [
      {"name": "slide", "duration": 8, "tracks": [{"bone": "root", "keys": [
        {"frame": 0, "x": 0, "opacity": 255},
        {"frame": 4, "x": 40, "rotation": 90, "opacity": 55, "color": [255, 0, 100], "easing": "step"},
        {"frame": 8, "x": 80, "opacity": 255, "color": [255, 255, 255]}]}]},
      {"name": "ease", "duration": 4, "tracks": [{"bone": "root", "keys": [
        {"frame": 0, "x": 0, "easing": "sineIn"}, {"frame": 4, "x": 100}]}]},
      {"name": "once", "duration": 4, "tracks": [
        {"bone": "root", "keys": [{"frame": 0, "event": "a"}, {"frame": 2, "event": "b"}, {"frame": 4, "event": "d"}]},
        {"bone": "arm", "keys": [{"frame": 2, "event": "c"}]}]},
      {"name": "cycle", "duration": 4, "loop": true, "tracks": [
        {"bone": "root", "keys": [{"frame": 0, "event": "a"}, {"frame": 2, "event": "b"}, {"frame": 4, "event": "d"}]}]},
      {"name": "half", "duration": 4, "loop": true, "speed": 0.5},
      {"name": "still", "duration": 0},
      {"name": "swap", "duration": 4, "loop": true, "tracks": [{"bone": "root", "keys": [
        {"frame": 0, "display": 1}, {"frame": 2, "display": 2}, {"frame": 3}]}]}
    ]}]})";

const char* typeName(MovementEventType type) {
    switch (type) {
        case MovementEventType::Start:
            return "start";
        case MovementEventType::Complete:
            return "complete";
        case MovementEventType::LoopComplete:
            return "loop";
    }
    return "?";
}

// Counts its own destruction (a child dies with its armature).
class DeathProbe : public Node {
public:
    ENGINE_CREATE_FUNC(DeathProbe)
    std::shared_ptr<int> deaths = std::make_shared<int>(0);
    // The counter is held by a shared pointer, so a test that copied the pointer beforehand can
    // still read it after the node is gone.
    ~DeathProbe() override { ++*deaths; }
};

}  // namespace

// Gives each test a fresh "hero" with its two bones looked up. The pointers are borrowed: nothing
// here retains the armature, so a test that runs director frames has to add it to a scene first.
class ArmatureAnimationTest : public ArmatureTest {
protected:
    void SetUp() override {
        ArmatureTest::SetUp();
        // The two pictures differ in size so that a display change shows up in the bone's content
        // size.
        addPicture("p.png", 20, 30);
        addPicture("q.png", 8, 6);
        ASSERT_TRUE(registerText(kHero));
        hero = Armature::create("hero");
        root = hero->getBone("root");
        arm = hero->getBone("arm");
    }

    ArmatureAnimation* animation() { return hero->getAnimation(); }

    // Records every event as text: "start:once", "b@2/2 root", "complete:once".
    void record(Armature* armature = nullptr) {
        // Without an argument the hero is recorded. Both handlers of the armature are replaced, so
        // a test that wants its own handler for one kind of event sets it after this call.
        armature = armature ? armature : hero;
        armature->getAnimation()->setMovementEventCallFunc(
            [this](Armature*, MovementEventType type, const std::string& id) {
                events.push_back(std::string(typeName(type)) + ":" + id);
            });
        armature->getAnimation()->setFrameEventCallFunc(
            [this](Bone* bone, const std::string& name, int origin, int current) {
                events.push_back(name + "@" + std::to_string(origin) + "/" + std::to_string(current) + " " +
                                 bone->getName());
            });
    }

    // Steps the armature and places its bones, as drawing it would.
    void frames(int count) {
        // Events come out of update(), while poseBones() only moves the nodes. With a count of 0
        // the bones are placed again and no time passes.
        for (int i = 0; i < count; ++i)
            hero->update(kFrame);
        hero->poseBones();
    }

    // Leaves the list empty, so the next call returns just what happened in between.
    std::vector<std::string> takeEvents() { return std::exchange(events, {}); }

    Armature* hero = nullptr;
    Bone* root = nullptr;
    Bone* arm = nullptr;
    std::vector<std::string> events;
};

TEST_F(ArmatureAnimationTest, BonesFollowTheirKeysWithEachKeysEasing) {
    struct Sample {
        const char* movement;
        float seconds;  // since play
        float x, rotation;
        int opacity;
        Color3B color;
    };
    // Sine-in easing halfway through: 100 * (1 - cos(45 degrees)) is about 29.3, well short of the
    // 50 that linear motion would give.
    const float sineInHalf = 100 * (1 - std::cos(3.14159265f / 4));
    // Two frames into "slide" is halfway between the keys at 0 and 4: x 20, rotation 45, opacity
    // (255 + 55) / 2 = 155. Green is 127.5 and blue 177.5, which must come out as 128 and 178. The
    // key at frame 8 names no rotation, so the 90 of the key before it stays.
    const Sample samples[] = {
        {"slide", 0, 0, 0, 255, Color3B::white()},
        {"slide", 2 * kFrame, 20, 45, 155, Color3B(255, 128, 178)},
        {"slide", 4 * kFrame, 40, 90, 55, Color3B(255, 0, 100)},
        {"slide", 7 * kFrame, 40, 90, 55, Color3B(255, 0, 100)},  // "step" holds until the next key
        {"slide", 8 * kFrame, 80, 90, 255, Color3B::white()},
        {"slide", 20 * kFrame, 80, 90, 255, Color3B::white()},  // a once movement rests on its end
        {"ease", 2 * kFrame, sineInHalf, 0, 255, Color3B::white()},
        {"half", 4 * kFrame, 0, 0, 255, Color3B::white()},  // no tracks: the setup pose
    };
    for (const Sample& s : samples) {
        // Playing again rewinds to frame 0, so the samples are independent although they share one
        // armature. Each is reached in a single step, and the row at 0 seconds checks that a step
        // of no length still gives the first key's pose.
        animation()->play(s.movement);
        hero->update(s.seconds);
        hero->poseBones();
        SCOPED_TRACE(std::string(s.movement) + " at " + std::to_string(s.seconds));
        EXPECT_NEAR(root->getPositionX(), s.x, 1e-3f);
        EXPECT_NEAR(root->getRotation(), s.rotation, 1e-3f);
        EXPECT_EQ(root->getOpacity(), s.opacity);
        EXPECT_EQ(root->getColor(), s.color);
    }
}

// Bones take their pose when the armature is drawn: a hidden or undrawn armature still plays,
// changes displays and reports events, but its bones stay where they were last placed.
TEST_F(ArmatureAnimationTest, BonesArePlacedWhenTheArmatureIsDrawn) {
    // The handlers go in before play() so that the start events are recorded too.
    record();
    animation()->play("slide");
    hero->update(4 * kFrame);
    EXPECT_NEAR(root->getPositionX(), 0, 1e-3f) << "not drawn yet";

    NullRenderer renderer;
    director()->setRenderer(&renderer);
    Scene* scene = Scene::create();
    scene->addChild(hero);
    // The scene draws the armature, which is what places the bones. From frame 4 on the "step"
    // easing holds x at 40 until frame 8.
    runScene(scene);
    EXPECT_NEAR(root->getPositionX(), 40, 1e-3f);
    EXPECT_NEAR(arm->getPositionY(), -10, 1e-3f) << "child bones with their parent";

    hero->setVisible(false);
    animation()->play("swap");
    // Two frames bring "swap" to its key at frame 2, which selects the empty display 2.
    step(2, kFrame);
    // Drops the events of "slide" and "swap"; the comparison below is about "once" alone.
    takeEvents();
    EXPECT_EQ(root->getDisplayIndex(), 2) << "displays change undrawn";
    EXPECT_NEAR(root->getPositionX(), 40, 1e-3f) << "hidden: not placed";
    animation()->play("once");
    step(4, kFrame);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"start:once", "a@0/1 root", "b@2/2 root",
                                                       "c@2/2 arm", "d@4/4 root", "complete:once"}));
    hero->setVisible(true);
    step(1, kFrame);
    EXPECT_NEAR(root->getPositionX(), 0, 1e-3f) << "drawn again: the setup pose of a movement without x";
    // The renderer lives on this function's stack, so the director must let go of it before the
    // test returns.
    director()->setRenderer(nullptr);
}

TEST_F(ArmatureAnimationTest, ChildBonesFollowTheirParentsTransform) {
    animation()->play("slide");
    hero->update(4 * kFrame);  // root at x 40, turned 90 degrees clockwise
    hero->poseBones();
    EXPECT_NEAR(arm->getPositionX(), 40, 1e-3f);
    // The arm sits 10 to the right of its parent. A clockwise quarter turn of the root swings that
    // offset to (0, -10), and adding the root's x gives (40, -10).
    EXPECT_NEAR(arm->getPositionY(), -10, 1e-3f);
    EXPECT_NEAR(arm->getRotation(), 90, 1e-3f);
    // Opacity and colour belong to the bone alone.
    EXPECT_EQ(arm->getOpacity(), 255);

    // Through the node tree: the armature's own placement applies to its bones' pictures.
    hero->setPosition(100, 200);
    hero->setScale(2);
    // The arm's (40, -10) is doubled to (80, -20) and then moved by (100, 200), which gives (180,
    // 180).
    Vec2 world = arm->getDisplayRenderNode()->convertToWorldSpaceAR(Vec2());
    EXPECT_NEAR(world.x, 180, 1e-3f);
    EXPECT_NEAR(world.y, 180, 1e-3f);
}

// A node is described by position, rotation and two scales, so it can show a bone matrix only when
// the matrix's axes stay perpendicular. Stretching a parent by 3 in x and turning its child by 45
// degrees breaks that, and then just the origin is compared.
TEST_F(ArmatureAnimationTest, BoneNodesShowTheirBoneMatrixExactlyUnlessItShears) {
    auto pose = [](float x, float y, float sx, float sy, float rotation) {
        BonePose p;
        p.x = x;
        p.y = y;
        p.scaleX = sx;
        p.scaleY = sy;
        p.rotation = rotation;
        return p;
    };
    struct Case {
        const char* what;
        BonePose root, arm;
        bool shears;  // then only the bone's origin is exact
    };
    const Case cases[] = {
        {"turned and scaled", pose(5, 6, 2, 2, 30), pose(10, 0, 1, 1, 45), false},
        {"mirrored parent", pose(0, 0, -1, 1, 30), pose(10, 3, 1, 1, 20), false},
        {"mirrored child", pose(4, 0, 1, 1, -60), pose(10, 0, 1, -2, 10), false},
        {"uneven parent, straight child", pose(0, 0, 3, 1, 0), pose(10, 5, 1, 2, 0), false},
        {"uneven parent, turned child", pose(0, 0, 3, 1, 0), pose(10, 5, 1, 1, 45), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The poses are given in the order of the bones in the file, the root before the arm.
        hero->applyBonePoses({c.root, c.arm});
        for (Bone* bone : {root, arm}) {
            // The origin and one point on each axis are enough to pin down a whole affine
            // transform, mirroring included.
            for (Vec2 point : {Vec2(0, 0), Vec2(10, 0), Vec2(0, 10)}) {
                if (c.shears && bone == arm && point != Vec2(0, 0))
                    continue;
                Vec2 expected = bone->getArmatureTransform().apply(point);
                Vec2 shown = bone->getNodeToParentTransform().apply(point);
                EXPECT_NEAR(shown.x, expected.x, 1e-3f);
                EXPECT_NEAR(shown.y, expected.y, 1e-3f);
            }
        }
    }
}

TEST_F(ArmatureAnimationTest, OnceMovementsCompleteOnceAndRestOnTheirLastFrame) {
    record();
    animation()->play("once");
    EXPECT_TRUE(animation()->isPlaying());
    EXPECT_TRUE(takeEvents().empty()) << "nothing is delivered from inside play()";
    std::vector<std::vector<std::string>> perFrame;
    // Single frames show in which step an event arrives. The key at frame 0 is reported by the
    // first step, not by play(), and the two steps after the end must report nothing.
    for (int i = 0; i < 6; ++i) {
        frames(1);
        perFrame.push_back(takeEvents());
    }
    EXPECT_EQ(perFrame, (std::vector<std::vector<std::string>>{{"start:once", "a@0/1 root"},
                                                               {"b@2/2 root", "c@2/2 arm"},
                                                               {},
                                                               {"d@4/4 root", "complete:once"},
                                                               {},
                                                               {}}));
    EXPECT_FALSE(animation()->isPlaying());
    EXPECT_EQ(animation()->getCurrentMovementID(), "once");
    // The frame rests at the duration instead of running on to 6.
    EXPECT_EQ(animation()->getCurrentFrame(), 4);

    // One big step passes everything, in order.
    animation()->play("once");
    // One second is 8 frames, twice the length of "once". Every event reports 4 as the current
    // frame, because that is where the step ends, clamped to the movement's duration.
    hero->update(1);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"start:once", "a@0/4 root", "b@2/4 root", "c@2/4 arm",
                                                      "d@4/4 root", "complete:once"}));

    // A movement of no length completes on its first step, looping or not.
    for (int loop : {0, 1}) {
        // The third argument overrides the file's loop flag. Three frames are played to show that
        // completion is not reported again, even with looping asked for.
        animation()->play("still", -1, loop);
        frames(3);
        EXPECT_EQ(takeEvents(), (std::vector<std::string>{"start:still", "complete:still"})) << loop;
    }
}

TEST_F(ArmatureAnimationTest, LoopingMovementsReportEveryLoop) {
    record();
    animation()->play("cycle");
    frames(9);
    std::vector<std::string> stepwise = takeEvents();
    // The fourth frame lands on the end, which is also frame 0 of the next loop. That one step
    // therefore reports the key at 4, the loop, and the key at 0 again, all with current frame 0.
    EXPECT_EQ(stepwise, (std::vector<std::string>{"start:cycle", "a@0/1 root", "b@2/2 root", "d@4/0 root",
                                                  "loop:cycle", "a@0/0 root", "b@2/2 root", "d@4/0 root",
                                                  "loop:cycle", "a@0/0 root"}));
    EXPECT_TRUE(animation()->isPlaying());
    // Nine frames are two loops of four and one more.
    EXPECT_EQ(animation()->getCurrentFrame(), 1);

    // The same ten frames in one step give the same events.
    animation()->play("cycle");
    // Ten frames are two loops and two frames. The keys and loops come in the same order as
    // before, plus the "b" of the tenth frame, but the current frame is 2 throughout, since it is
    // the frame at which the whole step ends.
    hero->update(10 * kFrame);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"start:cycle", "a@0/2 root", "b@2/2 root", "d@4/2 root",
                                                      "loop:cycle", "a@0/2 root", "b@2/2 root", "d@4/2 root",
                                                      "loop:cycle", "a@0/2 root", "b@2/2 root"}));

    // A once movement can be looped and a looping one played once.
    animation()->play("once", -1, 1);
    // Nine frames of a four-frame movement pass its end twice.
    hero->update(9 * kFrame);
    EXPECT_EQ(std::count(events.begin(), events.end(), "loop:once"), 2);
    animation()->play("cycle", -1, 0);
    hero->update(9 * kFrame);
    // With looping turned off the last event is a completion, although the file marks "cycle" as
    // looping. Only the last entry is looked at, because the list still holds the events of
    // "once".
    EXPECT_EQ(takeEvents().back(), "complete:cycle");

    // A stall of many loops is cut short instead of walking every loop.
    animation()->play("cycle");
    // A million seconds would be 8 million frames, or 2 million loops. The list was emptied above,
    // so the count below covers this step alone.
    hero->update(1e6f);
    EXPECT_EQ(std::count(events.begin(), events.end(), "loop:cycle"), ArmatureAnimation::kMaxLoopsPerStep);
    EXPECT_TRUE(animation()->isPlaying());
}

TEST_F(ArmatureAnimationTest, StartGoesToTheHandlerSetWhenPlayWasCalled) {
    // The game's usual order: play, then set the handler that waits for the end.
    animation()->play("once");
    // No movement handler was set at the time of play(), so the start goes to nobody; the handler
    // set here sees everything from the first step on.
    record();
    frames(4);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"a@0/1 root", "b@2/2 root", "c@2/2 arm", "d@4/4 root",
                                                      "complete:once"}));
    // Also when it replaces a handler that was waiting for an earlier movement.
    int oldHandlerEvents = 0;
    animation()->setMovementEventCallFunc(
        [&](Armature*, MovementEventType, const std::string&) { ++oldHandlerEvents; });
    animation()->play("once");
    record();
    frames(4);
    // The start belonged to the handler that was in place at play(), and record() replaced it
    // before the first step. So the old handler hears nothing, and the new one does not get a
    // start that was not meant for it.
    EXPECT_EQ(oldHandlerEvents, 0);
    EXPECT_EQ(takeEvents().front(), "a@0/1 root");
}

TEST_F(ArmatureAnimationTest, AHandlerThatReplaysOnEveryEventDoesNotFreezeTheMovement) {
    int replays = 0;
    animation()->setMovementEventCallFunc([&](Armature* armature, MovementEventType, const std::string&) {
        ++replays;
        armature->getAnimation()->play("cycle");
    });
    animation()->play("once");
    frames(1);  // the start of "once" restarts it as "cycle", which then runs on
    // The handler's own play("cycle") must not come back to it as another start event. If it did,
    // each step would rewind "cycle" to frame 0 and the movement would never get anywhere.
    EXPECT_EQ(replays, 1);
    EXPECT_EQ(animation()->getCurrentMovementID(), "cycle");
    // The step that made the switch did not advance "cycle", so three more frames bring it to
    // exactly 3.
    frames(3);
    EXPECT_EQ(animation()->getCurrentFrame(), 3);
    EXPECT_EQ(replays, 1);
    frames(1);  // the loop ends and is replayed from its start
    EXPECT_EQ(replays, 2);
    frames(2);
    EXPECT_EQ(animation()->getCurrentFrame(), 2);
}

TEST_F(ArmatureAnimationTest, HandlersMayPlayStopOrReplaceThemselves) {
    // Playing another movement from a frame event drops the rest of the old movement's step.
    record();
    // Takes over just the frame events; the movement events still go to the handler that record()
    // set.
    animation()->setFrameEventCallFunc([this](Bone*, const std::string& name, int, int) {
        events.push_back(name);
        if (name == "b")
            animation()->play("cycle");
    });
    animation()->play("once");
    hero->update(1);
    // "c" on the same frame, "d" and the completion of "once" are all dropped, although the step
    // was long enough to pass them.
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"start:once", "a", "b"}));
    frames(1);
    // The new movement starts from frame 0 on the next step and inherits no time left over from
    // the old one, or "b" would be here as well.
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"start:cycle", "a"}));

    // stop() from a handler: nothing more is delivered and nothing plays.
    animation()->setFrameEventCallFunc([this](Bone*, const std::string& name, int, int) {
        events.push_back(name);
        animation()->stop();
    });
    // "cycle" stands at frame 1, so the first key in this step is "b". The handler stops there,
    // and the second's remaining loops are not walked.
    hero->update(1);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"b"}));
    EXPECT_FALSE(animation()->isPlaying());
    EXPECT_EQ(animation()->getCurrentMovementID(), "");
    hero->update(1);
    EXPECT_TRUE(events.empty());

    animation()->setFrameEventCallFunc(nullptr);
    // A handler that replaces itself keeps running safely (its captures stay valid) and the
    // next event goes to the new handler.
    auto payload = std::make_shared<std::string>("first");
    // The handler installs its successor first and reads its own captured payload afterwards. That
    // works only if the running function is kept alive while the stored one is replaced.
    animation()->setMovementEventCallFunc([this, payload](Armature*, MovementEventType type,
                                                          const std::string&) {
        animation()->setMovementEventCallFunc([this](Armature*, MovementEventType type, const std::string&) {
            events.push_back(std::string("second ") + typeName(type));
        });
        events.push_back(*payload + " " + typeName(type));
    });
    // Leaves the handler's capture as the sole owner of the string, so destroying the handler too
    // early would destroy the string with it.
    payload.reset();
    animation()->play("once");
    hero->update(1);
    // Both events fall in one step, so the handler is looked up for each event rather than once
    // per step.
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"first start", "second complete"}));
    // Playback has to work with no handlers at all.
    animation()->setFrameEventCallFunc(nullptr);
    animation()->setMovementEventCallFunc(nullptr);
    animation()->play("once");
    hero->update(1);
    EXPECT_TRUE(events.empty());
}

TEST_F(ArmatureAnimationTest, AHandlerMayRemoveTheArmatureItBelongsTo) {
    Scene* scene = runScene();
    struct Case {
        const char* what;
        bool fromFrameEvent;
    };
    for (Case c : {Case{"movement event", false}, Case{"frame event", true}}) {
        SCOPED_TRACE(c.what);
        Armature* armature = Armature::create("hero");
        DeathProbe* probe = DeathProbe::create();
        // Copied before the probe goes into the tree, since the probe itself will be gone when the
        // count is read.
        std::shared_ptr<int> deaths = probe->deaths;
        armature->addChild(probe);
        scene->addChild(armature);
        record(armature);
        // One of the two recording handlers is replaced and the other stays. That is why the
        // expected lists below mix plain names with the longer recorded form.
        if (c.fromFrameEvent) {
            armature->getAnimation()->setFrameEventCallFunc(
                [&](Bone* bone, const std::string& name, int, int) {
                    events.push_back(name);
                    // This runs for each of the four frame events, so after the first one it is
                    // called on an armature that has already left the scene.
                    bone->getArmature()->removeFromParent();  // the scene held the only reference
                });
        } else {
            armature->getAnimation()->setMovementEventCallFunc(
                [&](Armature* self, MovementEventType type, const std::string&) {
                    events.push_back(typeName(type));
                    if (type == MovementEventType::Complete)
                        self->removeFromParent();
                });
        }
        armature->getAnimation()->play("once");
        // A single one-second step passes the whole half-second movement, so the removal happens
        // in the middle of delivering its events.
        step(1, 1.0f);
        // The probe is a child of the armature, so its death shows that the armature was really
        // freed by the end of the step and not leaked.
        EXPECT_EQ(*deaths, 1);
        EXPECT_EQ(scene->getChildrenCount(), 0u);
        // The rest of the step is still delivered while the armature is kept alive.
        if (c.fromFrameEvent)
            EXPECT_EQ(takeEvents(),
                      (std::vector<std::string>{"start:once", "a", "b", "c", "d", "complete:once"}));
        else
            EXPECT_EQ(takeEvents(), (std::vector<std::string>{"start", "a@0/4 root", "b@2/4 root",
                                                              "c@2/4 arm", "d@4/4 root", "complete"}));
        // Further frames must run without the scheduler touching the freed armature.
        step(2);
    }
}

TEST_F(ArmatureAnimationTest, PlaybackPausesWithTheNodeAndGoesOnWhenItComesBack) {
    Scene* scene = Scene::create();
    scene->addChild(hero);  // before the first frame drains the autorelease pool
    runScene(scene);
    animation()->play("cycle");
    step(2, kFrame);
    EXPECT_EQ(animation()->getCurrentFrame(), 2);

    hero->pauseSchedulerAndActions();
    // The paused time is lost, not saved up: after resuming, one frame leads from 2 to 3.
    step(3, kFrame);
    EXPECT_EQ(animation()->getCurrentFrame(), 2);
    hero->resumeSchedulerAndActions();
    step(1, kFrame);
    EXPECT_EQ(animation()->getCurrentFrame(), 3);

    // Off the stage nothing moves; put back (even after a clean-up) it goes on.
    RefPtr<Armature> keep(hero);
    // Without the extra reference in "keep", leaving the scene would destroy the armature.
    hero->removeFromParent();
    step(2, kFrame);
    EXPECT_EQ(animation()->getCurrentFrame(), 3);
    scene->addChild(hero);
    step(2, kFrame);
    // Frame 3 plus two frames is 5, which wraps to 1 in a loop of four. The frames spent off the
    // stage do not count.
    EXPECT_EQ(animation()->getCurrentFrame(), 1);

    // The animation's own pause.
    animation()->pause();
    // A paused animation says that it is not playing, yet it keeps its movement and frame, and
    // resume() goes on from there.
    EXPECT_FALSE(animation()->isPlaying());
    step(2, kFrame);
    EXPECT_EQ(animation()->getCurrentFrame(), 1);
    animation()->resume();
    EXPECT_TRUE(animation()->isPlaying());
    step(1, kFrame);
    EXPECT_EQ(animation()->getCurrentFrame(), 2);
}

TEST_F(ArmatureAnimationTest, SpeedScalesAndUnknownMovements) {
    animation()->setSpeedScale(2);
    animation()->play("cycle");
    frames(1);
    // One step at double speed covers two frames.
    EXPECT_EQ(animation()->getCurrentFrame(), 2);
    animation()->setSpeedScale(1);
    animation()->play("half");  // the file halves this movement's speed
    frames(3);
    // Three frames at speed 0.5 make 1.5. The current frame can be fractional, and these numbers
    // are exact in binary, so plain equality works.
    EXPECT_EQ(animation()->getCurrentFrame(), 1.5f);
    // Broken frame times do not move it.
    for (float dt : {-1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
        hero->update(dt);
    EXPECT_EQ(animation()->getCurrentFrame(), 1.5f);

    // An unknown movement leaves the current one running, and is reported once.
    animation()->play("hero_Nothing");
    // Asked for twice so that the log check below can tell one report per name from one per call.
    animation()->play("hero_Nothing");
    EXPECT_EQ(animation()->getCurrentMovementID(), "half");
    EXPECT_TRUE(animation()->isPlaying());
    EXPECT_EQ(countLogLines("unknown movement \"hero_Nothing\""), 1u);
    // Index 99 lies beyond the seven movements and must do no harm; indices count from 0, so 1 is
    // "ease".
    animation()->playWithIndex(99);
    animation()->playWithIndex(1);
    EXPECT_EQ(animation()->getCurrentMovementID(), "ease");
    EXPECT_EQ(animation()->getMovementCount(), 7u);
}

TEST_F(ArmatureAnimationTest, BlendingEasesFromThePreviousPoseIntoTheNewMovement) {
    animation()->play("slide");
    frames(4);  // root at x 40, rotation 90
    // The second argument is the length of the blend in frames, here as long as the movement
    // itself.
    animation()->play("ease", 4);
    EXPECT_NEAR(root->getPositionX(), 40, 1e-3f) << "blending starts from where the bone was";
    frames(2);
    const float easeAt2 = 100 * (1 - std::cos(3.14159265f / 4));
    // Two of the four blend frames give a weight of one half. "ease" has reached about 29.3 by
    // then, so x is 40 + (29.3 - 40) * 0.5, about 34.6. Rotation goes from 90 towards 0 and is at
    // 45.
    EXPECT_NEAR(root->getPositionX(), 40 + (easeAt2 - 40) * 0.5f, 1e-3f);
    EXPECT_NEAR(root->getRotation(), 45, 1e-3f);
    frames(2);
    // The blend is over after four frames, and nothing of the old pose is left.
    EXPECT_NEAR(root->getPositionX(), 100, 1e-3f);
    EXPECT_NEAR(root->getRotation(), 0, 1e-3f);
}

TEST_F(ArmatureAnimationTest, KeysSwitchDisplaysWhenPlaybackEntersThem) {
    // Remembered to check later that going back to display 0 brings back the same node, not a new
    // one.
    Node* p = root->getDisplayRenderNode();
    ASSERT_NE(p, nullptr);
    animation()->play("swap");
    // play() itself enters the key at frame 0, so the display is right before the first step.
    EXPECT_EQ(root->getDisplayIndex(), 1);
    EXPECT_EQ(root->getContentSize(), Size(8, 6));
    frames(2);
    EXPECT_EQ(root->getDisplayIndex(), 2);
    EXPECT_EQ(root->getDisplayRenderNode(), nullptr) << "an empty slot";
    EXPECT_EQ(root->getContentSize(), Size());
    frames(1);  // a key without "display" changes nothing
    EXPECT_EQ(root->getDisplayIndex(), 2);
    root->changeDisplayWithIndex(0);  // the game's choice holds until the next key
    EXPECT_EQ(root->getDisplayRenderNode(), p);
    EXPECT_EQ(root->getContentSize(), Size(20, 30));
    // Placing the bones again without passing time must not reapply the key's display.
    frames(0);
    EXPECT_EQ(root->getDisplayIndex(), 0);
    // This is the fourth frame since play(), so playback wraps to frame 0 and the key there
    // overrides the game's choice.
    frames(1);  // the loop starts again at the key that shows display 1
    EXPECT_EQ(root->getDisplayIndex(), 1);
}
