/*
 * Reads the video reward's coins and length from the settings file over the defaults already in
 * the struct, so a missing file or a bad value still leaves a usable pair.
 */
#include "DesktopHostOptions.h"

#include <rapidjson/document.h>

#include <climits>

#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/JsonFieldReader.h"
#include "engine/storage/JsonFields.h"

void DesktopHostOptions::loadRewardSettings() {
    std::string json = engine::FileUtils::getInstance()->getStringFromFile(kSettingsFile);
    // Empty text skips parsing, so the defaults stand without a log line.
    if (!json.empty())
        applyRewardSettings(json);
}

void DesktopHostOptions::applyRewardSettings(const std::string& json) {
    rapidjson::Document document;
    if (!engine::JsonFieldReader::parse(json, document) || !document.IsObject()) {
        // Nothing has been assigned yet, so the logged numbers are the ones that stay in force.
        engine::log("desktop host: %s is not a JSON object; the reward stays %d coins after %d s",
                    kSettingsFile, rewardCoins, videoSeconds);
        return;
    }
    // A value that is not a positive whole number is logged and leaves the setting as it was.
    engine::JsonFieldReader reader(engine::BadField::KeepDefault,
                                   std::string("desktop host: ") + kSettingsFile);
    engine::JsonFields fields(reader, document);
    fields.readInt("rewardCoins", rewardCoins, 1, INT_MAX);
    fields.readInt("videoSeconds", videoSeconds, 1, INT_MAX);
}
