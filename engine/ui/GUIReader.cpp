#include "engine/ui/GUIReader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"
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

struct GUIReader::ParsedLayout {
    rapidjson::Document document;
    std::shared_ptr<const std::vector<LayoutAction>> actions;
};

namespace {

using Json = rapidjson::Value;

// Deeper trees are cut off: no real screen nests this far, and it bounds the recursion.
constexpr int kMaxDepth = 64;

// Reads fields of one JSON object and logs, once per field, those of the wrong type.
class Fields {
public:
    Fields(const Json& object, const std::string& file, const std::string& where)
        : object_(object), file_(file), where_(where) {}

    bool has(const char* key) const { return object_.HasMember(key); }

    const Json* member(const char* key) const {
        auto found = object_.FindMember(key);
        return found == object_.MemberEnd() ? nullptr : &found->value;
    }

    std::string string(const char* key, const std::string& fallback = "") const {
        const Json* value = member(key);
        if (!value)
            return fallback;
        if (!value->IsString())
            return wrong(key, "a string"), fallback;
        return std::string(value->GetString(), value->GetStringLength());
    }

    float number(const char* key, float fallback) const {
        const Json* value = member(key);
        if (!value)
            return fallback;
        if (!value->IsNumber())
            return wrong(key, "a number"), fallback;
        return static_cast<float>(value->GetDouble());
    }

    int integer(const char* key, int fallback) const {
        const Json* value = member(key);
        if (!value)
            return fallback;
        if (!value->IsInt())
            return wrong(key, "an integer"), fallback;
        return value->GetInt();
    }

    bool boolean(const char* key, bool fallback) const {
        const Json* value = member(key);
        if (!value)
            return fallback;
        if (!value->IsBool())
            return wrong(key, "true or false"), fallback;
        return value->GetBool();
    }

    // [x, y]; a single number stands for both (scales).
    bool pair(const char* key, Vec2& out, bool numberForBoth = false) const {
        const Json* value = member(key);
        if (!value)
            return false;
        if (numberForBoth && value->IsNumber()) {
            float v = static_cast<float>(value->GetDouble());
            out = Vec2(v, v);
            return true;
        }
        if (!value->IsArray() || value->Size() != 2 || !(*value)[0].IsNumber() || !(*value)[1].IsNumber()) {
            wrong(key, numberForBoth ? "a number or [x, y]" : "[x, y]");
            return false;
        }
        out = Vec2(static_cast<float>((*value)[0].GetDouble()), static_cast<float>((*value)[1].GetDouble()));
        return true;
    }

    bool color(const char* key, Color3B& out) const {
        const Json* value = member(key);
        if (!value)
            return false;
        if (!value->IsArray() || value->Size() != 3) {
            wrong(key, "[r, g, b]");
            return false;
        }
        uint8_t rgb[3];
        for (rapidjson::SizeType i = 0; i < 3; ++i) {
            if (!(*value)[i].IsInt()) {
                wrong(key, "[r, g, b]");
                return false;
            }
            rgb[i] = static_cast<uint8_t>(std::clamp((*value)[i].GetInt(), 0, 255));
        }
        out = Color3B(rgb[0], rgb[1], rgb[2]);
        return true;
    }

    void wrong(const char* key, const char* expected) const {
        log("layout \"%s\": %s: \"%s\" should be %s; ignored", file_.c_str(), where_.c_str(), key, expected);
    }

private:
    const Json& object_;
    const std::string& file_;
    std::string where_;
};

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

void readPictures(Widget* widget, const Fields& f) {
    if (auto* panel = dynamic_cast<Panel*>(widget)) {
        Color3B color;
        if (f.color("backgroundColor", color)) {
            panel->setBackGroundColorOpacity(
                static_cast<uint8_t>(std::clamp(f.integer("backgroundOpacity", 255), 0, 255)));
            panel->setBackGroundColor(color);
        }
        if (f.has("backgroundImage"))
            panel->setBackGroundImage(f.string("backgroundImage"));
    } else if (auto* image = dynamic_cast<ImageView*>(widget)) {
        image->loadTexture(f.string("image"));
    } else if (auto* button = dynamic_cast<Button*>(widget)) {
        button->loadTextures(f.string("normal"), f.string("pressed"), f.string("disabled"));
        if (f.has("text")) {
            button->setTitleFontName(f.string("font"));
            button->setTitleFontSize(f.number("fontSize", 20));
            Color3B color;
            if (f.color("textColor", color))
                button->setTitleColor(color);
            button->setTitleText(f.string("text"));
        }
    } else if (auto* box = dynamic_cast<CheckBox*>(widget)) {
        box->loadTextures(f.string("background"), f.string("backgroundSelected"), f.string("cross"),
                          f.string("backgroundDisabled"), f.string("crossDisabled"));
        box->setSelectedState(f.boolean("selected", false));
    } else if (auto* slider = dynamic_cast<Slider*>(widget)) {
        slider->loadBarTexture(f.string("bar"));
        slider->loadProgressBarTexture(f.string("progressBar"));
        slider->loadSlidBallTextures(f.string("ball"), f.string("ballPressed"), f.string("ballDisabled"));
        slider->setPercent(f.integer("percent", 0));
    } else if (auto* bar = dynamic_cast<LoadingBar*>(widget)) {
        bar->loadTexture(f.string("image"));
        std::string direction = f.string("direction", "left");
        if (direction != "left" && direction != "right")
            f.wrong("direction", "\"left\" or \"right\"");
        bar->setDirection(direction == "right" ? LoadingBarDirection::Right : LoadingBarDirection::Left);
        bar->setPercent(f.integer("percent", 100));
    } else if (auto* label = dynamic_cast<Label*>(widget)) {
        label->setFontName(f.string("font"));
        label->setFontSize(f.number("fontSize", 20));
        Vec2 area;
        if (f.pair("areaSize", area))
            label->setTextAreaSize(Size(area.x, area.y));
        label->setText(f.string("text"));
    } else if (auto* atlas = dynamic_cast<AtlasLabel*>(widget)) {
        atlas->setProperty(f.string("text"), f.string("charMap"), f.integer("itemWidth", 0),
                           f.integer("itemHeight", 0), f.string("startChar", "0"));
    }
}

void readCommon(Widget* widget, const Fields& f) {
    widget->setName(f.string("name"));
    widget->setTag(f.integer("tag", Node::kInvalidTag));
    Vec2 v;
    if (f.pair("anchor", v))
        widget->setAnchorPoint(v);
    if (f.pair("position", v))
        widget->setPosition(v);
    if (f.pair("scale", v, true)) {
        widget->setScaleX(v.x);
        widget->setScaleY(v.y);
    }
    widget->setRotation(f.number("rotation", 0));
    widget->setVisible(f.boolean("visible", true));
    widget->setTouchEnabled(f.boolean("touchEnabled", widget->isTouchEnabled()));
    widget->setEnabled(f.boolean("enabled", true));
    widget->setBright(f.boolean("bright", true));
    widget->setOpacity(static_cast<uint8_t>(std::clamp(f.integer("opacity", 255), 0, 255)));
    Color3B color;
    if (f.color("color", color))
        widget->setColor(color);
}

Widget* buildWidget(const Json& json, const std::string& file, const std::string& path, int depth) {
    if (!json.IsObject()) {
        log("layout \"%s\": %s is not an object; skipped", file.c_str(), path.c_str());
        return nullptr;
    }
    if (depth > kMaxDepth) {
        log("layout \"%s\": %s nests deeper than %d; cut off", file.c_str(), path.c_str(), kMaxDepth);
        return nullptr;
    }
    Fields f(json, file, path);
    std::string name = f.string("name");
    Fields named(json, file, name.empty() ? path : "\"" + name + "\"");
    std::string type = named.string("type", "Widget");
    Widget* widget = createOfType(type);
    if (!widget) {
        log("layout \"%s\": %s has unknown type \"%s\"; built as a plain widget", file.c_str(),
            name.empty() ? path.c_str() : name.c_str(), type.c_str());
        widget = Widget::create();
    }
    Vec2 size;
    if (named.pair("size", size))
        widget->setContentSize(Size(std::max(0.0f, size.x), std::max(0.0f, size.y)));
    readPictures(widget, named);
    readCommon(widget, named);
    if (const Json* children = named.member("children")) {
        if (!children->IsArray()) {
            named.wrong("children", "an array");
        } else {
            for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
                std::string childPath = path + ".children[" + std::to_string(i) + "]";
                Widget* child = buildWidget((*children)[i], file, childPath, depth + 1);
                if (!child)
                    continue;
                Fields childFields((*children)[i], file, childPath);
                widget->addChild(child, childFields.integer("zOrder", 0));
            }
        }
    }
    return widget;
}

LayoutEasing readEasing(const Fields& f) {
    std::string easing = f.string("easing", "linear");
    if (easing == "sineIn")
        return LayoutEasing::SineIn;
    if (easing == "sineOut")
        return LayoutEasing::SineOut;
    if (easing == "sineInOut")
        return LayoutEasing::SineInOut;
    if (easing != "linear")
        f.wrong("easing", "\"linear\", \"sineIn\", \"sineOut\" or \"sineInOut\"");
    return LayoutEasing::Linear;
}

bool readKeyframe(const Json& json, const std::string& file, const std::string& where, LayoutKeyframe& out) {
    if (!json.IsObject()) {
        log("layout \"%s\": %s is not an object; skipped", file.c_str(), where.c_str());
        return false;
    }
    Fields f(json, file, where);
    const Json* time = f.member("time");
    if (!time || !time->IsNumber()) {
        log("layout \"%s\": %s has no \"time\" in seconds; skipped", file.c_str(), where.c_str());
        return false;
    }
    out.time = std::max(0.0f, static_cast<float>(time->GetDouble()));
    Vec2 v;
    if (f.pair("position", v))
        out.position = v;
    if (f.pair("scale", v, true))
        out.scale = v;
    if (f.has("rotation"))
        out.rotation = f.number("rotation", 0);
    if (f.has("opacity"))
        out.opacity = f.integer("opacity", 255);
    if (f.has("visible"))
        out.visible = f.boolean("visible", true);
    out.easing = readEasing(f);
    return true;
}

std::vector<LayoutAction> readActions(const Json* actions, const std::string& file) {
    std::vector<LayoutAction> result;
    if (!actions)
        return result;
    if (!actions->IsArray()) {
        log("layout \"%s\": \"actions\" should be an array; no actions", file.c_str());
        return result;
    }
    for (rapidjson::SizeType a = 0; a < actions->Size(); ++a) {
        const Json& action = (*actions)[a];
        std::string where = "actions[" + std::to_string(a) + "]";
        if (!action.IsObject() || !action.HasMember("name") || !action["name"].IsString()) {
            log("layout \"%s\": %s has no name; skipped", file.c_str(), where.c_str());
            continue;
        }
        Fields f(action, file, where);
        std::vector<LayoutTimeline> timelines;
        const Json* list = f.member("timelines");
        if (list && !list->IsArray())
            f.wrong("timelines", "an array");
        for (rapidjson::SizeType t = 0; list && list->IsArray() && t < list->Size(); ++t) {
            const Json& timeline = (*list)[t];
            std::string at = where + ".timelines[" + std::to_string(t) + "]";
            if (!timeline.IsObject() || !timeline.HasMember("widget") || !timeline["widget"].IsString()) {
                log("layout \"%s\": %s names no widget; skipped", file.c_str(), at.c_str());
                continue;
            }
            LayoutTimeline line;
            line.widgetName = timeline["widget"].GetString();
            Fields tf(timeline, file, at);
            const Json* frames = tf.member("frames");
            if (frames && !frames->IsArray())
                tf.wrong("frames", "an array");
            for (rapidjson::SizeType k = 0; frames && frames->IsArray() && k < frames->Size(); ++k) {
                LayoutKeyframe frame;
                if (readKeyframe((*frames)[k], file, at + ".frames[" + std::to_string(k) + "]", frame))
                    line.frames.push_back(frame);
            }
            timelines.push_back(std::move(line));
        }
        result.emplace_back(f.string("name"), std::move(timelines));
    }
    return result;
}

GUIReader*& instance() {
    static GUIReader* reader = nullptr;
    return reader;
}

}  // namespace

GUIReader* GUIReader::getInstance() {
    if (!instance())
        instance() = new GUIReader();
    return instance();
}

void GUIReader::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

GUIReader::~GUIReader() = default;

void GUIReader::purge() {
    cache_.clear();
}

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
    if (parsed)
        cache_[file] = parsed;
    return parsed;
}

std::shared_ptr<GUIReader::ParsedLayout> GUIReader::parse(const std::string& json, const std::string& file) {
    auto parsed = std::make_shared<ParsedLayout>();
    parsed->document.Parse(json.c_str(), json.size());
    if (parsed->document.HasParseError()) {
        log("layout \"%s\": not valid JSON at offset %zu: %s", file.c_str(),
            parsed->document.GetErrorOffset(), rapidjson::GetParseError_En(parsed->document.GetParseError()));
        return nullptr;
    }
    if (!parsed->document.IsObject() || !parsed->document.HasMember("root") ||
        !parsed->document["root"].IsObject()) {
        log("layout \"%s\": no \"root\" widget object", file.c_str());
        return nullptr;
    }
    const Json* actions = parsed->document.HasMember("actions") ? &parsed->document["actions"] : nullptr;
    parsed->actions = std::make_shared<const std::vector<LayoutAction>>(readActions(actions, file));
    return parsed;
}

Widget* GUIReader::build(const ParsedLayout& parsed, const std::string& file) {
    Widget* root = buildWidget(parsed.document["root"], file, "root", 0);
    if (root)
        ActionManagerEx::getInstance()->addLayout(file, root, parsed.actions);
    return root;
}

Widget* GUIReader::widgetFromJsonFile(const std::string& file) {
    std::shared_ptr<ParsedLayout> parsed = load(file);
    return parsed ? build(*parsed, file) : nullptr;
}

Widget* GUIReader::widgetFromJsonString(const std::string& json, const std::string& file) {
    std::shared_ptr<ParsedLayout> parsed = parse(json, file);
    return parsed ? build(*parsed, file) : nullptr;
}

}  // namespace engine
