// Player shops on the demo map: the pedlar, another player whose vending shop sign stands
// above her (browsed and bought from), the player's cart that a shop is set up from, and
// the pedlar again as the buyer who comes to the player's own open shop.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace demo {

inline constexpr std::uint32_t kPedlarId = 2000003;
inline constexpr char kPedlarName[] = "Pedlar Ysolde";
inline constexpr char kPedlarTitle[] = "Ysolde's Trinkets";
inline constexpr std::uint32_t kPedlarShopId = 7301;
// The buyer comes this long after the player's own shop opened.
inline constexpr std::uint32_t kOwnShopBuyerMs = 4000;

// One row of a vending shop: where it lies in the shop, the item, how many and at what price.
struct DemoVendRow {
    int index = 0;
    std::uint16_t itemId = 0;
    std::uint8_t type = 0;
    int amount = 0;
    int price = 0;
};

// The packets of player shops, in the layouts the client reads.
std::string VendingTitleShow(std::uint32_t owner, const std::string& title);
std::string VendingItemList(std::uint32_t owner, std::uint32_t shopId, const std::vector<DemoVendRow>& rows);
// result: 1 not enough zell, 4 more than the shop holds.
std::string VendingPurchaseFail(int index, int amount, int result);
std::string OwnVendingItems(std::uint32_t shopId, const std::vector<DemoVendRow>& rows);
std::string VendingSold(int index, int amount, std::uint32_t buyer, std::uint32_t time, int price);
std::string CartInfo(int count, int maxCount, int weight, int maxWeight);
std::string CartLists(const std::vector<DemoVendRow>& items);
std::string CartRemove(int index, int amount);

class DemoPedlar {
public:
    DemoPedlar();

    // The shop sign shown when the pedlar comes into sight.
    std::string SignOnSight() const;
    // 0x130: the pedlar's shop list; nothing for another owner.
    std::string Visit(std::uint32_t owner) const;
    // 0x801: what the pieces cost and the rows they come from; false (with the failure
    // packet in `answer`) when the request cannot be served. Nothing is taken yet.
    struct Purchase {
        std::int64_t cost = 0;
        std::vector<std::pair<std::uint16_t, int>> items;
        std::vector<std::pair<int, int>> taken; // shop index, amount
    };
    bool Price(const std::string& request, std::int64_t money, Purchase& purchase, std::string& answer) const;
    // Takes a priced purchase off the stock.
    void Take(const Purchase& purchase);
    int StockOf(int index) const;

    // The cart the player sets a shop up from, sent with the set-up invitation.
    std::string CartForSetup() const;
    // 0x1B2: the own shop opens with the rows the request lists from the cart; its list
    // first, then the opening answer. Empty for a refused set-up.
    std::string OpenOwnShop(const std::string& request, std::uint32_t now);
    // The buyer's turn: once, a while after the opening, one piece of the first row.
    // Adds the price to `money`.
    std::string OwnShopTurn(std::uint32_t now, std::uint32_t serverSeconds, std::int64_t& money);
    const std::vector<DemoVendRow>& OwnShop() const { return m_ownShop; }

private:
    std::vector<DemoVendRow> m_stock;
    std::vector<DemoVendRow> m_cart;
    std::vector<DemoVendRow> m_ownShop;
    bool m_buyerDue = false;
    std::uint32_t m_buyerAt = 0;
};

} // namespace demo
