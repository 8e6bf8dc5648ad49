// The facts of one monster as a monster-information packet delivers them: name, size,
// level, HP, race, element, the nine element resistances and the monster's picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/framework/ui_frame_wnd.h"

// The monster-information record, read field by field from the packet.
struct SMonsterInfo {
    // The packet's length; the record is its first bytes.
    static constexpr std::size_t kPacketLength = 29;
    static constexpr int kResistances = 9;

    std::uint16_t packetId = 0;
    std::uint16_t job = 0;
    std::int16_t level = 0;
    std::int16_t size = 0;
    std::int32_t hp = 0;
    std::int16_t value270 = 0;
    std::int16_t race = 0;
    std::int16_t value412 = 0;
    std::int16_t element = 0;
    std::uint8_t resistances[kResistances] = {};

    // False (the record unchanged) for fewer bytes than the packet has.
    bool Read(const std::uint8_t* bytes, std::size_t size);
};

class UIMonsterInfoWnd : public UIFrameWnd {
public:
    UIMonsterInfoWnd() = default;
    ~UIMonsterInfoWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // UIM_MONSTERINFO: a = the packet, b = its length.
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    const SMonsterInfo& GetInfo() const { return m_info; }
    // Message 443-445 for sizes 0-2, "Unknown" ... "Dragon" for races 0-9; empty otherwise.
    static const char* SizeText(int size);
    static const char* RaceText(int race);

private:
    SMonsterInfo m_info;
};
