/*
 * Stands in for real windows and logs what is done to it, messages with their arguments in one
 * list and other calls as short texts in another. Install has the placeholder maker produce these
 * windows. SendMsg, SetModeWord, SizeSelf and LayoutSelf also pass the call on to the base class;
 * the rest only log, so a test sees the call but no effect of it.
 */
#include "support/recording_placeholder_wnd.h"

#include <algorithm>
#include <utility>

#include "gamedata/item_record.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/window_class_registry.h"

namespace {

// Classes whose message 31 carries numbers (a spell value, an item id and an index) or a
// binary entry, not a text.
bool Carries31Number(const std::string& className) {
    // A class that gets a number with message 31 must be listed here, or SendMsg reads that number
    // as a text pointer.
    static const char* const kClasses[] = {"UISpellListWnd", "UIMakeTargetListWnd", "UIWeaponRefineWnd",
                                           "UIItemRepairWnd", "UIMakingArrowListWnd"};
    return std::any_of(std::begin(kClasses), std::end(kClasses),
                       [&className](const char* name) { return className == name; });
}

// Messages whose first argument is a text.
bool CarriesText(int message, const std::string& className) {
    // This check has to come before the switch, which counts 31 as a text message for the
    // remaining classes.
    if (message == 31 && Carries31Number(className)) {
        return false;
    }
    switch (message) {
    case UIM_CHATTEXT:
    case UIM_ADDTEXT:
    case 31:
    case UIM_ADDCHATLINE:
    case UIM_REPLACETEXT:
    case UIM_ADDCHATLINE2:
    case UIM_WHISPERBROADCAST: return true;
    default: return false;
    }
}

// The window is handed over as a raw pointer; nothing here deletes it.
UIWindow* MakeRecording(const std::string& className, int argument) {
    return new UIRecordingPlaceholderWnd(className, argument);
}

} // namespace

UIRecordingPlaceholderWnd::UIRecordingPlaceholderWnd(std::string className, int argument)
    : UIPlaceholderWnd(std::move(className), argument) {}

// Passing false sets a null maker, so this one is no longer in use afterwards.
void UIRecordingPlaceholderWnd::Install(bool install) { SetPlaceholderMaker(install ? MakeRecording : nullptr); }

// Counts by message number alone, whatever the sender and arguments were.
int UIRecordingPlaceholderWnd::CountMessages(int message) const {
    return static_cast<int>(std::count_if(m_messages.begin(), m_messages.end(),
                                          [message](const Message& m) { return m.message == message; }));
}

// Gives one entry for each matching message in order of arrival, so the size equals CountMessages.
// A message without a text adds an empty string.
std::vector<std::string> UIRecordingPlaceholderWnd::TextsOf(int message) const {
    std::vector<std::string> texts;
    for (const Message& m : m_messages) {
        if (m.message == message) {
            texts.push_back(m.text);
        }
    }
    return texts;
}

int UIRecordingPlaceholderWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                       std::intptr_t d) {
    Message record{sender, message, a, b, c, d, {}};
    // A null argument leaves the text empty, since a string cannot be built from a null pointer.
    if (CarriesText(message, GetClassName()) && a != 0) {
        // The text is copied now because the sender's pointer need not stay valid after the call.
        record.text = reinterpret_cast<const char*>(a);
    }
    // Recording before the base call keeps the order of arrival: messages that its handling sends
    // to this window come after this one.
    m_messages.push_back(std::move(record));
    return UIPlaceholderWnd::SendMsg(sender, message, a, b, c, d);
}

void UIRecordingPlaceholderWnd::SetModeWord(int mode) {
    UIPlaceholderWnd::SetModeWord(mode);
    // Logged after the base call, so events caused by the base's own work would stand before this
    // one.
    m_events.push_back("mode " + std::to_string(mode));
}

void UIRecordingPlaceholderWnd::SetTitleText(const char* text) {
    // A null text is logged like an empty one, as "title " with nothing after it.
    m_events.push_back(std::string("title ") + (text != nullptr ? text : ""));
}

void UIRecordingPlaceholderWnd::SizeSelf(int width, int height) {
    UIPlaceholderWnd::SizeSelf(width, height);
    // The width and height are not logged, so a test has to read the size from the window.
    m_events.push_back("size self");
}

void UIRecordingPlaceholderWnd::LayoutSelf() {
    UIPlaceholderWnd::LayoutSelf();
    m_events.push_back("layout self");
}

void UIRecordingPlaceholderWnd::SetNaviEmbedded(bool embedded) {
    // Both states leave an entry, so switching off can be told from never being called.
    m_events.push_back(embedded ? "embedded" : "not embedded");
}

// This and the other fixed texts add one entry per call, so repeats and their order among other
// events can be checked.
void UIRecordingPlaceholderWnd::RefreshNavi() { m_events.push_back("refresh navi"); }

void UIRecordingPlaceholderWnd::RefreshNaviPreview() { m_events.push_back("navi preview"); }

void UIRecordingPlaceholderWnd::RestartNaviFadeIn() { m_events.push_back("navi fade-in"); }

void UIRecordingPlaceholderWnd::ShowSelectedMap() { m_events.push_back("selected map"); }

void UIRecordingPlaceholderWnd::ShowSearchMarks() { m_events.push_back("search marks"); }

void UIRecordingPlaceholderWnd::ShowNaviRoute() { m_events.push_back("navi route"); }

void UIRecordingPlaceholderWnd::WriteChatLog() { m_events.push_back("write chat log"); }

void UIRecordingPlaceholderWnd::SaveOwnState() { m_events.push_back("save state"); }

void UIRecordingPlaceholderWnd::OnStoreSubWndClosed(int index) {
    // The index ends the text: closing sub window 2 logs "sub window closed 2".
    m_events.push_back("sub window closed " + std::to_string(index));
}

void UIRecordingPlaceholderWnd::AddWhisperName(const std::string& name) { m_events.push_back("whisper name " + name); }

void UIRecordingPlaceholderWnd::LayoutChatInput(bool active) {
    m_events.push_back(active ? "input line open" : "input line closed");
}

void UIRecordingPlaceholderWnd::OpenChatInput() { m_events.push_back("open chat input"); }

void UIRecordingPlaceholderWnd::HandleChatName(const char* text) {
    // Null is turned into an empty name here too, because appending a null pointer to a string is
    // not allowed.
    m_events.push_back(std::string("chat name ") + (text != nullptr ? text : ""));
}

void UIRecordingPlaceholderWnd::TakeHotKey(int code) { m_events.push_back("hot key " + std::to_string(code)); }

void UIRecordingPlaceholderWnd::DrawOverlay() { m_events.push_back("overlay"); }

void UIRecordingPlaceholderWnd::DrawOwnButtons() { m_events.push_back("own buttons"); }

void UIRecordingPlaceholderWnd::InsertItemLink(const SItemRecord& item) {
    // Only the item's id text is logged; two items that differ in other fields give the same
    // event.
    m_events.push_back("item link " + item.itemIdText);
}
