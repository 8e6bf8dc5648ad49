// Where the status-icon timer reads the player's status icons: each entry's status id and
// its end time in client-clock ms (999999 or 0: no end). The game state's status list
// serves by default; a source set here replaces it (null restores the default).
#pragma once

#include <cstdint>

struct StatusIconTime {
    std::int32_t statusId;
    std::uint32_t endTime;
};

class IStatusIconSource {
public:
    virtual ~IStatusIconSource() = default;
    virtual int Count() const = 0;
    virtual StatusIconTime At(int index) const = 0;
};

// End times that mean "no end".
constexpr std::uint32_t kStatusEndless = 999999;
constexpr std::uint32_t kStatusNoEnd = 0;

const IStatusIconSource& StatusIcons();
void SetStatusIconSource(const IStatusIconSource* source);
