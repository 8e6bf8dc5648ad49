// The display name of an item record and its pieces: refine level, card words, base name,
// slot count, and for items made by a player the maker, element and star-crumb words.
#include <array>

#include "actors/player_name_dictionary.h"
#include "foundation/msg_format.h"
#include "foundation/text_utils.h"
#include "gamedata/item_record.h"
#include "gamedata/item_text_tables.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"

namespace {

// Indexed by the number of equal cards minus two, so a lone card must not look here. Four slots
// give at most index 2.
constexpr int kMsgSameCards[] = {446, 447, 448}; // two, three, four equal cards
constexpr int kMsgUnknownPlayer = 581;
constexpr int kMsgSpecialPrefix = 756;

// Takes the text by value and moves it, so the returned length is the byte count of what `out` now
// holds.
int Put(std::string& out, std::string text) {
    out = std::move(text);
    return static_cast<int>(out.size());
}

// Appends a piece that has text.
void Append(std::string& name, int length, const std::string& piece) {
    // The length decides, not the piece: FormatSlotCount can return 0 without writing to its
    // output.
    if (length >= 1) {
        name += piece;
    }
}

// The element word's message of a named item, or -1.
int ElementMessage(unsigned element, std::int32_t itemId) {
    // The two item ids change the wording for element 0 only. Values above 4 give -1, which
    // GetElementText turns into empty text.
    switch (element) {
    case 0: return itemId == 2634 || itemId == 2635 ? 2976 : 450;
    case 1: return 452;
    case 2: return 454;
    case 3: return 451;
    case 4: return 453;
    default: return -1;
    }
}

int StarCrumbMessage(unsigned crumbs) {
    // Only exact values have a word: 10 gives message 460, while 7 gives -1 and so no text.
    switch (crumbs) {
    case 5: return 459;
    case 10: return 460;
    case 15: return 461;
    default: return -1;
    }
}

bool IsMarkedPrefixSlots(const std::array<std::int32_t, SItemRecord::kCardSlots>& cards) {
    return cards[0] == 0 && cards[1] == 0 && cards[2] == 0 && cards[3] == 1;
}

} // namespace

int SItemRecord::GetBaseName(std::string& out) const {
    const ItemText& text = GetItemDescById(GetItemId()).identifiedDisplayName;
    // A missing or empty name becomes one blank, so the length is 1 and the name is still
    // appended.
    return Put(out, text && !text->empty() ? *text : std::string(" "));
}

int SItemRecord::GetUnidentifiedName(std::string& out) const {
    const ItemText& text = GetItemDescById(GetItemId()).unidentifiedDisplayName;
    return Put(out, text && !text->empty() ? *text : std::string(" "));
}

int SItemRecord::FormatRefine(std::string& out) const {
    std::string text;
    // Refine 7 gives "+7 ", the blank parting it from the next piece. Zero would print "+0 ", so
    // GetDisplayName tests for it first.
    return Put(out, FormatString(text, "+%d ", refine));
}

int SItemRecord::FormatSlotCount(std::string& out) const {
    const std::int32_t slots = GetSlotCount();
    if (slots == 0) {
        return 0;
    }
    std::string text;
    return Put(out, FormatString(text, " [%d]", slots));
}

int SItemRecord::FormatSpecialPrefix(std::string& out) const {
    // The message is a format without arguments: "%%" gives "%", nothing else is read.
    return Put(out, FormatMsgText(MsgStr(kMsgSpecialPrefix), {}));
}

int SItemRecord::GetCardPrefixText(std::string& out) const { return GetCardWords(out, true); }

int SItemRecord::GetCardPostfixText(std::string& out) const { return GetCardWords(out, false); }

int SItemRecord::GetCardWords(std::string& out, bool prefix) const {
    // A working copy, because counted duplicates are zeroed below while the record itself must
    // stay unchanged.
    std::array<std::int32_t, kCardSlots> left = cards;
    std::string words;
    for (int slot = 0; slot < kCardSlots; ++slot) {
        const std::int32_t card = left[slot];
        if (card == 0) {
            continue;
        }
        const CARD_DESC& entry = GetCardEntryById(card);
        const ItemText& word = prefix ? entry.prefixName : entry.postfixName;
        // A card without a word on this side is skipped before counting; its copies later fail the
        // same test.
        if (!word || word->empty()) {
            continue;
        }
        // Equal cards further on are named once, with a count word.
        int same = 1;
        // With cards 7, 9, 7, 0, slot 0 counts two and clears slot 2, so the words come out as 7
        // with message 446, then 9.
        for (int later = slot + 1; later < kCardSlots; ++later) {
            if (left[later] == card) {
                ++same;
                left[later] = 0;
            }
        }
        const char* countWord = same >= 2 ? MsgStr(kMsgSameCards[same - 2]) : nullptr;
        // Prefix words end in a blank and postfix words start with one, so the base name fits
        // between them without further separators.
        if (prefix) {
            if (countWord != nullptr) {
                words += std::string(countWord) + " ";
            }
            words += *word + " ";
        } else {
            words += " " + *word;
            if (countWord != nullptr) {
                words += std::string(" ") + countWord;
            }
        }
    }
    return Put(out, std::move(words));
}

int SItemRecord::GetElementText(std::string& out) const {
    // The second slot packs two values: 0x0A03 holds element 3 in the low byte (message 451) and
    // 10 star crumbs in the next (message 460).
    const int message = ElementMessage(static_cast<std::uint32_t>(cards[1]) & 0xFF, GetItemId());
    return Put(out, message >= 0 ? MsgStr(message) : "");
}

int SItemRecord::GetStarCrumbText(std::string& out) const {
    const int message = StarCrumbMessage((static_cast<std::uint32_t>(cards[1]) >> 8) & 0xFF);
    return Put(out, message >= 0 ? MsgStr(message) : "");
}

int SItemRecord::GetCreatorNameText(std::string& out) const {
    std::string maker = GetPlayerName(GetCreatorId());
    if (maker.empty()) {
        maker = MsgStr(kMsgUnknownPlayer);
    }
    return Put(out, std::move(maker));
}

std::string SItemRecord::GetDisplayName() const {
    std::string name;
    std::string piece;
    name.reserve(150);
    const auto add = [&](int (SItemRecord::*getter)(std::string&) const) {
        // The buffer is shared by all pieces, so it is emptied in case a getter leaves it
        // untouched.
        piece.clear();
        const int length = (this->*getter)(piece);
        Append(name, length, piece);
    };
    const DWORD service = g_clientInfo.ServiceType;

    // Returning here keeps refine level, cards and slots out of an unidentified item's name.
    if (!identified) {
        add(&SItemRecord::GetUnidentifiedName);
        return name;
    }
    if (IsMarkedPrefixSlots(cards)) {
        add(&SItemRecord::FormatSpecialPrefix);
        add(&SItemRecord::GetBaseName);
        return name;
    }
    // Tested before the equipment check, so it holds for other item types too. With slot 1 at zero
    // the element byte is 0 and there are no star crumbs to name.
    if (cards[0] == 254 && cards[1] == 0) {
        if (refine != 0) {
            add(&SItemRecord::FormatRefine);
        }
        if (service == 12 || service == 14) {
            add(&SItemRecord::GetBaseName);
            add(&SItemRecord::GetElementText);
            add(&SItemRecord::GetCreatorNameText);
        } else {
            add(&SItemRecord::GetCreatorNameText);
            add(&SItemRecord::GetElementText);
            add(&SItemRecord::GetBaseName);
        }
        return name;
    }
    if (!IsEquipType()) {
        add(&SItemRecord::GetBaseName);
        return name;
    }
    if (refine != 0) {
        add(&SItemRecord::FormatRefine);
    }
    // Cards come first: only the named-item branch reads slot 1 as element and star crumbs.
    if (HasCards()) {
        add(&SItemRecord::GetCardPrefixText);
        add(&SItemRecord::GetBaseName);
        add(&SItemRecord::GetCardPostfixText);
        add(&SItemRecord::FormatSlotCount);
    } else if (IsNamedItem()) {
        // The branches differ only in word order. No blanks are added between pieces here, so any
        // spacing must come from the texts themselves.
        if (service == 12) {
            add(&SItemRecord::GetBaseName);
            add(&SItemRecord::GetElementText);
            add(&SItemRecord::GetStarCrumbText);
            add(&SItemRecord::GetCreatorNameText);
        } else if (service == 14) {
            add(&SItemRecord::GetStarCrumbText);
            add(&SItemRecord::GetBaseName);
            add(&SItemRecord::GetElementText);
            add(&SItemRecord::GetCreatorNameText);
        } else {
            add(&SItemRecord::GetStarCrumbText);
            add(&SItemRecord::GetCreatorNameText);
            add(&SItemRecord::GetElementText);
            add(&SItemRecord::GetBaseName);
        }
    } else {
        // Refine 4 and one slot on a base name "Sword" give "+4 Sword [1]".
        add(&SItemRecord::GetBaseName);
        add(&SItemRecord::FormatSlotCount);
    }
    return name;
}
