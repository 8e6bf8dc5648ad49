// The Direct3D device on OpenGL. Draws are collected while the state stays the
// same and go to OpenGL as one indexed draw from a streaming vertex buffer when the
// state changes, the scene ends, or a surface the draws use is touched.
#pragma once

#include <unordered_map>
#include <vector>

#include "platform/d3d/append_buffer.h"
#include "platform/d3d/device_base.h"
#include "platform/d3d/gl_api.h"
#include "platform/d3d/gl_context.h"
#include "platform/d3d/gl_programs.h"
#include "platform/d3d/gl_vertex.h"

namespace platform::d3d {

class GlDevice final : public DeviceBase {
public:
    GlDevice(DirectDrawObject* owner, Surface* target, const GUID& guid);

    void OnSurfaceAccess(Surface* surface) override;

protected:
    ~GlDevice() override;
    void BeforeStateChange() override { Flush(); }
    void BeforeTextureChange(DWORD stage) override;
    HRESULT DoClear(DWORD count, const D3DRECT* rects, DWORD flags, DWORD color, float z, DWORD stencil) override;
    HRESULT DoDraw(D3DPRIMITIVETYPE type, DWORD fvf, const std::uint8_t* vertices, DWORD vertexCount,
                   const WORD* indices, DWORD indexCount) override;
    DWORD MaxTextureSize() const override;

private:
    struct Program {
        GLuint id = 0;
        GLint scale = -1;
        GLint fogColor = -1;
        GLint alphaRef = -1;
        GLint keyedUnits = -1;
    };
    // A texture of the first stage in a batch that picks it per triangle.
    struct BatchedTexture {
        Surface* texture = nullptr; // held until the batch is drawn
        bool keyed = false;
    };

    void Flush();
    ProgramKey CurrentKey() const;
    const Program* ProgramFor(const ProgramKey& key);
    SamplerKey StageSampler(DWORD stage) const;
    void BindStage(int stage, const StageKey& key);
    bool CanBatchTextures() const;
    int BatchedUnitFor(Surface* texture);
    void BindBatchedUnits(ProgramKey& key, GLint* keyedUnits);
    void ReleaseBatchedTextures();
    bool UsesSurface(Surface* root) const;

    GlContext* m_gl;
    AppendBuffer<GlVertex> m_vertices;
    AppendBuffer<std::uint32_t> m_indices;
    // The pending batch's textures of the first stage, one per unit; empty unless the batch
    // takes that texture per triangle.
    std::vector<BatchedTexture> m_batchedTextures;
    std::unordered_map<ProgramKey, Program, ProgramKeyHash> m_programs;
};

} // namespace platform::d3d
