/*
 * Computes the demo's pictures pixel by pixel and stores them in the texture cache. registerAll
 * pairs each cache key with a size and a painter; addPicture calls the painter for each pixel and
 * writes the colours it returns to an SDL surface, which becomes the texture. The painters work
 * from position alone, with y counted down from the top row. Bubble, button, square and digits
 * come out white or grey, so a sprite's colour can tint them. Sprites look the pictures up by key,
 * so registerAll has to run before they are created.
 */
#include "app/desktop/demo/DemoPictures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/desktop/demo/DemoLayout.h"
#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

namespace demo {

namespace {

using Painter = std::function<engine::Color4B(float x, float y)>;

// Paints every pixel (at its centre) of a new straight-alpha RGBA picture.
bool addPicture(const char* key, int width, int height, const Painter& paint) {
    // RGBA32 means the bytes lie in memory as r, g, b, a on either byte order, which the writes to
    // p[0] to p[3] rely on.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        engine::log("Demo: picture %s cannot be made: %s", key, SDL_GetError());
        return false;
    }
    SDL_LockSurface(surface);
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by pitch, since SDL may pad a row beyond width * 4 bytes.
        auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            engine::Color4B c = paint(x + 0.5f, y + 0.5f);
            Uint8* p = row + x * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    SDL_UnlockSurface(surface);
    engine::TextureCache::getInstance()->addTexture(key, engine::Texture2D::createWithSurface(surface));
    return true;
}

uint8_t toByte(float v) {
    // Clamping comes first because a shade may exceed 1 and would wrap in the cast. 0.5 gives
    // 127.5, rounded to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Coverage of a disc edge, one pixel wide, for smooth outlines.
float edgeCoverage(float distanceInside) {
    // A point right on the edge counts as half covered; half a pixel further in gives 1, half a
    // pixel out gives 0.
    return std::clamp(distanceInside + 0.5f, 0.0f, 1.0f);
}

engine::Color4B shadedBubble(float x, float y) {
    const float r = kBubbleSide / 2.0f;
    const float dx = x - r, dy = y - r;
    const float d = std::sqrt(dx * dx + dy * dy);
    // Lit from the top left: brighter towards a highlight, darker at the rim.
    const float hx = x - r * 0.65f, hy = y - r * 0.6f;
    const float highlight = std::max(0.0f, 1.0f - std::sqrt(hx * hx + hy * hy) / (r * 0.55f));
    // Away from the highlight the shade falls from 1 at the centre to 0.55 at the rim, byte 140.
    // The highlight can lift it above 1, which toByte cuts to white.
    const float shade = 0.55f + 0.45f * (1.0f - d / r) + 0.5f * highlight;
    const uint8_t v = toByte(shade);
    // The edge sits one pixel inside the picture so that its soft outline is not cut off: with r =
    // 42, alpha reaches 0 at d = 41.5.
    return {v, v, v, toByte(edgeCoverage(r - 1 - d))};
}

engine::Color4B colourWheel(float x, float y) {
    const float r = kSpinnerSide / 2.0f;
    const float dx = x - r, dy = y - r;
    const float d = std::sqrt(dx * dx + dy * dy);
    // Hue by angle, so the turning is easy to see.
    float hue = (std::atan2(dy, dx) + 3.14159265f) / (2 * 3.14159265f) * 6;
    auto channel = [hue](float offset) {
        // Hue runs from 0 to 6, and a channel is full near h = 0 or 6 and zero from 2 to 4. At hue
        // 0 the offsets 0, 4 and 2 give red 1, green 0, blue 0; at hue 2 green alone is full.
        float h = std::fmod(hue + offset, 6.0f);
        return std::clamp(std::fabs(h - 3) - 1, 0.0f, 1.0f);
    };
    const float inner = d < r * 0.25f ? 1.0f : 0.0f;  // a white hub
    return {toByte(std::max(channel(0), inner)), toByte(std::max(channel(4), inner)),
            toByte(std::max(channel(2), inner)), toByte(edgeCoverage(r - 1 - d))};
}

engine::Color4B roundedButton(float x, float y, int width, int height) {
    const float radius = height / 2.0f;
    // Distance outside the rounded rectangle (negative inside).
    const float cx = std::clamp(x, radius, width - radius), cy = height / 2.0f;
    // Distance is taken to the nearest point of the horizontal centre line, which makes the ends
    // half circles. For 300 by 100, cx stays within 50 to 250.
    const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - (radius - 1);
    const bool border = d > -5;
    // The outer five pixels form a flat grey border; inside it the grey darkens from about 251 at
    // the top to 208 at the bottom.
    const uint8_t v = border ? 150 : static_cast<uint8_t>(255 - y / height * 50);
    return {v, v, v, toByte(edgeCoverage(-d))};
}

// Seven segments a-g of each digit, as bits 0-6.
constexpr uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

engine::Color4B digitCell(float x, float y) {
    // Each cell is 40 wide, so x = 85.5 falls in digit 2 with cx = 5.5. The cap keeps the index
    // inside kSegments.
    const int digit = std::min(9, static_cast<int>(x / kDigitWidth));
    const float cx = x - digit * kDigitWidth;
    const float w = kDigitWidth, h = kDigitHeight, t = 7, m = 5;  // thickness, margin
    const float mid = h / 2;
    auto horizontal = [&](float top) {
        return cx >= m + t / 2 && cx <= w - m - t / 2 && y >= top && y <= top + t;
    };
    auto vertical = [&](float left, float top, float bottom) {
        return cx >= left && cx <= left + t && y >= top && y <= bottom;
    };
    // The order must match the bits of kSegments: digit 1 is 0x06, bits 1 and 2, so just the two
    // right-hand strokes are painted.
    const bool on[7] = {
        horizontal(m),                            // a: top
        vertical(w - m - t, m + t / 2, mid),      // b: top right
        vertical(w - m - t, mid, h - m - t / 2),  // c: bottom right
        horizontal(h - m - t),                    // d: bottom
        vertical(m, mid, h - m - t / 2),          // e: bottom left
        vertical(m, m + t / 2, mid),              // f: top left
        horizontal(mid - t / 2),                  // g: middle
    };
    for (int s = 0; s < 7; ++s) {
        if ((kSegments[digit] >> s & 1) && on[s])
            return {255, 255, 255, 255};
    }
    // The empty part stays white at zero alpha, so smoothing across a stroke's edge mixes in no
    // dark colour.
    return {255, 255, 255, 0};
}

}  // namespace

bool DemoPictures::registerAll() {
    constexpr int kButtonWidth = 300, kButtonHeight = 100;
    // The chain stops at the first picture that fails; those before it stay in the cache.
    return addPicture(kSquare, kSquareSide, kSquareSide,
                      [](float, float) { return engine::Color4B(255, 255, 255, 255); }) &&
           addPicture(kBubble, kBubbleSide, kBubbleSide, shadedBubble) &&
           addPicture(kSpinner, kSpinnerSide, kSpinnerSide, colourWheel) &&
           addPicture(kButton, kButtonWidth, kButtonHeight,
                      [](float x, float y) { return roundedButton(x, y, kButtonWidth, kButtonHeight); }) &&
           addPicture(kDigits, kDigitWidth * 10, kDigitHeight, digitCell);
}

}  // namespace demo
