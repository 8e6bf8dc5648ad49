// A sky around the scene in one of two forms, a textured box of five faces or the model
// "skybox.rsm", with a lens flare of twelve sprites strung along the line from the sun
// to the view. The camera holds one sky object and releases it with itself.
#pragma once

#include <memory>

#include "foundation/3d_matrix.h"
#include "foundation/3d_vector.h"
#include "platform/win32/win_types.h"

class C3dModel;
class C3dModelRes;
class CTexture;
struct CScreenVertex;

struct SLensFlareElement {
    int image;      // "effect\flare<image>.bmp"
    float distance; // along the flare line from the sun
    float size;
    float r, g, b;
    C3dVector position{0.0f, 0.0f, 0.0f};
    float drawnSize = 0.0f;
};

class CLensFlare {
public:
    static constexpr int kElementCount = 12;
    // Half the side of an element's quad on screen per unit of its size.
    static constexpr float kPixelsPerSize = 290.0f;

    // The twelve elements and their packed colours.
    void Fill();
    // The sun point from the weather's light direction beside the eye; each element's place
    // on the line from the sun to the look-at point.
    void Place(const C3dVector& eye, const C3dVector& target);
    // One additive quad per element in front of the eye.
    void Render(const C3dMatrix& view, const C3dVector& eye, const C3dVector& target);

    SLensFlareElement elements[kElementCount] = {};
    DWORD colors[kElementCount] = {};
    char imageName[64] = {};
    C3dVector sun{0.0f, 0.0f, 0.0f};
};

class CSkyBox {
public:
    static constexpr int kCornerCount = 10;

    struct Corner {
        C3dVector pos;
        DWORD color;
    };

    CSkyBox() = default;
    ~CSkyBox() { Release(); }
    CSkyBox(const CSkyBox&) = delete;
    CSkyBox& operator=(const CSkyBox&) = delete;

    // Destroys the sky model when there is one.
    void Release();

    // The model form: "skybox.rsm" at 30 times its size, slowly turning; false when the
    // model cannot be loaded.
    bool SetupModel();
    // The faces form: the ten corners of the box.
    void SetupFaces();

    // The model form around the look-at point.
    void RenderModel(const C3dMatrix& view, const C3dVector& target);
    // The faces form around the look-at point: the faces the camera's longitude and
    // latitude look at, turning by 0.1 degrees a call.
    void RenderFaces(const C3dMatrix& view, const C3dVector& target, float longitude, float latitude);
    // True when the box (centre, half sizes) lies outside one of the view planes.
    bool IsBoxOutside(const C3dMatrix& view, const C3dVector& center, const float halfSize[3]) const;

    Corner corners[kCornerCount] = {};
    float angle = 0.0f; // degrees
    C3dModelRes* modelRes = nullptr;
    C3dModel* model = nullptr; // owned
    CLensFlare flare;

private:
    void DrawFace(const CScreenVertex (&at)[kCornerCount], const int (&face)[4], const char* textureName);
};
