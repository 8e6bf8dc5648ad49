// The item record: one item as the player sees it in any list (inventory, storage, cart,
// equipment, shops, vending, trade, item links). Records are plain values, copied freely;
// the item id travels as decimal text and every table query parses it, so a record
// without id text stands for item 0, the placeholder item.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One random option: a 16-bit id, a 16-bit value and a parameter byte (5 bytes on the wire).
struct SItemOption {
    std::int16_t id = 0;
    std::int16_t value = 0;
    std::uint8_t param = 0;

    bool operator==(const SItemOption&) const = default;
};

// Values an item list keeps with its entry whatever update the entry takes (AssignCore
// leaves them in the target).
struct SItemListValues {
    std::uint16_t specialPrice = 0; // 16-bit price of a special-currency shop entry

    bool operator==(const SItemListValues&) const = default;
};

// The shop-list entry the game state's shop offer takes (SetFromBrief reads it).
struct ShopOfferEntry {
    std::int32_t index = 0;
    std::int32_t price = 0;
    std::int32_t secondPrice = 0;
    std::int32_t type = 0;
    std::uint8_t identified = 0;
    std::string itemIdText;
};

// The list entry of the shop, purchase, sell and vending windows (SetFromFull reads it).
struct ShopListEntry {
    std::int32_t index = 0;
    std::int32_t price = 0;
    std::int32_t secondPrice = 0;
    std::int32_t count = 0;
    std::int32_t type = 0;
    std::int32_t refine = 0;
    std::uint8_t identified = 0;
    std::string itemIdText;
    std::array<std::int32_t, 4> cards{};
    std::int32_t optionCount = 0;
    std::array<SItemOption, 5> options{};
};

struct SItemRecord {
    static constexpr int kCardSlots = 4;
    static constexpr int kMaxOptions = 5;
    // A name chunk longer than this is cut.
    static constexpr std::size_t kMaxChunkNameBytes = 259;

    // Snapshot chunk tags: begin, end, then one per field.
    enum ChunkTag : std::uint16_t {
        kChunkBegin = 281,
        kChunkEnd = 282,
        kChunkType = 283,
        kChunkLocation = 284,
        kChunkIndex = 285,
        kChunkWearLocation = 286,
        kChunkCount = 287,
        kChunkPrice = 288,
        kChunkSalePrice = 289,
        kChunkCards = 290,
        kChunkItemId = 291,
        kChunkName = 292,
        kChunkIdentified = 293,
        kChunkDamaged = 294,
        kChunkRefine = 295,
        kChunkBindState = 296,
        kChunkExpireTime = 297,
        kChunkLookId = 298,
    };

    std::int32_t type = 0;          // item type; see IsEquipType
    std::uint32_t location = 0;     // equip-location bits where the item can be worn
    std::int32_t index = 0;         // index in its list (inventory, cart, storage or shop)
    std::uint32_t wearLocation = 0; // equip-location bits where it is worn now; 0x8000 ammunition
    std::int32_t count = 0;
    std::int32_t price = 0;
    std::int32_t salePrice = 0; // the price charged per unit
    std::array<std::int32_t, kCardSlots> cards{};
    std::string itemIdText;
    std::string name; // a name carried with the record (item links, store search)
    std::uint8_t identified = 0;
    std::uint8_t damaged = 0;
    std::int32_t refine = 0;
    std::int16_t bindState = 0;         // 1 becomes 2 when equipped; 2 draws the name in yellow
    std::uint32_t expireTime = 0;       // seconds since 1970; 0 none
    std::uint32_t spareValue = 0;       // a further 32-bit value; AssignCore leaves it
    std::uint32_t lookId = 0;           // sprite number shown on the character
    std::uint8_t placedInTab = 0;       // the inventory shows the item on its fourth tab only
    std::uint8_t dragLocked = 0;        // a move of the item is under way: the windows do not drag it
    std::uint16_t equipConfirmType = 0; // 1: the player confirms before the item is worn
    SItemListValues listValues;
    std::int32_t optionCount = 0; // used entries of `options`, 0 to 5
    std::array<SItemOption, kMaxOptions> options{};

    void Clear();
    // Copies every field but `spareValue` and `listValues`, which the target keeps: the
    // game state updates list entries with it.
    void AssignCore(const SItemRecord& other);

    void SetItemId(std::int32_t id);
    std::int32_t GetItemId() const;
    // `name` becomes the text; true when it is not empty.
    bool SetExtraText(const std::string& text);
    const std::string& GetName() const { return name; }
    // Slot 0 to 3; other slots change nothing.
    void SetCard(std::int32_t value, int slot);
    // Option 0 to 4 gets the low 16 bits as id and the high 16 bits as value; other
    // indexes change nothing. `optionCount` is the caller's.
    void SetOption(std::uint32_t idAndValue, std::uint8_t param, int optionIndex);
    void SetFromBrief(const ShopOfferEntry& entry);
    void SetFromFull(const ShopListEntry& entry);

    // Item-table answers for the record's item id.
    std::string GetResName() const;
    const std::vector<std::string>& GetDescription() const;
    std::int32_t GetSlotCount() const;

    bool IsEquipType() const;
    bool IsNamedItem() const;
    bool UsesSlotZeroOnly() const;
    bool HasCards() const;
    bool IsProcessMaterialId() const;
    bool IsExclusiveProcessMaterial() const;
    bool IsUseEffectItem() const;
    bool LessByName(const SItemRecord& other) const;
    // The colour of the cards that sit past the item's own slots: 0 for none, else one
    // colour word per count (1 to 4).
    std::uint32_t CountExtraCards() const;
    // The maker's character id of a named item (cards 2 and 3).
    std::int32_t GetCreatorId() const;

    // Appends the record's snapshot chunks (begin, the fields, end).
    void WriteChunks(std::vector<std::uint8_t>& out) const;
    // Reads a snapshot: -1 when it does not begin with the begin chunk (the record is left
    // as it was); else the offset after the end chunk, or the offset reached when the
    // bytes run out first. Chunks are cut to their field and to the buffer's end.
    int ReadChunks(const std::uint8_t* data, std::size_t size);

    // Display-name pieces: each writes its text into `out` and returns the length; a
    // length below 1 adds nothing to a name.
    int GetBaseName(std::string& out) const;
    int GetUnidentifiedName(std::string& out) const;
    int FormatRefine(std::string& out) const;
    int FormatSlotCount(std::string& out) const; // 0 (out untouched) without slots
    int FormatSpecialPrefix(std::string& out) const;
    // The marked prefix of an item whose slots read 0, 0, 0, 1 (the same message).
    int FormatMarkedPrefix(std::string& out) const { return FormatSpecialPrefix(out); }
    int GetCardPrefixText(std::string& out) const;
    int GetCardPostfixText(std::string& out) const;
    int GetElementText(std::string& out) const;
    int GetStarCrumbText(std::string& out) const;
    int GetCreatorNameText(std::string& out) const;
    // The whole name in the service's word order.
    std::string GetDisplayName() const;

    bool operator==(const SItemRecord&) const = default;

private:
    int GetCardWords(std::string& out, bool prefix) const;
};
