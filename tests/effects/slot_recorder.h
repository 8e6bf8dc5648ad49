// Named dispatch slots replaced by recorders for a test's life: each call of a recorded
// slot appends "name(arg,arg)" to the recorded calls, space-separated.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "effects/skill/effect_dispatch.h"

namespace fxtest {

// Swaps entries of the effect dispatch table for logging functions and puts the old ones back on
// destruction. A plain function pointer carries no state, so each recorder has its place in the
// name list compiled in as a template argument. The name list and the call log are shared statics
// which the constructor resets, so only one recording should be alive at a time.
constexpr std::size_t kMaxRecordedSlots = 64;

inline std::vector<std::string>& RecordedSlotNames() {
    static std::vector<std::string> names;
    return names;
}

inline std::string& RecordedCalls() {
    static std::string calls;
    return calls;
}

template <std::size_t I> bool RecordSlotCall(CTesEffect&, const EffectCall& call) {
    std::string args;
    for (const std::string& arg : call.args) {
        args += (args.empty() ? "" : ",") + arg;
    }
    std::string& calls = RecordedCalls();
    calls += (calls.empty() ? "" : " ") + RecordedSlotNames()[I] + "(" + args + ")";
    return true;
}

template <std::size_t... I> std::vector<EffectSlotFn> SlotRecorders(std::index_sequence<I...>) {
    return {&RecordSlotCall<I>...};
}

class SlotRecording {
public:
    template <std::size_t N> explicit SlotRecording(const char* const (&names)[N]) {
        static_assert(N <= kMaxRecordedSlots);
        // All 64 recorders are built whatever N is; the assert above keeps recorders[i] in range
        // for each name.
        const std::vector<EffectSlotFn> recorders = SlotRecorders(std::make_index_sequence<kMaxRecordedSlots>());
        // The names go in before the first swap, because a recorder indexes this list when it is
        // called.
        RecordedSlotNames().assign(std::begin(names), std::end(names));
        RecordedCalls().clear();
        for (std::size_t i = 0; i < N; ++i) {
            const int slot = fx::FindEffectSlot(names[i]);
            EXPECT_GE(slot, 0) << names[i];
            m_previous.emplace_back(slot, fx::ReplaceEffectSlot(slot, recorders[i]));
        }
    }
    ~SlotRecording() {
        for (const auto& [slot, fn] : m_previous) {
            fx::ReplaceEffectSlot(slot, fn);
        }
    }
    SlotRecording(const SlotRecording&) = delete;
    SlotRecording& operator=(const SlotRecording&) = delete;

private:
    std::vector<std::pair<int, EffectSlotFn>> m_previous;
};

} // namespace fxtest
