/*
 * Packs one stream into a compound file built in memory, and pulls one named stream out of a
 * compound file on disk, both through libgsf. The two functions share only the library's one-time
 * setup, which each runs first, so they may be called in either order. Results go into the
 * caller's strings, and the gsf objects are released from the innermost outward.
 */
#include "platform/xls/compound_file.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <mutex>

namespace platform::xls {

namespace {

void InitGsf() {
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

// Reads in steps of one sector, so that a damaged chain still gives what came before it.
constexpr gsf_off_t kReadStep = 512;

} // namespace

bool MakeCompoundFile(const std::string& streamName, const std::string& stream, std::string& file) {
    InitGsf();
    GsfOutput* sink = gsf_output_memory_new();
    if (sink == nullptr) {
        return false;
    }
    bool ok = false;
    if (GsfOutfile* root = gsf_outfile_msole_new(sink)) {
        if (GsfOutput* child = gsf_outfile_new_child(root, streamName.c_str(), FALSE)) {
            ok = gsf_output_write(child, stream.size(), reinterpret_cast<const guint8*>(stream.data())) != FALSE;
            // The close stands left of the && so that it runs even after a failed write, while the
            // earlier failure still keeps the result false.
            ok = gsf_output_close(child) != FALSE && ok;
            g_object_unref(child);
        }
        ok = gsf_output_close(GSF_OUTPUT(root)) != FALSE && ok;
        g_object_unref(root);
    }
    // On failure `file` keeps whatever the caller had in it.
    if (ok) {
        const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink));
        const gsf_off_t size = gsf_output_size(sink);
        ok = bytes != nullptr && size > 0;
        if (ok) {
            file.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
        }
    }
    // Closing the compound file closed the memory output under it.
    g_object_unref(sink);
    return ok;
}

bool ReadCompoundStream(const std::string& hostPath, const std::string& streamName, std::string& stream, bool& whole) {
    InitGsf();
    stream.clear();
    whole = false;
    GsfInput* file = gsf_input_stdio_new(hostPath.c_str(), nullptr);
    if (file == nullptr) {
        return false;
    }
    bool found = false;
    if (GsfInfile* root = gsf_infile_msole_new(file, nullptr)) {
        if (GsfInput* child = gsf_infile_child_by_name(root, streamName.c_str())) {
            found = true;
            const gsf_off_t size = gsf_input_size(child);
            gsf_off_t done = 0;
            while (done < size) {
                // The last step is cut to what is left, as a read gives the full count or null. Of
                // 1300 bytes the steps are 512, 512 and 276; if the third fails, `stream` keeps
                // 1024 bytes and `whole` stays false.
                const gsf_off_t step = std::min(kReadStep, size - done);
                const guint8* bytes = gsf_input_read(child, static_cast<std::size_t>(step), nullptr);
                if (bytes == nullptr) {
                    break;
                }
                stream.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(step));
                done += step;
            }
            whole = done == size;
            g_object_unref(child);
        }
        g_object_unref(root);
    }
    g_object_unref(file);
    return found;
}

} // namespace platform::xls
