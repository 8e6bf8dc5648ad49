// Zip archives read in-process: the entry list and the bytes of an entry streamed into
// a new file. Paths are game paths ("\" separated, in the service code page).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class ZipArchive {
public:
    struct Entry {
        std::string name; // in the service code page, with the separators the archive stores
        bool isFolder = false;
        bool isLink = false; // a symbolic link stored by a Unix archiver
        std::uint64_t size = 0;
    };

    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // False when the file is missing or is not a readable zip archive.
    bool Open(const std::string& gamePath);
    void Close();

    std::size_t GetEntryCount() const;
    bool GetEntry(std::size_t index, Entry& entry) const;
    // Writes the entry's bytes into a file that must not exist yet (an existing file or
    // link is never written through). False, leaving no file, when anything fails.
    bool ExtractTo(std::size_t index, const std::string& gamePath) const;

private:
    void* m_archive = nullptr;
};

} // namespace platform
