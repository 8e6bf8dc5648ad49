// Chat lines, message boxes and actor look-ups the social handlers share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "foundation/msg_format.h"
#include "platform/win32/win_types.h"

class CGameMode;
class CGameActor;

namespace social {

// Lines formatted with a name are held to this many bytes unless a handler says otherwise.
constexpr std::size_t kLineBytes = 255;

void ShowChat();
// A chat-window line with no speaker.
void ChatLine(const std::string& text, DWORD colour, int kind = 0);
// The text of a message as a chat line.
void MessageLine(int messageId, DWORD colour, int kind = 0);
// The text of a message, cut on a whole character.
std::string ServerMessageTextOf(int messageId, std::size_t maxBytes = std::string::npos);
// A message used as the format of its arguments, cut on a whole character.
std::string Formatted(int messageId, std::initializer_list<MsgArg> args, std::size_t maxBytes = kLineBytes);
// A modal message box of a message, the way the social notices show them.
void MessageBox(int messageId);

// The player for the player's own id, else the actor in view; null when neither.
CGameActor* FindActorOrPlayer(CGameMode& mode, std::uint32_t id);
// Only the actors in view (never the player).
CGameActor* FindListedActor(CGameMode& mode, std::uint32_t id);
bool IsOwnAccount(std::uint32_t id);

} // namespace social
