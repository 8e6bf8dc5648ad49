// A lexicon of Thai words (TIS-620 bytes): a build tree that words are added to, and
// the compact trie it compiles into, which is what the lexicon file holds.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/win32/win_types.h"

class ThaiLexicon {
public:
    static constexpr std::size_t kHeaderSize = 280;
    // Offsets in the trie have 22 bits.
    static constexpr std::size_t kMaxTrieLength = 0x400000;

    // A node of the build tree; siblings stand in ascending character order.
    struct Node {
        BYTE character = 0;
        BYTE wordEnd = 0;
        Node* next = nullptr;
        Node* child = nullptr;
    };

    ThaiLexicon();
    ~ThaiLexicon();
    ThaiLexicon(const ThaiLexicon&) = delete;
    ThaiLexicon& operator=(const ThaiLexicon&) = delete;

    // Reads the header and the trie through the file layer, the name under the data-folder
    // rule like every data file ("..\ftwrk.lex" is the file beside the data folder, in the
    // game folder). Any failure leaves no trie.
    bool Load(const char* fileName);
    // Writes the header and the trie to a plain path; false without a trie or when the file
    // can't be written.
    bool Save(const char* fileName) const;

    // Adds a word to the build tree; false for an empty word, a word already present, or
    // a byte below 32 (the trie can't hold it).
    bool AddWord(const BYTE* bytes, std::size_t length);
    // Turns the build tree into the trie, once; nothing when a trie exists already.
    void Compile();

    // Whole-text lookup of a zero-terminated text.
    bool IsWord(const char* text) const;

    DWORD GetWordCount() const { return m_wordCount; }
    DWORD GetNodeCount() const { return m_nodeCount; }
    DWORD GetTrieLength() const { return m_trieLength; }
    bool HasTrie() const { return !m_trie.empty(); }
    const BYTE* GetHeader() const { return m_header; }

    // The trie byte at `offset`, or -1 past the end.
    int At(std::size_t offset) const { return offset < m_trie.size() ? m_trie[offset] : -1; }

private:
    std::size_t WriteList(Node* first, std::size_t position, bool parentWordEnd);
    std::size_t WriteChain(Node* node, int count, std::size_t position);
    void FreeTrie();

    Node* m_root = nullptr;
    DWORD m_wordCount = 0;
    DWORD m_nodeCount = 0;
    DWORD m_trieLength = 0;
    std::vector<BYTE> m_trie;
    BYTE m_header[kHeaderSize] = {};
    std::vector<std::unique_ptr<Node>> m_nodes; // owns the build tree
};

// A position in the trie while a text is matched byte by byte.
class ThaiTrieCursor {
public:
    explicit ThaiTrieCursor(const ThaiLexicon& lexicon) : m_lexicon(lexicon) {}

    // Matches one more byte; false when the trie has no way on (the cursor is then dead).
    // On success `wordEnd` tells whether a word ends after this byte.
    bool Step(BYTE byte, bool& wordEnd);
    // With `stopAtGreater`, an entry whose first character is greater than the byte ends the
    // search of a list at once (the entries are sorted).
    void SetStopAtGreater(bool stop) { m_stopAtGreater = stop; }

private:
    bool StepChain(BYTE byte, bool& wordEnd);

    const ThaiLexicon& m_lexicon;
    std::size_t m_list = 0;     // the list the next byte is looked up in
    std::size_t m_chainPos = 0; // the next chain character
    int m_chainLeft = 0;        // characters of the chain still to match
    bool m_dead = false;
    bool m_stopAtGreater = false;
};
