#include "ui/windows/general/frame_wnd_helpers.h"

#include <cstring>

void MakeValidFileName(std::string& name) {
    for (char& c : name) {
        if (c != '\0' && std::strchr("\"*/:<>?\\|", c) != nullptr) {
            c = '_';
        }
    }
}
