// Messages the server names by their id: only ids of the message table are shown, texts are
// formatted with typed arguments (never as a printf format over raw values), and a line is
// cut to its buffer's size without splitting a double-byte character.
//
//     const std::string line = FormatServerMessage(packet.U32(4), {name}, 255);
//     if (!line.empty()) { ... add the chat line ... }
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/msg_format.h"

constexpr std::uint32_t kLastServerMessageId = 3885;

// True for an id of the message table (0 to 3885); any other id shows nothing.
bool IsServerMessageId(std::uint32_t id);

// The text of a message id, cut to `maxBytes`; empty for an id that is no message.
std::string ServerMessageText(std::uint32_t id, std::size_t maxBytes = std::string::npos);

// The message's text used as the format for `args`, cut to `maxBytes`; empty for an id
// that is no message.
std::string FormatServerMessage(std::uint32_t id, std::initializer_list<MsgArg> args,
                                std::size_t maxBytes = std::string::npos);

// A line cut to at most `maxBytes` bytes on a whole character of the service code page.
std::string CutLine(std::string_view text, std::size_t maxBytes);
