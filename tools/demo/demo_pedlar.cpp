/*
 * Builds the packets of player shops and keeps the lists behind them: the pedlar's stock, the
 * player's cart and the player's open shop. Buying from the pedlar takes two steps: Price reads a
 * request and fills a Purchase without touching the stock, then Take lowers the stock by the rows
 * of that Purchase. Selling runs from CartForSetup to OpenOwnShop, which copies cart rows into the
 * shop and sets the buyer's time, and on to OwnShopTurn, which has to be called again with the
 * same clock until that time is reached. Packets come back as byte strings for the caller to send.
 */
#include "demo/demo_pedlar.h"

#include <algorithm>
#include <iterator>

#include "demo/demo_world_tables.h"
#include "support/packet_builder.h"

namespace demo {

namespace {

using testsupport::PacketBuilder;

// The set-up request holds a title of the same width: 4 bytes of head and 80 of title put the open
// flag at 84.
constexpr std::size_t kTitleBytes = 80;
constexpr int kCartMaxCount = 100;
// CartInfo sends weights times ten, so this limit goes out as 80000.
constexpr int kCartMaxWeight = 8000;
// Price skips a row that asks for more, which also keeps the amounts it echoes in a failure packet
// inside signed 16 bits.
constexpr int kMaxPieces = 30000;
constexpr int kNotEnoughZell = 1;
constexpr int kNotThatMany = 4;
// The own shop's request: the title, the open flag, then (cart index, amount, price) rows.
constexpr std::size_t kOpenFlagAt = 84;
// The rows start right after the one-byte flag, so a request with two rows is 85 + 2 * 8 = 101
// bytes long.
constexpr std::size_t kOpenRowsAt = 85;
constexpr std::size_t kOpenRowSize = 8;

std::string Done(const PacketBuilder& builder) {
    const std::vector<BYTE> bytes = builder.Build();
    return std::string(bytes.begin(), bytes.end());
}

// Bounds-checked little-endian reads of a request: past the end reads as 0.
std::uint32_t U8(const std::string& bytes, std::size_t at) {
    // The cast to an unsigned byte comes first because char may be signed: without it 0xFF would
    // widen to 0xFFFFFFFF and spoil the wider reads built on this one.
    return at < bytes.size() ? static_cast<std::uint8_t>(bytes[at]) : 0;
}
// The shift binds tighter than the or, so the bytes 2C 01 read as 0x2C | 0x100 = 300.
std::uint32_t U16(const std::string& bytes, std::size_t at) { return U8(bytes, at) | U8(bytes, at + 1) << 8; }
std::uint32_t U32(const std::string& bytes, std::size_t at) { return U16(bytes, at) | U16(bytes, at + 2) << 16; }

std::uint8_t TypeOf(std::uint16_t itemId) {
    const DemoItemRow* row = FindDemoItem(itemId);
    return row != nullptr ? row->type : 3;
}

// The item fields the store entries share after their price, amount and index: the type,
// the id, identified, undamaged, unrefined, no cards and no options.
void ItemFields(PacketBuilder& b, const DemoVendRow& row) {
    b.U8(row.type).U32(row.itemId).U8(1).U8(0).U8(0).Zeros(16).Zeros(25);
}

} // namespace

std::string VendingTitleShow(std::uint32_t owner, const std::string& title) {
    return Done(PacketBuilder(0x131).U32(owner).Fixed(title, kTitleBytes));
}

std::string VendingItemList(std::uint32_t owner, std::uint32_t shopId, const std::vector<DemoVendRow>& rows) {
    PacketBuilder b(0x800, true);
    b.U32(owner).U32(shopId);
    for (const DemoVendRow& row : rows) {
        // Amount goes before index here, while OwnVendingItems writes index before amount; that is
        // why the loops share ItemFields but not these fields.
        b.U32(static_cast<std::uint32_t>(row.price)).I16(static_cast<std::int16_t>(row.amount));
        b.I16(static_cast<std::int16_t>(row.index));
        ItemFields(b, row);
        const DemoItemRow* item = FindDemoItem(row.itemId);
        b.U32(item != nullptr ? item->location : 0).U16(0);
    }
    return Done(b);
}

std::string VendingPurchaseFail(int index, int amount, int result) {
    return Done(PacketBuilder(0x135)
                    .I16(static_cast<std::int16_t>(index))
                    .I16(static_cast<std::int16_t>(amount))
                    .U8(static_cast<std::uint8_t>(result)));
}

std::string OwnVendingItems(std::uint32_t shopId, const std::vector<DemoVendRow>& rows) {
    PacketBuilder b(0x136, true);
    b.U32(shopId);
    for (const DemoVendRow& row : rows) {
        b.U32(static_cast<std::uint32_t>(row.price)).I16(static_cast<std::int16_t>(row.index));
        b.I16(static_cast<std::int16_t>(row.amount));
        ItemFields(b, row);
    }
    return Done(b);
}

std::string VendingSold(int index, int amount, std::uint32_t buyer, std::uint32_t time, int price) {
    return Done(PacketBuilder(0x9E5)
                    .U16(static_cast<std::uint16_t>(index))
                    .U16(static_cast<std::uint16_t>(amount))
                    .U32(buyer)
                    .U32(time)
                    .U32(static_cast<std::uint32_t>(price)));
}

std::string CartInfo(int count, int maxCount, int weight, int maxWeight) {
    return Done(PacketBuilder(0x121)
                    .I16(static_cast<std::int16_t>(count))
                    .I16(static_cast<std::int16_t>(maxCount))
                    .I32(weight * 10)
                    .I32(maxWeight * 10));
}

std::string CartLists(const std::vector<DemoVendRow>& items) {
    PacketBuilder normal(0x123, true);
    for (const DemoVendRow& item : items) {
        normal.I16(static_cast<std::int16_t>(item.index)).U32(item.itemId).U8(item.type).U8(1);
        normal.I16(static_cast<std::int16_t>(item.amount)).U16(0);
    }
    return Done(normal);
}

std::string CartRemove(int index, int amount) {
    return Done(PacketBuilder(0x125).U16(static_cast<std::uint16_t>(index)).I32(amount));
}

// Item types are looked up once, here. Cart prices stay 0 because OpenOwnShop takes the price from
// the request.
DemoPedlar::DemoPedlar() {
    // What the pedlar offers: apples by the dozen, a rare red herb, a single shield.
    m_stock = {
        {2, 512, TypeOf(512), 12, 22},
        {3, 502, TypeOf(502), 3, 520},
        {4, 2101, TypeOf(2101), 1, 95},
    };
    // The player's cart: what an own shop is set up from.
    m_cart = {
        {2, 909, TypeOf(909), 6, 0},
        {3, 914, TypeOf(914), 2, 0},
        {4, 7033, TypeOf(7033), 5, 0},
    };
}

std::string DemoPedlar::SignOnSight() const { return VendingTitleShow(kPedlarId, kPedlarTitle); }

std::string DemoPedlar::Visit(std::uint32_t owner) const {
    if (owner != kPedlarId) {
        return std::string();
    }
    std::vector<DemoVendRow> offered;
    // Sold-out rows stay in m_stock with amount 0 and are left out here, so the remaining rows
    // keep their indexes.
    std::copy_if(m_stock.begin(), m_stock.end(), std::back_inserter(offered),
                 [](const DemoVendRow& row) { return row.amount > 0; });
    return VendingItemList(kPedlarId, kPedlarShopId, offered);
}

// Gives 0 both for a sold-out row and for an index the shop does not have.
int DemoPedlar::StockOf(int index) const {
    for (const DemoVendRow& row : m_stock) {
        if (row.index == index) {
            return row.amount;
        }
    }
    return 0;
}

// Checks the ids, then each row, then the total against the money. A false result may leave rows
// in `purchase` from before the refusal, so pass it to Take only after true.
bool DemoPedlar::Price(const std::string& request, std::int64_t money, Purchase& purchase, std::string& answer) const {
    purchase = Purchase{};
    answer.clear();
    // The stated length counts only as far as bytes are really there.
    const std::size_t length = std::min<std::size_t>(U16(request, 2), request.size());
    if (U32(request, 4) != kPedlarId || U32(request, 8) != kPedlarShopId) {
        return false;
    }
    // Rows are 4 bytes, amount then index. A length of 20 gives rows at 12 and 16; a cut-off tail
    // is ignored.
    for (std::size_t at = 12; at + 4 <= length; at += 4) {
        const int amount = static_cast<int>(U16(request, at));
        const int index = static_cast<int>(U16(request, at + 2));
        const auto row =
            std::find_if(m_stock.begin(), m_stock.end(), [&](const DemoVendRow& r) { return r.index == index; });
        if (row == m_stock.end() || amount <= 0 || amount > kMaxPieces) {
            continue;
        }
        if (amount > row->amount) {
            answer = VendingPurchaseFail(index, amount, kNotThatMany);
            return false;
        }
        purchase.cost += static_cast<std::int64_t>(row->price) * amount;
        purchase.items.emplace_back(row->itemId, amount);
        purchase.taken.emplace_back(index, amount);
    }
    if (purchase.items.empty()) {
        return false;
    }
    if (purchase.cost > money) {
        // The refusal concerns the whole purchase, but the packet has room for one row, so the
        // first is named: two of index 3 cost 1040, and with 1000 zell the packet carries index 3,
        // amount 2.
        answer = VendingPurchaseFail(purchase.taken.front().first, purchase.taken.front().second, kNotEnoughZell);
        return false;
    }
    return true;
}

void DemoPedlar::Take(const Purchase& purchase) {
    for (const auto& [index, amount] : purchase.taken) {
        for (DemoVendRow& row : m_stock) {
            if (row.index == index) {
                // The min stops the amount at 0.
                row.amount -= std::min(row.amount, amount);
            }
        }
    }
}

std::string DemoPedlar::CartForSetup() const {
    int count = 0;
    for (const DemoVendRow& item : m_cart) {
        count += item.amount;
    }
    // The number of pieces serves as the weight: 6 + 2 + 5 = 13, sent as 130, beside a count of 3
    // rows.
    return CartInfo(static_cast<int>(m_cart.size()), kCartMaxCount, count, kCartMaxWeight) + CartLists(m_cart);
}

std::string DemoPedlar::OpenOwnShop(const std::string& request, std::uint32_t now) {
    // A request too short to hold the flag reads 0 and is refused too. The test stands before the
    // clear, so a refusal leaves an earlier shop as it was.
    if (U8(request, kOpenFlagAt) != 1) {
        return std::string();
    }
    const std::size_t length = std::min<std::size_t>(U16(request, 2), request.size());
    m_ownShop.clear();
    for (std::size_t at = kOpenRowsAt; at + kOpenRowSize <= length; at += kOpenRowSize) {
        const int index = static_cast<int>(U16(request, at));
        const int amount = static_cast<int>(U16(request, at + 2));
        const int price = static_cast<int>(U32(request, at + 4));
        const auto item =
            std::find_if(m_cart.begin(), m_cart.end(), [&](const DemoVendRow& r) { return r.index == index; });
        if (item == m_cart.end() || amount <= 0 || price <= 0) {
            continue;
        }
        // The row keeps its cart index, by which OwnShopTurn finds the cart item again. Asking for
        // 9 of a row that holds 6 offers 6.
        m_ownShop.push_back(DemoVendRow{index, item->itemId, item->type, std::min(amount, item->amount), price});
    }
    m_buyerDue = !m_ownShop.empty();
    m_buyerAt = now + kOwnShopBuyerMs;
    return OwnVendingItems(kPedlarShopId + 1, m_ownShop);
}

std::string DemoPedlar::OwnShopTurn(std::uint32_t now, std::uint32_t serverSeconds, std::int64_t& money) {
    // The signed difference keeps working when the clock wraps: with m_buyerAt at 0xFFFFFFFE and
    // now at 1 it is 3, so the buyer is due.
    if (!m_buyerDue || static_cast<std::int32_t>(now - m_buyerAt) < 0 || m_ownShop.empty()) {
        return std::string();
    }
    // Cleared before the sale, so one opening brings one sale however often this is called.
    m_buyerDue = false;
    DemoVendRow& row = m_ownShop.front();
    row.amount -= 1;
    money += row.price;
    for (DemoVendRow& item : m_cart) {
        if (item.index == row.index) {
            item.amount -= std::min(item.amount, 1);
        }
    }
    return CartRemove(row.index, 1) + VendingSold(row.index, 1, kPedlarId, serverSeconds, row.price);
}

} // namespace demo
