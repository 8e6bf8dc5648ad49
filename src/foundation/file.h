// One file of the file layer: read whole into memory (from an archive or a loose
// file), or a handle for writing.
#pragma once

#include <string>

#include "platform/win32/win_types.h"

// Loose files are searched before the archives when set ("readfolder" in the client information).
extern bool g_ReadFolder;

// Called with the path of every read that finds its file nowhere (tools and tests that
// list what a run lacked); null for none.
using FileMissRecorder = void (*)(const char* path);
void SetFileMissRecorder(FileMissRecorder recorder);

class CFile {
public:
    // Mode bit 0 opens for writing; the program's writers pass this value.
    static constexpr DWORD kWriteMode = 0x1001;

    CFile() = default;
    ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Read mode (0): the whole file in one block; with inDataFolder the name goes
    // through the data-folder rule and must stay inside it; diskOnly skips the
    // archives. Write mode (bit 0): creates or truncates the file; a failure shows
    // the path in an error box.
    bool Open(const char* name, DWORD mode, bool inDataFolder, bool diskOnly);

    // Copies count bytes from the read position; false (nothing copied) past the end.
    bool Read(void* destination, DWORD count);
    bool Write(const void* source, DWORD count);
    void Close();

    // The file's bytes in read mode (followed by at least 8 zero bytes), else null.
    const BYTE* GetData() const { return m_data; }
    DWORD GetSize() const { return m_size; }
    DWORD GetPosition() const { return m_position; }
    const char* GetPath() const { return m_path.c_str(); }

private:
    HANDLE m_handle = nullptr;
    BYTE* m_data = nullptr;
    DWORD m_position = 0;
    DWORD m_size = 0;
    std::string m_path;
};
