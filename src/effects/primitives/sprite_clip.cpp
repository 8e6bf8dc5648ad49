/*
 * Works out the screen rectangle of one clip around an already projected point and hands it back
 * through the quad. The clip's offset and the image's full size are scaled by part size, clip zoom
 * and focal scale. A depth value for the top and bottom edges comes last, for clips that pass the
 * screen test.
 */
#include "effects/primitives/sprite_clip.h"

#include <utility>

#include "graphics/formats/act_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/renderer.h"

namespace {

// An upright sprite leans toward the camera: its depth grows with its height on screen.
float EdgeRhw(float edgeY, const SpriteClipPlace& place) {
    return 1.0f / ((edgeY - place.sy) * g_spriteDepthSlant + place.viewDepth) + 0.0001f;
}

} // namespace

bool PlaceSpriteClip(const CActClip& clip, const CSprImage& image, const SpriteClipPlace& place, CSpriteQuad* quad) {
    const float sy = place.size * clip.yZoom * place.scale;
    const float sx = place.size * clip.xZoom * place.scale;
    const auto cx = static_cast<float>(clip.x);
    const auto cy = static_cast<float>(clip.y);
    quad->top = cy * sy + place.sy;
    quad->bottom = (cy + static_cast<float>(image.GetFullHeight())) * sy + place.sy;
    quad->left = cx * sx + place.sx;
    quad->right = (cx + static_cast<float>(image.GetFullWidth())) * sx + place.sx;
    if ((clip.mirror & 1) != 0) {
        std::swap(quad->left, quad->right);
    }
    if (quad->top >= static_cast<float>(place.screenHeight) || quad->bottom <= 0.0f ||
        quad->left >= static_cast<float>(place.screenWidth) || quad->right <= 0.0f) {
        return false;
    }
    // Reached after the screen test, so a false return leaves both depths unset.
    quad->topDepth = EdgeRhw(quad->top, place);
    quad->bottomDepth = EdgeRhw(quad->bottom, place);
    return true;
}
