/*
 * Creates and owns the OpenGL context of a window, together with the objects shared by all
 * drawing: the white texture, the blit program, the streaming buffers and a cache of samplers.
 * Create makes the context, loads the function table and runs Setup; after that, GL work starts
 * with Begin, which makes the context current and carries out the deletions other threads have
 * queued. BlitTexture and the device's draws render into framebuffers, and ShowInWindow copies one
 * to the window and swaps. The code sets the GL state it needs at each use instead of restoring
 * it, so callers can't count on bindings surviving a call.
 */
#include "platform/d3d/gl_context.h"

#include <SDL2/SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/d3d/d3d_types.h"
#include "platform/d3d/gl_programs.h"
#include "platform/d3d/gl_vertex.h"
#include "platform/d3d/layer_settings.h"

namespace platform::d3d {

namespace {

// OpenGL's current context belongs to a thread, so this record does too. It lets Begin skip
// SDL_GL_MakeCurrent when nothing has changed, which holds only as long as every switch of context
// also updates it.
thread_local GlContext* t_current = nullptr;

// Makes a quad without a vertex buffer: vertex ids 0 to 3 give t as (0,0), (1,0), (0,1) and (1,1),
// the corner order of a triangle strip. Each rectangle is packed as left, top, right, bottom.
const char* kBlitVertex = R"(#version 330 core
uniform vec4 uDst;
uniform vec4 uSrc;
out vec2 vUv;
void main() {
    vec2 t = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    gl_Position = vec4(mix(uDst.xy, uDst.zw, t), 0.0, 1.0);
    vUv = mix(uSrc.xy, uSrc.zw, t);
}
)";

// The exact comparison with 0 relies on nearest sampling; a filtered edge texel would have an
// alpha between 0 and 1 and stay.
const char* kBlitFragment = R"(#version 330 core
uniform sampler2D uTex;
uniform int uKeyed;
in vec2 vUv;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUv);
    if (uKeyed != 0 && c.a == 0.0) discard;
    fragColor = c;
}
)";

// Returns 0 on failure with the shader object already deleted, so the caller has nothing to clean
// up. The source is printed with the log because some sources are generated at run time.
GLuint CompileShader(const GlApi& gl, GLenum type, const char* source) {
    GLuint shader = gl.CreateShader(type);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl.GetShaderInfoLog(shader, sizeof(log), nullptr, log);
        std::fprintf(stderr, "shader compile failed: %s\n%s\n", log, source);
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

// Whether swaps may wait for the vertical blank: only a driver that shows a display has one.
bool VerticalSyncAllowed() {
    // An explicit On or Off wins over the driver check; only Auto goes on to look at the driver's
    // name.
    switch (GetVerticalSync()) {
    case VerticalSync::On: return true;
    case VerticalSync::Off: return false;
    case VerticalSync::Auto: break;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// Wrap and any unknown value become GL_REPEAT.
GLint AddressMode(std::uint8_t mode) {
    switch (mode) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
    }
}

// The software driver takes its scene memory from the heap in blocks while it bins a
// frame's draws and gives it all back when the frame is drawn. The heap keeps what was
// freed mapped instead of returning it to the system each frame, so the next frame does
// not fault every page in again.
void KeepFreedHeap() {
    constexpr int kKeptHeapBytes = 64 << 20;
    // A static initializer runs once per process, so creating further contexts doesn't repeat the
    // call. The threshold is 64 << 20, or 67,108,864 bytes.
    static const bool kept = mallopt(M_TRIM_THRESHOLD, kKeptHeapBytes) != 0;
    (void)kept;
}

} // namespace

std::unique_ptr<GlContext> GlContext::Create(SDL_Window* window) {
    if (window == nullptr) {
        return nullptr;
    }
    KeepFreedHeap();
    // The version and profile attributes apply to contexts created afterwards, so they must be set
    // before SDL_GL_CreateContext.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        std::fprintf(stderr, "no OpenGL 3.3 context: %s\n", SDL_GetError());
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique. From here on the destructor
    // cleans up, so the failure returns below need no code of their own.
    std::unique_ptr<GlContext> result(new GlContext());
    result->m_window = window;
    result->m_windowId = SDL_GetWindowID(window);
    result->m_context = context;
    result->m_owner = std::this_thread::get_id();
    // SDL makes a new context current on the calling thread, so the record is set without another
    // switch. That thread is now the owner, the only one on which Begin succeeds.
    t_current = result.get();
    if (!result->m_gl.Load() || !result->Setup()) {
        return nullptr;
    }
    // Matches the initial m_swapInterval of 0, against which ApplySwapInterval compares.
    SDL_GL_SetSwapInterval(0);
    return result;
}

bool GlContext::Setup() {
    const GlApi& gl = m_gl;
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTextureSize);
    // Picking a sampler by a per-triangle value needs OpenGL 4's shading language.
    const char* renderer = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER));
    GLint units = 0;
    GLint major = 0;
    gl.GetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    gl.GetIntegerv(GL_MAJOR_VERSION, &major);
    // All three conditions must hold: the software renderer, enough texture units for a full
    // batch, and a context of version 4 or later, which a driver may return although 3.3 was
    // requested.
    m_batchesTextures = renderer != nullptr && std::strstr(renderer, "llvmpipe") != nullptr &&
                        units >= kBatchedTextureUnits && major >= 4;
    gl.Disable(GL_DITHER);
    // Depth values beyond the near and far planes are clamped instead of the triangle being
    // clipped there.
    gl.Enable(GL_DEPTH_CLAMP);
    gl.FrontFace(GL_CCW);

    std::uint32_t white = 0xFFFFFFFF;
    gl.GenTextures(1, &m_white);
    gl.BindTexture(GL_TEXTURE_2D, m_white);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);

    m_blitProgram = BuildProgram(kBlitVertex, kBlitFragment);
    if (m_blitProgram == 0) {
        return false;
    }
    m_blitDst = gl.GetUniformLocation(m_blitProgram, "uDst");
    m_blitSrc = gl.GetUniformLocation(m_blitProgram, "uSrc");
    m_blitKeyed = gl.GetUniformLocation(m_blitProgram, "uKeyed");
    gl.UseProgram(m_blitProgram);
    // A sampler uniform is stored in the program, so setting it once is enough; BlitTexture then
    // binds its source to unit 0.
    gl.Uniform1i(gl.GetUniformLocation(m_blitProgram, "uTex"), 0);
    // A core profile refuses to draw with no vertex array bound, so the blit needs one even though
    // it reads no attributes.
    gl.GenVertexArrays(1, &m_emptyVao);

    gl.GenVertexArrays(1, &m_streamVao);
    gl.GenBuffers(1, &m_streamVbo);
    gl.GenBuffers(1, &m_streamIbo);
    gl.BindVertexArray(m_streamVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, m_streamVbo);
    // The element buffer binding is recorded in the vertex array, while the GL_ARRAY_BUFFER
    // binding is not. Binding m_streamVao later therefore brings the index buffer back, but the
    // vertex buffer must be bound again before StreamData.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_streamIbo);
    const GLsizei stride = sizeof(GlVertex);
    gl.EnableVertexAttribArray(0);
    // The offsets must match GlVertex: four floats at 0, two packed colours at 16 and 20, two
    // pairs of texture coordinates at 24 and 32, and an unsigned integer at 40.
    gl.VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    gl.EnableVertexAttribArray(1);
    // A 0xAARRGGBB colour lies in little-endian memory as blue, green, red, alpha. GL_BGRA puts
    // the channels back in order and requires normalized unsigned bytes.
    gl.VertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(16));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(20));
    gl.EnableVertexAttribArray(3);
    gl.VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
    gl.EnableVertexAttribArray(4);
    gl.VertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(32));
    gl.EnableVertexAttribArray(5);
    gl.VertexAttribIPointer(5, 1, GL_UNSIGNED_INT, stride, reinterpret_cast<void*>(40));
    gl.BindVertexArray(0);
    // An error raised by any call above makes Setup fail, and Create then gives up the context.
    return gl.GetError() == GL_NO_ERROR;
}

// Looks the window up by id and only compares the pointer, so a destroyed window is never
// dereferenced. An id that now belongs to no window or another one counts as gone.
bool GlContext::WindowAlive() const { return m_windowId != 0 && SDL_GetWindowFromID(m_windowId) == m_window; }

GlContext::~GlContext() {
    if (m_context == nullptr) {
        return;
    }
    if (!WindowAlive()) {
        // The window went first: its GL objects went with it.
        if (t_current == this) {
            t_current = nullptr;
        }
        SDL_GL_DeleteContext(m_context);
        return;
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    t_current = this;
    // Carries out the deletions still queued while the context exists to receive them.
    Begin();
    const GlApi& gl = m_gl;
    // The destructor also runs after a failed Load, when this pointer may be null. After a failed
    // Setup some names are still 0, which the GL delete calls ignore.
    if (gl.DeleteTextures != nullptr) {
        gl.DeleteTextures(1, &m_white);
        gl.DeleteProgram(m_blitProgram);
        gl.DeleteVertexArrays(1, &m_emptyVao);
        gl.DeleteVertexArrays(1, &m_streamVao);
        gl.DeleteBuffers(1, &m_streamVbo);
        gl.DeleteBuffers(1, &m_streamIbo);
        for (auto& [key, sampler] : m_samplers) {
            gl.DeleteSamplers(1, &sampler);
        }
    }
    SDL_GL_MakeCurrent(m_window, nullptr);
    SDL_GL_DeleteContext(m_context);
    t_current = nullptr;
}

bool GlContext::Begin() {
    if (!IsOwnerThread() || !WindowAlive()) {
        return false;
    }
    if (t_current != this) {
        if (SDL_GL_MakeCurrent(m_window, m_context) != 0) {
            return false;
        }
        t_current = this;
    }
    std::vector<GLuint> textures;
    std::vector<GLuint> framebuffers;
    std::vector<GLuint> renderbuffers;
    {
        // The lists are swapped out under the lock and deleted after it is released, so threads
        // queuing objects never wait for the driver.
        std::lock_guard<std::mutex> lock(m_queueMutex);
        textures.swap(m_deadTextures);
        framebuffers.swap(m_deadFramebuffers);
        renderbuffers.swap(m_deadRenderbuffers);
    }
    if (!textures.empty()) {
        m_gl.DeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    }
    if (!framebuffers.empty()) {
        m_gl.DeleteFramebuffers(static_cast<GLsizei>(framebuffers.size()), framebuffers.data());
    }
    if (!renderbuffers.empty()) {
        m_gl.DeleteRenderbuffers(static_cast<GLsizei>(renderbuffers.size()), renderbuffers.data());
    }
    return true;
}

void GlContext::DeleteTexture(GLuint texture) {
    if (texture != 0) {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_deadTextures.push_back(texture);
    }
}

void GlContext::DeleteFramebuffer(GLuint framebuffer) {
    if (framebuffer != 0) {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_deadFramebuffers.push_back(framebuffer);
    }
}

void GlContext::DeleteRenderbuffer(GLuint renderbuffer) {
    if (renderbuffer != 0) {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_deadRenderbuffers.push_back(renderbuffer);
    }
}

// Finds out by trying: a 4 x 4 texture of the format is attached to a temporary framebuffer and
// checked for completeness. The answer is cached per format. A first query leaves framebuffer 0
// bound and no 2D texture on the active unit, so the caller's own bindings must come afterwards.
bool GlContext::IsRenderable(GLenum internalFormat) {
    auto it = m_renderable.find(internalFormat);
    if (it != m_renderable.end()) {
        return it->second;
    }
    const GlApi& gl = m_gl;
    GLuint texture = 0;
    GLuint framebuffer = 0;
    gl.GenTextures(1, &texture);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.GenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    bool renderable = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.DeleteFramebuffers(1, &framebuffer);
    gl.DeleteTextures(1, &texture);
    m_renderable[internalFormat] = renderable;
    return renderable;
}

// Samplers are created on first use, cached under the packed key and kept until the context is
// destroyed. Callers must not delete the name they get.
GLuint GlContext::Sampler(const SamplerKey& key) {
    std::uint64_t packed = key.Packed();
    auto it = m_samplers.find(packed);
    if (it != m_samplers.end()) {
        return it->second;
    }
    const GlApi& gl = m_gl;
    GLuint sampler = 0;
    gl.GenSamplers(1, &sampler);
    gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_S, AddressMode(key.addressU));
    gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_T, AddressMode(key.addressV));
    bool magLinear = key.magFilter != D3DTFG_POINT;
    bool minLinear = key.minFilter != D3DTFN_POINT;
    gl.SamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
    GLint minFilter = minLinear ? GL_LINEAR : GL_NEAREST;
    // OpenGL folds the mip filter into the minification filter. Linear minification with point
    // mips gives GL_LINEAR_MIPMAP_NEAREST, for example, and with any other mip filter value than
    // point or linear just the base level is read.
    if (key.mipFilter == D3DTFP_POINT) {
        minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    } else if (key.mipFilter == D3DTFP_LINEAR) {
        minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
    gl.SamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
    // The key holds 0xAARRGGBB and GL wants red, green, blue, alpha: 0x80FF0000 becomes 1, 0, 0
    // and about 0.502.
    float border[4] = {((key.border >> 16) & 0xFF) / 255.0f, ((key.border >> 8) & 0xFF) / 255.0f,
                       (key.border & 0xFF) / 255.0f, (key.border >> 24) / 255.0f};
    gl.SamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
    m_samplers[packed] = sampler;
    return sampler;
}

GLuint GlContext::BuildProgram(const char* vertexSource, const char* fragmentSource) {
    const GlApi& gl = m_gl;
    // Both shaders are compiled before either result is checked, so one run reports the errors of
    // both.
    GLuint vs = CompileShader(gl, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = CompileShader(gl, GL_FRAGMENT_SHADER, fragmentSource);
    if (vs == 0 || fs == 0) {
        if (vs != 0) {
            gl.DeleteShader(vs);
        }
        if (fs != 0) {
            gl.DeleteShader(fs);
        }
        return 0;
    }
    GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    gl.LinkProgram(program);
    // GL keeps an attached shader alive until its program is deleted, so the names can be given up
    // now, whether or not the link worked.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl.GetProgramInfoLog(program, sizeof(log), nullptr, log);
        std::fprintf(stderr, "program link failed: %s\n", log);
        gl.DeleteProgram(program);
        return 0;
    }
    return program;
}

void GlContext::BlitTexture(GLuint source, int sourceWidth, int sourceHeight, const int s[4], GLuint framebuffer,
                            int targetWidth, int targetHeight, const int t[4], bool keyed) {
    const GlApi& gl = m_gl;
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.Viewport(0, 0, targetWidth, targetHeight);
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.UseProgram(m_blitProgram);
    // Maps pixels to the -1 to 1 clip range: on a target 640 wide, x from 160 to 480 becomes -0.5
    // to 0.5. Y isn't flipped, because row 0 of these framebuffers is the top row.
    gl.Uniform4f(m_blitDst, 2.0f * t[0] / targetWidth - 1.0f, 2.0f * t[1] / targetHeight - 1.0f,
                 2.0f * t[2] / targetWidth - 1.0f, 2.0f * t[3] / targetHeight - 1.0f);
    gl.Uniform4f(m_blitSrc, static_cast<float>(s[0]) / sourceWidth, static_cast<float>(s[1]) / sourceHeight,
                 static_cast<float>(s[2]) / sourceWidth, static_cast<float>(s[3]) / sourceHeight);
    gl.Uniform1i(m_blitKeyed, keyed ? 1 : 0);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, source);
    SamplerKey nearest{D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP, D3DTFG_POINT, D3DTFN_POINT, D3DTFP_NONE, 0};
    gl.BindSampler(0, Sampler(nearest));
    gl.BindVertexArray(m_emptyVao);
    gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl.BindVertexArray(0);
}

void GlContext::StreamData(GLenum target, GLsizeiptr bytes, const void* data) {
    GLsizeiptr& size = target == GL_ARRAY_BUFFER ? m_streamVboSize : m_streamIboSize;
    if (bytes > size) {
        // At least doubles, so a slowly growing size doesn't reallocate each time: with room for
        // 100 bytes, a request for 150 allocates 200 and one for 300 allocates 300. The recorded
        // size is chosen by target, so the context's own stream buffer must be the one bound
        // there.
        size = std::max<GLsizeiptr>(bytes, size * 2);
        m_gl.BufferData(target, size, nullptr, GL_STREAM_DRAW);
    }
    m_gl.BufferSubData(target, 0, bytes, data);
}

void GlContext::ShowInWindow(GLuint framebuffer, const int s[4], int clientX, int clientY) {
    const GlApi& gl = m_gl;
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GL_GetDrawableSize(m_window, &windowWidth, &windowHeight);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor test would also clip glBlitFramebuffer, and the device leaves it enabled after a
    // batch.
    gl.Disable(GL_SCISSOR_TEST);
    int width = s[2] - s[0];
    int height = s[3] - s[1];
    // Our framebuffers hold row 0 at the top; the window's row 0 is at the bottom.
    gl.BlitFramebuffer(s[0], s[1], s[2], s[3], clientX, windowHeight - clientY, clientX + width,
                       windowHeight - clientY - height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    // The request is used up by this swap even if vertical sync isn't allowed.
    ApplySwapInterval(m_syncNextSwap && VerticalSyncAllowed() ? 1 : 0);
    m_syncNextSwap = false;
    SDL_GL_SwapWindow(m_window);
}

void GlContext::ApplySwapInterval(int interval) {
    // A driver that refuses an interval keeps the one in force and is asked again next time.
    if (interval != m_swapInterval && SDL_GL_SetSwapInterval(interval) == 0) {
        m_swapInterval = interval;
    }
}

} // namespace platform::d3d
