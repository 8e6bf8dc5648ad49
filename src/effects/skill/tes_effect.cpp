#include "effects/skill/tes_effect.h"

CTesEffect::~CTesEffect() = default;
