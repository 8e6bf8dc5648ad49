/*
 * Keeps one card per actor id in an ordered map and fills it from partial setters, a full card or
 * a saved byte image. Only a full card marks its entry resolved; until then GetNameCard queues the
 * id and answers with a shared empty card, and Update works the queue off, passing over ids
 * resolved in the meantime. SaveToBuffer and LoadFromBuffer must handle the same fields in the
 * same order, since the image carries no tags or version.
 */
#include "actors/actor_name_card_holder.h"

#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"

namespace {

// The card handed out while the real one has not arrived; it lives to the end of the run.
const CActorNameCard& EmptyCard() {
    static const CActorNameCard empty;
    return empty;
}

void WriteText(CByteWriter& writer, const std::string& text) {
    // Four bytes of length come before the text, with no terminator: "AB" takes 6 bytes and an
    // empty text 4.
    writer.U32(static_cast<std::uint32_t>(text.size()));
    writer.Bytes(text);
}

// A length of 0 or less leaves the text empty; false when the bytes run out.
bool ReadText(CByteReader& reader, std::string& text) {
    std::int32_t length = 0;
    if (!reader.I32(length)) {
        return false;
    }
    text.clear();
    if (length <= 0) {
        return true;
    }
    // Checked before the copy, which reads straight from the reader's memory: a length of 10 with
    // 6 bytes left fails here.
    if (static_cast<std::size_t>(length) > reader.Remaining()) {
        return false;
    }
    text.assign(reinterpret_cast<const char*>(reader.Current()), static_cast<std::size_t>(length));
    return reader.Skip(static_cast<std::size_t>(length));
}

} // namespace

void CActorNameCard::Clear() {
    name.clear();
    partyName.clear();
    guildName.clear();
    guildPositionName.clear();
    titleName.clear();
    groupName.clear();
    groupId = 0;
}

void CActorNameCardHolder::SetName(std::uint32_t id, const std::string& text) { FindOrCreate(id).SetName(text); }

void CActorNameCardHolder::SetNameCard(std::uint32_t id, const CActorNameCard& card) {
    CActorNameCard& stored = FindOrCreate(id);
    stored.SetName(card.name);
    stored.SetPartyName(card.partyName);
    stored.SetGuildName(card.guildName);
    stored.SetGuildPositionName(card.guildPositionName);
    stored.SetTitleName(card.titleName);
    stored.SetGroup(card.groupName, card.groupId);
    stored.SetResolved(true);
}

void CActorNameCardHolder::SetTitleName(std::uint32_t id, const std::string& text) {
    FindOrCreate(id).SetTitleName(text);
}

const CActorNameCard& CActorNameCardHolder::GetNameCard(std::uint32_t id) {
    auto it = cards.find(id);
    // A card made by SetName, GetName or a load is found here but not resolved, so it is still
    // asked for. The reference stays good while other cards are added, and ends when this card is
    // erased or the map is cleared.
    if (it != cards.end() && it->second.isResolved) {
        return it->second;
    }
    RequestName(id);
    return EmptyCard();
}

std::string CActorNameCardHolder::GetName(std::uint32_t id) { return FindOrCreate(id).name; }

void CActorNameCardHolder::Clear() {
    cards.clear();
    m_requests.Clear();
}

std::uint32_t CActorNameCardHolder::FindIdByName(const std::string& text) const {
    // The map runs in ascending id order, so the first match is the smallest id.
    for (const auto& [id, card] : cards) {
        if (card.name == text) {
            return id;
        }
    }
    return 0;
}

void CActorNameCardHolder::Update() {
    m_requests.SendNext(kNameRequestPacket, [this](std::uint32_t id) {
        auto it = cards.find(id);
        // An id with no card at all still needs its request, as GetNameCard queues it without
        // making a card.
        return it == cards.end() || !it->second.isResolved;
    });
}

int CActorNameCardHolder::SaveToBuffer(std::vector<std::uint8_t>& bytes) const {
    if (cards.empty()) {
        return 0;
    }
    CByteWriter writer;
    writer.U32(static_cast<std::uint32_t>(cards.size()));
    for (const auto& [id, card] : cards) {
        writer.U32(id);
        WriteText(writer, card.name);
        WriteText(writer, card.partyName);
        WriteText(writer, card.guildName);
        WriteText(writer, card.guildPositionName);
    }
    bytes.assign(writer.Data().begin(), writer.Data().end());
    return static_cast<int>(cards.size());
}

int CActorNameCardHolder::LoadFromBuffer(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) {
        return 0;
    }
    // From here the old cards are gone, even if the count cannot be read.
    cards.clear();
    CByteReader reader(bytes.data(), bytes.size());
    std::int32_t count = 0;
    if (!reader.I32(count)) {
        return 0;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        std::uint32_t id = 0;
        CActorNameCard card;
        if (!reader.U32(id) || !ReadText(reader, card.name) || !ReadText(reader, card.partyName) ||
            !ReadText(reader, card.guildName) || !ReadText(reader, card.guildPositionName)) {
            break; // a cut card cannot be placed, nor can any card after it
        }
        // An id that comes twice in the image ends up with the later card's texts.
        CActorNameCard& stored = FindOrCreate(id);
        stored.Clear();
        stored.name = std::move(card.name);
        stored.partyName = std::move(card.partyName);
        stored.guildName = std::move(card.guildName);
        stored.guildPositionName = std::move(card.guildPositionName);
    }
    return static_cast<int>(cards.size());
}
