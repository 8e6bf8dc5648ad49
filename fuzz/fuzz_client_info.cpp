// The client-information markup reader on any file: the document read as start-up reads it,
// then each connection and sub-connection applied as the login mode applies them, and the
// markup tree walked whole.
#include <cstddef>
#include <cstdint>

#include "foundation/markup_node.h"
#include "fuzz_support.h"
#include "locale/client_info.h"

namespace {

std::size_t Walk(CMarkupNode* node, int depth) {
    std::size_t sum = 0;
    for (; node != nullptr && depth < 64; node = node->NextSibling()) {
        sum += node->GetInnerText().size() + Walk(node->FirstChild(), depth + 1);
    }
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LoadClientInfo(fuzzsupport::WriteInput("clientinfo.xml", data, size));
    std::size_t sum = g_clientInfo.ServerAddress.size() + g_clientInfo.ServiceType;
    if (CMarkupNode* root = GetClientInfoRoot()) {
        for (int connection = 0; connection < 4; ++connection) {
            LoadConnectionInfo(connection);
            for (int sub = 0; sub < 3; ++sub) {
                LoadSubConnectionInfo(connection, sub);
                sum += g_clientInfo.ServerPort.size() + g_clientInfo.ServerDomain.size();
            }
        }
        sum += Walk(root, 0);
    }
    ResetClientInfo();
    fuzzsupport::Keep(static_cast<double>(sum));
    return 0;
}
