// A test folder with a data folder in it, a recorder of error boxes and a recorder
// of the texture look-ups and locks of the model and effect readers.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/formats/texture_link.h"
#include "support/message_box_recorder.h"
#include "support/pak_fixture.h"
#include "support/temp_dir.h"

namespace formattest {

// Hands out one fake texture per name (never drawn) and counts locks per texture.
class TextureRecorder {
public:
    TextureRecorder();
    ~TextureRecorder();
    TextureRecorder(const TextureRecorder&) = delete;
    TextureRecorder& operator=(const TextureRecorder&) = delete;

    // The fake texture of a name (made on first use).
    CTexture* TextureOf(const std::string& name);
    static CTexture* Blank();
    // The name a fake texture stands for ("" for others).
    std::string NameOf(const CTexture* texture) const;
    int Locks(const std::string& name) const;
    // Locks taken minus locks given back, over all textures.
    int HeldLocks() const;
    int TotalLocks() const { return m_totalLocks; }
    const std::vector<std::string>& Requests() const { return m_requests; }

private:
    static CTexture* Get(const char* name);
    static void Lock(CTexture* texture);
    static void Release(CTexture* texture);
    static CTexture* BlankLink();

    struct Fake {
        std::string name;
        int locks = 0;
    };
    std::map<std::string, std::unique_ptr<Fake>> m_fakes;
    std::vector<std::string> m_requests;
    int m_totalLocks = 0;
    CTextureLink m_previous;
};

class FormatTest : public ::testing::Test {
protected:
    FormatTest();
    ~FormatTest() override;

    // Writes a data file; "\" in the name separates folders as in the game's names.
    void WriteData(const std::string& name, const std::string& bytes) const;
    // The texts of the error boxes shown so far.
    std::vector<std::string> BoxTexts() const;

    testsupport::TempDir m_dir;
    testsupport::ScopedCurrentDir m_cwd;
    testsupport::ScopedArchives m_archives;
    testsupport::MessageBoxRecorder m_boxes;
    TextureRecorder m_textures;
};

} // namespace formattest
