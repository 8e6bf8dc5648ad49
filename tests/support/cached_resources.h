// The resources the resource manager holds, read from its own name dump.
#pragma once

#include <string>
#include <vector>

#include "foundation/res_mgr.h"
#include "support/temp_dir.h"

namespace testsupport {

// The names CResMgr::DumpNames writes, one a line, in its order.
inline std::vector<std::string> CachedResources() {
    TempDir dir;
    CResMgr::GetInstance().DumpNames(dir.File("cache.txt").c_str());
    const std::string dump = dir.Read("cache.txt");
    std::vector<std::string> names;
    for (std::size_t start = 0; start < dump.size();) {
        const std::size_t end = dump.find("\r\n", start);
        names.push_back(dump.substr(start, end - start));
        start = end == std::string::npos ? dump.size() : end + 2;
    }
    return names;
}

} // namespace testsupport
