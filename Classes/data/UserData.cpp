/*
 * Keeps the player's progress in the key-value store, with numbers written as Base64 of their
 * decimal text. The numeric getters and setters go through GetValueByKey and SetValueByKey, which
 * pair parseStr with encryptStr; the boolean switches bypass the encoding. Progress is not cached
 * in the object, so each getter reads the store again, while currentLevel and the Yingdao flag
 * live only in memory and are lost with the instance.
 */
#include "data/UserData.h"

#include <algorithm>
#include <cstdio>

#include "data/GameLifetimes.h"
#include "data/HCSVFile.h"
#include "engine/storage/KeyValueStore.h"

namespace {
UserData* g_userData = nullptr;
// Held outside the instance, so an installed reporter survives destroyInstance and can be set
// before the first sharedUserData call.
UserData::UnlockReporter& unlockReporter() {
    static UserData::UnlockReporter reporter;
    return reporter;
}

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet: the index of the character there, or -1 when it is not in it. The two
// must change together or saved values no longer decode.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

// The pattern is used as a printf format, so it must be a literal with exactly one %d. The longest
// key used here fits the buffer for any int.
std::string keyFor(const char* pattern, int number) {
    char key[64];
    snprintf(key, sizeof(key), pattern, number);
    return key;
}

engine::KeyValueStore* store() {
    return engine::KeyValueStore::getInstance();
}
}  // namespace

UserData* UserData::sharedUserData() {
    if (!g_userData) {
        g_userData = new UserData();
        GameLifetimes::created(GameLifetimes::Singleton::UserData, &UserData::destroyInstance);
    }
    return g_userData;
}

void UserData::destroyInstance() {
    delete g_userData;
    g_userData = nullptr;
}

void UserData::setUnlockReporter(UnlockReporter reporter) {
    unlockReporter() = std::move(reporter);
}

// Packs three bytes into 24 bits and emits them as four 6-bit indexes: "100" becomes "MTAw". A
// shorter last group is padded, so "12" gives "MTI=" and "7" gives "Nw==".
std::string UserData::encryptStr(const std::string& text, size_t length) {
    // Clamped so that the loop cannot read past the end of the text.
    length = std::min(length, text.size());
    std::string out;
    out.reserve((length + 2) / 3 * 4);
    for (size_t i = 0; i < length; i += 3) {
        const size_t left = length - i;
        // Without the unsigned char cast, a byte of 0x80 or more could be negative and spoil the
        // higher bits.
        unsigned bits = static_cast<unsigned char>(text[i]) << 16;
        if (left > 1) {
            bits |= static_cast<unsigned char>(text[i + 1]) << 8;
        }
        if (left > 2) {
            bits |= static_cast<unsigned char>(text[i + 2]);
        }
        out.push_back(kAlphabet[(bits >> 18) & 63]);
        out.push_back(kAlphabet[(bits >> 12) & 63]);
        out.push_back(left > 1 ? kAlphabet[(bits >> 6) & 63] : '=');
        out.push_back(left > 2 ? kAlphabet[bits & 63] : '=');
    }
    return out;
}

std::string UserData::parseStr(const std::string& base64) {
    std::string out;
    unsigned bits = 0;
    int count = 0;  // sextets in the current group
    for (char c : base64) {
        const int value = sextet(c);
        if (value < 0) {
            break;  // "=" padding or anything outside the alphabet ends the text
        }
        bits = (bits << 6) | static_cast<unsigned>(value);
        if (++count == 4) {
            out.push_back(static_cast<char>((bits >> 16) & 0xFF));
            out.push_back(static_cast<char>((bits >> 8) & 0xFF));
            out.push_back(static_cast<char>(bits & 0xFF));
            bits = 0;
            count = 0;
        }
    }
    // A last group of two or three sextets carries one or two bytes; a single one carries none.
    if (count == 2) {
        // Two sextets hold 12 bits, of which the low 4 are filler: "Nw" gives 880, and 880 >> 4 is
        // 55, the character "7".
        out.push_back(static_cast<char>((bits >> 4) & 0xFF));
    } else if (count == 3) {
        // Three sextets hold 18 bits with 2 of filler, so the bytes start at bits 10 and 2.
        out.push_back(static_cast<char>((bits >> 10) & 0xFF));
        out.push_back(static_cast<char>((bits >> 2) & 0xFF));
    }
    return out;
}

int UserData::GetValueByKey(const std::string& key, const std::string& defaultText) {
    // An absent key sends the default through the decoder too. A one-character default such as "0"
    // decodes to nothing and is restored below. Text that decodes but is not a number reads as 0,
    // not as the default.
    std::string text = parseStr(store()->getStringForKey(key, defaultText));
    if (text.empty()) {
        text = defaultText;
    }
    return HCSVFile::toInt(text);
}

void UserData::SetValueByKey(const std::string& key, const std::string& value) {
    store()->setStringForKey(key, encryptStr(value, value.size()));
    store()->flush();
}

namespace {
void setEncodedInt(UserData& data, const std::string& key, int value) {
    data.SetValueByKey(key, std::to_string(value));
}
}  // namespace

bool UserData::GetLevelDataInited() {
    return store()->getBoolForKey("TheGameIsInited", false);
}
void UserData::SetLevelDataInited(bool inited) {
    store()->setBoolForKey("TheGameIsInited", inited);
}

int UserData::GetDesignLevelNum() {
    return GetValueByKey("DESIGN_LEVEL_NUM", "0");
}
void UserData::SetDesignLevelNum(int count) {
    setEncodedInt(*this, "DESIGN_LEVEL_NUM", count);
}

int UserData::GetLevelScore(int level) {
    return GetValueByKey(keyFor("LEVEL_SCORE_%d", level), "0");
}

// An equal score rewrites the same high score. The score is saved first, and each of the two
// writes flushes the store.
void UserData::SetLevelScore(int level, int score) {
    setEncodedInt(*this, keyFor("LEVEL_SCORE_%d", level), score);
    if (score >= GetLevelHighScore(level)) {
        SetLevelHighScore(level, score);
    }
}

int UserData::GetLevelHighScore(int level) {
    return GetValueByKey(keyFor("LEVEL_HIGH_SCORE_%d", level), "0");
}
void UserData::SetLevelHighScore(int level, int score) {
    setEncodedInt(*this, keyFor("LEVEL_HIGH_SCORE_%d", level), score);
}

int UserData::GetLevelStarNum(int level) {
    return GetValueByKey(keyFor("LEVEL_STAR_%d", level), "0");
}
void UserData::SetLevelStarNum(int level, int stars) {
    setEncodedInt(*this, keyFor("LEVEL_STAR_%d", level), stars);
}

// The default makes level 1 unlocked for a new player.
int UserData::GetUnlockLevel() {
    return GetValueByKey("UNLOCK_LEVEL", "1");
}

// Stores the level as given, without comparing it with the saved one, and saves before reporting,
// so a reporter that reads the store sees the new value.
void UserData::SetUnlockLevel(int level, bool /*flag*/) {
    setEncodedInt(*this, "UNLOCK_LEVEL", level);
    // Calling an empty std::function would throw, so without a reporter the unlock is only saved.
    if (unlockReporter()) {
        unlockReporter()(level, currentLevel);
    }
}

int UserData::GetUserGold() {
    return GetValueByKey("USER_GOLD", "0");
}
void UserData::SetUserGold(int gold) {
    setEncodedInt(*this, "USER_GOLD", gold);
}

int UserData::GetXXSkillNum(int prop) {
    return GetValueByKey(keyFor("SKILL_NUM_%d", prop), "0");
}
void UserData::SetXXSkillNum(int prop, int count) {
    setEncodedInt(*this, keyFor("SKILL_NUM_%d", prop), count);
}

// Sound counts as on until a choice has been stored; music works the same way.
bool UserData::GetIsSoundOn() {
    return store()->getBoolForKey("SOUND_ON", true);
}
void UserData::SetIsSoundOn(bool on) {
    store()->setBoolForKey("SOUND_ON", on);
    store()->flush();
}

bool UserData::GetIsMusicOn() {
    return store()->getBoolForKey("MUSIC_ON", true);
}
void UserData::SetIsMusicOn(bool on) {
    store()->setBoolForKey("MUSIC_ON", on);
    store()->flush();
}
