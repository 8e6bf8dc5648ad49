/*
 * Drives CResMgr through small resource classes that count their loads and deletions. Get turns a
 * name into a lower-case path with its type's folder, clones the prototype registered for the
 * extension, loads the clone and caches it; the tests follow that path for aliases, failed loads,
 * unloading, locking and several threads. The fixture starts each test with a new manager, an
 * empty temporary folder and a clock set by hand. The counters are shared globals, so they are set
 * to zero only after the old manager has been destroyed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "foundation/file.h"
#include "foundation/file_mgr.h"
#include "foundation/res.h"
#include "foundation/res_mgr.h"
#include "foundation/t_pak.h"
#include "platform/win32/message_box.h"
#include "platform/win32/win_time.h"
#include "support/cached_resources.h"
#include "support/message_box_recorder.h"
#include "support/pak_fixture.h"
#include "support/temp_dir.h"

namespace {

using testsupport::AddArchive;
using testsupport::MessageBoxRecorder;
using testsupport::ScopedArchives;
using testsupport::ScopedCurrentDir;
using testsupport::TempDir;

// Atomic because resources are loaded and deleted on several threads in some tests.
std::atomic<int> g_loads{0};
std::atomic<int> g_deleted{0};
std::atomic<int> g_dirtyLoads{0}; // loads that found data left by an earlier load
std::atomic<int> g_loadDelayMs{0};

// A resource of the tests' own: the file's text, read through the file layer.
class CTextRes : public CRes {
public:
    ~CTextRes() override { ++g_deleted; }
    // The manager loads into a fresh object, so the prototype itself stays empty.
    CRes* Clone() const override { return new CTextRes(); }
    bool Load(const char* path) override {
        ++g_loads;
        // Text or path still present means that the object was used for a second load without a
        // Reset between the two.
        if (!m_text.empty() || !m_path.empty()) {
            ++g_dirtyLoads;
        }
        m_path = path; // left behind on failure, for Reset to clear
        // Gives a test time to bring other threads into Get while the first load is still running.
        if (int delay = g_loadDelayMs.load()) {
            Sleep(static_cast<DWORD>(delay));
        }
        CFile file;
        if (!file.Open(path, 0, true, false)) {
            return false;
        }
        m_text.assign(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
        return true;
    }
    void Reset() override {
        m_text.clear();
        m_path.clear();
    }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
    std::string m_path;
};

// A resource whose file names another resource that it loads with it.
class CNestRes : public CTextRes {
public:
    CRes* Clone() const override { return new CNestRes(); }
    bool Load(const char* path) override {
        if (!CTextRes::Load(path)) {
            return false;
        }
        m_child = CResMgr::GetInstance().Get(Text().c_str());
        return m_child != nullptr;
    }
    CRes* Child() const { return m_child; }

private:
    CRes* m_child = nullptr;
};

// Like the client's resource classes: a failed load shows an error box.
class CReportingRes : public CTextRes {
public:
    CRes* Clone() const override { return new CReportingRes(); }
    bool Load(const char* path) override {
        if (!CTextRes::Load(path)) {
            MessageBoxA(nullptr, (std::string("Cannot find File : ") + path).c_str(), "Error", MB_OK);
            return false;
        }
        if (Text() == "bad") {
            MessageBoxA(nullptr, "Illegal file format", "Error", MB_OK);
            return false;
        }
        return true;
    }
};

// Stands for a type that is registered but can't produce an object.
class CNoCloneRes : public CTextRes {
public:
    CRes* Clone() const override { return nullptr; }
};

CTextRes s_textPrototype;
CNestRes s_nestPrototype;
CNoCloneRes s_noClonePrototype;
CReportingRes s_reportingPrototype;
// Registered while the program starts, like the resource classes of the client.
CTextRes s_plainPrototype;
// Must follow s_plainPrototype, as objects in one source file are constructed in order. It gives
// no folder, so "tsp" files are looked up directly under the data folder.
CResTypeRegistration s_plainType("tsp", &s_plainPrototype);

class ResMgrTest : public ::testing::Test {
protected:
    ResMgrTest() : m_cwd(m_dir.Path()) {
        // Drops resources cached by an earlier test. Their deletions happen here, before g_deleted
        // is reset.
        CResMgr::DestroyInstance();
        Mgr().RegisterType("tst", "test\\", &s_textPrototype);
        Mgr().RegisterType("nst", "nest\\", &s_nestPrototype);
        Mgr().RegisterType("ncl", "", &s_noClonePrototype);
        Mgr().RegisterType("rpt", "sprite\\", &s_reportingPrototype);
        g_loads = 0;
        g_deleted = 0;
        g_dirtyLoads = 0;
        g_loadDelayMs = 0;
        SetClock(1000000);
    }
    ~ResMgrTest() override {
        // Runs before the members are destroyed, so cached resources go while the folder and the
        // archives are still there. The clock is taken out afterwards because it captures this
        // fixture.
        CResMgr::DestroyInstance();
        platform::SetMillisecondClock(nullptr);
    }

    static CResMgr& Mgr() { return CResMgr::GetInstance(); }
    void SetClock(DWORD now) {
        m_now = now;
        platform::SetMillisecondClock([this] { return m_now.load(); });
    }
    // The cast is valid for the classes registered here, as they derive from CTextRes.
    static std::string TextOf(CRes* res) { return res ? static_cast<CTextRes*>(res)->Text() : "<null>"; }

    TempDir m_dir;
    ScopedCurrentDir m_cwd;
    ScopedArchives m_archives;
    // Atomic because loader threads may read the clock while a test runs.
    std::atomic<DWORD> m_now{0};
};

// The positions are part of what is tested: index 0 to 16 belong to the client's types, so a type
// registered elsewhere starts at 17 or later.
TEST_F(ResMgrTest, TheClientsTypesHaveTheirIndexAndFolder) {
    struct Case {
        const char* ext;
        int index;
        const char* folder;
    } cases[] = {{"act", 0, "sprite\\"},
                 {"rma", 1, "model\\"},
                 {"gat", 2, ""},
                 {"bmp", 3, "texture\\"},
                 {"tga", 4, "texture\\"},
                 {"jpg", 5, "texture\\"},
                 {"ebm", 6, "..\\_tmpEmblem\\"},
                 {"str", 7, "texture\\effect\\"},
                 {"gnd", 8, ""},
                 {"imf", 9, "imf\\"},
                 {"rsm", 10, "model\\"},
                 {"rsx", 11, "model\\"},
                 {"gr2", 12, "model\\3dmob\\"},
                 {"pal", 13, "palette\\"},
                 {"spr", 14, "sprite\\"},
                 {"wav", 15, "wav\\"},
                 {"rsw", 16, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mgr().GetTypeIndex(c.ext), c.index) << c.ext;
        EXPECT_EQ(Mgr().GetTypeFolder(c.index), c.folder) << c.ext;
        EXPECT_STREQ(CResMgr::GetDefaultFolder(c.ext), c.folder) << c.ext;
    }
    EXPECT_EQ(Mgr().GetTypeIndex("txt"), -1);
    EXPECT_EQ(Mgr().GetTypeIndex(nullptr), -1);
    EXPECT_EQ(CResMgr::GetDefaultFolder("txt"), nullptr);
    // Types added later come after the client's own, and survive a new manager.
    int plain = Mgr().GetTypeIndex("tsp");
    EXPECT_GE(plain, 17);
    EXPECT_EQ(Mgr().GetTypeFolder(plain), "");
    int test = Mgr().GetTypeIndex("tst");
    // Registration is not held by the manager instance, so the new one gives the same indexes and
    // folders.
    CResMgr::DestroyInstance();
    EXPECT_EQ(Mgr().GetTypeIndex("tsp"), plain);
    EXPECT_EQ(Mgr().GetTypeIndex("tst"), test);
    EXPECT_EQ(Mgr().GetTypeFolder(test), "test\\");
}

TEST_F(ResMgrTest, OneNameInAnySpellingGivesOneObject) {
    m_dir.Write("data/test/foo.tst", "foo");
    // The folder may be given or left out, and in either letter case; the three spellings become
    // "test\\foo.tst" and share one load.
    CRes* a = Mgr().Get("Test\\Foo.TST");
    CRes* b = Mgr().Get("foo.tst");
    CRes* c = Mgr().Get("TEST\\foo.tst");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    EXPECT_EQ(TextOf(a), "foo");
    EXPECT_STREQ(a->GetName(), "test\\foo.tst");
    EXPECT_EQ(a->GetTypeIndex(), Mgr().GetTypeIndex("tst"));
    EXPECT_EQ(g_loads.load(), 1);
    EXPECT_EQ(Mgr().Find(Mgr().GetTypeIndex("tst"), "TEST\\FOO.TST"), a);
    // Find doesn't add the folder as Get does, though it too ignores case.
    EXPECT_EQ(Mgr().Find(Mgr().GetTypeIndex("tst"), "foo.tst"), nullptr); // Find takes the full path
}

TEST_F(ResMgrTest, NamesThatNameNoResourceGiveNull) {
    m_dir.Write("data/readme.txt", "text");
    EXPECT_EQ(Mgr().Get(nullptr), nullptr);
    EXPECT_EQ(Mgr().Get("readme.txt"), nullptr); // no such type
    EXPECT_EQ(Mgr().Get("test\\noext"), nullptr);
    EXPECT_EQ(Mgr().Get("missing.tst"), nullptr); // no file
    EXPECT_EQ(g_loads.load(), 1);                 // no alias: not loaded (nor reported) twice
    EXPECT_EQ(Mgr().Get("x.spr"), nullptr);       // no class registered for it here
    EXPECT_EQ(Mgr().Get("x.ncl"), nullptr);       // Clone gives nothing
    // 304 characters, too long for a key, so it is refused before a load is tried.
    EXPECT_EQ(Mgr().Get(std::string(300, 'a').append(".tst").c_str()), nullptr);
    EXPECT_EQ(testsupport::CachedResources().size(), 0u);
    // The clone is deleted when its load fails and does not stay in the cache.
    EXPECT_EQ(g_deleted.load(), 1); // the clone of the missing file
}

// A ".tst" name of exactly `length` characters, in folders short enough for the host.
std::string NameOfLength(std::size_t length, char fill) {
    const std::string tail = std::string(1, fill) + ".tst";
    std::string name;
    while (name.size() + tail.size() < length) {
        const std::size_t room = length - tail.size() - name.size();
        name += room > 41 ? std::string(40, fill) + "\\" : std::string(room, fill);
    }
    return name + tail;
}

std::string HostPath(std::string name) {
    for (char& c : name) {
        c = c == '\\' ? '/' : c;
    }
    return name;
}

TEST_F(ResMgrTest, PathsLongerThanANameKeyAreRefusedAndNeverShareAnObject) {
    // With the folder "test\\": 251 characters fit a name key, 252 do not.
    const std::string fits = NameOfLength(CNameKey::kMaxLength - 5, 'f');
    const std::string first = NameOfLength(CNameKey::kMaxLength + 1 - 5, 'a');
    const std::string second = NameOfLength(CResMgr::kMaxNameLength, 'b');
    ASSERT_EQ(fits.size() + 5, 251u);
    for (const std::string& name : {fits, first, second}) {
        // The files exist on disk for all three names, so a null result comes from the length and
        // not from a missing file.
        m_dir.Write("data/test/" + HostPath(name), name);
    }
    CRes* f = Mgr().Get(fits.c_str());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(TextOf(f), fits);
    EXPECT_EQ(f->GetName(), "test\\" + fits);
    EXPECT_EQ(Mgr().Get(first.c_str()), nullptr);
    EXPECT_EQ(Mgr().Get(second.c_str()), nullptr);
    EXPECT_EQ(Mgr().Get(second.c_str()), nullptr);
    EXPECT_FALSE(Mgr().IsExist(first));
    EXPECT_TRUE(Mgr().IsExist(fits));
    EXPECT_EQ(g_loads.load(), 1); // refused before any load
    EXPECT_EQ(testsupport::CachedResources().size(), 1u);

    // A long name whose alias fits loads the alias and is cached under it.
    m_dir.Write("data/test/short.tst", "short");
    // The first pair has a key that is too long to be a path, the second an alias that is too
    // long. Table entries themselves may exceed the limit for paths.
    const std::string table = first + "#short.tst#" + "gone.tst#" + second + "#";
    Mgr().SetNameTable(table.data(), table.size());
    CRes* s = Mgr().Get(first.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(TextOf(s), "short");
    EXPECT_STREQ(s->GetName(), "test\\short.tst");
    EXPECT_EQ(Mgr().Get("short.tst"), s);
    // A name whose alias is too long is tried under its own path only.
    const int loads = g_loads.load();
    EXPECT_EQ(Mgr().Get("gone.tst"), nullptr);
    // One load for the name's own path; the overlong alias is dropped without another.
    EXPECT_EQ(g_loads.load(), loads + 1);
    EXPECT_EQ(testsupport::CachedResources().size(), 2u);
}

TEST_F(ResMgrTest, AFailedLoadIsReportedOnceUntilTheResourcesAreReset) {
    MessageBoxRecorder boxes;
    // Callers may ask for a missing resource in each frame. The manager remembers the failed path,
    // so the box appears once and the disk is read once.
    for (int frame = 0; frame < 1000; ++frame) {
        ASSERT_EQ(Mgr().Get("cursors.rpt"), nullptr);
    }
    EXPECT_EQ(Mgr().Get("Sprite\\CURSORS.rpt"), nullptr); // the same path
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Cannot find File : sprite\\cursors.rpt");
    EXPECT_EQ(g_loads.load(), 1);

    // The timed unload and another type's unload don't forget it.
    SetClock(1000000 + 100000);
    Mgr().UnloadUnused();
    Mgr().UnloadType("tst");
    EXPECT_EQ(Mgr().Get("cursors.rpt"), nullptr);
    EXPECT_EQ(g_loads.load(), 1);

    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*reset)();
    } cases[] = {
        {"Reset", [] { CResMgr::GetInstance().Reset(); }},
        {"UnloadType of its type", [] { CResMgr::GetInstance().UnloadType("rpt"); }},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        c.reset();
        EXPECT_EQ(Mgr().Get("cursors.rpt"), nullptr) << c.what;
        EXPECT_EQ(Mgr().Get("cursors.rpt"), nullptr) << c.what;
        // After the reset the first Get tries again and reports, and the second is answered from
        // memory. Two cases with one load each bring the total to 3.
        EXPECT_EQ(boxes.Boxes().size(), 1u) << c.what;
    }
    EXPECT_EQ(g_loads.load(), 3);
}

TEST_F(ResMgrTest, AFileThatAppearsLaterLoadsButABadOneIsNotTriedAgain) {
    MessageBoxRecorder boxes;
    EXPECT_EQ(Mgr().Get("emblem.rpt"), nullptr);
    m_dir.Write("data/sprite/emblem.rpt", "emblem");
    EXPECT_EQ(Mgr().Get("emblem.rpt"), nullptr); // Get alone does not look again
    EXPECT_EQ(g_loads.load(), 1);
    // Callers ask IsExist before loading files that arrive while the program runs.
    EXPECT_TRUE(Mgr().IsExist("emblem.rpt"));
    EXPECT_EQ(TextOf(Mgr().Get("emblem.rpt")), "emblem");
    EXPECT_EQ(g_loads.load(), 2);

    // A file that is there but does not load stays refused, whatever IsExist finds.
    m_dir.Write("data/sprite/bad.rpt", "bad");
    EXPECT_EQ(Mgr().Get("bad.rpt"), nullptr);
    EXPECT_TRUE(Mgr().IsExist("bad.rpt"));
    // The manager keeps a missing file apart from one that failed to load. IsExist clears only the
    // first kind, otherwise a broken file would show its box again after each check.
    EXPECT_EQ(Mgr().Get("bad.rpt"), nullptr);
    EXPECT_EQ(g_loads.load(), 3);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].text, "Illegal file format");
}

TEST_F(ResMgrTest, AliasesLoadTheOtherFileAndCacheItUnderItsPath) {
    m_dir.Write("data/test/new.tst", "new");
    const char table[] = "old.tst#new.tst#\r\n";
    // The size leaves out the terminating zero, which is not part of the table.
    Mgr().SetNameTable(table, sizeof(table) - 1);
    CRes* old = Mgr().Get("Old.tst");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(TextOf(old), "new");
    EXPECT_STREQ(old->GetName(), "test\\new.tst");
    // The same name is tried first under its own path and then under its alias. The object is
    // cached as "test\\new.tst", so both names lead to it afterwards without a further load.
    EXPECT_EQ(g_loads.load(), 2);      // old failed, then new
    EXPECT_EQ(g_dirtyLoads.load(), 0); // the failed load was reset first
    EXPECT_EQ(Mgr().Get("new.tst"), old);
    EXPECT_EQ(Mgr().Get("old.tst"), old);
    EXPECT_EQ(g_loads.load(), 2);

    // The file under its own name wins over the alias.
    m_dir.Write("data/test/both.tst", "both");
    m_dir.Write("data/test/other.tst", "other");
    const char table2[] = "both.tst#other.tst#";
    Mgr().SetNameTable(table2, sizeof(table2) - 1);
    EXPECT_EQ(TextOf(Mgr().Get("both.tst")), "both");
}

// A pair may run over a line break, as c.tst and d.tst do. "half" has no "#" before its line ends
// and is dropped, so e.tst starts a new pair. The last key has no value and gives no alias.
TEST_F(ResMgrTest, NameTableTokensEndWithHashAndLinesOnlyStartTokens) {
    const char table[] = "a.tst#b.tst#\r\n"
                         "c.tst#\r\n"
                         "d.tst#\n"
                         "a.tst#z.tst#\r\n" // a repeated key keeps its first value
                         "half\r\ne.tst#f.tst#"
                         "dangling.tst#";
    Mgr().SetNameTable(table, sizeof(table) - 1);
    EXPECT_EQ(Mgr().GetAlias("a.tst"), "b.tst");
    EXPECT_EQ(Mgr().GetAlias("c.tst"), "d.tst");
    EXPECT_EQ(Mgr().GetAlias("e.tst"), "f.tst");
    EXPECT_EQ(Mgr().GetAlias("half"), "half");
    EXPECT_EQ(Mgr().GetAlias("dangling.tst"), "dangling.tst");
    EXPECT_EQ(Mgr().GetAlias("A.tst"), "A.tst"); // keys are compared exactly
}

TEST_F(ResMgrTest, TheAtRuleDropsThreeCharactersBeforeTheOneInFrontOfTheAt) {
    const char table[] = "d@rest.tst#short.tst#x@y.tst#exact.tst#wxyz@y.tst#whole.tst#ab@cx@y.tst#last.tst#";
    Mgr().SetNameTable(table, sizeof(table) - 1);
    struct Case {
        const char* name;
        const char* alias;
    } cases[] = {
        {"abcd@rest.tst", "short.tst"},       // "@" at 4: "d@rest.tst"
        {"xabcd@rest.tst", "xabcd@rest.tst"}, // "@" at 5: "xd@rest.tst" is no key
        {"abcx@y.tst", "exact.tst"},
        {"wxyz@y.tst", "whole.tst"},    // the name itself is a key first
        {"abc@y.tst", "abc@y.tst"},     // "@" at 3: not rewritten
        {"ab@y.tst", "ab@y.tst"},       // "@" at 2: not rewritten
        {"ab@cdefx@y.tst", "last.tst"}, // the last "@" counts: "ab@cx@y.tst"
        {"none.tst", "none.tst"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mgr().GetAlias(c.name), c.alias) << c.name;
    }
}

TEST_F(ResMgrTest, TheNameTableIsReadFromTheDataAndAMissingOneLeavesNoAliases) {
    CTPakWriter writer;
    writer.Add("data\\resnametable.txt", "old.tst#new.tst#\r\nharbortown.gat#dunetown.gat#\r\nbare.gat#bare_alias#",
               TPAK_COMPRESSED);
    ASSERT_TRUE(AddArchive(m_dir, "data.tpa", writer));
    Mgr().LoadNameTable();
    EXPECT_EQ(Mgr().GetAlias("old.tst"), "new.tst");
    // Map names come without an extension: "harbortown" is looked up as "harbortown.gat", and
    // ".gat" is taken off the result.
    EXPECT_EQ(Mgr().GetMapAlias("harbortown"), "dunetown");
    EXPECT_EQ(Mgr().GetMapAlias("spiretown"), "spiretown");
    // An alias without the extension is returned whole.
    EXPECT_EQ(Mgr().GetMapAlias("bare"), "bare_alias");

    g_FileMgr.Clear();
    // Loading without a table in the data clears the aliases of the earlier one.
    Mgr().LoadNameTable();
    EXPECT_EQ(Mgr().GetAlias("old.tst"), "old.tst");
}

TEST_F(ResMgrTest, ExistenceLooksAtTheCacheThenTheDataButNotAtAliases) {
    m_dir.Write("data/test/here.tst", "here");
    m_dir.Write("data/test/target.tst", "target");
    const char table[] = "alias.tst#target.tst#";
    Mgr().SetNameTable(table, sizeof(table) - 1);
    EXPECT_TRUE(Mgr().IsExist("Here.TST"));
    EXPECT_TRUE(Mgr().IsExist(std::string("test\\here.tst")));
    // The alias target exists, but the answer is about the file under its own name, so a name that
    // Get can load may be reported as absent.
    EXPECT_FALSE(Mgr().IsExist("alias.tst"));
    EXPECT_FALSE(Mgr().IsExist("gone.tst"));
    EXPECT_FALSE(Mgr().IsExist("here.txt"));
    EXPECT_FALSE(Mgr().IsExist(nullptr));

    CRes* res = Mgr().Get("here.tst");
    ASSERT_NE(res, nullptr);
    // With the file gone from disk, a positive answer can come only from the cache.
    std::remove(m_dir.File("data/test/here.tst").c_str());
    SetClock(1005000);
    EXPECT_TRUE(Mgr().IsExist("here.tst")); // cached
    // A cache hit in IsExist renews the time, which also keeps the resource from being unloaded.
    EXPECT_EQ(res->GetLastAccess(), 1005000u);
}

TEST_F(ResMgrTest, UnusedResourcesGoAfter15000Ms) {
    for (const char* name : {"a", "b", "c", "d"}) {
        m_dir.Write(std::string("data/test/") + name + ".tst", name);
    }
    SetClock(100000);
    CRes* a = Mgr().Get("a.tst");
    SetClock(100001);
    CRes* b = Mgr().Get("b.tst");
    SetClock(100002);
    CRes* c = Mgr().Get("c.tst");
    ASSERT_TRUE(a && b && c);
    const int type = Mgr().GetTypeIndex("tst");
    SetClock(100000 + 15001); // a: 15,001 ms, b: 15,000 ms, c: 14,999 ms
    // The idle time must exceed 15,000 ms, so b, at exactly that value, stays.
    Mgr().UnloadUnused();
    EXPECT_EQ(Mgr().Find(type, "test\\a.tst"), nullptr);
    EXPECT_EQ(Mgr().Find(type, "test\\b.tst"), b);
    EXPECT_EQ(Mgr().Find(type, "test\\c.tst"), c);
    EXPECT_EQ(g_deleted.load(), 1);

    // A cache hit renews the time.
    SetClock(100000 + 20000);
    EXPECT_EQ(Mgr().Get("b.tst"), b);
    SetClock(100000 + 30000);
    Mgr().UnloadUnused();
    EXPECT_EQ(Mgr().Find(type, "test\\b.tst"), b);
    // c was last loaded at 100002 and has been idle for 29,998 ms. The Find at 115001 did not
    // renew it; had it done so, the idle time would be 14,999 ms and c would still be cached.
    EXPECT_EQ(Mgr().Find(type, "test\\c.tst"), nullptr);
}

TEST_F(ResMgrTest, TheIdleTestIsSafeNearZeroAndAcrossTheWrap) {
    m_dir.Write("data/test/a.tst", "a");
    m_dir.Write("data/test/b.tst", "b");
    SetClock(5); // a clock that starts near 0
    CRes* a = Mgr().Get("a.tst");
    SetClock(10);
    // The idle time is the difference, 10 - 5 = 5 ms. Subtracting the limit from the clock instead
    // would wrap below zero and make a look very old.
    Mgr().UnloadUnused();
    EXPECT_EQ(testsupport::CachedResources().size(), 1u);

    SetClock(0xFFFFFF00u);
    CRes* b = Mgr().Get("b.tst");
    SetClock(0x100); // 512 ms later, after the wrap
    // Gives a an idle time of 20,000 ms by unsigned arithmetic. Its real stamp of 5 would look
    // only 251 ms old after the wrap. b, stamped at 0xFFFFFF00, is 512 ms old and must stay.
    a->SetLastAccess(0x100 - 20000);
    Mgr().UnloadUnused();
    EXPECT_EQ(testsupport::CachedResources().size(), 1u);
    EXPECT_EQ(Mgr().Find(Mgr().GetTypeIndex("tst"), "test\\b.tst"), b);
}

TEST_F(ResMgrTest, LockedResourcesSurviveEveryUnloadButTheFullOne) {
    m_dir.Write("data/test/locked.tst", "l");
    m_dir.Write("data/test/free.tst", "f");
    m_dir.Write("data/x.tsp", "p");
    CRes* locked = Mgr().Get("locked.tst");
    CRes* unlocked = Mgr().Get("free.tst");
    CRes* plain = Mgr().Get("x.tsp");
    ASSERT_TRUE(locked && unlocked && plain);
    EXPECT_EQ(locked->Lock(), 1);
    SetClock(1000000 + 100000);
    Mgr().UnloadUnused();
    // After 100 seconds the two unlocked resources have gone and only the locked one remains.
    EXPECT_EQ(testsupport::CachedResources().size(), 1u);
    EXPECT_EQ(Mgr().Find(locked->GetTypeIndex(), "test\\locked.tst"), locked);

    ASSERT_NE(Mgr().Get("free.tst"), nullptr);
    ASSERT_NE(Mgr().Get("x.tsp"), nullptr);
    Mgr().UnloadType("tst");
    EXPECT_EQ(testsupport::CachedResources().size(), 2u); // the locked one and the other type
    // An unknown extension changes nothing.
    Mgr().UnloadType("nothing");
    Mgr().UnloadType("tsp");
    EXPECT_EQ(testsupport::CachedResources().size(), 1u);

    SetClock(1234567);
    locked->Unlock();
    EXPECT_EQ(locked->GetLockCount(), 0);
    // Unlock stamps the current time, so the idle period is counted from the release and not from
    // the last Get.
    EXPECT_EQ(locked->GetLastAccess(), 1234567u);
    locked->Lock();
    int before = g_deleted.load();
    // Deletes the resource despite its lock. Pointers obtained earlier must not be used after this
    // call.
    Mgr().Reset();
    EXPECT_EQ(testsupport::CachedResources().size(), 0u);
    EXPECT_EQ(g_deleted.load(), before + 1);
}

TEST_F(ResMgrTest, UnloadRemovesOneResourceAndIgnoresOthers) {
    m_dir.Write("data/test/a.tst", "a");
    CRes* a = Mgr().Get("a.tst");
    ASSERT_NE(a, nullptr);
    CTextRes outsider;
    // Same name and type as the cached object, but a different address. Unload compares the object
    // itself, so this one, which lives on the stack, is not deleted.
    outsider.SetNameAndType("test\\a.tst", a->GetTypeIndex());
    Mgr().Unload(&outsider); // not the cached object: left alone
    Mgr().Unload(nullptr);
    EXPECT_EQ(testsupport::CachedResources().size(), 1u);
    Mgr().Unload(a);
    EXPECT_EQ(testsupport::CachedResources().size(), 0u);
    EXPECT_EQ(g_deleted.load(), 1);
    EXPECT_NE(Mgr().Get("a.tst"), nullptr); // loads again
    EXPECT_EQ(g_loads.load(), 2);
}

TEST_F(ResMgrTest, ALoadMayAskForFurtherResources) {
    m_dir.Write("data/nest/parent.nst", "child.tst");
    m_dir.Write("data/test/child.tst", "child");
    // The parent's text is the child's name. The child gets its own cache entry and is the same
    // object that a direct Get returns.
    auto* parent = static_cast<CNestRes*>(Mgr().Get("parent.nst"));
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(parent->Child(), nullptr);
    EXPECT_EQ(Mgr().Get("child.tst"), parent->Child());
    EXPECT_EQ(TextOf(parent->Child()), "child");
    EXPECT_EQ(testsupport::CachedResources().size(), 2u);
}

TEST_F(ResMgrTest, TwoThreadsAskingForOneNameGetOneObject) {
    m_dir.Write("data/test/shared.tst", "shared");
    // Keeps the first load open for 30 ms, so the other threads are likely to arrive before it has
    // finished.
    g_loadDelayMs = 30;
    CRes* results[4] = {};
    std::vector<std::thread> threads;
    for (CRes*& result : results) {
        // Each thread writes to its own array slot, and the slots are read after the joins, so no
        // lock is needed.
        threads.emplace_back([&result] { result = CResMgr::GetInstance().Get("shared.tst"); });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    ASSERT_NE(results[0], nullptr);
    for (CRes* result : results) {
        EXPECT_EQ(result, results[0]);
    }
    // The late threads must wait for the running load or find its result, not start a second one.
    EXPECT_EQ(g_loads.load(), 1);
}

TEST_F(ResMgrTest, UnloadsOnOneThreadWhileAnotherLoads) {
    for (int i = 0; i < 8; ++i) {
        m_dir.Write("data/test/r" + std::to_string(i) + ".tst", "r");
    }
    std::atomic<bool> stop{false};
    std::atomic<int> found{0};
    std::thread loader([&] {
        for (int round = 0; round < 300; ++round) {
            CRes* res = CResMgr::GetInstance().Get(("r" + std::to_string(round % 8) + ".tst").c_str());
            // Only the null test is made, since the main thread may delete the object as soon as
            // Get has returned.
            found += res != nullptr ? 1 : 0;
        }
        stop = true;
    });
    while (!stop) {
        // Calls the manager's unloads and lookups in turn to mix with the loads. An unload may
        // cost the loader a further load, but it must not make Get fail.
        Mgr().UnloadType("tst");
        Mgr().IsExist("r1.tst");
        Mgr().GetAlias("r1.tst");
        Mgr().UnloadUnused();
    }
    loader.join();
    EXPECT_EQ(found.load(), 300);
}

TEST_F(ResMgrTest, LockCountsAreAtomic) {
    m_dir.Write("data/test/a.tst", "a");
    CRes* res = Mgr().Get("a.tst");
    ASSERT_NE(res, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([res] {
            for (int i = 0; i < 20000; ++i) {
                // With a plain counter, two threads could read the same value and lose a change,
                // and the count would not return to 0 after the 80,000 pairs.
                res->Lock();
                res->Unlock();
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(res->GetLockCount(), 0);
}

TEST_F(ResMgrTest, ResourcesComeFromArchivesToo) {
    CTPakWriter writer;
    // The entry carries the "data\\" part, which the manager's names leave out.
    writer.Add("data\\test\\packed.tst", "packed", TPAK_COMPRESSED | TPAK_CIPHERED);
    ASSERT_TRUE(AddArchive(m_dir, "data.tpa", writer));
    EXPECT_EQ(TextOf(Mgr().Get("Packed.TST")), "packed");
    EXPECT_TRUE(Mgr().IsExist("packed.tst"));
}

TEST_F(ResMgrTest, MakePathAndNameHelpers) {
    EXPECT_EQ(CResMgr::MakePath("a.spr", "sprite\\"), "sprite\\a.spr");
    EXPECT_EQ(CResMgr::MakePath("sprite\\a.spr", "sprite\\"), "sprite\\a.spr");
    // The folder test is byte-exact, so a caller that accepts names in any case has to lower them
    // first, or the folder is added twice.
    EXPECT_EQ(CResMgr::MakePath("Sprite\\a.spr", "sprite\\"), "sprite\\Sprite\\a.spr"); // byte-exact
    EXPECT_EQ(CResMgr::MakePath("a.rsw", ""), "a.rsw");
    EXPECT_STREQ(GetExtension("a.b.spr"), "spr");
    EXPECT_EQ(GetExtension("noext"), nullptr);
    // A writable array, as LowerCaseName changes the text in place. The byte 0x41 after 0xC4 is
    // lowered like an ordinary letter.
    char name[] = "Data\\\xC4\x41.SPR";
    LowerCaseName(name);
    EXPECT_STREQ(name, "data\\\xC4\x61.spr");
}

TEST_F(ResMgrTest, DumpNamesListsTheCache) {
    m_dir.Write("data/test/a.tst", "a");
    m_dir.Write("data/test/b.tst", "b");
    Mgr().Get("a.tst");
    Mgr().Get("b.tst");
    // The relative name puts the file into the temporary folder, which is current. The checks
    // search for each name with its line end, so the order of the list is left open.
    Mgr().DumpNames("dump.txt");
    std::string dump = m_dir.Read("dump.txt");
    EXPECT_NE(dump.find("test\\a.tst\r\n"), std::string::npos);
    EXPECT_NE(dump.find("test\\b.tst\r\n"), std::string::npos);
}

} // namespace
