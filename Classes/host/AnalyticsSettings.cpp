/*
 * Reads the analytics key and channel from a JSON file, keeping the defaults for whatever it
 * cannot use. load() fetches the text and hands it to parse(), which starts from a default
 * AnalyticsSettings and overwrites a field only after checking its value. The two fields are
 * judged separately, so a malformed key does not cost a good channel.
 */
#include "host/AnalyticsSettings.h"

#include <rapidjson/document.h>

#include <cctype>

#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/JsonFieldReader.h"
#include "engine/storage/JsonFields.h"

bool AnalyticsSettings::isValidAppKey(const std::string& key) {
    if (key.size() != 24)
        return false;
    for (char c : key) {
        // isxdigit is defined for unsigned char values and EOF; without the cast a negative char
        // from non-ASCII text would be outside that range.
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

AnalyticsSettings AnalyticsSettings::load() {
    std::string json = engine::FileUtils::getInstance()->getStringFromFile(kFileName);
    if (json.empty()) {
        engine::log("analytics: %s missing; starting without an application key", kFileName);
        return AnalyticsSettings();
    }
    return parse(json);
}

AnalyticsSettings AnalyticsSettings::parse(const std::string& json) {
    AnalyticsSettings settings;
    rapidjson::Document document;
    if (!engine::JsonFieldReader::parse(json, document) || !document.IsObject()) {
        engine::log("analytics: %s is not a JSON object; starting without an application key", kFileName);
        return settings;
    }
    // A bad setting is logged and the start-up goes on with the default (without a key the
    // analytics still records).
    engine::JsonFieldReader reader(engine::BadField::KeepDefault, std::string("analytics: ") + kFileName);
    engine::JsonFields fields(reader, document);
    std::string key;
    if (fields.readString("appKey", key) && !isValidAppKey(key))
        fields.badField("appKey", "24 hexadecimal characters");
    // An empty key fails this test too, so appKey then keeps its empty default.
    if (isValidAppKey(key))
        settings.appKey = key;
    std::string channel;
    // has() limits the report to a channel that is present but empty; an absent one keeps the
    // default without a report from here.
    if (fields.readString("channel", channel) && fields.has("channel") && channel.empty())
        fields.badField("channel", "a name");
    if (!channel.empty())
        settings.channel = channel;
    return settings;
}
