#include "state/map_info_table.h"

#include <string>

#include "foundation/data_file_access.h"
#include "foundation/error_msg.h"
#include "foundation/text_utils.h"
#include "locale/client_info.h"
#include "world/map_property_mgr.h"

namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

int ToNumber(const std::string& token) { return ParseDecimalClamped(token.c_str()); }

} // namespace

void ReadMapInfoTable(const char* text, std::size_t length, CMapPropertyMgr& properties) {
    if (text == nullptr || length == 0) {
        return;
    }
    int row = 0;
    int column = 0;
    std::size_t i = 0;
    while (i < length && row < kMapInfoRows) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            ++i;
        } else if (c == '\r') {
            i += 2;
        } else if (c == '/' && i + 1 < length && text[i + 1] == '/') {
            while (i < length && text[i] != '\r' && text[i] != '\n') {
                ++i;
            }
        } else if (c == '/' && i + 1 < length && text[i + 1] == '*') {
            i += 2;
            while (i < length && !(text[i] == '*' && i + 1 < length && text[i + 1] == '/')) {
                ++i;
            }
            i += 2;
        } else {
            const std::size_t start = i;
            while (i < length && !IsSeparator(text[i])) {
                ++i;
            }
            properties.SetProperty(row, column, ToNumber(std::string(text + start, i - start)));
            if (++column == kMapInfoColumns) {
                column = 0;
                ++row;
            }
        }
    }
}

bool LoadMapInfoTable() {
    CMapPropertyMgr* properties = CMapPropertyMgr::GetInstance();
    std::string bytes;
    if (!ReadDataFile("MapInfoTable.scp", bytes)) {
        if (g_clientInfo.ServiceType == 0) {
            ErrorMsg("Load MapInfoTable Failed!", MB_OK);
        } else if (properties != nullptr) {
            properties->Clear();
        }
        return false;
    }
    if (properties != nullptr) {
        ReadMapInfoTable(bytes.data(), bytes.size(), *properties);
    }
    return true;
}
