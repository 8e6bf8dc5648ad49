/*
 * Turns an item record into a compact text code and back, and makes the name and label of an item
 * link. EncodeItemLink writes location, equip digit and item id at the front, then fields opened
 * by punctuation marks. Reading takes two steps: SplitItemLinkFields spreads the code over a flat
 * table of numbers, then DecodeItemLink checks that table and fills a record. GetItemLinkName runs
 * both in that order. Writer and readers share one field order, so a change to it has to be made
 * in all of them.
 */
#include "ui/controls/item_link.h"

#include <algorithm>
#include <cstring>

#include "gamedata/item_record.h"
#include "gamedata/item_text_tables.h"
#include "platform/win32/char_step.h"
#include "ui/framework/tag_mgr.h"
#include "ui/framework/ui_window.h"

namespace {

// The field leaders, numbered by their place.
constexpr char kLeaders[] = "!#$%&'()*+,-/";
// These numbers are positions in kLeaders: '%' is 3, '&' is 4 and ')' is 7. Reordering that string
// would move the fields.
constexpr int kRefineField = 3;
constexpr int kLookField = 4;
constexpr int kFirstCardField = 7;
constexpr int kLocationDigits = 5;
constexpr int kMaxCardGroup = 4;
constexpr int kOptionValuesPerOption = 3;
constexpr char kUnknownName[] = "unknown item";

int LeaderNumber(unsigned char c) {
    for (int i = 0; kLeaders[i] != '\0'; ++i) {
        if (static_cast<unsigned char>(kLeaders[i]) == c) {
            return i;
        }
    }
    return -1;
}

// The leaders all lie below '0', so a token character can never be taken for one.
bool IsTokenChar(unsigned char c) { return c >= '0' && c <= 0x7F; }

// Drops a write outside the table, so a code with too many cards or options cannot write past its
// end.
void SetField(ItemLinkFieldTable& table, int index, std::int32_t value) {
    if (index >= 0 && index < ItemLinkFieldTable::kFieldCount) {
        table.fields[static_cast<std::size_t>(index)] = value;
    }
}

// Values separated by any of `separators` from `pos` on, until a byte below '0' that is
// none of them (or the end); `pos` ends at that byte.
std::vector<std::int32_t> ReadGroup(const std::string& code, std::size_t& pos, const char* separators) {
    std::vector<std::int32_t> values;
    std::string token;
    for (; pos < code.size(); ++pos) {
        const auto c = static_cast<unsigned char>(code[pos]);
        if (IsTokenChar(c)) {
            // The test for 0 is needed because strchr would match the separators' terminating
            // null.
            token.push_back(static_cast<char>(c));
        } else if (c != 0 && std::strchr(separators, c) != nullptr) {
            values.push_back(DecodeBase62(token));
            token.clear();
        } else {
            break;
        }
    }
    // The last token has no separator after it. Empty tokens are kept as well, so the values
    // behind them hold their positions.
    values.push_back(DecodeBase62(token));
    return values;
}

// ASCII capitals lowered; the second byte of a double-byte character is left alone.
std::string LowerAscii(const std::string& text) {
    std::string out = text;
    const char* begin = out.c_str();
    const char* end = begin + out.size();
    for (const char* c = begin; c < end;) {
        if (*c >= 'A' && *c <= 'Z') {
            out[static_cast<std::size_t>(c - begin)] = static_cast<char>(*c - 'A' + 'a');
        }
        // In double-byte code pages a second byte can fall in 'A' to 'Z', so the walk goes by
        // character. CharNextExA does not move on from a null, and the c + 1 fallback keeps the
        // loop going there.
        const char* next = CharNextExA(0, c, 0);
        c = next > c ? next : c + 1;
    }
    return out;
}

std::string Base62Of(std::int32_t value) { return EncodeBase62(static_cast<std::uint32_t>(value)); }

} // namespace

std::int32_t ItemLinkFieldTable::Get(int index) const {
    if (index < 0 || index >= static_cast<int>(fields.size())) {
        return 0;
    }
    return fields[static_cast<std::size_t>(index)];
}

std::string EncodeBase62(std::uint32_t value) { return CTagMgr::EncodeBase62(value); }

std::int32_t DecodeBase62(const std::string& text) { return CTagMgr::DecodeBase62(text); }

std::string EncodeItemLink(const SItemRecord& item) {
    std::string code = EncodeBase62(item.location);
    // The splitter takes exactly five characters as the location, so shorter codes get leading
    // zeros. The test also keeps the unsigned subtraction from wrapping.
    if (code.size() <= kLocationDigits) {
        code.insert(0, kLocationDigits - code.size(), '0');
    }
    code += item.IsEquipType() ? "1" : "0";
    code += Base62Of(item.GetItemId());
    // A zero refine is left out; the splitter starts with zeros, so it reads back as 0.
    if (item.refine != 0) {
        code += "%" + Base62Of(item.refine);
    }
    code += "&" + EncodeBase62(item.lookId);
    const bool anyCard = std::any_of(item.cards.begin(), item.cards.end(), [](std::int32_t card) { return card != 0; });
    int cardCount = std::clamp(item.GetSlotCount(), 0, kMaxCardGroup);
    // An item with two slots and no cards writes two zero cards. With no slots, or with a card in
    // any position, all four are written, so a card beyond the slot count is not lost.
    if (cardCount == 0 || anyCard) {
        cardCount = kMaxCardGroup;
    }
    for (int slot = 0; slot < cardCount; ++slot) {
        code += ")" + Base62Of(item.cards[static_cast<std::size_t>(slot)]);
    }
    const int options = std::clamp(item.optionCount, 0, SItemRecord::kMaxOptions);
    for (int k = 0; k < options; ++k) {
        const SItemOption& option = item.options[static_cast<std::size_t>(k)];
        code += "+" + Base62Of(option.id) + "," + Base62Of(option.param) + "-" + Base62Of(option.value);
    }
    return code;
}

void SplitItemLinkFields(const std::string& code, ItemLinkFieldTable& table) {
    // Too short to hold a location: the table is left as it was.
    if (code.size() < kLocationDigits) {
        return;
    }
    table.fields.assign(ItemLinkFieldTable::kFieldCount, 0);
    table.fields[ItemLinkFieldTable::kCardCountField] = -1;
    table.fields[0] = DecodeBase62(code.substr(0, kLocationDigits));
    table.fields[1] = code.size() > kLocationDigits ? DecodeBase62(code.substr(kLocationDigits, 1)) : 0;

    // The item id has no leader of its own, so field starts at 2 and the first token lands there.
    std::string token;
    int field = 2;
    int cardValues = 0;
    bool sawCards = false;
    int optionGroups = 0;
    std::vector<std::int32_t> optionValues;
    std::size_t pos = kLocationDigits + 1;
    // Runs one pass beyond the last character, so that the final token is stored too.
    while (pos <= code.size()) {
        const bool atEnd = pos == code.size();
        const auto c = atEnd ? 0 : static_cast<unsigned char>(code[pos]);
        if (!atEnd && IsTokenChar(c)) {
            token.push_back(static_cast<char>(c));
            ++pos;
            continue;
        }
        const int leader = atEnd ? -1 : LeaderNumber(c);
        if (!atEnd && leader < 0) {
            ++pos; // neither ends nor joins the token
            continue;
        }
        // The token belongs to the leader before it, which field still holds; field changes only
        // after this store.
        if (!token.empty()) {
            SetField(table, field, DecodeBase62(token));
            token.clear();
        }
        if (atEnd) {
            break;
        }
        field = leader;
        ++pos;
        if (c == ')') {
            // ReadGroup takes the whole run of cards and leaves pos at the byte that ended it,
            // which the next pass handles.
            const std::vector<std::int32_t> cards = ReadGroup(code, pos, ")");
            sawCards = true;
            cardValues = static_cast<int>(cards.size());
            SetField(table, ItemLinkFieldTable::kCardCountField, cardValues);
            for (int i = 0; i < cardValues; ++i) {
                SetField(table, kFirstCardField + i, cards[static_cast<std::size_t>(i)]);
            }
        } else if (c == '+') {
            const std::vector<std::int32_t> values = ReadGroup(code, pos, ",-");
            ++optionGroups;
            // Values past the table's end could never be read back.
            const std::size_t room = ItemLinkFieldTable::kFieldCount;
            for (std::int32_t value : values) {
                if (optionValues.size() < room) {
                    optionValues.push_back(value);
                }
            }
        }
    }
    // Options are placed after the loop because their position depends on the number of cards.
    // Four cards fill fields 7 to 10, the option count goes to 12, and the first option's id,
    // param and value to 13, 14 and 15.
    if (optionGroups > 0) {
        const int c = sawCards ? cardValues : 0;
        SetField(table, c + 8, optionGroups);
        for (std::size_t i = 0; i < optionValues.size(); ++i) {
            SetField(table, c + 9 + static_cast<int>(i), optionValues[i]);
        }
    }
}

// Fills the record from a split table. The refusals come before the main fields are written, but
// the extra text is already replaced when an unknown item or a bad card count is refused.
bool DecodeItemLink(const ItemLinkFieldTable& table, SItemRecord& item) {
    if (table.IsEmpty()) {
        return false;
    }
    const std::int32_t itemId = table.Get(2);
    const auto entry = g_itemDescTable.find(itemId);
    const std::string name = entry != g_itemDescTable.end() && entry->second.identifiedDisplayName
                                 ? *entry->second.identifiedDisplayName
                                 : std::string();
    item.SetExtraText(name);
    if (entry == g_itemDescTable.end() || LowerAscii(name).find(kUnknownName) != std::string::npos) {
        return false;
    }
    // A card count the table cannot hold (a hand-made "(" field) leaves no place for
    // the option count: the link is refused.
    const std::int32_t cardCount = table.Get(ItemLinkFieldTable::kCardCountField);
    if (cardCount < -1 || cardCount + 8 >= ItemLinkFieldTable::kFieldCount) {
        return false;
    }
    item.location = static_cast<std::uint32_t>(table.Get(0));
    item.SetItemId(itemId);
    // Without the equip digit the type stays as the caller left it.
    if (table.Get(1) != 0) {
        item.type = 4;
    }
    item.refine = table.Get(kRefineField);
    item.lookId = static_cast<std::uint32_t>(table.Get(kLookField));
    // At most four cards are stored, though the option position below still counts all cards in
    // the link.
    for (int i = 1; i <= std::min(cardCount, kMaxCardGroup); ++i) {
        item.SetCard(table.Get(ItemLinkFieldTable::kCardCountField + i), i - 1);
    }
    const int optionCount = std::clamp(table.Get(cardCount + 8), 0, SItemRecord::kMaxOptions);
    item.optionCount = optionCount;
    for (int k = 0; k < optionCount; ++k) {
        // With four cards the second option starts at 4 + 9 + 3 = 16. Get answers 0 beyond the
        // table, so values cut off there read as 0.
        const int base = cardCount + 9 + kOptionValuesPerOption * k;
        const std::uint32_t id = static_cast<std::uint32_t>(table.Get(base)) & 0xFFFFu;
        const std::uint32_t value = static_cast<std::uint32_t>(table.Get(base + 2)) & 0xFFFFu;
        // Id and value are packed into one word, the value in the upper 16 bits, so both are
        // masked to 16 bits first.
        item.SetOption(id | (value << 16), static_cast<std::uint8_t>(table.Get(base + 1) & 0xFF), k);
    }
    item.identified = 1;
    return true;
}

bool GetItemLinkName(const std::string& code, std::string& name) {
    ItemLinkFieldTable table;
    SplitItemLinkFields(code, table);
    SItemRecord item;
    // DecodeItemLink does not set every field, so the record is cleared first. On failure name
    // keeps its old content.
    item.Clear();
    if (!DecodeItemLink(table, item)) {
        return false;
    }
    name = item.GetDisplayName();
    return true;
}

std::string MakeItemLinkLabel(const std::string& name, int width) {
    // The brackets are added after the shortening, so they do not count towards the width / 2
    // limit.
    return "<" + UIWindow::EllipsizeWide(name, width / 2, 0, 12, false) + ">";
}

// Either marker alone is enough; the text need not hold a complete link.
bool ContainsItemLinkTag(const std::string& text) {
    return text.find(kItemLinkOpen) != std::string::npos || text.find(kItemLinkClose) != std::string::npos;
}

// The same rule for navigation links: a lone opening or closing marker already counts.
bool ContainsNaviLinkTag(const std::string& text) {
    return text.find("<NAVIL>") != std::string::npos || text.find("</NAVIL>") != std::string::npos;
}
