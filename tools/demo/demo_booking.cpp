#include "demo/demo_booking.h"

#include <cstdint>
#include <vector>

#include "support/packet_builder.h"

namespace demo {

namespace {

using testsupport::PacketBuilder;

constexpr std::size_t kNameBytes = 24;
constexpr std::size_t kShopTitleBytes = 80;
constexpr std::size_t kFoundEntryBytes = 141;
constexpr std::size_t kFoundHeaderBytes = 7;

struct Recruitment {
    std::uint32_t id;
    const char* leader;
    std::int16_t level;
    std::int16_t jobs[6];
};

// Region 1 of the demo's region script ("Plains"), its first map.
const Recruitment kRecruitments[] = {
    {501, "Mira", 12, {1, 5, -1, -1, -1, -1}},
    {502, "Osk", 25, {2, -1, -1, -1, -1, -1}},
    {503, "Tavi", 40, {3, 11, 24, -1, -1, -1}},
};

struct FoundShop {
    std::uint32_t shopId;
    std::uint32_t sellerId;
    const char* title;
    std::int32_t itemId;
    std::uint32_t price;
    std::uint16_t amount;
};

const FoundShop kFoundShops[] = {
    {7001, 150001, "Mira's corner", 501, 50, 20},
    {7002, 150002, "Osk trades", 501, 45, 8},
    {7003, 150003, "Potions by the well", 502, 1234567, 1},
};

std::string Done(const PacketBuilder& builder) {
    const std::vector<BYTE> bytes = builder.Build();
    return std::string(bytes.begin(), bytes.end());
}

void AddRecruitment(PacketBuilder& b, const Recruitment& r) {
    b.U32(r.id).Fixed(r.leader, kNameBytes).U32(0).I16(r.level).U8(0).U8(1);
    for (std::int16_t job : r.jobs) {
        b.I16(job);
    }
}

std::string BookingPage() {
    PacketBuilder b(0x805, true);
    b.U8(0);
    for (const Recruitment& r : kRecruitments) {
        AddRecruitment(b, r);
    }
    return Done(b);
}

std::string FoundPage() {
    PacketBuilder b(0x836, true);
    b.U8(1).U8(0).U8(9);
    std::size_t offset = kFoundHeaderBytes;
    for (const FoundShop& shop : kFoundShops) {
        b.At(offset).U32(shop.shopId).U32(shop.sellerId).Fixed(shop.title, kShopTitleBytes);
        b.I32(shop.itemId).U8(0).U32(shop.price).U16(shop.amount);
        offset += kFoundEntryBytes;
        b.PadTo(offset);
    }
    return Done(b);
}

std::uint16_t IdOf(const std::string& request) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(request[0]) | static_cast<unsigned char>(request[1])
                                                                                   << 8);
}

} // namespace

std::string AnswerBookingOrSearch(const std::string& request) {
    if (request.size() < 2) {
        return std::string();
    }
    switch (IdOf(request)) {
    case 0x804: return BookingPage();
    case 0x802: return Done(PacketBuilder(0x803).U16(0));
    case 0x806: return Done(PacketBuilder(0x807).U16(0));
    case 0x835: return FoundPage();
    default: return std::string();
    }
}

std::string StoreSearchOpen() { return Done(PacketBuilder(0x83A).U16(9).U8(0)); }

} // namespace demo
