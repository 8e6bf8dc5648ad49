#include "graphics/formats/act_res.h"

CActRes::CActRes() = default;

CActRes::~CActRes() = default;

int CActRes::GetMotionCount(int action) const {
    if (action < 0 || static_cast<std::size_t>(action) >= m_actions.size()) {
        return 0;
    }
    return static_cast<int>(m_actions[static_cast<std::size_t>(action)].size());
}

const CActMotion* CActRes::GetMotion(int action, int motion) const {
    if (motion < 0 || motion >= GetMotionCount(action)) {
        return nullptr;
    }
    return &m_actions[static_cast<std::size_t>(action)][static_cast<std::size_t>(motion)];
}
