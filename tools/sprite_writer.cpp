/*
 * Builds sprite, palette and action files in memory as byte strings. Images are serialized when
 * added and kept in two lists, palette and 32-bit, which Write later joins behind a header that
 * counts them. The action writer instead takes one filled structure and walks it in a single pass.
 * In both formats the version number decides which fields exist, so a reader has to test the same
 * thresholds.
 */
#include "sprite_writer.h"

#include "float_writer.h"
#include "graphics/formats/spr_rle.h"
#include "platform/io/byte_writer.h"

void CSprWriter::AddPaletteImage(int width, int height, const std::vector<BYTE>& indices) {
    // The version is fixed at construction, so the form chosen here agrees with the one Write puts
    // in the header.
    if (m_version >= 0x201) {
        AddEncodedImage(width, height, EncodeSprRle(indices.data(), indices.size()));
        return;
    }
    CByteWriter w;
    w.U16(static_cast<WORD>(width));
    w.U16(static_cast<WORD>(height));
    // No length is stored with raw indices, so there must be exactly width * height of them for
    // the next image to be found.
    w.Bytes(indices.data(), indices.size());
    m_paletteImages.push_back(w.Data());
}

void CSprWriter::AddEncodedImage(int width, int height, const std::vector<BYTE>& stream) {
    CByteWriter w;
    w.U16(static_cast<WORD>(width));
    w.U16(static_cast<WORD>(height));
    // The length field has 16 bits, so a stream must stay below 65,536 bytes.
    w.U16(static_cast<WORD>(stream.size()));
    w.Bytes(stream.data(), stream.size());
    m_paletteImages.push_back(w.Data());
}

void CSprWriter::Add32BitImage(int width, int height, const std::vector<DWORD>& pixels) {
    CByteWriter w;
    w.U16(static_cast<WORD>(width));
    w.U16(static_cast<WORD>(height));
    // With width 3 and height 2, pixels 3 to 5 are written first, then 0 to 2.
    for (int row = height - 1; row >= 0; --row) {
        for (int column = 0; column < width; ++column) {
            const DWORD v = pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(column)];
            // For example, 0x80112233 is stored as the bytes 80 33 22 11.
            w.U8(static_cast<BYTE>(v >> 24)); // alpha, blue, green, red
            w.U8(static_cast<BYTE>(v));
            w.U8(static_cast<BYTE>(v >> 8));
            w.U8(static_cast<BYTE>(v >> 16));
        }
    }
    m_images32.push_back(w.Data());
}

std::string CSprWriter::Write() const {
    CByteWriter w;
    w.Bytes("SP", 2);
    w.U16(m_version);
    w.U16(static_cast<WORD>(m_paletteImages.size()));
    // Below 0x200 the 32-bit images are dropped, count and data alike.
    if (m_version >= 0x200) {
        w.U16(static_cast<WORD>(m_images32.size()));
    }
    for (const std::string& image : m_paletteImages) {
        w.Bytes(image);
    }
    if (m_version >= 0x200) {
        for (const std::string& image : m_images32) {
            w.Bytes(image);
        }
    }
    // The palette comes last, after the images, and is all zeros unless SetPalette was called.
    if (m_version >= 0x101) {
        w.Bytes(m_palette.data(), m_palette.size());
    }
    return w.Data();
}

std::string WritePal(const RawPalette& palette) {
    return std::string(reinterpret_cast<const char*>(palette.data()), palette.size());
}

namespace {

// A clip grows with the version: 16 bytes before 0x200, 32 from 0x200, 36 from 0x204 with the
// second zoom, and 44 from 0x205 with the image size.
void WriteClip(CByteWriter& w, WORD version, const CActWriterClip& c) {
    w.I32(c.clip.x);
    w.I32(c.clip.y);
    w.I32(c.clip.spriteIndex);
    w.U32(c.clip.mirror);
    if (version < 0x200) {
        return;
    }
    w.U8(c.clip.r);
    w.U8(c.clip.g);
    w.U8(c.clip.b);
    w.U8(c.clip.a);
    WriteF32(w, c.clip.xZoom);
    if (version >= 0x204) {
        WriteF32(w, c.clip.yZoom);
    }
    w.I32(c.clip.angle);
    w.I32(c.clip.spriteType);
    if (version >= 0x205) {
        w.I32(c.imageWidth);
        w.I32(c.imageHeight);
    }
}

} // namespace

std::string WriteAct(const CActWriterFile& file) {
    CByteWriter w;
    w.Bytes("AC", 2);
    w.U16(file.version);
    w.U16(static_cast<WORD>(file.actions.size()));
    w.Bytes(std::string(10, '\0'));
    for (const std::vector<CActWriterMotion>& motions : file.actions) {
        w.I32(static_cast<std::int32_t>(motions.size()));
        for (const CActWriterMotion& motion : motions) {
            for (int v : motion.range1) {
                w.I32(v);
            }
            for (int v : motion.range2) {
                w.I32(v);
            }
            // A declared count changes just this number; the loop below still writes the clips
            // that are present.
            w.I32(motion.declaredClipCount.value_or(static_cast<std::int32_t>(motion.clips.size())));
            for (const CActWriterClip& clip : motion.clips) {
                WriteClip(w, file.version, clip);
            }
            if (file.version >= 0x200) {
                w.I32(motion.eventId);
            }
            if (file.version >= 0x203) {
                w.I32(static_cast<std::int32_t>(motion.anchors.size()));
                for (const CActAnchor& anchor : motion.anchors) {
                    w.I32(0);
                    w.I32(anchor.x);
                    w.I32(anchor.y);
                    w.I32(anchor.attribute);
                }
            }
        }
    }
    if (file.version >= 0x201) {
        w.I32(static_cast<std::int32_t>(file.events.size()));
        for (const std::string& event : file.events) {
            w.FixedString(event, 40);
        }
    }
    if (file.version >= 0x202) {
        for (std::size_t i = 0; i < file.actions.size(); ++i) {
            // No count is stored, since there is one delay per action: three actions with one
            // delay given yield that delay, 4.0 and 4.0, and surplus delays are ignored.
            WriteF32(w, i < file.delays.size() ? file.delays[i] : 4.0f);
        }
    }
    return w.Data();
}
