/*
 * Writes a list of entries into a new zip archive, replacing a file already at the path.
 */
#include "support/zip_fixture.h"

#include <sys/stat.h>
#include <zip.h>

namespace testsupport {

bool WriteZip(const std::string& hostPath, const std::vector<ZipEntry>& entries) {
    int error = 0;
    zip_t* archive = zip_open(hostPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        return false;
    }
    for (const ZipEntry& entry : entries) {
        // The last argument 0 leaves the bytes with the caller; entries must outlive zip_close,
        // which reads them.
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        if (source == nullptr) {
            zip_discard(archive);
            return false;
        }
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_GUESS);
        if (index < 0) {
            // A source not taken by the archive has to be freed here.
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        if (entry.link) {
            // The Unix mode sits in the upper 16 bits: 0xA1FF becomes 0xA1FF0000.
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        }
    }
    return zip_close(archive) == 0;
}

} // namespace testsupport
