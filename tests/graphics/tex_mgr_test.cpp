// The texture manager: textures by name through the resource manager, the 1 x 1 stand-in
// for a missing image, g_BlankTexture when no texture can be made, idle unloading, the
// detail divisor, and two threads asking for the same names.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "data_folder.h"
#include "foundation/res.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "graphics/formats/texture_link.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "image_writer.h"
#include "platform/win32/win_time.h"
#include "renderer_fixture.h"
#include "support/cached_resources.h"
#include "support/message_box_recorder.h"

namespace {

using testsupport::DeviceTest;
using testsupport::RendererTest;

struct Picture {
    int width;
    int height;
    std::vector<DWORD> pixels;
    bool alpha;
};

// Pictures by the path the resource manager loads ("texture\" + the lower-cased name).
std::map<std::string, Picture>& Pictures() {
    static std::map<std::string, Picture> pictures;
    return pictures;
}
std::atomic<int> g_loads{0};

// An image resource made from the table above instead of a file.
class CTestImage : public CRes {
public:
    CRes* Clone() const override { return new CTestImage(); }
    bool Load(const char* path) override {
        ++g_loads;
        auto found = Pictures().find(path);
        if (found == Pictures().end()) {
            return false;
        }
        m_picture = found->second;
        return true;
    }
    Picture m_picture{};
};

CTestImage g_prototype;

// How many names the manager is reading an image for, looked at under its lock.
std::size_t LoadingCount() {
    std::lock_guard<std::mutex> lock(g_TexMgr.GetLock());
    return g_TexMgr.GetLoads().size();
}

// A model whose reading asks for a texture, as the model readers do from inside the
// resource manager's lock. It waits until another thread has begun loading that
// texture's name, so that thread is held up in the resource manager behind it.
std::atomic<bool> g_modelReading{false};
std::atomic<CTexture*> g_modelTexture{nullptr};

class CTestModel : public CRes {
public:
    CRes* Clone() const override { return new CTestModel(); }
    bool Load(const char*) override {
        g_modelReading = true;
        for (int wait = 0; wait < 5000 && LoadingCount() == 0; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        g_modelTexture = g_TexMgr.GetTexture("skin.timg", 0);
        return true;
    }
};

CTestModel g_modelPrototype;

bool ReadTestImage(CRes* resource, CTexImage* image) {
    auto* picture = dynamic_cast<CTestImage*>(resource);
    if (picture == nullptr || picture->m_picture.pixels.empty()) {
        return false;
    }
    image->width = picture->m_picture.width;
    image->height = picture->m_picture.height;
    image->pixels = picture->m_picture.pixels.data();
    image->alpha = picture->m_picture.alpha;
    return true;
}

DWORD g_now = 0;

class TexMgr : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        g_now = 200000;
        platform::SetMillisecondClock([] { return g_now; });
        CResMgr::GetInstance().RegisterType("timg", "texture\\", &g_prototype);
        m_oldReader = CTexMgr::SetImageReader(ReadTestImage);
        Pictures().clear();
        g_loads = 0;
        StartRecording();
    }
    void TearDown() override {
        g_TexMgr.ReleaseAll();
        CResMgr::GetInstance().UnloadAll();
        CTexMgr::SetImageReader(m_oldReader);
        g_TextureDivisor = 1;
        RendererTest::TearDown();
        platform::SetMillisecondClock(nullptr);
    }
    static void AddPicture(const std::string& name, int width, int height, DWORD fill, bool alpha = false) {
        Pictures()["texture\\" + name] = Picture{width, height, std::vector<DWORD>(width * height, fill), alpha};
    }
    TexImageReader m_oldReader = nullptr;
};

TEST_F(TexMgr, AnImageBecomesACachedTextureUnderItsName) {
    AddPicture("glow.timg", 20, 10, 0xFFFF0000);
    CTexture* texture = g_TexMgr.GetTexture("glow.timg", 0);
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture, &g_BlankTexture);
    EXPECT_STREQ(texture->GetName(), "glow.timg");
    EXPECT_EQ(texture->GetPixelKind(), 0);
    EXPECT_EQ(texture->GetWidth(), 32);
    EXPECT_EQ(texture->GetHeight(), 16);
    EXPECT_EQ(texture->GetImageWidth(), 20);
    EXPECT_EQ(texture->GetImageHeight(), 10);
    EXPECT_EQ(texture->GetLastUse(), g_now);
    EXPECT_EQ(DeviceTest::RawPixel(texture->GetSurface(), 19, 9), 0xFC00u); // opaque red in 1-5-5-5
    EXPECT_EQ(testsupport::CachedResources().size(), 0u);                   // the image is unloaded
    g_now += 500;
    EXPECT_EQ(g_TexMgr.GetTexture("glow.timg", 0), texture);
    EXPECT_EQ(texture->GetLastUse(), g_now);
    EXPECT_EQ(g_loads, 1);
    EXPECT_EQ(g_TexMgr.Find("glow.timg"), texture);
    // An image with alpha makes a kind-1 texture.
    AddPicture("soft.timg", 4, 4, 0x80FFFFFF, true);
    EXPECT_EQ(g_TexMgr.GetTexture("soft.timg", 0)->GetPixelKind(), 1);
}

TEST_F(TexMgr, AMissingImageGivesACachedOneByOneTextureNotTheBlankOne) {
    CTexture* missing = g_TexMgr.GetTexture("nowhere.timg", 0);
    ASSERT_NE(missing, &g_BlankTexture);
    EXPECT_EQ(missing->GetWidth(), 1);
    EXPECT_EQ(missing->GetHeight(), 1);
    EXPECT_NE(missing->GetSurface(), nullptr);
    EXPECT_EQ(DeviceTest::RawPixel(missing->GetSurface(), 0, 0), 0u);
    const int loads = g_loads;
    EXPECT_EQ(g_TexMgr.GetTexture("nowhere.timg", 0), missing); // not tried again
    EXPECT_EQ(g_loads, loads);
    // A name the resource manager has no type for, and a resource that is no image.
    CTexture* unknown = g_TexMgr.GetTexture("readme.unknownext", 0);
    EXPECT_NE(unknown, &g_BlankTexture);
    EXPECT_EQ(unknown->GetWidth(), 1);
    Pictures()["texture\\empty.timg"] = Picture{0, 0, {}, false};
    CTexture* empty = g_TexMgr.GetTexture("empty.timg", 0);
    EXPECT_NE(empty, &g_BlankTexture);
    EXPECT_EQ(empty->GetWidth(), 1);
    EXPECT_EQ(g_TexMgr.Find("nowhere.timg"), missing);
    EXPECT_EQ(g_TexMgr.Find("readme.unknownext"), unknown);
    EXPECT_EQ(g_TexMgr.Find("empty.timg"), empty);
}

TEST_F(TexMgr, NamesAreCaseSensitiveAndLoadTheSameImageTwice) {
    AddPicture("flame.timg", 8, 8, 0xFF00FF00);
    CTexture* lower = g_TexMgr.GetTexture("flame.timg", 0);
    CTexture* upper = g_TexMgr.GetTexture("Flame.TIMG", 0);
    EXPECT_NE(lower, upper);
    EXPECT_EQ(upper->GetWidth(), 8);
    EXPECT_STREQ(upper->GetName(), "Flame.TIMG");
    EXPECT_EQ(g_loads, 2);
    EXPECT_EQ(g_TexMgr.Find("flame.timg"), lower);
    EXPECT_EQ(g_TexMgr.Find("FLAME.timg"), nullptr);
}

TEST_F(TexMgr, NamesTooLongForTheNameFieldGiveTheBlankTexture) {
    const std::string fits = std::string(250, 'a') + ".timg"; // 255 bytes
    const std::string tooLong = std::string(251, 'a') + ".timg";
    CTexture* texture = g_TexMgr.GetTexture(fits.c_str(), 0);
    EXPECT_NE(texture, &g_BlankTexture);
    EXPECT_EQ(std::string(texture->GetName()), fits);
    EXPECT_EQ(g_TexMgr.GetTexture(tooLong.c_str(), 0), &g_BlankTexture);
    EXPECT_EQ(g_TexMgr.GetTexture(nullptr, 0), &g_BlankTexture);
    EXPECT_EQ(g_TexMgr.Find(fits.c_str()), texture);
    EXPECT_EQ(g_TexMgr.Find(tooLong.c_str()), nullptr);
    EXPECT_EQ(g_TexMgr.Find(tooLong.substr(0, 255).c_str()), nullptr);
}

TEST_F(TexMgr, ATextureThatCannotBeMadeGivesTheBlankTextureUncached) {
    AddPicture("glow.timg", 4, 4, 0xFFFFFFFF);
    StopDevice(); // no device: no texture surface can be made
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(g_TexMgr.GetTexture("glow.timg", 0), &g_BlankTexture);
    EXPECT_EQ(g_TexMgr.GetTexture("nowhere.timg", 0), &g_BlankTexture);
    EXPECT_EQ(g_TexMgr.Find("glow.timg"), nullptr);
    EXPECT_EQ(g_TexMgr.Find("nowhere.timg"), nullptr);
    EXPECT_EQ(CreateTextureFromPixels(1, 1, &g_now, 0, 0), nullptr);
    EXPECT_EQ(g_BlankTexture.GetWidth(), 1);
    EXPECT_EQ(g_BlankTexture.GetHeight(), 1);
    EXPECT_EQ(g_BlankTexture.GetSurface(), nullptr);
}

TEST_F(TexMgr, RemoveSparesTheBlankTextureLockedTexturesAndStrangers) {
    AddPicture("a.timg", 4, 4, 0xFFFFFFFF);
    AddPicture("b.timg", 4, 4, 0xFFFFFFFF);
    CTexture* a = g_TexMgr.GetTexture("a.timg", 0);
    CTexture* b = g_TexMgr.GetTexture("b.timg", 0);
    g_TexMgr.Remove(&g_BlankTexture);
    g_TexMgr.Remove(nullptr);
    b->AddLock();
    g_TexMgr.Remove(b);
    CTexture stranger(4, 4, 0);
    stranger.SetName("a.timg"); // same name, not the cached texture
    g_TexMgr.Remove(&stranger);
    EXPECT_EQ(g_TexMgr.Find("a.timg"), a);
    EXPECT_EQ(g_TexMgr.Find("b.timg"), b);
    g_TexMgr.Remove(a);
    EXPECT_EQ(g_TexMgr.Find("a.timg"), nullptr);
    EXPECT_EQ(g_TexMgr.Find("b.timg"), b);
    b->ReleaseLock();
}

TEST_F(TexMgr, TexturesUnusedFor15000MsAreUnloadedUnlessLocked) {
    AddPicture("old.timg", 4, 4, 0xFFFFFFFF);
    AddPicture("held.timg", 4, 4, 0xFFFFFFFF);
    AddPicture("new.timg", 4, 4, 0xFFFFFFFF);
    CTexture* old = g_TexMgr.GetTexture("old.timg", 0);
    CTexture* held = g_TexMgr.GetTexture("held.timg", 0);
    held->AddLock();
    g_now += 5000;
    CTexture* young = g_TexMgr.GetTexture("new.timg", 0);
    g_now += 10000; // old: 15,000 ms
    g_TexMgr.UnloadUnused();
    EXPECT_EQ(g_TexMgr.Find("old.timg"), old);
    EXPECT_EQ(g_TexMgr.Find("held.timg"), held);
    EXPECT_EQ(g_TexMgr.Find("new.timg"), young);
    g_now += 1; // old and held: 15,001 ms; held is locked
    g_TexMgr.UnloadUnused();
    EXPECT_EQ(g_TexMgr.Find("old.timg"), nullptr);
    EXPECT_EQ(g_TexMgr.Find("held.timg"), held);
    EXPECT_NE(g_TexMgr.Find("new.timg"), nullptr);
    held->ReleaseLock();
    g_TexMgr.UnloadUnused();
    EXPECT_EQ(g_TexMgr.Find("held.timg"), nullptr);
    g_TexMgr.ReleaseAll();
    EXPECT_EQ(g_TexMgr.Find("new.timg"), nullptr);
}

TEST_F(TexMgr, TheDetailDivisorShrinksTexturesAndReloadFollowsIt) {
    AddPicture("wall.timg", 64, 32, 0xFF0000FF);
    AddPicture("sky.timg", 64, 32, 0xFF0000FF);
    g_TextureDivisor = 2;
    CTexture* wall = g_TexMgr.GetTexture("wall.timg", 0);
    EXPECT_EQ(wall->GetWidth(), 32);
    EXPECT_EQ(wall->GetHeight(), 16);
    CTexture* sky = g_TexMgr.GetTexture("sky.timg", 0);
    g_TextureDivisor = 1;
    g_TexMgr.ReloadAll();
    EXPECT_EQ(wall->GetWidth(), 64);
    EXPECT_EQ(wall->GetHeight(), 32);
    EXPECT_EQ(g_TexMgr.Find("wall.timg"), wall); // the same texture object
    g_TextureDivisor = 4;
    g_TexMgr.ReloadAll();
    EXPECT_EQ(wall->GetWidth(), 16);
    EXPECT_EQ(wall->GetHeight(), 8);
    EXPECT_EQ(sky->GetWidth(), 16);
    EXPECT_EQ(DeviceTest::RawPixel(wall->GetSurface(), 15, 7), 0x801Fu);
    EXPECT_EQ(testsupport::CachedResources().size(), 0u);
}

TEST_F(TexMgr, AReloadKeepsTheColourKeyTheTextureWasLoadedWith) {
    AddPicture("keyed.timg", 4, 4, 0xFF000000); // black: transparent with the key flag
    CTexture* keyed = g_TexMgr.GetTexture("keyed.timg", 1);
    EXPECT_EQ(DeviceTest::RawPixel(keyed->GetSurface(), 1, 1), 0u);
    g_TexMgr.ReloadAll();
    EXPECT_TRUE(keyed->GetKeyFlag());
    EXPECT_EQ(DeviceTest::RawPixel(keyed->GetSurface(), 1, 1), 0u);
    // Without the key the same picture is opaque black.
    AddPicture("plain.timg", 4, 4, 0xFF000000);
    CTexture* plain = g_TexMgr.GetTexture("plain.timg", 0);
    EXPECT_EQ(DeviceTest::RawPixel(plain->GetSurface(), 1, 1), 0x8000u);
    // A re-upload of given pixels takes no key.
    const std::vector<DWORD> black(16, 0xFF000000);
    ReuploadTexture(keyed, 4, 4, black.data());
    EXPECT_EQ(DeviceTest::RawPixel(keyed->GetSurface(), 1, 1), 0x8000u);
    ReuploadTexture(nullptr, 4, 4, black.data());
}

TEST_F(TexMgr, FindAndInsertNeitherLoadNorStamp) {
    AddPicture("glow.timg", 4, 4, 0xFFFFFFFF);
    EXPECT_EQ(g_TexMgr.Find("glow.timg"), nullptr);
    EXPECT_EQ(g_loads, 0);
    CTexture* made = CreateTextureFromPixels(2, 2, Pictures()["texture\\glow.timg"].pixels.data(), 0, 0);
    ASSERT_NE(made, nullptr);
    made->SetName("made");
    EXPECT_TRUE(g_TexMgr.Insert(made));
    EXPECT_EQ(g_TexMgr.Find("made"), made);
    EXPECT_EQ(made->GetLastUse(), 0u); // not stamped with the clock's 200,000
    CTexture* twin = CreateTextureFromPixels(2, 2, Pictures()["texture\\glow.timg"].pixels.data(), 0, 0);
    twin->SetName("made");
    EXPECT_FALSE(g_TexMgr.Insert(twin)); // the name is taken: not kept
    delete twin;
    EXPECT_FALSE(g_TexMgr.Insert(&g_BlankTexture));
    EXPECT_EQ(g_TexMgr.Find("made"), made);
    EXPECT_EQ(g_TexMgr.Find("glow.timg"), nullptr) << "not loaded";
}

TEST_F(TexMgr, TwoThreadsAskingForTheSameNamesShareOneTexturePerName) {
    std::vector<std::string> names;
    for (int i = 0; i < 24; ++i) {
        names.push_back("part" + std::to_string(i) + ".timg");
        AddPicture(names.back(), 64, 64, 0xFF00FF00);
    }
    std::vector<CTexture*> seen[2];
    std::atomic<int> ready{0};
    auto ask = [&](int who) {
        ++ready;
        while (ready < 2) {
            std::this_thread::yield();
        }
        for (int round = 0; round < 3; ++round) {
            for (const std::string& name : names) {
                seen[who].push_back(g_TexMgr.GetTexture(name.c_str(), 0));
            }
        }
    };
    std::thread loader(ask, 1);
    ask(0);
    loader.join();
    ASSERT_EQ(seen[0].size(), seen[1].size());
    for (std::size_t i = 0; i < seen[0].size(); ++i) {
        EXPECT_EQ(seen[0][i], seen[1][i]);
        EXPECT_EQ(seen[0][i], g_TexMgr.Find(names[i % names.size()].c_str()));
        EXPECT_EQ(DeviceTest::RawPixel(seen[0][i]->GetSurface(), 63, 63), 0x83E0u); // opaque green in 1-5-5-5
    }
    // One image load per name, each unloaded again.
    EXPECT_EQ(g_loads, static_cast<int>(names.size()));
    EXPECT_EQ(testsupport::CachedResources().size(), 0u);
    EXPECT_EQ(LoadingCount(), 0u);
}

TEST_F(TexMgr, AModelLoadAsksForANameTheOtherThreadIsLoading) {
    CResMgr::GetInstance().RegisterType("tmdl", "model\\", &g_modelPrototype);
    AddPicture("skin.timg", 16, 16, 0xFF0000FF);
    g_modelReading = false;
    g_modelTexture = nullptr;
    std::thread modelThread([] { CResMgr::GetInstance().Get("ship.tmdl"); });
    while (!g_modelReading) {
        std::this_thread::yield();
    }
    // Waits in the resource manager until the model is read; the model's own request
    // for the name must neither wait for this one nor load the image a second time.
    CTexture* skin = g_TexMgr.GetTexture("skin.timg", 0);
    modelThread.join();
    EXPECT_NE(skin, &g_BlankTexture);
    EXPECT_EQ(skin, g_modelTexture.load());
    EXPECT_EQ(skin, g_TexMgr.Find("skin.timg"));
    EXPECT_EQ(skin->GetImageWidth(), 16);
    EXPECT_EQ(g_loads, 1);
    EXPECT_EQ(testsupport::CachedResources().size(), 1u); // the model; the image is unloaded
    EXPECT_EQ(LoadingCount(), 0u);
}

TEST_F(TexMgr, TheReadersLinkLocksAndHandsTexturesBack) {
    AddPicture("wood.timg", 4, 4, 0xFFFFFFFF);
    CTexture* wood = LinkGetTexture("wood.timg");
    ASSERT_EQ(wood, g_TexMgr.Find("wood.timg"));
    LinkLockTexture(wood);
    LinkLockTexture(wood);
    EXPECT_EQ(wood->GetLockCount(), 2);
    LinkReleaseTexture(wood); // one lock left: kept
    EXPECT_EQ(g_TexMgr.Find("wood.timg"), wood);
    LinkReleaseTexture(wood); // the last lock: deleted
    EXPECT_EQ(g_TexMgr.Find("wood.timg"), nullptr);
    EXPECT_EQ(LinkBlankTexture(), &g_BlankTexture);
    LinkLockTexture(&g_BlankTexture);
    LinkReleaseTexture(&g_BlankTexture); // never deleted
    EXPECT_EQ(g_BlankTexture.GetLockCount(), 0);
}

// The references to a texture's surface: a texture gives its reference back when it is
// deleted, so a surface the test holds one reference to is left with just that one.
ULONG SurfaceRefs(IDirectDrawSurface7* surface) {
    surface->AddRef();
    return surface->Release();
}

// A reference of the test's own to the texture's surface, to see the texture go.
IDirectDrawSurface7* HoldSurface(CTexture* texture) {
    IDirectDrawSurface7* surface = texture->GetSurface();
    surface->AddRef();
    return surface;
}

// The two shut-down orders: holders give their textures back before the reset (the
// client's order), or after it (a model unloaded once the device is gone).
TEST_F(TexMgr, AHeldTextureOutlivesTheResetInEitherOrder) {
    AddPicture("wood.timg", 4, 4, 0xFFFFFFFF);
    AddPicture("bark.timg", 4, 4, 0xFFFFFFFF);

    // Given back first: deleted at once, the reset finds nothing held.
    CTexture* wood = LinkGetTexture("wood.timg");
    IDirectDrawSurface7* woodSurface = HoldSurface(wood);
    LinkLockTexture(wood);
    LinkReleaseTexture(wood);
    EXPECT_EQ(SurfaceRefs(woodSurface), 1u) << "deleted when given back";
    g_TexMgr.ReleaseAll();
    EXPECT_EQ(g_TexMgr.Find("wood.timg"), nullptr);
    woodSurface->Release();

    // Reset first: the held texture leaves the cache but stays whole for its holder.
    CTexture* bark = LinkGetTexture("bark.timg");
    IDirectDrawSurface7* barkSurface = HoldSurface(bark);
    LinkLockTexture(bark);
    CTexture* loose = g_TexMgr.GetTexture("wood.timg", 0);
    ASSERT_NE(loose, &g_BlankTexture);
    IDirectDrawSurface7* looseSurface = HoldSurface(loose);
    g_TexMgr.ReleaseAll();
    EXPECT_EQ(g_TexMgr.Find("wood.timg"), nullptr);
    EXPECT_EQ(g_TexMgr.Find("bark.timg"), nullptr);
    EXPECT_EQ(SurfaceRefs(looseSurface), 1u) << "the unlocked texture went";
    ASSERT_EQ(SurfaceRefs(barkSurface), 2u) << "the locked one stayed";
    EXPECT_STREQ(bark->GetName(), "bark.timg");
    EXPECT_EQ(bark->GetLockCount(), 1);
    looseSurface->Release();

    // The name loads afresh; giving the old texture back deletes it and spares the new one.
    CTexture* fresh = g_TexMgr.GetTexture("bark.timg", 0);
    ASSERT_NE(fresh, &g_BlankTexture);
    EXPECT_NE(fresh, bark);
    LinkReleaseTexture(bark);
    EXPECT_EQ(SurfaceRefs(barkSurface), 1u) << "deleted when given back";
    EXPECT_EQ(g_TexMgr.Find("bark.timg"), fresh);
    barkSurface->Release();

    // A holder that drops its lock without giving the texture back: the next sweep deletes it.
    CTexture* held = g_TexMgr.GetTexture("wood.timg", 0);
    IDirectDrawSurface7* heldSurface = HoldSurface(held);
    held->AddLock();
    g_TexMgr.ReleaseAll();
    ASSERT_EQ(SurfaceRefs(heldSurface), 2u) << "kept while locked";
    held->ReleaseLock();
    g_TexMgr.UnloadUnused();
    EXPECT_EQ(SurfaceRefs(heldSurface), 1u) << "deleted by the sweep";
    heldSurface->Release();
}

// Bitmap files in the data folder, read by the bitmap resource's own reader.
class TexMgrFiles : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        m_oldReader = CTexMgr::SetImageReader(CBitmapRes::ReadTexImage);
        StartRecording();
    }
    void TearDown() override {
        g_TexMgr.ReleaseAll();
        CTexMgr::SetImageReader(m_oldReader);
        RendererTest::TearDown();
    }
    testsupport::DataFolder m_data;
    TexImageReader m_oldReader = nullptr;
};

TEST_F(TexMgrFiles, BitmapAndTargaFilesBecomeTexturesOfTheirKinds) {
    const std::vector<DWORD> blue(6, 0xFF0000FF);
    m_data.Write("texture/sky.bmp", WriteBmp24(3, 2, blue));
    m_data.Write("texture/glass.tga", WriteTga(3, 2, std::vector<DWORD>(6, 0x80FF0000)));

    CTexture* sky = g_TexMgr.GetTexture("sky.bmp", 0);
    ASSERT_NE(sky, &g_BlankTexture);
    EXPECT_EQ(sky->GetPixelKind(), 0);
    EXPECT_EQ(sky->GetImageWidth(), 3);
    EXPECT_EQ(sky->GetImageHeight(), 2);
    EXPECT_EQ(DeviceTest::RawPixel(sky->GetSurface(), 2, 1), 0x801Fu); // opaque blue in 1-5-5-5

    CTexture* glass = g_TexMgr.GetTexture("glass.tga", 0);
    EXPECT_EQ(glass->GetPixelKind(), 1);
    EXPECT_EQ(glass->GetImageWidth(), 3);

    // A missing file still gives the cached one-pixel texture.
    CTexture* missing = g_TexMgr.GetTexture("nothing.bmp", 0);
    EXPECT_EQ(missing->GetWidth(), 1);
    EXPECT_NE(missing, &g_BlankTexture);
}

} // namespace
