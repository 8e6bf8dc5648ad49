/*
 * Creates and releases the vertex buffer. Create drops the old buffer first and records capacity
 * and stride even when it then fails, so success shows in its return value or a non-null
 * GetBuffer.
 */
#include "graphics/device_vertex_buffer.h"

#include "graphics/3d_device.h"

bool CDeviceVertexBuffer::Create(DWORD vertexFormat, int vertexCount, int stride) {
    Release();
    m_capacity = vertexCount;
    m_stride = stride;
    m_used = 0;
    IDirect3D7* direct3d = g_3dDevice.GetDirect3D();
    if (direct3d == nullptr || vertexCount <= 0) {
        return false;
    }
    D3DVERTEXBUFFERDESC desc = {16, D3DVBCAPS_WRITEONLY, vertexFormat, static_cast<DWORD>(vertexCount)};
    return SUCCEEDED(direct3d->CreateVertexBuffer(&desc, &m_buffer, 0));
}

void CDeviceVertexBuffer::Release() {
    if (m_buffer != nullptr) {
        m_buffer->Unlock();
        m_buffer->Release();
        m_buffer = nullptr;
    }
}
