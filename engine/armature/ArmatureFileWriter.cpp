/*
 * Turns armature records into indented JSON text by streaming them through a single RapidJSON
 * writer, from the file's header and pictures down to each key. Many values are left out when they
 * equal what ArmatureFileParser would fill in by itself: the previous key's pose, the file's frame
 * rate, a bone's place in the list. The defaults on both sides must therefore stay in step, or a
 * file would read back differently. write() builds the text in memory and writeFile() stores it.
 */
#include "engine/armature/ArmatureFileWriter.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/armature/ArmatureFileParser.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// The shortest decimal that reads back as the same float, so files say 0.1 and not 0.100000001.
void writeNumber(Writer& writer, float value) {
    // Whole numbers are written as integers, 2 rather than 2.0. The limit keeps the cast within
    // the range of int.
    if (value == std::floor(value) && std::fabs(value) < 1e9f) {
        writer.Int(static_cast<int>(value));
        return;
    }
    char text[32];
    // Nine significant digits are enough to tell any two floats apart, so the last try always
    // reads back exactly for a finite value. For 0.1f, six digits already give "0.1" and the loop
    // stops at once.
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value)
            break;
    }
    // The text is parsed as a double so that the writer prints its short form, 0.1. Passing the
    // float itself would widen it and print 0.10000000149011612.
    writer.Double(std::strtod(text, nullptr));
}

void writeField(Writer& writer, const char* key, float value) {
    writer.Key(key);
    writeNumber(writer, value);
}

// Writes the pose fields that differ from `base`.
void writePoseChanges(Writer& writer, const BonePose& pose, const BonePose& base) {
    // The comparisons are exact, with no tolerance: a field left out is read back as the base's
    // value, so even a tiny difference has to be written.
    if (pose.x != base.x)
        writeField(writer, "x", pose.x);
    if (pose.y != base.y)
        writeField(writer, "y", pose.y);
    if (pose.scaleX != base.scaleX)
        writeField(writer, "scaleX", pose.scaleX);
    if (pose.scaleY != base.scaleY)
        writeField(writer, "scaleY", pose.scaleY);
    if (pose.rotation != base.rotation)
        writeField(writer, "rotation", pose.rotation);
    if (pose.opacity != base.opacity)
        writeField(writer, "opacity", pose.opacity);
    // One changed channel writes all three, since the parser takes a colour only as a full triple
    // of whole numbers.
    if (pose.red != base.red || pose.green != base.green || pose.blue != base.blue) {
        Color3B color = pose.color();
        writer.Key("color");
        writer.StartArray();
        writer.Int(color.r);
        writer.Int(color.g);
        writer.Int(color.b);
        writer.EndArray();
    }
}

void writePictures(Writer& writer, const std::map<std::string, PictureData>& pictures) {
    writer.Key("pictures");
    writer.StartObject();
    // The map is sorted by name, so the same pictures come out in the same order each time.
    for (const auto& [name, picture] : pictures) {
        writer.Key(name.c_str());
        writer.StartObject();
        writer.Key("path");
        writer.String(picture.path.c_str());
        // When the anchor is left out, the parser keeps the one a new PictureData starts with, so
        // this value has to match it.
        if (picture.anchor != Vec2(0.5f, 0.5f)) {
            writer.Key("anchor");
            writer.StartArray();
            writeNumber(writer, picture.anchor.x);
            writeNumber(writer, picture.anchor.y);
            writer.EndArray();
        }
        writer.EndObject();
    }
    writer.EndObject();
}

void writeBone(Writer& writer, const BoneData& bone, size_t index) {
    writer.StartObject();
    writer.Key("name");
    writer.String(bone.name.c_str());
    if (!bone.parent.empty()) {
        writer.Key("parent");
        writer.String(bone.parent.c_str());
    }
    // The base is a default pose because the parser also starts a bone, and each display offset,
    // from its defaults.
    writePoseChanges(writer, bone.setup, BonePose());
    // `index` must be the bone's position in the written list, as the parser derives a missing z
    // from it. A third bone with z 2 omits it; with z 5 it is written.
    if (bone.z != static_cast<int>(index)) {
        writer.Key("z");
        writer.Int(bone.z);
    }
    writer.Key("displays");
    writer.StartArray();
    for (const DisplayData& display : bone.displays) {
        writer.StartObject();
        if (display.type == DisplayData::Type::Picture) {
            writer.Key("picture");
            writer.String(display.picture.c_str());
        } else {
            writer.Key("empty");
            writer.Bool(true);
        }
        writePoseChanges(writer, display.offset, BonePose());
        writer.EndObject();
    }
    writer.EndArray();
    writer.Key("display");
    // Without displays the parser accepts only -1, so that is written whatever displayIndex holds.
    writer.Int(bone.displays.empty() ? -1 : bone.displayIndex);
    writer.EndObject();
}

// `bone` supplies the setup pose the first key is compared with; null means no bone of that name,
// and a default pose stands in.
void writeTrack(Writer& writer, const BoneTrack& track, const BoneData* bone) {
    writer.StartObject();
    writer.Key("bone");
    writer.String(track.bone.c_str());
    writer.Key("keys");
    writer.StartArray();
    const BonePose setup = bone ? bone->setup : BonePose();
    for (size_t i = 0; i < track.keys.size(); ++i) {
        const KeyFrame& key = track.keys[i];
        writer.StartObject();
        writer.Key("frame");
        writer.Int(key.frame);
        // Each key is compared with the one before it, not with the setup pose. With setup x 0 and
        // keys at x 0, 10, 10, only the second key writes x. Reordering or dropping keys in the
        // output would change the meaning of those after them.
        writePoseChanges(writer, key.pose, i == 0 ? setup : track.keys[i - 1].pose);
        // Depends on the flag and not on the index, because the mere presence of "display" makes
        // the parser set the flag.
        if (key.changesDisplay) {
            writer.Key("display");
            writer.Int(key.displayIndex);
        }
        if (key.easing != Easing::Linear) {
            writer.Key("easing");
            writer.String(easingName(key.easing));
        }
        // An empty event must be left out, as the parser refuses one that is present but empty.
        if (!key.event.empty()) {
            writer.Key("event");
            writer.String(key.event.c_str());
        }
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
}

void writeMovement(Writer& writer, const MovementData& movement, const ArmatureData& armature) {
    writer.StartObject();
    writer.Key("name");
    writer.String(movement.name.c_str());
    writer.Key("duration");
    writer.Int(movement.duration);
    writer.Key("loop");
    writer.Bool(movement.loop);
    // Blend frames of 0 and a speed of 1 rely on the parser's starting values, while duration
    // above is always written because the parser requires it.
    if (movement.blendFrames != 0) {
        writer.Key("blendFrames");
        writer.Int(movement.blendFrames);
    }
    if (movement.speed != 1)
        writeField(writer, "speed", movement.speed);
    writer.Key("tracks");
    writer.StartArray();
    for (const BoneTrack& track : movement.tracks) {
        // Looked up by name instead of through the track's stored boneIndex, so tools need not
        // fill in that index.
        int bone = armature.boneIndex(track.bone);
        writeTrack(writer, track, bone >= 0 ? &armature.bones[static_cast<size_t>(bone)] : nullptr);
    }
    writer.EndArray();
    writer.EndObject();
}

void writeArmature(Writer& writer, const ArmatureData& armature, float fileFrameRate) {
    writer.StartObject();
    writer.Key("name");
    writer.String(armature.name.c_str());
    // Left out when equal to the file's rate, which the parser hands down to each armature.
    if (armature.frameRate != fileFrameRate)
        writeField(writer, "frameRate", armature.frameRate);
    writer.Key("bones");
    writer.StartArray();
    for (size_t i = 0; i < armature.bones.size(); ++i)
        writeBone(writer, armature.bones[i], i);
    writer.EndArray();
    writer.Key("movements");
    writer.StartArray();
    for (const MovementData& movement : armature.movements)
        writeMovement(writer, movement, armature);
    writer.EndArray();
    writer.EndObject();
}

}  // namespace

std::string ArmatureFileWriter::write(const ArmatureFileData& file) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.SetIndent(' ', 2);
    writer.StartObject();
    writer.Key("version");
    writer.Int(ArmatureFileParser::kVersion);
    writeField(writer, "frameRate", file.frameRate);
    writePictures(writer, file.pictures);
    writer.Key("armatures");
    writer.StartArray();
    for (const ArmatureData& armature : file.armatures)
        writeArmature(writer, armature, file.frameRate);
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

bool ArmatureFileWriter::writeFile(const ArmatureFileData& file, const std::string& path) {
    // Binary mode keeps the line ends as written on every platform; an existing file is replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string text = write(file);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes buffered data, which can itself fail, so the stream is tested only
    // afterwards. A failed open leaves the stream in a failed state too, so one test covers
    // opening, writing and closing.
    out.close();
    if (!out) {
        log("ArmatureFileWriter: cannot write \"%s\"", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
