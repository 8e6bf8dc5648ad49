/*
 * Helpers that keep values read from files within bounds: record counts, float conversions,
 * fixed-size names and parent links.
 */
#include "graphics/formats/format_utils.h"

#include <cstring>
#include <limits>

#include "platform/io/byte_reader.h"

bool HasRecords(CByteReader& reader, std::uint64_t count, std::uint64_t recordSize) {
    if (recordSize != 0 && count > std::numeric_limits<std::uint64_t>::max() / recordSize) {
        // Asking for one byte more than is left is what puts the reader into its failed state.
        reader.Has(reader.Remaining() + 1);
        return false;
    }
    std::uint64_t bytes = count * recordSize;
    if (bytes > reader.Remaining()) {
        reader.Has(reader.Remaining() + 1);
        return false;
    }
    return reader.Ok();
}

bool HasRecords(CByteReader& reader, std::int32_t count, std::uint64_t recordSize) {
    // A negative count stops before the reader is touched, so test the result, not the reader. The
    // cast selects the unsigned overload.
    return count >= 0 && HasRecords(reader, static_cast<std::uint64_t>(count), recordSize);
}

int TruncToInt(float value) {
    if (!(value == value)) {
        return 0;
    }
    // Converting an out-of-range float is undefined, so limits come first. This constant rounds to
    // 2147483648; the next float below, 2147483520, fits.
    if (value >= 2147483647.0f) {
        return std::numeric_limits<int>::max();
    }
    if (value <= -2147483648.0f) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

bool ReadName(CByteReader& reader, char* out, std::size_t outSize, std::size_t fieldSize) {
    if (outSize == 0 || !reader.Has(fieldSize)) {
        if (outSize != 0) {
            out[0] = '\0';
        }
        return false;
    }
    const char* field = reinterpret_cast<const char*>(reader.Current());
    const void* zero = std::memchr(field, 0, fieldSize);
    std::size_t length = zero != nullptr ? static_cast<const char*>(zero) - field : fieldSize;
    if (length > outSize - 1) {
        length = outSize - 1;
    }
    std::memcpy(out, field, length);
    out[length] = '\0';
    // The full field is consumed even when the name was cut, keeping the reader aligned with the
    // next field.
    reader.Skip(fieldSize);
    return true;
}

void CopyName(char* out, std::size_t outSize, const char* text) {
    if (outSize == 0) {
        return;
    }
    std::size_t length = text != nullptr ? std::strlen(text) : 0;
    if (length > outSize - 1) {
        length = outSize - 1;
    }
    // Keeps a null text away from memcpy.
    if (length != 0) {
        std::memcpy(out, text, length);
    }
    out[length] = '\0';
}

// Follows parents upward from each node; meeting a node of the current walk means a loop, so {1,
// 2, 0} fails. Several roots are fine. Entries must be below the vector's size, as they index
// state unchecked.
bool ParentsFormATree(const std::vector<int>& parentOf) {
    enum : std::uint8_t { kUnseen, kOnPath, kDone };
    std::vector<std::uint8_t> state(parentOf.size(), kUnseen);
    std::vector<int> path;
    for (std::size_t start = 0; start < parentOf.size(); ++start) {
        path.clear();
        int node = static_cast<int>(start);
        while (node >= 0 && state[node] == kUnseen) {
            state[node] = kOnPath;
            path.push_back(node);
            node = parentOf[node];
        }
        if (node >= 0 && state[node] == kOnPath) {
            return false;
        }
        // Marked done so that a later walk joining this path stops there instead of taking it for
        // a loop.
        for (int visited : path) {
            state[visited] = kDone;
        }
    }
    return true;
}
