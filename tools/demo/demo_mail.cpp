/*
 * Answers the demo player's mail requests with ready-built packets. AnswerMail picks a helper by
 * the opcode in the first two bytes; the box and the letter contents both come from kLetters,
 * while known names and the inventory are passed in by the caller. Nothing is stored, so attaching
 * or sending changes neither the box nor the inventory.
 */
#include "demo/demo_mail.h"

#include <algorithm>
#include <cstring>

#include "support/packet_builder.h"

namespace demo {

namespace {

using testsupport::PacketBuilder;

constexpr std::size_t kNameBytes = 24;
constexpr int kWeightPerPiece = 10;

struct DemoLetter {
    std::uint64_t id;
    const char* sender;
    const char* title;
    const char* text;
};

const DemoLetter kLetters[] = {
    {9001, "Wren", "Fur wanted", "Found a Burrower's fur yet? I pay well."},
    {9002, "Elder", "Stories tonight", "Come by the well after dark, I have a new one."},
};

std::string Done(const PacketBuilder& builder) {
    const std::vector<BYTE> bytes = builder.Build();
    return std::string(bytes.begin(), bytes.end());
}

std::uint16_t U16At(const std::string& r, std::size_t at) {
    return at + 2 <= r.size() ? static_cast<std::uint16_t>(static_cast<unsigned char>(r[at]) |
                                                           static_cast<unsigned char>(r[at + 1]) << 8)
                              : 0;
}

// Bytes past the end count as zero, so a short request gives a smaller number. Each byte is
// widened before the shift, which reaches 56 bits and would overflow an int. The bytes 29 23 and
// six zeros give 0x2329 = 9001, the first letter.
std::uint64_t U64At(const std::string& r, std::size_t at) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8 && at + i < r.size(); ++i) {
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(r[at + i])) << (8 * i);
    }
    return value;
}

// The name field of a request: up to its first zero, at most 24 bytes.
std::string NameAt(const std::string& r, std::size_t at) {
    if (at >= r.size()) {
        return std::string();
    }
    const std::string field = r.substr(at, kNameBytes);
    // Without a zero, find returns npos, the largest size, and min falls back to the length of the
    // field.
    return field.substr(0, std::min(field.size(), field.find('\0')));
}

// The received box, complete.
std::string ReceivedBox() {
    PacketBuilder b(0xA7D, true);
    b.U8(0).U8(static_cast<std::uint8_t>(std::size(kLetters))).U8(1);
    for (const DemoLetter& letter : kLetters) {
        const std::string title = letter.title;
        // The last value is seven days in seconds, 604800.
        b.U64(letter.id).U8(0).U8(0).Fixed(letter.sender, kNameBytes).Zeros(4).U32(7 * 86400);
        b.I16(static_cast<std::int16_t>(title.size())).Text(title);
    }
    return Done(b);
}

// Ids in kLetters have to be unique, as the first match is sent. An unknown id gives an empty
// string, so no packet goes out.
std::string Contents(std::uint8_t box, std::uint64_t id) {
    for (const DemoLetter& letter : kLetters) {
        if (letter.id == id) {
            const std::string text = letter.text;
            return Done(PacketBuilder(0x9EB, true)
                            .U8(box)
                            .U64(id)
                            .I16(static_cast<std::int16_t>(text.size()))
                            .U64(0)
                            .U8(0)
                            .Text(text));
        }
    }
    return std::string();
}

std::string NameCheck(const std::string& name, const std::vector<DemoMailName>& names) {
    for (const DemoMailName& known : names) {
        if (known.name == name) {
            return Done(PacketBuilder(0xA51).U32(known.charId).U16(known.job).U16(known.level).Fixed(name, kNameBytes));
        }
    }
    return Done(PacketBuilder(0xA51).U32(0).U16(0).U16(0).Fixed(std::string(), kNameBytes));
}

std::string Attach(int index, int count, const std::vector<DemoItemEntry>& inventory) {
    const auto item = std::find_if(inventory.begin(), inventory.end(),
                                   [index](const DemoItemEntry& entry) { return entry.index == index; });
    // The test for a missing item has to come first, because the last one reads through the
    // iterator. Attaching the whole stack is allowed, one piece more is not.
    if (item == inventory.end() || count <= 0 || count > item->amount) {
        // The refusal is padded to the size of the accepted form below: 2 bytes of opcode, 13 up
        // to the zeros, 41 zeros and 7 after them make 63.
        return Done(PacketBuilder(0xA05).U8(1).PadTo(63));
    }
    return Done(PacketBuilder(0xA05)
                    .U8(0)
                    .I16(static_cast<std::int16_t>(index))
                    .I16(static_cast<std::int16_t>(count))
                    .U32(item->itemId)
                    .U8(item->type)
                    .U8(1)
                    .U8(0)
                    .U8(0)
                    .Zeros(16)
                    .Zeros(25)
                    .I16(static_cast<std::int16_t>(count * kWeightPerPiece))
                    .U8(0)
                    .U32(item->location));
}

} // namespace

std::string AnswerMail(const std::string& request, const std::vector<DemoMailName>& names,
                       const std::vector<DemoItemEntry>& inventory) {
    switch (U16At(request, 0)) {
    case 0xAC0:
    case 0xAC1: return ReceivedBox();
    // Opcode, box byte and 8-byte id make 11 bytes; the check also covers the direct read of
    // request[2].
    case 0x9EA: return request.size() >= 11 ? Contents(static_cast<std::uint8_t>(request[2]), U64At(request, 3)) : "";
    case 0xA08: return Done(PacketBuilder(0xA12).Fixed(NameAt(request, 2), kNameBytes).U8(1));
    case 0xA13: return NameCheck(NameAt(request, 2), names);
    case 0xA04: return Attach(U16At(request, 2), U16At(request, 4), inventory);
    case 0xA06: return Done(PacketBuilder(0xA07).U8(1).U16(U16At(request, 2)).U16(U16At(request, 4)).I16(0));
    case 0xA6E: return Done(PacketBuilder(0x9ED).U8(0));
    default: return std::string();
    }
}

} // namespace demo
