#include "engine/armature/ArmatureFileParser.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>

namespace engine {

namespace {

using Value = rapidjson::Value;

// Carries the position in the file for error messages; the first fault wins.
class Reader {
public:
    explicit Reader(std::string& error) : error_(error) {}

    bool fail(const std::string& context, const std::string& what) {
        if (error_.empty())
            error_ = context.empty() ? what : context + ": " + what;
        return false;
    }

    bool optionalNumber(const Value& object, const char* key, float& out, const std::string& context) {
        auto member = object.FindMember(key);
        if (member == object.MemberEnd())
            return true;
        // Beyond float range a value would turn into infinity and poison every pose.
        if (!member->value.IsNumber() || !std::isfinite(static_cast<float>(member->value.GetDouble())))
            return fail(context, std::string("\"") + key + "\" must be a number");
        out = static_cast<float>(member->value.GetDouble());
        return true;
    }

    bool optionalInt(const Value& object, const char* key, int& out, int min, int max,
                     const std::string& context) {
        auto member = object.FindMember(key);
        if (member == object.MemberEnd())
            return true;
        if (!member->value.IsInt() || member->value.GetInt() < min || member->value.GetInt() > max)
            return fail(context, std::string("\"") + key + "\" must be a whole number from " +
                                     std::to_string(min) + " to " + std::to_string(max));
        out = member->value.GetInt();
        return true;
    }

    bool optionalBool(const Value& object, const char* key, bool& out, const std::string& context) {
        auto member = object.FindMember(key);
        if (member == object.MemberEnd())
            return true;
        if (!member->value.IsBool())
            return fail(context, std::string("\"") + key + "\" must be true or false");
        out = member->value.GetBool();
        return true;
    }

    bool optionalString(const Value& object, const char* key, std::string& out, const std::string& context) {
        auto member = object.FindMember(key);
        if (member == object.MemberEnd())
            return true;
        if (!member->value.IsString())
            return fail(context, std::string("\"") + key + "\" must be a string");
        out.assign(member->value.GetString(), member->value.GetStringLength());
        return true;
    }

    bool requiredName(const Value& object, std::string& out, const std::string& context) {
        if (!optionalString(object, "name", out, context))
            return false;
        if (out.empty())
            return fail(context, "\"name\" is missing or empty");
        return true;
    }

    // A member that, when present, must be an array.
    const Value* optionalArray(const Value& object, const char* key, const std::string& context) {
        auto member = object.FindMember(key);
        if (member == object.MemberEnd())
            return &emptyArray_;
        if (!member->value.IsArray()) {
            fail(context, std::string("\"") + key + "\" must be an array");
            return nullptr;
        }
        return &member->value;
    }

    // Transform, opacity and colour fields; those left out keep the values already in `pose`.
    bool pose(const Value& object, BonePose& pose, const std::string& context) {
        if (!optionalNumber(object, "x", pose.x, context) || !optionalNumber(object, "y", pose.y, context) ||
            !optionalNumber(object, "scaleX", pose.scaleX, context) ||
            !optionalNumber(object, "scaleY", pose.scaleY, context) ||
            !optionalNumber(object, "rotation", pose.rotation, context) ||
            !optionalNumber(object, "opacity", pose.opacity, context))
            return false;
        if (pose.opacity < 0 || pose.opacity > 255)
            return fail(context, "\"opacity\" must be from 0 to 255");
        auto color = object.FindMember("color");
        if (color == object.MemberEnd())
            return true;
        const Value& rgb = color->value;
        if (!rgb.IsArray() || rgb.Size() != 3)
            return fail(context, "\"color\" must be [red, green, blue]");
        float* channels[] = {&pose.red, &pose.green, &pose.blue};
        for (rapidjson::SizeType i = 0; i < 3; ++i) {
            if (!rgb[i].IsInt() || rgb[i].GetInt() < 0 || rgb[i].GetInt() > 255)
                return fail(context, "\"color\" channels must be whole numbers from 0 to 255");
            *channels[i] = static_cast<float>(rgb[i].GetInt());
        }
        return true;
    }

private:
    std::string& error_;
    const Value emptyArray_{rapidjson::kArrayType};
};

std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

bool readPictures(Reader& reader, const Value& root, std::map<std::string, PictureData>& pictures) {
    auto member = root.FindMember("pictures");
    if (member == root.MemberEnd())
        return true;
    if (!member->value.IsObject())
        return reader.fail("", "\"pictures\" must be an object of name: {\"path\": ...}");
    for (auto& entry : member->value.GetObject()) {
        std::string name(entry.name.GetString(), entry.name.GetStringLength());
        std::string context = "picture " + quoted(name);
        if (name.empty() || !entry.value.IsObject())
            return reader.fail(context, "must be a named object");
        PictureData picture;
        if (!reader.optionalString(entry.value, "path", picture.path, context))
            return false;
        if (picture.path.empty())
            return reader.fail(context, "\"path\" is missing or empty");
        auto anchor = entry.value.FindMember("anchor");
        if (anchor != entry.value.MemberEnd()) {
            const Value& xy = anchor->value;
            if (!xy.IsArray() || xy.Size() != 2 || !xy[0].IsNumber() || !xy[1].IsNumber())
                return reader.fail(context, "\"anchor\" must be [x, y]");
            picture.anchor =
                Vec2(static_cast<float>(xy[0].GetDouble()), static_cast<float>(xy[1].GetDouble()));
        }
        if (!pictures.emplace(name, picture).second)
            return reader.fail(context, "is listed twice");
    }
    return true;
}

bool readDisplay(Reader& reader, const Value& value, const ArmatureFileData& file, ArmatureData& armature,
                 DisplayData& display, const std::string& context) {
    if (!value.IsObject())
        return reader.fail(context, "must be an object");
    bool empty = false;
    if (!reader.optionalString(value, "picture", display.picture, context) ||
        !reader.optionalBool(value, "empty", empty, context))
        return false;
    if (display.picture.empty() == !empty)
        return reader.fail(context, "needs either \"picture\": name or \"empty\": true");
    if (!display.picture.empty()) {
        auto picture = file.pictures.find(display.picture);
        if (picture == file.pictures.end())
            return reader.fail(context, "unknown picture " + quoted(display.picture));
        display.type = DisplayData::Type::Picture;
        armature.pictures[display.picture] = picture->second;
    }
    if (!reader.pose(value, display.offset, context))
        return false;
    return true;
}

bool readBone(Reader& reader, const Value& value, const ArmatureFileData& file, ArmatureData& armature,
              const std::string& armatureContext, size_t index) {
    std::string context = armatureContext + ", bone " + std::to_string(index);
    if (!value.IsObject())
        return reader.fail(context, "must be an object");
    BoneData bone;
    if (!reader.requiredName(value, bone.name, context))
        return false;
    context = armatureContext + ", bone " + quoted(bone.name);
    if (armature.boneIndex(bone.name) >= 0)
        return reader.fail(context, "is listed twice");
    if (!reader.optionalString(value, "parent", bone.parent, context))
        return false;
    if (!bone.parent.empty() && armature.boneIndex(bone.parent) < 0)
        return reader.fail(context, "parent " + quoted(bone.parent) + " must be a bone listed before it");
    bone.z = static_cast<int>(index);
    if (!reader.pose(value, bone.setup, context) ||
        !reader.optionalInt(value, "z", bone.z, -1000000, 1000000, context))
        return false;
    const Value* displays = reader.optionalArray(value, "displays", context);
    if (!displays)
        return false;
    for (rapidjson::SizeType i = 0; i < displays->Size(); ++i) {
        DisplayData display;
        if (!readDisplay(reader, (*displays)[i], file, armature, display,
                         context + ", display " + std::to_string(i)))
            return false;
        bone.displays.push_back(display);
    }
    bone.displayIndex = bone.displays.empty() ? -1 : 0;
    if (!reader.optionalInt(value, "display", bone.displayIndex, -1,
                            static_cast<int>(bone.displays.size()) - 1, context))
        return false;
    armature.bones.push_back(bone);
    return true;
}

bool readKey(Reader& reader, const Value& value, const BoneData& bone, int duration, const KeyFrame* previous,
             KeyFrame& key, const std::string& context) {
    if (!value.IsObject())
        return reader.fail(context, "must be an object");
    if (!value.HasMember("frame"))
        return reader.fail(context, "\"frame\" is missing");
    int first = previous ? previous->frame + 1 : 0;
    if (first > duration)
        return reader.fail(context, "lies after the movement's last frame " + std::to_string(duration));
    if (!reader.optionalInt(value, "frame", key.frame, first, duration, context))
        return false;
    // Values a key leaves out continue from the key before (the setup pose for the first key).
    key.pose = previous ? previous->pose : bone.setup;
    if (!reader.pose(value, key.pose, context))
        return false;
    if (value.HasMember("display")) {
        key.changesDisplay = true;
        if (!reader.optionalInt(value, "display", key.displayIndex, -1,
                                static_cast<int>(bone.displays.size()) - 1, context))
            return false;
    }
    std::string easing;
    if (!reader.optionalString(value, "easing", easing, context))
        return false;
    if (!easing.empty() && !easingFromName(easing, key.easing))
        return reader.fail(context, "unknown easing " + quoted(easing));
    if (!reader.optionalString(value, "event", key.event, context))
        return false;
    if (value.HasMember("event") && key.event.empty())
        return reader.fail(context, "\"event\" must not be empty");
    return true;
}

bool readTrack(Reader& reader, const Value& value, ArmatureData& armature, MovementData& movement,
               const std::string& movementContext, size_t index) {
    std::string context = movementContext + ", track " + std::to_string(index);
    if (!value.IsObject())
        return reader.fail(context, "must be an object");
    BoneTrack track;
    if (!reader.optionalString(value, "bone", track.bone, context))
        return false;
    track.boneIndex = armature.boneIndex(track.bone);
    if (track.boneIndex < 0)
        return reader.fail(context, "unknown bone " + quoted(track.bone));
    context = movementContext + ", track " + quoted(track.bone);
    for (const BoneTrack& other : movement.tracks) {
        if (other.bone == track.bone)
            return reader.fail(context, "is listed twice");
    }
    const Value* keys = reader.optionalArray(value, "keys", context);
    if (!keys)
        return false;
    if (keys->Empty())
        return reader.fail(context, "has no keys");
    const BoneData& bone = armature.bones[static_cast<size_t>(track.boneIndex)];
    for (rapidjson::SizeType i = 0; i < keys->Size(); ++i) {
        KeyFrame key;
        const KeyFrame* previous = track.keys.empty() ? nullptr : &track.keys.back();
        if (!readKey(reader, (*keys)[i], bone, movement.duration, previous, key,
                     context + ", key " + std::to_string(i)))
            return false;
        track.keys.push_back(key);
    }
    movement.tracks.push_back(track);
    return true;
}

bool readMovement(Reader& reader, const Value& value, ArmatureData& armature,
                  const std::string& armatureContext, size_t index) {
    std::string context = armatureContext + ", movement " + std::to_string(index);
    if (!value.IsObject())
        return reader.fail(context, "must be an object");
    MovementData movement;
    if (!reader.requiredName(value, movement.name, context))
        return false;
    context = armatureContext + ", movement " + quoted(movement.name);
    if (armature.findMovement(movement.name))
        return reader.fail(context, "is listed twice");
    if (!value.HasMember("duration"))
        return reader.fail(context, "\"duration\" is missing");
    if (!reader.optionalInt(value, "duration", movement.duration, 0, 1000000, context) ||
        !reader.optionalBool(value, "loop", movement.loop, context) ||
        !reader.optionalInt(value, "blendFrames", movement.blendFrames, 0, 1000000, context) ||
        !reader.optionalNumber(value, "speed", movement.speed, context))
        return false;
    if (!(movement.speed > 0))
        return reader.fail(context, "\"speed\" must be above 0");
    const Value* tracks = reader.optionalArray(value, "tracks", context);
    if (!tracks)
        return false;
    for (rapidjson::SizeType i = 0; i < tracks->Size(); ++i) {
        if (!readTrack(reader, (*tracks)[i], armature, movement, context, i))
            return false;
    }
    armature.movements.push_back(std::move(movement));
    return true;
}

bool readArmature(Reader& reader, const Value& value, ArmatureFileData& file, size_t index) {
    std::string context = "armature " + std::to_string(index);
    if (!value.IsObject())
        return reader.fail(context, "must be an object");
    ArmatureData armature;
    if (!reader.requiredName(value, armature.name, context))
        return false;
    context = "armature " + quoted(armature.name);
    for (const ArmatureData& other : file.armatures) {
        if (other.name == armature.name)
            return reader.fail(context, "is listed twice");
    }
    armature.frameRate = file.frameRate;
    if (!reader.optionalNumber(value, "frameRate", armature.frameRate, context))
        return false;
    if (!(armature.frameRate > 0))
        return reader.fail(context, "\"frameRate\" must be above 0");
    const Value* bones = reader.optionalArray(value, "bones", context);
    if (!bones)
        return false;
    for (rapidjson::SizeType i = 0; i < bones->Size(); ++i) {
        if (!readBone(reader, (*bones)[i], file, armature, context, i))
            return false;
    }
    const Value* movements = reader.optionalArray(value, "movements", context);
    if (!movements)
        return false;
    for (rapidjson::SizeType i = 0; i < movements->Size(); ++i) {
        if (!readMovement(reader, (*movements)[i], armature, context, i))
            return false;
    }
    if (!armature.link())
        return reader.fail(context, "bone references do not resolve");
    file.armatures.push_back(std::move(armature));
    return true;
}

bool parseFile(const std::string& text, ArmatureFileData& out, std::string& error) {
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError()) {
        error = std::string("not valid JSON at offset ") + std::to_string(document.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(document.GetParseError());
        return false;
    }
    Reader reader(error);
    if (!document.IsObject())
        return reader.fail("", "the file must hold a JSON object");
    int version = ArmatureFileParser::kVersion;
    if (!reader.optionalInt(document, "version", version, ArmatureFileParser::kVersion,
                            ArmatureFileParser::kVersion, "") ||
        !reader.optionalNumber(document, "frameRate", out.frameRate, ""))
        return false;
    if (!(out.frameRate > 0))
        return reader.fail("", "\"frameRate\" must be above 0");
    if (!readPictures(reader, document, out.pictures))
        return false;
    auto armatures = document.FindMember("armatures");
    if (armatures == document.MemberEnd() || !armatures->value.IsArray() || armatures->value.Empty())
        return reader.fail("", "\"armatures\" must be a non-empty array");
    for (rapidjson::SizeType i = 0; i < armatures->value.Size(); ++i) {
        if (!readArmature(reader, armatures->value[i], out, i))
            return false;
    }
    return true;
}

}  // namespace

bool ArmatureFileParser::parse(const std::string& text, ArmatureFileData& out, std::string& error) {
    error.clear();
    out = ArmatureFileData();
    if (parseFile(text, out, error))
        return true;
    out = ArmatureFileData();  // nothing of a faulty file is handed out
    return false;
}

}  // namespace engine
