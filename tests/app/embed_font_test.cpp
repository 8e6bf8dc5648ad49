/*
 * Checks that fonts in EOT files are loaded and registered under their file name, and refused when
 * their root strings do not match or their data is damaged. The fixture moves into a temporary
 * folder with System/Font, creates the global font object and sets the reference address; MakeEot
 * puts font files there. LoadEmbeddedFont finds a file through the current folder and answers with
 * a code, and FindEmbeddedFace shows what the text layer would get. The tests that make files need
 * the mkeot program and the Garuda font on the machine.
 */
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/embed_font.h"
#include "platform/fonts/embedded_faces.h"
#include "platform/fonts/t2embed.h"
#include "platform/win32/path_map.h"
#include "support/message_box_recorder.h"
#include "support/temp_dir.h"

namespace {

// Whether the text layer finds a face registered under the family name.
bool HasFace(const char* family) { return platform::FindEmbeddedFace(family) != nullptr; }

// A Thai TrueType font of Debian's fonts-thai-tlwg.
const char* const kTrueTypeFont = "/usr/share/fonts/truetype/tlwg/Garuda.ttf";
// Serves both as the root string in the files and as the fixture's reference, so the two match
// unless a test changes one of them.
const char* const kSiteAddress = "http://www.example.com/";

class EmbedFontTest : public ::testing::Test {
protected:
    EmbedFontTest() : m_cwd(m_dir.Path()) {
        std::filesystem::create_directories(m_dir.File("System/Font"));
        platform::ClearPathCache();
        CreateEmbedFont();
        SetEmbedFontReference(kSiteAddress);
    }
    ~EmbedFontTest() override {
        ReleaseEmbedFont();
        platform::ResetEmbeddedFaces();
    }

    // Makes <folder>/<name> from the TrueType font with eot-utils' mkeot.
    void MakeEot(const std::string& name, const std::string& rootUrl, const std::string& folder = "System/Font") {
        // rootUrl stands unquoted, so an empty one adds no argument to the command and the file
        // gets no root strings.
        std::string command =
            std::string("mkeot '") + kTrueTypeFont + "' " + rootUrl + " > '" + m_dir.File(folder + "/" + name) + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        platform::ClearPathCache();
    }

    // The order matters: m_cwd is built from m_dir's path and destroyed before it, so the process
    // has left the folder by the time m_dir goes away.
    testsupport::TempDir m_dir;
    testsupport::ScopedCurrentDir m_cwd;
    testsupport::MessageBoxRecorder m_boxes;
};

TEST_F(EmbedFontTest, EotMadeWithEotUtilsLoadsUnderItsFileName) {
    MakeEot("Font01_10.eot", kSiteAddress);
    HANDLE reference = nullptr;
    EXPECT_EQ(LoadEmbeddedFont(&reference, "Font01_10.eot"), kEmbedFontLoaded);
    EXPECT_NE(reference, nullptr);
    EXPECT_TRUE(HasFace("Font01_10.eot"));
    EXPECT_TRUE(HasFace("FONT01_10.EOT")) << "family names are compared ignoring case";
    // The face the text layer finds is the font inside the file.
    FT_Face face = platform::FindEmbeddedFace("Font01_10.eot");
    ASSERT_NE(face, nullptr);
    // The face keeps its own family name although it is registered and found under the file name.
    EXPECT_STREQ(face->family_name, "Garuda");
    EXPECT_GT(face->num_glyphs, 100);
    // FreeType gives index 0 for a character the font lacks, so any other value means that it is
    // present.
    EXPECT_NE(FT_Get_Char_Index(face, 0x0E01), 0u) << "THAI CHARACTER KO KAI";
    EXPECT_NE(FT_Get_Char_Index(face, 'A'), 0u);
    EXPECT_TRUE(m_boxes.Boxes().empty());

    HANDLE again = nullptr;
    EXPECT_EQ(LoadEmbeddedFont(&again, "Font01_10.eot"), kEmbedFontAlreadyLoaded);
    EXPECT_EQ(platform::FindEmbeddedFace("Font01_10.eot"), face) << "the first face stays, nothing is added";

    ULONG status = 0;
    // The handle from the first load is what removes the face; after this the name is no longer
    // found.
    EXPECT_EQ(TTDeleteEmbeddedFont(reference, 0, &status), 0);
    EXPECT_FALSE(HasFace("Font01_10.eot"));
}

// A root string matches when the reference begins with it, ignoring case: the upper-case address
// ending in "/page" passes, the one ending in "/login" on another host does not.
TEST_F(EmbedFontTest, RootStringsMustMatchTheReference) {
    MakeEot("Font02_10.eot", "http://fonts.elsewhere.example/");
    SetEmbedFontReference("http://www.example.com/login");
    HANDLE reference = nullptr;
    EXPECT_EQ(LoadEmbeddedFont(&reference, "Font02_10.eot"), kEmbedFontWrongReference);
    EXPECT_EQ(reference, nullptr);
    EXPECT_FALSE(HasFace("Font02_10.eot"));

    SetEmbedFontReference("HTTP://FONTS.ELSEWHERE.EXAMPLE/page");
    EXPECT_EQ(LoadEmbeddedFont(&reference, "Font02_10.eot"), kEmbedFontLoaded);

    MakeEot("Font03_10.eot", "");
    SetEmbedFontReference("");
    EXPECT_EQ(LoadEmbeddedFont(&reference, "Font03_10.eot"), kEmbedFontLoaded) << "no root strings: any reference";
}

TEST_F(EmbedFontTest, DamagedFilesFailCleanly) {
    MakeEot("Font04_10.eot", kSiteAddress);
    std::string whole = m_dir.Read("System/Font/Font04_10.eot");

    m_dir.Write("System/Font/Font05_10.eot", whole.substr(0, whole.size() / 2));
    std::string scrambled = whole;
    // Bytes 0 to 7 stay as they are. They hold the size fields of an EOT header, so the damage
    // lies in the fields after them.
    for (std::size_t i = 8; i < 80; ++i) {
        scrambled[i] = static_cast<char>(0xA5);
    }
    m_dir.Write("System/Font/Font06_10.eot", scrambled);
    std::string noFont = whole.substr(0, 4) + std::string(whole.size() - 4, '\0');
    m_dir.Write("System/Font/Font07_10.eot", noFont);
    // The length 4 is needed because the literal contains zero bytes. Read as a little-endian
    // number it claims a file of 3 bytes, less than the size field itself.
    m_dir.Write("System/Font/Font08_10.eot", std::string("\x03\x00\x00\x00", 4));
    platform::ClearPathCache();

    HANDLE reference = nullptr;
    EXPECT_EQ(LoadEmbeddedFont(&reference, "Font05_10.eot"), kEmbedFontFailed) << "cut short";
    EXPECT_LT(LoadEmbeddedFont(&reference, "Font06_10.eot"), 0) << "a scrambled header";
    EXPECT_LT(LoadEmbeddedFont(&reference, "Font07_10.eot"), 0) << "no font data";
    EXPECT_EQ(LoadEmbeddedFont(&reference, "Font08_10.eot"), kEmbedFontBadData) << "an impossible size";
    // The same handle went through all four attempts, so none of the failures stored anything in
    // it.
    EXPECT_EQ(reference, nullptr);
    for (const char* name : {"Font05_10.eot", "Font06_10.eot", "Font07_10.eot", "Font08_10.eot"}) {
        EXPECT_FALSE(HasFace(name)) << name;
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(EmbedFontTest, MissingFileIsReportedAndTheProgramGoesOn) {
    HANDLE reference = nullptr;
    EXPECT_EQ(LoadEmbeddedFont(&reference, "Font09_10.eot"), kEmbedFontUnavailable);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    const std::string text = m_boxes.Boxes()[0].text;
    // Only the end of the text is compared, because the front holds the temporary folder's path.
    const std::string tail = "\\System\\Font\\Font09_10.eot \xC6\xC4\xC0\xCF \xBE\xF8\xC0\xBD!";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(m_boxes.Boxes()[0].caption, "Error");
}

// The font file is present, so the answer can only come from the released font object. It is the
// same code as for a missing file.
TEST_F(EmbedFontTest, WithoutTheLibraryNothingLoads) {
    MakeEot("Font01_10.eot", kSiteAddress);
    ReleaseEmbedFont();
    HANDLE reference = nullptr;
    EXPECT_EQ(LoadEmbeddedFont(&reference, "Font01_10.eot"), kEmbedFontUnavailable);
    EXPECT_FALSE(HasFace("Font01_10.eot"));
}

TEST_F(EmbedFontTest, LoadsUnderACurrentFolderOfOver1023Characters) {
    std::string deep = "deep";
    // Adds six parts of 200 letters, each with its slash: 4 + 6 * 201 = 1210 characters, before
    // counting the temporary folder's own path. Each part stays below the usual limit of 255 for
    // one name.
    for (char letter = 'a'; letter < 'g'; ++letter) {
        deep += "/" + std::string(200, letter);
    }
    std::filesystem::create_directories(m_dir.File(deep + "/System/Font"));
    MakeEot("Font01_10.eot", kSiteAddress, deep + "/System/Font");
    testsupport::ScopedCurrentDir inside(m_dir.File(deep));
    platform::ClearPathCache();

    HANDLE reference = nullptr;
    EXPECT_EQ(LoadEmbeddedFont(&reference, "Font01_10.eot"), kEmbedFontLoaded);
    EXPECT_TRUE(HasFace("Font01_10.eot"));
    EXPECT_TRUE(m_boxes.Boxes().empty()) << "the font file is found under the whole folder";
}

// Several answers may share one result: 270 and 271 give 2, 282 and 284 give -3, and 5 and 263
// give -1.
TEST(EmbedFontAnswers, TranslateAsTheCallersExpect) {
    const struct {
        LONG answer;
        int result;
    } cases[] = {{0, 1}, {270, 2}, {271, 2}, {-7, -2}, {256, -5}, {258, -4}, {282, -3}, {284, -3}, {5, -1}, {263, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(TranslateEmbedFontAnswer(c.answer), c.result) << c.answer;
    }
}

// Tries both sides of the limit: 255 characters are kept whole and 300 are cut to 255. A null
// reference counts as an empty one.
TEST(EmbedFontReference, CutAt255Characters) {
    CreateEmbedFont();
    std::string exact(255, 'r');
    SetEmbedFontReference(exact.c_str());
    EXPECT_EQ(std::string(g_embedFont->m_reference), exact);
    // The temporary string is gone after this statement, so the next check also shows that the
    // text was copied.
    SetEmbedFontReference(std::string(300, 's').c_str());
    EXPECT_EQ(std::string(g_embedFont->m_reference), std::string(255, 's'));
    SetEmbedFontReference(nullptr);
    EXPECT_STREQ(g_embedFont->m_reference, "");
    ReleaseEmbedFont();
    EXPECT_EQ(g_embedFont, nullptr);
}

// The loading order is not that of the numbers: Font09 comes fifth and Font06 last.
TEST(EmbedFontFiles, TheNineFilesInLoadingOrder) {
    EXPECT_STREQ(kEmbeddedFontFiles[0], "Font01_10.eot");
    EXPECT_STREQ(kEmbeddedFontFiles[4], "Font09_10.eot");
    EXPECT_STREQ(kEmbeddedFontFiles[8], "Font06_10.eot");
}

} // namespace
