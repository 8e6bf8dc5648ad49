/*
 * Builds archives with CTPakWriter, opens them as CTPak over a CMemMapFile and compares what comes
 * back with what was put in. Sound archives cover the entry kinds, name lookup, unmapped reading
 * and two reading threads; damaged ones must fail at the right stage, which is the open, the
 * lookup or the read. OpenedPak carries most tests: it writes the image to a file, opens it, and
 * turns a failed lookup or read into a marker text, so that one string comparison tells the stages
 * apart. The test of oversized entries goes through CFileMgr instead, and the last one needs no
 * archive.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "foundation/file_mgr.h"
#include "foundation/mem_map_file.h"
#include "foundation/t_pak.h"
#include "platform/io/byte_writer.h"
#include "platform/win32/win_file.h"
#include "support/message_box_recorder.h"
#include "support/pak_fixture.h"
#include "support/temp_dir.h"

namespace {

using testsupport::MessageBoxRecorder;
using testsupport::TempDir;

// The bytes range from 0 to alphabet - 1. The full 256 values hardly compress, while 16 values
// carry four bits a byte and give deflate something to shrink. The same arguments give the same
// text, so tests can draw it again instead of keeping it.
std::string RandomText(std::size_t size, unsigned seed, int alphabet = 256) {
    std::mt19937 rng(seed);
    std::string text(size, '\0');
    for (char& c : text) {
        c = static_cast<char>(rng() % static_cast<unsigned>(alphabet));
    }
    return text;
}

// One archive image opened from a file of a test folder.
class OpenedPak {
public:
    // The image goes to a fixed file name, so two of these in one TempDir would write to the same
    // file; the tests give each its own folder.
    OpenedPak(const TempDir& dir, const std::string& image, DWORD window = CMemMapFile::kDefaultWindow)
        : m_file(window) {
        dir.Write("test.tpa", image);
        m_file.Open(dir.File("test.tpa").c_str());
        m_opened = m_pak.Open(&m_file);
    }

    bool Opened() const { return m_opened; }
    CTPak& Pak() { return m_pak; }

    // The entry's bytes, or "<missing>" / "<unreadable>".
    std::string Read(const char* name) {
        TPakEntry entry;
        if (!m_pak.FindEntry(CNameKey(name), &entry)) {
            return "<missing>";
        }
        // The filler makes bytes that were never written stand out from zeros. The 8 spare bytes
        // also mean that an entry of size 0 still hands ReadEntry a real pointer, and they are cut
        // off again in the returned text.
        std::vector<BYTE> block(entry.size + 8, 0xCD);
        if (!m_pak.ReadEntry(entry, block.data())) {
            return "<unreadable>";
        }
        return std::string(reinterpret_cast<char*>(block.data()), entry.size);
    }

private:
    // Declared before m_pak and therefore destroyed after it, so the file outlives the archive
    // opened on it.
    CMemMapFile m_file;
    CTPak m_pak;
    bool m_opened = false;
};

TEST(TPak, EveryEntryKindReadsBackInBothLayouts) {
    // These are all eight combinations of the three flag bits, so with nine sizes each archive
    // holds 72 entries.
    const BYTE kinds[] = {0,
                          TPAK_COMPRESSED,
                          TPAK_CIPHERED,
                          TPAK_COMPRESSED | TPAK_CIPHERED,
                          TPAK_HEAD_CIPHERED,
                          TPAK_COMPRESSED | TPAK_HEAD_CIPHERED,
                          TPAK_CIPHERED | TPAK_HEAD_CIPHERED,
                          TPAK_COMPRESSED | TPAK_CIPHERED | TPAK_HEAD_CIPHERED};
    const std::size_t sizes[] = {0, 1, 7, 8, 99, 161, 1000, 20000, 150000};
    for (bool tableFirst : {false, true}) {
        CTPakWriter writer;
        writer.SetTableFirst(tableFirst);
        std::vector<std::pair<std::string, std::string>> expected;
        // Each entry draws from its own seed, so bytes taken from another entry's place would not
        // match, apart from the tiniest sizes.
        unsigned seed = 1;
        for (BYTE flags : kinds) {
            for (std::size_t size : sizes) {
                std::string name = "data\\kind" + std::to_string(flags) + "\\File" + std::to_string(size) + ".bin";
                // Half random, half repetitive: compressed sizes of every digit count.
                std::string data = RandomText(size / 2, seed++) + std::string(size - size / 2, 'r');
                writer.Add(name, data, flags);
                expected.emplace_back(name, data);
            }
        }
        TempDir dir;
        OpenedPak pak(dir, writer.Build());
        ASSERT_TRUE(pak.Opened());
        EXPECT_EQ(pak.Pak().GetVersion(), 0x200u);
        EXPECT_EQ(pak.Pak().GetCount(), expected.size());
        for (const auto& [name, data] : expected) {
            EXPECT_EQ(pak.Read(name.c_str()), data) << name << (tableFirst ? " table first" : "");
        }
    }
}

TEST(TPak, CipheredEntriesWithATailAreRead) {
    CTPakWriter writer;
    for (BYTE flags : {TPAK_CIPHERED, TPAK_HEAD_CIPHERED, static_cast<BYTE>(TPAK_COMPRESSED | TPAK_CIPHERED)}) {
        TPakWriterEntry entry;
        entry.name = "data\\tail" + std::to_string(flags) + ".bin";
        // 1237 bytes are 154 blocks and 5 bytes over, and padToBlock is off, so the entries stored
        // uncompressed end in a part block. The flags double as the seed, which lets the check
        // below draw the same text again.
        entry.data = RandomText(1237, flags);
        entry.flags = flags;
        entry.padToBlock = false;
        writer.Add(entry);
    }
    TempDir dir;
    OpenedPak pak(dir, writer.Build());
    ASSERT_TRUE(pak.Opened());
    // The same three flag values as above, written as numbers: ciphered, head ciphered, and
    // compressed with ciphered.
    for (BYTE flags : {2, 4, 3}) {
        std::string name = "data\\tail" + std::to_string(flags) + ".bin";
        EXPECT_EQ(pak.Read(name.c_str()), RandomText(1237, flags)) << name;
    }
}

TEST(TPak, BitOneWinsOverBitTwo) {
    // Written fully ciphered with flags 6: a reader that took it for head ciphering
    // would get blocks past the 20th wrong.
    std::string data = RandomText(4000, 9);
    // 4000 bytes make 500 blocks, so 480 of them lie beyond the part that head ciphering covers.
    CTPakWriter writer;
    writer.Add("data\\six.bin", data, TPAK_CIPHERED | TPAK_HEAD_CIPHERED);
    TempDir dir;
    OpenedPak pak(dir, writer.Build());
    ASSERT_TRUE(pak.Opened());
    EXPECT_EQ(pak.Read("data\\six.bin"), data);
}

TEST(TPak, LookupsIgnoreCaseAndTableOrderAndTellCollidingHashesApart) {
    CTPakWriter writer;
    writer.Add("data\\zeta.txt", "zeta", 0);
    writer.Add("DATA\\Sprite\\A.SPR", "sprite", TPAK_COMPRESSED);
    writer.Add("data\\aa.txt", "double a", TPAK_COMPRESSED);
    writer.Add("data\\b@.txt", "b at", 0);
    writer.Add("data\\alpha.txt", "alpha", TPAK_COMPRESSED | TPAK_CIPHERED);
    TempDir dir;
    OpenedPak pak(dir, writer.Build());
    ASSERT_TRUE(pak.Opened());
    EXPECT_EQ(pak.Read("data\\sprite\\a.spr"), "sprite");
    EXPECT_EQ(pak.Read("Data\\Sprite\\A.SPR"), "sprite");
    EXPECT_EQ(pak.Read("data\\ZETA.txt"), "zeta");
    EXPECT_EQ(pak.Read("data\\Alpha.TXT"), "alpha"); // the cipher key is made from the lower-cased name
    // The two reads below prove something only while these names share a hash, so the test stops
    // here if the hash changes and they no longer do.
    ASSERT_EQ(CNameKey("data\\aa.txt").GetHash(), CNameKey("data\\b@.txt").GetHash());
    EXPECT_EQ(pak.Read("data\\aa.txt"), "double a");
    EXPECT_EQ(pak.Read("data\\b@.txt"), "b at");
    EXPECT_EQ(pak.Read("data\\ab.txt"), "<missing>");
    EXPECT_EQ(pak.Read("data/zeta.txt"), "<missing>"); // names are compared literally
    // The name is a stored one less its last letter, so a match on the beginning alone would be
    // caught. A null entry pointer asks only whether the name exists.
    EXPECT_FALSE(pak.Pak().FindEntry(CNameKey("data\\sprite\\a.sp"), nullptr));
    EXPECT_TRUE(pak.Pak().FindEntry(CNameKey("data\\sprite\\a.spr"), nullptr));
}

TEST(TPak, AnyDamagedMagicByteIsRefused) {
    CTPakWriter writer;
    writer.Add("data\\a.txt", "a", 0);
    const std::string image = writer.Build();
    for (std::size_t i = 0; i < 16; ++i) {
        std::string damaged = image;
        // Flipping 0x20 changes the case of a letter, so a comparison that ignored case would let
        // such damage through.
        damaged[i] = static_cast<char>(damaged[i] ^ 0x20);
        TempDir dir;
        OpenedPak pak(dir, damaged);
        EXPECT_FALSE(pak.Opened()) << "byte " << i;
        // A refused open leaves an empty archive that can still be asked for names, not one that
        // is half loaded.
        EXPECT_EQ(pak.Pak().GetCount(), 0u);
        EXPECT_EQ(pak.Read("data\\a.txt"), "<missing>");
    }
    TempDir dir;
    OpenedPak pak(dir, image.substr(0, 40)); // shorter than a header
    EXPECT_FALSE(pak.Opened());
}

TEST(TPak, UnknownAndOldLayoutsAreRefused) {
    // The part of the version above the low byte selects the layout: 2 is read, while 0, 3 and
    // 0x23 are not.
    for (DWORD version : {0x000u, 0x300u, 0x2300u}) {
        CTPakWriter writer;
        writer.SetVersion(version);
        writer.Add("data\\a.txt", "a", 0);
        TempDir dir;
        OpenedPak pak(dir, writer.Build());
        EXPECT_FALSE(pak.Opened()) << version;
        // The version of a refused archive is not kept, so it reads as 0.
        EXPECT_EQ(pak.Pak().GetVersion(), 0u);
    }
    // Minor versions of the current layout are read.
    CTPakWriter minor;
    // 0x203 differs from 0x200 in the low byte only.
    minor.SetVersion(0x203);
    minor.Add("data\\a.txt", "a", 0);
    TempDir minorDir;
    OpenedPak minorPak(minorDir, minor.Build());
    EXPECT_TRUE(minorPak.Opened());
    EXPECT_EQ(minorPak.Read("data\\a.txt"), "a");

    // The old layout is refused with a message.
    MessageBoxRecorder boxes;
    CTPakWriter old;
    old.SetVersion(0x102);
    old.Add("data\\a.txt", "a", 0);
    TempDir dir;
    OpenedPak pak(dir, old.Build());
    EXPECT_FALSE(pak.Opened());
    // Stops the test when no box was recorded, because the next lines index the first one.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("0x102"), std::string::npos);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Error");
}

TEST(TPak, ATableThatDoesNotInflateIsRefused) {
    CTPakWriter writer;
    writer.Add("data\\a.txt", std::string(300, 'a'), TPAK_COMPRESSED);
    writer.Add("data\\b.txt", "b", 0);
    TPakLayout layout;
    std::string image = writer.Build(&layout);
    // Damage the compressed table past its zlib header.
    for (DWORD i = layout.tablePosition + 8 + 2; i < layout.tablePosition + layout.tableLength; ++i) {
        // The table starts with two size words, 8 bytes in all, and a 2-byte zlib header. Those
        // stay intact, so the refusal has to come from inflating the stream.
        image[i] = static_cast<char>(image[i] ^ 0x5A);
    }
    TempDir dir;
    OpenedPak pak(dir, image);
    EXPECT_FALSE(pak.Opened());
    EXPECT_EQ(pak.Pak().GetCount(), 0u);
    // This entry is stored plain and its bytes are undamaged, yet without a table it can't be
    // found.
    EXPECT_EQ(pak.Read("data\\b.txt"), "<missing>");
}

// Rewrites one header word of a built archive.
std::string WithHeaderWord(std::string image, DWORD field, DWORD value) {
    CByteWriter word;
    word.U32(value);
    // Exactly four bytes are replaced, so the image keeps its length and the positions in the
    // layout stay valid. The image is passed by value, and the caller's copy remains whole.
    image.replace(field, 4, word.Data());
    return image;
}

TEST(TPak, DamagedCountsAndTableSizesAreRefusedWithoutHugeAllocations) {
    CTPakWriter writer;
    writer.Add("data\\one.txt", "one", 0);
    writer.Add("data\\two.txt", "two", TPAK_COMPRESSED);
    writer.Add("data\\three.txt", "three", 0);
    TPakLayout layout;
    const std::string image = writer.Build(&layout);
    // The header records the number of entries with kTPakCountBias added, so three entries are
    // written as 3 + kTPakCountBias.
    const DWORD rawCount = 3 + kTPakCountBias;

    struct Case {
        const char* what;
        DWORD field;
        DWORD value;
        bool opens;
        DWORD count;
    } cases[] = {
        {"one more record than the table holds", kTPakRawCountField, rawCount + 1, false, 0},
        {"a huge count", kTPakRawCountField, 0xFFFFFFF0u, false, 0},
        {"a count base above the raw count", kTPakCountBaseField, 100, false, 0},
        {"a table beyond the file", kTPakTableOffsetField, 0x7FFFFFF0u, false, 0},
        {"a table offset that wraps", kTPakTableOffsetField, 0xFFFFFFF0u, false, 0},
        {"fewer records than the table holds", kTPakRawCountField, rawCount - 1, true, 2},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // Each case starts from the sound image and changes one word, so a refusal has a single
        // cause. Claiming one record too few is the case that still opens: the first two are
        // listed and the third is ignored.
        OpenedPak pak(dir, WithHeaderWord(image, c.field, c.value));
        EXPECT_EQ(pak.Opened(), c.opens) << c.what;
        EXPECT_EQ(pak.Pak().GetEntries().size(), c.count) << c.what;
    }

    // The table's own size words: a huge inflated size, and a compressed size past the end.
    for (DWORD word : {4u, 0u}) {
        std::string damaged = image;
        CByteWriter value;
        // The value lies 256 below the 32-bit limit, so adding a larger position to it in 32 bits
        // would wrap to a small number that seems to fit the file.
        value.U32(0xFFFFFF00u);
        damaged.replace(layout.tablePosition + word, 4, value.Data());
        TempDir dir;
        OpenedPak pak(dir, damaged);
        EXPECT_FALSE(pak.Opened()) << "table size word " << word;
    }
}

TEST(TPak, EntriesWhoseBytesAreCutShortAreLeftOut) {
    CTPakWriter writer;
    // With the table ahead of the data, cutting the end of the file costs only entry bytes. A
    // table at the end would be lost and the open would fail.
    writer.SetTableFirst(true);
    writer.Add("data\\first.txt", RandomText(500, 1), TPAK_COMPRESSED);
    writer.Add("data\\last.txt", RandomText(500, 2), TPAK_COMPRESSED);
    TPakLayout layout;
    std::string image = writer.Build(&layout);
    // Cut the file in the middle of the last entry.
    image.resize(layout.entries[1].position + layout.entries[1].storedSize / 2);
    TempDir dir;
    OpenedPak pak(dir, image);
    ASSERT_TRUE(pak.Opened());
    EXPECT_EQ(pak.Read("data\\first.txt"), RandomText(500, 1));
    EXPECT_EQ(pak.Read("data\\last.txt"), "<missing>");

    // A record whose stored sizes don't fit the file can't be read either.
    TPakEntry forged;
    ASSERT_TRUE(pak.Pak().FindEntry(CNameKey("data\\first.txt"), &forged));
    // FindEntry filled in the caller's own record, which can be altered afterwards, so ReadEntry
    // has to check the sizes itself and not rely on checks made at the open.
    forged.storedSize = 0x7FFFFFFF;
    forged.compressedSize = 0x7FFFFFFF;
    std::vector<BYTE> block(forged.size + 8);
    EXPECT_FALSE(pak.Pak().ReadEntry(forged, block.data()));
}

TEST(TPak, AnEntryThatInflatesWrongIsAFailedRead) {
    CTPakWriter writer;
    const std::string data = RandomText(3000, 5, 16);
    // One byte too few, one too many, and the true size as the control that has to read.
    for (DWORD recorded : {2999u, 3001u, 3000u}) {
        TPakWriterEntry entry;
        entry.name = "data\\size" + std::to_string(recorded) + ".bin";
        entry.data = data;
        entry.flags = TPAK_COMPRESSED;
        entry.recordSize = recorded;
        writer.Add(entry);
    }
    writer.Add("data\\corrupt.bin", data, TPAK_COMPRESSED);
    // A plain entry that claims more bytes than it stores.
    TPakWriterEntry plain;
    plain.name = "data\\plain.bin";
    plain.data = "abc";
    // Three stored bytes can't yield four without compression, which shows from the sizes alone.
    // The entry is dropped at the open and reads as missing, not as unreadable.
    plain.recordSize = 4;
    writer.Add(plain);
    TPakLayout layout;
    std::string image = writer.Build(&layout);
    // The three size entries were added first and hold indexes 0 to 2, so the corrupt one is 3.
    const TPakLayout::Entry& corrupt = layout.entries[3];
    // Only the second half is damaged, so the stream begins well and goes wrong midway, after the
    // recorded sizes have been accepted.
    for (DWORD i = corrupt.position + corrupt.compressedSize / 2; i < corrupt.position + corrupt.compressedSize; ++i) {
        image[i] = static_cast<char>(image[i] ^ 0x33);
    }
    TempDir dir;
    OpenedPak pak(dir, image);
    ASSERT_TRUE(pak.Opened());
    EXPECT_EQ(pak.Read("data\\size2999.bin"), "<unreadable>");
    EXPECT_EQ(pak.Read("data\\size3001.bin"), "<unreadable>");
    EXPECT_EQ(pak.Read("data\\size3000.bin"), data);
    EXPECT_EQ(pak.Read("data\\corrupt.bin"), "<unreadable>");
    EXPECT_EQ(pak.Read("data\\plain.bin"), "<missing>");
}

TEST(TPak, SizesBeyondWhatTheBytesCanInflateToLeaveTheEntryOut) {
    // Zeros inflate at about zlib's largest ratio: such an entry is genuine.
    const std::string zeros(4 << 20, '\0');
    CTPakWriter writer;
    writer.Add("data\\zeros.bin", zeros, TPAK_COMPRESSED);
    writer.Add("data\\kept.txt", "kept", TPAK_COMPRESSED | TPAK_CIPHERED);
    for (BYTE flags : {TPAK_COMPRESSED, static_cast<BYTE>(TPAK_COMPRESSED | TPAK_CIPHERED)}) {
        TPakWriterEntry huge;
        huge.name = "data\\huge" + std::to_string(flags) + ".bin";
        huge.data = "small";
        huge.flags = flags;
        // Almost 4 GB claimed for five bytes of text, far above the roughly 1032 to 1 that deflate
        // can reach.
        huge.recordSize = 0xFFFFFFF0u;
        writer.Add(huge);
    }
    TempDir dir;
    const std::string path = dir.File("huge.tpa");
    ASSERT_TRUE(writer.WriteTo(path));

    CFileMgr files;
    ASSERT_TRUE(files.AddPak(path.c_str()));
    DWORD size = 0;
    // The digits in the names are the flags, 1 for compressed and 3 for compressed and ciphered.
    // Both must be absent from lookups too, so that no buffer is requested for the claimed size.
    for (const char* name : {"data\\huge1.bin", "data\\huge3.bin"}) {
        EXPECT_EQ(files.GetPakData(name, &size), nullptr) << name;
        EXPECT_FALSE(files.IsDataExist(name, false)) << name;
    }
    // 4 MiB of zeros shrink to about 4 KB, close to deflate's limit, so a bound set too tight
    // would wrongly drop this entry.
    BYTE* block = files.GetPakData("data\\zeros.bin", &size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), size), zeros);
    // The block belongs to the caller and is released with VirtualFree, after its contents have
    // been compared.
    VirtualFree(block, 0, MEM_RELEASE);
    block = files.GetPakData("data\\kept.txt", &size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), size), "kept");
    VirtualFree(block, 0, MEM_RELEASE);
}

TEST(TPak, AnArchiveThatCannotBeMappedIsReadThroughReadFile) {
    CTPakWriter writer;
    writer.Add("data\\a.bin", RandomText(70000, 3), TPAK_COMPRESSED | TPAK_CIPHERED);
    writer.Add("data\\b.bin", RandomText(100, 4), TPAK_HEAD_CIPHERED);
    TempDir dir;
    // A window of 0 keeps the file from being mapped, so the entries have to come through plain
    // reads.
    OpenedPak pak(dir, writer.Build(), 0);
    ASSERT_TRUE(pak.Opened());
    EXPECT_EQ(pak.Read("data\\a.bin"), RandomText(70000, 3));
    EXPECT_EQ(pak.Read("data\\b.bin"), RandomText(100, 4));
}

TEST(TPak, TwoThreadsReadOneArchiveAtOnce) {
    CTPakWriter writer;
    std::vector<std::string> datas;
    for (int i = 0; i < 16; ++i) {
        // Sizes run from 2000 to 9500 bytes with a seed for each entry, so data mixed up between
        // the threads would not match.
        datas.push_back(RandomText(2000 + 500 * i, i, 32));
        writer.Add("data\\t" + std::to_string(i) + ".bin", datas.back(),
                   i % 2 ? TPAK_COMPRESSED | TPAK_CIPHERED : TPAK_COMPRESSED | TPAK_HEAD_CIPHERED);
    }
    TempDir dir;
    OpenedPak pak(dir, writer.Build(), 0); // plain reads share one buffer: the lock must hold
    ASSERT_TRUE(pak.Opened());
    std::atomic<int> wrong{0};
    // The threads only count mismatches; the check itself is made after both have been joined.
    auto reader = [&](int offset) {
        for (int round = 0; round < 40; ++round) {
            // The offsets 0 and 7 start the threads on different entries, and 40 rounds take each
            // through the sixteen entries two and a half times.
            int i = (round + offset) % 16;
            std::string name = "data\\t" + std::to_string(i) + ".bin";
            if (pak.Read(name.c_str()) != datas[i]) {
                ++wrong;
            }
        }
    };
    std::thread a(reader, 0);
    std::thread b(reader, 7);
    a.join();
    b.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(TPak, HeadCipherExtensions) {
    struct Case {
        const char* name;
        bool head;
    } cases[] = {
        {"data\\a.gnd", true},  {"data\\A.GAT", true}, {"x.Act", true}, {"y.str", true},        {"data\\a.spr", false},
        {"data\\noext", false}, {"a.gnd.bak", false},  {"a.gn", false}, {"data.act\\x", false}, {"", false}};
    // Only the ending after the last dot of the file name counts, in either case. So "a.gnd.bak"
    // fails, "a.gn" is too short, and the dot in "data.act\\x" belongs to the folder.
    for (const Case& c : cases) {
        EXPECT_EQ(HasHeadCipherExt(c.name), c.head) << c.name;
    }
    // A null name is answered with false, like a name without an extension.
    EXPECT_FALSE(HasHeadCipherExt(nullptr));
}

} // namespace
