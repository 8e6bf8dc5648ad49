#include "demo/demo_texts.h"

#include <map>

#include "locale/msg_str.h"

namespace demo {

namespace {

const std::map<int, std::string>& Texts() {
    static const std::map<int, std::string> texts = {
        {0, "OK"},
    };
    return texts;
}

} // namespace

std::string MessageText(int id) {
    const auto found = Texts().find(id);
    return found != Texts().end() ? found->second : std::string();
}

std::string MessageTable() {
    std::string table;
    for (int id = 0; id < kMsgStrCount; ++id) {
        table += MessageText(id) + "#\r\n";
    }
    return table;
}

} // namespace demo
