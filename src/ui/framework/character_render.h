// One player character's appearance (job, sex, hair, palettes, three head-gear
// accessories, robe, action and frame) turned into screen quads with the layer order,
// anchoring and depth rules of the world's player characters, seen through a small
// camera of its own. It draws nothing: the owning window renders the quads into its
// texture.
#pragma once

#include <list>

#include "foundation/3d_matrix.h"
#include "foundation/3d_vector.h"
#include "platform/win32/win_types.h"

class CActRes;
class CImfRes;
class CSprRes;
struct CActClip;
struct CActMotion;
struct CRenderPrim;
struct CSprImage;

class CCharacterRender {
public:
    // Layer slots.
    enum {
        SLOT_BODY = 0,
        SLOT_HEAD = 1,
        SLOT_ACCESSORY1 = 2,
        SLOT_ACCESSORY2 = 3,
        SLOT_ACCESSORY3 = 4,
        SLOT_COUNT = 5
    };

    // One layer's screen quad before it becomes a primitive.
    struct SQuad {
        float top = 0.0f;
        float left = 0.0f;
        float bottom = 0.0f;
        float right = 0.0f;
        float bottomDepth = 0.0f;
        float topDepth = 0.0f;
        DWORD colour = 0;
        float angle = 0.0f;
    };

    // The owner's drawing area.
    CCharacterRender(int width, int height);
    virtual ~CCharacterRender();

    void SetRobe(int robe) { m_robe = robe; }
    // The primitives of the figure in the order they were made: the shadow, the layers
    // and the robe, then the accessories by their script priority. They belong to the
    // renderer's pool until the end of the frame.
    std::list<CRenderPrim*> Compose();

    // The head's offset against the body's attach point, as the last composition left it.
    int GetLastHeadOffsetX() const { return m_lastHeadX; }
    int GetLastHeadOffsetY() const { return m_lastHeadY; }

    // Appearance and camera, written by the owner.
    C3dVector m_position{0.0f, 0.0f, 0.0f};
    int m_job = 0;
    int m_headJob = 0;
    int m_sex = 0;
    int m_head = 0;
    int m_bodyPalette = 0;
    int m_headPalette = 0;
    int m_accessory1 = 0; // lower head gear
    int m_accessory2 = 0; // upper head gear
    int m_accessory3 = 0; // middle head gear
    // Kept for the owner: which equipment slots each head gear covers.
    int m_accessory1Slots = 0;
    int m_accessory2Slots = 0;
    int m_accessory3Slots = 0;
    int m_action = 0; // action x 8 + direction
    int m_motion = 0;
    BYTE m_altJobSprite = 0;
    int m_bodyCostume = 0;
    float m_centreOffsetX = 0.0f;
    float m_centreOffsetY = 80.0f;
    int m_bodyDrawnKind = -1;
    int m_bodyDrawnX = -1;
    int m_bodyDrawnY = -1;
    int m_width = 0;
    int m_height = 0;
    float m_distance = 400.0f;
    float m_latitude = -45.0f;
    float m_longitude = 0.0f;
    C3dVector m_up{0.0f, 1.0f, 0.0f};
    BYTE m_showShadow = 1;
    int m_robe = 0;

private:
    struct SLayerFiles {
        CActRes* act = nullptr;
        CSprRes* spr = nullptr;
    };
    struct SAnchor {
        float screenX = 0.0f;
        float screenY = 0.0f;
        float viewZ = 0.0f;
        float scale = 0.0f;
    };
    struct SComposition;

    void BuildView(C3dMatrix& view) const;
    void LoadLayers(SComposition& c);
    SLayerFiles BodyFiles() const;
    void RunPass(SComposition& c, int pass);
    int SlotOfLayer(SComposition& c, int layer) const;
    void DrawSlot(SComposition& c, int slot);
    // Clip quad: false when the quad lies off the screen.
    bool MakeClipQuad(int layer, float scale, const CActClip& clip, const SAnchor& anchor, const CSprImage& image,
                      int dx, int dy, SQuad& quad) const;
    void EmitQuad(std::list<CRenderPrim*>& out, const SQuad& quad, const CSprImage& image, const DWORD* palette) const;
    void RobePass(SComposition& c, bool onTop);
    void AddShadow(SComposition& c, const C3dMatrix& view, float factor);
    void ApplyDepthBias(int slot, SQuad& quad) const;
    const DWORD* SlotPalette(int slot, const CSprRes& sprite) const;
    int LiftedGearOffset(const CActMotion& headMotion) const;

    int m_lastHeadX = 0;
    int m_lastHeadY = 0;
};
