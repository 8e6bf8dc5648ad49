// The entry-queue table's binary reader on any file, every entry read back afterwards.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz_support.h"
#include "tables/xls/table_mng.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        fuzzsupport::WriteInput("start", nullptr, 0); // makes and enters the data folder
        std::filesystem::create_directories("data/Table");
        return CTableMng::CreateInstance();
    }();
    fuzzsupport::WriteInput("Table/EntryQueue.bex", data, size);
    double sum = ready && CTableMng::LoadFromBinary() ? 1.0 : 0.0;
    for (const auto& [id, record] : CTableMng::GetInstance()->GetTable()) {
        sum += id + record->name.size() + record->imageFile.size() + record->limitKind + record->limitValue2;
    }
    fuzzsupport::Keep(sum);
    return 0;
}
