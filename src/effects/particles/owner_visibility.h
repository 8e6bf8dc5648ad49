// The hiding rule of the level auras: an owner that hides (state-option bit 2) or is not
// shown hides its aura. A missing owner hides nothing.
#pragma once

bool IsOwnerHidden(int ownerId);
