/*
 * Collects Direct3D draws into batches and issues each batch as a single OpenGL draw call. DoDraw
 * appends vertices and indices; Flush then turns the device state into a program key, binds
 * textures, sets the GL state and draws. Because Flush reads the state at that moment and not when
 * the triangles were added, a batch has to go out before any state it depends on changes. The
 * exception is the first stage's texture, which on the software renderer is recorded per vertex as
 * a unit number. OnSurfaceAccess sends a batch out before a surface it uses is touched, and
 * DoClear works directly on the target.
 */
#include "platform/d3d/gl_device.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/d3d/dd_object.h"
#include "platform/d3d/dd_surface.h"
#include "platform/d3d/gl_context.h"
#include "platform/d3d/vertex_buffer.h"

namespace platform::d3d {

namespace {

// A batch goes out before it grows past this many vertices.
constexpr std::size_t kMaxBatchVertices = 1u << 20;

// The two BOTH factors have no case here because they set source and destination together; Flush
// handles them.
GLenum BlendFactor(DWORD factor, GLenum fallback) {
    switch (factor) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    default: return fallback;
    }
}

// Unknown values pass every pixel.
GLenum CompareFunc(DWORD func) {
    switch (func) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

// Keeps the selector (diffuse, current, texture) and the two modifiers; anything else reads current.
std::uint8_t NormalizeArg(DWORD arg) {
    // For example, selector 3 with the complement flag 0x10 comes in as 0x13 and leaves as 0x11:
    // current, complemented.
    DWORD select = arg & D3DTA_SELECTMASK;
    if (select != D3DTA_DIFFUSE && select != D3DTA_CURRENT && select != D3DTA_TEXTURE) {
        select = D3DTA_CURRENT;
    }
    return static_cast<std::uint8_t>(select | (arg & (D3DTA_COMPLEMENT | D3DTA_ALPHAREPLICATE)));
}

} // namespace

GlDevice::GlDevice(DirectDrawObject* owner, Surface* target, const GUID& guid)
    : DeviceBase(owner, target, guid), m_gl(owner->Gl()) {}

GlDevice::~GlDevice() {
    // The references are given back even if the context can't be made current; deleting the
    // programs needs it.
    ReleaseBatchedTextures();
    if (m_gl->Begin()) {
        for (auto& [key, program] : m_programs) {
            m_gl->Api().DeleteProgram(program.id);
        }
    }
}

// Reports at most 2048: a driver limit of 16384 gives 2048, and one of 1024 stays 1024.
DWORD GlDevice::MaxTextureSize() const { return static_cast<DWORD>(std::min<GLint>(m_gl->MaxTextureSize(), 2048)); }

// Without pending triangles there is nothing that an access could overtake. Roots are compared, so
// touching any surface under the same root sends the batch out.
void GlDevice::OnSurfaceAccess(Surface* surface) {
    if (m_indices.empty()) {
        return;
    }
    if (UsesSurface(surface->Root())) {
        Flush();
    }
}

bool GlDevice::UsesSurface(Surface* root) const {
    if (root == Target() || root == Target()->ZBuffer()) {
        return true;
    }
    for (DWORD stage = 0; stage < 2; ++stage) {
        if (BoundTexture(stage) != nullptr && root == BoundTexture(stage)->Root()) {
            return true;
        }
    }
    // Textures taken in earlier may no longer be bound to a stage, yet the pending triangles still
    // read them.
    for (const BatchedTexture& batched : m_batchedTextures) {
        if (batched.texture != nullptr && root == batched.texture->Root()) {
            return true;
        }
    }
    return false;
}

void GlDevice::BeforeTextureChange(DWORD stage) {
    // A batch that picks its first stage's texture per triangle takes the next one in.
    if (stage == 0 && !m_batchedTextures.empty()) {
        return;
    }
    // Must run while the old texture is still bound, since Flush looks it up through BoundTexture.
    Flush();
}

// Whether a batch started now may take its first stage's texture per triangle: the second
// stage is off.
bool GlDevice::CanBatchTextures() const {
    // The second stage has to be off because a batch uses unit 1, like the others, for first-stage
    // textures.
    return m_gl->BatchesTextures() && CurrentKey().stages[1].colorOp == 0;
}

// The unit of the batch that holds the texture, taken in if there is room; -1 when full.
int GlDevice::BatchedUnitFor(Surface* texture) {
    const bool keyed =
        State(D3DRENDERSTATE_COLORKEYENABLE) != 0 && texture != nullptr && texture->Root()->HasColorKey();
    for (std::size_t unit = 0; unit < m_batchedTextures.size(); ++unit) {
        if (m_batchedTextures[unit].texture == texture && m_batchedTextures[unit].keyed == keyed) {
            return static_cast<int>(unit);
        }
    }
    if (m_batchedTextures.size() >= static_cast<std::size_t>(kBatchedTextureUnits)) {
        return -1;
    }
    if (texture != nullptr) {
        // The reference keeps the texture alive until the batch is drawn, even if the application
        // releases it first. ReleaseBatchedTextures gives it back.
        texture->AddRef();
    }
    m_batchedTextures.push_back({texture, keyed});
    return static_cast<int>(m_batchedTextures.size() - 1);
}

void GlDevice::ReleaseBatchedTextures() {
    for (const BatchedTexture& batched : m_batchedTextures) {
        if (batched.texture != nullptr) {
            batched.texture->Release();
        }
    }
    m_batchedTextures.clear();
}

// Reduces the state to what changes the shader's source, so equal keys can share a program. Values
// such as the fog colour and the alpha reference stay out and are set as uniforms by Flush.
ProgramKey GlDevice::CurrentKey() const {
    ProgramKey key;
    for (DWORD i = 0; i < 2; ++i) {
        DWORD colorOp = StageState(i, D3DTSS_COLOROP);
        if (!IsSupportedColorOp(colorOp)) {
            // An unsupported operation ends the chain, so the second stage is ignored when the
            // first is off.
            break;
        }
        StageKey& s = key.stages[i];
        s.colorOp = static_cast<std::uint8_t>(colorOp);
        s.colorArg1 = NormalizeArg(StageState(i, D3DTSS_COLORARG1));
        s.colorArg2 = NormalizeArg(StageState(i, D3DTSS_COLORARG2));
        if (colorOp == D3DTOP_SELECTARG1) {
            // An argument the operation doesn't read is zeroed; otherwise states that draw the
            // same would build separate programs.
            s.colorArg2 = 0;
        } else if (colorOp == D3DTOP_SELECTARG2) {
            s.colorArg1 = 0;
        }
        DWORD alphaOp = StageState(i, D3DTSS_ALPHAOP);
        if (IsSupportedAlphaOp(alphaOp) || alphaOp == D3DTOP_MODULATEALPHA_ADDCOLOR) {
            s.alphaOp = static_cast<std::uint8_t>(alphaOp);
            s.alphaArg1 = NormalizeArg(StageState(i, D3DTSS_ALPHAARG1));
            s.alphaArg2 = NormalizeArg(StageState(i, D3DTSS_ALPHAARG2));
            if (alphaOp == D3DTOP_SELECTARG1 || alphaOp == D3DTOP_MODULATEALPHA_ADDCOLOR) {
                s.alphaArg2 = 0;
            } else if (alphaOp == D3DTOP_SELECTARG2) {
                s.alphaArg1 = 0;
            }
        }
        // Only index 1 selects the second coordinate set; every other value falls back to the
        // first.
        s.texCoord = StageState(i, D3DTSS_TEXCOORDINDEX) == 1 ? 1 : 0;
        Surface* texture = BoundTexture(i);
        if (i > 0 && texture == nullptr && StageSamples(s)) {
            // A later stage that would read a texture it doesn't have is skipped: the current
            // colour passes on (stage 0 reads an unbound texture as opaque white).
            s = StageKey{};
            break;
        }
        s.keyed = State(D3DRENDERSTATE_COLORKEYENABLE) != 0 && texture != nullptr && texture->Root()->HasColorKey();
        // A stage that never reads its texture can't discard by its key, so the flag is dropped to
        // avoid a needless variant.
        if (!StageSamples(s)) {
            s.keyed = 0;
        }
    }
    if (State(D3DRENDERSTATE_ALPHATESTENABLE) != 0 && State(D3DRENDERSTATE_ALPHAFUNC) != D3DCMP_ALWAYS) {
        DWORD func = State(D3DRENDERSTATE_ALPHAFUNC);
        // Just the comparisons from never to greater-or-equal are kept. Always and out-of-range
        // values become 0, the same as no alpha test.
        key.alphaFunc = static_cast<std::uint8_t>(func >= D3DCMP_NEVER && func < D3DCMP_ALWAYS ? func : 0);
    }
    key.fog = State(D3DRENDERSTATE_FOGENABLE) != 0 ? 1 : 0;
    return key;
}

// Compiles on first use and caches the result. A failure returns null and isn't cached, so the
// next batch with that key tries again.
const GlDevice::Program* GlDevice::ProgramFor(const ProgramKey& key) {
    auto it = m_programs.find(key);
    if (it != m_programs.end()) {
        return &it->second;
    }
    const GlApi& gl = m_gl->Api();
    Program program;
    program.id = m_gl->BuildProgram(DrawVertexShader(), DrawFragmentShader(key).c_str());
    if (program.id == 0) {
        return nullptr;
    }
    program.scale = gl.GetUniformLocation(program.id, "uScale");
    program.fogColor = gl.GetUniformLocation(program.id, "uFogColor");
    program.alphaRef = gl.GetUniformLocation(program.id, "uAlphaRef");
    // glUniform calls act on the program in use, so it must be selected first. A location of -1,
    // for a uniform the shader lacks, is silently ignored.
    gl.UseProgram(program.id);
    gl.Uniform1i(gl.GetUniformLocation(program.id, "uTex0"), 0);
    gl.Uniform1i(gl.GetUniformLocation(program.id, "uTex1"), 1);
    if (key.batched) {
        program.keyedUnits = gl.GetUniformLocation(program.id, "uKeyedUnits");
        for (int unit = 0; unit < kBatchedTextureUnits; ++unit) {
            // Array elements are looked up by full name, such as "uUnits[3]", and each is tied to
            // the unit of the same number.
            const std::string name = "uUnits[" + std::to_string(unit) + "]";
            gl.Uniform1i(gl.GetUniformLocation(program.id, name.c_str()), unit);
        }
    }
    ++m_stats.programs;
    return &m_programs.emplace(key, program).first->second;
}

SamplerKey GlDevice::StageSampler(DWORD stage) const {
    SamplerKey sampler;
    sampler.addressU = static_cast<std::uint8_t>(StageState(stage, D3DTSS_ADDRESSU));
    sampler.addressV = static_cast<std::uint8_t>(StageState(stage, D3DTSS_ADDRESSV));
    sampler.magFilter = static_cast<std::uint8_t>(StageState(stage, D3DTSS_MAGFILTER));
    sampler.minFilter = static_cast<std::uint8_t>(StageState(stage, D3DTSS_MINFILTER));
    sampler.mipFilter = static_cast<std::uint8_t>(StageState(stage, D3DTSS_MIPFILTER));
    sampler.border = StageState(stage, D3DTSS_BORDERCOLOR);
    return sampler;
}

void GlDevice::BindStage(int stage, const StageKey& key) {
    const GlApi& gl = m_gl->Api();
    gl.ActiveTexture(GL_TEXTURE0 + stage);
    Surface* texture = BoundTexture(static_cast<DWORD>(stage));
    GLuint name = texture != nullptr ? texture->Root()->PrepareTexture(key.keyed != 0) : 0;
    // Selected again because PrepareTexture may have switched the active unit while uploading.
    gl.ActiveTexture(GL_TEXTURE0 + stage);
    gl.BindTexture(GL_TEXTURE_2D, name != 0 ? name : m_gl->WhiteTexture());
    gl.BindSampler(static_cast<GLuint>(stage), m_gl->Sampler(StageSampler(static_cast<DWORD>(stage))));
}

// Binds the batch's textures to their units, all sampled as the first stage says; the
// key's first stage is keyed when any unit is, and the mask names those units.
void GlDevice::BindBatchedUnits(ProgramKey& key, GLint* keyedUnits) {
    GLuint names[kBatchedTextureUnits] = {};
    *keyedUnits = 0;
    for (std::size_t unit = 0; unit < m_batchedTextures.size(); ++unit) {
        const BatchedTexture& batched = m_batchedTextures[unit];
        if (batched.texture != nullptr) {
            names[unit] = batched.texture->Root()->PrepareTexture(batched.keyed);
        }
        if (batched.keyed) {
            *keyedUnits |= 1 << unit;
        }
    }
    key.batched = 1;
    if (key.stages[0].colorOp != 0) {
        key.stages[0].keyed = *keyedUnits != 0 ? 1 : 0;
    }
    const GlApi& gl = m_gl->Api();
    const GLuint sampler = m_gl->Sampler(StageSampler(0));
    // Covers all units, not just those taken, because the program's sampler array refers to every
    // one; the spare ones read white.
    for (int unit = 0; unit < kBatchedTextureUnits; ++unit) {
        gl.ActiveTexture(GL_TEXTURE0 + unit);
        gl.BindTexture(GL_TEXTURE_2D, names[unit] != 0 ? names[unit] : m_gl->WhiteTexture());
        gl.BindSampler(static_cast<GLuint>(unit), sampler);
    }
}

void GlDevice::Flush() {
    if (m_indices.empty()) {
        return;
    }
    // The batch is emptied on every way out; the storage stays for the next one.
    struct Reset {
        GlDevice* device;
        ~Reset() {
            device->m_vertices.clear();
            device->m_indices.clear();
            device->ReleaseBatchedTextures();
        }
    } reset{this};

    if (!m_gl->Begin()) {
        return;
    }
    const GlApi& gl = m_gl->Api();
    ProgramKey key = CurrentKey();
    GLint keyedUnits = 0;
    // Textures first: preparing them may fetch or upload pixels through other bindings.
    if (!m_batchedTextures.empty()) {
        BindBatchedUnits(key, &keyedUnits);
    } else {
        for (int stage = 0; stage < 2; ++stage) {
            BindStage(stage, key.stages[stage]);
        }
    }
    const Program* program = ProgramFor(key);
    Surface* target = Target();
    GLuint framebuffer = target->PrepareTarget();
    if (program == nullptr || framebuffer == 0) {
        return;
    }
    // Bound only now, since preparing textures and the target may have bound other framebuffers.
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GLsizei width = static_cast<GLsizei>(target->Width());
    GLsizei height = static_cast<GLsizei>(target->Height());
    // Vertices arrive in pixels of the whole target, so the GL viewport covers all of it and the
    // Direct3D viewport acts as a clip through the scissor. Its y needs no flip because rows are
    // top-down.
    gl.Viewport(0, 0, width, height);
    const D3DVIEWPORT7& vp = Viewport();
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(static_cast<GLint>(vp.dwX), static_cast<GLint>(vp.dwY), static_cast<GLsizei>(vp.dwWidth),
               static_cast<GLsizei>(vp.dwHeight));
    // Targets without alpha keep reading alpha 1.
    bool targetAlpha = InfoOf(target->Layout()).alphaMask != 0;
    // DoClear stores alpha 1 in such targets, and masking alpha here keeps draws from changing it.
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, targetAlpha ? GL_TRUE : GL_FALSE);

    bool depth = State(D3DRENDERSTATE_ZENABLE) != D3DZB_FALSE && target->ZBuffer() != nullptr;
    if (depth) {
        gl.Enable(GL_DEPTH_TEST);
        gl.DepthFunc(CompareFunc(State(D3DRENDERSTATE_ZFUNC)));
        gl.DepthMask(State(D3DRENDERSTATE_ZWRITEENABLE) != 0 ? GL_TRUE : GL_FALSE);
    } else {
        // With the depth test off OpenGL writes no depth either, so the depth mask needs no
        // setting.
        gl.Disable(GL_DEPTH_TEST);
    }
    if (State(D3DRENDERSTATE_ALPHABLENDENABLE) != 0) {
        DWORD source = State(D3DRENDERSTATE_SRCBLEND);
        // Unknown factors fall back to one and zero, which replaces the destination as if blending
        // were off.
        GLenum src = BlendFactor(source, GL_ONE);
        GLenum dst = BlendFactor(State(D3DRENDERSTATE_DESTBLEND), GL_ZERO);
        if (source == D3DBLEND_BOTHSRCALPHA) {
            src = GL_SRC_ALPHA;
            dst = GL_ONE_MINUS_SRC_ALPHA;
        } else if (source == D3DBLEND_BOTHINVSRCALPHA) {
            src = GL_ONE_MINUS_SRC_ALPHA;
            dst = GL_SRC_ALPHA;
        }
        gl.Enable(GL_BLEND);
        gl.BlendFunc(src, dst);
    } else {
        gl.Disable(GL_BLEND);
    }
    // Rows are stored top-down, so a triangle that is clockwise on screen is
    // counter-clockwise to OpenGL.
    switch (State(D3DRENDERSTATE_CULLMODE)) {
    case D3DCULL_CW:
        gl.Enable(GL_CULL_FACE);
        // Setup declares counter-clockwise as the front, so culling clockwise triangles means
        // culling GL's front faces.
        gl.CullFace(GL_FRONT);
        break;
    case D3DCULL_CCW:
        gl.Enable(GL_CULL_FACE);
        gl.CullFace(GL_BACK);
        break;
    default: gl.Disable(GL_CULL_FACE); break;
    }

    gl.UseProgram(program->id);
    // Pixels times this scale span 0 to 2 across the target; for 640 x 480 it is 0.003125 and
    // about 0.004167.
    gl.Uniform2f(program->scale, 2.0f / static_cast<float>(width), 2.0f / static_cast<float>(height));
    DWORD fog = State(D3DRENDERSTATE_FOGCOLOR);
    gl.Uniform4f(program->fogColor, ((fog >> 16) & 0xFF) / 255.0f, ((fog >> 8) & 0xFF) / 255.0f, (fog & 0xFF) / 255.0f,
                 (fog >> 24) / 255.0f);
    // Passed on the 0 to 255 scale, not as a fraction.
    gl.Uniform1f(program->alphaRef, static_cast<float>(State(D3DRENDERSTATE_ALPHAREF) & 0xFF));
    if (program->keyedUnits >= 0) {
        gl.Uniform1i(program->keyedUnits, keyedUnits);
    }

    // The vertex array must be bound before the index data is uploaded, since the element buffer
    // is reached through it.
    gl.BindVertexArray(m_gl->StreamVao());
    gl.BindBuffer(GL_ARRAY_BUFFER, m_gl->StreamVertexBuffer());
    GLsizeiptr vertexBytes = static_cast<GLsizeiptr>(m_vertices.size() * sizeof(GlVertex));
    GLsizeiptr indexBytes = static_cast<GLsizeiptr>(m_indices.size() * sizeof(std::uint32_t));
    m_gl->StreamData(GL_ARRAY_BUFFER, vertexBytes, m_vertices.data());
    m_gl->StreamData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, m_indices.data());
    gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_indices.size()), GL_UNSIGNED_INT, nullptr);
    // The vertex arrays and the scissor stay set for the next batch, so that the driver
    // need not take them up again; every other drawing path sets both itself.
    ++m_stats.glDraws;
    target->MarkGpuWritten();
    // Drawing to the primary surface has to become visible without a flip, so each batch on it is
    // shown at once.
    if (target->IsPrimary()) {
        Owner()->ShowPrimary(target);
    }
}

// Copies the input into the batch, so the caller's arrays may be reused on return. Everything
// becomes an indexed triangle list, which lets lists and strips share one draw call.
HRESULT GlDevice::DoDraw(D3DPRIMITIVETYPE type, DWORD fvf, const std::uint8_t* vertices, DWORD vertexCount,
                         const WORD* indices, DWORD indexCount) {
    DWORD count = indices != nullptr ? indexCount : vertexCount;
    // Fewer than three corners make no triangle; returning here also keeps count - 2 below from
    // wrapping around.
    if (count < 3) {
        return D3D_OK;
    }
    // With 1,048,000 vertices waiting, 1,000 more would pass 1,048,576, so the batch goes out
    // first. A single draw above the limit is still taken whole.
    if (m_vertices.size() + vertexCount > kMaxBatchVertices) {
        Flush();
    }
    // A batch that takes textures per triangle holds at least one; every draw of it names its unit.
    std::uint32_t unit = 0;
    // The choice is made by the first draw of a batch and holds for the rest: later draws only
    // check whether it already has textures.
    if (m_indices.empty() ? CanBatchTextures() : !m_batchedTextures.empty()) {
        int found = BatchedUnitFor(BoundTexture(0));
        if (found < 0) {
            Flush(); // every unit taken: the same state starts the next batch
            found = BatchedUnitFor(BoundTexture(0));
        }
        unit = static_cast<std::uint32_t>(found);
    }
    // Must be read after the flushes above, which reset the vertex count to 0.
    const std::uint32_t base = static_cast<std::uint32_t>(m_vertices.size());
    const bool two = fvf == D3DFVF_TLVERTEX2;
    const std::size_t stride = TlVertexStride(fvf);
    GlVertex* out = m_vertices.Append(vertexCount);
    for (DWORD i = 0; i < vertexCount; ++i) {
        const std::uint8_t* in = vertices + i * stride;
        // The first 32 bytes of an input vertex have the same layout as the start of GlVertex.
        // With the second coordinates and the slot, all 44 bytes are written.
        std::memcpy(out + i, in, 32);
        if (two) {
            std::memcpy(&out[i].u1, in + 32, 8);
        } else {
            // With one coordinate set in the input, the second repeats it, so a stage that selects
            // set 1 still reads meaningful values.
            out[i].u1 = out[i].u0;
            out[i].v1 = out[i].v0;
        }
        out[i].slot = unit;
    }
    // Input indices count from this draw's first vertex: with 100 vertices already in the batch,
    // index 5 becomes 105. The 32-bit result lets a batch outgrow the 16-bit input range.
    auto index = [&](DWORD i) { return base + (indices != nullptr ? indices[i] : i); };
    const bool list = type == D3DPT_TRIANGLELIST;
    // Seven corners give two triangles as a list, dropping the leftover one, and five as a strip.
    // Any type other than a list is read as a strip.
    const std::size_t triangles = list ? count / 3 : count - 2;
    std::uint32_t* at = m_indices.Append(triangles * 3);
    for (std::size_t t = 0; t < triangles; ++t, at += 3) {
        const DWORD i = static_cast<DWORD>(list ? t * 3 : t);
        // Every other triangle of a strip is wound the other way; swap two corners to keep facing.
        const bool swap = !list && t % 2 == 1;
        // A strip's triangles come out as 0, 1, 2, then 2, 1, 3, then 2, 3, 4.
        at[0] = index(swap ? i + 1 : i);
        at[1] = index(swap ? i : i + 1);
        at[2] = index(i + 2);
    }
    return D3D_OK;
}

HRESULT GlDevice::DoClear(DWORD count, const D3DRECT* rects, DWORD flags, DWORD color, float z, DWORD stencil) {
    if (!m_gl->Begin()) {
        return DDERR_GENERIC;
    }
    Surface* target = Target();
    Owner()->BeforeSurfaceAccess(target);
    GLuint framebuffer = target->PrepareTarget();
    if (framebuffer == 0) {
        return DDERR_GENERIC;
    }
    const GlApi& gl = m_gl->Api();
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        mask |= GL_COLOR_BUFFER_BIT;
        bool targetAlpha = InfoOf(target->Layout()).alphaMask != 0;
        // glClear obeys the colour mask, and the last batch may have left alpha masked off.
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.ClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
                      targetAlpha ? (color >> 24) / 255.0f : 1.0f);
    }
    // Depth and stencil flags are ignored when the target has no z-buffer; if nothing else was
    // asked for, the call succeeds without clearing.
    if (target->ZBuffer() != nullptr) {
        if (flags & D3DCLEAR_ZBUFFER) {
            mask |= GL_DEPTH_BUFFER_BIT;
            // Depth clears obey the depth mask, which a batch without z-writes leaves off.
            gl.DepthMask(GL_TRUE);
            gl.ClearDepth(std::clamp(z, 0.0f, 1.0f));
        }
        if (flags & D3DCLEAR_STENCIL) {
            mask |= GL_STENCIL_BUFFER_BIT;
            gl.ClearStencil(static_cast<GLint>(stencil));
        }
    }
    if (mask == 0) {
        return D3D_OK;
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.Enable(GL_SCISSOR_TEST);
    const D3DVIEWPORT7& vp = Viewport();
    RECT view = {static_cast<LONG>(vp.dwX), static_cast<LONG>(vp.dwY), static_cast<LONG>(vp.dwX + vp.dwWidth),
                 static_cast<LONG>(vp.dwY + vp.dwHeight)};
    // glClear has no rectangle of its own, so the scissor confines it. In a 640 x 480 view, a
    // rectangle from (600, 400) to (700, 500) is cut to 40 x 80 pixels; one wholly outside is
    // skipped, as a negative size would be a GL error.
    auto clearRect = [&](LONG x1, LONG y1, LONG x2, LONG y2) {
        x1 = std::max(x1, view.left);
        y1 = std::max(y1, view.top);
        x2 = std::min(x2, view.right);
        y2 = std::min(y2, view.bottom);
        if (x2 > x1 && y2 > y1) {
            gl.Scissor(x1, y1, x2 - x1, y2 - y1);
            gl.Clear(mask);
        }
    };
    // No rectangles means the whole viewport, not nothing.
    if (count == 0) {
        clearRect(view.left, view.top, view.right, view.bottom);
    }
    for (DWORD i = 0; i < count; ++i) {
        clearRect(rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);
    }
    gl.Disable(GL_SCISSOR_TEST);
    // Clearing just depth or stencil leaves the picture as it was, so the target is neither marked
    // nor shown.
    if (mask & GL_COLOR_BUFFER_BIT) {
        target->MarkGpuWritten();
        if (target->IsPrimary()) {
            Owner()->ShowPrimary(target);
        }
    }
    return D3D_OK;
}

} // namespace platform::d3d
