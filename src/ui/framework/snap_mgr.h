// Docking of frame windows: windows whose edges touch exactly are docked, and the group
// docked (directly or through others) to the anchor window, the basic information
// window, moves with it. A window that changes its height pushes its docked stack along.
// The snap offsets that bring edges into contact are the window manager's.
#pragma once

#include <list>
#include <memory>
#include <vector>

class UIFrameWnd;

class SnapObject {
public:
    // Edges: 0 left, 1 top, 2 right, 3 bottom.
    static constexpr int kEdges = 4;

    explicit SnapObject(UIFrameWnd* window) : window(window) {}
    virtual ~SnapObject() = default;

    static int OppositeEdge(int edge);

    // The edge of this window on which the other touches it, or -1.
    int GetTouchingEdge(const SnapObject* other) const;
    // Undocks the pair, then docks it on `edge` of this window unless it is -1.
    void Attach(SnapObject* other, int edge);
    bool Reaches(const SnapObject* target);
    bool IsConnectedTo(const SnapObject* target);
    // This window's height and those of the stack docked on `edge` (1 above, 3 below).
    int ChainHeight(int edge) const;
    // The target lies somewhere on top of this window's stack.
    bool IsAbove(const SnapObject* target) const;
    void ShiftChain(int dx, int dy, int edge, const SnapObject* anchor);
    void MoveChainBy(int dx, int dy, int edge);

    UIFrameWnd* window;
    std::list<SnapObject*> neighbours[kEdges];
    int visited = 0;
};

class CSnapMgr {
public:
    CSnapMgr() = default;
    virtual ~CSnapMgr();
    CSnapMgr(const CSnapMgr&) = delete;
    CSnapMgr& operator=(const CSnapMgr&) = delete;

    // The program-wide snapping switch, the game state's window option ("/window"; on
    // from the start).
    bool IsEnabled() const;
    void SetEnabled(bool enabled);

    void AddAnchorWindow(UIFrameWnd* window);
    void AddWindow(UIFrameWnd* window);
    void RemoveWindow(UIFrameWnd* window);
    void RemoveAll();
    bool HasWindow(const UIFrameWnd* window) const;
    bool IsAnchorWindow(const UIFrameWnd* window) const;
    bool IsDockedToAnchor(const UIFrameWnd* window);
    bool AreConnected(const UIFrameWnd* a, const UIFrameWnd* b);
    // The windows docked to the anchor save their drag origins (only for the anchor).
    void SaveGroupDragOrigins(UIFrameWnd* window);
    // The largest snap offset of the anchor's group moved on trial by (dx, dy); (0, 0) for
    // any other window; unchanged without an anchor.
    void GetGroupSnapOffset(UIFrameWnd* window, int& dx, int& dy);
    void MoveGroupBy(UIFrameWnd* window, int dx, int dy);
    // Docks every pair of registered windows anew from exact edge contact.
    void UpdateDocking(UIFrameWnd* window);
    // A window whose height changed by dy pushes its stack (edge 3: down, or up when the
    // stack stands on the screen's bottom edge or on the anchor).
    void ShiftDockedChain(UIFrameWnd* window, int dx, int dy, int edge);
    void DragAnchorGroup(UIFrameWnd* window, int dx, int dy);

    // The windows in registration order (tests and the window manager).
    std::vector<UIFrameWnd*> GetWindows() const;

private:
    SnapObject* Find(const UIFrameWnd* window) const;
    void ClearMarks();
    // The windows of the objects docked to the anchor.
    std::vector<SnapObject*> DockedToAnchor();

    SnapObject* m_anchor = nullptr;
    std::vector<std::unique_ptr<SnapObject>> m_objects;
};

extern CSnapMgr g_snapMgr;
