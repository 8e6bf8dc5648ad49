/*
 * Holds vertices in plain process memory behind a reference-counted object. The constructor sizes
 * the storage once from vertex count and stride, Lock hands out its address, and Unlock only ends
 * the locked state. The object deletes itself when its last reference goes.
 */
#include "platform/d3d/vertex_buffer.h"

#include "platform/d3d/dd_object.h"

namespace platform::d3d {

VertexBuffer::VertexBuffer(DirectDrawObject* owner, const D3DVERTEXBUFFERDESC& desc, DWORD stride)
    : m_owner(owner), m_desc(desc), m_stride(stride), m_data(static_cast<std::size_t>(desc.dwNumVertices) * stride) {
    // Keeps the DirectDraw object alive as long as the buffer; the destructor gives this reference
    // back.
    static_cast<IDirectDraw7*>(m_owner)->AddRef();
}

VertexBuffer::~VertexBuffer() { static_cast<IDirectDraw7*>(m_owner)->Release(); }

ULONG VertexBuffer::AddRef() { return ++m_refs; }

ULONG VertexBuffer::Release() {
    // The count is copied first, since m_refs is gone once the object has deleted itself.
    ULONG refs = --m_refs;
    if (refs == 0) {
        delete this;
    }
    return refs;
}

HRESULT VertexBuffer::Lock(DWORD flags, void** data, DWORD* size) {
    (void)flags;
    // Locking again while locked hands out the same memory; the devices draw from it either way.
    if (data == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    m_locked = true;
    *data = m_data.data();
    if (size != nullptr) {
        *size = static_cast<DWORD>(m_data.size());
    }
    return D3D_OK;
}

HRESULT VertexBuffer::Unlock() {
    if (!m_locked) {
        return DDERR_NOTLOCKED;
    }
    m_locked = false;
    return D3D_OK;
}

HRESULT VertexBuffer::GetVertexBufferDesc(D3DVERTEXBUFFERDESC* desc) {
    if (desc == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *desc = m_desc;
    return D3D_OK;
}

VertexBuffer* AsVertexBuffer(IDirect3DVertexBuffer7* buffer) { return dynamic_cast<VertexBuffer*>(buffer); }

} // namespace platform::d3d
