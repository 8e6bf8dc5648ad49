/*
 * Replaces the texture link with one that hands out fake textures, so that readers can be tested
 * without loading images. The link holds plain functions, which find the current recorder through
 * one shared pointer; the constructor sets link and pointer, and the destructor undoes both.
 * FormatTest adds a temporary data folder and a fresh resource manager.
 */
#include "graphics/format_test_fixture.h"

#include "foundation/res_mgr.h"

namespace formattest {

namespace {

// The recorder the static link functions write to. There can be only one at a time, as a second
// would take its place.
TextureRecorder* s_active = nullptr;

struct BlankFake {
    char unused;
} s_blank;

} // namespace

TextureRecorder::TextureRecorder() {
    s_active = this;
    CTextureLink link{Get, Lock, Release, BlankLink};
    m_previous = SetTextureLink(&link);
}

TextureRecorder::~TextureRecorder() {
    SetTextureLink(&m_previous);
    s_active = nullptr;
}

CTexture* TextureRecorder::TextureOf(const std::string& name) {
    // The map owns each fake through a pointer, so addresses already handed out stay valid as the
    // map grows.
    std::unique_ptr<Fake>& fake = m_fakes[name];
    if (!fake) {
        fake = std::make_unique<Fake>();
        fake->name = name;
    }
    return reinterpret_cast<CTexture*>(fake.get());
}

CTexture* TextureRecorder::Blank() { return reinterpret_cast<CTexture*>(&s_blank); }

std::string TextureRecorder::NameOf(const CTexture* texture) const {
    for (const auto& entry : m_fakes) {
        if (reinterpret_cast<const CTexture*>(entry.second.get()) == texture) {
            return entry.first;
        }
    }
    return "";
}

int TextureRecorder::Locks(const std::string& name) const {
    // Looks up without inserting, so that a question about an unknown name adds no fake.
    auto found = m_fakes.find(name);
    return found != m_fakes.end() ? found->second->locks : 0;
}

int TextureRecorder::HeldLocks() const {
    int held = 0;
    for (const auto& entry : m_fakes) {
        held += entry.second->locks;
    }
    return held;
}

CTexture* TextureRecorder::Get(const char* name) {
    s_active->m_requests.push_back(name);
    return s_active->TextureOf(name);
}

void TextureRecorder::Lock(CTexture* texture) {
    // A failed ASSERT returns at once, so the blank is never treated as a Fake.
    ASSERT_NE(texture, Blank());
    reinterpret_cast<Fake*>(texture)->locks++;
    s_active->m_totalLocks++;
}

void TextureRecorder::Release(CTexture* texture) {
    ASSERT_NE(texture, Blank());
    Fake* fake = reinterpret_cast<Fake*>(texture);
    EXPECT_GT(fake->locks, 0) << fake->name << " given back more often than locked";
    fake->locks--;
}

CTexture* TextureRecorder::BlankLink() { return Blank(); }

FormatTest::FormatTest() : m_cwd(m_dir.Path()) { CResMgr::DestroyInstance(); }

// Runs before the members are destroyed, so resources freed here still reach the recorder.
FormatTest::~FormatTest() { CResMgr::DestroyInstance(); }

void FormatTest::WriteData(const std::string& name, const std::string& bytes) const {
    std::string relative = "data/" + name;
    for (char& c : relative) {
        if (c == '\\') {
            c = '/';
        }
    }
    m_dir.Write(relative, bytes);
}

std::vector<std::string> FormatTest::BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : m_boxes.Boxes()) {
        texts.push_back(box.text);
    }
    return texts;
}

} // namespace formattest
