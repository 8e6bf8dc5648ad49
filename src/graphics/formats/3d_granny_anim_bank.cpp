/*
 * Hands out skeletal animations by row and column, reading a file when its cell is first asked
 * for. GetAnimation builds the file name; Load parses the file, builds a mesh set from its first
 * model and puts the animation in the table. That animation comes from a second copy of the file,
 * which the table keeps while m_file is replaced by a later load. Replaced copies wait in
 * m_retiredFiles until FreeAll, so animation pointers handed out last until then. Column 0 has
 * file names only once SetGrannyJobNameSource has installed a source.
 */
#include "graphics/formats/3d_granny_anim_bank.h"

#include <cstdio>

#include "foundation/data_path.h"
#include "foundation/error_msg.h"
#include "foundation/file.h"

C3dGrannyAnimBank g_grannyAnimBank;

namespace {

// The job whose name names each row's own model file.
constexpr int kRowJobIds[C3dGrannyAnimBank::kLastLoadedRow + 1] = {1288, 722,  1324, 1000, 1000,
                                                                   1000, 1000, 1286, 1285, 1287};
constexpr const char* kActionNames[C3dGrannyAnimBank::kLastLoadedColumn + 1] = {"stand", "move", "attack", "dead",
                                                                                "damage"};
// Row 1's files are named but never loaded.
constexpr int kUnloadedRow = 1;

GrannyJobNameSource& JobNameSource() {
    // A local static is built on first use, so a source can be installed even while other globals
    // are still being constructed.
    static GrannyJobNameSource source;
    return source;
}

std::string JobName(int jobId) { return JobNameSource() ? JobNameSource()(jobId) : std::string(); }

// The name without the extension of its last part.
std::string WithoutExtension(const std::string& name) {
    const std::size_t dot = name.find_last_of('.');
    const std::size_t slash = name.find_last_of("\\/");
    // A dot in a folder name is no extension: "a.b\c" stays whole, while "a\c.gr2" becomes "a\c".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return name;
    }
    return name.substr(0, dot);
}

} // namespace

void SetGrannyJobNameSource(GrannyJobNameSource source) { JobNameSource() = std::move(source); }

C3dGrannyAnimBank::C3dGrannyAnimBank() = default;

C3dGrannyAnimBank::~C3dGrannyAnimBank() { FreeAll(); }

bool C3dGrannyAnimBank::Load(const char* fileName, int row, int column) {
    if (!GrannyVersionsMatch_(2, 1, 0, 5)) {
        ErrorMsg("doesn't match the .h file used during compilation");
        return false;
    }
    if (!InTable(row, column)) {
        return false;
    }
    m_textureCount = m_boneCount = m_modelCount = m_deformFlag = 0;
    granny_file* file = nullptr;
    {
        CFile source;
        if (!source.Open(fileName, 0, true, false)) {
            return false;
        }
        file = GrannyReadEntireFileFromMemory(static_cast<int>(source.GetSize()), source.GetData());
    }
    if (file == nullptr) {
        return false;
    }
    granny_file_info* info = GrannyGetFileInfo(file);
    if (info == nullptr) {
        ErrorMsg("Unable to access file data .gr2");
        GrannyFreeFile(file);
        return false;
    }
    SetFileName(fileName);
    m_textureCount = static_cast<int>(info->Textures.size());
    m_modelCount = static_cast<int>(info->Models.size());
    // The new file replaces the previous one together with the mesh set built from it.
    FreeMeshSet();
    // The old mesh rows point into the old file, so it is freed only after them; info belongs to
    // the new file and stays valid.
    FreeFile();
    m_file = file;
    if (!info->Models.empty()) {
        BuildMeshSet(&info->Models[0], false);
    }
    // A file without animations still loads, but leaves its table cell as it was.
    if (!info->Animations.empty()) {
        // ReadGrannyFile appends ".gr2" itself, hence the name without its extension.
        granny_file* animationFile = ReadGrannyFile(WithoutExtension(fileName).c_str(), "");
        granny_file_info* animationInfo = GrannyGetFileInfo(animationFile);
        if (m_meshSet != nullptr && m_meshSet->instance != nullptr && animationInfo != nullptr &&
            animationInfo->Animations.size() == 1) {
            for (int section = GrannyRigidVertexSection; section < GrannySectionCount; ++section) {
                GrannyFreeFileSection(animationFile, section); // only the animation is kept
            }
            Store(row, column, &animationInfo->Animations[0], animationFile);
        } else {
            if (animationInfo != nullptr) {
                ErrorMsg("This sample only supports single-animation files");
            }
            GrannyFreeFile(animationFile);
            Store(row, column, nullptr, nullptr);
            FreeMeshSet();
            FreeFile();
            return false;
        }
    }
    // The pose is sized by the bone count that BuildMeshSet found, and the sections can go only
    // because the indices have been copied by now.
    NewLocalPose();
    FreeCopiedSections();
    m_extent = kLoadedExtent;
    return true;
}

void C3dGrannyAnimBank::Store(int row, int column, const granny_animation* animation, granny_file* file) {
    // Controls may still play the animation it replaces: its file goes at FreeAll.
    if (m_animationFiles[row][column] != nullptr) {
        m_retiredFiles.push_back(m_animationFiles[row][column]);
    }
    m_table[row][column] = animation;
    m_animationFiles[row][column] = file;
}

// Row 2, column 2 gives "model\3dmob_bone\2_attack.gr2". Column 0 uses the job name as it stands,
// so that text must bring its own extension.
std::string C3dGrannyAnimBank::GetAnimationFileName(int row, int column) const {
    if (row < 0 || row > kLastLoadedRow || column < 0 || column > kLastLoadedColumn) {
        return std::string();
    }
    if (column == 0) {
        const std::string job = JobName(kRowJobIds[row]);
        return job.empty() ? std::string() : "model\\3dmob\\" + job;
    }
    char name[64];
    std::snprintf(name, sizeof(name), "model\\3dmob_bone\\%d_%s.gr2", row, kActionNames[column]);
    return name;
}

const granny_animation* C3dGrannyAnimBank::GetAnimation(int row, int column) {
    if (!InTable(row, column)) {
        return nullptr;
    }
    // The table is asked before the row and column limits, so an animation that a direct Load put
    // in a later cell is still found.
    if (m_table[row][column] != nullptr) {
        return m_table[row][column];
    }
    if (row > kLastLoadedRow || column > kLastLoadedColumn || m_failed[row][column]) {
        return nullptr;
    }
    const std::string name = GetAnimationFileName(row, column);
    if (name.empty() || !IsFileExist(name.c_str(), false)) {
        // A missing file is not marked as failed, so the next request looks for it again.
        return nullptr;
    }
    if (row != kUnloadedRow) {
        Load(name.c_str(), row, column);
        // A file that did not give its animation is not read (nor reported) again.
        m_failed[row][column] = m_table[row][column] == nullptr;
    }
    return m_table[row][column];
}

// Storing null moves each held file to the retired list, so one loop frees both the current files
// and those replaced earlier. Animation pointers handed out before are dead afterwards, and
// clearing m_failed lets failed cells load again.
void C3dGrannyAnimBank::FreeAll() {
    FreeMeshSet();
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            Store(row, column, nullptr, nullptr);
            m_failed[row][column] = false;
        }
    }
    for (granny_file* file : m_retiredFiles) {
        GrannyFreeFile(file);
    }
    m_retiredFiles.clear();
    FreeLocalPose();
    FreeFile();
}
