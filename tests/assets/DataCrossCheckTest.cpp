// The data files name pictures, atlases, fonts and sounds; the generated set must provide
// every one of them, at the glyph sizes the data gives, and the jar pictures must cover the
// physics outlines of their shape files. Each check is skipped while its data file is absent.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "assets/AssetTestSupport.h"

using assets::AssetEntry;

namespace {

// Reads come from the source tree, not from the generated output.
std::string dataFile(const std::string& path) {
    return std::string(BUBBLE_SOURCE_DIR) + "/Resources/" + path;
}

// A file the game can find: generated, or delivered in the source Resources/.
bool provided(const std::string& path, AssetEntry::Kind kind) {
    // A manifest entry settles the answer by itself: with the wrong kind the result is false, even
    // if Resources/ holds a file of that path. A delivered file only has to be non-empty, as its
    // kind is not checked.
    const AssetEntry* entry = assetManifest().find(path);
    if (entry)
        return entry->kind == kind;
    return !readWholeFile(dataFile(path)).empty();
}

// Splits at every comma, with no support for quoted fields. Empty fields in the middle are kept,
// so "a,,b" gives three, but nothing is added after a final comma, so "a,b," gives two.
std::vector<std::string> splitCsvLine(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ','))
        fields.push_back(field);
    return fields;
}

// The value must be a JSON object. The returned pointer belongs to the document and is valid only
// while that lives; a missing or non-string member reads as "".
const char* text(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
}

// Fractions are cut off, so 24.9 becomes 24. A missing or non-numeric member gives 0, which then
// shows up as a glyph size mismatch.
int integer(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsNumber() ? static_cast<int>(it->value.GetDouble()) : 0;
}

// The fatal assertion leaves only this helper, so the caller goes on to its next atlas. Sizes are
// compared as text: width 24 and height 32 must match a glyph parameter of exactly "24x32".
void expectAtlas(const std::string& path, int width, int height) {
    const AssetEntry* entry = assetManifest().find(path);
    ASSERT_NE(entry, nullptr) << "atlas " << path << " is not generated";
    EXPECT_EQ(entry->recipe, "digits") << path;
    EXPECT_EQ(entry->param("glyph"), std::to_string(width) + "x" + std::to_string(height))
        << path << ": the data's glyph size differs from the atlas";
}

}  // namespace

TEST(DataCrossCheck, EveryPlainArmatureOfTheBubbleTableHasItsGuideDot) {
    std::string csv = readWholeFile(dataFile("FolderCSV/Qiu.csv"));
    ASSERT_FALSE(csv.empty()) << "FolderCSV/Qiu.csv is not in Resources/";
    std::stringstream lines(csv);
    std::string line;
    std::getline(lines, line);  // header
    int kinds = 0;
    while (std::getline(lines, line)) {
        std::vector<std::string> f = splitCsvLine(line);
        // Naming mode 1 is a pattern filled with a gem colour, never a guide dot.
        if (f.size() < 9 || f[8] != "0")
            continue;
        ++kinds;
        // The third column names the picture: a row with "abc" there needs Ray/abc.png.
        EXPECT_TRUE(provided("Ray/" + f[2] + ".png", AssetEntry::Kind::Picture)) << "Ray/" << f[2] << ".png";
    }
    // Guards against a pass in which the filter above let through few rows or none.
    EXPECT_GE(kinds, 8);
}

TEST(DataCrossCheck, UiConfigurationPicturesAtlasesAndFontsAreGenerated) {
    std::string json = readWholeFile(dataFile("UI/ui_cfg.json"));
    ASSERT_FALSE(json.empty()) << "UI/ui_cfg.json is not in Resources/";
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    ASSERT_TRUE(doc.IsObject());
    // Each section is optional. Its presence and type are tested first because rapidjson's
    // operator[] asserts on a missing member.
    for (const char* list : {"scoreparam", "bigscoreparam"}) {
        if (!doc.HasMember(list) || !doc[list].IsArray())
            continue;
        for (const auto& style : doc[list].GetArray())
            expectAtlas(text(style, "atlaspng"), integer(style, "width"), integer(style, "height"));
    }
    if (doc.HasMember("lavebubbleparam") && doc["lavebubbleparam"].IsObject()) {
        const auto& counter = doc["lavebubbleparam"];
        expectAtlas(text(counter, "atlaspng"), integer(counter, "width"), integer(counter, "height"));
    }
    // These entries keep the atlas under "picpath" and the height under "heigh", unlike the
    // sections above. Reading another key would yield 0 and fail the size comparison.
    if (doc.HasMember("ComboFont") && doc["ComboFont"].IsArray())
        for (const auto& font : doc["ComboFont"].GetArray())
            expectAtlas(text(font, "picpath"), integer(font, "width"), integer(font, "heigh"));
    if (doc.HasMember("goalmaps") && doc["goalmaps"].IsArray()) {
        for (const auto& goal : doc["goalmaps"].GetArray()) {
            EXPECT_TRUE(provided(text(goal, "picpath"), AssetEntry::Kind::Picture)) << text(goal, "picpath");
        }
    }
    if (doc.HasMember("skillitems") && doc["skillitems"].IsArray()) {
        for (const auto& prop : doc["skillitems"].GetArray()) {
            if (!prop.HasMember("param") || !prop["param"].IsArray())
                continue;
            for (const auto& offer : prop["param"].GetArray()) {
                EXPECT_TRUE(provided(text(offer, "picpath"), AssetEntry::Kind::Picture))
                    << text(offer, "picpath");
            }
        }
    }
    if (doc.HasMember("mainlvparam") && doc["mainlvparam"].IsObject()) {
        std::string font = text(doc["mainlvparam"], "fonttype");
        EXPECT_TRUE(provided(font, AssetEntry::Kind::Font)) << font;
    }
}

TEST(DataCrossCheck, EverySoundFileOfTheSoundListIsGenerated) {
    std::string json = readWholeFile(dataFile("voice/voice.json"));
    ASSERT_FALSE(json.empty()) << "voice/voice.json is not in Resources/";
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    // The order matters: each condition makes the next one valid to evaluate.
    ASSERT_TRUE(doc.IsObject() && doc.HasMember("soundUrl") && doc["soundUrl"].IsArray());
    for (const auto& entry : doc["soundUrl"].GetArray())
        EXPECT_TRUE(provided(text(entry, "path"), AssetEntry::Kind::Sound)) << text(entry, "name");
}

// Every outline vertex of a jar's shape file must land on the jar's drawing (its back or its
// front picture), or the bubbles would bounce off thin air or pass through painted walls.
TEST(DataCrossCheck, JarPicturesCoverTheOutlinesOfTheirShapeFiles) {
    const std::vector<std::pair<std::string, std::string>> jars = {
        {"3_01", "3_02"}, {"2_01", "2_02"}, {"2_03", "2_04"}, {"1_01", "1_02"}, {"1_03", "1_04"}};
    // Matches a single pair such as <string>{-12.5, 40}</string>, capturing -12.5 and 40. Nested
    // pairs like {{0,0},{5,5}} do not match, since a number must follow the first brace.
    const std::regex point("<string>\\{\\s*(-?[0-9.]+)\\s*,\\s*(-?[0-9.]+)\\s*\\}</string>");
    int checked = 0;
    for (const auto& [back, front] : jars) {
        SDL_Surface* pictures[2] = {IMG_Load(generatedPath("collision/" + back + ".png").c_str()),
                                    IMG_Load(generatedPath("collision/" + front + ".png").c_str())};
        ASSERT_TRUE(pictures[0] && pictures[1]) << back;
        SDL_Surface* rgba[2];
        for (int i = 0; i < 2; ++i) {
            // A fixed byte order of red, green, blue, alpha lets the pixel test below read alpha
            // at offset 3. The conversion makes a new surface, so the loaded one is freed at once.
            rgba[i] = SDL_ConvertSurfaceFormat(pictures[i], SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(pictures[i]);
        }
        // Looks at the 7x7 pixels around the rounded point in both pictures, so a vertex may miss
        // the drawing by up to 3 pixels each way. One pixel with alpha above 60 is enough.
        auto opaqueNear = [&](double px, double py) {
            for (SDL_Surface* s : rgba)
                for (int dy = -3; dy <= 3; ++dy)
                    for (int dx = -3; dx <= 3; ++dx) {
                        int x = static_cast<int>(std::lround(px)) + dx,
                            y = static_cast<int>(std::lround(py)) + dy;
                        // Neighbours off the picture are skipped, so a point just past the edge
                        // can still find a pixel inside.
                        if (x < 0 || y < 0 || x >= s->w || y >= s->h)
                            continue;
                        // Rows are stepped by pitch, which may be larger than the width times 4.
                        if (static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3] > 60)
                            return true;
                    }
            return false;
        };
        // Either half may have its own shape file, and a half without one is passed over. Both
        // outlines are tested against both pictures.
        for (const std::string& body : {back, front}) {
            std::string plist = readWholeFile(dataFile("collision/" + body + ".plist"));
            if (plist.empty())
                continue;
            std::vector<std::pair<double, double>> points;
            for (std::sregex_iterator it(plist.begin(), plist.end(), point), end; it != end; ++it)
                points.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
            // One match would be the anchor alone, with no outline to check.
            ASSERT_GT(points.size(), 1u) << body;
            // The first point text is the anchor; outline points are pixels from it, y up.
            double ax = points[0].first * rgba[0]->w, ay = points[0].second * rgba[0]->h;
            for (size_t i = 1; i < points.size(); ++i) {
                // Image rows count downwards, so y is flipped. With a 200x300 back picture and
                // anchor {0.5, 0.5}, the anchor is at (100, 150); vertex {-40, 60} then lands at x
                // = 60, y = 300 - 210 = 90. The back picture's size is used for the front outline
                // too.
                double px = ax + points[i].first, py = rgba[0]->h - (ay + points[i].second);
                EXPECT_TRUE(opaqueNear(px, py)) << body << " vertex {" << points[i].first << ","
                                                << points[i].second << "} lies outside the jar's pictures";
                ++checked;
            }
        }
        SDL_FreeSurface(rgba[0]);
        SDL_FreeSurface(rgba[1]);
    }
    // Absent shape files are skipped above, so without this the test could pass having checked no
    // vertex.
    EXPECT_GT(checked, 0) << "no jar shape files in Resources/collision";
}
