// What the login servers' answer codes show: message-text ids by code, as data.
#pragma once

#include <cstddef>
#include <cstdint>

struct SCodeText {
    std::int64_t code;
    int message; // message-text id, or kNoText
};

// A code whose answer shows no box.
constexpr int kNoText = -1;

struct SCodeTable {
    const SCodeText* rows;
    std::size_t count;

    // The message of `code`; `otherwise` when the table has no row for it.
    int Find(std::int64_t code, int otherwise = kNoText) const;
};

// Account server: refusals whose text is a plain message, refusals whose message takes the
// server's text, 0xACA's codes, 0x81's ban codes.
extern const SCodeTable kRefusalTexts;
extern const SCodeTable kRefusalFormatTexts;
extern const SCodeTable kRefusedCodeTexts;
extern const SCodeTable kBanTexts;
// Character server: 0x6C, 0x6E, 0x70, 0x2CA, 0x828, 0x82A.
extern const SCodeTable kCharServerRefusalTexts;
extern const SCodeTable kMakeCharRefusalTexts;
extern const SCodeTable kDeleteCharRefusalTexts;
extern const SCodeTable kCharServerNoticeTexts;
extern const SCodeTable kDeleteReserveTexts;
extern const SCodeTable kDeleteAnswerTexts;
