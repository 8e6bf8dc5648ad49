// The accept boxes of party, guild, couple, adoption, friend, star-place, merge and
// bound-item requests: each keeps the trade box's face and buttons and changes its
// window id, fill message, text, answers and snapshot tags.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/windows/general/ui_exchange_accept_wnd.h"

// Asks with the inviting name in the text and replies with the stored value plus 1 or 0. Its state
// can be restored from a snapshot, but only the name is read back.
class UIJoinPartyAcceptWnd : public UIExchangeAcceptWnd {
protected:
    int WindowId() const override { return WID_JOINPARTYACCEPTWND; }
    int FillMessage() const override { return 56; }
    void Fill(std::intptr_t a, std::intptr_t b, std::intptr_t c) override;
    void Answer(bool ok) override;
    // The box's snapshot tags count up from this base. The bases in this header lie at least 50
    // apart, so a small offset such as the + 2 used for the name can't run into another box's
    // tags.
    WORD ChunkBegin() const override { return 21750; }
    void RestoreChunk(WORD tag, const BYTE* data, DWORD length) override;
};

// Works like the party box but has its own fill message, question, reply and tag base; its name
// chunk is 21800 + 2 = 21802.
class UIJoinGuildAcceptWnd : public UIExchangeAcceptWnd {
protected:
    int WindowId() const override { return WID_JOINGUILDACCEPTWND; }
    int FillMessage() const override { return 73; }
    void Fill(std::intptr_t a, std::intptr_t b, std::intptr_t c) override;
    void Answer(bool ok) override;
    WORD ChunkBegin() const override { return 21800; }
    void RestoreChunk(WORD tag, const BYTE* data, DWORD length) override;
};

// This box restores nothing from a snapshot: RestoreChunk is empty and ChunkBegin is left as
// inherited.
class UICoupleAcceptWnd : public UIExchangeAcceptWnd {
protected:
    int WindowId() const override { return WID_COUPLEACCEPTWND; }
    int FillMessage() const override { return 90; }
    bool RecordsCommands() const override { return false; }
    void Fill(std::intptr_t a, std::intptr_t b, std::intptr_t c) override;
    void Answer(bool ok) override;
    void RestoreChunk(WORD, const BYTE*, DWORD) override {}
};

// The first adoption box: OK hands the question on to the second box, which answers.
class UIBabyAcceptWnd : public UIExchangeAcceptWnd {
protected:
    int WindowId() const override { return WID_BABYACCEPTWND; }
    // Five boxes here use 91, so the number alone doesn't identify a box; its meaning depends on
    // which window receives it.
    int FillMessage() const override { return 91; }
    void Fill(std::intptr_t a, std::intptr_t b, std::intptr_t c) override;
    void Answer(bool ok) override;
    WORD ChunkBegin() const override { return 21500; }
    void RestoreChunk(WORD tag, const BYTE* data, DWORD length) override;
};

// Receives only the value from the first box, no name, and sends the final adoption reply for both
// OK and cancel.
class UIBabyAcceptWnd2 : public UIExchangeAcceptWnd {
protected:
    int WindowId() const override { return WID_BABYACCEPTWND2; }
    int FillMessage() const override { return 91; }
    void Fill(std::intptr_t a, std::intptr_t b, std::intptr_t c) override;
    void Answer(bool ok) override;
    WORD ChunkBegin() const override { return 21550; }
    // Neither writes nor restores chunks, so the second question leaves nothing of its own in a
    // snapshot.
    void WriteChunks(std::vector<BYTE>&) override {}
    void RestoreChunk(WORD, const BYTE*, DWORD) override {}
};

// Unlike its siblings it identifies the other side by two ids, and the reply sends both back ahead
// of the 1 or 0.
class UIJoinFriendAcceptWnd : public UIExchangeAcceptWnd {
public:
    int GetAccountId() const { return m_accountId; }
    int GetCharacterId() const { return m_characterId; }

protected:
    int WindowId() const override { return WID_JOINFRIENDACCEPTWND; }
    int FillMessage() const override { return 95; }
    void Fill(std::intptr_t a, std::intptr_t b, std::intptr_t c) override;
    void Answer(bool ok) override;
    WORD ChunkBegin() const override { return 21600; }
    void RestoreChunk(WORD tag, const BYTE* data, DWORD length) override;

private:
    int m_accountId = 0;
    int m_characterId = 0;
};

// The kind selects the question and is also the whole content of the reply. As there is no name to
// keep, it overrides WriteChunks to save the kind instead.
class UIStarPlaceAcceptWnd : public UIExchangeAcceptWnd {
public:
    int GetKind() const { return m_kind; }

protected:
    int WindowId() const override { return WID_STARPLACEACCEPTWND; }
    int FillMessage() const override { return 91; }
    void Fill(std::intptr_t a, std::intptr_t b, std::intptr_t c) override;
    void Answer(bool ok) override;
    WORD ChunkBegin() const override { return 21700; }
    void WriteChunks(std::vector<BYTE>& out) override;
    void RestoreChunk(WORD tag, const BYTE* data, DWORD length) override;

private:
    int m_kind = 0;
};

// OK closes the shop windows and starts the special sale, while cancel only dismisses the box. It
// takes no part in snapshot restoring.
class UIMixAcceptWnd : public UIExchangeAcceptWnd {
protected:
    int WindowId() const override { return WID_MIXACCEPTWND; }
    int FillMessage() const override { return 91; }
    bool RecordsCommands() const override { return false; }
    // True only for cancel. On OK the box has to stay until Answer has done its work, and Answer
    // then deletes it.
    bool DeletesFirst(bool ok) const override { return !ok; }
    void Fill(std::intptr_t a, std::intptr_t b, std::intptr_t c) override;
    void Answer(bool ok) override;
    void RestoreChunk(WORD, const BYTE*, DWORD) override {}
};

// Equipping an item that binds on equipping asks first; OK sends the equip request itself.
class UIYourItemWnd : public UIExchangeAcceptWnd {
public:
    static constexpr std::uint16_t kEquipPacket = 0x998;

    int GetInventoryIndex() const { return m_value; }
    std::uint32_t GetEquipLocation() const { return m_location; }

protected:
    int WindowId() const override { return WID_YOURITEMWND; }
    int FillMessage() const override { return 91; }
    // Together with the empty RestoreChunk this keeps the equip question out of command recording
    // and restoring.
    bool RecordsCommands() const override { return false; }
    // On OK, Answer still needs the index and location for the packet, so the box must not be
    // deleted beforehand.
    bool DeletesFirst(bool ok) const override { return !ok; }
    void Fill(std::intptr_t a, std::intptr_t b, std::intptr_t c) override;
    void Answer(bool ok) override;
    void RestoreChunk(WORD, const BYTE*, DWORD) override {}

private:
    // The equip location from Fill's second argument, sent unchanged as the packet's last field.
    std::uint32_t m_location = 0;
};
