#include "graphics/formats/spr_res.h"

CSprRes::CSprRes() = default;

CSprRes::~CSprRes() = default;

const CSprImage* CSprRes::GetSprite(int type, int index) const {
    if (type < 0 || type > 1 || index < 0 || static_cast<std::size_t>(index) >= m_images[type].size()) {
        return nullptr;
    }
    return m_images[type][static_cast<std::size_t>(index)].get();
}

CSprImage* CSprRes::AddImage(int type) {
    if (type < 0 || type > 1) {
        return nullptr;
    }
    m_images[type].push_back(std::make_unique<CSprImage>());
    return m_images[type].back().get();
}
