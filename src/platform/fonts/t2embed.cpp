/*
 * Turns an embedded-font file, delivered by a callback, into a registered face. TTLoadEmbeddedFont
 * reads the size and then the rest, unpacks the file with libeot, checks the caller's reference
 * text against the root strings in the header, and only then passes the TrueType bytes to the face
 * registry. The reference it hands out is the registry's own, and TTDeleteEmbeddedFont gives it
 * back there.
 */
#include "platform/fonts/t2embed.h"

extern "C" {
#include <libeot/libeot.h>
}

#include <string>
#include <vector>

#include "platform/fonts/embedded_faces.h"
#include "platform/io/byte_reader.h"
#include "platform/win32/code_page.h"

namespace {

// The library is part of the program; its handle only marks it open.
char g_libraryMark;

// `length` counts 16-bit units, not bytes. Closing zeros are dropped so that they do not become
// part of the name.
std::u16string FromUtf16(const std::uint16_t* text, std::size_t length) {
    std::u16string out;
    if (text != nullptr) {
        out.assign(reinterpret_cast<const char16_t*>(text), length);
        while (!out.empty() && out.back() == u'\0') {
            out.pop_back();
        }
    }
    return out;
}

char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool StartsWithIgnoringCase(const std::u16string& text, const std::u16string& prefix) {
    if (prefix.empty() || prefix.size() > text.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (LowerAscii(text[i]) != LowerAscii(prefix[i])) {
            return false;
        }
    }
    return true;
}

// The root strings of the file's header (version 0x00020001 and later): the addresses of
// the pages the font was made for, UTF-16 texts separated by zeros.
std::vector<std::u16string> ReadRootStrings(const std::vector<unsigned char>& file) {
    std::vector<std::u16string> roots;
    CByteReader reader(file.data(), file.size());
    std::uint32_t version = 0;
    // Twelve bytes are behind the reader once the version is read, so 68 more bring it to offset
    // 80, where the names begin. An older version gives no root strings, which ReferenceAllowed
    // takes as no restriction.
    if (!reader.Skip(8) || !reader.U32(version) || version < 0x00020001u || !reader.Skip(80 - 12)) {
        return roots;
    }
    // Family, style, version and full name, each after a padding word.
    for (int name = 0; name < 4; ++name) {
        std::uint16_t size = 0;
        if (!reader.Skip(2) || !reader.U16(size) || !reader.Skip(size)) {
            return roots;
        }
    }
    std::uint16_t size = 0;
    if (!reader.Skip(2) || !reader.U16(size) || !reader.Has(size)) {
        return roots;
    }
    std::u16string current;
    // Goes through whole 16-bit units, low byte first, and leaves out an odd last byte: with
    // position 100 and size 7, units are read at 100, 102 and 104.
    for (std::size_t i = reader.Position(); i + 1 < reader.Position() + size; i += 2) {
        char16_t c = static_cast<char16_t>(file[i] | (file[i + 1] << 8));
        if (c == u'\0') {
            if (!current.empty()) {
                roots.push_back(current);
            }
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) {
        roots.push_back(current);
    }
    return roots;
}

// A file with root strings may only be used by a reference that begins with one of them.
bool ReferenceAllowed(const std::vector<std::u16string>& roots, const TTLOADINFO* loadInfo) {
    if (roots.empty()) {
        return true;
    }
    std::u16string reference;
    // Without a reference text the string stays empty and begins with none of the roots, so the
    // load is refused.
    if (loadInfo != nullptr && loadInfo->pusRefStr != nullptr) {
        reference.assign(loadInfo->pusRefStr, loadInfo->usRefStrSize);
    }
    for (const std::u16string& root : roots) {
        if (StartsWithIgnoringCase(reference, root)) {
            return true;
        }
    }
    return false;
}

bool ReadExactly(READEMBEDPROC read, void* stream, unsigned char* buffer, unsigned long size) {
    unsigned long done = 0;
    while (done < size) {
        unsigned long got = read(stream, buffer + done, size - done);
        // The callback may deliver in parts: for 10 bytes, 4 and then 6 will do. A count of zero
        // fails the read, and so does one above what was asked for, which would carry `done` past
        // the size.
        if (got == 0 || got > size - done) {
            return false;
        }
        done += got;
    }
    return true;
}

} // namespace

LONG TTLoadEmbeddedFont(HANDLE* fontReference, ULONG, ULONG* privilegeStatus, ULONG, ULONG* status, READEMBEDPROC read,
                        void* stream, const WCHAR* windowsFamilyName, const char*, const TTLOADINFO* loadInfo) {
    if (fontReference == nullptr || read == nullptr) {
        return kEmbedErrorInput;
    }
    *fontReference = nullptr;
    if (status != nullptr) {
        *status = 0;
    }
    if (privilegeStatus != nullptr) {
        *privilegeStatus = 0;
    }
    // The file starts with its own total size.
    std::vector<unsigned char> file(4);
    if (!ReadExactly(read, stream, file.data(), 4)) {
        return kEmbedErrorRead;
    }
    std::uint32_t total = CByteReader(file.data(), 4).U32();
    // The total counts its own four bytes, so a usable file is larger than 4. The limit is tested
    // before the resize, so a wrong size cannot ask for a huge buffer.
    if (total <= 4 || total > kMaxEmbeddedFontBytes) {
        return kEmbedErrorFontData;
    }
    file.resize(total);
    if (!ReadExactly(read, stream, file.data() + 4, total - 4)) {
        return kEmbedErrorRead;
    }

    EOTMetadata metadata{};
    std::uint8_t* trueType = nullptr;
    unsigned trueTypeSize = 0;
    EOTError error = EOT2ttf_buffer(file.data(), total, &metadata, &trueType, &trueTypeSize);
    // Codes from EOT_WARN upward are warnings, and the font is still used.
    if (error != EOT_SUCCESS && error < EOT_WARN) {
        if (trueType != nullptr) {
            EOTfreeBuffer(trueType);
        }
        return error == EOT_CANT_ALLOCATE_MEMORY              ? kEmbedErrorNoMemory
               : error == EOT_COMPRESSION_NOT_YET_IMPLEMENTED ? kEmbedErrorCompression
                                                              : kEmbedErrorFontData;
    }
    // The verdict is acted on only after libeot's buffers are freed, so that both outcomes release
    // them. The name, whose size is in bytes, and the font data are copied out before that.
    bool allowed = ReferenceAllowed(ReadRootStrings(file), loadInfo);
    std::u16string fontFamily = FromUtf16(metadata.familyName, metadata.familyNameSize / 2);
    std::vector<unsigned char> bytes(trueType, trueType + trueTypeSize);
    EOTfreeBuffer(trueType);
    EOTfreeMetadata(&metadata);
    if (!allowed) {
        return kEmbedErrorReference;
    }

    std::u16string family = windowsFamilyName != nullptr ? std::u16string(windowsFamilyName) : fontFamily;
    bool exists = false;
    // A null reference has two meanings, which `exists` tells apart: the family is taken, or no
    // face could be made.
    HANDLE reference = platform::RegisterEmbeddedFace(platform::FromWide(family, CP_UTF8), std::move(bytes), &exists);
    if (exists) {
        return kEmbedErrorFontExists;
    }
    if (reference == nullptr) {
        return kEmbedErrorFontData;
    }
    *fontReference = reference;
    return 0;
}

LONG TTDeleteEmbeddedFont(HANDLE fontReference, ULONG, ULONG* status) {
    if (status != nullptr) {
        *status = 0;
    }
    return platform::RemoveEmbeddedFace(fontReference) ? 0 : kEmbedErrorInput;
}

namespace platform {

HMODULE OpenFontEmbeddingLibrary() { return reinterpret_cast<HMODULE>(&g_libraryMark); }

void CloseFontEmbeddingLibrary(HMODULE) {}

} // namespace platform
