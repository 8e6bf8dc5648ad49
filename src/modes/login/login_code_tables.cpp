/*
 * Turns numeric answer codes into message-text ids by way of constant row arrays and one shared
 * lookup. The arrays stay local here; the SCodeTable objects at the end pair each one with its
 * length, and other code reaches the rows only through those. Everything is constant data, so a
 * lookup changes no state and needs no set-up call.
 */
#include "modes/login/login_code_tables.h"

#include <iterator>

// Scans from the first row and stops at the first match, so rows need no order, and a repeated
// code would only ever give its earlier row. A row holding kNoText counts as a match: the caller
// gets kNoText then, not `otherwise`.
int SCodeTable::Find(std::int64_t code, int otherwise) const {
    for (std::size_t i = 0; i < count; ++i) {
        if (rows[i].code == code) {
            return rows[i].message;
        }
    }
    return otherwise;
}

namespace {

constexpr SCodeText kRefusalTextsRows[] = {
    {0, 6},      {1, 267},    {2, 8},      {4, 266},    {5, 310},    {7, 439},    {8, 681},     {9, 703},
    {10, 704},   {11, 705},   {12, 706},   {13, 707},   {14, 708},   {15, 709},   {18, 1381},   {19, 1751},
    {20, 1752},  {22, 3440},  {23, 3440},  {24, 3440},  {25, 3440},  {26, 3440},  {27, 3440},   {30, 3440},
    {28, 2731},  {29, 2732},  {33, 2682},  {99, 368},   {102, 811},  {103, 859},  {104, 860},   {105, 1372},
    {106, 1293}, {108, 1393}, {109, 1394}, {112, 2410}, {242, 3439}, {243, 3687}, {5300, 3534}, {5301, 3539},
};

// None of these codes has a row in kRefusalTextsRows: 6 gives 449 here and `otherwise` there. Keep
// the two sets apart, or the outcome depends on which table is asked first.
constexpr SCodeText kRefusalFormatTextsRows[] = {{6, 449}, {100, 809}, {101, 810}};

constexpr SCodeText kRefusedCodeTextsRows[] = {{1, 3196}, {2, 3197}, {3, 3198}, {4, 3199},
                                               {5, 3200}, {6, 3201}, {7, 3214}};

constexpr SCodeText kBanTextsRows[] = {
    {1, 4},      {2, 5},      {3, 241},    {4, 264},    {5, 305},    {7, 439},    {8, 440},       {9, 529},
    {10, 530},   {11, 575},   {12, 576},   {13, 577},   {14, 578},   {16, 606},   {17, 607},      {18, 678},
    {100, 1123}, {101, 1178}, {102, 1179}, {103, 1309}, {104, 1310}, {105, 1311}, {107, kNoText}, {108, 1582},
    {109, 1583}, {110, 1589}, {113, 2021}, {114, 2344}, {116, 3635},
};

constexpr SCodeText kCharServerRefusalTextsRows[] = {{1, 208}, {111, 1865}, {118, 3818}, {119, 2929}};

constexpr SCodeText kMakeCharRefusalTextsRows[] = {{0, 10}, {1, 298}, {2, 1272}, {3, 1355}, {11, 1363}, {12, 2018}};

constexpr SCodeText kDeleteCharRefusalTextsRows[] = {{1, 1356}, {2, 1928}};

constexpr SCodeText kCharServerNoticeTextsRows[] = {{0, 1350}, {1, 1351}, {2, 1352}, {3, 1353}, {4, 1354}, {5, 1364}};

// Not interchangeable with kDeleteAnswerTextsRows: code 4 is 1818 here but 1821 there, and code 2
// is kNoText here but 1820 there.
constexpr SCodeText kDeleteReserveTextsRows[] = {{0, 1816}, {3, 1817}, {4, 1818},   {5, 1819},
                                                 {6, 2981}, {7, 3092}, {2, kNoText}};

constexpr SCodeText kDeleteAnswerTextsRows[] = {{0, 1816}, {2, 1820}, {3, 1817}, {4, 1821},
                                                {5, 1822}, {6, 2369}, {7, 301},  {8, 3044}};

} // namespace

// The header's extern declarations give these const objects external linkage; without that include
// they would be local to this source file.
const SCodeTable kRefusalTexts{kRefusalTextsRows, std::size(kRefusalTextsRows)};
const SCodeTable kRefusalFormatTexts{kRefusalFormatTextsRows, std::size(kRefusalFormatTextsRows)};
const SCodeTable kRefusedCodeTexts{kRefusedCodeTextsRows, std::size(kRefusedCodeTextsRows)};
const SCodeTable kBanTexts{kBanTextsRows, std::size(kBanTextsRows)};
const SCodeTable kCharServerRefusalTexts{kCharServerRefusalTextsRows, std::size(kCharServerRefusalTextsRows)};
const SCodeTable kMakeCharRefusalTexts{kMakeCharRefusalTextsRows, std::size(kMakeCharRefusalTextsRows)};
const SCodeTable kDeleteCharRefusalTexts{kDeleteCharRefusalTextsRows, std::size(kDeleteCharRefusalTextsRows)};
const SCodeTable kCharServerNoticeTexts{kCharServerNoticeTextsRows, std::size(kCharServerNoticeTextsRows)};
const SCodeTable kDeleteReserveTexts{kDeleteReserveTextsRows, std::size(kDeleteReserveTextsRows)};
const SCodeTable kDeleteAnswerTexts{kDeleteAnswerTextsRows, std::size(kDeleteAnswerTextsRows)};
