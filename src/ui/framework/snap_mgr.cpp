/*
 * Keeps a graph in which each registered window is a node and exact edge contact is a link stored
 * on both sides. AddWindow and UpdateDocking build links from the current positions, and the
 * anchor queries, group moves and stack shifts walk them. The recursive walks share the visited
 * marks on the nodes, so the manager clears these before starting one. Moving a window does not
 * change its links; they follow when UpdateDocking runs again.
 */
#include "ui/framework/snap_mgr.h"

#include <algorithm>
#include <cstdlib>

#include "app/mode.h"
#include "state/game_state.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kLeft = 0;
constexpr int kTop = 1;
constexpr int kRight = 2;
constexpr int kBottom = 3;

int Right(const UIFrameWnd* w) { return w->GetX() + w->GetWidth(); }
int Bottom(const UIFrameWnd* w) { return w->GetY() + w->GetHeight(); }

// Both ends count, so 0 to 100 and 100 to 150 meet, and windows that share only a corner can dock.
bool Meet(int aFrom, int aTo, int bFrom, int bTo) { return aFrom <= bTo && bFrom <= aTo; }

void EraseFirst(std::list<SnapObject*>& list, const SnapObject* object) {
    auto found = std::find(list.begin(), list.end(), object);
    if (found != list.end()) {
        list.erase(found);
    }
}

} // namespace

// ---- SnapObject ----

int SnapObject::OppositeEdge(int edge) { return (edge + 2) % kEdges; }

// Sides are tested before top and bottom, so a corner contact counts as sideways. With this window
// at x 100, y 0, height 40 and the other at x 0, y 40, width 100, the other's right edge is 100
// and the vertical ranges share 40: the result is left.
int SnapObject::GetTouchingEdge(const SnapObject* other) const {
    const UIFrameWnd* a = window;
    const UIFrameWnd* b = other->window;
    const bool verticalMeet = Meet(a->GetY(), Bottom(a), b->GetY(), Bottom(b));
    const bool horizontalMeet = Meet(a->GetX(), Right(a), b->GetX(), Right(b));
    if (a->GetX() == Right(b) && verticalMeet) {
        return kLeft;
    }
    if (b->GetX() == Right(a) && verticalMeet) {
        return kRight;
    }
    if (a->GetY() == Bottom(b) && horizontalMeet) {
        return kTop;
    }
    if (b->GetY() == Bottom(a) && horizontalMeet) {
        return kBottom;
    }
    return -1;
}

void SnapObject::Attach(SnapObject* other, int edge) {
    // Old links are removed from every edge on both sides first, so repeated calls leave no
    // duplicates and a changed contact leaves no stale link.
    for (int e = 0; e < kEdges; ++e) {
        EraseFirst(neighbours[e], other);
        EraseFirst(other->neighbours[e], this);
    }
    if (edge >= 0 && edge < kEdges) {
        neighbours[edge].push_back(other);
        // The link is mirrored: bottom (3) here is (3 + 2) % 4 = 1, top, on the other window.
        other->neighbours[OppositeEdge(edge)].push_back(this);
    }
}

// Depth-first search over all four edges. The mark stops it from circling when windows touch in a
// ring, and it stays set afterwards, so marks must be cleared before the next search.
bool SnapObject::Reaches(const SnapObject* target) {
    if (visited != 0) {
        return false;
    }
    if (this == target) {
        return true;
    }
    visited = 1;
    for (const auto& list : neighbours) {
        for (SnapObject* next : list) {
            if (next->Reaches(target)) {
                return true;
            }
        }
    }
    return false;
}

bool SnapObject::IsConnectedTo(const SnapObject* target) {
    if (this == target) {
        return false;
    }
    // Marking the start keeps the search from coming back through it.
    visited = 1;
    for (const auto& list : neighbours) {
        for (SnapObject* next : list) {
            if (next->Reaches(target)) {
                return true;
            }
        }
    }
    return false;
}

int SnapObject::ChainHeight(int edge) const {
    int height = window->GetHeight();
    const SnapObject* current = this;
    // Each step climbs one window; a stack cannot hold more windows than there are.
    for (int steps = 0; steps < 1024; ++steps) {
        const SnapObject* next = nullptr;
        // With several windows on the edge, the last one of positive height is followed; the
        // others add nothing. A window 100 high with 30 and then 20 stacked on it gives 150.
        for (const SnapObject* candidate : current->neighbours[edge]) {
            if (candidate->window->GetHeight() > 0) {
                next = candidate;
            }
        }
        if (next == nullptr) {
            break;
        }
        height += next->window->GetHeight();
        current = next;
    }
    return height;
}

// Uses its own list of seen windows and not the visited marks, because ShiftChain calls it while
// those marks are in use.
bool SnapObject::IsAbove(const SnapObject* target) const {
    std::vector<const SnapObject*> seen;
    std::vector<const SnapObject*> open(neighbours[kTop].begin(), neighbours[kTop].end());
    while (!open.empty()) {
        const SnapObject* current = open.back();
        open.pop_back();
        if (current == target) {
            return true;
        }
        if (std::find(seen.begin(), seen.end(), current) != seen.end()) {
            continue;
        }
        seen.push_back(current);
        open.insert(open.end(), current->neighbours[kTop].begin(), current->neighbours[kTop].end());
    }
    return false;
}

// Called after the window has its new height, with dy as the change. It decides whether this
// window moves and in which direction the push goes, then hands the push to the neighbours on that
// edge.
void SnapObject::ShiftChain(int dx, int dy, int edge, const SnapObject* anchor) {
    if (edge < 0 || visited != 0) {
        return;
    }
    visited = 1;
    const int up = ChainHeight(kTop);
    const int down = ChainHeight(kBottom);
    // Taking dy off gives the bottom of the stack before the change. At y 500, grown from 100 to
    // 120 with nothing below on a screen 600 high, 500 - 20 + 120 = 600, so the stack stood on the
    // bottom edge.
    const bool atBottom = window->GetY() - dy + down == ModeScreenHeight();
    bool moves = false;
    // The height above includes this window's own, so the sum is the top of the stack: y 50,
    // height 100 and a window of 50 above give 50 + 100 - 150 = 0.
    if (window->GetY() + window->GetHeight() - up == 0) {
        // The stack above reaches the screen's top edge: this window stays.
    } else if (this == anchor && !atBottom) {
        // The anchor stays unless its stack stands on the bottom edge.
    } else if (edge == kBottom) {
        if ((anchor != nullptr && anchor->IsAbove(this)) || atBottom) {
            // The push turns upwards: growth of 20 moves this window and those above it by -20,
            // which keeps its bottom edge in place. Without the turn, this window stays and those
            // below move.
            dy = -dy;
            edge = kTop;
            moves = true;
        }
    } else if (edge == kTop) {
        moves = true;
    }
    if (moves) {
        // The qualified name calls UIWindow's own Move without virtual dispatch; the snap
        // rectangle is then updated by hand.
        window->UIWindow::Move(window->GetX() + dx, window->GetY() + dy);
        g_windowMgr.UpdateSnapRect(window);
    }
    // The edge may have been turned above, so the neighbours are taken only now. The loop walks a
    // copy, which stays valid if the links change meanwhile.
    const std::list<SnapObject*> next = neighbours[edge];
    for (SnapObject* neighbour : next) {
        neighbour->MoveChainBy(dx, dy, edge);
    }
}

// Moves this window and everything linked further along the same edge. The mark makes a window
// reached by two paths move once, and keeps the push from returning to the one that began it.
void SnapObject::MoveChainBy(int dx, int dy, int edge) {
    if (edge < 0 || visited != 0) {
        return;
    }
    visited = 1;
    window->UIWindow::Move(window->GetX() + dx, window->GetY() + dy);
    g_windowMgr.UpdateSnapRect(window);
    const std::list<SnapObject*> next = neighbours[edge];
    for (SnapObject* neighbour : next) {
        neighbour->MoveChainBy(dx, dy, edge);
    }
}

// ---- CSnapMgr ----

CSnapMgr::~CSnapMgr() { RemoveAll(); }

SnapObject* CSnapMgr::Find(const UIFrameWnd* window) const {
    for (const auto& object : m_objects) {
        if (object->window == window) {
            return object.get();
        }
    }
    return nullptr;
}

void CSnapMgr::ClearMarks() {
    for (const auto& object : m_objects) {
        object->visited = 0;
    }
}

// Within this class only the two add methods test the switch, so turning it off leaves registered
// windows docked.
bool CSnapMgr::IsEnabled() const { return g_gameState.m_optWindow != 0; }

void CSnapMgr::SetEnabled(bool enabled) { g_gameState.m_optWindow = enabled ? 1 : 0; }

// The first anchor is kept until it is removed. No links are made here; they appear when another
// window is added or docking is updated.
void CSnapMgr::AddAnchorWindow(UIFrameWnd* window) {
    if (!IsEnabled() || window == nullptr || Find(window) != nullptr || m_anchor != nullptr) {
        return;
    }
    m_objects.push_back(std::make_unique<SnapObject>(window));
    m_anchor = m_objects.back().get();
}

void CSnapMgr::AddWindow(UIFrameWnd* window) {
    if (!IsEnabled() || window == nullptr || Find(window) != nullptr) {
        return;
    }
    auto object = std::make_unique<SnapObject>(window);
    // The new object joins the list after this loop, so it is never compared with itself.
    for (const auto& other : m_objects) {
        object->Attach(other.get(), object->GetTouchingEdge(other.get()));
    }
    m_objects.push_back(std::move(object));
}

void CSnapMgr::RemoveWindow(UIFrameWnd* window) {
    SnapObject* object = Find(window);
    if (object == nullptr) {
        return;
    }
    if (m_anchor == object) {
        m_anchor = nullptr;
    }
    // Neighbour lists hold plain pointers, so all links to the object must go before the erase
    // below frees it.
    for (const auto& other : m_objects) {
        for (auto& list : other->neighbours) {
            list.remove(object);
        }
    }
    m_objects.erase(std::find_if(m_objects.begin(), m_objects.end(),
                                 [object](const auto& entry) { return entry.get() == object; }));
}

void CSnapMgr::RemoveAll() {
    m_objects.clear();
    m_anchor = nullptr;
}

bool CSnapMgr::HasWindow(const UIFrameWnd* window) const { return Find(window) != nullptr; }

bool CSnapMgr::IsAnchorWindow(const UIFrameWnd* window) const {
    return m_anchor != nullptr && m_anchor->window == window;
}

bool CSnapMgr::IsDockedToAnchor(const UIFrameWnd* window) {
    if (m_anchor == nullptr || m_anchor->window == window) {
        return false;
    }
    ClearMarks();
    SnapObject* object = Find(window);
    return object != nullptr && object->IsConnectedTo(m_anchor);
}

bool CSnapMgr::AreConnected(const UIFrameWnd* a, const UIFrameWnd* b) {
    ClearMarks();
    SnapObject* first = Find(a);
    SnapObject* second = Find(b);
    return first != nullptr && second != nullptr && first->IsConnectedTo(second);
}

std::vector<SnapObject*> CSnapMgr::DockedToAnchor() {
    std::vector<SnapObject*> docked;
    std::vector<SnapObject*> all;
    for (const auto& object : m_objects) {
        all.push_back(object.get());
    }
    // IsDockedToAnchor clears the marks for each window; marks left by one search would block the
    // next.
    for (SnapObject* object : all) {
        if (IsDockedToAnchor(object->window)) {
            docked.push_back(object);
        }
    }
    return docked;
}

void CSnapMgr::SaveGroupDragOrigins(UIFrameWnd* window) {
    if (!IsAnchorWindow(window)) {
        return;
    }
    for (SnapObject* object : DockedToAnchor()) {
        object->window->SaveDragOrigin();
    }
}

// On entry dx and dy are the trial move, on return the offset found. Each docked window is moved,
// measured and put back, so no position changes.
void CSnapMgr::GetGroupSnapOffset(UIFrameWnd* window, int& dx, int& dy) {
    if (m_anchor == nullptr) {
        return;
    }
    if (!IsAnchorWindow(window)) {
        dx = 0;
        dy = 0;
        return;
    }
    int rx = 0;
    int ry = 0;
    for (SnapObject* object : DockedToAnchor()) {
        UIFrameWnd* member = object->window;
        const int x = member->GetX();
        const int y = member->GetY();
        member->DragMoveBy(dx, dy);
        int ox = 0;
        int oy = 0;
        g_windowMgr.GetSnapOffset(member, ox, oy, 1);
        member->UIWindow::Move(x, y);
        // The offset of larger size wins with its sign, each axis on its own: 3 and then -5 give
        // -5, and a tie keeps the earlier one.
        if (std::abs(rx) < std::abs(ox)) {
            rx = ox;
        }
        if (std::abs(ry) < std::abs(oy)) {
            ry = oy;
        }
    }
    dx = rx;
    dy = ry;
}

void CSnapMgr::MoveGroupBy(UIFrameWnd* window, int dx, int dy) {
    if (!IsAnchorWindow(window)) {
        return;
    }
    for (SnapObject* object : DockedToAnchor()) {
        object->window->DragMoveBy(dx, dy);
        g_windowMgr.UpdateSnapRect(object->window);
    }
}

// The window only decides whether anything happens; if it is registered, all pairs are docked
// anew. Each pair comes up twice, and the second Attach replaces the link of the first.
void CSnapMgr::UpdateDocking(UIFrameWnd* window) {
    if (Find(window) == nullptr) {
        return;
    }
    for (const auto& a : m_objects) {
        for (const auto& b : m_objects) {
            if (a != b) {
                a->Attach(b.get(), a->GetTouchingEdge(b.get()));
            }
        }
    }
}

void CSnapMgr::ShiftDockedChain(UIFrameWnd* window, int dx, int dy, int edge) {
    ClearMarks();
    if (SnapObject* object = Find(window)) {
        object->ShiftChain(dx, dy, edge, m_anchor);
    }
    // Links are rebuilt after the shift because the walk needs the old ones to find the stack.
    UpdateDocking(window);
}

void CSnapMgr::DragAnchorGroup(UIFrameWnd* window, int dx, int dy) {
    // A window other than the anchor moves alone and is told through OnMoved; its docked
    // neighbours stay.
    if (!IsAnchorWindow(window)) {
        window->DragMoveBy(dx, dy);
        window->OnMoved();
        return;
    }
    MoveGroupBy(window, dx, dy);
    int mx = 0;
    int my = 0;
    for (SnapObject* object : DockedToAnchor()) {
        int ox = 0;
        int oy = 0;
        g_windowMgr.GetSnapOffset(object->window, ox, oy, 0);
        mx = std::max(mx, ox);
        my = std::max(my, oy);
    }
    window->DragMoveBy(dx + mx, dy + my);
    g_windowMgr.UpdateSnapRect(window);
    MoveGroupBy(window, dx + mx, dy + my);
}

// The manager owns its nodes but not the windows they point to, so a window has to be removed
// before it is destroyed.
std::vector<UIFrameWnd*> CSnapMgr::GetWindows() const {
    std::vector<UIFrameWnd*> windows;
    for (const auto& object : m_objects) {
        windows.push_back(object->window);
    }
    return windows;
}
