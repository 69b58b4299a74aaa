#include "data/UiConfigRead.h"

#include "data/GameLifetimes.h"
#include "data/JsonReader.h"
#include "engine/storage/FileUtils.h"

namespace {
UiConfigRead* g_uiConfig = nullptr;

using J = JsonReader;
using Value = rapidjson::Value;

// Empties the list, then fills it from the member when that is an array of anything.
template <typename Record, typename Convert>
void readList(const Value& root, const char* key, std::vector<Record>& list, Convert convert) {
    list.clear();
    const Value* array = J::getArray(root, key);
    if (!array) {
        return;
    }
    for (const Value& item : array->GetArray()) {
        list.push_back(convert(item));
    }
}

// Reads the object member when it is one; the same defaults otherwise.
const Value& objectOrEmpty(const Value& root, const char* key) {
    static const Value empty(rapidjson::kObjectType);
    const Value* object = J::getObject(root, key);
    return object ? *object : empty;
}

INITSKILL initSkill(const Value& v) {
    return INITSKILL{J::getInt(v, "skillth"), J::getInt(v, "num")};
}

GUIDITEM guidItem(const Value& v) {
    GUIDITEM item;
    item.picname = J::getString(v, "picname");
    item.fontsize = J::getInt(v, "fontsize");
    item.noticestr = J::getString(v, "noticestr");
    return item;
}

GUIDPARAM guidParam(const Value& v) {
    GUIDPARAM guid;
    readList(v, "picarray", guid.picarray, guidItem);
    guid.level = J::getInt(v, "level");
    return guid;
}

SKILLIT skillOffer(const Value& v) {
    SKILLIT offer;
    offer.beishustr = J::getString(v, "beishustr");
    offer.beishunumber = J::getInt(v, "beishunumber");
    offer.goldstr = J::getString(v, "goldstr");
    offer.goldnumber = J::getInt(v, "goldnumber");
    offer.picpath = J::getString(v, "picpath");
    offer.scal = J::getFloat(v, "scal");
    return offer;
}

SKILLITEMS skillItems(const Value& v) {
    SKILLITEMS items;
    // Three offer slots; further offers are ignored, missing ones stay empty.
    if (const Value* offers = J::getArray(v, "param")) {
        for (rapidjson::SizeType i = 0; i < offers->Size() && i < 3; ++i) {
            items.param[i] = skillOffer((*offers)[i]);
        }
    }
    items.skillth = J::getInt(v, "skillth");
    return items;
}

GOALMAP goalMap(const Value& v) {
    GOALMAP goal;
    goal.key = J::getString(v, "key");
    goal.name = J::getString(v, "name");
    goal.picpath = J::getString(v, "picpath");
    goal.scal = J::getFloat(v, "scal");
    goal.armscal = J::getFloat(v, "armscal");
    goal.delay = J::getFloat(v, "delay");
    goal.static_ = J::getString(v, "static");
    goal.fly = J::getString(v, "fly");
    goal.collect = J::getString(v, "collect");
    goal.remove = J::getString(v, "remove");
    goal.armpath = J::getString(v, "armpath");
    return goal;
}

SCOREPARAM scoreParam(const Value& v) {
    SCOREPARAM style;
    style.socre = J::getInt(v, "socre");
    style.setcolor = J::getBool(v, "setcolor");
    style.colorr = J::getInt(v, "colorr");
    style.colorg = J::getInt(v, "colorg");
    style.colorb = J::getInt(v, "colorb");
    style.displaytime = J::getFloat(v, "displaytime");
    style.ydistance = J::getFloat(v, "ydistance");
    style.scalx = J::getFloat(v, "scalx");
    style.scaly = J::getFloat(v, "scaly");
    style.atlaspng = J::getString(v, "atlaspng");
    style.width = J::getInt(v, "width");
    style.height = J::getInt(v, "height");
    return style;
}

LAVEBUBBLECOLOR remainingColour(const Value& v) {
    LAVEBUBBLECOLOR colour;
    colour.num = J::getInt(v, "num");
    colour.colorr = J::getInt(v, "colorr");
    colour.colorg = J::getInt(v, "colorg");
    colour.colorb = J::getInt(v, "colorb");
    colour.scalx = J::getFloat(v, "scalx");
    colour.scaly = J::getFloat(v, "scaly");
    return colour;
}

BUYNOTICE buyNotice(const Value& v) {
    BUYNOTICE notice;
    notice.skillth = J::getInt(v, "skillth");
    notice.fontsize = J::getInt(v, "fontsize");
    notice.noticestr = J::getString(v, "noticestr");
    return notice;
}

COMBOFONT comboFont(const Value& v) {
    COMBOFONT font;
    font.th = J::getInt(v, "th");
    font.width = J::getInt(v, "width");
    font.heigh = J::getInt(v, "heigh");
    font.picpath = J::getString(v, "picpath");
    return font;
}

COMBOFONTPARAM comboFontParam(const Value& v) {
    COMBOFONTPARAM param;
    param.num = J::getInt(v, "num");
    param.armname = J::getString(v, "armname");
    param.exchangebone = J::getString(v, "exchangebone");
    param.scalx = J::getFloat(v, "scalx");
    param.scaly = J::getFloat(v, "scaly");
    param.addstr = J::getString(v, "addstr");
    param.th = J::getInt(v, "th");
    param.displayname = J::getString(v, "displayname");
    param.persetx = J::getFloat(v, "persetx");
    param.persety = J::getFloat(v, "persety");
    return param;
}

COMBOARM comboArm(const Value& v) {
    return COMBOARM{J::getInt(v, "th"), J::getString(v, "armpath")};
}

COMBOARMPARAM comboArmParam(const Value& v) {
    COMBOARMPARAM param;
    param.num = J::getInt(v, "num");
    param.current = J::getBool(v, "current");
    param.armname = J::getString(v, "armname");
    param.displayname = J::getString(v, "displayname");
    param.persetx = J::getFloat(v, "persetx");
    param.persety = J::getFloat(v, "persety");
    return param;
}

// The pattern with its first "%d" replaced by the number (formatting a pattern as printf would
// trust it with any other conversion).
std::string formatLevelPattern(const std::string& pattern, int number) {
    std::string name = pattern;
    size_t at = name.find("%d");
    if (at != std::string::npos) {
        name.replace(at, 2, std::to_string(number));
    }
    return name;
}
}  // namespace

UiConfigRead* UiConfigRead::getInstance() {
    if (!g_uiConfig) {
        g_uiConfig = new UiConfigRead();
        GameLifetimes::created(GameLifetimes::Singleton::UiConfigRead, &UiConfigRead::destroyInstance);
    }
    return g_uiConfig;
}

void UiConfigRead::destroyInstance() {
    delete g_uiConfig;
    g_uiConfig = nullptr;
}

void UiConfigRead::InitUiConfig(const std::string& path) {
    rapidjson::Document doc;
    JsonReader::parseFile(path, doc);
    if (!doc.IsObject()) {
        return;
    }
    readAll(doc);
}

void UiConfigRead::readAll(const Value& root) {
    debug = J::getBool(root, "debug");
    initgold = J::getInt(root, "initgold");
    levelCount = J::getInt(root, "levelCount");
    readList(root, "initskill", initskill, initSkill);
    readList(root, "guid_param", guid_param, guidParam);
    readList(root, "skillitems", skillitems, skillItems);

    const Value& main = objectOrEmpty(root, "mainskill");
    mainskill.first = J::getInt(main, "first");
    mainskill.fscal = J::getFloat(main, "fscal");
    mainskill.second = J::getInt(main, "second");
    mainskill.sscal = J::getFloat(main, "sscal");
    mainskill.three = J::getInt(main, "three");
    mainskill.tscal = J::getFloat(main, "tscal");

    readList(root, "goalmaps", goalmaps, goalMap);

    const Value& add5 = objectOrEmpty(root, "mainadd5");
    mainadd5.goldnumber = J::getInt(add5, "goldnumber");
    mainadd5.addbubblenum = J::getInt(add5, "addbubblenum");

    readList(root, "scoreparam", scoreparam, scoreParam);
    readList(root, "bigscoreparam", bigscoreparam, scoreParam);

    const Value& counter = objectOrEmpty(root, "lavebubbleparam");
    lavebubbleparam.atlaspng = J::getString(counter, "atlaspng");
    lavebubbleparam.width = J::getInt(counter, "width");
    lavebubbleparam.height = J::getInt(counter, "height");
    lavebubbleparam.scal = J::getFloat(counter, "scal");

    readList(root, "lavebubblecolor", lavebubblecolor, remainingColour);
    readList(root, "buy_notice", buy_notice, buyNotice);

    const Value& label = objectOrEmpty(root, "mainlvparam");
    mainlvparam.fontsize = J::getInt(label, "fontsize");
    mainlvparam.colorr = J::getInt(label, "colorr");
    mainlvparam.colorg = J::getInt(label, "colorg");
    mainlvparam.colorb = J::getInt(label, "colorb");
    mainlvparam.fonttype = J::getString(label, "fonttype");

    readList(root, "ComboFont", ComboFont, comboFont);
    readList(root, "ComboFontParam", ComboFontParam, comboFontParam);
    readList(root, "ComboArm", ComboArm, comboArm);
    readList(root, "ComboArmParam", ComboArmParam, comboArmParam);

    add3BubbleNum = 3;
}

int UiConfigRead::getMaxConfigLevel(const char* pattern) {
    if (levelFileCount_ >= 0) {
        return levelFileCount_;
    }
    if (!pattern) {
        return -1;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const bool numbered = std::string(pattern).find("%d") != std::string::npos;
    int level = 1;
    std::string contents;
    while (files->getFileData(formatLevelPattern(pattern, level), "r", contents) && !contents.empty()) {
        ++level;
        if (!numbered) {
            break;  // the same name again would never end
        }
    }
    levelFileCount_ = level - 1;
    return levelFileCount_;
}

bool UiConfigRead::getHaveGuid(int level) const {
    for (const GUIDPARAM& guid : guid_param) {
        if (guid.level == level) {
            return true;
        }
    }
    return false;
}

const GUIDPARAM& UiConfigRead::getGuidPicArray(int level) const {
    static const GUIDPARAM none;
    for (const GUIDPARAM& guid : guid_param) {
        if (guid.level == level) {
            return guid;
        }
    }
    return guid_param.empty() ? none : guid_param.front();
}
