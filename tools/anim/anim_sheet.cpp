// Review sheet of every generated animation: one cell per movement of every armature of the
// animation list, showing the pose of its first frame and, beside it, of its middle frame (where
// pops burst), drawn from the parsed files with Cairo, as the engine would place the bones.
//   anim_sheet <animation list> <generated Resources> <source Resources> <output png>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/armature/ArmatureFileParser.h"
#include "tools/anim/AnimationList.h"

namespace {

namespace fs = std::filesystem;

constexpr int kColumns = 6;
constexpr int kCellWidth = 230;
constexpr int kCellHeight = 150;
constexpr int kPoseSize = 105;  // each of the two poses fits a square of this size

struct Cell {
    std::string armature;
    const engine::ArmatureData* data = nullptr;
    const engine::MovementData* movement = nullptr;  // null: the setup pose (no movements)
    std::string folder;                              // the animation file's folder
};

// One picture drawn by a bone: the picture and its full transform into design space.
struct Sprite {
    cairo_surface_t* surface = nullptr;
    engine::AffineTransform transform;  // picture pixel space (y down) to design space (y up)
    float opacity = 1;
    engine::Color3B colour;
    bool placeholder = false;  // a blank picture the game replaces (the combo number)
};

class PictureCache {
public:
    PictureCache(std::string generated, std::string source) : generated_(generated), source_(source) {}
    ~PictureCache() {
        for (auto& entry : surfaces_) {
            if (entry.second)
                cairo_surface_destroy(entry.second);
        }
    }
    // Beside the animation file first, then as written; in the generated tree, then the source.
    cairo_surface_t* get(const std::string& folder, const std::string& path) {
        for (const std::string& relative : {folder + "/" + path, path}) {
            for (const std::string& root : {generated_, source_}) {
                std::string file = root + "/" + relative;
                auto it = surfaces_.find(file);
                if (it != surfaces_.end() && it->second)
                    return it->second;
                if (it == surfaces_.end() && fs::exists(file)) {
                    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
                    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
                        cairo_surface_destroy(s);
                        s = nullptr;
                    }
                    surfaces_[file] = s;
                    if (s)
                        return s;
                }
            }
        }
        std::fprintf(stderr, "anim_sheet: picture %s not found\n", path.c_str());
        return nullptr;
    }

private:
    std::string generated_, source_;
    std::map<std::string, cairo_surface_t*> surfaces_;
};

std::vector<engine::BonePose> poseAt(const engine::ArmatureData& data, const engine::MovementData* movement,
                                     float frame) {
    std::vector<engine::BonePose> poses;
    for (const engine::BoneData& bone : data.bones)
        poses.push_back(bone.setup);
    if (movement) {
        for (const engine::BoneTrack& track : movement->tracks) {
            if (track.boneIndex >= 0 && !track.keys.empty())
                poses[track.boneIndex] = track.sample(frame);
        }
    }
    return poses;
}

std::vector<Sprite> spritesAt(const Cell& cell, float frame, PictureCache& pictures) {
    const engine::ArmatureData& data = *cell.data;
    std::vector<engine::BonePose> poses = poseAt(data, cell.movement, frame);
    std::vector<engine::AffineTransform> world(data.bones.size());
    std::vector<std::pair<int, size_t>> order;
    for (size_t i = 0; i < data.bones.size(); ++i) {
        const engine::BoneData& bone = data.bones[i];
        engine::AffineTransform local = poses[i].toTransform();
        world[i] = bone.parentIndex >= 0 ? world[bone.parentIndex].concat(local) : local;
        order.push_back({bone.z, i});
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Sprite> sprites;
    for (const auto& entry : order) {
        size_t i = entry.second;
        const engine::BoneData& bone = data.bones[i];
        if (bone.displayIndex < 0 || bone.displayIndex >= static_cast<int>(bone.displays.size()))
            continue;
        const engine::DisplayData& display = bone.displays[bone.displayIndex];
        auto picture = data.pictures.find(display.picture);
        if (display.type != engine::DisplayData::Type::Picture || picture == data.pictures.end())
            continue;
        Sprite sprite;
        sprite.surface = pictures.get(cell.folder, picture->second.path);
        sprite.opacity = poses[i].opacity / 255 * display.offset.opacity / 255;
        sprite.placeholder = fs::path(picture->second.path).filename() == "blank.png";
        if (!sprite.surface || sprite.opacity <= 0.01f)
            continue;
        float w = cairo_image_surface_get_width(sprite.surface);
        float h = cairo_image_surface_get_height(sprite.surface);
        // Pixel (u, v), v down, to the picture's node space (y up), then onto its anchor.
        engine::AffineTransform pixels{
            1, 0, 0, -1, -picture->second.anchor.x * w, (1 - picture->second.anchor.y) * h};
        sprite.transform = world[i].concat(display.offset.toTransform()).concat(pixels);
        // A bone scaled to nothing draws nothing (and would leave Cairo a singular matrix).
        if (std::fabs(sprite.transform.a * sprite.transform.d - sprite.transform.b * sprite.transform.c) <
            1e-6f)
            continue;
        engine::Color3B bc = poses[i].color(), dc = display.offset.color();
        sprite.colour = engine::Color3B(bc.r * dc.r / 255, bc.g * dc.g / 255, bc.b * dc.b / 255);
        sprites.push_back(sprite);
    }
    return sprites;
}

// Where the game puts its own node (the combo number): a dashed frame with a sample label,
// in picture pixels.
void placeholder(cairo_t* cr, const Sprite& s) {
    double w = cairo_image_surface_get_width(s.surface), h = cairo_image_surface_get_height(s.surface);
    const double dash[] = {6, 4};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 1, 0.8, 0.4, s.opacity);
    cairo_rectangle(cr, 1, 1, w - 2, h - 2);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // The label is turned by 90 degrees inside the bone, as the game does.
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, 3.14159265 / 2);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 40);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, "12x", &extents);
    cairo_move_to(cr, -extents.width / 2 - extents.x_bearing, -extents.height / 2 - extents.y_bearing);
    cairo_show_text(cr, "12x");
}

// How far from the armature's origin the sprites reach (design units).
float reachOf(const std::vector<Sprite>& sprites) {
    float reach = 1;
    for (const Sprite& s : sprites) {
        float w = cairo_image_surface_get_width(s.surface), h = cairo_image_surface_get_height(s.surface);
        for (engine::Vec2 corner :
             {engine::Vec2(0, 0), engine::Vec2(w, 0), engine::Vec2(0, h), engine::Vec2(w, h)}) {
            engine::Vec2 p = s.transform.apply(corner);
            reach = std::max({reach, std::fabs(p.x), std::fabs(p.y)});
        }
    }
    return reach;
}

// Draws the sprites into the square at (x, y), centred on the armature's origin so that motion
// away from it shows; false when nothing is visible.
bool drawPose(cairo_t* cr, const std::vector<Sprite>& sprites, double x, double y, double scale) {
    if (sprites.empty())
        return false;
    double cx = x + kPoseSize / 2.0, cy = y + kPoseSize / 2.0;
    for (const Sprite& s : sprites) {
        cairo_save(cr);
        cairo_matrix_t design;
        cairo_matrix_init(&design, scale, 0, 0, -scale, cx, cy);
        cairo_matrix_t bone;
        cairo_matrix_init(&bone, s.transform.a, s.transform.b, s.transform.c, s.transform.d, s.transform.tx,
                          s.transform.ty);
        cairo_matrix_t m;
        cairo_matrix_multiply(&m, &bone, &design);
        cairo_transform(cr, &m);
        if (s.placeholder) {
            placeholder(cr, s);
            cairo_restore(cr);
            continue;
        }
        cairo_push_group(cr);
        cairo_set_source_surface(cr, s.surface, 0, 0);
        cairo_paint(cr);
        if (s.colour.r != 255 || s.colour.g != 255 || s.colour.b != 255) {
            cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
            cairo_set_source_rgb(cr, s.colour.r / 255.0, s.colour.g / 255.0, s.colour.b / 255.0);
            cairo_mask_surface(cr, s.surface, 0, 0);
        }
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, s.opacity);
        cairo_restore(cr);
    }
    return true;
}

void label(cairo_t* cr, const std::string& text, double x, double y, double size, double grey) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

std::string events(const engine::MovementData& movement) {
    std::string out;
    for (const engine::BoneTrack& track : movement.tracks) {
        for (const engine::KeyFrame& key : track.keys) {
            if (!key.event.empty())
                out += " \"" + key.event + "\"@" + std::to_string(key.frame);
        }
    }
    return out;
}

float middleOf(const Cell& cell) {
    return cell.movement ? cell.movement->duration / 2.0f : 0;
}

// One scale for all the cells of an armature, so its movements compare at a glance.
double scaleFor(float reach) {
    return std::min(1.0, (kPoseSize / 2.0 - 2) / reach);
}

void drawCell(cairo_t* cr, const Cell& cell, int index, double scale, PictureCache& pictures) {
    double x = (index % kColumns) * kCellWidth, y = (index / kColumns) * kCellHeight;
    cairo_set_source_rgb(cr, 0.13, 0.15, 0.3);
    cairo_rectangle(cr, x + 3, y + 3, kCellWidth - 6, kCellHeight - 6);
    cairo_fill(cr);
    float middle = middleOf(cell);
    for (int pose = 0; pose < 2; ++pose) {
        double px = x + 8 + pose * (kPoseSize + 6), py = y + 6;
        cairo_set_source_rgb(cr, 0.08, 0.09, 0.2);
        cairo_rectangle(cr, px, py, kPoseSize, kPoseSize);
        cairo_fill(cr);
        if (!drawPose(cr, spritesAt(cell, pose == 0 ? 0 : middle, pictures), px, py, scale))
            label(cr, "(nothing)", px + 25, py + kPoseSize / 2.0, 11, 0.5);
    }
    std::string name = cell.movement ? cell.movement->name : cell.armature + " (setup pose)";
    label(cr, name, x + 8, y + kPoseSize + 22, 11.5, 1.0);
    if (cell.movement) {
        char info[160];
        std::snprintf(info, sizeof info, "%s %.2f s%s", cell.movement->loop ? "loop" : "once",
                      cell.movement->duration / cell.data->frameRate, events(*cell.movement).c_str());
        label(cr, info, x + 8, y + kPoseSize + 37, 10, 0.75);
    }
}

std::string readFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: anim_sheet <animation list> <generated Resources> <source Resources> <png>\n");
        return 2;
    }
    anim::AnimationList list;
    std::string error;
    if (!list.load(argv[1], error)) {
        std::fprintf(stderr, "anim_sheet: %s\n", error.c_str());
        return 1;
    }
    std::vector<engine::ArmatureFileData> files(list.files().size());
    std::vector<Cell> cells;
    bool ok = true;
    for (size_t f = 0; f < list.files().size(); ++f) {
        const std::string& path = list.files()[f].path;
        if (!engine::ArmatureFileParser::parse(readFile(std::string(argv[2]) + "/" + path), files[f],
                                               error)) {
            std::fprintf(stderr, "anim_sheet: %s: %s\n", path.c_str(), error.c_str());
            ok = false;
            continue;
        }
        std::string folder = fs::path(path).parent_path().string();
        for (const engine::ArmatureData& armature : files[f].armatures) {
            if (armature.movements.empty())
                cells.push_back({armature.name, &armature, nullptr, folder});
            for (const engine::MovementData& movement : armature.movements)
                cells.push_back({armature.name, &armature, &movement, folder});
        }
    }
    int rows = (static_cast<int>(cells.size()) + kColumns - 1) / kColumns;
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kColumns * kCellWidth, rows * kCellHeight);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.1);
    cairo_paint(cr);
    PictureCache pictures(argv[2], argv[3]);
    std::map<const engine::ArmatureData*, float> reach;
    for (const Cell& cell : cells) {
        float& r = reach[cell.data];
        r = std::max(
            {r, reachOf(spritesAt(cell, 0, pictures)), reachOf(spritesAt(cell, middleOf(cell), pictures))});
    }
    for (size_t i = 0; i < cells.size(); ++i)
        drawCell(cr, cells[i], static_cast<int>(i), scaleFor(reach[cells[i].data]), pictures);
    cairo_destroy(cr);
    ok = cairo_surface_write_to_png(sheet, argv[4]) == CAIRO_STATUS_SUCCESS && ok;
    cairo_surface_destroy(sheet);
    std::printf("anim_sheet: %zu movements of %zu files in %s\n", cells.size(), files.size(), argv[4]);
    // Hand back Cairo's and fontconfig's caches, so leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
    return ok ? 0 : 1;
}
