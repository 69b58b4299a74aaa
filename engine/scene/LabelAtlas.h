#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"

namespace engine {

class Texture2D;

// Text drawn from a picture of equal glyphs laid out left to right, top to bottom, starting at
// a given first character (digit atlases: "0123456789" and a few signs).
class LabelAtlas : public Node {
public:
    // Null when the picture is missing or the glyph size is not positive.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                              int itemHeight, int startCharMap);
    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                        int itemHeight, int startCharMap);
    ~LabelAtlas() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    int getItemWidth() const { return itemWidth_; }
    int getItemHeight() const { return itemHeight_; }

    void draw(Renderer& renderer, const DrawState& state) override;

protected:
    LabelAtlas() = default;

private:
    Texture2D* texture_ = nullptr;  // retained
    std::string text_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    int startChar_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    // Kept between frames so that drawing a label allocates nothing once it has been drawn.
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
