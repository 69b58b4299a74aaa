/*
 * Turns JSON text into armature records by walking the document from the top down: file, pictures,
 * armatures, then each armature's bones before its movements, tracks and keys. The order matters,
 * because displays look up pictures, bones look up earlier bones, and keys are checked against
 * their bone and their movement's duration. Each reader fills a local record and adds it to its
 * owner only once it is complete, while a false result passes straight up to parse(). A JsonFields
 * carries the place in the file, which fault() puts with its message.
 */
#include "engine/armature/ArmatureFileParser.h"

#include <rapidjson/document.h>

#include "engine/storage/JsonFieldReader.h"
#include "engine/storage/JsonFields.h"

namespace engine {

namespace {

using Value = rapidjson::Value;

// Every read runs under BadField::Reject: the first fault stops the parse and becomes its error.

// A "name" that must be there and not be empty.
bool requiredName(const JsonFields& f, std::string& out) {
    // An absent member is no fault here: it leaves `out` empty, so the check below catches a
    // missing name and an empty one alike. Callers must pass an empty string.
    if (!f.readString("name", out))
        return false;
    if (out.empty())
        return f.fault("\"name\" is missing or empty");
    return true;
}

// A member that, when present, must be an array; an absent one reads as empty.
bool optionalArray(const JsonFields& f, const char* key, const Value*& out) {
    // Static, because the caller keeps the pointer and reads through it after this function has
    // returned.
    static const Value empty(rapidjson::kArrayType);
    out = &empty;
    return f.readArray(key, out);
}

// Transform, opacity and colour fields; those left out keep the values already in `pose`.
bool readPose(const JsonFields& f, BonePose& pose) {
    // The chain stops at the first field that fails, so later fields are not read. The caller
    // chooses the starting values: defaults for a bone or display, the previous key's pose for a
    // key.
    if (!f.readFloat("x", pose.x) || !f.readFloat("y", pose.y) || !f.readFloat("scaleX", pose.scaleX) ||
        !f.readFloat("scaleY", pose.scaleY) || !f.readFloat("rotation", pose.rotation) ||
        !f.readFloat("opacity", pose.opacity))
        return false;
    if (pose.opacity < 0 || pose.opacity > 255)
        return f.fault("\"opacity\" must be from 0 to 255");
    // Colour is all or nothing: left out, the three channels keep what the caller put in; given,
    // it must replace all three.
    const Value* rgb = f.member("color");
    if (!rgb)
        return true;
    if (!rgb->IsArray() || rgb->Size() != 3)
        return f.fault("\"color\" must be [red, green, blue]");
    float* channels[] = {&pose.red, &pose.green, &pose.blue};
    for (rapidjson::SizeType i = 0; i < 3; ++i) {
        const Value& channel = (*rgb)[i];
        // IsInt() is false for a number written with a decimal point, so 255 passes and 255.0 is
        // refused. Channels are stored as they are checked, so a bad third one leaves the first
        // two changed; parse() throws the whole result away in that case.
        if (!channel.IsInt() || channel.GetInt() < 0 || channel.GetInt() > 255)
            return f.fault("\"color\" channels must be whole numbers from 0 to 255");
        *channels[i] = static_cast<float>(channel.GetInt());
    }
    return true;
}

std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// Pictures are optional, but a display can only name one that was stored here, so this has to run
// before any armature is read.
bool readPictures(JsonFieldReader& reader, const Value& root, std::map<std::string, PictureData>& pictures) {
    const Value* list = JsonFields(reader, root).member("pictures");
    if (!list)
        return true;
    if (!list->IsObject())
        return reader.fault("", "\"pictures\" must be an object of name: {\"path\": ...}");
    for (auto& entry : list->GetObject()) {
        // The length is passed along so that a name holding a null character is not cut short at
        // it.
        std::string name(entry.name.GetString(), entry.name.GetStringLength());
        // Made before the entry is known to be an object, so that the fault below can already say
        // which picture it is about.
        JsonFields f(reader, entry.value, "picture " + quoted(name));
        if (name.empty() || !entry.value.IsObject())
            return f.fault("must be a named object");
        PictureData picture;
        if (!f.readString("path", picture.path))
            return false;
        if (picture.path.empty())
            return f.fault("\"path\" is missing or empty");
        if (const Value* xy = f.member("anchor")) {
            // IsNumber() takes whole and decimal numbers alike, and GetDouble() converts either,
            // so [0, 0.5] is a valid anchor.
            if (!xy->IsArray() || xy->Size() != 2 || !(*xy)[0].IsNumber() || !(*xy)[1].IsNumber())
                return f.fault("\"anchor\" must be [x, y]");
            picture.anchor =
                Vec2(static_cast<float>((*xy)[0].GetDouble()), static_cast<float>((*xy)[1].GetDouble()));
        }
        // RapidJSON keeps repeated members of an object, so a duplicate name does reach this loop;
        // emplace() then refuses the second one and leaves the first in place.
        if (!pictures.emplace(name, picture).second)
            return f.fault("is listed twice");
    }
    return true;
}

// Reads one display slot and, as a side effect, gives the armature its own copy of the picture the
// slot names. An armature thus ends up with just the pictures its displays use, not the whole
// file's list.
bool readDisplay(const JsonFields& f, const Value& value, const ArmatureFileData& file,
                 ArmatureData& armature, DisplayData& display) {
    if (!value.IsObject())
        return f.fault("must be an object");
    bool empty = false;
    if (!f.readString("picture", display.picture) || !f.readBool("empty", empty))
        return false;
    // Exactly one of the two must be given. With neither, both sides are true and the display is
    // refused; with both, both sides are false and it is refused too. A picture alone gives false
    // == true, which passes.
    if (display.picture.empty() == !empty)
        return f.fault("needs either \"picture\": name or \"empty\": true");
    if (!display.picture.empty()) {
        auto picture = file.pictures.find(display.picture);
        if (picture == file.pictures.end())
            return f.fault("unknown picture " + quoted(display.picture));
        display.type = DisplayData::Type::Picture;
        // Several displays may name the same picture; assigning again just stores the same data
        // under the same key.
        armature.pictures[display.picture] = picture->second;
    }
    return readPose(f, display.offset);
}

// Faults name the bone by its index until its name is known, and by name from then on.
bool readBone(JsonFieldReader& reader, const Value& value, const ArmatureFileData& file,
              ArmatureData& armature, const std::string& armatureContext, size_t index) {
    JsonFields unnamed(reader, value, armatureContext + ", bone " + std::to_string(index));
    if (!value.IsObject())
        return unnamed.fault("must be an object");
    BoneData bone;
    if (!requiredName(unnamed, bone.name))
        return false;
    JsonFields f = unnamed.fieldsOf(value, armatureContext + ", bone " + quoted(bone.name));
    // The bone being read is not in armature.bones yet, so this finds only bones listed earlier.
    if (armature.boneIndex(bone.name) >= 0)
        return f.fault("is listed twice");
    if (!f.readString("parent", bone.parent))
        return false;
    // Parents come first, so a bone can be neither its own parent nor part of a loop, and one pass
    // in list order meets each parent before its children. For example, "hand" with parent "arm"
    // is refused if "arm" is listed after it.
    if (!bone.parent.empty() && armature.boneIndex(bone.parent) < 0)
        return f.fault("parent " + quoted(bone.parent) + " must be a bone listed before it");
    // The default must be set before readInt(), which leaves it alone when "z" is absent. The
    // third bone gets z 2 unless the file says otherwise.
    bone.z = static_cast<int>(index);
    const Value* displays = nullptr;
    if (!readPose(f, bone.setup) || !f.readInt("z", bone.z, -1000000, 1000000) ||
        !optionalArray(f, "displays", displays))
        return false;
    for (rapidjson::SizeType i = 0; i < displays->Size(); ++i) {
        DisplayData display;
        const Value& entry = (*displays)[i];
        if (!readDisplay(f.fieldsOf(entry, f.where() + ", display " + std::to_string(i)), entry, file,
                         armature, display))
            return false;
        bone.displays.push_back(display);
    }
    // Without a "display" member the bone starts on its first slot, or on -1 (nothing shown) when
    // it has no slots.
    bone.displayIndex = bone.displays.empty() ? -1 : 0;
    // The range depends on the slots, so they must be read first: three displays allow -1 to 2,
    // none allows only -1.
    if (!f.readInt("display", bone.displayIndex, -1, static_cast<int>(bone.displays.size()) - 1))
        return false;
    armature.bones.push_back(bone);
    return true;
}

// Reads one key of a track. `previous` is the key before it, or null for the first; it sets both
// the lowest frame allowed and the pose this key starts from.
bool readKey(const JsonFields& f, const Value& value, const BoneData& bone, int duration,
             const KeyFrame* previous, KeyFrame& key) {
    if (!value.IsObject())
        return f.fault("must be an object");
    if (!f.has("frame"))
        return f.fault("\"frame\" is missing");
    // Frames must strictly rise within a track. After a key at frame 10 in a movement of duration
    // 30, the next may be at 11 to 30; the first key may be at 0.
    int first = previous ? previous->frame + 1 : 0;
    // When the previous key sits on the last frame, the range would be empty (31 to 30), so this
    // case gets its own message.
    if (first > duration)
        return f.fault("lies after the movement's last frame " + std::to_string(duration));
    if (!f.readInt("frame", key.frame, first, duration))
        return false;
    // Values a key leaves out continue from the key before (the setup pose for the first key).
    key.pose = previous ? previous->pose : bone.setup;
    // The key holds a full pose, not a difference: if the key before has x 5 and y 0 and this one
    // gives only y 3, it is stored as x 5, y 3.
    if (!readPose(f, key.pose))
        return false;
    // Unlike the pose, the display is not carried over from the key before. The flag records that
    // the member was present, so a key asking for -1 (show nothing) differs from one that says
    // nothing about displays.
    if (f.has("display")) {
        key.changesDisplay = true;
        if (!f.readInt("display", key.displayIndex, -1, static_cast<int>(bone.displays.size()) - 1))
            return false;
    }
    std::string easing;
    if (!f.readString("easing", easing))
        return false;
    // An empty easing name counts as left out and keeps the KeyFrame's initial easing.
    if (!easing.empty() && !easingFromName(easing, key.easing))
        return f.fault("unknown easing " + quoted(easing));
    if (!f.readString("event", key.event))
        return false;
    // An absent event and an empty one both leave the string empty, so has() is needed to tell
    // them apart and refuse the second.
    if (f.has("event") && key.event.empty())
        return f.fault("\"event\" must not be empty");
    return true;
}

bool readTrack(JsonFieldReader& reader, const Value& value, ArmatureData& armature, MovementData& movement,
               const std::string& movementContext, size_t index) {
    JsonFields unnamed(reader, value, movementContext + ", track " + std::to_string(index));
    if (!value.IsObject())
        return unnamed.fault("must be an object");
    BoneTrack track;
    if (!unnamed.readString("bone", track.bone))
        return false;
    // A missing "bone" member also ends up here: the name is then empty, and since no bone may
    // have an empty name, the lookup fails.
    track.boneIndex = armature.boneIndex(track.bone);
    if (track.boneIndex < 0)
        return unnamed.fault("unknown bone " + quoted(track.bone));
    JsonFields f = unnamed.fieldsOf(value, movementContext + ", track " + quoted(track.bone));
    for (const BoneTrack& other : movement.tracks) {
        if (other.bone == track.bone)
            return f.fault("is listed twice");
    }
    const Value* keys = nullptr;
    if (!optionalArray(f, "keys", keys))
        return false;
    // A missing "keys" member reads as an empty array, so it is refused here as well.
    if (keys->Empty())
        return f.fault("has no keys");
    // The reference stays valid through the loop because no bones are added once movements are
    // being read.
    const BoneData& bone = armature.bones[static_cast<size_t>(track.boneIndex)];
    for (rapidjson::SizeType i = 0; i < keys->Size(); ++i) {
        KeyFrame key;
        // Fetched anew for each key, since push_back() below may move the keys and leave an older
        // pointer dangling.
        const KeyFrame* previous = track.keys.empty() ? nullptr : &track.keys.back();
        const Value& entry = (*keys)[i];
        if (!readKey(f.fieldsOf(entry, f.where() + ", key " + std::to_string(i)), entry, bone,
                     movement.duration, previous, key))
            return false;
        track.keys.push_back(key);
    }
    movement.tracks.push_back(track);
    return true;
}

bool readMovement(JsonFieldReader& reader, const Value& value, ArmatureData& armature,
                  const std::string& armatureContext, size_t index) {
    JsonFields unnamed(reader, value, armatureContext + ", movement " + std::to_string(index));
    if (!value.IsObject())
        return unnamed.fault("must be an object");
    MovementData movement;
    if (!requiredName(unnamed, movement.name))
        return false;
    JsonFields f = unnamed.fieldsOf(value, armatureContext + ", movement " + quoted(movement.name));
    if (armature.findMovement(movement.name))
        return f.fault("is listed twice");
    // Required, because readInt() would accept its absence and the keys would be checked against a
    // duration the file never gave.
    if (!f.has("duration"))
        return f.fault("\"duration\" is missing");
    // A duration of 0 is allowed; each track can then hold only a single key, at frame 0.
    if (!f.readInt("duration", movement.duration, 0, 1000000) || !f.readBool("loop", movement.loop) ||
        !f.readInt("blendFrames", movement.blendFrames, 0, 1000000) || !f.readFloat("speed", movement.speed))
        return false;
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too.
    if (!(movement.speed > 0))
        return f.fault("\"speed\" must be above 0");
    const Value* tracks = nullptr;
    if (!optionalArray(f, "tracks", tracks))
        return false;
    for (rapidjson::SizeType i = 0; i < tracks->Size(); ++i) {
        if (!readTrack(reader, (*tracks)[i], armature, movement, f.where(), i))
            return false;
    }
    armature.movements.push_back(std::move(movement));
    return true;
}

bool readArmature(JsonFieldReader& reader, const Value& value, ArmatureFileData& file, size_t index) {
    JsonFields unnamed(reader, value, "armature " + std::to_string(index));
    if (!value.IsObject())
        return unnamed.fault("must be an object");
    ArmatureData armature;
    if (!requiredName(unnamed, armature.name))
        return false;
    JsonFields f = unnamed.fieldsOf(value, "armature " + quoted(armature.name));
    for (const ArmatureData& other : file.armatures) {
        if (other.name == armature.name)
            return f.fault("is listed twice");
    }
    // The file's rate is the default, so parseFile() must have read it before any armature.
    armature.frameRate = file.frameRate;
    if (!f.readFloat("frameRate", armature.frameRate))
        return false;
    if (!(armature.frameRate > 0))
        return f.fault("\"frameRate\" must be above 0");
    const Value* bones = nullptr;
    // Bones have to be complete before movements, whose tracks find them by name and keep their
    // index.
    if (!optionalArray(f, "bones", bones))
        return false;
    for (rapidjson::SizeType i = 0; i < bones->Size(); ++i) {
        if (!readBone(reader, (*bones)[i], file, armature, f.where(), i))
            return false;
    }
    const Value* movements = nullptr;
    if (!optionalArray(f, "movements", movements))
        return false;
    for (rapidjson::SizeType i = 0; i < movements->Size(); ++i) {
        if (!readMovement(reader, (*movements)[i], armature, f.where(), i))
            return false;
    }
    // Runs once all bones and movements are in place; an armature that fails to link is not added
    // to the file.
    if (!armature.link())
        return f.fault("bone references do not resolve");
    file.armatures.push_back(std::move(armature));
    return true;
}

bool parseFile(const std::string& text, ArmatureFileData& out, std::string& error) {
    rapidjson::Document document;
    // Text that is not valid JSON ends here with the parser's own message; no reader exists yet to
    // collect it.
    if (!JsonFieldReader::parse(text, document, &error))
        return false;
    JsonFieldReader reader(BadField::Reject);
    JsonFields f(reader, document);
    // A lambda, so that each early return still passes through the line that copies the reader's
    // error out.
    bool read = [&] {
        if (!document.IsObject())
            return f.fault("the file must hold a JSON object");
        // Preset to the supported version, so a file without "version" is accepted; the range
        // allows just that one value.
        int version = ArmatureFileParser::kVersion;
        if (!f.readInt("version", version, ArmatureFileParser::kVersion, ArmatureFileParser::kVersion) ||
            !f.readFloat("frameRate", out.frameRate))
            return false;
        if (!(out.frameRate > 0))
            return f.fault("\"frameRate\" must be above 0");
        if (!readPictures(reader, document, out.pictures))
            return false;
        const Value* armatures = f.member("armatures");
        // Unlike bones and movements, this list may be neither absent nor empty.
        if (!armatures || !armatures->IsArray() || armatures->Empty())
            return f.fault("\"armatures\" must be a non-empty array");
        for (rapidjson::SizeType i = 0; i < armatures->Size(); ++i) {
            if (!readArmature(reader, (*armatures)[i], out, i))
                return false;
        }
        return true;
    }();
    error = reader.error();
    return read;
}

}  // namespace

// Both outputs are reset first, so a caller may reuse them without old records mixing with the new
// ones.
bool ArmatureFileParser::parse(const std::string& text, ArmatureFileData& out, std::string& error) {
    error.clear();
    out = ArmatureFileData();
    if (parseFile(text, out, error))
        return true;
    out = ArmatureFileData();  // nothing of a faulty file is handed out
    return false;
}

}  // namespace engine
