#include "gamedata/item_text_tables.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "foundation/data_path.h"
#include "foundation/error_msg.h"
#include "foundation/text_utils.h"
#include "gamedata/item_info_mgr.h"
#include "locale/service_type_rules.h"
#include "locale/text_table_reader.h"
#include "state/game_state.h"

ItemDescTable g_itemDescTable;
CardDescTable g_cardDescTable;
QuestDisplayTable g_questDisplayTable;
TextListTable g_bookItemTable;
TextListTable g_metalProcessTable;

namespace {

// "item.txt 스크립트를 확인해주세요." (check the item.txt script)
constexpr const char* kItemScriptError = "item.txt \xBD\xBA\xC5\xA9\xB8\xB3\xC6\xAE\xB8\xA6 "
                                         "\xC8\xAE\xC0\xCE\xC7\xD8\xC1\xD6\xBC\xBC\xBF\xE4.";
// The unidentified part of an item that looks the same either way.
constexpr const char* kSameAsIdentified = "idenitfied equal unidentified";
constexpr const char* kUnknownItem = "Unknown Item";
constexpr const char* kUnknownItemResource = "\xBB\xE7\xB0\xFA"; // "사과" (apple)
constexpr const char* kUnknownCardIllust = "sorry";
constexpr std::size_t kFieldReserve = 20000;

// The texts are copied into the tables, so the reader's buffers live only during a load.
CTextTableReader g_reader;
std::vector<char*> g_fields;

ITEM_DESC& ItemDefault() {
    static ITEM_DESC entry;
    return entry;
}

CARD_DESC& CardDefault() {
    static CARD_DESC entry;
    return entry;
}

const QUEST_DISPLAY& QuestDefault() {
    static const QUEST_DISPLAY entry;
    return entry;
}

const std::vector<std::string>& TextListDefault() {
    static const std::vector<std::string> entry;
    return entry;
}

std::int32_t FieldNumber(const char* field) { return field != nullptr ? ParseDecimalClamped(field) : 0; }

std::string BlankName(const char* field) { return g_gameState.UnderscoreToBlank(field != nullptr ? field : ""); }

bool IsDigitsOnly(const char* field) {
    if (*field == '\0') {
        return false;
    }
    for (const char* p = field; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') {
            return false;
        }
    }
    return true;
}

bool IsPresent(const char* fileName) { return IsFileExist(fileName, false); }

// Find-or-insert on the item table that remembers the last entry: the tables list their
// ids in ascending order, so the next id is mostly that entry or the one after it.
class ItemCursor {
public:
    ITEM_DESC& operator[](std::int32_t id) {
        if (m_last != g_itemDescTable.end()) {
            if (m_last->first == id) {
                return m_last->second;
            }
            auto next = std::next(m_last);
            if (m_last->first < id && (next == g_itemDescTable.end() || id <= next->first)) {
                m_last = next != g_itemDescTable.end() && next->first == id
                             ? next
                             : g_itemDescTable.emplace_hint(next, id, ITEM_DESC());
                return m_last->second;
            }
        }
        m_last = g_itemDescTable.try_emplace(id).first;
        return m_last->second;
    }

private:
    ItemDescTable::iterator m_last = g_itemDescTable.end();
};

// "item.txt" and "eventItem.txt", read in mode 2: a null follows every '#'-ended field. An
// item is its id, its name, its description lines, then the marker or the unidentified
// name and lines. Nothing is read past the last field.
class ItemScriptWalker {
public:
    explicit ItemScriptWalker(const std::vector<char*>& fields) : m_fields(fields) {}

    // False when the fields end inside an item; what was read of it stays.
    bool ReadAll() {
        while (!AtEnd()) {
            if (m_fields[m_pos] == nullptr) {
                ++m_pos;
            } else if (!ReadItem()) {
                return false;
            }
        }
        return true;
    }

private:
    bool AtEnd() const { return m_pos >= m_fields.size(); }
    const char* Take() { return m_fields[m_pos++]; }
    void SkipNull() {
        if (!AtEnd() && m_fields[m_pos] == nullptr) {
            ++m_pos;
        }
    }
    void ReadLines(std::vector<std::string>& lines) {
        while (!AtEnd() && m_fields[m_pos] != nullptr) {
            lines.emplace_back(Take());
        }
        SkipNull();
    }

    bool ReadItem() {
        ITEM_DESC& item = m_items[FieldNumber(Take())];
        SkipNull();
        if (AtEnd()) {
            return false;
        }
        item.identifiedDisplayName = BlankName(Take());
        SkipNull();
        if (AtEnd()) {
            return false;
        }
        ReadLines(item.identifiedDescription);
        if (AtEnd()) {
            return false;
        }
        const char* next = Take();
        if (next == nullptr || std::strstr(next, kSameAsIdentified) != nullptr) {
            SkipNull();
            item.unidentifiedDisplayName = item.identifiedDisplayName;
            item.unidentifiedDescription = item.identifiedDescription;
            return true;
        }
        item.unidentifiedDisplayName = BlankName(next);
        SkipNull();
        ReadLines(item.unidentifiedDescription);
        return true;
    }

    const std::vector<char*>& m_fields;
    std::size_t m_pos = 0;
    ItemCursor m_items;
};

// True when either item script exists; those then name and describe the items.
bool ReadItemScripts() {
    bool present = false;
    for (const char* fileName : {"item.txt", "eventItem.txt"}) {
        if (!IsPresent(fileName)) {
            continue;
        }
        present = true;
        g_reader.ReadFields(g_fields, fileName, 2);
        if (!ItemScriptWalker(g_fields).ReadAll()) {
            ErrorMsg(kItemScriptError);
        }
    }
    return present;
}

using RowHandler = std::function<void(char* const* row)>;

// Hands each whole row of `rowSize` fields to `apply`; a last row that the file cuts short
// is left out, so nothing past the field list is read.
void ReadRows(const char* fileName, int mode, std::size_t rowSize, const RowHandler& apply) {
    if (!g_reader.ReadFields(g_fields, fileName, mode)) {
        return;
    }
    for (std::size_t i = 0; i + rowSize <= g_fields.size(); i += rowSize) {
        char* const* row = &g_fields[i];
        if (std::all_of(row, row + rowSize, [](const char* field) { return field != nullptr; })) {
            apply(row);
        }
    }
}

using PairHandler = std::function<void(std::int32_t id, const char* text)>;

void ReadPairs(const char* fileName, const PairHandler& apply) {
    ReadRows(fileName, 0, 2, [&](char* const* row) { apply(FieldNumber(row[0]), row[1]); });
}

// Mode 1 tables of groups: a digits-only field starts the group of that id (0 before the
// first), every other non-empty field is a line of the current group.
void ReadGroups(const char* fileName, const PairHandler& apply) {
    if (!g_reader.ReadFields(g_fields, fileName, 1)) {
        return;
    }
    std::int32_t id = 0;
    for (const char* field : g_fields) {
        if (field == nullptr || *field == '\0') {
            continue;
        }
        if (IsDigitsOnly(field)) {
            id = FieldNumber(field);
        } else {
            apply(id, field);
        }
    }
}

using ItemTextField = ItemText ITEM_DESC::*;
using ItemLinesField = std::vector<std::string> ITEM_DESC::*;

// A pair table of names ('_' shown as blanks) or, with `asName` false, of plain texts.
void ReadItemTexts(const char* fileName, ItemTextField field, bool asName) {
    ItemCursor items;
    ReadPairs(fileName, [&](std::int32_t id, const char* text) {
        items[id].*field = asName ? BlankName(text) : std::string(text);
    });
}

void ReadItemDescriptions(const char* fileName, ItemLinesField field) {
    ItemCursor items;
    ReadGroups(fileName, [&](std::int32_t id, const char* text) {
        std::string line = text;
        UnscrambleText(line);
        (items[id].*field).push_back(std::move(line));
    });
}

// Names and descriptions of the event tables, used when no item script exists.
void ReadEventNameTables() {
    if (IsPresent("EventNum2ItemDisplayNameTable.txt")) {
        ReadItemTexts("EventNum2ItemDisplayNameTable.txt", &ITEM_DESC::unidentifiedDisplayName, true);
    }
    if (IsPresent("EventNum2itemDescTable.txt")) {
        ReadItemDescriptions("EventNum2itemDescTable.txt", &ITEM_DESC::unidentifiedDescription);
    }
    if (IsPresent("EventIdNum2ItemDisplayNameTable.txt")) {
        ReadItemTexts("EventIdNum2ItemDisplayNameTable.txt", &ITEM_DESC::identifiedDisplayName, true);
    }
    if (IsPresent("EventIdNum2itemDescTable.txt")) {
        ReadItemDescriptions("EventIdNum2itemDescTable.txt", &ITEM_DESC::identifiedDescription);
    }
    // The Lua item information names the items it lists over these.
    if (const CItemInfoMgr* itemInfo = GetItemInfoMgr()) {
        itemInfo->SetItemInfo(g_itemDescTable);
    }
}

// Resource names, slot masks and parameters; the event resource names come last and win.
void ReadItemAttributeTables() {
    ReadItemTexts("Num2ItemResNameTable.txt", &ITEM_DESC::unidentifiedResourceName, false);
    ReadItemTexts("IdNum2ItemResNameTable.txt", &ITEM_DESC::identifiedResourceName, false);
    if (IsPresent("EventNum2ItemResNameTable.txt")) {
        ReadItemTexts("EventNum2ItemResNameTable.txt", &ITEM_DESC::unidentifiedResourceName, false);
    }
    if (IsPresent("EventIdNum2ItemResNameTable.txt")) {
        ReadItemTexts("EventIdNum2ItemResNameTable.txt", &ITEM_DESC::identifiedResourceName, false);
    }
    ItemCursor items;
    ReadPairs("itemSlotTable.txt", [&](std::int32_t id, const char* mask) { items[id].slotMask = FieldNumber(mask); });
    ReadRows("itemParamTable.txt", 0, 3, [&](char* const* row) {
        std::vector<std::int32_t>& params = items[FieldNumber(row[0])].params;
        params.push_back(FieldNumber(row[1]));
        params.push_back(FieldNumber(row[2]));
    });
}

// The postfix table names the cards whose word goes after the item's name.
void ReadCardTables() {
    ReadRows("CardItemNameTable.txt", 0, 1, [](char* const* row) { g_cardDescTable[FieldNumber(row[0])]; });
    ReadPairs("Num2CardIllustNameTable.txt",
              [](std::int32_t id, const char* name) { g_cardDescTable[id].illustName = name; });
    ReadPairs("CardPrefixNameTable.txt",
              [](std::int32_t id, const char* word) { g_cardDescTable[id].prefixName = word; });
    ReadRows("CardPostfixNameTable.txt", 0, 1, [](char* const* row) {
        CARD_DESC& card = g_cardDescTable[FieldNumber(row[0])];
        card.postfixName = card.prefixName;
        card.prefixName = std::string();
    });
}

void ReadBookQuestAndMetalTables() {
    ReadRows("BookItemNameTable.txt", 0, 1,
             [](char* const* row) { g_bookItemTable[FieldNumber(row[0])].emplace_back(row[0]); });
    ReadRows("questID2display.txt", 0, 6, [](char* const* row) {
        QUEST_DISPLAY& quest = g_questDisplayTable[FieldNumber(row[0])];
        quest.title = row[1];
        quest.iconName = row[2];
        quest.imageName = row[3];
        quest.description = row[4];
        quest.summary = row[5];
    });
    ReadGroups("MetalProcessItemList.txt",
               [](std::int32_t id, const char* line) { g_metalProcessTable[id].emplace_back(line); });
}

ITEM_DESC& ItemEntryOrDefault(std::int32_t id) {
    auto it = g_itemDescTable.find(id);
    return it != g_itemDescTable.end() ? it->second : ItemDefault();
}

CARD_DESC& CardEntryOrDefault(std::int32_t id) {
    auto it = g_cardDescTable.find(id);
    return it != g_cardDescTable.end() ? it->second : CardDefault();
}

// Item 0 and card 0 stand for anything unknown; -1 (the defaults) copies them.
void SetPlaceholders() {
    ITEM_DESC& item = ItemEntryOrDefault(0);
    item.identifiedDisplayName = kUnknownItem;
    item.unidentifiedDisplayName = kUnknownItem;
    item.identifiedResourceName = kUnknownItemResource;
    item.unidentifiedResourceName = kUnknownItemResource;
    item.identifiedDescription.emplace_back(kUnknownItem);
    item.unidentifiedDescription.emplace_back(kUnknownItem);
    ITEM_DESC& itemCopy = ItemEntryOrDefault(-1);
    if (&itemCopy != &item) {
        itemCopy = item;
    }

    CARD_DESC& card = CardEntryOrDefault(0);
    card.illustName = kUnknownCardIllust;
    card.prefixName = std::string();
    card.postfixName = std::string();
    CARD_DESC& cardCopy = CardEntryOrDefault(-1);
    if (&cardCopy != &card) {
        cardCopy = card;
    }
}

// The defaults are emptied too, so a reload never keeps an old entry's copy in them.
void ClearTables() {
    g_itemDescTable.clear();
    g_cardDescTable.clear();
    g_metalProcessTable.clear();
    g_bookItemTable.clear();
    g_questDisplayTable.clear();
    ItemDefault() = ITEM_DESC();
    CardDefault() = CARD_DESC();
    g_reader.ReleaseBuffers();
    g_fields.clear();
}

bool NameMatches(const ItemText& name, const char* query, bool partial) {
    if (!name) {
        return false;
    }
    return partial ? name->find(query) != std::string::npos : *name == query;
}

} // namespace

void LoadItemTextTables() {
    ClearTables();
    g_fields.reserve(kFieldReserve);
    if (!ReadItemScripts()) {
        ReadEventNameTables();
    }
    ReadItemAttributeTables();
    ReadCardTables();
    ReadBookQuestAndMetalTables();
    SetPlaceholders();
    g_reader.ReleaseBuffers();
    g_fields.clear();
}

const ITEM_DESC& GetItemDesc(std::int32_t id, const ItemDescTable& table) {
    auto it = table.find(id);
    return it != table.end() ? it->second : ItemDefault();
}

const ITEM_DESC& GetItemDescById(std::int32_t id) { return GetItemDesc(id, g_itemDescTable); }

const CARD_DESC& GetCardEntry(std::int32_t id, const CardDescTable& table) {
    auto it = table.find(id);
    return it != table.end() ? it->second : CardDefault();
}

const CARD_DESC& GetCardEntryById(std::int32_t id) { return GetCardEntry(id, g_cardDescTable); }

const QUEST_DISPLAY& GetQuestDisplayEntry(std::int32_t id, const QuestDisplayTable& table) {
    auto it = table.find(id);
    return it != table.end() ? it->second : QuestDefault();
}

const QUEST_DISPLAY& GetQuestDisplayEntryById(std::int32_t id) { return GetQuestDisplayEntry(id, g_questDisplayTable); }

const std::vector<std::string>& GetMetalProcessEntry(std::int32_t id, const TextListTable& table) {
    auto it = table.find(id);
    return it != table.end() ? it->second : TextListDefault();
}

const std::vector<std::string>& GetMetalProcessEntryById(std::int32_t id) {
    return GetMetalProcessEntry(id, g_metalProcessTable);
}

bool IsCardItem(std::int32_t id) { return g_cardDescTable.count(id) != 0; }

bool IsBookItem(std::int32_t id) { return g_bookItemTable.count(id) != 0; }

std::vector<std::int32_t> FindItemIdsByName(const char* query, bool cardsOnly, bool partial) {
    std::vector<std::int32_t> ids;
    if (query == nullptr) {
        return ids;
    }
    for (const auto& [id, item] : g_itemDescTable) {
        auto card = g_cardDescTable.find(id);
        const bool isCard = card != g_cardDescTable.end();
        if ((cardsOnly && !isCard) || !item.identifiedDisplayName || item.identifiedDisplayName->empty()) {
            continue;
        }
        bool match = NameMatches(item.identifiedDisplayName, query, partial);
        if (!match && isCard) {
            match = NameMatches(card->second.prefixName, query, partial) ||
                    NameMatches(card->second.postfixName, query, partial);
        }
        if (match) {
            ids.push_back(id);
        }
    }
    return ids;
}

void ResetItemTextTables() {
    ClearTables();
    g_fields.shrink_to_fit();
}
