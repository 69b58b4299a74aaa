/*
 * Loads the interface and tuning configuration into public records and answers questions about
 * levels: which tutorial a level has, and how many level files exist. InitUiConfig parses the file
 * and passes an object root to readAll, which fills single fields and sections itself and each
 * list through readList with a converter function for the record type. The tutorial lookups scan
 * the loaded list, so they find no match until a load has filled it. The level file count does not
 * depend on the load: it comes from probing the files and is cached in the instance.
 */
#include "data/UiConfigRead.h"

#include "data/GameLifetimes.h"
#include "data/NumberedPattern.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/JsonFieldReader.h"
#include "engine/storage/JsonFields.h"

namespace {
UiConfigRead* g_uiConfig = nullptr;

using engine::JsonFields;
using Value = rapidjson::Value;

// Empties the list, then fills it from the member when that is an array of anything.
template <typename Record, typename Convert>
void readList(const JsonFields& root, const char* key, std::vector<Record>& list, Convert convert) {
    // Clearing comes before the type check, so a reload whose file lacks the key leaves an empty
    // list, not the previous records. It also invalidates references into the list.
    list.clear();
    const Value* array = root.getArray(key);
    if (!array) {
        return;
    }
    for (const Value& item : array->GetArray()) {
        // Every element adds one record, whatever its type, so positions in the list match
        // positions in the file's array.
        list.push_back(convert(root.fieldsOf(item)));
    }
}

// The braces fill the record by position. Both members are int, so reordering them in the struct
// would swap the values without a compile error.
INITSKILL initSkill(const JsonFields& v) {
    return INITSKILL{v.getInt("skillth"), v.getInt("num")};
}

GUIDITEM guidItem(const JsonFields& v) {
    GUIDITEM item;
    item.picname = v.getString("picname");
    item.fontsize = v.getInt("fontsize");
    item.noticestr = v.getString("noticestr");
    return item;
}

// Nested lists work the same way: readList runs again on this element's own fields, with guidItem
// as the converter.
GUIDPARAM guidParam(const JsonFields& v) {
    GUIDPARAM guid;
    readList(v, "picarray", guid.picarray, guidItem);
    guid.level = v.getInt("level");
    return guid;
}

SKILLIT skillOffer(const JsonFields& v) {
    SKILLIT offer;
    offer.beishustr = v.getString("beishustr");
    offer.beishunumber = v.getInt("beishunumber");
    offer.goldstr = v.getString("goldstr");
    offer.goldnumber = v.getInt("goldnumber");
    offer.picpath = v.getString("picpath");
    offer.scal = v.getFloat("scal");
    return offer;
}

SKILLITEMS skillItems(const JsonFields& v) {
    SKILLITEMS items;
    // Three offer slots; further offers are ignored, missing ones stay empty.
    if (const Value* offers = v.getArray("param")) {
        // The limit of 3 must match the size of SKILLITEMS::param. With five offers in the file,
        // slots 0 to 2 are filled and the last two offers are dropped.
        for (rapidjson::SizeType i = 0; i < offers->Size() && i < 3; ++i) {
            items.param[i] = skillOffer(v.fieldsOf((*offers)[i]));
        }
    }
    items.skillth = v.getInt("skillth");
    return items;
}

GOALMAP goalMap(const JsonFields& v) {
    GOALMAP goal;
    goal.key = v.getString("key");
    goal.name = v.getString("name");
    goal.picpath = v.getString("picpath");
    goal.scal = v.getFloat("scal");
    goal.armscal = v.getFloat("armscal");
    goal.delay = v.getFloat("delay");
    // The member has a trailing underscore because static is a C++ keyword; the key in the file
    // has none.
    goal.static_ = v.getString("static");
    goal.fly = v.getString("fly");
    goal.collect = v.getString("collect");
    goal.remove = v.getString("remove");
    goal.armpath = v.getString("armpath");
    return goal;
}

// Serves both scoreparam and bigscoreparam, whose record types are the same, so a field added here
// is read for both lists.
SCOREPARAM scoreParam(const JsonFields& v) {
    SCOREPARAM style;
    // The key must be spelled as in the data file; changing the spelling only here would make
    // every threshold read as 0.
    style.socre = v.getInt("socre");
    style.setcolor = v.getBool("setcolor");
    style.colorr = v.getInt("colorr");
    style.colorg = v.getInt("colorg");
    style.colorb = v.getInt("colorb");
    style.displaytime = v.getFloat("displaytime");
    style.ydistance = v.getFloat("ydistance");
    style.scalx = v.getFloat("scalx");
    style.scaly = v.getFloat("scaly");
    style.atlaspng = v.getString("atlaspng");
    style.width = v.getInt("width");
    style.height = v.getInt("height");
    return style;
}

LAVEBUBBLECOLOR remainingColour(const JsonFields& v) {
    LAVEBUBBLECOLOR colour;
    colour.num = v.getInt("num");
    colour.colorr = v.getInt("colorr");
    colour.colorg = v.getInt("colorg");
    colour.colorb = v.getInt("colorb");
    colour.scalx = v.getFloat("scalx");
    colour.scaly = v.getFloat("scaly");
    return colour;
}

BUYNOTICE buyNotice(const JsonFields& v) {
    BUYNOTICE notice;
    notice.skillth = v.getInt("skillth");
    notice.fontsize = v.getInt("fontsize");
    notice.noticestr = v.getString("noticestr");
    return notice;
}

COMBOFONT comboFont(const JsonFields& v) {
    COMBOFONT font;
    font.th = v.getInt("th");
    font.width = v.getInt("width");
    // As with "socre", this spelling is the file's key and has to stay in step with it.
    font.heigh = v.getInt("heigh");
    font.picpath = v.getString("picpath");
    return font;
}

COMBOFONTPARAM comboFontParam(const JsonFields& v) {
    COMBOFONTPARAM param;
    param.num = v.getInt("num");
    param.armname = v.getString("armname");
    param.exchangebone = v.getString("exchangebone");
    param.scalx = v.getFloat("scalx");
    param.scaly = v.getFloat("scaly");
    param.addstr = v.getString("addstr");
    param.th = v.getInt("th");
    param.displayname = v.getString("displayname");
    param.persetx = v.getFloat("persetx");
    param.persety = v.getFloat("persety");
    return param;
}

COMBOARM comboArm(const JsonFields& v) {
    return COMBOARM{v.getInt("th"), v.getString("armpath")};
}

COMBOARMPARAM comboArmParam(const JsonFields& v) {
    COMBOARMPARAM param;
    param.num = v.getInt("num");
    param.current = v.getBool("current");
    param.armname = v.getString("armname");
    param.displayname = v.getString("displayname");
    param.persetx = v.getFloat("persetx");
    param.persety = v.getFloat("persety");
    return param;
}

}  // namespace

// Creates the instance on first use with empty lists and zero values; InitUiConfig has to run
// before the fields mean anything. The destroy function is handed to GameLifetimes each time an
// instance is created.
UiConfigRead* UiConfigRead::getInstance() {
    if (!g_uiConfig) {
        g_uiConfig = new UiConfigRead();
        GameLifetimes::created(GameLifetimes::Singleton::UiConfigRead, &UiConfigRead::destroyInstance);
    }
    return g_uiConfig;
}

// Resetting the pointer lets a later getInstance build a new instance, which needs loading again
// and has lost the cached level file count. References from getGuidPicArray into the old lists
// dangle after this.
void UiConfigRead::destroyInstance() {
    delete g_uiConfig;
    g_uiConfig = nullptr;
}

void UiConfigRead::InitUiConfig(const std::string& path) {
    rapidjson::Document doc;
    engine::JsonFieldReader::parseFile(path, doc);
    // Returning before readAll keeps the values of an earlier load. Once the root is an object,
    // though, keys it lacks overwrite the old values with zeros and empty lists.
    if (!doc.IsObject()) {
        return;
    }
    readAll(doc);
}

void UiConfigRead::readAll(const Value& document) {
    // A missing or mistyped key reads as 0, 0.0, "" or false, and nothing is logged.
    engine::JsonFieldReader reader(engine::BadField::Zero);
    JsonFields root(reader, document);
    debug = root.getBool("debug");
    initgold = root.getInt("initgold");
    // Taken from the file as it stands; it is independent of the count that getMaxConfigLevel
    // probes.
    levelCount = root.getInt("levelCount");
    readList(root, "initskill", initskill, initSkill);
    readList(root, "guid_param", guid_param, guidParam);
    readList(root, "skillitems", skillitems, skillItems);

    // Each section gets its own field reader, so equal key names such as "scal" or "width" in
    // different sections do not collide.
    JsonFields main = root.objectFields("mainskill");
    mainskill.first = main.getInt("first");
    mainskill.fscal = main.getFloat("fscal");
    mainskill.second = main.getInt("second");
    mainskill.sscal = main.getFloat("sscal");
    mainskill.three = main.getInt("three");
    mainskill.tscal = main.getFloat("tscal");

    readList(root, "goalmaps", goalmaps, goalMap);

    JsonFields add5 = root.objectFields("mainadd5");
    mainadd5.goldnumber = add5.getInt("goldnumber");
    mainadd5.addbubblenum = add5.getInt("addbubblenum");

    readList(root, "scoreparam", scoreparam, scoreParam);
    readList(root, "bigscoreparam", bigscoreparam, scoreParam);

    JsonFields counter = root.objectFields("lavebubbleparam");
    lavebubbleparam.atlaspng = counter.getString("atlaspng");
    lavebubbleparam.width = counter.getInt("width");
    lavebubbleparam.height = counter.getInt("height");
    lavebubbleparam.scal = counter.getFloat("scal");

    readList(root, "lavebubblecolor", lavebubblecolor, remainingColour);
    readList(root, "buy_notice", buy_notice, buyNotice);

    JsonFields label = root.objectFields("mainlvparam");
    mainlvparam.fontsize = label.getInt("fontsize");
    mainlvparam.colorr = label.getInt("colorr");
    mainlvparam.colorg = label.getInt("colorg");
    mainlvparam.colorb = label.getInt("colorb");
    mainlvparam.fonttype = label.getString("fonttype");

    readList(root, "ComboFont", ComboFont, comboFont);
    readList(root, "ComboFontParam", ComboFontParam, comboFontParam);
    readList(root, "ComboArm", ComboArm, comboArm);
    readList(root, "ComboArmParam", ComboArmParam, comboArmParam);

    // Not read from the file: it is 0 until the first successful load and 3 from then on.
    add3BubbleNum = 3;
}

// Probes level 1, 2, 3 and so on until a file is missing or empty. With files 1, 2 and 4 present,
// the probe stops at 3 and the result is 2, so a gap hides the files after it.
int UiConfigRead::getMaxConfigLevel(const char* pattern) {
    // Zero is a cached result too; only -1 means not probed yet. After the first probe the pattern
    // is ignored, even a different one.
    if (levelFileCount_ >= 0) {
        return levelFileCount_;
    }
    // Checked before the std::string is built below, since constructing one from a null pointer is
    // undefined. Nothing is cached here, so a later call with a pattern still probes.
    if (!pattern) {
        return -1;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const bool numbered = std::string(pattern).find("%d") != std::string::npos;
    int level = 1;
    std::string contents;
    while (files->getFileData(formatNumberedPattern(pattern, level), "r", contents) && !contents.empty()) {
        ++level;
        if (!numbered) {
            break;  // the same name again would never end
        }
    }
    // The loop leaves level one past the last file found: 1 when the first is missing, giving 0,
    // and 2 for an existing name without a placeholder, giving 1.
    levelFileCount_ = level - 1;
    return levelFileCount_;
}

// Tells an exact match from the fallback of getGuidPicArray, which can return another level's
// tutorial.
bool UiConfigRead::getHaveGuid(int level) const {
    for (const GUIDPARAM& guid : guid_param) {
        if (guid.level == level) {
            return true;
        }
    }
    return false;
}

const GUIDPARAM& UiConfigRead::getGuidPicArray(int level) const {
    // Static, so the reference returned for an empty list stays valid after the call.
    static const GUIDPARAM none;
    for (const GUIDPARAM& guid : guid_param) {
        // If several entries name the same level, the first in file order wins.
        if (guid.level == level) {
            return guid;
        }
    }
    return guid_param.empty() ? none : guid_param.front();
}
