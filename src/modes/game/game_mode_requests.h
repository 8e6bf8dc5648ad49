// What the game mode's request cases share: building a request, sending it with the
// length the packet table gives its id (or the length it computed), and the chat lines
// that refuse a request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/io/byte_writer.h"
#include "platform/win32/win_types.h"

namespace gamereq {

// The longest variable-length request the mode sends; a longer list goes nowhere.
constexpr std::size_t kMaxListRequest = 2048;
constexpr DWORD kRefusalColor = 0xFF;

// A request that begins with its id.
CByteWriter Request(std::uint16_t id);
// The bytes, zero-padded to `length`, go to the connection.
void SendBytes(std::string bytes, int length);
// A fixed-length request goes with the length the packet table gives its id.
void SendFixed(const CByteWriter& w);
// A variable-length request: its length goes into bytes 2 and 3. Nothing is sent when it
// is longer than kMaxListRequest (false).
bool SendList(CByteWriter& w);
// A text field of `size` bytes: at most size - 1 bytes of the text, cut where no
// character of the service code page is split, then zeros to the end of the field.
void TextField(CByteWriter& w, const char* text, std::size_t size);

// A name field of `size` bytes: the name and its terminator when it fits in size - 1
// bytes, else nothing is written (false); the rest of the field is zero.
bool NameField(CByteWriter& w, const char* name, std::size_t size);
// Manner points (0x149): the player's manners and the chat penalty share it.
void SendManner(std::uint32_t targetId, std::uint8_t kind, std::uint16_t amount);
// A request of the id with one 32-bit value.
void SendU32(std::uint16_t id, std::uint32_t value);
// A request of the id alone.
void SendIdOnly(std::uint16_t id);
// A message box with the message-table text and an OK button.
void ShowBox(int msgId);

// A chat line with the message-table text; `showChat` first shows the chat window.
void ChatLine(int msgId, DWORD colour, int kind = 0, bool showChat = false);
// A chat line with a text of its own.
void ChatText(const std::string& text, DWORD colour);
// Whether the window of the id exists.
bool HasWindow(int windowId);

} // namespace gamereq
