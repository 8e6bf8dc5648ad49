// The screen-space tree of pickable rectangles: every object drawn this frame adds its
// rectangle with its id, and after the frame the entry under the mouse pointer is found.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/win32/win_types.h"

// One pickable rectangle. Only the rectangle and depthA + depthB decide a pick; the
// other values are carried for the game mode.
struct PickingInfo {
    float left = 0.0f;
    float top = 0.0f;
    float depthA = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float depthB = 0.0f;
    int id = 0;
    int job = 0;
    int kind = 0;
    int extra = 0;
};

class CActorPickNode {
public:
    CActorPickNode() = default;
    virtual ~CActorPickNode();
    CActorPickNode(const CActorPickNode&) = delete;
    CActorPickNode& operator=(const CActorPickNode&) = delete;

    // Clears the node and covers `area`; with depth > 0 it makes four children, each
    // built with depth - 1 over its quarter.
    void Build(int depth, const RECT& area);
    // Deletes every entry and the children, leaving one empty leaf.
    void Clear();
    // Stores the entry in the leaf under its upper left corner; the tree owns it until
    // the next Clear.
    void Insert(std::unique_ptr<PickingInfo> entry);
    // The entry under the point with the greatest positive priority sum, or null.
    const PickingInfo* Pick(float x, float y) const;
    // True when an entry of the object `id` lies within `margin` of the point (its
    // rectangle grown by the margin on every side contains it).
    bool IsNear(int id, float x, float y, float margin) const;

    const RECT& GetRect() const { return rect; }
    bool HasChildren() const { return children[0] != nullptr; }
    const std::array<std::unique_ptr<CActorPickNode>, 4>& GetChildren() const { return children; }
    std::size_t GetEntryCount() const { return entries.size(); }

    // Quarter `index` (0 to 3) of a node's rectangle.
    static RECT SubRect(const RECT& area, int index);

private:
    int ChildIndexAt(int x, int y) const;
    const PickingInfo* PickHere(float x, float y) const;

    RECT rect{};
    std::array<std::unique_ptr<CActorPickNode>, 4> children;
    std::vector<std::unique_ptr<PickingInfo>> entries;
};

// The game mode's pick tree.
extern CActorPickNode g_actorPickNode;
