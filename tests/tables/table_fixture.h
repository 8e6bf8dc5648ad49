// The table tests' folder: a fresh game folder as the current folder, recorded message
// boxes, a chosen service code page, and no table manager left behind.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/code_page.h"
#include "support/message_box_recorder.h"
#include "support/temp_dir.h"
#include "tables/xls/table_mng.h"

namespace tabletest {

// One cell of a workbook a test writes.
struct Value {
    enum class Kind { Empty, Int, Double, Narrow, Wide };
    Kind kind = Kind::Empty;
    int integer = 0;
    double number = 0.0;
    std::string narrow;
    std::u16string wide;
};

inline Value E() { return {}; }
inline Value I(int v) {
    Value value;
    value.kind = Value::Kind::Int;
    value.integer = v;
    return value;
}
inline Value D(double v) {
    Value value;
    value.kind = Value::Kind::Double;
    value.number = v;
    return value;
}
inline Value N(std::string v) {
    Value value;
    value.kind = Value::Kind::Narrow;
    value.narrow = std::move(v);
    return value;
}
inline Value W(std::u16string v) {
    Value value;
    value.kind = Value::Kind::Wide;
    value.wide = std::move(v);
    return value;
}

using Rows = std::vector<std::vector<Value>>;

// The three header rows the tests' workbooks start with: a text, an integer and a number.
Rows HeaderRows();

// Writes the workbook "Data\Table\EntryQueue.xls" of the current folder from these rows.
void WriteWorkbook(const Rows& rows);

// Reads back the first worksheet of a workbook file as rows of values (wide texts as read).
Rows ReadWorkbook(const std::string& path);

// A record with every field set from `seed`.
SEntryQueueRecord SampleRecord(std::uint32_t id, int seed);

// The 17 cells of a record's row, texts as wide text in the current code page.
std::vector<Value> RecordRow(const SEntryQueueRecord& record);

void ExpectSameRecord(const SEntryQueueRecord& actual, const SEntryQueueRecord& expected);

class ScopedCodePage {
public:
    explicit ScopedCodePage(UINT codePage) : m_previous(GetACP()) { platform::SetServiceCodePage(codePage); }
    ~ScopedCodePage() { platform::SetServiceCodePage(m_previous); }

private:
    UINT m_previous;
};

class TableTest : public ::testing::Test {
protected:
    TableTest() : m_cwd(m_dir.Path()), m_codePage(949) {}
    ~TableTest() override {
        CTableMng::DestroyInstance();
        g_loadTableFromBinary = 1;
    }

    std::vector<std::uint32_t> Ids() const;

    testsupport::TempDir m_dir;
    testsupport::ScopedCurrentDir m_cwd;
    testsupport::MessageBoxRecorder m_boxes;
    ScopedCodePage m_codePage;
};

} // namespace tabletest
