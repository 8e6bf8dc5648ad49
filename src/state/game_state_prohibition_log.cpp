// The chat prohibitions the player gave: the log in memory, its file, and the counts the
// game mode asks for.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "actors/game_actor.h"
#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/replacing_file_write.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "state/game_state_links.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kAccountNameRequest = 167;

bool ReadWholeFile(const char* path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// A name as an entry's field holds it.
std::string Fit(const std::string& text) {
    char field[SProhibitionLogEntry::kNameSize];
    SetProhibitionName(field, text);
    return GetProhibitionName(field);
}

void ShowLogBox(const char* text) { g_windowMgr.ShowMessageBox(text, 0, 0, 0, 0, "message", 280, 120, 0); }

std::int32_t PackDate(const SYSTEMTIME& now) { return now.wDay + now.wMonth * 256 + now.wYear * 65536; }
std::int32_t PackTime(const SYSTEMTIME& now) { return now.wSecond + now.wMinute * 256 + now.wHour * 65536; }

// The log rewritten whole; the old file stays when the new one cannot be written.
void WriteLogFile(const std::vector<SProhibitionLogEntry>& log) {
    WriteFileReplacing(kProhibitionLogFile, BuildProhibitionLogFile(log));
}

} // namespace

void CGameState::AddProhibitionLog(std::int32_t actorId, std::int32_t minutes) {
    CGameActor* actor = FindActor(static_cast<std::uint32_t>(actorId));
    if (actor == nullptr) {
        return;
    }
    SYSTEMTIME now{};
    GetLocalTime(&now);
    SProhibitionLogEntry entry;
    entry.actorId = actorId;
    entry.actorId2 = actorId; // the found actor answers to the same id
    entry.minutes = minutes;
    entry.date = PackDate(now);
    entry.time = PackTime(now);
    SetProhibitionName(entry.accountName, kUnassignedAccountName);
    SetProhibitionName(entry.targetName, GetGameStateLinks().GetActorName(static_cast<std::uint32_t>(actorId)));
    SetProhibitionName(entry.giverName, GetPlayerName());
    // The file keeps what it held (entries this run could not read included) and gains
    // the new entry; a file that cannot be read whole is rewritten from memory.
    std::string bytes;
    std::vector<SProhibitionLogEntry> stored;
    if (!ReadWholeFile(kProhibitionLogFile, bytes) || DecodeProhibitionLog(bytes, stored) == 0) {
        stored.clear();
    }
    stored.push_back(entry);
    WriteLogFile(stored);
    m_prohibitionLog.push_back(entry);
}

void CGameState::RemoveProhibitionLog(std::int32_t actorId, std::uint32_t minutes) {
    auto found = std::find_if(m_prohibitionLog.rbegin(), m_prohibitionLog.rend(),
                              [actorId](const SProhibitionLogEntry& entry) { return entry.actorId == actorId; });
    if (found == m_prohibitionLog.rend()) {
        ShowLogBox(
            "\xC3\xA4\xC6\xC3 \xB7\xCE\xB1\xD7 \xBB\xE8\xC1\xA6 \xBD\xC7\xC6\xD0 : \xC3\xA4\xC6\xC3 "
            "\xB1\xDD\xC1\xF6\xB8\xA6 \xC1\xD8 \xB1\xE2\xB7\xCF\xC0\xCC \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9."); // 채팅
                                                                                                             // 로그
                                                                                                             // 삭제
                                                                                                             // 실패 :
                                                                                                             // 채팅
                                                                                                             // 금지를
                                                                                                             // 준
                                                                                                             // 기록이
                                                                                                             // 없습니다.
        return;
    }
    if (static_cast<std::uint32_t>(found->minutes) > minutes) {
        ShowLogBox(
            "\xC3\xA4\xC6\xC3 \xB7\xCE\xB1\xD7 \xBB\xE8\xC1\xA6 \xBE\xC8\xC7\xD4 : \xB8\xB6\xC0\xCC\xB3\xCA\xBD\xBA "
            "\xB5\xC8 \xBD\xC3\xB0\xA3\xC0\xCC \xB1\xE2\xC1\xB8\xC0\xC7 \xC3\xA4\xC6\xC3 \xB1\xDD\xC1\xF6 "
            "\xBD\xC3\xB0\xA3\xBA\xB8\xB4\xD9 \xC2\xAA\xBD\xC0\xB4\xCF\xB4\xD9."); // 채팅 로그 삭제 안함 : 마이너스 된
                                                                                   // 시간이 기존의 채팅 금지 시간보다
                                                                                   // 짧습니다.
        return;
    }
    m_prohibitionLog.erase(std::next(found).base());
    // The removal holds across runs.
    WriteLogFile(m_prohibitionLog);
    ShowLogBox("\xC3\xA4\xC6\xC3 \xB7\xCE\xB1\xD7 \xBB\xE8\xC1\xA6 \xBC\xBA\xB0\xF8"); // 채팅 로그 삭제 성공
}

void CGameState::LoadProhibitionLog() {
    std::string bytes;
    if (!ReadWholeFile(kProhibitionLogFile, bytes)) {
        return;
    }
    // The file holds the whole log: a second load does not repeat its entries.
    m_prohibitionLog.clear();
    DecodeProhibitionLog(bytes, m_prohibitionLog);
}

int CGameState::CountProhibitions(std::int32_t actorId) {
    if (FindActor(static_cast<std::uint32_t>(actorId)) == nullptr) {
        return -1;
    }
    const std::string giver = Fit(GetPlayerName());
    int count = 0;
    bool accountKnown = false;
    for (const SProhibitionLogEntry& entry : m_prohibitionLog) {
        if (GetProhibitionName(entry.giverName) != giver) {
            continue;
        }
        if (entry.actorId2 == actorId) {
            ++count;
        }
        if (GetProhibitionName(entry.accountName) != kUnassignedAccountName) {
            accountKnown = true;
        }
    }
    if (accountKnown) {
        return count;
    }
    const bool asked = std::any_of(m_accountNameRequests.begin(), m_accountNameRequests.end(),
                                   [actorId](const auto& request) { return request.first == actorId; });
    if (!asked) {
        m_accountNameRequests.emplace_back(actorId, timeGetTime());
        if (CMode* mode = g_modeMgr.GetGameMode()) {
            mode->SendMsg(kAccountNameRequest, actorId, 0, 0, 0);
        }
    }
    return count;
}

void CGameState::RemoveAccountNameRequest(std::int32_t actorId) {
    std::erase_if(m_accountNameRequests, [actorId](const auto& request) { return request.first == actorId; });
}

void CGameState::TakeAccountName(std::int32_t actorId, const std::string& name) {
    RemoveAccountNameRequest(actorId);
    m_receivedAccountNames.emplace_back(actorId, name);
}
