// The demo map server's party booking board and store search: a few recruitments of the
// demo's own, the answers to the player's registration and cancelling, and a page of
// found shops for any item searched.
#pragma once

#include <string>

namespace demo {

// The chat words that open the store search window.
inline constexpr char kStoreSearchWords[] = "store search";
// Chat words that set up the player's own vending shop or buying store, and their rows.
inline constexpr char kVendingWords[] = "open my shop";
inline constexpr char kBuyingStoreWords[] = "open my buying store";
inline constexpr int kOwnShopRows = 5;

// The answer to a booking or store-search request (empty for any other request).
std::string AnswerBookingOrSearch(const std::string& request);
// The server's word that opens the store search window (0x83A).
std::string StoreSearchOpen();

} // namespace demo
