// The robe paths of one character. Building a robe path asks a script and looks for a
// file; a character draws its robe every frame with the same look, so the paths are built
// once per look and then handed out as they are, without building or allocating again.
#pragma once

#include <string>

class CRobePathCache {
public:
    // The path CUIResourceMgr::GetRobePath gives for these values (empty without the
    // builder). The text stays valid until the next call with another look.
    const std::string& GetRobePath(int ext, int job, int sex, int robeId, bool alternative);

private:
    struct Slot {
        bool built = false;
        unsigned generation = 0; // of the name tables the path was built from
        int job = 0;
        int sex = 0;
        int robeId = 0;
        bool alternative = false;
        std::string path;
    };

    Slot m_slots[2]; // act, spr
};
