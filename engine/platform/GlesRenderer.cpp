/*
 * Collects triangles that share a picture and sends them to OpenGL ES 2.0 in one draw call.
 * beginFrame() sets the mapping and the scissor, drawTriangles() appends to the batch, and flush()
 * draws it when the picture or the clip changes, when 16-bit indices would run out, or at
 * endFrame(). Pictures are uploaded when first drawn. Their release hooks share SharedState with
 * the renderer, and its generation number tells names of the present context from dead ones. Until
 * initialise() has succeeded, program_ is 0 and nothing is drawn.
 */
#include "engine/platform/GlesRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Texture2D.h"

namespace engine {

namespace {

// One budget for both kinds of upload failure: a picture that fails is tried again at later draws
// and would otherwise flood the log.
constexpr unsigned kMaxUploadFailuresLogged = 8;
// Indices are 16 bits wide in OpenGL ES 2.0: a batch never holds more vertices than that.
constexpr size_t kMaxBatchVertices = 65535;

// u_transform holds the scale in xy and the offset in zw. With a frame 800 pixels wide, scale 2
// and origin 0, x = 100 lands on pixel 200: 100 * (2 * 2 / 800) - 1 = -0.5, a quarter of the way
// across.
constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform vec4 u_transform;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position * u_transform.xy + u_transform.zw, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

constexpr const char* kFragmentShader = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Fixed locations, tied to the shader's names in buildProgram(), so that restoreDefaultSettings()
// can set up the attributes without asking the program.
enum Attribute : GLuint { kPosition = 0, kColor = 1, kTexCoord = 2 };

// The GL name itself is stored in the pointer; nothing is allocated. GL never generates the name
// 0, so a null handle can stand for "not uploaded".
void* toHandle(GLuint name) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(name));
}

GLuint fromHandle(void* handle) {
    return static_cast<GLuint>(reinterpret_cast<uintptr_t>(handle));
}

GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    if (!shader)
        return 0;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[512] = {0};
        glGetShaderInfoLog(shader, sizeof info - 1, nullptr, info);
        log("GlesRenderer: a %s shader does not compile: %s", kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
            info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// Makes no GL call, so no context is needed yet. The reserved capacity survives the clear() after
// each batch, and the vectors grow if a batch needs more.
GlesRenderer::GlesRenderer() : state_(std::make_shared<SharedState>()) {
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

GlesRenderer::~GlesRenderer() {
    // Whoever destroys the renderer with a live context wants its objects back; a renderer whose
    // context is gone only forgets them.
    releaseGlObjects();
}

// restoreDefaultSettings() comes last because it binds the buffers and uses the program made
// before it. reloadAfterContextLoss() runs this again for a new context.
bool GlesRenderer::initialise() {
    if (!buildProgram())
        return false;
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    makeWhiteTexture();
    restoreDefaultSettings();
    return true;
}

bool GlesRenderer::buildProgram() {
    GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, kFragmentShader) : 0;
    if (!vertex || !fragment) {
        if (vertex)
            glDeleteShader(vertex);
        log("GlesRenderer: no shaders (is a GL ES 2 context current?)");
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute locations take effect only at the next link, so they are bound before
    // glLinkProgram.
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kColor, "a_color");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[512] = {0};
        glGetProgramInfoLog(program, sizeof info - 1, nullptr, info);
        log("GlesRenderer: the shaders do not link: %s", info);
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    transformLocation_ = glGetUniformLocation(program, "u_transform");
    // glUniform calls act on the program in use, so it is selected first. The sampler reads unit
    // 0, the unit restoreDefaultSettings() makes active.
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    return true;
}

// The fragment shader multiplies the sample by the vertex colour, so white leaves that colour
// unchanged wherever the texture coordinates point.
void GlesRenderer::makeWhiteTexture() {
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    bindTexture(whiteTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
}

void GlesRenderer::restoreDefaultSettings() {
    if (!program_)
        return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glEnable(GL_BLEND);
    // Pictures carry straight alpha: colour blends by it, and the target's alpha gathers coverage.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(program_);
    // glVertexAttribPointer records the array buffer bound at the time of the call, so the vertex
    // buffer must be bound before the pointers are set. flush() relies on both bindings and sets
    // none of this again.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kColor);
    glEnableVertexAttribArray(kTexCoord);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex),
                          reinterpret_cast<void*>(offsetof(GlVertex, x)));
    // Normalised: a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GlVertex),
                          reinterpret_cast<void*>(offsetof(GlVertex, r)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex),
                          reinterpret_cast<void*>(offsetof(GlVertex, u)));
    // Other code may have bound a texture meanwhile. With the cache at 0, the next bindTexture()
    // of a real name goes through to GL.
    state_->boundTexture = 0;
}

// Makes no GL calls, so it serves both after the objects were deleted and when their context is
// gone. A half-collected batch is dropped, as its picture's name is no longer valid.
void GlesRenderer::forgetContextObjects() {
    program_ = vertexBuffer_ = indexBuffer_ = whiteTexture_ = 0;
    transformLocation_ = -1;
    state_->boundTexture = 0;
    batchTexture_ = nullptr;
    batchHandle_ = 0;
    vertices_.clear();
    indices_.clear();
}

void GlesRenderer::reloadAfterContextLoss() {
    // Every name of the old context is dead: the release hooks of the old uploads must not
    // delete what may now be a picture of the new context.
    ++state_->generation;
    forgetContextObjects();
    // Copied and emptied first, since uploadPixels() inserts each picture again. uploadPixels() is
    // called directly below because upload() would accept a handle left from the old context.
    std::vector<Texture2D*> pictures(state_->uploaded.begin(), state_->uploaded.end());
    state_->uploaded.clear();
    if (!initialise())
        return;
    for (Texture2D* texture : pictures)
        uploadPixels(texture);
}

void GlesRenderer::releaseGlObjects() {
    // A copy, because each release hook erases its picture from the set that would otherwise be
    // iterated.
    std::vector<Texture2D*> pictures(state_->uploaded.begin(), state_->uploaded.end());
    for (Texture2D* texture : pictures)
        texture->releaseBackendHandle(this);  // the hook deletes it and takes it out of the set
    state_->uploaded.clear();
    if (program_) {
        glDeleteProgram(program_);
        glDeleteBuffers(1, &vertexBuffer_);
        glDeleteBuffers(1, &indexBuffer_);
        glDeleteTextures(1, &whiteTexture_);
    }
    forgetContextObjects();
}

// Texture binds have to go through here, or the cached name no longer matches GL and a needed bind
// is skipped.
void GlesRenderer::bindTexture(unsigned name) {
    if (name == state_->boundTexture)
        return;
    glBindTexture(GL_TEXTURE_2D, name);
    state_->boundTexture = name;
}

unsigned GlesRenderer::upload(Texture2D* texture) {
    if (void* handle = texture->getBackendHandle(this))
        return fromHandle(handle);
    return uploadPixels(texture);
}

// Returns 0 when the picture cannot be uploaded, and drawTriangles() then skips the draw. On
// success the texture holds the name together with a hook that deletes it.
unsigned GlesRenderer::uploadPixels(Texture2D* texture) {
    const int width = texture->getPixelsWide(), height = texture->getPixelsHigh();
    if (!texture->getPixels() || width <= 0 || height <= 0) {
        if (++failedUploads_ <= kMaxUploadFailuresLogged)
            log("GlesRenderer: a picture of %dx%d has no pixels to upload", width, height);
        return 0;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    bindTexture(name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Pictures of any size: OpenGL ES 2.0 samples those only without repeat and mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture->getPixels());
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        // Deleting the bound texture makes GL fall back to name 0, and the cache has to follow.
        state_->boundTexture = 0;
        if (++failedUploads_ <= kMaxUploadFailuresLogged)
            log("GlesRenderer: picture of %dx%d cannot be uploaded", width, height);
        return 0;
    }
    ++uploadsDone_;
    // Held weakly, as a picture may outlive the renderer; the hook then finds no state and does
    // nothing. The generation is captured by value, so a hook made before a context loss no longer
    // matches afterwards and leaves the new context's textures and the set alone.
    std::weak_ptr<SharedState> registry = state_;
    const unsigned generation = state_->generation;
    texture->setBackendHandle(this, toHandle(name), [registry, texture, generation](void* handle) {
        auto state = registry.lock();
        if (!state)
            return;  // the renderer deleted its objects when it went
        if (state->generation == generation) {
            GLuint dead = fromHandle(handle);
            glDeleteTextures(1, &dead);
            if (state->boundTexture == dead)
                state->boundTexture = 0;
            state->uploaded.erase(texture);
        }
    });
    state_->uploaded.insert(texture);
    return name;
}

// The mapping is read from the director afresh each frame, so a changed frame size or scale takes
// effect with the next one.
void GlesRenderer::beginFrame() {
    const Director* director = Director::getInstance();
    const Rect viewport = director->getViewportRect();
    frameWidth_ = director->getFrameSize().width;
    frameHeight_ = director->getFrameSize().height;
    scaleX_ = director->getScaleX();
    scaleY_ = director->getScaleY();
    originX_ = viewport.origin.x;
    originY_ = viewport.origin.y;
    batchTexture_ = nullptr;
    batchHandle_ = 0;
    clippedAway_ = false;
    vertices_.clear();
    indices_.clear();
    if (!program_ || frameWidth_ <= 0 || frameHeight_ <= 0)
        return;

    const int width = static_cast<int>(frameWidth_), height = static_cast<int>(frameHeight_);
    glViewport(0, 0, width, height);
    // glClear obeys the scissor, so the last clip of the previous frame would otherwise leave old
    // pixels outside it.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Drawing stays inside the design area (letterbox), as on the desktop renderer.
    PixelRect clip;
    // Rounded outwards so that partly covered edge pixels stay drawable: a viewport from 100.5 to
    // 699.5 gives x = 100 and w = 700 - 100 = 600. An empty result falls back to the whole frame.
    clip.x = std::max(0, static_cast<int>(std::floor(viewport.origin.x)));
    clip.y = std::max(0, static_cast<int>(std::floor(viewport.origin.y)));
    clip.w = std::min(width, static_cast<int>(std::ceil(viewport.getMaxX()))) - clip.x;
    clip.h = std::min(height, static_cast<int>(std::ceil(viewport.getMaxY()))) - clip.y;
    drawable_ = clip.empty() ? PixelRect{0, 0, width, height} : clip;
    glEnable(GL_SCISSOR_TEST);
    applyScissor(drawable_);
    glUseProgram(program_);
    // Design units to clip space: pixel = origin + unit * scale, then pixels to -1..1.
    glUniform4f(transformLocation_, 2 * scaleX_ / frameWidth_, 2 * scaleY_ / frameHeight_,
                2 * originX_ / frameWidth_ - 1, 2 * originY_ / frameHeight_ - 1);
}

// The last batch has no later change of picture or clip to push it out.
void GlesRenderer::endFrame() {
    flush();
    markFrameDrawn();
}

void GlesRenderer::applyScissor(const PixelRect& rect) {
    glScissor(rect.x, rect.y, rect.w, rect.h);
}

GlesRenderer::PixelRect GlesRenderer::pixelRect(const Rect& design) const {
    // Edges rounded to the nearest pixel edge: a pixel is kept when its centre is inside.
    const float x0 = originX_ + design.getMinX() * scaleX_, x1 = originX_ + design.getMaxX() * scaleX_;
    const float y0 = originY_ + design.getMinY() * scaleY_, y1 = originY_ + design.getMaxY() * scaleY_;
    PixelRect pixels;
    // Both edges are rounded and the width is their difference, so clips that share an edge meet
    // without gap or overlap. With origin 0 and scale 1.2, units 1 to 4 become 1.2 to 4.8, so x =
    // 1 and w = 4. Taking min and max keeps this right for a negative scale.
    pixels.x = static_cast<int>(std::lround(std::min(x0, x1)));
    pixels.y = static_cast<int>(std::lround(std::min(y0, y1)));
    pixels.w = static_cast<int>(std::lround(std::max(x0, x1))) - pixels.x;
    pixels.h = static_cast<int>(std::lround(std::max(y0, y1))) - pixels.y;
    PixelRect inside;
    // Cut to the drawable area, so that no node's clip can let drawing out into the letterbox
    // bars.
    inside.x = std::max(pixels.x, drawable_.x);
    inside.y = std::max(pixels.y, drawable_.y);
    inside.w = std::min(pixels.x + pixels.w, drawable_.x + drawable_.w) - inside.x;
    inside.h = std::min(pixels.y + pixels.h, drawable_.y + drawable_.h) - inside.y;
    return inside.empty() ? PixelRect{} : inside;
}

void GlesRenderer::clipChanged() {
    flush();  // what was collected was meant for the previous clip
    if (!program_)
        return;
    if (!hasClip()) {
        clippedAway_ = false;
        applyScissor(drawable_);
        return;
    }
    PixelRect clip = pixelRect(currentClip());
    // For an empty clip the scissor stays as it was, and drawTriangles() drops everything until
    // the clip changes again.
    clippedAway_ = clip.empty();
    if (!clippedAway_)
        applyScissor(clip);
}

void GlesRenderer::drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount,
                                 const int* indices, int indexCount) {
    if (!program_ || !vertices || !indices || vertexCount <= 0 || indexCount <= 0 || clippedAway_)
        return;
    if (static_cast<size_t>(vertexCount) > kMaxBatchVertices)
        return;  // no node draws that much at once; 16-bit indices could not address it
    // An empty batch looks its picture up again even if it is the same one, since the texture may
    // have been released after the last flush. 60000 collected vertices plus 6000 more would pass
    // 65535, so those 60000 are drawn first.
    if (texture != batchTexture_ || vertices_.empty() ||
        vertices_.size() + static_cast<size_t>(vertexCount) > kMaxBatchVertices) {
        flush();
        const unsigned handle = texture ? upload(texture) : whiteTexture_;
        if (!handle)
            return;  // cannot be shown; logged by the upload
        batchTexture_ = texture;
        batchHandle_ = handle;
    }
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] < 0 || indices[i] >= vertexCount)
            return;  // a bad index: drop only this draw, before any of it is collected
    }
    // Indices count from the start of their own draw and are shifted to its place in the batch:
    // after a first quad of 4 vertices, index 2 of the next becomes 6. The vertex limit keeps the
    // sum at 65534 or less, which fits 16 bits.
    const size_t base = vertices_.size();
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        vertices_.push_back(GlVertex{v.position.x, v.position.y, v.color.r, v.color.g, v.color.b, v.color.a,
                                     v.texCoord.x, v.texCoord.y});
    }
    for (int i = 0; i < indexCount; ++i)
        indices_.push_back(static_cast<uint16_t>(base + static_cast<size_t>(indices[i])));
}

void GlesRenderer::flush() {
    if (!indices_.empty() && program_) {
        bindTexture(batchHandle_);
        // Replaces the buffer's whole storage for each batch, so data of an earlier draw still in
        // progress is not overwritten.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(GlVertex)),
                     vertices_.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint16_t)),
                     indices_.data(), GL_STREAM_DRAW);
        // With an element buffer bound, the last argument is an offset into it; null means its
        // start.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
        count(static_cast<int>(indices_.size()));
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine

namespace engine {

std::vector<uint8_t> GlesRenderer::readPixels(int width, int height) {
    if (width <= 0 || height <= 0)
        return {};
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
    // RGBA rows are a multiple of 4 bytes long, so this alignment adds no padding and the buffer
    // size above is exact.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // GL returns the bottom row first: with a height of 3, output row 0 is copied from row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height - 1 - y) * row],
                    row);
    return topDown;
}

}  // namespace engine
