#include "DesktopHostOptions.h"

#include <rapidjson/document.h>

#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"

namespace {

void readPositive(const rapidjson::Document& document, const char* name, int* value) {
    auto member = document.FindMember(name);
    if (member == document.MemberEnd())
        return;
    if (member->value.IsInt() && member->value.GetInt() > 0) {
        *value = member->value.GetInt();
    } else {
        engine::log("desktop host: %s \"%s\" is not a positive integer; keeping %d",
                    DesktopHostOptions::kSettingsFile, name, *value);
    }
}

}  // namespace

void DesktopHostOptions::loadRewardSettings() {
    std::string json = engine::FileUtils::getInstance()->getStringFromFile(kSettingsFile);
    if (!json.empty())
        applyRewardSettings(json);
}

void DesktopHostOptions::applyRewardSettings(const std::string& json) {
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    if (document.HasParseError() || !document.IsObject()) {
        engine::log("desktop host: %s is not a JSON object; the reward stays %d coins after %d s",
                    kSettingsFile, rewardCoins, videoSeconds);
        return;
    }
    readPositive(document, "rewardCoins", &rewardCoins);
    readPositive(document, "videoSeconds", &videoSeconds);
}
