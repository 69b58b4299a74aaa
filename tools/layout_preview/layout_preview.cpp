// Renders one layout file, as the game's reader builds it, into a PNG at a chosen screen size,
// optionally after playing named layout actions, and lists the widgets that leave the screen.
//
//   layout_preview --layout UI/Victory_UI.ExportJson --size 768x1024 --out victory.png
//                  [--action Add]... [--frames N] [--dim 200] [--no-background]
//                  [--pin-top main_goal] [--set name=text]... [--hide name]... [--show name]...
//                  [--disable name]... [--percent name=N]... [--centre]
//
// The 720-unit-wide layout is centred in the visible width, as the screens do on wide screens;
// --centre centres it in the visible height too, as the dialogs do.
// --pin-top moves the children of the named widget by (visible height - 1280), the way the level
// screen keeps its top bar against the top of a screen shorter than the design.
// Run without a display under SDL_VIDEODRIVER=offscreen (or dummy, or xvfb-run).
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/SdlBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Label.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"

namespace {

// The playfield size that positions in a layout refer to. buildScene centres against it,
// applyEdits measures its top shift from it, and reportOffScreen uses it to tell backdrops from
// ordinary widgets.
constexpr float kDesignWidth = 720;
constexpr float kDesignHeight = 1280;

// Filled once by parseArguments and only read after that. The lists keep command-line order, so
// when two --set words name the same widget the later text wins.
struct Options {
    std::string layout;
    std::string out = "layout_preview.png";
    int width = 720;
    int height = 1280;
    std::vector<std::string> actions;
    unsigned frames = 0;  // 0: long enough for the actions, or one frame
    // Opacity of the black layer between background and layout; 0 adds no layer.
    int dim = 0;
    bool background = true;
    bool centre = false;  // also centre vertically, as the dialogs place their layouts
    // Empty means no children are moved.
    std::string pinTop;
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<std::string> hide;
    std::vector<std::string> show;
    std::vector<std::string> disable;
    std::vector<std::pair<std::string, int>> percents;
};

const char* kUsage =
    "usage: layout_preview --layout FILE [--size WxH] [--out FILE.png] [--action NAME]...\n"
    "                      [--frames N] [--dim OPACITY] [--no-background] [--pin-top WIDGET]\n"
    "                      [--set WIDGET=TEXT]... [--hide WIDGET]... [--show WIDGET]...\n"
    "                      [--disable WIDGET]... [--percent WIDGET=N]... [--centre]\n";

// Returns false for anything main should answer with the usage text: an unknown option, a missing
// value, a malformed size or pair, or no --layout. An option that takes a value accepts the next
// word whatever it looks like, even one that begins with dashes.
bool parseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the word after the option and moves i onto it, so the loop's own step then lands
        // on the next option.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc)
                return false;
            into = argv[++i];
            return true;
        };
        std::string v;
        // The two options without a value have to be tested before value(v) is called, since that
        // call would swallow the word after them.
        if (arg == "--no-background") {
            options.background = false;
        } else if (arg == "--centre") {
            options.centre = true;
        } else if (!value(v)) {
            return false;
        } else if (arg == "--layout") {
            options.layout = v;
        } else if (arg == "--out") {
            options.out = v;
        } else if (arg == "--size") {
            // Both numbers must be read and be positive: 768x1024 gives width 768 and height 1024,
            // while 768 alone converts one number and is refused.
            if (std::sscanf(v.c_str(), "%dx%d", &options.width, &options.height) != 2 || options.width <= 0 ||
                options.height <= 0)
                return false;
        } else if (arg == "--action") {
            options.actions.push_back(v);
        } else if (arg == "--frames") {
            // Text that is not a number gives 0, which is the same as leaving the option out.
            options.frames = static_cast<unsigned>(std::strtoul(v.c_str(), nullptr, 10));
        } else if (arg == "--dim") {
            options.dim = std::atoi(v.c_str());
        } else if (arg == "--pin-top") {
            options.pinTop = v;
        } else if (arg == "--set") {
            // Splits at the first '=', so the text itself may contain more of them: title=a=b sets
            // "a=b" on the widget title.
            size_t eq = v.find('=');
            if (eq == std::string::npos)
                return false;
            options.texts.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (arg == "--hide") {
            options.hide.push_back(v);
        } else if (arg == "--show") {
            options.show.push_back(v);
        } else if (arg == "--percent") {
            size_t eq = v.find('=');
            if (eq == std::string::npos)
                return false;
            // Reads from just after the '=': for bar=40 the sign is at index 3 and the number
            // starts at index 4.
            options.percents.emplace_back(v.substr(0, eq), std::atoi(v.c_str() + eq + 1));
        } else if (arg == "--disable") {
            options.disable.push_back(v);
        } else {
            return false;
        }
    }
    return !options.layout.empty();
}

// Has to run before run(), because the layout and the background are looked up by names such as
// "MasterMap/...". The directory macros are string literals joined to the text beside them at
// compile time; the generated directory takes part only when the build defines it.
void setUpFiles() {
    std::vector<std::string> paths = {BUBBLE_SOURCE_DIR "/Resources/"};
#ifdef BUBBLE_GENERATED_DIR
    paths.push_back(BUBBLE_GENERATED_DIR "/");
#endif
    engine::FileUtils::getInstance()->setSearchPaths(paths);
}

// A name that is not found is reported on stderr and gives null. The callers then skip that edit
// and carry on, so a misspelt name does not change the exit status.
engine::Widget* findOrComplain(engine::Widget* root, const std::string& name) {
    engine::Widget* widget = root->findWidgetByName(name);
    if (!widget)
        std::fprintf(stderr, "layout_preview: no widget \"%s\"\n", name.c_str());
    return widget;
}

// Works on the finished widget tree before the scene starts, so actions played later begin from
// the edited state. The edits go by kind, not by their order on the command line.
void applyEdits(engine::Widget* root, const Options& options, const engine::Size& visible) {
    for (const auto& [name, text] : options.texts) {
        engine::Widget* widget = findOrComplain(root, name);
        // dynamic_cast on a null widget gives null, so a missing widget falls through both casts,
        // and the last test keeps it from being reported a second time.
        if (auto* label = dynamic_cast<engine::Label*>(widget))
            label->setText(text);
        else if (auto* atlas = dynamic_cast<engine::AtlasLabel*>(widget))
            atlas->setStringValue(text);
        else if (widget)
            std::fprintf(stderr, "layout_preview: \"%s\" shows no text\n", name.c_str());
    }
    for (const auto& [name, percent] : options.percents) {
        engine::Widget* widget = findOrComplain(root, name);
        if (auto* bar = dynamic_cast<engine::LoadingBar*>(widget))
            bar->setPercent(percent);
        else if (auto* slider = dynamic_cast<engine::Slider*>(widget))
            slider->setPercent(percent);
        else if (widget)
            std::fprintf(stderr, "layout_preview: \"%s\" has no percent\n", name.c_str());
    }
    // Hiding comes before showing, so a widget named in both lists ends up visible.
    for (const std::string& name : options.hide)
        if (engine::Widget* widget = findOrComplain(root, name))
            widget->setVisible(false);
    for (const std::string& name : options.show)
        if (engine::Widget* widget = findOrComplain(root, name))
            widget->setVisible(true);
    for (const std::string& name : options.disable)
        if (engine::Widget* widget = findOrComplain(root, name))
            widget->setEnabled(false);
    // Moves only the direct children that are widgets; the named widget itself stays put. With a
    // visible height of 960 the shift is 960 - 1280 = -320, so a child at y 1200 goes to 880. At a
    // height of 1280 nothing moves.
    if (!options.pinTop.empty())
        if (engine::Widget* top = findOrComplain(root, options.pinTop))
            for (engine::Node* child : top->getChildren())
                if (dynamic_cast<engine::Widget*>(child))
                    child->setPositionY(child->getPositionY() + visible.height - kDesignHeight);
}

// The full-screen scene: the game's night background, an optional dimming layer as the dialogs
// put under themselves, and the layout centred on the 720-wide playfield.
engine::Widget* buildScene(const Options& options) {
    engine::Director* director = engine::Director::getInstance();
    engine::Size visible = director->getVisibleSize();
    engine::Scene* scene = engine::Scene::create();
    if (options.background) {
        // A background that cannot be created is left out without stopping the preview.
        if (engine::Sprite* bg = engine::Sprite::create("MasterMap/bg_game&level&main.jpg")) {
            bg->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
            // Width and height are scaled separately, so the picture covers the whole visible area
            // at any aspect ratio, at the price of its proportions.
            bg->setScaleX(visible.width / bg->getContentSize().width);
            bg->setScaleY(visible.height / bg->getContentSize().height);
            scene->addChild(bg);
        }
    }
    if (options.dim > 0)
        scene->addChild(engine::LayerColor::create(
            engine::Color4B(0, 0, 0, static_cast<uint8_t>(options.dim)), visible.width, visible.height));
    engine::TouchGroup* group = engine::TouchGroup::create();
    // Without --centre the layout's bottom edge sits at y 0. With it, a visible height of 960
    // gives (960 - 1280) / 2 = -160, which cuts the top and the bottom equally.
    float y = options.centre ? (visible.height - kDesignHeight) / 2 : 0;
    // A visible width of 960 puts the group at x 120, leaving 120 units free on each side of the
    // playfield; a width of 720 gives 0.
    group->setPosition(engine::Vec2((visible.width - kDesignWidth) / 2, y));
    scene->addChild(group, 10);
    // A null result returns before runWithScene, so no scene is started and run() reports the
    // failure.
    engine::Widget* root = engine::GUIReader::getInstance()->widgetFromJsonFile(options.layout);
    if (!root)
        return nullptr;
    group->addWidget(root);
    applyEdits(root, options, visible);
    director->runWithScene(scene);
    return root;
}

// The widget's drawn rectangle in world space (its content box through every transform).
engine::Rect worldRect(const engine::Widget* widget) {
    // All four corners are transformed, not just two opposite ones, because a rotated box can have
    // its extremes at any of them: a 100 by 40 box turned by 90 degrees covers 40 by 100.
    const engine::Size& size = widget->getContentSize();
    engine::Vec2 corners[4] = {widget->convertToWorldSpace(engine::Vec2(0, 0)),
                               widget->convertToWorldSpace(engine::Vec2(size.width, 0)),
                               widget->convertToWorldSpace(engine::Vec2(0, size.height)),
                               widget->convertToWorldSpace(engine::Vec2(size.width, size.height))};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const engine::Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

// Lists every shown widget with a size that reaches outside the visible area (0.5 unit slack).
int reportOffScreen(engine::Widget* widget, const engine::Size& visible, const engine::Widget* root) {
    // A hidden widget ends the walk for its whole subtree, since its children are not drawn
    // either, whatever their own flag says.
    if (!widget->isVisible())
        return 0;
    int count = 0;
    const engine::Size& size = widget->getContentSize();
    // Full-screen panels are backdrops: the screen cuts them on purpose.
    bool backdrop = size.width >= kDesignWidth && size.height >= kDesignHeight;
    // The root, backdrops and widgets without a size are not listed themselves, but their children
    // are still checked below.
    if (widget != root && !backdrop && size.width > 0 && size.height > 0) {
        engine::Rect r = worldRect(widget);
        float right = r.origin.x + r.size.width, top = r.origin.y + r.size.height;
        // On a screen 720 wide, a right edge at 720.4 passes and one at 720.6 is listed, so
        // rounding in the transforms raises no false reports.
        if (r.origin.x < -0.5f || r.origin.y < -0.5f || right > visible.width + 0.5f ||
            top > visible.height + 0.5f) {
            std::printf("off screen: %-24s x %.0f..%.0f y %.0f..%.0f (visible %.0f x %.0f)\n",
                        widget->getName().c_str(), r.origin.x, right, r.origin.y, top, visible.width,
                        visible.height);
            ++count;
        }
    }
    // Descends only through children that are widgets; whatever hangs under a plain node is not
    // visited.
    for (engine::Node* child : widget->getChildren())
        if (auto* w = dynamic_cast<engine::Widget*>(child))
            count += reportOffScreen(w, visible, root);
    // The total includes descendants, so a panel and a button inside it that both stick out count
    // as two.
    return count;
}

// Called after run() has returned, when its local SdlBackend is already destroyed. The engine's
// singletons and fonts go first and SDL itself last, as their clean-up may still call into SDL.
void shutDown() {
    engine::ActionManagerEx::destroyInstance();
    engine::GUIReader::destroyInstance();
    engine::Director::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::LabelTTF::closeFonts();
    IMG_Quit();
    SDL_Quit();
}

// Returns 1 when the backend does not open, the layout gives no widget or the screenshot fails,
// and 0 otherwise. Widgets off the screen and unknown action names are only printed.
int run(const Options& options) {
    engine::SdlBackend backend;
    engine::SdlBackend::Config config;
    config.width = options.width;
    config.height = options.height;
    // No window is shown and no refresh is waited for. Animation time comes from the fixed step
    // passed to mainLoop, so the result does not depend on how fast the machine is.
    config.hidden = true;
    config.vsync = false;
    if (!backend.open(config))
        return 1;
    engine::Widget* root = buildScene(options);
    if (!root) {
        std::fprintf(stderr, "layout_preview: \"%s\" gives no widget\n", options.layout.c_str());
        return 1;
    }
    engine::Director* director = engine::Director::getInstance();
    director->mainLoop(0);  // on the stage before the actions start

    unsigned frame = 0, lastFinish = 0;
    int pending = 0;
    for (const std::string& name : options.actions) {
        // Counted before the action is started, so a finish reported from within the call itself
        // still balances.
        ++pending;
        bool found = engine::ActionManagerEx::getInstance()->playActionByName(
            options.layout, name, [&frame, &lastFinish, &pending, name] {
                // The counter rises after each step, so an action ending during the first one
                // reports frame 0. Frame 90 prints as 1.50 s.
                std::printf("action \"%s\" finished at frame %u (%.2f s)\n", name.c_str(), frame,
                            frame / 60.0);
                lastFinish = frame;
                --pending;
            });
        if (!found)
            std::fprintf(stderr, "layout_preview: no action \"%s\"\n", name.c_str());
    }
    // Step until every action has finished (at most 10 s), then draw the requested frames.
    for (; pending > 0 && frame < 600; ++frame)
        director->mainLoop(1.0f / 60);
    // Counted from the end of the action loop, not from the start of the program. Two frames are
    // asked for when --frames is absent or 0.
    unsigned frames = options.frames > 0 ? options.frames : 2;
    if (!backend.renderScreenshot(frames, options.out))
        return 1;
    (void)lastFinish;
    engine::Size visible = director->getVisibleSize();
    // Measured after the screenshot, so the listed positions are those the actions have left
    // behind. The root is passed twice: as the place to start and as the one widget to leave out.
    int off = reportOffScreen(root, visible, root);
    std::printf("%s at %dx%d (visible %.0f x %.0f): %s, %d widget(s) off screen\n", options.layout.c_str(),
                options.width, options.height, visible.width, visible.height, options.out.c_str(), off);
    return 0;
}

}  // namespace

// Exits with 2 for bad arguments, before the engine or SDL is touched; otherwise with the status
// of run().
int main(int argc, char** argv) {
    Options options;
    if (!parseArguments(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    setUpFiles();
    // The status is kept so that shutDown() also runs after a failure.
    int status = run(options);
    shutDown();
    return status;
}
