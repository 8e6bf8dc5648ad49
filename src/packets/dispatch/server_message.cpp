/*
 * Turns a message id and its arguments into a bounded line of text. The id is tested while still
 * unsigned, before the cast to int, so 0xFFFFFFFF gives an empty string and never reaches the
 * lookup as -1.
 */
#include "packets/dispatch/server_message.h"

#include "locale/msg_str.h"
#include "packets/dispatch/packet_reader.h"

bool IsServerMessageId(std::uint32_t id) { return id <= kLastServerMessageId; }

std::string ServerMessageText(std::uint32_t id, std::size_t maxBytes) {
    if (!IsServerMessageId(id)) {
        return {};
    }
    return CutLine(MsgStr(static_cast<int>(id)), maxBytes);
}

std::string FormatServerMessage(std::uint32_t id, std::initializer_list<MsgArg> args, std::size_t maxBytes) {
    if (!IsServerMessageId(id)) {
        return {};
    }
    return CutLine(FormatMsgText(MsgStr(static_cast<int>(id)), args), maxBytes);
}

std::string CutLine(std::string_view text, std::size_t maxBytes) {
    return std::string(CutOnWholeCharacter(text, maxBytes));
}
