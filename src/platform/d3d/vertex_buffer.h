// A vertex buffer of pre-transformed vertices, kept in memory; the devices draw
// straight from it.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/d3d/d3d_interfaces.h"

namespace platform::d3d {

class DirectDrawObject;

// Bytes per pre-transformed vertex: position and rhw, two colours, then 8 bytes per
// texture-coordinate pair.
constexpr DWORD TlVertexStride(DWORD fvf) { return fvf == D3DFVF_TLVERTEX2 ? 40 : 32; }

class VertexBuffer final : public IDirect3DVertexBuffer7 {
public:
    VertexBuffer(DirectDrawObject* owner, const D3DVERTEXBUFFERDESC& desc, DWORD stride);

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT Lock(DWORD flags, void** data, DWORD* size) override;
    HRESULT Unlock() override;
    HRESULT GetVertexBufferDesc(D3DVERTEXBUFFERDESC* desc) override;

    DWORD Format() const { return m_desc.dwFVF; }
    DWORD Count() const { return m_desc.dwNumVertices; }
    DWORD Stride() const { return m_stride; }
    const std::uint8_t* Data() const { return m_data.data(); }

private:
    ~VertexBuffer() override;

    DirectDrawObject* m_owner;
    std::atomic<ULONG> m_refs{1};
    D3DVERTEXBUFFERDESC m_desc;
    DWORD m_stride;
    std::vector<std::uint8_t> m_data;
    bool m_locked = false;
};

VertexBuffer* AsVertexBuffer(IDirect3DVertexBuffer7* buffer);

} // namespace platform::d3d
