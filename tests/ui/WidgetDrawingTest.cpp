/*
 * Draws real frames into a renderer that writes down what it is given, then compares the
 * rectangles and texture coordinates with numbers worked out by hand. A test sets up its widgets
 * in the shared group and calls frame(), which steps the engine once and hands back the quads of
 * that frame. The renderer clears its list at the start of a frame, so the results never pile up.
 */
#include <algorithm>
#include <vector>

#include "UiTest.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchGroup.h"

using namespace engine;

namespace {

// Keeps the world rectangle and texture of every quad drawn in the frame.
struct RecordingRenderer : Renderer {
    struct Quad {
        Texture2D* texture;
        Rect world;
        // The span of texture coordinates used, from 0 to 1 for a whole picture. As a bounding box
        // it does not tell whether the picture is mirrored.
        Rect uv;
    };
    std::vector<Quad> quads;
    void beginFrame() override { quads.clear(); }
    // Treats one call as one quad and keeps the box around all its vertices. Quads batched into a
    // single call would merge into one entry.
    void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int*,
                       int indexCount) override {
        // Passes the indices on to the base renderer's own tally, which this override would
        // otherwise bypass.
        count(indexCount);
        // The limits start inside out, minimum high and maximum low, so the first vertex replaces
        // them all.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f, u0 = 1e9f, v0 = 1e9f, u1 = -1e9f, v1 = -1e9f;
        for (int i = 0; i < vertexCount; ++i) {
            x0 = std::min(x0, vertices[i].position.x);
            x1 = std::max(x1, vertices[i].position.x);
            y0 = std::min(y0, vertices[i].position.y);
            y1 = std::max(y1, vertices[i].position.y);
            u0 = std::min(u0, vertices[i].texCoord.x);
            u1 = std::max(u1, vertices[i].texCoord.x);
            v0 = std::min(v0, vertices[i].texCoord.y);
            v1 = std::max(v1, vertices[i].texCoord.y);
        }
        quads.push_back({texture, Rect(x0, y0, x1 - x0, y1 - y0), Rect(u0, v0, u1 - u0, v1 - v0)});
    }
};

// Allows 0.01 because the positions are floats that have gone through node transforms. A failure
// is reported at these lines, so loops add a trace to tell which case it was.
void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.getMinX(), expected.getMinX(), 0.01);
    EXPECT_NEAR(actual.getMinY(), expected.getMinY(), 0.01);
    EXPECT_NEAR(actual.size.width, expected.size.width, 0.01);
    EXPECT_NEAR(actual.size.height, expected.size.height, 0.01);
}

}  // namespace

class WidgetDrawingTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The base SetUp writes no pictures, so the two used here are made before a widget loads
        // them.
        writePicture("pics/bar.png", 200, 20);
        writePicture("pics/ball.png", 20, 20);
        director()->setRenderer(&renderer);
        Scene* scene = runScene();
        group = TouchGroup::create();
        scene->addChild(group);
    }
    void TearDown() override {
        // The renderer is a member of this fixture and must be detached before the engine is torn
        // down.
        director()->setRenderer(nullptr);
        UiTest::TearDown();
    }
    // The reference is to the renderer's own list: the next call to frame() changes what an
    // earlier result shows.
    const std::vector<RecordingRenderer::Quad>& frame() {
        step(1);
        return renderer.quads;
    }

    RecordingRenderer renderer;
    TouchGroup* group = nullptr;
};

TEST_F(WidgetDrawingTest, ALoadingBarShowsItsPercentFromItsEdge) {
    LoadingBar* bar = LoadingBar::create();
    bar->loadTexture("pics/bar.png");
    bar->setPosition(300, 100);  // centred: the bar spans x 200 to 400
    group->addWidget(bar);
    struct Case {
        LoadingBarDirection direction;
        int percent;
        Rect world;
        float u0, u1;
    };
    // At 33 % from the left, 200 * 0.33 = 66 pixels from x 200 show the first 0.33 of the picture.
    // At 25 % from the right, 50 pixels end at x 400 and so start at 350, showing the part from
    // 0.75 to 1. The picture is cut off, not squeezed.
    const Case cases[] = {
        {LoadingBarDirection::Left, 33, Rect(200, 90, 66, 20), 0, 0.33f},
        {LoadingBarDirection::Right, 25, Rect(350, 90, 50, 20), 0.75f, 1},
        {LoadingBarDirection::Left, 100, Rect(200, 90, 200, 20), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        bar->setDirection(c.direction);
        bar->setPercent(c.percent);
        const auto& quads = frame();
        ASSERT_EQ(quads.size(), 1u);
        expectRect(quads[0].world, c.world);
        EXPECT_NEAR(quads[0].uv.getMinX(), c.u0, 1e-4);
        EXPECT_NEAR(quads[0].uv.getMaxX(), c.u1, 1e-4);
    }
    // An empty bar may draw nothing or a quad without width; the loop accepts both.
    bar->setPercent(0);
    for (const auto& quad : frame())
        EXPECT_EQ(quad.world.size.width, 0);
}

TEST_F(WidgetDrawingTest, ASlidersBallAndFillFollowItsPercent) {
    Slider* slider = Slider::create();
    slider->loadBarTexture("pics/bar.png");
    slider->loadProgressBarTexture("pics/bar.png");
    slider->loadSlidBallTextures("pics/ball.png");
    slider->setPosition(300, 100);
    slider->setPercent(25);
    group->addWidget(slider);
    // A quarter of the 200 wide bar is 50, so the fill spans x 200 to 250. The ball is centred on
    // the end of the fill at 250 and is 20 wide, so it starts at 240.
    const auto& quads = frame();
    ASSERT_EQ(quads.size(), 3u);  // bar, fill, ball in drawing order
    expectRect(quads[0].world, Rect(200, 90, 200, 20));
    expectRect(quads[1].world, Rect(200, 90, 50, 20));
    expectRect(quads[2].world, Rect(240, 90, 20, 20));
}

TEST_F(WidgetDrawingTest, APanelsBackgroundCoversItAndItsChildrenDrawOverIt) {
    Panel* panel = Panel::create();
    panel->setContentSize(Size(300, 200));
    panel->setPosition(50, 60);
    panel->setBackGroundColor(Color3B(10, 20, 30));
    panel->setBackGroundColorOpacity(100);
    Slider* child = Slider::create();
    // With neither fill nor ball loaded, this slider draws its bar alone, which makes the total
    // two quads.
    child->loadBarTexture("pics/bar.png");
    child->setPosition(150, 100);
    panel->addChild(child, -5);  // even below zero, a child draws over the panel's own pictures
    group->addWidget(panel);
    const auto& quads = frame();
    ASSERT_EQ(quads.size(), 2u);
    // The background is a plain colour, so it comes without a texture.
    EXPECT_EQ(quads[0].texture, nullptr);
    expectRect(quads[0].world, Rect(50, 60, 300, 200));
    // The panel's position is its lower left corner: the child's centre is at (50 + 150, 60 + 100)
    // = (200, 160), and half of 200 by 20 taken off gives (100, 150).
    expectRect(quads[1].world, Rect(100, 150, 200, 20));
    panel->setBackGroundColorEnabled(false);
    EXPECT_EQ(frame().size(), 1u);
}
