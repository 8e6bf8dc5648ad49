/*
 * Checks the store of name cards kept by actor id, and the requests it sends for cards it lacks.
 * Asking for a missing card queues its id, Update sends at most one queued id per frame, and a
 * sent id stays pending so that it is not asked for again too soon. The NameCardRequests tests
 * read what a server would receive, while the ActorNameCardHolder tests need no connection because
 * they never call Update. The rest covers lookup by name and the byte image, including damaged
 * images.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "actors/actor_name_card_holder.h"
#include "actors/name_request_wire.h"
#include "actors/player_name_dictionary.h"
#include "net/connection.h"
#include "platform/io/byte_writer.h"

namespace {

using actorstest::WireRequest;
using Requests = std::vector<WireRequest>;

constexpr std::uint16_t kNameRequest = 0x368;

CActorNameCard Card(const std::string& name, const std::string& party, const std::string& guild,
                    const std::string& position) {
    CActorNameCard card;
    card.SetName(name);
    card.SetPartyName(party);
    card.SetGuildName(guild);
    card.SetGuildPositionName(position);
    return card;
}

std::vector<std::uint8_t> ToBytes(const CByteWriter& writer) {
    return std::vector<std::uint8_t>(writer.Data().begin(), writer.Data().end());
}

// A returned card counts as empty only if the texts, the group id and the resolved flag are all
// unset; a name alone would make this false.
bool IsEmptyCard(const CActorNameCard& card) {
    return card.name.empty() && card.partyName.empty() && card.guildName.empty() && card.guildPositionName.empty() &&
           card.titleName.empty() && card.groupName.empty() && card.groupId == 0 && !card.isResolved;
}

// The holder's requests, frame by frame, as the server receives them.
class NameCardRequests : public actorstest::NameRequestTest {
protected:
    // One call is one frame: Update may send, and the result is what arrived since the last read.
    Requests Frame() {
        m_holder.Update();
        return Received();
    }

    CActorNameCardHolder m_holder;
};

TEST_F(NameCardRequests, AMissingCardIsAskedForOnceAndAgainAfterTenSeconds) {
    // The lookup returns at once with an empty card; the request itself leaves only at the next
    // Update.
    EXPECT_TRUE(IsEmptyCard(m_holder.GetNameCard(0x01020304)));
    EXPECT_FALSE(m_holder.HasNameCard(0x01020304)) << "the empty card is not stored";
    EXPECT_EQ(Frame(), (Requests{{kNameRequest, 0x01020304}}));
    EXPECT_EQ(Frame(), Requests{});

    SetClock(Now() + 9999);
    m_holder.GetNameCard(0x01020304);
    EXPECT_EQ(Frame(), Requests{}) << "still pending";
    // The wait ends at exactly 10,000 ms: after 9,999 the repeated lookup still sends nothing, and
    // one millisecond later it does.
    SetClock(Now() + 1);
    m_holder.GetNameCard(0x01020304);
    EXPECT_EQ(Frame(), (Requests{{kNameRequest, 0x01020304}})) << "no answer came in 10,000 ms";
}

TEST_F(NameCardRequests, IdsAskedInOneFrameLeaveOnePerFrameInTheOrderAsked) {
    // Id 10 is asked for twice but keeps its first place, so the sending order is 30, 10, 20.
    for (std::uint32_t id : {30u, 10u, 20u, 10u}) {
        m_holder.GetNameCard(id);
    }
    EXPECT_EQ(m_holder.GetRequests().GetRequestQueue().size(), 3u) << "an id waits in the queue once";
    EXPECT_EQ(Frame(), (Requests{{kNameRequest, 30}}));
    EXPECT_EQ(Frame(), (Requests{{kNameRequest, 10}}));
    EXPECT_EQ(Frame(), (Requests{{kNameRequest, 20}}));
    EXPECT_EQ(Frame(), Requests{});
}

TEST_F(NameCardRequests, CardsThatArriveBeforeTheirTurnAndIdZeroAreNotAskedFor) {
    // Id 0 is first in the queue and uses up the whole first frame without sending. An answered id
    // costs no frame: the second frame passes over 5 and sends 6 at once.
    m_holder.RequestName(0);
    m_holder.GetNameCard(5);
    m_holder.GetNameCard(6);
    // The card arrives while its id is still queued, so the check for a known card has to happen
    // when the id is sent and not only when it is queued.
    m_holder.SetNameCard(5, Card("Ann", "", "", ""));
    EXPECT_EQ(Frame(), Requests{}) << "id 0 is taken off the queue and sends nothing";
    EXPECT_EQ(Frame(), (Requests{{kNameRequest, 6}})) << "the answered 5 is skipped";
    EXPECT_TRUE(m_holder.GetRequests().GetRequestQueue().empty());
}

TEST_F(NameCardRequests, ANameWithoutItsCardStillAsksForTheCard) {
    m_holder.SetName(8, "Bo");
    EXPECT_EQ(m_holder.GetName(8), "Bo");
    // SetName stores a card that is not resolved. GetName reads its text, but GetNameCard hands
    // out only resolved cards, so it gives an empty one and asks the server.
    EXPECT_TRUE(IsEmptyCard(m_holder.GetNameCard(8)));
    EXPECT_EQ(Frame(), (Requests{{kNameRequest, 8}}));
}

TEST_F(NameCardRequests, ErasingACardLeavesItsPendingRequest) {
    m_holder.GetNameCard(12);
    ASSERT_EQ(Frame().size(), 1u);
    m_holder.EraseNameCard(12);
    // Erasing an id that was never stored is allowed and does nothing.
    m_holder.EraseNameCard(99);
    EXPECT_EQ(m_holder.GetCardCount(), 0u);
    ASSERT_EQ(m_holder.GetRequests().GetPendingRequests().size(), 1u);
    EXPECT_EQ(m_holder.GetRequests().GetPendingRequests().front().id, 12u);
    // The pending entry outlives the erase, so this lookup does not send a second request.
    m_holder.GetNameCard(12);
    EXPECT_EQ(Frame(), Requests{});
}

TEST_F(NameCardRequests, ClearForgetsCardsAndRequests) {
    m_holder.SetNameCard(1, Card("A", "", "", ""));
    m_holder.GetNameCard(2);
    m_holder.GetNameCard(3);
    // After this frame there is one stored card, one pending request (2) and one queued id (3), so
    // Clear has something to remove in each place.
    ASSERT_EQ(Frame().size(), 1u);
    m_holder.Clear();
    EXPECT_EQ(m_holder.GetCardCount(), 0u);
    EXPECT_TRUE(m_holder.GetRequests().GetRequestQueue().empty());
    EXPECT_TRUE(m_holder.GetRequests().GetPendingRequests().empty());
    m_holder.GetNameCard(2);
    EXPECT_EQ(Frame(), (Requests{{kNameRequest, 2}})) << "nothing is pending after Clear";
}

TEST(NameRequestPackets, BothRequestsHaveTheLengthOfThePacketTable) {
    // Six bytes are the two of the packet number and the four of the id.
    EXPECT_EQ(CConnection::GetPacketSize(CActorNameCardHolder::kNameRequestPacket), 6);
    EXPECT_EQ(CConnection::GetPacketSize(CPlayerNameDictionary::kPlayerNameRequestPacket), 6);
}

TEST(ActorNameCardHolder, AFullCardReplacesEveryTextAndStaysResolved) {
    CActorNameCardHolder holder;
    holder.SetName(4, "Old");
    holder.SetTitleName(4, "Champion");
    // The name and title are stored but the card is not resolved, so the lookup does not show them
    // yet.
    EXPECT_FALSE(holder.GetNameCard(4).isResolved);

    CActorNameCard card = Card("New", "Party", "Guild", "Master");
    card.SetGroup("Group", 3);
    // The flag of the card passed in is ignored: storing a full card always marks it resolved, as
    // checked below.
    card.SetResolved(false); // the holder decides
    holder.SetNameCard(4, card);
    const CActorNameCard& stored = holder.GetNameCard(4);
    EXPECT_TRUE(stored.isResolved);
    EXPECT_EQ(stored.name, "New");
    EXPECT_EQ(stored.guildPositionName, "Master");
    EXPECT_EQ(stored.titleName, "") << "the card had no title";
    EXPECT_EQ(stored.groupName, "Group");
    EXPECT_EQ(stored.groupId, 3u);

    // Changing only the name leaves the other texts and the resolved flag of a full card alone.
    holder.SetName(4, "Renamed");
    EXPECT_TRUE(holder.GetNameCard(4).isResolved);
    EXPECT_EQ(holder.GetNameCard(4).name, "Renamed");
    EXPECT_EQ(holder.GetNameCard(4).partyName, "Party");

    CActorNameCard copy = holder.GetNameCard(4);
    copy.Clear();
    EXPECT_TRUE(copy.name.empty() && copy.groupName.empty() && copy.groupId == 0);
    EXPECT_TRUE(copy.isResolved) << "Clear keeps the flag";
}

TEST(ActorNameCardHolder, FindIdByNameWalksIdsInAscendingOrder) {
    CActorNameCardHolder holder;
    // As a signed number this id would be negative and be met first; unsigned it comes last, so
    // the search for "Twin" gives 50.
    holder.SetName(0xF0000000u, "Twin"); // compared unsigned: the largest id
    holder.SetName(50, "Twin");
    holder.SetName(20, "twin");
    EXPECT_EQ(holder.FindIdByName("Twin"), 50u);
    // The comparison respects case: "twin" finds 20, although "Twin" did not stop there.
    EXPECT_EQ(holder.FindIdByName("twin"), 20u);
    // A part of a name does not match, and 0 is the answer for not found.
    EXPECT_EQ(holder.FindIdByName("Twi"), 0u);
    EXPECT_EQ(holder.FindIdByName(""), 0u);

    EXPECT_FALSE(holder.HasNameCard(70));
    EXPECT_EQ(holder.GetName(70), "");
    EXPECT_TRUE(holder.HasNameCard(70)) << "GetName makes an empty card";
    EXPECT_TRUE(holder.GetRequests().GetRequestQueue().empty()) << "and asks for nothing";
    // Ids 60 and 70 now both have empty names, and the lower one is the answer to the empty
    // search.
    holder.GetName(60);
    EXPECT_EQ(holder.FindIdByName(""), 60u);
}

TEST(ActorNameCardHolder, TheByteImageKeepsIdsNamesPartiesGuildsAndPositions) {
    CActorNameCardHolder holder;
    std::vector<std::uint8_t> bytes = {9, 9};
    EXPECT_EQ(holder.SaveToBuffer(bytes), 0);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{9, 9})) << "nothing to save leaves the buffer";

    CActorNameCard card = Card("Ann", "P", "", "Pos");
    card.SetTitleName("Title");
    card.SetGroup("G", 2);
    holder.SetNameCard(7, card);
    holder.SetName(3, "Bo");
    // The two old bytes are replaced, not added to: the image starts with the count at byte 0.
    // Cards follow in id order, so 3 comes before 7 although it was stored later.
    ASSERT_EQ(holder.SaveToBuffer(bytes), 2);
    // count, then id 3 with "Bo" and three empty texts, then id 7.
    const std::vector<std::uint8_t> head = {2, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 'B', 'o', 0,
                                            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0,   0,   0};
    // The head is 30 bytes: 4 for the count, 4 for id 3, 4 and 2 for "Bo", 12 for three zero
    // lengths and 4 for id 7. Id 7 follows the fourth text directly, so title and group have no
    // place in the image.
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + head.size()), head);

    CActorNameCardHolder loaded;
    loaded.SetName(99, "dropped");
    // Loading replaces the whole store, so the card for 99 set beforehand is gone.
    ASSERT_EQ(loaded.LoadFromBuffer(bytes), 2);
    EXPECT_FALSE(loaded.HasNameCard(99));
    const CActorNameCard& ann = loaded.GetNameCard(7);
    EXPECT_TRUE(IsEmptyCard(ann)) << "loaded cards are unresolved";
    EXPECT_EQ(loaded.GetName(7), "Ann");
    std::vector<std::uint8_t> again;
    // Saving what was loaded gives the same bytes, so the four texts and the order survive the
    // round trip.
    ASSERT_EQ(loaded.SaveToBuffer(again), 2);
    EXPECT_EQ(again, bytes);
    EXPECT_EQ(loaded.LoadFromBuffer({}), 0);
    EXPECT_EQ(loaded.GetCardCount(), 2u) << "an empty buffer changes nothing";
}

// Images cut or lying about their sizes: the whole cards before the fault load, nothing
// is read past the end.
TEST(ActorNameCardHolder, ABadImageLoadsOnlyItsWholeCards) {
    // The length is passed apart from the text so that a case can make the two disagree. The other
    // three texts are written as zero lengths.
    const auto card = [](CByteWriter& w, std::uint32_t id, std::int32_t nameLength, const std::string& name) {
        w.U32(id);
        w.I32(nameLength);
        w.Bytes(name);
        for (int i = 0; i < 3; ++i) {
            w.I32(0);
        }
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int cards;
    };
    std::vector<Case> cases;
    {
        CByteWriter w;
        // Loading has to stop at the end of the bytes and not at the count: two whole cards are
        // there, so the result is 2.
        w.I32(1000000); // far more cards than follow
        card(w, 1, 2, "Al");
        card(w, 2, 3, "Bea");
        cases.push_back({"a count past the end", ToBytes(w), 2});
    }
    {
        CByteWriter w;
        w.I32(2);
        card(w, 1, 2, "Al");
        w.U32(2);
        // The id of the second card is readable but its name is not, so that card is dropped as a
        // whole and only the first counts.
        w.I32(0x7FFFFFFF); // a name longer than the buffer
        w.Bytes(std::string("Bea"));
        cases.push_back({"a length past the end", ToBytes(w), 1});
    }
    {
        CByteWriter w;
        w.I32(1);
        // The length -5 takes no bytes, so the next length is read right behind it and the card is
        // still whole.
        card(w, 4, -5, "");
        cases.push_back({"a negative length is an empty text", ToBytes(w), 1});
    }
    {
        CByteWriter w;
        w.I32(-3);
        // A whole card follows the negative count, yet it is not loaded.
        card(w, 1, 2, "Al");
        cases.push_back({"a negative count", ToBytes(w), 0});
    }
    // Two bytes cannot hold the four-byte count, so nothing loads.
    cases.push_back({"fewer bytes than a count", {1, 0}, 0});
    for (const Case& c : cases) {
        CActorNameCardHolder holder;
        EXPECT_EQ(holder.LoadFromBuffer(c.bytes), c.cards) << c.what;
        EXPECT_EQ(static_cast<int>(holder.GetCardCount()), c.cards) << c.what;
    }
}

} // namespace
