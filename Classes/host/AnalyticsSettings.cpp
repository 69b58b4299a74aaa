#include "host/AnalyticsSettings.h"

#include <rapidjson/document.h>

#include <cctype>

#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"

bool AnalyticsSettings::isValidAppKey(const std::string& key) {
    if (key.size() != 24)
        return false;
    for (char c : key) {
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
    document.Parse(json.c_str(), json.size());
    if (document.HasParseError() || !document.IsObject()) {
        engine::log("analytics: %s is not a JSON object; starting without an application key", kFileName);
        return settings;
    }
    auto key = document.FindMember("appKey");
    if (key != document.MemberEnd() && key->value.IsString() && isValidAppKey(key->value.GetString())) {
        settings.appKey = key->value.GetString();
    } else {
        engine::log("analytics: %s has no appKey of 24 hexadecimal characters", kFileName);
    }
    auto channel = document.FindMember("channel");
    if (channel != document.MemberEnd() && channel->value.IsString() &&
        channel->value.GetStringLength() > 0) {
        settings.channel = channel->value.GetString();
    } else if (channel != document.MemberEnd()) {
        engine::log("analytics: %s has an unusable channel; using \"%s\"", kFileName, kDefaultChannel);
    }
    return settings;
}
