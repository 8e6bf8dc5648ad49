// A device that draws nothing and logs every call, for tests of call order.
#pragma once

#include <vector>

#include "platform/d3d/device_base.h"

namespace platform::d3d {

// Keeps the calls that reach Record in order of arrival, while the clear and draw hooks do nothing
// and answer D3D_OK, so a test goes on as if drawing had worked. Calls lends the live list: later
// calls grow it and ClearCalls empties it.
class RecordingDevice final : public DeviceBase {
public:
    RecordingDevice(DirectDrawObject* owner, Surface* target, const GUID& guid) : DeviceBase(owner, target, guid) {}

    const std::vector<RecordedCall>* Calls() const override { return &m_calls; }
    void ClearCalls() override { m_calls.clear(); }

protected:
    ~RecordingDevice() override = default;
    void Record(RecordedCall call) override { m_calls.push_back(std::move(call)); }
    HRESULT DoClear(DWORD, const D3DRECT*, DWORD, DWORD, float, DWORD) override { return D3D_OK; }
    HRESULT DoDraw(D3DPRIMITIVETYPE, DWORD, const std::uint8_t*, DWORD, const WORD*, DWORD) override { return D3D_OK; }

private:
    std::vector<RecordedCall> m_calls;
};

} // namespace platform::d3d
