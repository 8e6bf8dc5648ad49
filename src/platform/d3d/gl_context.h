// One OpenGL 3.3 core context on an SDL window, owned by a DirectDraw object.
// GL calls happen only on the thread that created the context; other threads
// queue the deletion of GL objects, which the owner thread carries out.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/d3d/gl_api.h"

struct SDL_Window;

namespace platform::d3d {

// The sampling state of one texture stage, as a GL sampler object.
struct SamplerKey {
    std::uint8_t addressU;
    std::uint8_t addressV;
    std::uint8_t magFilter;
    std::uint8_t minFilter;
    std::uint8_t mipFilter;
    std::uint32_t border;
    std::uint64_t Packed() const {
        return static_cast<std::uint64_t>(border) | (static_cast<std::uint64_t>(addressU) << 32) |
               (static_cast<std::uint64_t>(addressV) << 36) | (static_cast<std::uint64_t>(magFilter) << 40) |
               (static_cast<std::uint64_t>(minFilter) << 44) | (static_cast<std::uint64_t>(mipFilter) << 48);
    }
};

class GlContext {
public:
    // Null (with the reason on standard error) when the window has no OpenGL 3.3 context.
    static std::unique_ptr<GlContext> Create(SDL_Window* window);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    const GlApi& Api() const { return m_gl; }
    SDL_Window* Window() const { return m_window; }
    bool IsOwnerThread() const { return std::this_thread::get_id() == m_owner; }
    // Makes the context current on the owner thread and runs queued deletions.
    // False on any other thread.
    bool Begin();

    // Any thread: the object is deleted by the owner thread at its next Begin.
    void DeleteTexture(GLuint texture);
    void DeleteFramebuffer(GLuint framebuffer);
    void DeleteRenderbuffer(GLuint renderbuffer);

    GLint MaxTextureSize() const { return m_maxTextureSize; }
    // Whether a colour texture of this internal format can be drawn into.
    bool IsRenderable(GLenum internalFormat);

    // A 1 x 1 opaque white texture: what an unbound stage reads.
    GLuint WhiteTexture() const { return m_white; }
    // Whether draws that differ only in the first stage's texture go to the driver as one
    // draw, each triangle naming its texture unit. Only on the software renderer: it
    // shades one triangle at a time, so a texture picked per triangle is uniform across
    // every shader run, and a texture switch costs it more than anything else a draw does.
    bool BatchesTextures() const { return m_batchesTextures; }
    GLuint Sampler(const SamplerKey& key);

    // Copies a rectangle of one texture into a framebuffer with nearest sampling,
    // dropping texels whose alpha is 0 when `keyed` (textures hold keyed texels as 0).
    // Rectangles are in pixels, top-down; sizes are those of the two surfaces.
    void BlitTexture(GLuint source, int sourceWidth, int sourceHeight, const int sourceRect[4], GLuint framebuffer,
                     int targetWidth, int targetHeight, const int targetRect[4], bool keyed);

    // Shows a top-down framebuffer rectangle in the window's client area at (x, y) and swaps.
    void ShowInWindow(GLuint framebuffer, const int sourceRect[4], int clientX, int clientY);
    // The next swap waits for the vertical blank (where the display allows it); later
    // swaps do not unless asked again.
    void SyncNextSwap() { m_syncNextSwap = true; }

    // Shader helpers; the log goes to standard error on failure and 0 is returned.
    GLuint BuildProgram(const char* vertexSource, const char* fragmentSource);

    // Puts `bytes` at the start of the bound stream buffer of `target`, which keeps its
    // storage and only grows.
    void StreamData(GLenum target, GLsizeiptr bytes, const void* data);

    GLuint StreamVao() const { return m_streamVao; }
    GLuint StreamVertexBuffer() const { return m_streamVbo; }
    GLuint StreamIndexBuffer() const { return m_streamIbo; }

private:
    GlContext() = default;
    bool Setup();

    bool WindowAlive() const;
    // Sets the swap interval when it differs from the one in force.
    void ApplySwapInterval(int interval);

    SDL_Window* m_window = nullptr;
    unsigned m_windowId = 0;
    void* m_context = nullptr;
    std::thread::id m_owner;
    GlApi m_gl;
    GLint m_maxTextureSize = 0;
    GLuint m_white = 0;
    bool m_batchesTextures = false;
    GLuint m_blitProgram = 0;
    GLint m_blitDst = -1;
    GLint m_blitSrc = -1;
    GLint m_blitKeyed = -1;
    GLuint m_emptyVao = 0;
    GLuint m_streamVao = 0;
    GLuint m_streamVbo = 0;
    GLuint m_streamIbo = 0;
    GLsizeiptr m_streamVboSize = 0;
    GLsizeiptr m_streamIboSize = 0;
    std::unordered_map<std::uint64_t, GLuint> m_samplers;
    std::unordered_map<GLenum, bool> m_renderable;
    bool m_syncNextSwap = false;
    int m_swapInterval = 0;

    std::mutex m_queueMutex;
    std::vector<GLuint> m_deadTextures;
    std::vector<GLuint> m_deadFramebuffers;
    std::vector<GLuint> m_deadRenderbuffers;
};

} // namespace platform::d3d
