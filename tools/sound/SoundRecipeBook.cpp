/*
 * Turns the text of a recipe file into a map of sounds, each with its list of voices. Loading
 * reads the file and hands its text to the parser, which goes line by line and keeps track of the
 * sound that is open. Key=value words set fields of the sound or of a voice, and a notes line is
 * expanded into one voice per note. The helpers report a problem as a text, empty meaning success,
 * and the parser puts the line number in front. The first problem ends the parse and empties the
 * book.
 */
#include "tools/sound/SoundRecipeBook.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "tools/assetlib/SourceText.h"

namespace sound {

namespace {

// The whole text has to be one number: "0.5s" fails because strtod stops at the "s", and an empty
// text fails because nothing was consumed. The output is written even on failure.
bool number(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0';
}

// "a" or "a:b" into two numbers (b = a when absent).
bool range(const std::string& text, double& a, double& b) {
    size_t colon = text.find(':');
    if (colon == std::string::npos) {
        if (!number(text, a))
            return false;
        b = a;
        return true;
    }
    // "880:220" gives a = 880 and b = 220. When the second half fails, a has already been changed,
    // so callers read into locals first.
    return number(text.substr(0, colon), a) && number(text.substr(colon + 1), b);
}

bool waveName(const std::string& text, Voice::Wave& wave) {
    static const std::pair<const char*, Voice::Wave> names[] = {
        {"sine", Voice::Wave::Sine}, {"triangle", Voice::Wave::Triangle}, {"square", Voice::Wave::Square},
        {"saw", Voice::Wave::Saw},   {"noise", Voice::Wave::Noise},       {"bell", Voice::Wave::Bell}};
    for (const auto& n : names)
        if (text == n.first) {
            wave = n.second;
            return true;
        }
    return false;
}

// Applies one key=value word to a voice; returns the reason when it is not understood.
std::string applyVoiceKey(const std::string& key, const std::string& value, Voice& v) {
    // Values with an optional second part are handled first, since the plain number check further
    // down would reject their colon.
    double a = 0, b = 0;
    if (key == "wave")
        return waveName(value, v.wave) ? "" : "unknown wave " + value;
    if (key == "f") {
        // Both ends must be above zero: expandNotes divides by the start frequency to get the
        // glide's ratio.
        if (!range(value, a, b) || a <= 0 || b <= 0)
            return "bad frequency " + value;
        v.freqStart = a;
        v.freqEnd = b;
        return "";
    }
    if (key == "vib") {
        if (!range(value, a, b))
            return "bad vibrato " + value;
        v.vibRate = a;
        v.vibDepth = b;
        return "";
    }
    if (key == "lp") {
        if (!range(value, a, b) || a <= 0 || b <= 0)
            return "bad low-pass " + value;
        v.lowStart = a;
        v.lowEnd = b;
        return "";
    }
    if (!number(value, a))
        return "bad number for " + key;
    if (key == "at")
        v.at = a;
    else if (key == "dur")
        v.dur = a;
    else if (key == "attack")
        v.attack = a;
    else if (key == "decay")
        v.decay = a;
    else if (key == "release")
        v.release = a;
    else if (key == "gain")
        v.gain = a;
    else if (key == "hp")
        v.high = a;
    else if (key == "duty")
        v.duty = a;
    else if (key == "seed")
        v.seed = static_cast<unsigned>(a);
    else
        return "unknown key " + key;
    // Checked after every plain number key, but the default of 0.1 passes, so it is a dur= word
    // that trips it.
    if (v.dur <= 0)
        return "dur must be positive";
    return "";
}

std::string applySoundKey(const std::string& key, const std::string& value, SoundRecipe& s) {
    double a = 0;
    if (key == "echo") {
        std::istringstream in(value);
        char c1 = 0, c2 = 0;
        // The two characters read between the numbers must be colons, as in "0.25:0.4:0.3". The
        // numbers go straight into the recipe, even on failure, which is harmless because parse
        // then drops all recipes.
        if (!(in >> s.echoDelay >> c1 >> s.echoFeedback >> c2 >> s.echoMix) || c1 != ':' || c2 != ':')
            return "echo needs delay:feedback:mix";
        return "";
    }
    if (!number(value, a))
        return "bad number for " + key;
    if (key == "length")
        s.length = a;
    else if (key == "loop")
        s.loop = a != 0;
    else if (key == "peak")
        s.peak = a;
    else
        return "unknown key " + key;
    return "";
}

// Expands a notes line into voices.
std::string expandNotes(const std::vector<std::string>& w, SoundRecipe& s) {
    Voice base;
    // Only a default: a wave= word on the line replaces it.
    base.wave = Voice::Wave::Triangle;
    double step = 0.25, legato = 0.9;
    // Word 0 is "notes" itself. The ':' that ends the keys must stand as a word of its own, with
    // blanks around it.
    size_t i = 1;
    for (; i < w.size() && w[i] != ":"; ++i) {
        size_t eq = w[i].find('=');
        if (eq == std::string::npos)
            return "expected key=value before ':'";
        std::string key = w[i].substr(0, eq), value = w[i].substr(eq + 1);
        double a = 0;
        if (key == "step" || key == "legato") {
            if (!number(value, a) || a <= 0)
                return "bad " + key;
            (key == "step" ? step : legato) = a;
            continue;
        }
        std::string error = applyVoiceKey(key, value, base);
        if (!error.empty())
            return error;
    }
    if (i == w.size())
        return "notes need ':' before the tokens";
    std::vector<Voice> tune;
    // Index in tune of the first voice of the latest note or chord, so that a hold can lengthen
    // all of its voices together.
    size_t firstOfLast = 0;
    // stepIndex counts rests and holds too, which keeps later notes on the grid.
    for (size_t t = i + 1, stepIndex = 0; t < w.size(); ++t, ++stepIndex) {
        const std::string& token = w[t];
        if (token == "." || token == "r")
            continue;
        if (token == "-") {
            // A hold before any note finds tune empty and does nothing but take up its step.
            for (size_t k = firstOfLast; k < tune.size(); ++k)
                tune[k].dur += step;
            continue;
        }
        firstOfLast = tune.size();
        std::istringstream chord(token);
        std::string noteName;
        while (std::getline(chord, noteName, '+')) {
            double hz = 0;
            if (!SoundRecipeBook::noteFrequency(noteName, hz))
                return "bad note " + noteName;
            Voice v = base;
            // at= on the line shifts the whole tune: with at=1 and step=0.25 the third token
            // starts at 1 + 2 * 0.25 = 1.5 s.
            v.at = base.at + stepIndex * step;
            v.dur = step;
            // A glide given with f= on the line keeps its ratio on every note (drums).
            v.freqStart = hz;
            // With f=200:50 the ratio is 0.25, so A4 glides from 440 to 110 Hz. Without f= both
            // base frequencies are 440 and the note stays level.
            v.freqEnd = hz * base.freqEnd / base.freqStart;
            tune.push_back(v);
        }
    }
    // Legato shortens each note a little, so repeated notes are heard as separate.
    for (Voice& v : tune) {
        // Applied after the holds, so a held note is shortened once as a whole: "C4 - -" at step
        // 0.25 and legato 0.9 lasts 0.75 * 0.9 = 0.675 s. Voices reach the sound only here, once
        // every token has been understood.
        v.dur *= legato;
        s.voices.push_back(v);
    }
    return "";
}

}  // namespace

bool SoundRecipeBook::noteFrequency(const std::string& name, double& hz) {
    static const int semitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2)
        return false;
    char letter = name[0];
    if (letter < 'A' || letter > 'G')
        return false;
    // An accidental may take n to -1 or 12; the sum below carries it into the next octave, so Cb4
    // comes out as 59, the same as B3.
    int n = semitone[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++n;
        ++i;
    } else if (name[i] == 'b') {
        --n;
        ++i;
    }
    // Exactly one octave digit from 0 to 8 must be left. The length is tested first, so "C#" fails
    // before anything is read past its end.
    if (i >= name.size() || name[i] < '0' || name[i] > '8' || i + 1 != name.size())
        return false;
    int octave = name[i] - '0';
    // MIDI note numbers: C4 is 5 * 12 + 0 = 60 and A4 is 5 * 12 + 9 = 69, the 440 Hz reference.
    // Every 12 steps double the frequency.
    int midi = (octave + 1) * 12 + n;
    hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

bool SoundRecipeBook::load(const std::string& file, std::string& error) {
    std::string text;
    if (!assets::readSourceFile(file, text, error))
        return false;
    if (!parse(text, error)) {
        // The parser's message already starts with the line number, so the result reads "FILE:12:
        // reason".
        error = file + ":" + error;
        return false;
    }
    return true;
}

bool SoundRecipeBook::parse(const std::string& text, std::string& error) {
    // Each parse replaces the former contents, which ends the life of every recipe pointer handed
    // out by find.
    recipes_.clear();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // The open sound, or null between 'end' and the next 'sound'. It points into the map, whose
    // elements do not move.
    SoundRecipe* current = nullptr;
    auto fail = [&](const std::string& why) {
        error = std::to_string(lineNo) + ": " + why;
        recipes_.clear();
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        size_t hash = line.find('#');
        // '#' inside a note name (C#5) is no comment: only a '#' after blank or at the start is.
        while (hash != std::string::npos && hash > 0 && line[hash - 1] != ' ' && line[hash - 1] != '\t')
            hash = line.find('#', hash + 1);
        if (hash != std::string::npos)
            line.erase(hash);
        std::vector<std::string> w = assets::splitWords(line);
        if (w.empty())
            continue;
        if (w[0] == "sound") {
            if (current)
                return fail("missing 'end' before this sound");
            if (w.size() < 2)
                return fail("sound needs a name");
            // Must come before the [] below, which creates the entry and would make every name
            // look like a duplicate.
            if (recipes_.count(w[1]))
                return fail("duplicate sound " + w[1]);
            current = &recipes_[w[1]];
            current->name = w[1];
            for (size_t i = 2; i < w.size(); ++i) {
                size_t eq = w[i].find('=');
                if (eq == std::string::npos)
                    return fail("expected key=value");
                std::string why = applySoundKey(w[i].substr(0, eq), w[i].substr(eq + 1), *current);
                if (!why.empty())
                    return fail(why);
            }
        } else if (w[0] == "end") {
            if (!current)
                return fail("'end' without 'sound'");
            if (current->voices.empty())
                return fail("sound " + current->name + " has no voices");
            // A loop folds its tail onto its start: a voice beginning after the end would
            // land on top of the first bars, which is never what the tune meant.
            for (const Voice& v : current->voices)
                if (current->loop && current->length > 0 && v.at >= current->length - 1e-9)
                    return fail("a voice of " + current->name + " starts after the loop's end");
            current = nullptr;
        } else if (!current) {
            return fail("'" + w[0] + "' outside a sound");
        } else if (w[0] == "tone" || w[0] == "noise") {
            // A noise line is a tone line with another default wave; both take the same keys.
            Voice v;
            if (w[0] == "noise")
                v.wave = Voice::Wave::Noise;
            for (size_t i = 1; i < w.size(); ++i) {
                size_t eq = w[i].find('=');
                if (eq == std::string::npos)
                    return fail("expected key=value");
                std::string why = applyVoiceKey(w[i].substr(0, eq), w[i].substr(eq + 1), v);
                if (!why.empty())
                    return fail(why);
            }
            current->voices.push_back(v);
        } else if (w[0] == "notes") {
            std::string why = expandNotes(w, *current);
            if (!why.empty())
                return fail(why);
        } else {
            return fail("unknown line '" + w[0] + "'");
        }
    }
    if (current)
        return fail("missing 'end' at the end of the file");
    return true;
}

// Null for an unknown name. The recipe still belongs to the book.
const SoundRecipe* SoundRecipeBook::find(const std::string& name) const {
    auto it = recipes_.find(name);
    return it == recipes_.end() ? nullptr : &it->second;
}

}  // namespace sound
