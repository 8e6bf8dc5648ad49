// The commission the server takes on a vending price, in percent.
#pragma once

#include <cstdint>

// 5 for a price above 10,000,000, else 0.
int CheckPriceLimit(std::int64_t price);
