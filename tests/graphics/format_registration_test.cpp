/*
 * Checks the two joints between the format readers and the rest of the program. The first test
 * writes a small file of each format into the data folder, asks the resource manager for it by its
 * short name, and checks the class of the result, the caching and the clone. The second uses a
 * real texture and the default texture link, which it can do only because the recorder of the
 * other tests puts the earlier link back when it goes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "foundation/res_mgr.h"
#include "graphics/format_test_fixture.h"
#include "graphics/formats/3d_anim_model_res.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/formats/3d_model_res.h"
#include "graphics/formats/3d_world_res.h"
#include "graphics/formats/ezeffect_res.h"
#include "graphics/formats/gnd_res.h"
#include "graphics/formats/imf_res.h"
#include "graphics/texture.h"
#include "support/gat_writer.h"
#include "support/gnd_writer.h"
#include "support/imf_writer.h"
#include "support/rsm_writer.h"
#include "support/rsw_writer.h"
#include "support/rsx_writer.h"
#include "support/str_writer.h"

using formattest::FormatTest;

namespace {

class FormatRegistrationTest : public FormatTest {};

// Every format reaches its reader through the resource manager, from its own folder.
TEST_F(FormatRegistrationTest, EachExtensionLoadsItsClassFromItsFolder) {
    using namespace testsupport;
    testsupport::RsxFile rsx;
    rsx.frameCount = 0;
    // The name asked for and the place of the file differ for some formats: "sample.imf" has to be
    // found as "imf\sample.imf". The class is tested by a dynamic cast, because the manager
    // returns the base type.
    struct Case {
        const char* name;
        const char* stored; // where the file lies under the data folder
        std::string bytes;
        std::function<bool(CRes*)> isRightClass;
    } cases[] = {
        {"meadow.gat", "meadow.gat", WriteGat(MakeFlatGat(2, 2, 0.0f, 0)),
         [](CRes* r) { return dynamic_cast<C3dAttr*>(r) != nullptr; }},
        {"meadow.gnd", "meadow.gnd", WriteGnd(MakeFlatGnd(2, 2, 8)),
         [](CRes* r) { return dynamic_cast<CGndRes*>(r) != nullptr; }},
        {"meadow.rsw", "meadow.rsw", WriteRsw(RswFile{}),
         [](CRes* r) { return dynamic_cast<C3dWorldRes*>(r) != nullptr; }},
        {"sample\\crate.rsm", "model\\sample\\crate.rsm", WriteRsm(MakeGridRsm(2, 5)),
         [](CRes* r) { return dynamic_cast<C3dModelRes*>(r) != nullptr; }},
        {"sample\\pulse.rsx", "model\\sample\\pulse.rsx", WriteRsx(rsx),
         [](CRes* r) { return dynamic_cast<C3dAnimModelRes*>(r) != nullptr; }},
        {"sample.str", "texture\\effect\\sample.str", WriteStr(StrFile{}),
         [](CRes* r) { return dynamic_cast<CEZeffectRes*>(r) != nullptr; }},
        {"sample.imf", "imf\\sample.imf", WriteImf(ImfFile{}),
         [](CRes* r) { return dynamic_cast<CImfRes*>(r) != nullptr; }},
    };
    for (const Case& c : cases) {
        // The file has to exist before the first Get, which reads it. The second Get must return
        // the same object.
        WriteData(c.stored, c.bytes);
        CRes* resource = CResMgr::GetInstance().Get(c.name);
        ASSERT_NE(resource, nullptr) << c.name;
        EXPECT_TRUE(c.isRightClass(resource)) << c.name;
        EXPECT_EQ(CResMgr::GetInstance().Get(c.name), resource) << c.name; // cached
        // The clone is a separate object that belongs to the caller, so it is deleted here, while
        // the pointer from Get is not.
        std::unique_ptr<CRes> clone(resource->Clone());
        EXPECT_TRUE(c.isRightClass(clone.get())) << c.name;
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

} // namespace

namespace {

// Without a test recorder the readers' locks reach the texture itself.
TEST(TextureLinkTest, TheDefaultLinkLocksAndReleasesTheTexture) {
    // A new texture starts with no locks, so two locks give 2 and one release leaves 1.
    CTexture texture(1, 1, 0, nullptr);
    LinkLockTexture(&texture);
    LinkLockTexture(&texture);
    EXPECT_EQ(texture.GetLockCount(), 2);
    LinkReleaseTexture(&texture);
    EXPECT_EQ(texture.GetLockCount(), 1);
    LinkLockTexture(nullptr); // a missing texture is passed over
    LinkReleaseTexture(nullptr);
    EXPECT_EQ(texture.GetLockCount(), 1);
}

} // namespace
