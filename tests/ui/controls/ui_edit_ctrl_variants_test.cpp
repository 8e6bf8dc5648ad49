// The edit control variants: focus steps on Enter, id reports, the wheel, the money
// field's formatting, aligned text, the picture background and the time fields.
#include <gtest/gtest.h>

#include <algorithm>

#include <limits>
#include <string>
#include <vector>

#include "controls_fixture.h"
#include "graphics/dc_bitmap.h"
#include "image_writer.h"
#include "locale/ui_path.h"
#include "platform/win32/win_window.h"
#include "ui/controls/ui_edit_ctrl3.h"
#include "ui/controls/ui_edit_ctrl_custom.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/framework/ui_messages.h"

namespace {

using controlstest::ControlsTest;

// Checks the controls derived from the plain edit through a form that logs the messages and wheel
// turns its children pass up. Each test adds its controls to that one form, gives one the focus,
// types into the shared buffer and then looks at the texts, the log or the drawn pixels. The tests
// call steps such as OnProcess, Enter and drawing themselves, so the money field, for example,
// formats its text when OnProcess is called and not while a key is handled.
class Form : public UIWindow {
public:
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t,
                std::intptr_t) override {
        // Keeps the message and its first two values; the tests compare small numbers such as
        // control ids, which fit an int.
        messages.push_back({message, static_cast<int>(a), static_cast<int>(b)});
        lastSender = sender;
        return 0;
    }
    void OnWheel(int delta) override { wheels.push_back(delta); }
    struct Got {
        int message, a, b;
        // Lets a test compare the whole list at once, so an extra, missing or misplaced message
        // fails it.
        bool operator==(const Got&) const = default;
    };
    std::vector<Got> messages;
    std::vector<int> wheels;
    UIWindow* lastSender = nullptr;
};

class EditVariantsTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        m_form = new Form();
        m_form->Create(300, 100);
        g_windowMgr.AddWindow(m_form);
    }
    // The order of the calls is the order of the children, and that decides where Enter takes the
    // focus.
    template <class T> T* Add(int id, int width = 100) {
        auto* edit = new T();
        edit->Create(width, 18);
        edit->SetId(id);
        m_form->AddChild(edit);
        return edit;
    }
    // Sends the message that Enter stands for straight to the control, without a key going through
    // the buffer.
    static int Enter(UIWindow* edit) { return edit->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0); }

    Form* m_form = nullptr;
};

// The focus goes to the next child and from the last one back to the first. The form still gets
// UIM_DEFAULT once for each Enter, and the text stays because the buffer is not emptied.
TEST_F(EditVariantsTest, EnterMovesTheFocusOnAndStillReachesTheWindow) {
    auto* first = Add<UIEditCtrl2>(1);
    auto* second = Add<UIEditCtrl2>(2);
    second->m_disabled = 0;
    Focus(first);
    Type("keep");
    Enter(first);
    EXPECT_EQ(g_windowMgr.GetFocus(), second);
    EXPECT_EQ(first->GetText(), "keep") << "the buffer is not cleared";
    Enter(second);
    EXPECT_EQ(g_windowMgr.GetFocus(), first) << "the last child goes back to the first";
    EXPECT_EQ(m_form->messages, (std::vector<Form::Got>{{UIM_DEFAULT, 0, 0}, {UIM_DEFAULT, 0, 0}}));

    second->m_disabled = 1;
    Focus(first);
    Enter(first);
    EXPECT_EQ(g_windowMgr.GetFocus(), first) << "a next sibling that cannot take the focus keeps it here";

    first->SetText("abcdef");
    // A position past the end is pulled back to the text's length, here from 99 to 6. Anchor and
    // caret move together, so nothing is selected.
    first->SetCaretPos(99);
    EXPECT_EQ(Language().Caret, 6);
    first->SetCaretPos(2);
    EXPECT_EQ(Language().Anchor, 2);
    EXPECT_EQ(first->GetCaret(), 2);
}

TEST_F(EditVariantsTest, AnIdFieldReportsOnEnterAndWhenLeft) {
    auto* field = Add<UIEditCtrlVarId>(77);
    auto* other = Add<UIEditCtrl>(78);
    Focus(field);
    Type("12");
    // Leaving the field sends the first report and Enter sends the second. Coming back to the
    // field in between adds none, so the list holds exactly two.
    Focus(other);
    Focus(field);
    Enter(field);
    EXPECT_EQ(m_form->messages, (std::vector<Form::Got>{{UIM_COMMAND, 77, 0}, {UIM_COMMAND, 77, 0}}));
    EXPECT_EQ(field->GetText(), "12");
    field->OnWheel(-120);
    auto* wheel = Add<UIEditCtrlWheel>(79);
    wheel->OnWheel(120);
    EXPECT_EQ(m_form->wheels, (std::vector<int>{-120, 120}));
}

// The money field formats while the player types; Backspace and Delete next to a comma
// take the digit beyond it.
TEST_F(EditVariantsTest, TheMoneyFieldKeepsItsCommas) {
    auto* money = Add<UIEditCtrl_Currency>(5);
    money->m_maxLength = 13;
    Focus(money);
    for (char digit : std::string("1234")) {
        Type(std::string(1, digit));
        // Formatting happens here. The first three digits stay as they are, and the fourth turns
        // "1234" into "1,234" and moves the caret from 4 to 5.
        money->OnProcess();
    }
    EXPECT_EQ(money->GetText(), "1,234");
    EXPECT_EQ(Language().Caret, 5);

    struct Case {
        const char* what;
        const char* start;
        int caret;
        int key;
        const char* after;
        int caretAfter;
    };
    // In the last case Delete at 3 stands before the comma and takes the 4 behind it. The digits
    // 12356 are grouped as "12,356", and the caret stays behind its three digits, which is now
    // position 4 because the comma comes before it.
    for (const Case& c : {Case{"backspace after the comma", "1,234", 2, VK_BACK, "234", 0},
                          Case{"delete before the comma", "1,234", 1, VK_DELETE, "134", 1},
                          Case{"backspace after a later comma", "123,456", 4, VK_BACK, "12,456", 2},
                          Case{"delete before a later comma", "123,456", 3, VK_DELETE, "12,356", 4}}) {
        money->SetText(c.start);
        // Marks the start text as already formatted, so that OnProcess sees the key's change as
        // the new one.
        money->m_lastFormattedLength = static_cast<int>(money->GetText().size());
        Focus(money);
        Language().SetSelection(c.caret, c.caret);
        // The field sees the key first, and the buffer gets it just when the field did not take
        // it. Passing it on in both cases would delete two digits.
        if (money->SendMsg(nullptr, UIM_KEYDOWN, c.key, 0, 0, 0) != kUIKeyTaken) {
            if (c.key == VK_BACK) {
                Language().OnChar(VK_BACK, 0);
            } else {
                Language().OnKeyDown(c.key, 0);
            }
        }
        money->OnProcess();
        EXPECT_EQ(money->GetText(), c.after) << c.what;
        EXPECT_EQ(Language().Caret, c.caretAfter) << c.what;
    }

    money->SetText("7");
    money->m_lastFormattedLength = 1;
    Focus(money);
    // Taking the focus has selected the "7", so Backspace empties the text and OnProcess then has
    // to write the 0.
    Language().OnChar(VK_BACK, 0);
    money->OnProcess();
    EXPECT_EQ(money->GetText(), "0") << "no digit left reads 0";
    EXPECT_EQ(Language().Caret, 1);
}

// Commas are skipped. A value too large for 64 bits stops at the maximum, and the value one below
// the maximum comes back exact, so the limit does not set in too early.
TEST_F(EditVariantsTest, TheMoneyParseStopsAtTheLargestValue) {
    bool any = false;
    EXPECT_EQ(UIEditCtrl_Currency::ParseDigits("1,234", any), 1234);
    EXPECT_TRUE(any);
    EXPECT_EQ(UIEditCtrl_Currency::ParseDigits("99999999999999999999999", any),
              std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(UIEditCtrl_Currency::ParseDigits("9223372036854775807", any), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(UIEditCtrl_Currency::ParseDigits("9223372036854775806", any),
              std::numeric_limits<std::int64_t>::max() - 1);
    EXPECT_EQ(UIEditCtrl_Currency::ParseDigits(",,", any), 0);
    // The earlier calls left the flag true, so false here shows that the parser resets it. It
    // tells "no digit" apart from a real 0.
    EXPECT_FALSE(any);
}

// Text pixels of a drawn edit: the leftmost and rightmost dark columns.
std::pair<int, int> InkColumns(UIWindow& edit) {
    // Stays -1 when no dark column is found, which the tests use as the sign of an empty field.
    int left = -1;
    int right = -1;
    const DWORD* pixels = edit.GetSurface()->GetPixels();
    for (int x = 0; x < edit.GetWidth(); ++x) {
        for (int y = 0; y < edit.GetHeight(); ++y) {
            const DWORD pixel = pixels[y * edit.GetWidth() + x];
            // All three channels must be below 0x80, so pale edge pixels of the letters do not
            // count.
            if ((pixel & 0xFF) < 0x80 && ((pixel >> 8) & 0xFF) < 0x80 && ((pixel >> 16) & 0xFF) < 0x80) {
                left = left < 0 ? x : left;
                right = x;
                // One dark pixel settles a column. Columns are visited from left to right, so the
                // last one found is the right end.
                break;
            }
        }
    }
    return {left, right};
}

TEST_F(EditVariantsTest, CustomTextIsPlacedByItsAlignment) {
    auto* custom = Add<UIEditCtrl_Custom>(6, 200);
    custom->m_alignment = UIEditCtrl_Custom::kAlignCentre;
    for (const char* text : {"ab", "abcdefghij"}) {
        custom->SetText(text);
        Draw(*custom);
        const auto [left, right] = InkColumns(*custom);
        ASSERT_GE(left, 0) << text;
        // The field is 200 wide, so the middle of the ink should be near 100. The 3 pixels allow
        // for space around the letters.
        EXPECT_NEAR((left + right) / 2.0, 100, 3) << text << ": centred as it grows";
    }
    custom->m_alignment = UIEditCtrl_Custom::kAlignRight;
    custom->m_xMargin = 7;
    Draw(*custom);
    // The margin of 7 and the usual 3 pixels leave the text's right end near 200 - 10 = 190.
    EXPECT_NEAR(InkColumns(*custom).second, 200 - 10, 2);
    // 80 wide letters are far more than the field can show, and the caret at their end would make
    // a plain edit scroll.
    custom->SetText(std::string(80, 'W').c_str());
    custom->m_alignment = UIEditCtrl_Custom::kAlignLeft;
    Focus(custom);
    Draw(*custom);
    EXPECT_LE(InkColumns(*custom).first, 12) << "no horizontal scroll: the start stays in view";
}

// A field cut while another one has the focus leaves that one's text in the buffer.
TEST_F(EditVariantsTest, CuttingAnUnfocusedFieldKeepsTheFocusedText) {
    auto* typing = Add<UIEditCtrl>(1);
    auto* custom = Add<UIEditCtrl_Custom>(2);
    auto* lines = Add<UIEditCtrl3>(3);
    Focus(typing);
    Type("typing");
    // Runs the same check on two classes, since a cut must not write to the shared buffer while
    // another edit is using it.
    for (UIEditCtrl* edit : {static_cast<UIEditCtrl*>(custom), static_cast<UIEditCtrl*>(lines)}) {
        edit->m_maxLength = 3;
        edit->SetText("abcdef");
        EXPECT_EQ(edit->GetText(), "abc");
        EXPECT_EQ(Language().InputText, "typing");
    }
    Focus(custom);
    custom->SetText("abcdef");
    EXPECT_EQ(Language().InputText, "abc") << "the focused field's buffer follows the cut";
}

TEST_F(EditVariantsTest, APictureEditTakesThePicturesSize) {
    std::vector<DWORD> pixels(40 * 20, 0xFF204080);
    m_env.WriteData(std::string("texture\\") + kUIFolder + "edit_back.bmp", WriteBmp24(40, 20, pixels));
    auto* edit = Add<UIBitmapEditCtrl>(8);
    edit->SetBitmap(std::string(kUIFolder) + "missing.bmp");
    // Checked before the good picture is loaded, while 100 is still the width the edit was made
    // with.
    EXPECT_EQ(edit->GetWidth(), 100) << "a picture that does not load leaves the size";
    edit->SetBitmap(std::string(kUIFolder) + "edit_back.bmp");
    EXPECT_EQ(edit->GetWidth(), 40);
    EXPECT_EQ(edit->GetHeight(), 20);
}

// The picture is the whole background, drawn as it is (its colour-key pixels too); the
// text starts 3 pixels in, one row lower than a plain edit's.
TEST_F(EditVariantsTest, APictureEditDrawsItsPictureUnderTheText) {
    std::vector<DWORD> pixels(40 * 18, 0xFFE0E0E0);
    for (int x = 0; x < 40; ++x) {
        // Paints the bottom row, row 17, in the colour-key colour, which would be left out if the
        // picture were drawn with keying.
        pixels[17 * 40 + x] = 0xFFFF00FF;
    }
    m_env.WriteData(std::string("texture\\") + kUIFolder + "edit_back.bmp", WriteBmp24(40, 18, pixels));
    auto* edit = Add<UIBitmapEditCtrl>(8, 40);
    edit->SetBitmap(std::string(kUIFolder) + "edit_back.bmp");
    edit->SetText("Wg");
    auto* plain = Add<UIEditCtrl>(9, 40);
    plain->SetText("Wg");
    Draw(*edit);
    Draw(*plain);
    EXPECT_EQ(PixelAt(*edit, 39, 0) & 0xFFFFFF, 0xE0E0E0u);
    EXPECT_EQ(PixelAt(*edit, 20, 17) & 0xFFFFFF, 0xFF00FFu) << "not colour-keyed";
    // The first dark column and row of the text.
    auto inkCorner = [](const UIWindow& window) {
        int left = 1000, top = 1000;
        for (int y = 0; y < window.GetHeight(); ++y) {
            for (int x = 0; x < window.GetWidth(); ++x) {
                const DWORD p = PixelAt(window, x, y);
                // Each mask bit is the top bit of a channel, so zero means that all three are
                // below 0x80. Neither the grey nor the bottom row passes, which leaves the text.
                if ((p & 0x808080) == 0) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                }
            }
        }
        return std::make_pair(left, top);
    };
    const auto [left, top] = inkCorner(*edit);
    const auto [plainLeft, plainTop] = inkCorner(*plain);
    ASSERT_LT(left, 1000) << "the text is drawn";
    EXPECT_EQ(left, plainLeft);
    EXPECT_GE(left, 3);
    EXPECT_EQ(top, plainTop + 1);
}

TEST_F(EditVariantsTest, TimeFieldsAreLimitedTo60) {
    auto* time = new UIShowAndEditTimeCtrl();
    m_form->AddChild(time);
    // Setup creates the minutes and seconds fields, so it has to run before they are used.
    time->Setup();
    ASSERT_NE(time->m_minutesField, nullptr);
    EXPECT_EQ(time->m_minutesField->GetText(), "0");
    EXPECT_EQ(time->m_secondsField->GetX(), 38);
    Focus(time->m_minutesField);
    Type("75");
    // Moving on to the seconds makes the minutes field check its value, and 75 is lowered to 60.
    Focus(time->m_secondsField);
    EXPECT_EQ(time->m_minutesField->GetText(), "60");
    time->SetSeconds(42);
    EXPECT_EQ(time->m_secondsField->GetText(), "42");
    EXPECT_TRUE(m_form->messages.empty()) << "nothing reaches the window";
}

TEST_F(EditVariantsTest, APlaceholderShowsWhileTheFieldIsEmpty) {
    auto* edit = Add<UIEditCtrl4>(9);
    edit->m_placeholderFlag = 1;
    edit->m_placeholderText = "search";
    // Black, so that InkColumns counts the placeholder's pixels as ink.
    edit->m_placeholderColor = 0;
    Draw(*edit);
    EXPECT_GE(InkColumns(*edit).first, 0) << "the placeholder is drawn";
    edit->m_placeholderFlag = 0;
    Draw(*edit);
    // A left column of -1 means that nothing dark was drawn: with the flag off the empty field
    // stays blank.
    EXPECT_LT(InkColumns(*edit).first, 0);
    edit->SetText("old");
    Focus(edit);
    EXPECT_EQ(edit->GetText(), "") << "focusing empties the field";
}

} // namespace
