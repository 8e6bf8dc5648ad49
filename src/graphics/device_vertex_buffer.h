// The holder of one Direct3D vertex buffer that 3D models draw from.
#pragma once

#include "platform/d3d/d3d_interfaces.h"

// Owns one vertex buffer together with the capacity and stride it was requested with. Create
// replaces the buffer and the destructor releases it; copying is disabled because two holders
// would release the same pointer twice.
class CDeviceVertexBuffer {
public:
    CDeviceVertexBuffer() = default;
    ~CDeviceVertexBuffer() { Release(); }
    CDeviceVertexBuffer(const CDeviceVertexBuffer&) = delete;
    CDeviceVertexBuffer& operator=(const CDeviceVertexBuffer&) = delete;

    bool Create(DWORD vertexFormat, int vertexCount, int stride);
    void Release();

    int GetCapacity() const { return m_capacity; }
    int GetStride() const { return m_stride; }
    int GetUsed() const { return m_used; }
    IDirect3DVertexBuffer7* GetBuffer() const { return m_buffer; }

private:
    int m_capacity = 0;
    int m_stride = 0;
    int m_used = 0;
    IDirect3DVertexBuffer7* m_buffer = nullptr;
};
