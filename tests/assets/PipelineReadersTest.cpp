/*
 * Tests the text readers for the asset manifest and the sound recipes, and the synthesizer that
 * turns a recipe into samples. Input is written inline, so no data files are needed. Good input is
 * checked field by field; bad input comes in tables that pair a text with a fragment of the
 * expected error. The synthesizer test parses its recipes first, so it depends on the recipe
 * reader as well.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tools/assetlib/AssetManifest.h"
#include "tools/sound/SoundRecipeBook.h"
#include "tools/sound/Synthesizer.h"

using assets::AssetManifest;
using sound::SoundRecipeBook;

TEST(AssetManifestReader, ReadsEntriesWithTheirParameters) {
    AssetManifest manifest;
    std::string error;
    ASSERT_TRUE(
        manifest.parse("# comment\n"
                       "picture a/b.png 65 40 bubble colour=red symbol=heart  # trailing\n"
                       "\n"
                       "sound voice/x.ogg x\n"
                       "font fonts/f.ttf source=/usr/f.ttf\n",
                       "m", error))
        << error;
    // The comment line and the blank line produce no entries, so three remain from five lines.
    ASSERT_EQ(manifest.entries().size(), 3u);
    const assets::AssetEntry* picture = manifest.find("a/b.png");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 65);
    EXPECT_EQ(picture->height, 40);
    EXPECT_EQ(picture->recipe, "bubble");
    EXPECT_EQ(picture->param("symbol"), "heart");
    EXPECT_EQ(picture->line, 2);
    EXPECT_EQ(manifest.find("voice/x.ogg")->recipe, "x");
    EXPECT_EQ(manifest.find("fonts/f.ttf")->param("source"), "/usr/f.ttf");
}

TEST(AssetManifestReader, RejectsMalformedLinesWithTheirLineNumber) {
    // Each row breaks one rule. "65x" shows that a number followed by other characters is refused
    // rather than read as 65, and the two path rows cover both climbing out with ".." and an
    // absolute path.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"picture a.png 65 bubble\n", "picture needs"},
        {"picture a.png 0 65 bubble\n", "bad picture size"},
        {"picture a.png 65 65x bubble\n", "bad picture size"},
        {"picture a.png 65 65 bubble colour\n", "expected key=value"},
        {"sound voice/a.ogg\n", "sound needs"},
        {"font fonts/a.ttf\n", "font needs source"},
        {"movie a.mp4\n", "unknown kind"},
        {"picture ../a.png 1 1 x\n", "inside the resource tree"},
        {"picture /a.png 1 1 x\n", "inside the resource tree"},
        {"sound a.ogg x\nsound a.ogg y\n", "duplicate path"},
    };
    for (const auto& c : cases) {
        // A fresh manifest for each row keeps entries and errors of one case from affecting the
        // next.
        AssetManifest manifest;
        std::string error;
        EXPECT_FALSE(manifest.parse(c.text, "m", error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
        // rfind() with position 0 looks only at the start of the text, so the error must begin
        // with the source name "m" given to parse().
        EXPECT_EQ(error.rfind("m:", 0), 0u) << error;
        // Failure leaves no entries at all. This matters most for the duplicate row, where the
        // first line is valid by itself and must still not be kept.
        EXPECT_TRUE(manifest.entries().empty());
    }
}

TEST(SoundRecipeReader, NotesLineBecomesTimedVoicesWithHeldStepsAndChords) {
    SoundRecipeBook book;
    std::string error;
    ASSERT_TRUE(
        book.parse("sound t\n"
                   "  notes wave=sine step=0.5 legato=1 gain=0.3 : A4 - . C#5+E5 r\n"
                   "end\n",
                   error))
        << error;
    const sound::SoundRecipe* t = book.find("t");
    ASSERT_NE(t, nullptr);
    // Five steps of 0.5 s give three voices: A4 starts at 0, "-" lengthens it, "." is a rest, the
    // chord makes two voices and "r" is another rest.
    ASSERT_EQ(t->voices.size(), 3u);
    EXPECT_DOUBLE_EQ(t->voices[0].at, 0.0);
    EXPECT_DOUBLE_EQ(t->voices[0].dur, 1.0);  // held for a second step
    EXPECT_NEAR(t->voices[0].freqStart, 440.0, 1e-9);
    // The chord is the fourth step, so it starts at 3 * 0.5 = 1.5. Both of its notes get the same
    // start.
    EXPECT_DOUBLE_EQ(t->voices[1].at, 1.5);
    EXPECT_DOUBLE_EQ(t->voices[2].at, 1.5);
    // Equal temperament from A4 = 440: C#5 is four semitones up, 440 * 2^(4/12) = 554.365, and E5
    // is seven up, 440 * 2^(7/12) = 659.255.
    EXPECT_NEAR(t->voices[1].freqStart, 554.365, 1e-3);
    EXPECT_NEAR(t->voices[2].freqStart, 659.255, 1e-3);
    // The gain of the line applies to each note of a chord in full; it is not divided between
    // them.
    EXPECT_DOUBLE_EQ(t->voices[2].gain, 0.3);
}

TEST(SoundRecipeReader, RejectsMalformedRecipes) {
    // Two rows sit on a boundary or are easy to misread. A tone at=1 in a loop of length 1 starts
    // exactly at the end and is refused. Without the colon, C4 is taken for a parameter, hence the
    // complaint about key=value.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"sound a\n  tone wave=sine\n", "missing 'end'"},
        {"sound a\nend\n", "no voices"},
        {"sound a\n  tone wave=organ\nend\n", "unknown wave"},
        {"sound a\n  tone volume=3\nend\n", "unknown key"},
        {"sound a\n  tone f=0\nend\n", "bad frequency"},
        {"sound a\n  notes step=0.1 : H4\nend\n", "bad note"},
        {"sound a\n  notes step=0.1 C4\nend\n", "expected key=value"},
        {"sound a length=1 loop=1\n  tone at=1\nend\n", "after the loop's end"},
        {"  tone\n", "outside a sound"},
        {"sound a\n  tone\nend\nsound a\n  tone\nend\n", "duplicate sound"},
    };
    for (const auto& c : cases) {
        SoundRecipeBook book;
        std::string error;
        EXPECT_FALSE(book.parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
    }
}

// A looping sound is cut to its length, and what rings past the end is heard at the start.
TEST(SoundSynthesizer, LoopFoldsTheTailOntoTheStart) {
    SoundRecipeBook book;
    std::string error;
    // The recipes differ only in loop=1. The tone runs from 0.9 to 1.2 s, so 0.2 s lies past the
    // end; with attack and release at 0 there is no fade to weaken it at the seam.
    ASSERT_TRUE(
        book.parse("sound once length=1\n  tone f=200 at=0.9 dur=0.3 attack=0 release=0\nend\n"
                   "sound looped length=1 loop=1\n  tone f=200 at=0.9 dur=0.3 attack=0 release=0\nend\n",
                   error))
        << error;
    std::vector<float> once = sound::Synthesizer::render(*book.find("once"));
    std::vector<float> looped = sound::Synthesizer::render(*book.find("looped"));
    // A length of 1 second gives exactly one second of samples in both cases, so the tail never
    // makes the result longer.
    ASSERT_EQ(once.size(), static_cast<size_t>(sound::Synthesizer::kSampleRate));
    ASSERT_EQ(looped.size(), once.size());
    float onceStart = 0, loopedStart = 0;
    // At any sample rate above 10000, these 2000 samples fall inside the 0.2 s that the folded
    // tail covers. The plain sound has nothing there before 0.9 s, so its peak must be exactly
    // zero.
    for (int i = 0; i < 2000; ++i) {
        onceStart = std::fmax(onceStart, std::fabs(once[i]));
        loopedStart = std::fmax(loopedStart, std::fabs(looped[i]));
    }
    EXPECT_EQ(onceStart, 0.0f);
    EXPECT_GT(loopedStart, 0.5f);
}
