/*
 * Follows the Thai word list from its words to the cutting of text: AddWord builds nodes, Compile
 * packs them into a byte trie, Save and Load carry it through "ftwrk.lex", and the shared word
 * breaker uses it in LongestMatch and Segment. The first tests work on a ThaiLexicon in memory;
 * the fixture adds a temporary game folder for the file. The file must be written before the
 * breaker first loads it, because the breaker is one global object that the fixture resets after
 * each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/data_file_access.h"
#include "locale/language_th.h"
#include "locale/thai_lexicon.h"
#include "locale/thai_word_breaker.h"
#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"
#include "platform/win32/path_map.h"
#include "support/temp_dir.h"

namespace {

// Thai words in code page 874.
const std::string kPai = "\xE4\xBB";           // go
const std::string kKin = "\xA1\xD4\xB9";       // eat
const std::string kKhao = "\xA2\xE9\xD2\xC7";  // rice
const std::string kKha = "\xA2\xE9\xD2";       // prefix of kKhao
const std::string kKa = "\xA1\xD2";            // crow
const std::string kKafae = "\xA1\xD2\xE1\xBF"; // coffee

bool Add(ThaiLexicon& lexicon, const std::string& word) {
    return lexicon.AddWord(reinterpret_cast<const BYTE*>(word.data()), word.size());
}

// The reader gets a bare pointer, so the caller must make sure that four bytes exist at offset.
std::uint32_t HeaderU32(const std::string& file, std::size_t offset) {
    CByteReader reader(file.data() + offset, 4);
    std::uint32_t value = 0;
    reader.U32(value);
    return value;
}

// A lexicon file "ftwrk.lex" in the game folder (the current folder), read as
// "..\ftwrk.lex": the name is under the data-folder rule, so ".." leaves "data".
class ThaiLexiconFile : public ::testing::Test {
protected:
    ThaiLexiconFile() { platform::ClearPathCache(); }
    // The breaker outlives the test, so its lexicon has to go, or the next test would segment with
    // the words of this one. The body runs before m_cwd and m_dir are destroyed.
    ~ThaiLexiconFile() override { ResetThaiWordBreaker(); }

    void WriteLexicon(const std::vector<std::string>& words) {
        ThaiLexicon lexicon;
        for (const std::string& word : words) {
            // An ASSERT leaves only this helper, not the calling test, which then goes on without
            // a complete file.
            ASSERT_TRUE(Add(lexicon, word));
        }
        lexicon.Compile();
        ASSERT_TRUE(lexicon.Save(m_dir.File("ftwrk.lex").c_str()));
        // The name may have been looked up before the file existed, so path lookup has to start
        // afresh after the save.
        platform::ClearPathCache();
    }

    std::vector<int> Segment(const std::string& text, int flags = 0, int maxEntries = 64) {
        // One slot more than the breaker may use, all preset to 0xEE, so that the last byte
        // betrays a write past maxEntries. An entry is one byte holding the length of a segment,
        // and count leaves out the closing 0: for "ABC 123" the buffer starts with 4, 3, 0.
        std::vector<BYTE> out(static_cast<std::size_t>(maxEntries) + 1, 0xEE);
        // No LoadLexicon call is needed first: after a reset the breaker loads the file by itself,
        // so WriteLexicon has to run before this.
        int count = GetThaiWordBreaker().Segment(reinterpret_cast<const BYTE*>(text.data()),
                                                 static_cast<int>(text.size()), out.data(), maxEntries, flags);
        EXPECT_EQ(out[static_cast<std::size_t>(count)], 0) << "the entries end with a 0 entry";
        EXPECT_EQ(out[static_cast<std::size_t>(maxEntries)], 0xEE) << "nothing written past the maximum";
        return std::vector<int>(out.begin(), out.begin() + count);
    }

    testsupport::TempDir m_dir;
    testsupport::ScopedCurrentDir m_cwd{m_dir.Path()};
};

TEST(ThaiLexicon, AddWordCountsNodesAndWordsOnce) {
    ThaiLexicon lexicon;
    EXPECT_TRUE(Add(lexicon, kKa));
    EXPECT_EQ(lexicon.GetWordCount(), 1u);
    EXPECT_EQ(lexicon.GetNodeCount(), 2u);
    EXPECT_TRUE(Add(lexicon, kKafae)); // shares the first two nodes
    EXPECT_EQ(lexicon.GetNodeCount(), 4u);
    EXPECT_TRUE(Add(lexicon, kKin)); // shares the first node only
    EXPECT_EQ(lexicon.GetNodeCount(), 6u);
    EXPECT_EQ(lexicon.GetWordCount(), 3u);

    EXPECT_FALSE(Add(lexicon, kKafae)) << "a word already present";
    EXPECT_FALSE(Add(lexicon, "")) << "an empty word";
    EXPECT_FALSE(Add(lexicon, std::string("a\x1F", 2))) << "a byte below 32 can't be stored";
    EXPECT_EQ(lexicon.GetWordCount(), 3u);
    EXPECT_EQ(lexicon.GetNodeCount(), 6u);
}

TEST(ThaiLexicon, CompiledTrieFindsExactlyTheWords) {
    ThaiLexicon lexicon;
    // kKha, kKa and "ab" are prefixes of longer words, so a word end in the middle of a path is
    // covered as well as one at a leaf.
    const std::vector<std::string> words = {kPai, kKin, kKhao, kKha, kKa, kKafae, "ab", "abc", "abd", "x"};
    for (const std::string& word : words) {
        ASSERT_TRUE(Add(lexicon, word));
    }
    lexicon.Compile();
    ASSERT_TRUE(lexicon.HasTrie());
    for (const std::string& word : words) {
        EXPECT_TRUE(lexicon.IsWord(word.c_str())) << word;
    }
    // These fail in different ways: "a" and the Thai prefixes stop on a path before a word end,
    // "abcd" and "xy" run past a leaf, "abe" takes a branch that does not exist, and the empty
    // string takes no step at all.
    for (const char* other : {"a", "abcd", "abe", "xy", "\xA1", "\xA1\xD2\xE1", "\xE4", ""}) {
        EXPECT_FALSE(lexicon.IsWord(other)) << other;
    }
}

TEST(ThaiLexicon, TrieLayoutOfChainsAndWordFlags) {
    // "ab" ends inside the chain a-b, whose last node has the children c and d.
    ThaiLexicon lexicon;
    for (const char* word : {"ab", "abc", "abd"}) {
        ASSERT_TRUE(Add(lexicon, word));
    }
    lexicon.Compile();
    // The last two bytes of a list entry give the position of its target. The root entry ends in
    // 0x04, where the chain starts; the list at 8 names 0x0F and 0x11, which are 15 and 17, the
    // positions of 'c' and 'd'. Moving any part therefore changes the entries that point behind
    // it.
    const std::vector<int> expected = {
        0x00, 0x00, 0x04, 0x40,             // root list: one entry, end byte
        0x02, 'a',  'b',  0x06,             // chain of 2; b ends a word and goes on
        0x80, 0x00, 0x0F, 0x80, 0x00, 0x11, // list of the word-ending b: bit 7 in its entries
        0xC0,                               // and in its end byte
        'c',  0xC0, 'd',  0xC0,             // two leaves
    };
    // Fatal on purpose: the loop below indexes the trie up to expected.size().
    ASSERT_EQ(lexicon.GetTrieLength(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lexicon.At(i), expected[i]) << "byte " << i;
    }
}

TEST(ThaiLexicon, LongChainsAreCutAtThirtyOneCharacters) {
    ThaiLexicon lexicon;
    // 40 equal letters need more than one chain. The 35-letter word ends inside the second one,
    // while the cut after 31 letters must not look like a word end. 31 is just under 32, the limit
    // below which AddWord refuses a character.
    std::string word(40, 'q');
    ASSERT_TRUE(Add(lexicon, word));
    ASSERT_TRUE(Add(lexicon, word.substr(0, 35)));
    lexicon.Compile();
    EXPECT_TRUE(lexicon.IsWord(word.c_str()));
    EXPECT_TRUE(lexicon.IsWord(word.substr(0, 35).c_str()));
    EXPECT_FALSE(lexicon.IsWord(word.substr(0, 31).c_str()));
    EXPECT_FALSE(lexicon.IsWord(std::string(41, 'q').c_str()));
}

TEST_F(ThaiLexiconFile, SaveWritesTheHeaderAndLoadReadsItBack) {
    WriteLexicon({kPai, kKin, kKhao, kKha});
    std::string file = m_dir.Read("ftwrk.lex");
    ASSERT_GE(file.size(), ThaiLexicon::kHeaderSize);
    EXPECT_EQ(file.substr(0, 256), std::string(256, '\0'));
    // Both bytes go through BYTE before they are joined: 767 is 0x02FF, and a low byte of 0xFF in
    // a signed char would become -1 and spoil the result.
    EXPECT_EQ(static_cast<BYTE>(file[256]) | (static_cast<BYTE>(file[257]) << 8), 767);
    EXPECT_EQ(file[258], 2);
    std::uint32_t words = HeaderU32(file, 260);
    std::uint32_t nodes = HeaderU32(file, 264);
    EXPECT_EQ(words, 4u);
    // The check value ties the two counts together. kPai, kKin and kKhao bring 2 + 3 + 4 nodes and
    // kKha, a prefix of kKhao, brings none, so it is 9 + 2 * 4 = 17.
    EXPECT_EQ(HeaderU32(file, 268), nodes + 2 * words);
    EXPECT_EQ(HeaderU32(file, 272), file.size() - ThaiLexicon::kHeaderSize);
    EXPECT_EQ(file[276], 1);

    ThaiLexicon loaded;
    ASSERT_TRUE(loaded.Load("..\\ftwrk.lex"));
    EXPECT_EQ(loaded.GetWordCount(), 4u);
    EXPECT_EQ(loaded.GetNodeCount(), nodes);
    EXPECT_EQ(loaded.GetHeader()[276], 1);
    EXPECT_TRUE(loaded.IsWord(kKhao.c_str()));
    EXPECT_TRUE(loaded.IsWord(kKha.c_str()));
    EXPECT_FALSE(loaded.IsWord("\xA2\xE9"));
}

struct DamagedLexicon {
    const char* name;
    std::size_t offset;
    std::uint32_t value;
};

void PrintTo(const DamagedLexicon& c, std::ostream* os) { *os << c.name; }

class ThaiLexiconDamage : public ThaiLexiconFile, public ::testing::WithParamInterface<DamagedLexicon> {};

TEST_P(ThaiLexiconDamage, LoadsNothing) {
    WriteLexicon({kPai, kKin, kKhao});
    std::string file = m_dir.Read("ftwrk.lex");
    const DamagedLexicon& damage = GetParam();
    // Changes four bytes of a valid file and leaves the rest alone, so a refusal can come only
    // from the patched value.
    CByteWriter patched;
    patched.Bytes(file);
    patched.PatchU32(damage.offset, damage.value);
    m_dir.Write("ftwrk.lex", patched.Data());

    ThaiLexicon lexicon;
    EXPECT_FALSE(lexicon.Load("..\\ftwrk.lex"));
    EXPECT_FALSE(lexicon.HasTrie());
    // Byte 276 is 1 after a good load, as the test above shows; a refused file must not leave it
    // set.
    EXPECT_EQ(lexicon.GetHeader()[276], 0);
    EXPECT_FALSE(lexicon.IsWord(kPai.c_str()));
}

// With a word count of 99 the check value no longer fits: the 9 nodes would need 9 + 2 * 99 = 207,
// while the file holds 15. The last case leaves the header intact, so only a look at the trie
// entries themselves can refuse it.
INSTANTIATE_TEST_SUITE_P(
    Fields, ThaiLexiconDamage,
    ::testing::Values(DamagedLexicon{"check value off by one", 268, 0}, DamagedLexicon{"word count changed", 260, 99},
                      DamagedLexicon{"trie longer than the file", 272, 0x1000}, DamagedLexicon{"empty trie", 272, 0},
                      // The first root entry points far past the end of the trie.
                      DamagedLexicon{"entry outside the trie", ThaiLexicon::kHeaderSize, 0x00FFFF3F}));

TEST_F(ThaiLexiconFile, CheckValueDecidesWhateverTheVersionFields) {
    WriteLexicon({kPai});
    std::string file = m_dir.Read("ftwrk.lex");
    file[256] = 0x11;
    file[257] = 0x22;
    file[258] = 0x33;
    m_dir.Write("ftwrk.lex", file);
    ThaiLexicon lexicon;
    EXPECT_TRUE(lexicon.Load("..\\ftwrk.lex")) << "the values at 256 and 258 are not checked";
}

TEST_F(ThaiLexiconFile, MissingOrShortFileLoadsNothing) {
    ThaiLexicon lexicon;
    EXPECT_FALSE(lexicon.Load("..\\ftwrk.lex"));
    // 100 bytes end before the count fields, the first of which is at 260.
    m_dir.Write("ftwrk.lex", std::string(100, '\0'));
    // Without this the second Load might repeat the failed lookup of the first and never see the
    // short file.
    platform::ClearPathCache();
    EXPECT_FALSE(lexicon.Load("..\\ftwrk.lex"));
    EXPECT_FALSE(lexicon.HasTrie());
}

TEST_F(ThaiLexiconFile, WordBreakerLoadsAnEmptyLexiconWithoutFile) {
    // True does not mean that there are words: a missing file leaves a lexicon object without a
    // trie, so HasTrie is what tells the two cases apart. The class table works all the same, but
    // Segment returns 0 even for Latin text.
    EXPECT_TRUE(GetThaiWordBreaker().LoadLexicon());
    ASSERT_NE(GetThaiWordBreaker().GetLexicon(), nullptr);
    EXPECT_FALSE(GetThaiWordBreaker().GetLexicon()->HasTrie());
    EXPECT_EQ(GetThaiWordBreaker().GetClass(0xA1), 0x20001u);
    BYTE out[4];
    EXPECT_EQ(GetThaiWordBreaker().Segment(reinterpret_cast<const BYTE*>("abc"), 3, out, 4, 0), 0);
}

TEST_F(ThaiLexiconFile, ThaiLanguageLoadsTheLexicon) {
    WriteLexicon({kPai, kKin});
    // The constructor alone loads the lexicon into the shared breaker; no other call is made.
    CLanguageTH language;
    EXPECT_TRUE(language.LexiconReady);
    ASSERT_NE(GetThaiWordBreaker().GetLexicon(), nullptr);
    EXPECT_TRUE(GetThaiWordBreaker().GetLexicon()->IsWord(kKin.c_str()));
}

TEST_F(ThaiLexiconFile, TheLexiconLiesInTheGameFolderLikeTheLicenceText) {
    WriteLexicon({kPai, kKin});
    m_dir.Write("licence.txt", "licence");
    // A game folder one level down: the lexicon above it is not its lexicon.
    std::filesystem::create_directories(m_dir.File("game/data"));
    {
        // Ends with the block, so the loop below runs in the outer folder again.
        testsupport::ScopedCurrentDir game(m_dir.File("game"));
        platform::ClearPathCache();
        std::string licence;
        EXPECT_FALSE(ReadDataFile("..\\licence.txt", licence));
        CLanguageTH language;
        EXPECT_TRUE(language.LexiconReady) << "an empty lexicon without the file";
        EXPECT_FALSE(GetThaiWordBreaker().GetLexicon()->HasTrie());
    }
    // In its own game folder, with or without a data folder, both are found.
    for (bool dataFolder : {false, true}) {
        // The round without a data folder has to come first, since the folder stays once it is
        // made. HasTrie below also shows that a new CLanguageTH replaces the empty lexicon loaded
        // above.
        SCOPED_TRACE(dataFolder ? "with a data folder" : "without a data folder");
        if (dataFolder) {
            std::filesystem::create_directories(m_dir.File("data"));
        }
        platform::ClearPathCache();
        std::string licence;
        EXPECT_TRUE(ReadDataFile("..\\licence.txt", licence));
        CLanguageTH language;
        EXPECT_TRUE(language.LexiconReady);
        ASSERT_TRUE(GetThaiWordBreaker().GetLexicon()->HasTrie());
        EXPECT_TRUE(GetThaiWordBreaker().GetLexicon()->IsWord(kKin.c_str()));
    }
}

TEST_F(ThaiLexiconFile, LongestMatch) {
    WriteLexicon({kKa, kKafae, kKin});
    ThaiWordBreaker& breaker = GetThaiWordBreaker();
    ASSERT_TRUE(breaker.LoadLexicon());
    // The end pointer lies one past the last byte. An empty range gives kNoText, which differs
    // from 0, the answer for text that starts with no known word.
    auto longest = [&](const std::string& text) {
        const BYTE* p = reinterpret_cast<const BYTE*>(text.data());
        return breaker.LongestMatch(p, p + text.size());
    };
    EXPECT_EQ(longest(""), ThaiWordBreaker::kNoText);
    EXPECT_EQ(longest(kKafae + kKin), 4);
    EXPECT_EQ(longest(kKa + kKin), 2);
    EXPECT_EQ(longest("\xA1\xD2\xE1"), 2) << "a partial longer word gives the last word end passed";
    EXPECT_EQ(longest("\xC1\xD2"), 0);
}

TEST_F(ThaiLexiconFile, ClassTableAndJoinRule) {
    ThaiWordBreaker& breaker = GetThaiWordBreaker();
    breaker.LoadLexicon();
    // Class values are bit masks: 0x404 for '.' is 0x400 and 0x4 together.
    EXPECT_EQ(breaker.GetClass('.'), 0x404u);
    EXPECT_EQ(breaker.GetClass(0xE0), 0x1001u);
    EXPECT_EQ(breaker.GetClass(0xDB), 0x2000000u);
    EXPECT_TRUE(breaker.HasClass(0xE8, 0x100));
    EXPECT_FALSE(breaker.HasClass(0xDD, 0xFFFFFFFF));

    // The arguments run in text order, the left character first, and the answer tells whether the
    // right one stays in the same entry. 'A' before ' ' joins but ' ' before 'A' does not, so a
    // space closes the run in front of it. With flags 2 a pair of Latin letters joins, while a
    // Thai consonant and a Latin letter do not.
    EXPECT_TRUE(breaker.JoinsPrevious(0xDD, 'A', 0));
    EXPECT_TRUE(breaker.JoinsPrevious(0xA1, 0xE8, 0)) << "a tone mark stays with its consonant";
    EXPECT_TRUE(breaker.JoinsPrevious('A', ' ', 0));
    EXPECT_FALSE(breaker.JoinsPrevious(' ', 'A', 0));
    EXPECT_TRUE(breaker.JoinsPrevious(0xE0, 0xA1, 0)) << "a leading vowel joins the consonant after it";
    EXPECT_TRUE(breaker.JoinsPrevious('-', '1', 0));
    EXPECT_FALSE(breaker.JoinsPrevious('A', '(', 0));
    EXPECT_TRUE(breaker.JoinsPrevious('(', 'A', 0));
    EXPECT_FALSE(breaker.JoinsPrevious('A', '(', 2)) << "only one of the two is in the group class";
    EXPECT_TRUE(breaker.JoinsPrevious('A', 'b', 2));
    EXPECT_FALSE(breaker.JoinsPrevious(0xA1, 'A', 2));
}

TEST_F(ThaiLexiconFile, SegmentsLatinRunsAndThaiWords) {
    WriteLexicon({kPai, kKin, kKhao, kKha});
    // The space counts with the run before it: "ABC " is 4 bytes and "123" is 3.
    EXPECT_EQ(Segment("ABC 123"), (std::vector<int>{4, 3}));
    EXPECT_EQ(Segment("ABC 123", 2), (std::vector<int>{4, 3}));
    EXPECT_EQ(Segment(kPai + kKin + kKhao), (std::vector<int>{2, 3, 4}));
    // kKha is followed by 0xE4 here, not by the 0xC7 that would complete kKhao, so the shorter
    // word wins with 3 bytes.
    EXPECT_EQ(Segment(kPai + kKin + kKha + kPai), (std::vector<int>{2, 3, 3, 2}));
    EXPECT_EQ(Segment("\r\n" + kPai), (std::vector<int>{2, 2}));
}

TEST_F(ThaiLexiconFile, UnknownThaiGoesCharacterByCharacterWithItsMarks) {
    WriteLexicon({kPai});
    // An unknown consonant makes an entry of 1, which the next character of its class
    // (here a consonant with its tone mark, 2 bytes) joins.
    EXPECT_EQ(Segment("\xC1\xCA\xE8"), (std::vector<int>{3}));
    // After a known word the unknown character opens an entry of its own.
    EXPECT_EQ(Segment(kPai + "\xCA\xE8"), (std::vector<int>{2, 2}));
}

TEST_F(ThaiLexiconFile, SegmentsLongerThan255BytesAreSplit) {
    // Needed even though the text is Latin, because without a trie Segment returns no entries.
    WriteLexicon({kPai});
    // An entry is a single byte, so 300 has to become 255 + 45.
    EXPECT_EQ(Segment(std::string(300, 'A')), (std::vector<int>{255, 45}));
    EXPECT_EQ(Segment(std::string(600, 'A')), (std::vector<int>{255, 255, 90}));
}

TEST_F(ThaiLexiconFile, StopsAtTheMaximumNumberOfEntries) {
    WriteLexicon({kPai});
    std::string text;
    for (int i = 0; i < 10; ++i) {
        text += "AB 12 ";
    }
    // The text has 20 runs of 3 bytes, far more than four slots can hold. The closing 0 takes one
    // of them, and with a maximum of 1 it is all that fits.
    std::vector<int> segments = Segment(text, 0, 4);
    EXPECT_EQ(segments.size(), 3u) << "three lengths and the 0 entry fill four slots";
    EXPECT_EQ(Segment(text, 0, 1).size(), 0u);
}

TEST_F(ThaiLexiconFile, ManyWordEndsInOneWalkStayBounded) {
    std::vector<std::string> words;
    // Every length from 1 to 150 is a word, so a walk over the text below passes a word end at
    // each byte.
    for (int length = 1; length <= 150; ++length) {
        words.push_back(std::string(static_cast<std::size_t>(length), '\xA1'));
    }
    WriteLexicon(words);
    std::string text(150, '\xA1');
    std::vector<int> segments = Segment(text);
    // Many cuts would be valid, so the test fixes none of them. It asks only that no entry is 0,
    // which would end the list early, and that the lengths cover the whole text.
    int total = 0;
    for (int length : segments) {
        EXPECT_GT(length, 0);
        EXPECT_LE(length, 255);
        total += length;
    }
    EXPECT_EQ(total, 150);
}

} // namespace
