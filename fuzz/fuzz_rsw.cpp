// The world reader on any input, with its object lists and stored quadtree walked.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "graphics/formats/3d_world_res.h"
#include "world/quad_tree_node.h"

namespace {

// Loads a world, adds up the lengths of its object names and counts its quadtree nodes, then hands
// the total to Keep. Walk counts by recursion, and a null child adds 0.
std::size_t Walk(const CQuadTreeNode* node) {
    if (node == nullptr) {
        return 0;
    }
    std::size_t count = 1;
    for (const CQuadTreeNode* child : node->children) {
        count += Walk(child);
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    C3dWorldRes world;
    if (!world.Load(fuzzsupport::WriteInput("fuzz.rsw", data, size))) {
        return 0;
    }
    std::size_t sum = world.GetGroundName().size() + world.GetAttrName().size();
    for (const auto& model : world.GetModels()) {
        // strlen runs to a zero byte, so each name must be terminated inside its own storage, even
        // when the file fills the field.
        sum += std::strlen(model->name) + std::strlen(model->modelName) + std::strlen(model->nodeName);
    }
    for (const auto& sound : world.GetSounds()) {
        sum += std::strlen(sound->name) + std::strlen(sound->waveName);
    }
    for (const auto& effect : world.GetEffects()) {
        sum += std::strlen(effect->name);
    }
    // A null root counts as 0; a root with two leaves gives 3.
    sum += Walk(world.GetQuadTree());
    fuzzsupport::Keep(static_cast<double>(sum));
    return 0;
}
