/*
 * Opens a zip archive read-only through libzip, describes its entries by index and copies single
 * entries out to new files. Open has to succeed first: without an archive the count is 0 and the
 * calls that take an index return false. Paths given by the caller pass through MapPath before
 * they reach the host. The object owns the libzip handle, and Close releases it, also on
 * destruction and before another Open.
 */
#include "platform/zip/zip_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstring>
#include <vector>

#include "platform/win32/code_page.h"
#include "platform/win32/path_map.h"

namespace platform {

namespace {

constexpr std::size_t kCopyBlock = 64 * 1024;

zip_t* AsZip(void* archive) { return static_cast<zip_t*>(archive); }

// Names flagged UTF-8 (or plain ASCII) read the same raw and strictly; any other name
// is taken as bytes in the service code page, as the archiving system stored them.
std::string EntryName(zip_t* archive, zip_uint64_t index) {
    const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    if (raw == nullptr) {
        return std::string();
    }
    std::string name = raw;
    const char* strict = zip_get_name(archive, index, ZIP_FL_ENC_STRICT);
    if (strict != nullptr && name == strict) {
        return FromUtf8(name, CP_ACP);
    }
    return name;
}

bool IsUnixLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) {
        return false;
    }
    // The Unix file mode lies in the upper 16 bits, which mean this only if a Unix system made the
    // entry. Attributes 0xA1FF0000 give mode 0xA1FF, whose type bits 0xA000 are S_IFLNK.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    // One write may take fewer bytes than asked, so the rest is offered again. A result of 0
    // counts as failure, which keeps the loop from spinning.
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool CopyEntry(zip_file_t* entry, int fd) {
    std::vector<char> block(kCopyBlock);
    while (true) {
        const zip_int64_t got = zip_fread(entry, block.data(), block.size());
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        if (!WriteAll(fd, block.data(), static_cast<std::size_t>(got))) {
            return false;
        }
    }
}

} // namespace

ZipArchive::~ZipArchive() { Close(); }

bool ZipArchive::Open(const std::string& gamePath) {
    Close();
    int error = 0;
    m_archive = zip_open(MapPath(gamePath).c_str(), ZIP_RDONLY, &error);
    return m_archive != nullptr;
}

void ZipArchive::Close() {
    if (m_archive != nullptr) {
        // Discarding frees the handle without writing anything back; the null that follows makes a
        // repeated Close do nothing.
        zip_discard(AsZip(m_archive));
        m_archive = nullptr;
    }
}

std::size_t ZipArchive::GetEntryCount() const {
    if (m_archive == nullptr) {
        return 0;
    }
    const zip_int64_t count = zip_get_num_entries(AsZip(m_archive), 0);
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

bool ZipArchive::GetEntry(std::size_t index, Entry& entry) const {
    if (m_archive == nullptr || index >= GetEntryCount()) {
        return false;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(AsZip(m_archive), index, 0, &stat) != 0) {
        return false;
    }
    entry.name = EntryName(AsZip(m_archive), index);
    entry.isFolder = !entry.name.empty() && (entry.name.back() == '/' || entry.name.back() == '\\');
    entry.isLink = IsUnixLink(AsZip(m_archive), index);
    // A size of 0 can also mean that libzip gave none, so it does not prove the entry empty.
    entry.size = (stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : 0;
    return !entry.name.empty();
}

bool ZipArchive::ExtractTo(std::size_t index, const std::string& gamePath) const {
    if (m_archive == nullptr || index >= GetEntryCount()) {
        return false;
    }
    zip_file_t* entry = zip_fopen_index(AsZip(m_archive), index, 0);
    if (entry == nullptr) {
        return false;
    }
    const std::string hostPath = MapPath(gamePath);
    // O_EXCL makes the open fail if the path already exists, so no existing file is overwritten
    // and the unlink below removes only a file created here.
    const int fd = open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        zip_fclose(entry);
        return false;
    }
    const bool copied = CopyEntry(entry, fd);
    // The close result counts too, because some file systems report a failed write only then.
    const bool closed = close(fd) == 0;
    zip_fclose(entry);
    if (!copied || !closed) {
        unlink(hostPath.c_str());
        return false;
    }
    return true;
}

} // namespace platform
