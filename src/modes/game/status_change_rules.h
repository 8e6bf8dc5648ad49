// What the status routine does for a status id when it starts or ends: show a message,
// run the status's own action, stay silent, or (unlisted) only refresh the player's status
// effect. The oldest status-icon notice treats a number of statuses otherwise.
#pragma once

#include <cstdint>

enum class EStatusRule : std::uint8_t { Unlisted, Message, Silent, Special };

// The form a change came in: through the status routine, or from the oldest status-icon
// notice.
enum class EStatusForm : std::uint8_t { Routine, Icon };

struct SStatusRule {
    EStatusRule kind = EStatusRule::Unlisted;
    int messageId = 0; // Message rules only
};

// The started and ended rules of a status.
SStatusRule GetStartedStatusRule(int statusId, EStatusForm form);
SStatusRule GetEndedStatusRule(int statusId, EStatusForm form);

// The sub-kind a player's status entry keeps: value 1 for statuses 339, 895 and 1152,
// value 1 AND 3 for 363 to 367, else 0.
int GetStatusSubKind(int statusId, int value1);
