#include "graphics/device_vertex_buffer.h"

#include "graphics/3d_device.h"

namespace {

constexpr DWORD kLockFlags = DDLOCK_WRITEONLY | DDLOCK_NOSYSLOCK | DDLOCK_DISCARDCONTENTS;

} // namespace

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

bool CDeviceVertexBuffer::Lock(int vertexCount, void** data) {
    if (m_buffer == nullptr || vertexCount > m_capacity || vertexCount < 0) {
        return false;
    }
    void* start = nullptr;
    if (FAILED(m_buffer->Lock(kLockFlags, &start, nullptr))) {
        return false;
    }
    if (m_used + vertexCount > m_capacity) {
        *data = start;
        m_used = vertexCount;
    } else {
        *data = static_cast<BYTE*>(start) + static_cast<std::ptrdiff_t>(m_stride) * m_used;
        m_used += vertexCount;
    }
    return true;
}

void CDeviceVertexBuffer::Draw(IDirect3DDevice7* device, int vertexCount) {
    if (device == nullptr || m_buffer == nullptr || vertexCount > m_used) {
        return;
    }
    device->DrawPrimitiveVB(D3DPT_TRIANGLELIST, m_buffer, static_cast<DWORD>(m_used - vertexCount),
                            static_cast<DWORD>(vertexCount), 0);
}

void CDeviceVertexBuffer::Release() {
    if (m_buffer != nullptr) {
        m_buffer->Unlock();
        m_buffer->Release();
        m_buffer = nullptr;
    }
}
