/*
 * Finds which drawn rectangle lies under a screen point, using a tree of quarters over the screen.
 * Build lays out the empty leaves, Insert then hands each entry to one leaf, and Pick and IsNear
 * read them back until Clear or the next Build drops them. Insert and Pick both choose a quarter
 * through ChildIndexAt, which has to split a rectangle at the same lines as SubRect. What Pick
 * returns still belongs to the tree and dies with its entries.
 */
#include "world/actor_pick_node.h"

#include "graphics/formats/format_utils.h"

CActorPickNode g_actorPickNode;

CActorPickNode::~CActorPickNode() = default;

// Quarters run clockwise from the upper left. For the area (0, 0, 800, 600) quarter 0 ends at 400,
// 300 and quarter 2 starts at 401, 301.
RECT CActorPickNode::SubRect(const RECT& area, int index) {
    const LONG halfX = area.right / 2;
    const LONG halfY = area.bottom / 2;
    switch (index) {
    case 0: return RECT{area.left, area.top, halfX, halfY};
    case 1: return RECT{halfX + 1, area.top, area.right, halfY};
    case 2: return RECT{halfX + 1, halfY + 1, area.right, area.bottom};
    default: return RECT{area.left, halfY + 1, halfX, area.bottom};
    }
}

void CActorPickNode::Build(int depth, const RECT& area) {
    Clear();
    rect = area;
    if (depth <= 0) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        auto& child = children[static_cast<std::size_t>(i)];
        child = std::make_unique<CActorPickNode>();
        child->Build(depth - 1, SubRect(rect, i));
    }
}

void CActorPickNode::Clear() {
    entries.clear();
    for (auto& child : children) {
        child.reset();
    }
}

int CActorPickNode::ChildIndexAt(int x, int y) const {
    const bool right = x > rect.right / 2;
    const bool below = y > rect.bottom / 2;
    if (right && below) {
        return 2;
    }
    if (right) {
        return 1;
    }
    return below ? 3 : 0;
}

void CActorPickNode::Insert(std::unique_ptr<PickingInfo> entry) {
    if (entry == nullptr) {
        return;
    }
    CActorPickNode* node = this;
    const int x = TruncToInt(entry->left);
    const int y = TruncToInt(entry->top);
    while (node->HasChildren()) {
        node = node->children[static_cast<std::size_t>(node->ChildIndexAt(x, y))].get();
    }
    node->entries.push_back(std::move(entry));
}

const PickingInfo* CActorPickNode::PickHere(float x, float y) const {
    const PickingInfo* chosen = nullptr;
    float best = 0.0f;
    for (const auto& entry : entries) {
        if (!(entry->left < x && x < entry->right && entry->top < y && y < entry->bottom)) {
            continue;
        }
        const float sum = entry->depthA + entry->depthB;
        // Starting from 0 leaves out entries whose sum is zero or negative; on equal sums the
        // earlier insert stays chosen.
        if (sum > best) {
            best = sum;
            chosen = entry.get();
        }
    }
    return chosen;
}

const PickingInfo* CActorPickNode::Pick(float x, float y) const {
    if (!HasChildren()) {
        return PickHere(x, y);
    }
    const int primary = ChildIndexAt(TruncToInt(x), TruncToInt(y));
    if (const PickingInfo* found = children[static_cast<std::size_t>(primary)]->Pick(x, y)) {
        return found;
    }
    // An entry is stored by its upper left corner alone and may reach into other quarters, so a
    // miss in the point's own quarter is not final. The first quarter with a hit ends the search;
    // sums are compared within one leaf only.
    for (int i = 0; i < 4; ++i) {
        if (i == primary) {
            continue;
        }
        if (const PickingInfo* found = children[static_cast<std::size_t>(i)]->Pick(x, y)) {
            return found;
        }
    }
    return nullptr;
}

bool CActorPickNode::IsNear(int id, float x, float y, float margin) const {
    for (const auto& entry : entries) {
        if (entry->id == id && entry->left - margin < x && x < entry->right + margin && entry->top - margin < y &&
            y < entry->bottom + margin) {
            return true;
        }
    }
    // A grown rectangle can contain points outside its entry's leaf, so no quarter is ruled out by
    // position.
    for (const auto& child : children) {
        if (child != nullptr && child->IsNear(id, x, y, margin)) {
            return true;
        }
    }
    return false;
}
