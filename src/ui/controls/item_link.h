// The item-link code: one concrete item (refine level, cards, random options) written as
// printable text inside chat, whisper, mail and dialog texts, between "<ITEML>" and
// "</ITEML>". Other clients read what this client writes, so writer and reader agree
// character for character. Pure functions; nothing is kept between calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SItemRecord;

// What the reader builds from a code before it fills an item record: 260 numbered
// fields, all 0 but field 6 (-1: no card group). Empty when the code was too short.
struct ItemLinkFieldTable {
    static constexpr int kFieldCount = 260;
    static constexpr int kCardCountField = 6;

    std::vector<std::int32_t> fields;

    bool IsEmpty() const { return fields.empty(); }
    // 0 for a field outside the table.
    std::int32_t Get(int index) const;
};

// At least two digits of "0-9a-zA-Z", the highest first.
std::string EncodeBase62(std::uint32_t value);
// Characters outside the digits count 0 but keep their place; the sum wraps at 32 bits.
std::int32_t DecodeBase62(const std::string& text);

std::string EncodeItemLink(const SItemRecord& item);
void SplitItemLinkFields(const std::string& code, ItemLinkFieldTable& table);
// Fills a cleared record; false when the table is empty, the item is unknown or the
// card count does not fit the table.
bool DecodeItemLink(const ItemLinkFieldTable& table, SItemRecord& item);
// The display name of the item a code names; false when the code does not decode.
bool GetItemLinkName(const std::string& code, std::string& name);
// "<" + the name shortened to half the width in pixels + ">".
std::string MakeItemLinkLabel(const std::string& name, int width);

bool ContainsItemLinkTag(const std::string& text);
bool ContainsNaviLinkTag(const std::string& text);

// The tags around a code.
constexpr char kItemLinkOpen[] = "<ITEML>";
constexpr char kItemLinkClose[] = "</ITEML>";
