/*
 * Turns a manifest entry into a PNG by looking up the entry's recipe name in a static table and
 * running the matching drawing function on a new cairo surface. The recipes read their parameters
 * from the entry, check them and pass the drawing on to the art classes. Errors travel as strings:
 * an empty string means success, and anything else stops renderToFile before it writes the PNG. A
 * new recipe needs just a row in the table, since knowsRecipe and renderToFile both look there.
 */
#include "tools/art/ArtRenderer.h"

#include <cairo.h>

#include <cstdio>
#include <functional>
#include <map>

#include "tools/art/AppIconArt.h"
#include "tools/art/BubbleArt.h"
#include "tools/art/DigitAtlasArt.h"
#include "tools/art/FieldArt.h"
#include "tools/art/IconArt.h"
#include "tools/art/SceneryArt.h"
#include "tools/art/UiArt.h"

namespace art {

namespace {

using assets::AssetEntry;

// One recipe: draws `entry` with painter `p`; returns "" or the reason it cannot.
using Recipe = std::function<std::string(Painter& p, const AssetEntry& entry)>;

// Looks up the palette colour named by parameter `key`, or by `fallback` when the entry lacks it.
// On an unknown name `out` keeps its old value, so callers must test the returned text before they
// use the colour.
std::string colourParam(const AssetEntry& e, const char* key, const char* fallback, Colour& out) {
    std::string name = e.param(key, fallback);
    // paletteColour answers an unknown name with magenta instead of failing, so the name has to be
    // tested first for a typo to be reported.
    if (!isPaletteColour(name))
        return "unknown colour '" + name + "'";
    out = paletteColour(name);
    return "";
}

// `state` may be read only after this has returned an empty string; callers pass it in
// uninitialised.
std::string stateParam(const AssetEntry& e, UiArt::State& state) {
    return UiArt::parseState(e.param("state"), state) ? "" : "unknown state '" + e.param("state") + "'";
}

std::string bubbleRecipe(Painter& p, const AssetEntry& e, bool dot) {
    Colour c;
    std::string error = colourParam(e, "colour", "", c);
    if (!error.empty())
        return error;
    std::string symbol = e.param("symbol");
    // Probe the symbol name before drawing, so a typo fails the build instead of drawing nothing.
    if (!p.symbol(symbol, 0, 0, 1))
        return "unknown symbol '" + symbol + "'";
    // The probe left the symbol's outline as the current path; without this it would become part
    // of the first shape drawn.
    cairo_new_path(p.cr());
    if (dot)
        BubbleArt::guideDot(p, e.width, e.height, c, symbol);
    else
        BubbleArt::bubble(p, e.width, e.height, c, symbol);
    return "";
}

// Checks that the glyph cell, the character list and the picture size agree before drawing. With
// glyph=20x30 and the ten default characters the entry must be 200x30; adding an eleventh
// character makes it 220x30.
std::string digitsRecipe(Painter& p, const AssetEntry& e) {
    int gw = 0, gh = 0;
    if (std::sscanf(e.param("glyph").c_str(), "%dx%d", &gw, &gh) != 2 || gw <= 0 || gh <= 0)
        return "digits need glyph=<width>x<height>";
    std::string chars = e.param("chars", "0123456789");
    // size() counts bytes, which matches the atlas: it draws one cell per byte of `chars`.
    if (e.width != gw * static_cast<int>(chars.size()) || e.height != gh)
        return "picture size must be glyph width x " + std::to_string(chars.size()) + " by glyph height";
    Colour c;
    std::string error = colourParam(e, "colour", "white", c);
    if (!error.empty())
        return error;
    DigitAtlasArt::atlas(p, gw, gh, chars, c);
    return "";
}

// The table is built on the first call and shared by later ones, so the returned reference stays
// valid for the rest of the run.
const std::map<std::string, Recipe>& recipes() {
    static const std::map<std::string, Recipe> table = {
        {"bubble", [](Painter& p, const AssetEntry& e) { return bubbleRecipe(p, e, false); }},
        {"guide_dot", [](Painter& p, const AssetEntry& e) { return bubbleRecipe(p, e, true); }},
        {"background",
         [](Painter& p, const AssetEntry& e) -> std::string {
             // The drawing call checks the style itself and reports a bad one as false, which is
             // turned into the recipe's error text here.
             return SceneryArt::background(p, e.width, e.height, e.param("style")) ? "" : "unknown style";
         }},
        {"ceiling",
         [](Painter& p, const AssetEntry& e) -> std::string {
             SceneryArt::ceiling(p, e.width, e.height);
             return "";
         }},
        {"launcher",
         [](Painter& p, const AssetEntry& e) -> std::string {
             SceneryArt::launcher(p, e.width, e.height);
             return "";
         }},
        {"spinner",
         [](Painter& p, const AssetEntry& e) -> std::string {
             SceneryArt::spinner(p, e.width, e.height);
             return "";
         }},
        {"caption",
         [](Painter& p, const AssetEntry& e) -> std::string {
             Colour c;
             std::string error = colourParam(e, "colour", "gold", c);
             if (error.empty())
                 SceneryArt::caption(p, e.width, e.height, e.param("text"), c);
             return error;
         }},
        {"level_button",
         [](Painter& p, const AssetEntry& e) -> std::string {
             return SceneryArt::levelButton(p, e.width, e.height, e.param("state")) ? "" : "unknown state";
         }},
        {"gift_reward",
         [](Painter& p, const AssetEntry& e) -> std::string {
             // The number is cut to a whole one before the test, so 2.9 draws 2, while 0.5 becomes
             // 0 and is refused like a missing count.
             int count = static_cast<int>(e.number("count", 0));
             if (count <= 0)
                 return "gift_reward needs count=<n>";
             SceneryArt::giftReward(p, e.width, e.height, count);
             return "";
         }},
        {"app_icon",
         [](Painter& p, const AssetEntry& e) -> std::string {
             AppIconArt::icon(p, e.width, e.height);
             return "";
         }},
        {"icon",
         [](Painter& p, const AssetEntry& e) -> std::string {
             return IconArt::picture(p, e.param("name"), e.width, e.height) ? "" : "unknown icon";
         }},
        {"button",
         [](Painter& p, const AssetEntry& e) -> std::string {
             Colour c;
             UiArt::State state;
             std::string error = colourParam(e, "colour", "green", c);
             // The checks run in a chain, so the first error is the one reported, and the button
             // is drawn only once both colour and state hold real values.
             if (error.empty())
                 error = stateParam(e, state);
             if (error.empty())
                 UiArt::button(p, e.width, e.height, c, state, e.param("text"));
             return error;
         }},
        {"round_button",
         [](Painter& p, const AssetEntry& e) -> std::string {
             Colour c;
             UiArt::State state;
             std::string error = colourParam(e, "colour", "sky", c);
             if (error.empty())
                 error = stateParam(e, state);
             // The glyph name is checked by the drawing call itself, which is skipped if an
             // earlier check failed. Whatever it has painted before returning false is dropped
             // with the surface.
             if (error.empty() && !UiArt::roundButton(p, e.width, e.height, c, state, e.param("glyph")))
                 error = "unknown glyph";
             return error;
         }},
        {"panel",
         [](Painter& p, const AssetEntry& e) -> std::string {
             Colour c;
             std::string error = colourParam(e, "colour", "purple", c);
             if (error.empty())
                 UiArt::panel(p, e.width, e.height, c);
             return error;
         }},
        {"ribbon",
         [](Painter& p, const AssetEntry& e) -> std::string {
             Colour c;
             std::string error = colourParam(e, "colour", "red", c);
             if (error.empty())
                 UiArt::ribbon(p, e.width, e.height, c);
             return error;
         }},
        {"plate",
         [](Painter& p, const AssetEntry& e) -> std::string {
             const std::string look = e.param("look", "translucent");
             // Checked by name because plate takes just a flag: without this a misspelt look would
             // quietly come out translucent.
             if (look != "translucent" && look != "solid")
                 return "unknown look '" + look + "'";
             UiArt::plate(p, e.width, e.height, look == "solid");
             return "";
         }},
        {"checkbox",
         [](Painter& p, const AssetEntry& e) -> std::string {
             return UiArt::checkbox(p, e.width, e.height, e.param("part")) ? "" : "unknown part";
         }},
        {"slider",
         [](Painter& p, const AssetEntry& e) -> std::string {
             Colour c;
             std::string error = colourParam(e, "colour", "green", c);
             if (error.empty() && !UiArt::slider(p, e.width, e.height, e.param("part"), c))
                 error = "unknown part";
             return error;
         }},
        {"digits", digitsRecipe},
        {"collector",
         [](Painter& p, const AssetEntry& e) -> std::string {
             Colour c;
             std::string error = colourParam(e, "colour", "gold", c);
             if (error.empty())
                 FieldArt::collector(p, e.width, e.height, c);
             return error;
         }},
        {"rim",
         [](Painter& p, const AssetEntry& e) -> std::string {
             Colour c;
             std::string error = colourParam(e, "colour", "gold", c);
             if (error.empty())
                 FieldArt::rim(p, e.width, e.height, c, e.param("value"));
             return error;
         }},
    };
    return table;
}

}  // namespace

// Tests the name alone, by exact match; an entry with a known recipe can still fail in
// renderToFile over its parameters.
bool ArtRenderer::knowsRecipe(const std::string& recipe) {
    return recipes().count(recipe) != 0;
}

bool ArtRenderer::renderToFile(const AssetEntry& entry, const std::string& file, std::string& error) {
    // The lookup comes before any cairo object exists, so the early return has nothing to release.
    auto it = recipes().find(entry.recipe);
    if (it == recipes().end()) {
        error = "unknown recipe '" + entry.recipe + "'";
        return false;
    }
    // A new ARGB32 surface is fully transparent, so whatever the recipe leaves unpainted stays
    // clear in the PNG. If creation fails, for instance on a bad size, cairo returns an object in
    // an error state rather than null, and the status read below picks it up.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, entry.width, entry.height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    Painter painter(cr);
    // Also clears any text the caller left in `error`, since a successful recipe returns an empty
    // string.
    error = it->second(painter, entry);
    // Cairo keeps the first error of a context, so one check after all the drawing is enough. It
    // must be read before the context is destroyed.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // The recipe's own message wins over cairo's, being closer to the cause.
    if (error.empty() && status != CAIRO_STATUS_SUCCESS)
        error = cairo_status_to_string(status);
    if (error.empty()) {
        // Reached only without an error, so a failed recipe leaves a PNG already at this path
        // untouched.
        status = cairo_surface_write_to_png(surface, file.c_str());
        if (status != CAIRO_STATUS_SUCCESS)
            error = std::string("writing PNG: ") + cairo_status_to_string(status);
    }
    cairo_surface_destroy(surface);
    return error.empty();
}

}  // namespace art
