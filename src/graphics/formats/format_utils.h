// Small checks shared by the resource readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

class CByteReader;

// True when `count` records of `recordSize` bytes are left in the reader; marks the
// reader failed otherwise (also for counts whose byte size overflows).
bool HasRecords(CByteReader& reader, std::uint64_t count, std::uint64_t recordSize);
// The same for a count read from a signed field: a negative count fails too.
bool HasRecords(CByteReader& reader, std::int32_t count, std::uint64_t recordSize);

// A float truncated toward zero, limited to the int range (NaN gives 0).
int TruncToInt(float value);

// Reads a fixed field of `fieldSize` bytes into `out` (`outSize` bytes), cut at its
// first zero byte and at outSize - 1 characters, always terminated.
bool ReadName(CByteReader& reader, char* out, std::size_t outSize, std::size_t fieldSize);

// Copies text into a fixed buffer, cut at size - 1 characters and terminated.
void CopyName(char* out, std::size_t outSize, const char* text);

// False when a node is its own ancestor; parentOf holds each node's parent index, -1
// for a root.
bool ParentsFormATree(const std::vector<int>& parentOf);

// Links each node to its parent, found by name (the first node of a name wins), and to
// the parent's children in node order. False when a parent name is missing or the
// links would form a loop; nothing is linked then.
template <class Node> bool LinkNodesByParentName(std::vector<std::unique_ptr<Node>>& nodes) {
    std::unordered_map<std::string_view, int> firstByName;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        firstByName.emplace(std::string_view(nodes[i]->name), static_cast<int>(i));
    }
    std::vector<int> parentOf(nodes.size(), -1);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const std::string_view parentName(nodes[i]->parentName);
        if (parentName.empty()) {
            continue;
        }
        auto found = firstByName.find(parentName);
        if (found == firstByName.end()) {
            return false;
        }
        parentOf[i] = found->second;
    }
    if (!ParentsFormATree(parentOf)) {
        return false;
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (parentOf[i] >= 0) {
            Node* parent = nodes[static_cast<std::size_t>(parentOf[i])].get();
            nodes[i]->parent = parent;
            parent->children.push_back(nodes[i].get());
        }
    }
    return true;
}
