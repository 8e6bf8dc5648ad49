// The item, card and quest-display tables: what every item id is called and described
// as, its sprite and resource names, slots and parameters; the words cards give to the
// items they sit in; the texts of each quest id; the book items and the metal-process
// lists. LoadItemTextTables fills them from the '#'-separated text tables; the rest of
// the client only reads them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A text of a table entry: absent when no table gave one, else its own copy of the text.
using ItemText = std::optional<std::string>;

struct ITEM_DESC {
    ItemText identifiedDisplayName;
    ItemText identifiedResourceName;
    std::vector<std::string> identifiedDescription;
    ItemText unidentifiedDisplayName;
    ItemText unidentifiedResourceName;
    std::vector<std::string> unidentifiedDescription;
    std::int32_t slotMask = 0;
    std::int32_t slotCount = 0;
    std::vector<std::int32_t> params; // two numbers per row of the parameter table
    std::int32_t viewId = 0;
};

struct CARD_DESC {
    ItemText illustName;
    ItemText prefixName;
    ItemText postfixName;
};

struct QUEST_DISPLAY {
    ItemText title; // absent: the quest has no display entry
    ItemText iconName;
    ItemText imageName;
    ItemText description;
    ItemText summary;
};

using ItemDescTable = std::map<std::int32_t, ITEM_DESC>;
using CardDescTable = std::map<std::int32_t, CARD_DESC>;
using QuestDisplayTable = std::map<std::int32_t, QUEST_DISPLAY>;
using TextListTable = std::map<std::int32_t, std::vector<std::string>>;

extern ItemDescTable g_itemDescTable;
extern CardDescTable g_cardDescTable;
extern QuestDisplayTable g_questDisplayTable;
extern TextListTable g_bookItemTable;     // only membership is asked
extern TextListTable g_metalProcessTable; // lines of each process id

// Empties every table and fills them again from the text tables.
void LoadItemTextTables();

// Lookups never fail: an id the table lacks gets the table's default entry. After a
// load the item default is the "Unknown Item" placeholder and the card default "sorry".
const ITEM_DESC& GetItemDesc(std::int32_t id, const ItemDescTable& table);
const ITEM_DESC& GetItemDescById(std::int32_t id);
const CARD_DESC& GetCardEntry(std::int32_t id, const CardDescTable& table);
const CARD_DESC& GetCardEntryById(std::int32_t id);
const QUEST_DISPLAY& GetQuestDisplayEntry(std::int32_t id, const QuestDisplayTable& table);
const QUEST_DISPLAY& GetQuestDisplayEntryById(std::int32_t id);
const std::vector<std::string>& GetMetalProcessEntry(std::int32_t id, const TextListTable& table);
const std::vector<std::string>& GetMetalProcessEntryById(std::int32_t id);

bool IsCardItem(std::int32_t id);
bool IsBookItem(std::int32_t id);

// Item ids, ascending, whose identified name equals the query (or contains it, with
// `partial`); a card also matches by its prefix or postfix word. With `cardsOnly` only
// cards are searched.
std::vector<std::int32_t> FindItemIdsByName(const char* query, bool cardsOnly, bool partial);

// Empties the tables and the default entries (tests).
void ResetItemTextTables();
