// The message table reader on any file: every message and every line read back afterwards,
// with charset tags off and on.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::WriteInput("msgStringTable.txt", data, size);
    ResetMsgStringTable();
    LoadMsgStringTable();
    std::size_t sum = 0;
    for (bool tags : {false, true}) {
        g_clientInfo.UseCharsetTags = tags;
        for (int id = -1; id <= kMsgStrCount; ++id) {
            sum += std::strlen(MsgStr(id)) + std::strlen(MsgStrRaw(id));
        }
    }
    g_clientInfo.UseCharsetTags = false;
    for (int index = 0; index <= kMsgStrCount + 1; ++index) {
        sum += std::strlen(GetMsgStringLine(index));
    }
    ResetMsgStringTable();
    fuzzsupport::Keep(static_cast<double>(sum));
    return 0;
}
