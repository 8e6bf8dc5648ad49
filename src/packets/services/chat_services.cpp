#include "packets/services/chat_services.h"

#include <cstring>

#include "ui/controls/item_link.h"
#include "ui/framework/tag_mgr.h"
#include "ui/windows/hud/navi_route_guide.h"

std::string ConvertChatDisplayText(const std::string& text) {
    const std::string expanded = CTagMgr::TranslateMsgTags(text);
    std::string out;
    std::size_t pos = 0;
    while (pos < expanded.size()) {
        const std::size_t open = expanded.find(kItemLinkOpen, pos);
        const std::size_t codeStart = open == std::string::npos ? open : open + std::strlen(kItemLinkOpen);
        const std::size_t close = open == std::string::npos ? open : expanded.find(kItemLinkClose, codeStart);
        if (close == std::string::npos) {
            break;
        }
        std::string name;
        out.append(expanded, pos, open - pos);
        if (GetItemLinkName(expanded.substr(codeStart, close - codeStart), name)) {
            out += "<" + name + ">";
        } else {
            out.append(expanded, open, close + std::strlen(kItemLinkClose) - open);
        }
        pos = close + std::strlen(kItemLinkClose);
    }
    out.append(expanded, pos < expanded.size() ? pos : expanded.size(), std::string::npos);
    return out;
}

bool StartRouteGuide(const std::string& mapName, int targetKind, int guideFlags, int guideOption, int x, int y,
                     int targetId) {
    CNaviRouteGuide* guide = GetNaviRouteGuide();
    return guide != nullptr && guide->StartGuide(mapName.c_str(), targetKind, guideFlags, guideOption, x, y, targetId);
}
