// Item names drawn in their coloured pieces: the colours each kind of item gets, where the
// crafter lands, shortening to the window, the two-line box, the crafter whose name comes
// later, and names whose text is cut inside a character or a charset tag.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "actors/player_name_dictionary.h"
#include "gamedata/item_record.h"
#include "gamedata/item_text_tables.h"
#include "locale/client_info.h"
#include "support/window_picture.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/general/item_name_drawing.h"

namespace {

using testsupport::Picture;
using testsupport::WindowPicture;
using Cards = std::array<std::int32_t, 4>;

// The two halves differ, 3 above and 2 below, so a record that swapped them would name another
// maker.
constexpr std::int32_t kMaker = 0x00030002;
// Windows are cleared to this colour before drawing, so a pixel that still has it counts as
// undrawn.
constexpr DWORD kKey = 0xFF00FF;
// Pixel values (0xRRGGBB) of the colours the names are drawn in.
constexpr DWORD kBlack = 0x000000;
constexpr DWORD kWhite = 0xFFFFFF;
constexpr DWORD kCrafterKnown = 0x4040E0;
constexpr DWORD kCrafterUnknown = 0xE04040;
constexpr DWORD kCrafterShadow = 0xE0E0E0;
constexpr DWORD kDamagedShadow = 0xFA5050;

// Drops the top byte, so that pixels are compared by colour alone.
DWORD Rgb(DWORD pixel) { return pixel & 0x00FFFFFF; }

// The tests compare this set for equality, so a single pixel of an unexpected colour, such as a
// blended glyph edge, makes them fail.
std::set<DWORD> ColoursOf(const Picture& picture) {
    std::set<DWORD> colours;
    for (DWORD pixel : picture.pixels) {
        if (Rgb(pixel) != kKey) {
            colours.insert(Rgb(pixel));
        }
    }
    return colours;
}

// Columns [left, right) and rows [top, bottom) of the pixels of a colour (kKey: any drawn
// pixel); all 0 when there are none.
RECT BoundsOf(const Picture& picture, DWORD colour) {
    // The box starts inside out, with left and top at the picture's size and right and bottom at
    // 0, so that the first match sets all four sides. A lone pixel at (5, 7) gives {5, 7, 6, 8}.
    RECT r{picture.width, picture.height, 0, 0};
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const DWORD pixel = Rgb(picture.At(x, y));
            if (colour == kKey ? pixel != kKey : pixel == colour) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
        }
    }
    // A match makes right at least 1, so 0 here means that none was found. The callers rely on
    // this and test right > 0 to ask whether a colour occurs at all.
    return r.right == 0 ? RECT{0, 0, 0, 0} : r;
}

// Item 1201 is a sword with 3 slots, 1202 an axe without slots; card 4001 gives the
// prefix "Hard"; the maker 0x30002 is "Smith".
class ItemNameDrawingTest : public windowtest::WindowMgrTest {
protected:
    // The order matters: the base class resets the shared state first, then the item tables are
    // reset and loaded, and the test's own names go in last so that the reset cannot remove them.
    void SetUp() override {
        WindowMgrTest::SetUp();
        // The trailing spaces belong to the texts: they separate the words when the pieces of a
        // name are put one after another.
        LoadMessages({{450, "Neutral "}, {452, "Fire "}, {459, "Strong "}, {581, "Unknown"}});
        ResetItemTextTables();
        LoadItemTextTables();
        Name(1201, "Sword").slotCount = 3;
        Name(1202, "Axe");
        g_cardDescTable[4001].prefixName = "Hard";
        // A fatal check, because the next line uses the instance.
        ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
        CPlayerNameDictionary::GetInstance()->Insert(kMaker, "Smith");
        g_clientInfo.ServiceType = 1;
    }
    // Puts back the globals that single tests change, the service type and the charset tag switch,
    // before the base class takes down the rest.
    void TearDown() override {
        CPlayerNameDictionary::DestroyInstance();
        ResetItemTextTables();
        g_clientInfo.ServiceType = 0;
        g_clientInfo.UseCharsetTags = false;
        WindowMgrTest::TearDown();
    }
    // Returns the table's own entry so that the caller can set further fields. Naming an item
    // again changes its names but not its slot count, so 1201 keeps its 3 slots under the longer
    // names used below.
    static ITEM_DESC& Name(std::int32_t id, const std::string& name) {
        ITEM_DESC& desc = g_itemDescTable[id];
        desc.identifiedDisplayName = name;
        desc.unidentifiedDisplayName = "Thing";
        return desc;
    }
    // The record is marked identified, so the drawings show the identified name and not "Thing".
    static SItemRecord Item(std::int32_t id, Cards cards, bool damaged = false) {
        SItemRecord record;
        record.SetItemId(id);
        record.type = 4;
        record.cards = cards;
        record.identified = 1;
        record.damaged = damaged ? 1 : 0;
        return record;
    }
    // A crafted item carries its maker in the card fields. The second value is 1 + 5 * 256 = 1281,
    // which the tests see as "Strong" and "Fire"; the last two are the low and high halves of the
    // maker's number, 2 and 3.
    static Cards Named() { return {255, 1 | (5 << 8), kMaker & 0xFFFF, kMaker >> 16}; }

    // A frame window of the size, cleared to the colour key.
    static void Clear(UIFrameWnd& window, int width, int height) {
        window.Create(width, height);
        window.ClearDC(0xFFFF00FF);
    }
    // Draws at (4, 4) with either one-line method, so the same checks can run on both. The
    // returned width is handed out through the pointer when one is given.
    static Picture DrawLine(const SItemRecord& item, int width, bool fitted, int* drawn = nullptr,
                            COLORREF damaged = 0) {
        UIFrameWnd window;
        Clear(window, width, 24);
        const int w = fitted ? window.DrawItemNameFitted(4, 4, item, damaged, 0, 12, false)
                             : window.DrawItemName(4, 4, item, damaged, 0, 12, false);
        if (drawn != nullptr) {
            *drawn = w;
        }
        return WindowPicture(window);
    }
    // The width is that of the text box, not of the window, which stays 400 wide. That leaves room
    // to see text running past the box. The call is expected to return 4, the x it was given.
    static Picture DrawWrapped(const SItemRecord& item, int width) {
        UIFrameWnd window;
        Clear(window, 400, 60);
        EXPECT_EQ(window.DrawItemNameWrapped(4, 20, width, item, 12), 4);
        return WindowPicture(window);
    }
    // The ends are byte offsets from the start of the text, not lengths: "AbZz" with {2, 4} is
    // "Ab" followed by "Zz".
    static Picture DrawPieces(const std::string& text, const std::vector<int>& ends, int width) {
        UIFrameWnd window;
        Clear(window, 400, 60);
        EXPECT_EQ(window.DrawNamePieces(4, 20, width, ends, text.c_str(), -1, RGB(0, 0, 0), RGB(0, 0, 0), 12), 4);
        return WindowPicture(window);
    }
};

TEST_F(ItemNameDrawingTest, EachKindOfItemIsDrawnInItsColours) {
    using S = std::set<DWORD>;
    // The colour depends on the cards beyond the item's own slots. Three cards in 1202, which has
    // none, are three extra, while three in 1201 fill its 3 slots and leave the name black.
    const struct {
        const char* what;
        SItemRecord item;
        S colours;
    } cases[] = {
        {"plain", Item(1201, {0, 0, 0, 0}), S{kBlack, kWhite}},
        {"one extra card, darkened", Item(1202, {4001, 0, 0, 0}), S{0x669900, kWhite}},
        {"two extra cards", Item(1202, {4001, 4001, 0, 0}), S{0x00BFFF, kWhite}},
        {"three extra cards", Item(1202, {4001, 4001, 4001, 0}), S{0xFFA500, kWhite}},
        {"four extra cards", Item(1202, {4001, 4001, 4001, 4001}), S{0x9400D3, kWhite}},
        {"cards in the own slots only", Item(1201, {4001, 4001, 4001, 0}), S{kBlack, kWhite}},
        {"damaged", Item(1201, {0, 0, 0, 0}, true), S{0xC80000, kDamagedShadow}},
        {"named", Item(1201, Named()), S{kBlack, kWhite, kCrafterKnown, kCrafterShadow}},
        {"named and damaged", Item(1201, Named(), true), S{0xC80000, kDamagedShadow, kCrafterKnown, kCrafterShadow}},
    };
    for (const auto& c : cases) {
        int drawn = 0;
        // The damaged colour is passed for each item, yet the undamaged ones must not show it.
        // RGB(200, 0, 0) keeps red in its low byte, while the pixel read back is 0xC80000.
        const Picture picture = DrawLine(c.item, 400, false, &drawn, RGB(200, 0, 0));
        EXPECT_EQ(ColoursOf(picture), c.colours) << c.what;
        const RECT all = BoundsOf(picture, kKey);
        EXPECT_GE(all.left, 4) << c.what;
        EXPECT_LE(all.right, 4 + drawn + 1) << c.what << ": the width covers the text and its shadow";
        EXPECT_GT(all.right, 4 + drawn - 4) << c.what;
    }
    int drawn = 0;
    DrawLine(Item(1201, {0, 0, 0, 0}), 400, false, &drawn);
    // The item has 3 slots, but the width is that of the bare name: no slot count is added to it
    // here.
    EXPECT_EQ(drawn, UIWindow::GetTextWidth("Sword", 0, 0, 12));
}

TEST_F(ItemNameDrawingTest, TheCrafterLandsWhereTheServiceWantsIt) {
    // "Strong Smith Fire Sword" elsewhere, "Sword Fire Strong Smith" on service 12.
    const struct {
        DWORD service;
        bool textAfterCrafter;
    } cases[] = {{1, true}, {12, false}, {14, false}};
    for (const auto& c : cases) {
        g_clientInfo.ServiceType = c.service;
        const Picture picture = DrawLine(Item(1201, Named()), 400, false);
        const RECT crafter = BoundsOf(picture, kCrafterKnown);
        const RECT black = BoundsOf(picture, kBlack);
        ASSERT_GT(crafter.right, 0) << c.service;
        // Some black text precedes the crafter in either order, "Strong " on service 1 and the
        // base name on 12, so only the text after the crafter tells the two apart.
        EXPECT_LT(black.left, crafter.left) << c.service;
        EXPECT_EQ(black.right > crafter.right + 1, c.textAfterCrafter) << c.service;
    }
}

TEST_F(ItemNameDrawingTest, ALineTooLongForTheWindowEndsWithinIt) {
    Name(1201, "Sword of the Seven Winding Rivers");
    const SItemRecord item = Item(1201, Named());
    // Measured without a space between "Smith" and "Fire", because the crafter's name brings none
    // of its own.
    const int whole = UIWindow::GetTextWidth("Strong SmithFire Sword of the Seven Winding Rivers", 0, 0, 12);
    // The one-line name shortens the whole rest at the first piece, in that piece's
    // colours; the fitted one shortens only the piece that no longer fits.
    const struct {
        bool fitted;
        int width;
        bool crafterShown;
    } cases[] = {{false, 160, false}, {true, 160, true}, {false, whole + 30, true}, {true, whole + 30, true}};
    // The text has to end 10 pixels before the window's edge. At 160 that is column 150, which
    // leaves 146 pixels from x = 4, and the shadow may take one more. At whole + 30 there are
    // whole + 16 pixels, so nothing needs shortening and both methods show the crafter.
    for (const auto& c : cases) {
        int drawn = 0;
        const Picture picture = DrawLine(item, c.width, c.fitted, &drawn);
        const RECT all = BoundsOf(picture, kKey);
        EXPECT_EQ(BoundsOf(picture, kCrafterKnown).right > 0, c.crafterShown) << c.fitted << " " << c.width;
        EXPECT_LE(all.right, c.width - 10 + 1) << c.fitted << " " << c.width;
        EXPECT_GT(all.right, c.width - 40) << c.fitted << " " << c.width << ": the room is used";
        EXPECT_LE(drawn, c.width - 10 - 4) << c.fitted << " " << c.width;
    }
}

TEST_F(ItemNameDrawingTest, TheBoxTakesOneLineOnlyWhenTheNameIsNarrower) {
    // No letter of this name reaches below the baseline, so the last "d" alone on the second line
    // ends as low as the full name would there.
    Name(1201, "Shortsword");
    const SItemRecord item = Item(1201, {0, 0, 0, 0});
    const int whole = UIWindow::GetTextWidth("Shortsword", 0, 0, 12);
    const int headWithoutLast = UIWindow::GetTextWidth("Shortswor", 0, 0, 12);
    // A box far wider than the name gives the plain one-line layout, whose top and bottom are the
    // reference for the cases below.
    const RECT line = BoundsOf(DrawWrapped(item, 1000), kKey);
    ASSERT_GT(line.bottom, 0);
    // The character path starts half a line (6) higher; a second line is 13 further down.
    const struct {
        const char* what;
        int width;
        int top, bottom;
    } cases[] = {
        {"a pixel wider than the name", whole + 1, line.top, line.bottom},
        {"exactly the name's width", whole, line.top - 6, line.bottom - 6},
        {"a pixel less: the last character passes the edge", whole - 1, line.top - 6, line.bottom - 6},
        {"the last character goes down", headWithoutLast - 1, line.top - 6, line.bottom - 6 + 13},
    };
    for (const auto& c : cases) {
        const Picture picture = DrawWrapped(item, c.width);
        const RECT drawn = BoundsOf(picture, kKey);
        EXPECT_EQ(drawn.top, c.top) << c.what;
        EXPECT_EQ(drawn.bottom, c.bottom) << c.what;
        // In a box the shadow is light grey even for a plain item, where the one-line methods use
        // white.
        EXPECT_EQ(ColoursOf(picture), (std::set<DWORD>{kBlack, kCrafterShadow})) << c.what;
    }
}

TEST_F(ItemNameDrawingTest, ALongNameInABoxEndsOnTheSecondLine) {
    Name(1201, "Sword of the Seven Winding Rivers and the Nine Quiet Hills");
    const RECT line = BoundsOf(DrawWrapped(Item(1201, {0, 0, 0, 0}), 1000), kKey);
    const int dots = UIWindow::GetTextWidth("...", 0, 0, 12);
    for (int width : {70, 120}) {
        const RECT drawn = BoundsOf(DrawWrapped(Item(1201, {0, 0, 0, 0}), width), kKey);
        EXPECT_EQ(drawn.top, line.top - 6) << width;
        EXPECT_EQ(drawn.bottom, line.bottom - 6 + 13) << width << ": two lines, never a third";
        // Counted from the box's left edge at 4, the closing dots may pass the right edge by their
        // own width and 2 pixels, plus one for the shadow.
        EXPECT_LE(drawn.right, 4 + width + 2 + dots + 1) << width;
        EXPECT_GT(drawn.right, 4 + width - 15) << width;
    }
}

TEST_F(ItemNameDrawingTest, AnUnknownCrafterIsRedrawnWhenItsNameArrives) {
    // A window that shows one item's name.
    class NameWnd : public UIFrameWnd {
    public:
        explicit NameWnd(const SItemRecord& item) : m_item(item) {}
        // The clearing is needed on each draw: without it the pixels of the placeholder text would
        // remain under the name that arrives later, and the search for its colour would still find
        // them.
        void OnDraw() override {
            ++draws;
            ClearDC(0xFFFF00FF);
            DrawItemName(4, 4, m_item, 0, 0, 12, false);
        }
        int draws = 0;

    private:
        SItemRecord m_item;
    };
    // SetUp enters only kMaker in the dictionary, so this number has no name until the test
    // inserts one.
    constexpr std::int32_t kNewMaker = 0x00050001;
    CPlayerNameDictionary* names = CPlayerNameDictionary::GetInstance();
    SItemRecord item = Item(1201, Named());
    item.cards[2] = kNewMaker & 0xFFFF;
    item.cards[3] = kNewMaker >> 16;
    auto* window = new NameWnd(item);
    window->Create(300, 24);
    g_windowMgr.AddWindow(window);

    g_windowMgr.RenderWindows();
    const Picture waiting = WindowPicture(*window);
    EXPECT_GT(BoundsOf(waiting, kCrafterUnknown).right, 0) << "message 581 in the unknown colour";
    EXPECT_EQ(BoundsOf(waiting, kCrafterKnown).right, 0);
    // Drawing an unknown name has two effects: the number is queued to be asked for, and the
    // window being drawn is noted for a redraw.
    EXPECT_EQ(g_windowMgr.GetInvalidateRequests(), std::vector<UIWindow*>{window});
    const auto& asked = names->GetRequests().GetRequestQueue();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), static_cast<std::uint32_t>(kNewMaker)), 1) << "asked for once";

    // Still unknown: drawn again, asking again.
    g_windowMgr.FlushInvalidates();
    // The flush passes the noted request on, so this render calls OnDraw a second time. It also
    // empties the list, so the one entry found afterwards comes from the second draw.
    g_windowMgr.RenderWindows();
    EXPECT_EQ(window->draws, 2);
    EXPECT_EQ(g_windowMgr.GetInvalidateRequests().size(), 1u);

    // The third draw comes from the request that the second one left behind. Now the name is
    // found, so that draw leaves no new request and the cycle ends.
    names->Insert(static_cast<std::uint32_t>(kNewMaker), "Maker");
    g_windowMgr.FlushInvalidates();
    g_windowMgr.RenderWindows();
    EXPECT_EQ(window->draws, 3);
    const Picture known = WindowPicture(*window);
    EXPECT_EQ(BoundsOf(known, kCrafterUnknown).right, 0);
    EXPECT_GT(BoundsOf(known, kCrafterKnown).right, 0);
    EXPECT_TRUE(g_windowMgr.GetInvalidateRequests().empty()) << "a known name asks for no more redraws";
}

TEST_F(ItemNameDrawingTest, ANameLongerThanAnyFixedBufferIsDrawnToItsCrafter) {
    // On service 12 the crafter comes last, after 280 bytes of base name.
    g_clientInfo.ServiceType = 12;
    // A narrow letter keeps the 280 bytes from making the window needlessly wide.
    const std::string longName(280, 'l');
    Name(1201, longName);
    const int baseWidth = UIWindow::GetTextWidth(longName.c_str(), 0, 0, 12);
    const SItemRecord item = Item(1201, Named());
    int drawn = 0;
    // The 200 pixels beyond the base name leave room for "Fire Strong Smith", so the line is not
    // shortened and its full width can be compared.
    const Picture picture = DrawLine(item, baseWidth + 200, false, &drawn);
    const RECT crafter = BoundsOf(picture, kCrafterKnown);
    EXPECT_GT(crafter.left, 4 + baseWidth);
    EXPECT_EQ(drawn, UIWindow::GetTextWidth((longName + "Fire Strong Smith").c_str(), 0, 0, 12));

    const RECT box = BoundsOf(DrawWrapped(item, 300), kKey);
    // The limit of 324 lies well inside the 400-pixel window, so text running further would show
    // up instead of being cut off by the window's edge.
    EXPECT_LE(box.right, 4 + 300 + 20);
}

TEST_F(ItemNameDrawingTest, TextCutInsideACharacterOrATagDrawsOnlyWholeCharacters) {
    // Each text carries bytes past its last piece ("QQ", "1Q"); none of them may show.
    const struct {
        const char* what;
        bool tags;
        std::string text;
        std::vector<int> ends;
        std::string wholeText;
        std::vector<int> wholeEnds;
    } cases[] = {
        {"double-byte character cut between pieces",
         false,
         "Ab\xB0"
         "Zz"
         "QQ",
         {3, 5},
         "AbZz",
         {2, 4}},
        {"lone lead byte at the end",
         false,
         "Abc\xB0"
         "QQ",
         {4},
         "Abc",
         {3}},
        {"lone lead byte before an empty piece",
         false,
         "Abc\xB0"
         "QQ",
         {4, 4},
         "Abc",
         {3, 3}},
        {"a whole double-byte character, then a cut one",
         false,
         "Ab\xB0\xA1\xB0"
         "QQ",
         {5},
         "Ab\xB0\xA1",
         {4}},
        {"charset tag cut at the end",
         true,
         "Abc|4"
         "1Q",
         {5},
         "Abc",
         {3}},
        {"bare bar at the end",
         true,
         "Abc|"
         "41Q",
         {4},
         "Abc",
         {3}},
        {"charset tag cut between pieces",
         true,
         "Ab|4"
         "1cd"
         "QQ",
         {4, 7},
         "Ab1cd",
         {2, 5}},
    };
    for (const auto& c : cases) {
        g_clientInfo.UseCharsetTags = c.tags;
        // One line, and character by character on two lines.
        for (int width : {300, 12}) {
            // Comparing with a drawing of the text without its broken bytes avoids any need to
            // know the shape or width of a glyph.
            const Picture cut = DrawPieces(c.text, c.ends, width);
            const Picture whole = DrawPieces(c.wholeText, c.wholeEnds, width);
            // Two empty pictures would also be equal, so the reference must show something.
            EXPECT_GT(BoundsOf(whole, kKey).right, 0) << c.what;
            EXPECT_TRUE(cut.pixels == whole.pixels) << c.what << " at width " << width;
        }
    }
    // The whole double-byte character itself is drawn.
    g_clientInfo.UseCharsetTags = false;
    // The counterpart to the cases above: dropping every byte from 0x80 up would pass them all,
    // but would make these two pictures equal.
    for (int width : {300, 12}) {
        EXPECT_FALSE(DrawPieces("Ab\xB0\xA1", {4}, width).pixels == DrawPieces("Ab", {2}, width).pixels) << width;
    }
}

TEST_F(ItemNameDrawingTest, ACrafterNameCutInsideACharacterDrawsLikeTheWholeName) {
    const SItemRecord item = Item(1201, Named());
    // Stores the name and then draws the same item in four ways: on one line, fitted, in a box
    // wide enough for one line, and in a narrow box that is filled character by character. The
    // index in the failure message follows this order.
    const auto drawAll = [&](const std::string& maker) {
        CPlayerNameDictionary::GetInstance()->Insert(kMaker, maker);
        return std::vector<Picture>{DrawLine(item, 400, false), DrawLine(item, 400, true), DrawWrapped(item, 1000),
                                    DrawWrapped(item, 40)};
    };
    const std::vector<Picture> cut = drawAll("Smith\xB0");
    const std::vector<Picture> whole = drawAll("Smith");
    for (std::size_t i = 0; i < cut.size(); ++i) {
        EXPECT_TRUE(cut[i].pixels == whole[i].pixels) << "drawing " << i;
    }
}

} // namespace
