/*
 * Picks the rate by strict comparison: exactly 10,000,000 still gives 0.
 */
#include "gamedata/vending_commission.h"

int CheckPriceLimit(std::int64_t price) { return price > 10000000 ? 5 : 0; }
