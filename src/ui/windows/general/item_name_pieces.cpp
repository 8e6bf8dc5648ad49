/*
 * Builds an item's name piece by piece and notes where the pieces stop, so that the finished text
 * can be cut up again and coloured in parts. PieceWriter works straight on the caller's text, end
 * list and position, and the record's getters are handed to it as member pointers, so the order of
 * the Add calls is the word order of the name. ComposeItemName tests the special cases first and
 * returns once a name is complete: unidentified, crafted, with cards, named, then the rest. The
 * crafter's piece goes through AddCrafter, which also chooses its colour and queues a redraw while
 * the name is missing.
 */
#include "ui/windows/general/item_name_pieces.h"

#include "actors/player_name_dictionary.h"
#include "gamedata/item_record.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kCraftedMark = 254;
constexpr int kMsgNameNotKnown = 581;

// Holds references only, so the three objects must outlive it. Pieces of 3, 0 and 5 bytes written
// from position 0 leave the ends 3, 3 and 8: a piece starts where the one before it ended.
class PieceWriter {
public:
    PieceWriter(std::string& text, std::vector<int>& ends, int& writePos)
        : m_text(text), m_ends(ends), m_pos(writePos) {
        // A start outside the text falls back to its end: position 9 in a text of 5 bytes becomes
        // 5.
        if (m_pos < 0 || m_pos > static_cast<int>(m_text.size())) {
            m_pos = static_cast<int>(m_text.size());
        }
        // Whatever stood behind the start is dropped, so a reused buffer leaves no tail of an
        // older name.
        m_text.resize(static_cast<std::size_t>(m_pos));
    }

    // Appends a piece (nothing for a length below 1) and records its end.
    void Add(const SItemRecord& item, int (SItemRecord::*getter)(std::string&) const) {
        std::string piece;
        if ((item.*getter)(piece) >= 1) {
            Put(piece);
        } else {
            // A getter without a result still records an end, equal to the last one. This keeps
            // the piece count of a branch the same whether or not a part has text.
            End();
        }
    }
    void Put(const std::string& piece) {
        m_text += piece;
        m_pos = static_cast<int>(m_text.size());
        End();
    }
    void End() { m_ends.push_back(m_pos); }
    int Pos() const { return m_pos; }

private:
    std::string& m_text;
    std::vector<int>& m_ends;
    int& m_pos;
};

void AddCrafter(UIWindow* window, const SItemRecord& item, PieceWriter& writer, COLORREF& colour, int& start) {
    start = writer.Pos();
    const auto id = static_cast<std::uint32_t>(item.GetCreatorId());
    // Asks for a missing name; the dictionary answers a placeholder text until it comes.
    const std::string name = GetPlayerName(id);
    const CPlayerNameDictionary* names = CPlayerNameDictionary::GetInstance();
    // The name text alone does not prove that the crafter is known, since it may be the
    // placeholder; HasName decides.
    if (name.empty() || names == nullptr || !names->HasName(id)) {
        if (window != nullptr) {
            g_windowMgr.QueueInvalidate(window);
        }
        writer.Put(MsgStr(kMsgNameNotKnown));
        colour = kCrafterUnknownColour;
    } else {
        writer.Put(name);
        colour = kCrafterKnownColour;
    }
}

} // namespace

int ComposeItemName(UIWindow* window, const SItemRecord& item, COLORREF& crafterColour, std::vector<int>& ends,
                    std::string& text, int& writePos, int& crafterStart, bool extraSplit, bool withSlots) {
    // The list is not emptied here: ends already in it stay in front of the new ones.
    ends.reserve(5);
    PieceWriter w(text, ends, writePos);
    if (!item.identified) {
        w.Add(item, &SItemRecord::GetUnidentifiedName);
        return 1;
    }
    const auto& cards = item.cards;
    if (item.type == 4 && cards[0] == 0 && cards[1] == 0 && cards[2] == 0 && cards[3] == 1) {
        w.Add(item, &SItemRecord::FormatMarkedPrefix);
    }
    const DWORD service = g_clientInfo.ServiceType;
    // Tested before the equipment branch, so a crafted item returns without a slot count even when
    // withSlots is set.
    if (cards[0] == kCraftedMark && cards[1] == 0) {
        if (item.refine != 0) {
            w.Add(item, &SItemRecord::FormatRefine);
        }
        if (service == 12 || service == 14) {
            w.Add(item, &SItemRecord::GetBaseName);
            w.Add(item, &SItemRecord::GetElementText);
            AddCrafter(window, item, w, crafterColour, crafterStart);
        } else {
            AddCrafter(window, item, w, crafterColour, crafterStart);
            w.Add(item, &SItemRecord::GetElementText);
            w.Add(item, &SItemRecord::GetBaseName);
        }
        return 1;
    }
    if (item.IsEquipType()) {
        if (item.refine != 0) {
            w.Add(item, &SItemRecord::FormatRefine);
        }
        if (item.HasCards()) {
            w.Add(item, &SItemRecord::GetCardPrefixText);
            w.Add(item, &SItemRecord::GetBaseName);
            w.Add(item, &SItemRecord::GetCardPostfixText);
            if (withSlots) {
                w.Add(item, &SItemRecord::FormatSlotCount);
            }
            return 1;
        }
        if (item.IsNamedItem()) {
            if (service == 12) {
                w.Add(item, &SItemRecord::GetBaseName);
                w.Add(item, &SItemRecord::GetElementText);
                w.Add(item, &SItemRecord::GetStarCrumbText);
                AddCrafter(window, item, w, crafterColour, crafterStart);
            } else if (service == 14) {
                w.Add(item, &SItemRecord::GetStarCrumbText);
                w.Add(item, &SItemRecord::GetBaseName);
                w.Add(item, &SItemRecord::GetElementText);
                AddCrafter(window, item, w, crafterColour, crafterStart);
            } else {
                w.Add(item, &SItemRecord::GetStarCrumbText);
                AddCrafter(window, item, w, crafterColour, crafterStart);
                // Here the empty piece falls between the crafter and the element text; for
                // services 12 and 14 it comes last.
                if (extraSplit) {
                    w.End();
                }
                w.Add(item, &SItemRecord::GetElementText);
                w.Add(item, &SItemRecord::GetBaseName);
                return 1;
            }
            if (extraSplit) {
                w.End();
            }
            return 1;
        }
    }
    // Reached by items outside the equipment types and by equipment with neither cards nor a
    // crafter's name, whose refine piece is already written.
    w.Add(item, &SItemRecord::GetBaseName);
    if (withSlots) {
        w.Add(item, &SItemRecord::FormatSlotCount);
    }
    return 1;
}
