#include "engine/ui/GUIReader.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "engine/core/EngineLifetimes.h"
#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/JsonFieldReader.h"
#include "engine/storage/JsonFields.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutAction.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"

namespace engine {

// The document is kept because every build reads the tree from it again. The actions have their
// own shared pointer, so ActionManagerEx can go on using them after purge() has dropped the rest.
struct GUIReader::ParsedLayout {
    rapidjson::Document document;
    std::shared_ptr<const std::vector<LayoutAction>> actions;
};

namespace {

using Json = rapidjson::Value;

// Deeper trees are cut off: no real screen nests this far, and it bounds the recursion.
constexpr int kMaxDepth = 64;

// The layout's name in every log line about it.
std::string layoutLabel(const std::string& file) {
    return "layout \"" + file + "\"";
}

// [x, y]; with numberForBoth a single number stands for both (scales). True when the field is
// there and usable; a bad one is logged.
bool pairField(const JsonFields& f, const char* key, Vec2& out, bool numberForBoth = false) {
    const Json* value = f.member(key);
    if (!value)
        return false;
    // JSON numbers are doubles, and one beyond the float range must not reach the casts below:
    // 1e300 is refused here.
    auto fits = [](const Json& number) {
        return number.IsNumber() && std::fabs(number.GetDouble()) <= FLT_MAX;
    };
    // A scale of 2 gives (2, 2). A lone number out of range falls through to the array test and is
    // logged there.
    if (numberForBoth && fits(*value)) {
        float v = static_cast<float>(value->GetDouble());
        out = Vec2(v, v);
        return true;
    }
    if (!value->IsArray() || value->Size() != 2 || !fits((*value)[0]) || !fits((*value)[1]))
        return f.badField(key, numberForBoth ? "a number or [x, y]" : "[x, y]");
    out = Vec2(static_cast<float>((*value)[0].GetDouble()), static_cast<float>((*value)[1].GetDouble()));
    return true;
}

// [r, g, b] of whole numbers, each clamped to 0..255. True when the field is there and usable.
bool colorField(const JsonFields& f, const char* key, Color3B& out) {
    const Json* value = f.member(key);
    if (!value)
        return false;
    if (!value->IsArray() || value->Size() != 3)
        return f.badField(key, "[r, g, b]");
    // Gathered here first, so that out keeps its old value when a later element turns out bad.
    // [300, -5, 10] gives 255, 0, 10.
    uint8_t rgb[3];
    for (rapidjson::SizeType i = 0; i < 3; ++i) {
        // Stricter than the clamp suggests: 12.0 is stored as a double and fails, and so does a
        // whole number too large for int.
        if (!(*value)[i].IsInt())
            return f.badField(key, "[r, g, b]");
        rgb[i] = static_cast<uint8_t>(std::clamp((*value)[i].GetInt(), 0, 255));
    }
    out = Color3B(rgb[0], rgb[1], rgb[2]);
    return true;
}

// Matches the type name exactly, including case, and leaves an unknown one to buildWidget, which
// logs it. A new widget type needs a branch here and, if it has fields of its own, one in
// readPictures.
Widget* createOfType(const std::string& type) {
    if (type == "Panel")
        return Panel::create();
    if (type == "Image")
        return ImageView::create();
    if (type == "Button")
        return Button::create();
    if (type == "CheckBox")
        return CheckBox::create();
    if (type == "Slider")
        return Slider::create();
    if (type == "LoadingBar")
        return LoadingBar::create();
    if (type == "Label")
        return Label::create();
    if (type == "AtlasLabel")
        return AtlasLabel::create();
    if (type == "Widget")
        return Widget::create();
    return nullptr;
}

// Reads the fields that belong to one widget type. The first cast that succeeds wins, so a class
// derived from another in this chain would have to be tested before its base. A plain Widget
// matches no branch.
void readPictures(Widget* widget, const JsonFields& f) {
    if (auto* panel = dynamic_cast<Panel*>(widget)) {
        Color3B color;
        // "backgroundOpacity" is read only along with a usable "backgroundColor"; alone it has no
        // effect.
        if (colorField(f, "backgroundColor", color)) {
            panel->setBackGroundColorOpacity(
                static_cast<uint8_t>(std::clamp(f.getInt("backgroundOpacity", 255), 0, 255)));
            panel->setBackGroundColor(color);
        }
        if (f.has("backgroundImage"))
            panel->setBackGroundImage(f.getString("backgroundImage"));
    } else if (auto* image = dynamic_cast<ImageView*>(widget)) {
        image->loadTexture(f.getString("image"));
    } else if (auto* button = dynamic_cast<Button*>(widget)) {
        button->loadTextures(f.getString("normal"), f.getString("pressed"), f.getString("disabled"));
        // Every title setter creates the caption label when there is none, so they are called only
        // for a button that has "text".
        if (f.has("text")) {
            button->setTitleFontName(f.getString("font"));
            button->setTitleFontSize(f.getFloat("fontSize", 20));
            Color3B color;
            if (colorField(f, "textColor", color))
                button->setTitleColor(color);
            button->setTitleText(f.getString("text"));
        }
    } else if (auto* box = dynamic_cast<CheckBox*>(widget)) {
        box->loadTextures(f.getString("background"), f.getString("backgroundSelected"), f.getString("cross"),
                          f.getString("backgroundDisabled"), f.getString("crossDisabled"));
        box->setSelectedState(f.getBool("selected", false));
    } else if (auto* slider = dynamic_cast<Slider*>(widget)) {
        slider->loadBarTexture(f.getString("bar"));
        slider->loadProgressBarTexture(f.getString("progressBar"));
        slider->loadSlidBallTextures(f.getString("ball"), f.getString("ballPressed"),
                                     f.getString("ballDisabled"));
        slider->setPercent(f.getInt("percent", 0));
    } else if (auto* bar = dynamic_cast<LoadingBar*>(widget)) {
        bar->loadTexture(f.getString("image"));
        std::string direction = f.getString("direction", "left");
        // A wrong word is only logged; the test below then treats it as left.
        if (direction != "left" && direction != "right")
            f.badField("direction", "\"left\" or \"right\"");
        bar->setDirection(direction == "right" ? LoadingBarDirection::Right : LoadingBarDirection::Left);
        bar->setPercent(f.getInt("percent", 100));
    } else if (auto* label = dynamic_cast<Label*>(widget)) {
        label->setFontName(f.getString("font"));
        label->setFontSize(f.getFloat("fontSize", 20));
        Vec2 area;
        if (pairField(f, "areaSize", area))
            label->setTextAreaSize(Size(area.x, area.y));
        label->setText(f.getString("text"));
    } else if (auto* atlas = dynamic_cast<AtlasLabel*>(widget)) {
        // Glyph sizes left out become 0, which setProperty logs and refuses while it keeps the
        // text.
        atlas->setProperty(f.getString("text"), f.getString("charMap"), f.getInt("itemWidth", 0),
                           f.getInt("itemHeight", 0), f.getString("startChar", "0"));
    }
}

// Reads the fields all types share. A missing anchor, position, scale or color leaves the widget
// as it is, while the other fields are always written, with a default when missing.
void readCommon(Widget* widget, const JsonFields& f) {
    widget->setTag(f.getInt("tag", Node::kInvalidTag));
    Vec2 v;
    if (pairField(f, "anchor", v))
        widget->setAnchorPoint(v);
    if (pairField(f, "position", v))
        widget->setPosition(v);
    if (pairField(f, "scale", v, true)) {
        widget->setScaleX(v.x);
        widget->setScaleY(v.y);
    }
    widget->setRotation(f.getFloat("rotation", 0));
    widget->setVisible(f.getBool("visible", true));
    // The default is the widget's present setting, so buttons and check boxes, which switch
    // touches on in init, stay touchable unless the file says otherwise.
    widget->setTouchEnabled(f.getBool("touchEnabled", widget->isTouchEnabled()));
    widget->setEnabled(f.getBool("enabled", true));
    widget->setBright(f.getBool("bright", true));
    // Clamped before the cast, which would otherwise wrap 300 round to 44.
    widget->setOpacity(static_cast<uint8_t>(std::clamp(f.getInt("opacity", 255), 0, 255)));
    Color3B color;
    if (colorField(f, "color", color))
        widget->setColor(color);
}

// Builds one widget and, through itself, everything below it. Null comes back only for a value
// that is not an object or lies too deep, and the parent then goes on with its next child. The
// root has depth 0, so depth 64 is still built and 65 is cut off.
Widget* buildWidget(const Json& json, JsonFieldReader& reader, const std::string& path, int depth) {
    if (!json.IsObject()) {
        reader.fault(path, "is not an object; skipped");
        return nullptr;
    }
    if (depth > kMaxDepth) {
        reader.fault(path, "nests deeper than " + std::to_string(kMaxDepth) + "; cut off");
        return nullptr;
    }
    // Lines about a named widget name it rather than its place in the tree.
    std::string name = JsonFields(reader, json, path).getString("name");
    JsonFields f(reader, json, name.empty() ? path : "\"" + name + "\"");
    std::string type = f.getString("type", "Widget");
    Widget* widget = createOfType(type);
    if (!widget) {
        f.fault("has unknown type \"" + type + "\"; built as a plain widget");
        widget = Widget::create();
    }
    // Set before readPictures, because AtlasLabel puts its name in the line it logs about a bad
    // glyph size.
    widget->setName(name);
    Vec2 size;
    // Read before the pictures, so for images, buttons and check boxes a picture that loads
    // replaces this size, and one that fails leaves it in force. [-5, 40] gives 0 x 40.
    if (pairField(f, "size", size))
        widget->setContentSize(Size(std::max(0.0f, size.x), std::max(0.0f, size.y)));
    readPictures(widget, f);
    readCommon(widget, f);
    if (const Json* children = f.getArray("children")) {
        for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
            // Extends the path and not the name, so an unnamed widget is logged by its full place,
            // such as root.children[0].children[2], even under a named parent.
            std::string childPath = path + ".children[" + std::to_string(i) + "]";
            Widget* child = buildWidget((*children)[i], reader, childPath, depth + 1);
            // The draw order belongs to addChild, so the parent reads it from the child's JSON. A
            // child that was built is known to be an object, which makes the field access valid.
            if (child)
                widget->addChild(child, JsonFields(reader, (*children)[i], childPath).getInt("zOrder", 0));
        }
    }
    return widget;
}

LayoutEasing readEasing(const JsonFields& f) {
    std::string easing = f.getString("easing", "linear");
    if (easing == "sineIn")
        return LayoutEasing::SineIn;
    if (easing == "sineOut")
        return LayoutEasing::SineOut;
    if (easing == "sineInOut")
        return LayoutEasing::SineInOut;
    // An unknown word is logged and the keyframe stays in use with linear easing.
    if (easing != "linear")
        f.badField("easing", "\"linear\", \"sineIn\", \"sineOut\" or \"sineInOut\"");
    return LayoutEasing::Linear;
}

// Returns false for a keyframe the caller must drop. The optional fields are assigned only when
// the file has them, so the others keep the state LayoutKeyframe gives them.
bool readKeyframe(const Json& json, JsonFieldReader& reader, const std::string& where, LayoutKeyframe& out) {
    if (!json.IsObject())
        return reader.fault(where, "is not an object; skipped");
    JsonFields f(reader, json, where);
    const Json* time = f.member("time");
    // Without a time the frame has no place on the timeline, so it is dropped and not put at 0.
    if (!time || !time->IsNumber())
        return f.fault("has no \"time\" in seconds; skipped");
    // A negative time is moved to the start: -0.5 becomes 0.
    out.time = std::max(0.0f, f.getFloat("time", 0));
    Vec2 v;
    if (pairField(f, "position", v))
        out.position = v;
    if (pairField(f, "scale", v, true))
        out.scale = v;
    if (f.has("rotation"))
        out.rotation = f.getFloat("rotation", 0);
    if (f.has("opacity"))
        out.opacity = f.getInt("opacity", 255);
    if (f.has("visible"))
        out.visible = f.getBool("visible", true);
    out.easing = readEasing(f);
    return true;
}

LayoutTimeline readTimeline(const JsonFields& f, const std::string& widgetName) {
    LayoutTimeline line;
    line.widgetName = widgetName;
    const Json* frames = f.getArray("frames");
    // A missing "frames" array is null, which ends the loop before its first round. Frames that
    // are kept stay in file order.
    for (rapidjson::SizeType k = 0; frames && k < frames->Size(); ++k) {
        LayoutKeyframe frame;
        if (readKeyframe((*frames)[k], f.reader(), f.where() + ".frames[" + std::to_string(k) + "]", frame))
            line.frames.push_back(frame);
    }
    return line;
}

// `actions` is the file's "actions" array, or null when it has none.
std::vector<LayoutAction> readActions(const Json* actions, JsonFieldReader& reader) {
    std::vector<LayoutAction> result;
    for (rapidjson::SizeType a = 0; actions && a < actions->Size(); ++a) {
        const Json& action = (*actions)[a];
        std::string where = "actions[" + std::to_string(a) + "]";
        // The order of the tests matters: HasMember needs an object, and the index operator needs
        // a member that exists. The name is required because actions are played by it.
        if (!action.IsObject() || !action.HasMember("name") || !action["name"].IsString()) {
            reader.fault(where, "has no name; skipped");
            continue;
        }
        JsonFields f(reader, action, where);
        std::vector<LayoutTimeline> timelines;
        const Json* list = f.getArray("timelines");
        for (rapidjson::SizeType t = 0; list && t < list->Size(); ++t) {
            const Json& timeline = (*list)[t];
            std::string at = where + ".timelines[" + std::to_string(t) + "]";
            if (!timeline.IsObject() || !timeline.HasMember("widget") || !timeline["widget"].IsString()) {
                // Only this timeline is lost; the action keeps its others.
                reader.fault(at, "names no widget; skipped");
                continue;
            }
            timelines.push_back(
                readTimeline(JsonFields(reader, timeline, at), timeline["widget"].GetString()));
        }
        // Added even when no timeline was usable, so the name still reaches the action player.
        result.emplace_back(f.getString("name"), std::move(timelines));
    }
    return result;
}

// Returns a reference to the pointer, so that getInstance and destroyInstance can both assign it.
GUIReader*& instance() {
    static GUIReader* reader = nullptr;
    return reader;
}

}  // namespace

GUIReader* GUIReader::getInstance() {
    if (!instance()) {
        instance() = new GUIReader();
        EngineLifetimes::created(EngineLifetimes::Singleton::GUIReader, &GUIReader::destroyInstance);
    }
    return instance();
}

void GUIReader::destroyInstance() {
    delete instance();
    // Cleared so that a later getInstance makes a new reader, with an empty cache, and does not
    // return the deleted one.
    instance() = nullptr;
}

GUIReader::~GUIReader() = default;

void GUIReader::purge() {
    cache_.clear();
}

// The key is the path exactly as passed, so "UI/A.json" and "A.json" are parsed and kept
// separately, although ActionManagerEx treats them as the same file.
std::shared_ptr<GUIReader::ParsedLayout> GUIReader::load(const std::string& file) {
    auto cached = cache_.find(file);
    if (cached != cache_.end())
        return cached->second;
    std::string text;
    if (!FileUtils::getInstance()->getFileData(file, "r", text)) {
        log("layout \"%s\": file not found", file.c_str());
        return nullptr;
    }
    std::shared_ptr<ParsedLayout> parsed = parse(text, file);
    // Failures are not stored, so the next request reads the file again.
    if (parsed)
        cache_[file] = parsed;
    return parsed;
}

// Checks everything build relies on: a layout that comes back non-null has an object under "root"
// and a non-null action list, which is empty when the file has no actions.
std::shared_ptr<GUIReader::ParsedLayout> GUIReader::parse(const std::string& json, const std::string& file) {
    auto parsed = std::make_shared<ParsedLayout>();
    JsonFieldReader reader(BadField::KeepDefault, layoutLabel(file));
    std::string error;
    if (!JsonFieldReader::parse(json, parsed->document, &error)) {
        reader.fault("", error);
        return nullptr;
    }
    if (!parsed->document.IsObject() || !parsed->document.HasMember("root") ||
        !parsed->document["root"].IsObject()) {
        reader.fault("", "no \"root\" widget object");
        return nullptr;
    }
    const Json* actions = JsonFields(reader, parsed->document).getArray("actions");
    parsed->actions = std::make_shared<const std::vector<LayoutAction>>(readActions(actions, reader));
    return parsed;
}

Widget* GUIReader::build(const ParsedLayout& parsed, const std::string& file) {
    // A new reader for each build, since the fields of the tree are read now and not during
    // parsing; faults among the actions were already reported by parse.
    JsonFieldReader reader(BadField::KeepDefault, layoutLabel(file));
    Widget* root = buildWidget(parsed.document["root"], reader, "root", 0);
    // Registered only once the whole tree stands, and after any earlier tree from this file, which
    // makes it the one its actions play on.
    if (root)
        ActionManagerEx::getInstance()->addLayout(file, root, parsed.actions);
    return root;
}

Widget* GUIReader::widgetFromJsonFile(const std::string& file) {
    // This local pointer keeps the layout alive during the build, whatever happens to the cache
    // entry.
    std::shared_ptr<ParsedLayout> parsed = load(file);
    return parsed ? build(*parsed, file) : nullptr;
}

Widget* GUIReader::widgetFromJsonString(const std::string& json, const std::string& file) {
    std::shared_ptr<ParsedLayout> parsed = parse(json, file);
    return parsed ? build(*parsed, file) : nullptr;
}

}  // namespace engine
