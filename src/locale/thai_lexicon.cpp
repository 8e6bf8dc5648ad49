/*
 * Builds a set of words as a tree, packs it into one byte array and looks texts up there. AddWord
 * fills the tree, and Compile writes it out through WriteList and WriteChain, which call each
 * other. Load takes a ready array from a file instead, and IsTrieSound walks it before it is
 * accepted. A list is a row of 3-byte entries closed by a byte with bit 0x40; an entry points to
 * one character followed by its child list, or to a counted chain. Words must be added before
 * Compile, since an existing trie is not rebuilt.
 */
#include "locale/thai_lexicon.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/data_file_access.h"
#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"
#include "platform/win32/path_map.h"

namespace {

constexpr std::size_t kWordCountAt = 260;
constexpr std::size_t kNodeCountAt = 264;
constexpr std::size_t kCheckAt = 268;
constexpr std::size_t kTrieLengthAt = 272;
constexpr std::size_t kLoadedAt = 276;

// The first two are bits of a list byte and share it with the six high offset bits. The other two
// are bits of the optional byte after a chain character. Such a flag byte is below 32 and a
// character is not, so its value alone tells them apart.
constexpr BYTE kEndByte = 0x40;
constexpr BYTE kWordBit = 0x80;
constexpr BYTE kFlagWordEnd = 2;
constexpr BYTE kFlagGoesOn = 4;
// The count of a chain is a byte below 32, so a chain holds at most 31 characters.
constexpr int kMaxChain = 31;

DWORD HeaderWord(const BYTE* header, std::size_t offset) {
    CByteReader reader(header + offset, 4);
    std::uint32_t value = 0;
    reader.U32(value);
    return value;
}

// The node a list entry points to: a 22-bit offset in the entry's three bytes, which the
// caller has checked are present.
std::size_t EntryNode(const ThaiLexicon& lexicon, std::size_t entry) {
    // The mask drops the two marker bits: the bytes 81 02 03 give offset 0x010203.
    return (static_cast<std::size_t>(lexicon.At(entry) & 0x3F) << 16) |
           (static_cast<std::size_t>(lexicon.At(entry + 1)) << 8) | static_cast<std::size_t>(lexicon.At(entry + 2));
}

// Every list and node the trie reaches lies inside it and is well formed. Each list is
// checked once, so a damaged trie that points back into itself can't loop.
bool IsTrieSound(const ThaiLexicon& lexicon) {
    std::size_t length = lexicon.GetTrieLength();
    std::vector<bool> seen(length, false);
    std::vector<std::size_t> lists{0};
    while (!lists.empty()) {
        std::size_t list = lists.back();
        lists.pop_back();
        if (list >= length) {
            return false;
        }
        if (seen[list]) {
            continue;
        }
        seen[list] = true;
        for (std::size_t p = list;; p += 3) {
            // Past the end At gives -1, so a list without a closing byte fails here instead of
            // running on.
            int first = lexicon.At(p);
            if (first < 0) {
                return false;
            }
            if ((first & kEndByte) != 0) {
                break;
            }
            if (lexicon.At(p + 2) < 0) {
                return false;
            }
            std::size_t node = EntryNode(lexicon, p);
            int lead = lexicon.At(node);
            if (lead < 0) {
                return false;
            }
            if (lead >= 32) {
                // The child list starts right after the character. Its offset is tested when it is
                // popped, so a character in the very last byte is refused there.
                lists.push_back(node + 1);
                continue;
            }
            if (lead == 0) {
                return false;
            }
            std::size_t pos = node + 1;
            int flag = 0;
            for (int j = 0; j < lead; ++j) {
                if (lexicon.At(pos) < 32) {
                    return false;
                }
                ++pos;
                flag = lexicon.At(pos);
                if (flag >= 0 && flag < 32) {
                    ++pos;
                } else {
                    flag = 0;
                }
            }
            // The flag was overwritten for each character, so this is the one after the last, the
            // only place where a list may follow.
            if ((flag & kFlagGoesOn) != 0) {
                lists.push_back(pos);
            }
        }
    }
    return true;
}

} // namespace

ThaiLexicon::ThaiLexicon() = default;
ThaiLexicon::~ThaiLexicon() = default;

void ThaiLexicon::FreeTrie() {
    m_trie.clear();
    m_trie.shrink_to_fit();
    m_header[kLoadedAt] = 0;
}

bool ThaiLexicon::Load(const char* fileName) {
    FreeTrie();
    std::string bytes;
    if (fileName == nullptr || !ReadDataFile(fileName, bytes) || bytes.size() < kHeaderSize) {
        FreeTrie();
        return false;
    }
    const BYTE* header = reinterpret_cast<const BYTE*>(bytes.data());
    DWORD words = HeaderWord(header, kWordCountAt);
    DWORD nodes = HeaderWord(header, kNodeCountAt);
    DWORD length = HeaderWord(header, kTrieLengthAt);
    // The check value wraps like the 32-bit sum it was written as.
    if (HeaderWord(header, kCheckAt) != static_cast<DWORD>(nodes + 2u * words)) {
        FreeTrie();
        return false;
    }
    // The trie must be present in full and addressable by its 22-bit offsets.
    if (length == 0 || length > kMaxTrieLength || length > bytes.size() - kHeaderSize) {
        FreeTrie();
        return false;
    }
    // IsTrieSound reads through At and GetTrieLength, so the bytes and the length must be in the
    // members before the test and are withdrawn when it fails.
    m_trie.assign(header + kHeaderSize, header + kHeaderSize + length);
    std::memcpy(m_header, header, kHeaderSize);
    m_wordCount = words;
    m_nodeCount = nodes;
    m_trieLength = length;
    if (!IsTrieSound(*this)) {
        m_trieLength = 0;
        FreeTrie();
        return false;
    }
    m_header[kLoadedAt] = 1;
    return true;
}

bool ThaiLexicon::Save(const char* fileName) const {
    if (fileName == nullptr || m_trie.empty()) {
        return false;
    }
    // Order and widths must match the offsets Load reads: counts at 260 and 264, the check at 268,
    // the length at 272. With 5 nodes and 2 words the check is 9.
    CByteWriter header;
    header.FixedString("", 256);
    header.U16(767);
    header.U8(2);
    header.U8(0);
    header.U32(m_wordCount);
    header.U32(m_nodeCount);
    header.U32(m_nodeCount + 2u * m_wordCount);
    header.U32(m_trieLength);
    header.U8(1);
    header.FixedString("", 3);
    std::string path = platform::MapPath(fileName);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    bool ok = std::fwrite(header.Data().data(), 1, header.Size(), out) == header.Size() &&
              std::fwrite(m_trie.data(), 1, m_trie.size(), out) == m_trie.size();
    // fclose stands first so that the file is closed after a failed write too. Its result counts
    // because buffered bytes may reach the disk only then.
    ok = std::fclose(out) == 0 && ok;
    return ok;
}

bool ThaiLexicon::AddWord(const BYTE* bytes, std::size_t length) {
    if (bytes == nullptr || length == 0) {
        return false;
    }
    // The whole word is tested before the tree is touched, so a refused word leaves no nodes
    // behind.
    for (std::size_t i = 0; i < length; ++i) {
        if (bytes[i] < 32) {
            return false;
        }
    }
    // Holds the address of the pointer to the current sibling list, so inserting at the front, in
    // the middle or into an empty list is the same step.
    Node** link = &m_root;
    Node* node = nullptr;
    for (std::size_t i = 0; i < length; ++i) {
        BYTE c = bytes[i];
        Node** at = link;
        while (*at != nullptr && (*at)->character < c) {
            at = &(*at)->next;
        }
        if (*at == nullptr || (*at)->character != c) {
            m_nodes.push_back(std::make_unique<Node>());
            Node* added = m_nodes.back().get();
            added->character = c;
            added->next = *at;
            *at = added;
            ++m_nodeCount;
        }
        node = *at;
        link = &node->child;
    }
    // A prefix of a stored word, such as AB after ABC, adds no node but still gets its mark and is
    // counted.
    if (node->wordEnd != 0) {
        return false;
    }
    node->wordEnd = 1;
    ++m_wordCount;
    return true;
}

void ThaiLexicon::Compile() {
    if (!m_trie.empty()) {
        return;
    }
    // An upper bound: a node needs at most a 3-byte entry, a count, a character, a flag and the
    // closing byte of its child list. The extra byte closes the root list, which is all an empty
    // tree produces.
    m_trie.assign(static_cast<std::size_t>(m_nodeCount) * 10 + 1, 0);
    std::size_t end = WriteList(m_root, 0, false);
    if (end > kMaxTrieLength) {
        // Too large for 22-bit offsets: no trie rather than a wrong one.
        m_trieLength = 0;
        FreeTrie();
        return;
    }
    m_trie.resize(end);
    m_trieLength = static_cast<DWORD>(end);
}

// Writes a sibling list at `position`, then its nodes with everything below them, and returns the
// first free offset. The word AB alone gives 00 00 04 40 02 41 42 02: one entry pointing to offset
// 4, the closing byte, then a chain of two whose last character ends a word.
std::size_t ThaiLexicon::WriteList(Node* first, std::size_t position, bool parentWordEnd) {
    std::size_t count = 0;
    for (Node* s = first; s != nullptr; s = s->next) {
        ++count;
    }
    // The mark of the parent goes into every byte that can start this list, because a single
    // character has no flag byte of its own.
    BYTE wordBit = parentWordEnd ? kWordBit : 0;
    std::size_t pos = position + 3 * count + 1;
    std::size_t entry = position;
    for (Node* s = first; s != nullptr; s = s->next, entry += 3) {
        m_trie[entry] = static_cast<BYTE>(((pos >> 16) & 0x3F) | wordBit);
        m_trie[entry + 1] = static_cast<BYTE>((pos >> 8) & 0xFF);
        m_trie[entry + 2] = static_cast<BYTE>(pos & 0xFF);
        int k = 1;
        // Counts how far the path runs without branching. A lone word of 40 characters becomes a
        // chain of 31, then a list with one entry for a chain of 9.
        for (Node* c = s->child; c != nullptr && c->next == nullptr && k < kMaxChain; c = c->child) {
            ++k;
        }
        if (k >= 2) {
            pos = WriteChain(s, k, pos);
        } else {
            m_trie[pos++] = s->character;
            if (s->child != nullptr) {
                pos = WriteList(s->child, pos, s->wordEnd != 0);
            } else {
                // A leaf gets an empty list, whose closing byte also carries the word mark that
                // Step looks for.
                m_trie[pos++] = kWordBit | kEndByte;
            }
        }
    }
    m_trie[position + 3 * count] = static_cast<BYTE>(kEndByte | wordBit);
    return pos;
}

// Writes `count` nodes of an unbranched path, a flag byte following only where there is something
// to mark. The caller has made sure that each of them but the last has exactly one child.
std::size_t ThaiLexicon::WriteChain(Node* node, int count, std::size_t position) {
    std::size_t pos = position;
    m_trie[pos++] = static_cast<BYTE>(count);
    Node* current = node;
    for (int j = 0; j < count; ++j) {
        if (j > 0) {
            current = current->child;
        }
        m_trie[pos++] = current->character;
        BYTE flag = current->wordEnd != 0 ? kFlagWordEnd : 0;
        if (j == count - 1 && current->child != nullptr) {
            flag |= kFlagGoesOn;
        }
        if (flag != 0) {
            m_trie[pos++] = flag;
        }
    }
    if (current->child != nullptr) {
        pos = WriteList(current->child, pos, current->wordEnd != 0);
    }
    return pos;
}

bool ThaiLexicon::IsWord(const char* text) const {
    if (text == nullptr || *text == '\0' || m_trie.empty()) {
        return false;
    }
    ThaiTrieCursor cursor(*this);
    bool wordEnd = false;
    for (const char* p = text; *p != '\0'; ++p) {
        if (!cursor.Step(static_cast<BYTE>(*p), wordEnd)) {
            return false;
        }
    }
    return wordEnd;
}

// Looks the byte up in the current list, or hands it to StepChain while a chain is under way. A
// failed step is final: the cursor stays dead and later calls return false.
bool ThaiTrieCursor::Step(BYTE byte, bool& wordEnd) {
    wordEnd = false;
    if (m_dead) {
        return false;
    }
    if (m_chainLeft > 0) {
        return StepChain(byte, wordEnd);
    }
    for (std::size_t p = m_list;; p += 3) {
        int first = m_lexicon.At(p);
        if (first < 0 || (first & kEndByte) != 0 || m_lexicon.At(p + 2) < 0) {
            break;
        }
        std::size_t node = EntryNode(m_lexicon, p);
        int lead = m_lexicon.At(node);
        if (lead < 0) {
            break;
        }
        int character = lead >= 32 ? lead : m_lexicon.At(node + 1);
        if (character == byte) {
            if (lead >= 32) {
                // The word mark of a single character sits in the first byte of the list behind
                // it, be that an entry or the closing byte.
                int list = m_lexicon.At(node + 1);
                m_list = node + 1;
                wordEnd = list >= 0 && (list & kWordBit) != 0;
                return true;
            }
            // The chain's first character is only compared so far; StepChain matches it again to
            // read its flag and count it off.
            m_chainPos = node + 1;
            m_chainLeft = lead;
            return StepChain(byte, wordEnd);
        }
        if (m_stopAtGreater && character > byte) {
            break;
        }
    }
    m_dead = true;
    return false;
}

bool ThaiTrieCursor::StepChain(BYTE byte, bool& wordEnd) {
    if (m_lexicon.At(m_chainPos) != byte) {
        m_dead = true;
        return false;
    }
    ++m_chainPos;
    int flag = m_lexicon.At(m_chainPos);
    if (flag >= 0 && flag < 32) {
        ++m_chainPos;
    } else {
        flag = 0;
    }
    wordEnd = (flag & kFlagWordEnd) != 0;
    if (--m_chainLeft == 0) {
        if ((flag & kFlagGoesOn) != 0) {
            m_list = m_chainPos;
        } else {
            // A leaf: nothing follows, but the byte itself matched.
            m_dead = false;
            // No offset reaches this value, so At gives -1 for it and the next Step fails.
            m_list = static_cast<std::size_t>(-1);
        }
    }
    return true;
}
