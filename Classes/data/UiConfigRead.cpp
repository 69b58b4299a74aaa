/*
 * Turns a JSON configuration file into plain records on one process-wide object whose public
 * fields are read directly. getInstance only creates the object; until InitUiConfig has loaded a
 * file, the fields hold their defaults. Loading goes through readAll to readList for arrays and
 * readFields for single objects, with small converters that pair each key with a member pointer.
 * The level count is separate: getMaxConfigLevel finds it by opening level files and keeps it for
 * the life of the object.
 */
#include "data/UiConfigRead.h"

#include <initializer_list>
#include <string>
#include <type_traits>
#include <variant>

#include "data/GameLifetimes.h"
#include "data/NumberedPattern.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/JsonFieldReader.h"
#include "engine/storage/JsonFields.h"

namespace {
// Null before the first getInstance and again after destroyInstance, so a later getInstance builds
// a new object with default fields, which needs loading again.
UiConfigRead* g_uiConfig = nullptr;

using engine::JsonFields;
using Value = rapidjson::Value;

// Empties the list, then fills it from the member when that is an array of anything.
template <typename Record, typename Convert>
void readList(const JsonFields& root, const char* key, std::vector<Record>& list, Convert convert) {
    // Cleared before the lookup, so loading a file that lacks the key leaves an empty list and not
    // the rows of the previous load.
    list.clear();
    const Value* array = root.getArray(key);
    if (!array) {
        return;
    }
    for (const Value& item : array->GetArray()) {
        // Each array element yields one record, without filtering, so list positions match those
        // in the file.
        list.push_back(convert(root.fieldsOf(item)));
    }
}

// One field of a record: its key in the file and the member it fills.
template <typename Record>
struct Field {
    const char* key;
    // The type of the member pointer picks the JSON read. A further member type needs an
    // alternative here and its own branch in readFields, where the last branch takes whatever is
    // left as a string.
    std::variant<int Record::*, float Record::*, bool Record::*, std::string Record::*> member;
};

// An initializer_list does not own its elements: the braced table lives only until the call it is
// passed to ends, so it must not be stored.
template <typename Record>
using Fields = std::initializer_list<Field<Record>>;

// Fills the members of `record` that the table names from their keys.
template <typename Record>
void readFields(const JsonFields& v, Fields<Record> fields, Record& record) {
    for (const Field<Record>& field : fields) {
        std::visit(
            [&](auto member) {
                using Type = std::decay_t<decltype(record.*member)>;
                // The choice is made at compile time because each assignment compiles only for its
                // own member type. For example, {"scal", &SKILLIT::scal} gives Type float and goes
                // through getFloat.
                if constexpr (std::is_same_v<Type, int>)
                    record.*member = v.getInt(field.key);
                else if constexpr (std::is_same_v<Type, float>)
                    record.*member = v.getFloat(field.key);
                else if constexpr (std::is_same_v<Type, bool>)
                    record.*member = v.getBool(field.key);
                else
                    record.*member = v.getString(field.key);
            },
            field.member);
    }
}

// Callers have to name the record type, as it cannot be deduced from a braced table.
template <typename Record>
Record readRecord(const JsonFields& v, Fields<Record> fields) {
    // Starts from the struct's member initialisers, so a member left out of the table keeps its
    // default.
    Record record;
    readFields(v, fields, record);
    return record;
}

INITSKILL initSkill(const JsonFields& v) {
    return readRecord<INITSKILL>(v, {{"skillth", &INITSKILL::skillth}, {"num", &INITSKILL::num}});
}

GUIDITEM guidItem(const JsonFields& v) {
    return readRecord<GUIDITEM>(v, {{"picname", &GUIDITEM::picname},
                                    {"fontsize", &GUIDITEM::fontsize},
                                    {"noticestr", &GUIDITEM::noticestr}});
}

// Built by hand because a Field cannot describe a nested array; readList is used again here with
// the tutorial's own object as its root.
GUIDPARAM guidParam(const JsonFields& v) {
    GUIDPARAM guid;
    readList(v, "picarray", guid.picarray, guidItem);
    guid.level = v.getInt("level");
    return guid;
}

SKILLIT skillOffer(const JsonFields& v) {
    return readRecord<SKILLIT>(v, {{"beishustr", &SKILLIT::beishustr},
                                   {"beishunumber", &SKILLIT::beishunumber},
                                   {"goldstr", &SKILLIT::goldstr},
                                   {"goldnumber", &SKILLIT::goldnumber},
                                   {"picpath", &SKILLIT::picpath},
                                   {"scal", &SKILLIT::scal}});
}

SKILLITEMS skillItems(const JsonFields& v) {
    SKILLITEMS items;
    // Three offer slots; further offers are ignored, missing ones stay empty.
    if (const Value* offers = v.getArray("param")) {
        // The 3 is the size of SKILLITEMS::param, and a larger bound would write past that array.
        // With two offers the loop fills param[0] and param[1], and param[2] keeps its defaults.
        for (rapidjson::SizeType i = 0; i < offers->Size() && i < 3; ++i) {
            items.param[i] = skillOffer(v.fieldsOf((*offers)[i]));
        }
    }
    items.skillth = v.getInt("skillth");
    return items;
}

// Keys are matched as literal text, so they follow the file's spelling even where the member has
// to differ: "static" is a C++ keyword and cannot name a member.
GOALMAP goalMap(const JsonFields& v) {
    return readRecord<GOALMAP>(v, {{"key", &GOALMAP::key},
                                   {"name", &GOALMAP::name},
                                   {"picpath", &GOALMAP::picpath},
                                   {"scal", &GOALMAP::scal},
                                   {"armscal", &GOALMAP::armscal},
                                   {"delay", &GOALMAP::delay},
                                   {"static", &GOALMAP::static_},
                                   {"fly", &GOALMAP::fly},
                                   {"collect", &GOALMAP::collect},
                                   {"remove", &GOALMAP::remove},
                                   {"armpath", &GOALMAP::armpath}});
}

// Serves both scoreparam and bigscoreparam, whose record types are one and the same, so a field
// added here is read for both lists.
SCOREPARAM scoreParam(const JsonFields& v) {
    return readRecord<SCOREPARAM>(v, {{"socre", &SCOREPARAM::socre},
                                      {"setcolor", &SCOREPARAM::setcolor},
                                      {"colorr", &SCOREPARAM::colorr},
                                      {"colorg", &SCOREPARAM::colorg},
                                      {"colorb", &SCOREPARAM::colorb},
                                      {"displaytime", &SCOREPARAM::displaytime},
                                      {"ydistance", &SCOREPARAM::ydistance},
                                      {"scalx", &SCOREPARAM::scalx},
                                      {"scaly", &SCOREPARAM::scaly},
                                      {"atlaspng", &SCOREPARAM::atlaspng},
                                      {"width", &SCOREPARAM::width},
                                      {"height", &SCOREPARAM::height}});
}

LAVEBUBBLECOLOR remainingColour(const JsonFields& v) {
    return readRecord<LAVEBUBBLECOLOR>(v, {{"num", &LAVEBUBBLECOLOR::num},
                                           {"colorr", &LAVEBUBBLECOLOR::colorr},
                                           {"colorg", &LAVEBUBBLECOLOR::colorg},
                                           {"colorb", &LAVEBUBBLECOLOR::colorb},
                                           {"scalx", &LAVEBUBBLECOLOR::scalx},
                                           {"scaly", &LAVEBUBBLECOLOR::scaly}});
}

BUYNOTICE buyNotice(const JsonFields& v) {
    return readRecord<BUYNOTICE>(v, {{"skillth", &BUYNOTICE::skillth},
                                     {"fontsize", &BUYNOTICE::fontsize},
                                     {"noticestr", &BUYNOTICE::noticestr}});
}

COMBOFONT comboFont(const JsonFields& v) {
    return readRecord<COMBOFONT>(v, {{"th", &COMBOFONT::th},
                                     {"width", &COMBOFONT::width},
                                     {"heigh", &COMBOFONT::heigh},
                                     {"picpath", &COMBOFONT::picpath}});
}

COMBOFONTPARAM comboFontParam(const JsonFields& v) {
    return readRecord<COMBOFONTPARAM>(v, {{"num", &COMBOFONTPARAM::num},
                                          {"armname", &COMBOFONTPARAM::armname},
                                          {"exchangebone", &COMBOFONTPARAM::exchangebone},
                                          {"scalx", &COMBOFONTPARAM::scalx},
                                          {"scaly", &COMBOFONTPARAM::scaly},
                                          {"addstr", &COMBOFONTPARAM::addstr},
                                          {"th", &COMBOFONTPARAM::th},
                                          {"displayname", &COMBOFONTPARAM::displayname},
                                          {"persetx", &COMBOFONTPARAM::persetx},
                                          {"persety", &COMBOFONTPARAM::persety}});
}

COMBOARM comboArm(const JsonFields& v) {
    return readRecord<COMBOARM>(v, {{"th", &COMBOARM::th}, {"armpath", &COMBOARM::armpath}});
}

COMBOARMPARAM comboArmParam(const JsonFields& v) {
    return readRecord<COMBOARMPARAM>(v, {{"num", &COMBOARMPARAM::num},
                                         {"current", &COMBOARMPARAM::current},
                                         {"armname", &COMBOARMPARAM::armname},
                                         {"displayname", &COMBOARMPARAM::displayname},
                                         {"persetx", &COMBOARMPARAM::persetx},
                                         {"persety", &COMBOARMPARAM::persety}});
}

}  // namespace

// Reports the instance only in the call that creates it. After a teardown has reset the pointer,
// the next call creates a new one and reports that as well.
UiConfigRead* UiConfigRead::getInstance() {
    if (!g_uiConfig) {
        g_uiConfig = new UiConfigRead();
        GameLifetimes::created(GameLifetimes::Singleton::UiConfigRead, &UiConfigRead::destroyInstance);
    }
    return g_uiConfig;
}

// Resetting the pointer makes a second call harmless, since deleting null does nothing. References
// handed out by getGuidPicArray and pointers from getInstance are dead after this.
void UiConfigRead::destroyInstance() {
    delete g_uiConfig;
    g_uiConfig = nullptr;
}

// The parsed document lives only for this call; the records keep their text in std::string
// members, so nothing refers to it afterwards.
void UiConfigRead::InitUiConfig(const std::string& path) {
    rapidjson::Document doc;
    engine::JsonFieldReader::parseFile(path, doc);
    // Checked before readAll, which overwrites the current values even where the new file lacks a
    // key.
    if (!doc.IsObject()) {
        return;
    }
    readAll(doc);
}

// Replaces the configuration and does not merge into it: after a file of just {"initgold": 50},
// initgold is 50, levelCount is 0 and the lists are empty.
void UiConfigRead::readAll(const Value& document) {
    // A missing or mistyped key reads as 0, 0.0, "" or false, and nothing is logged.
    engine::JsonFieldReader reader(engine::BadField::Zero);
    JsonFields root(reader, document);
    debug = root.getBool("debug");
    initgold = root.getInt("initgold");
    levelCount = root.getInt("levelCount");
    readList(root, "initskill", initskill, initSkill);
    readList(root, "guid_param", guid_param, guidParam);
    readList(root, "skillitems", skillitems, skillItems);

    // The single objects are members already, so they are filled in place. Their tables name every
    // member of the struct, which keeps values of an earlier load from surviving; a new member
    // needs its entry here too.
    readFields<MAINSKILL>(root.objectFields("mainskill"),
                          {{"first", &MAINSKILL::first},
                           {"fscal", &MAINSKILL::fscal},
                           {"second", &MAINSKILL::second},
                           {"sscal", &MAINSKILL::sscal},
                           {"three", &MAINSKILL::three},
                           {"tscal", &MAINSKILL::tscal}},
                          mainskill);
    readList(root, "goalmaps", goalmaps, goalMap);

    readFields<MAINADD5>(root.objectFields("mainadd5"),
                         {{"goldnumber", &MAINADD5::goldnumber}, {"addbubblenum", &MAINADD5::addbubblenum}},
                         mainadd5);
    readList(root, "scoreparam", scoreparam, scoreParam);
    readList(root, "bigscoreparam", bigscoreparam, scoreParam);

    readFields<LAVEBUBBLEPARAM>(root.objectFields("lavebubbleparam"),
                                {{"atlaspng", &LAVEBUBBLEPARAM::atlaspng},
                                 {"width", &LAVEBUBBLEPARAM::width},
                                 {"height", &LAVEBUBBLEPARAM::height},
                                 {"scal", &LAVEBUBBLEPARAM::scal}},
                                lavebubbleparam);
    readList(root, "lavebubblecolor", lavebubblecolor, remainingColour);
    readList(root, "buy_notice", buy_notice, buyNotice);

    readFields<MAINLVPARAM>(root.objectFields("mainlvparam"),
                            {{"fontsize", &MAINLVPARAM::fontsize},
                             {"colorr", &MAINLVPARAM::colorr},
                             {"colorg", &MAINLVPARAM::colorg},
                             {"colorb", &MAINLVPARAM::colorb},
                             {"fonttype", &MAINLVPARAM::fonttype}},
                            mainlvparam);

    readList(root, "ComboFont", ComboFont, comboFont);
    readList(root, "ComboFontParam", ComboFontParam, comboFontParam);
    readList(root, "ComboArm", ComboArm, comboArm);
    readList(root, "ComboArmParam", ComboArmParam, comboArmParam);

    // Not read from the file: it is 0 until the first successful load and 3 from then on.
    add3BubbleNum = 3;
}

// The first probe settles the answer for this object. A different pattern passed later is ignored,
// and loading the configuration again does not reset the count.
int UiConfigRead::getMaxConfigLevel(const char* pattern) {
    // Zero is a valid cached result, meaning that not even level 1 was found; only the initial -1
    // stands for "not probed yet".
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
    // Stops at the first file that is unreadable or empty, so a gap hides what follows: with
    // levels 1, 2 and 4 present the count is 2. The read comes first in the condition because the
    // emptiness test looks at what it delivered.
    while (files->getFileData(formatNumberedPattern(pattern, level), "r", contents) && !contents.empty()) {
        ++level;
        // Tested after the increment, so a readable file with an unnumbered name counts as one
        // level.
        if (!numbered) {
            break;  // the same name again would never end
        }
    }
    // The loop leaves level one past the last file read: files 1 to 3 end it at 4, giving 3, and
    // no file at all gives 0.
    levelFileCount_ = level - 1;
    return levelFileCount_;
}

// Tells a real match from the fallback that getGuidPicArray returns, so ask this first when a
// level may have no tutorial.
bool UiConfigRead::getHaveGuid(int level) const {
    for (const GUIDPARAM& guid : guid_param) {
        if (guid.level == level) {
            return true;
        }
    }
    return false;
}

// The reference usually points into guid_param, so the next successful InitUiConfig or
// destroyInstance invalidates it; copy the record to keep it longer. If two entries share a level,
// the earlier one wins.
const GUIDPARAM& UiConfigRead::getGuidPicArray(int level) const {
    // Static so that the reference to it stays valid after the return.
    static const GUIDPARAM none;
    for (const GUIDPARAM& guid : guid_param) {
        if (guid.level == level) {
            return guid;
        }
    }
    // With tutorials for levels 1 and 5 in that order, asking for level 3 returns the one for
    // level 1. The empty check is needed because front() on an empty vector is undefined.
    return guid_param.empty() ? none : guid_param.front();
}
