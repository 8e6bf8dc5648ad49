/*
 * Turns a UI path into the first existing choice: the selected skin's copy, then, with a nonzero
 * ServiceType, the localized copy and the one under UI\, else the path as given. The result may
 * point into a string kept here, so callers must copy it if they need it after another call.
 */
#include "locale/ui_path.h"

#include <cstring>

#include "foundation/data_file_access.h"
#include "locale/client_info.h"
#include "locale/language.h"

namespace {

UIPathServices g_services;
std::string g_skinCandidate;
std::string g_uiCandidate;

// The path without the UI folder in front (the whole path when it does not start with it).
const char* RestOf(const char* path) {
    return std::strncmp(path, kUIFolder, kUIFolderLength) == 0 ? path + kUIFolderLength : path;
}

// Each callback is tested before it is called, so unset services simply mean no skin.
bool SkinApplies() {
    return g_services.isGameMode && g_services.isGameMode() && g_services.hasSelectedSkin &&
           g_services.hasSelectedSkin() && g_services.skinFolder;
}

} // namespace

void SetUIPathServices(UIPathServices services) { g_services = std::move(services); }

const char* ResolveUIPath(const char* path) {
    if (path == nullptr || *path == '\0') {
        return path;
    }
    const char* rest = RestOf(path);
    if (SkinApplies()) {
        // Unpacking comes before the existence test, which could otherwise miss files not yet
        // unpacked.
        if (g_services.unpackSelectedSkin) {
            g_services.unpackSelectedSkin();
        }
        g_skinCandidate = g_services.skinFolder() + rest;
        if (DataResourceExists(g_skinCandidate.c_str())) {
            return g_skinCandidate.c_str();
        }
    }
    if (g_clientInfo.ServiceType != 0) {
        CLanguage* language = g_clientInfo.CurrentLanguage;
        const char* localized = language != nullptr ? language->GetLocalizedPath(path) : path;
        if (DataResourceExists(localized)) {
            return localized;
        }
        g_uiCandidate = std::string("UI\\") + rest;
        if (DataResourceExists(g_uiCandidate.c_str())) {
            return g_uiCandidate.c_str();
        }
    }
    return path;
}
