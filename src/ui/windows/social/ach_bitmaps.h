// The achievement windows' pictures: "achievement_re\" names in the interface folder.
#pragma once

#include <string>

#include "locale/ui_path.h"
#include "ui/controls/control_helpers.h"

inline std::string AchBitmapName(const std::string& name) { return std::string(kUIFolder) + "achievement_re\\" + name; }

inline CBitmapRes* AchBitmap(const std::string& name) { return LoadUIBitmap(AchBitmapName(name)); }

// Messages the achievement windows send each other.
enum {
    UIM_SELCHANGED = 135,
    UIM_LINECLICK = 145,
};

// Commands of the achievement windows' buttons.
enum {
    CMD_ACH_FILTER = 204,
    CMD_ACH_RECEIVE = 463,
    CMD_ACHTRACE_TOGGLE = 467,
    CMD_ACHTRACE_OPEN = 468,
};
