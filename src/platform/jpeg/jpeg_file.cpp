/*
 * Turns rows of BGR bytes into JPEG data, in memory or on disk, and JPEG data back into 32-bit
 * pixels. Both directions keep the library's order: error handler and setjmp first, then create,
 * source or destination, parameters, start, rows, finish and destroy. A fatal library error jumps
 * back to the setjmp of the running call, which frees its state and returns false. WriteBgrFile
 * encodes completely before it opens the file, so a picture that fails to encode leaves an
 * existing file untouched.
 */
#include "platform/jpeg/jpeg_file.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace platform::jpeg {

namespace {

// The base must stay the first member: the library hands back a pointer to it, and OnError casts
// that to the whole struct to reach the jump buffer.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf escape;
};

// The library requires that error_exit does not return to it, hence the jump.
void OnError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(manager->escape, 1);
}

void Silence(j_common_ptr, int) {}

} // namespace

bool EncodeBgr(const std::uint8_t* bgr, int width, int height, std::size_t rowBytes, std::string* out, int quality) {
    if (bgr == nullptr || out == nullptr || width <= 0 || height <= 0 ||
        rowBytes < static_cast<std::size_t>(width) * 3) {
        return false;
    }
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.emit_message = Silence;
    // The library's memory destination; it grows the buffer and leaves it to the caller.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(errors.escape)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    // The defaults depend on the input colour space, so that is set before this call and the
    // quality after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Rows step by rowBytes, so padding is passed over: rows of 3 pixels use 9 bytes but may
        // lie 12 apart.
        JSAMPROW row = const_cast<JSAMPROW>(bgr + info.next_scanline * rowBytes);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    out->assign(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return true;
}

bool WriteBgrFile(const std::string& hostPath, const std::uint8_t* bgr, int width, int height, std::size_t rowBytes,
                  int quality) {
    std::string bytes;
    if (!EncodeBgr(bgr, width, height, rowBytes, &bytes, quality)) {
        return false;
    }
    std::FILE* file = std::fopen(hostPath.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The close runs even after a short write, and its result counts too, because buffered bytes
    // may reach the disk only here. A partial file is removed.
    if (std::fclose(file) != 0 || !written) {
        std::remove(hostPath.c_str());
        return false;
    }
    return true;
}

bool Decode(const std::uint8_t* data, std::size_t size, Image* image, std::size_t maxPixels) {
    if (data == nullptr || size == 0 || image == nullptr) {
        return false;
    }
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.emit_message = Silence;
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (maxPixels != 0 && static_cast<std::size_t>(info.image_width) * info.image_height > maxPixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    // From here on an error can leave the image partly filled, so its content counts only when the
    // result is true.
    image->width = static_cast<int>(info.output_width);
    image->height = static_cast<int>(info.output_height);
    image->pixels.assign(static_cast<std::size_t>(image->width) * image->height, 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(image->pixels.data() +
                                                  static_cast<std::size_t>(info.output_scanline) * image->width);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    for (std::uint32_t& pixel : image->pixels) {
        // The fourth byte of BGRX carries no alpha, so each pixel is made opaque: 0x00112233
        // becomes 0xFF112233.
        pixel |= 0xFF000000u;
    }
    return true;
}

} // namespace platform::jpeg
