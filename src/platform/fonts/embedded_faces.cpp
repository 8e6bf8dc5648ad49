/*
 * Keeps fonts loaded from memory in one process-wide registry, whose mutex each public function
 * holds while it works. Registering starts FreeType on first need, makes a face and hands back a
 * numeric reference; removal goes by that reference, lookup by family name. After a reset the next
 * registration starts the library anew.
 */
#include "platform/fonts/embedded_faces.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>
#include <mutex>

#include "platform/win32/ascii_case.h"

namespace {

struct Face {
    std::string family;
    std::vector<unsigned char> bytes; // FreeType reads the font from here
    FT_Face face = nullptr;
    std::uintptr_t reference = 0;
};

struct Registry {
    std::mutex mutex;
    FT_Library library = nullptr;
    std::vector<std::unique_ptr<Face>> faces;
    std::uintptr_t lastReference = 0;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// The caller must hold the registry's mutex; none is taken here.
Face* Find(Registry& registry, const std::string& family) {
    for (auto& face : registry.faces) {
        if (platform::EqualIgnoringAsciiCase(face->family, family)) {
            return face.get();
        }
    }
    return nullptr;
}

} // namespace

namespace platform {

HANDLE RegisterEmbeddedFace(const std::string& family, std::vector<unsigned char> trueType, bool* exists) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    if (exists != nullptr) {
        *exists = false;
    }
    if (Find(registry, family) != nullptr) {
        if (exists != nullptr) {
            *exists = true;
        }
        return nullptr;
    }
    if (registry.library == nullptr && FT_Init_FreeType(&registry.library) != 0) {
        registry.library = nullptr;
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    face->family = family;
    // FreeType does not copy a memory font, so the bytes move to their final place before it gets
    // their address. The Face sits behind a unique_ptr, so it stays put when the list grows.
    face->bytes = std::move(trueType);
    if (face->bytes.empty() || FT_New_Memory_Face(registry.library, face->bytes.data(),
                                                  static_cast<FT_Long>(face->bytes.size()), 0, &face->face) != 0) {
        return nullptr;
    }
    // The first reference is 1, which keeps it apart from the null that means failure. A reset
    // leaves the counter alone, so an old reference does not match a newer face.
    face->reference = ++registry.lastReference;
    HANDLE reference = reinterpret_cast<HANDLE>(face->reference);
    registry.faces.push_back(std::move(face));
    return reference;
}

bool RemoveEmbeddedFace(HANDLE reference) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto found = std::find_if(registry.faces.begin(), registry.faces.end(), [&](const std::unique_ptr<Face>& face) {
        return reinterpret_cast<HANDLE>(face->reference) == reference;
    });
    if (found == registry.faces.end()) {
        return false;
    }
    // The face ends before its entry is erased, as FreeType reads from bytes the entry owns.
    FT_Done_Face((*found)->face);
    registry.faces.erase(found);
    return true;
}

FT_FaceRec_* FindEmbeddedFace(const std::string& family) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    Face* face = Find(registry, family);
    return face != nullptr ? face->face : nullptr;
}

void ResetEmbeddedFaces() {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // Faces go before the library, since FT_Done_FreeType also destroys the faces it still has.
    for (auto& face : registry.faces) {
        FT_Done_Face(face->face);
    }
    registry.faces.clear();
    if (registry.library != nullptr) {
        FT_Done_FreeType(registry.library);
        registry.library = nullptr;
    }
}

} // namespace platform
