/*
 * Builds a tree of elements out of loosely formed markup and hands out names and text from it.
 * Parse cuts names out by writing NULs into the document's copy of the input and links each
 * element as a first child or next sibling. The find methods walk those links, and GetInnerText
 * reads the same bytes on demand. Nodes can therefore be used only until their document is parsed
 * again, released or destroyed.
 */
#include "foundation/markup_node.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

bool EndsName(char c) { return c == '\t' || c == ' ' || c == '/' || c == '>'; }

char* FindByte(char* from, char* limit, char wanted) {
    while (from < limit && *from != wanted) {
        ++from;
    }
    return from;
}

} // namespace

CMarkupNode::~CMarkupNode() {
    DestroyChain(std::move(m_next));
    DestroyChain(std::move(m_firstChild));
}

// Destroys a node, its following siblings and all their children without recursion, so
// long sibling lists and deep nesting cannot exhaust the stack.
void CMarkupNode::DestroyChain(std::unique_ptr<CMarkupNode> head) {
    // Both links are moved out before a node dies, so its own destructor finds nothing left to
    // follow and goes no deeper.
    std::vector<std::unique_ptr<CMarkupNode>> pending;
    pending.push_back(std::move(head));
    while (!pending.empty()) {
        std::unique_ptr<CMarkupNode> node = std::move(pending.back());
        pending.pop_back();
        if (node) {
            pending.push_back(std::move(node->m_next));
            pending.push_back(std::move(node->m_firstChild));
        }
    }
}

void CMarkupNode::Release() {
    DestroyChain(std::move(m_next));
    DestroyChain(std::move(m_firstChild));
    m_start = nullptr;
    m_end = nullptr;
    m_text.clear();
    m_buffer.reset();
}

bool CMarkupNode::IsRegistrationWeb() const { return m_name != nullptr && std::strcmp(m_name, "registrationweb") == 0; }

bool CMarkupNode::Parse(const char* begin, const char* end) {
    // Frees the old buffer before the new copy is made, so the input must not lie inside this
    // node's own text.
    Release();
    // A null or reversed range counts as empty text: the buffer is then a single NUL and the
    // result is false.
    std::size_t size = (begin != nullptr && end != nullptr && end > begin) ? static_cast<std::size_t>(end - begin) : 0;
    m_buffer = std::make_unique<char[]>(size + 1);
    if (size > 0) {
        std::memcpy(m_buffer.get(), begin, size);
    }
    m_buffer[size] = '\0';
    char* const limit = m_buffer.get() + size;
    m_start = m_buffer.get();
    m_end = limit;

    // Open elements, innermost last, each with its last child so far.
    struct Open {
        CMarkupNode* node;
        CMarkupNode* lastChild;
    };
    std::vector<Open> open{{this, nullptr}};
    bool found = false;
    char* p = m_buffer.get();
    while (p < limit) {
        // This reference is no longer good once `open` grows or shrinks, so the branches that do
        // that go straight on to the next round.
        Open& current = open.back();
        if (*p == '<' && p + 1 < limit && p[1] == '/') {
            char* name = p + 2;
            char* nameEnd = name;
            while (nameEnd < limit && !EndsName(*nameEnd)) {
                ++nameEnd;
            }
            // Looked up before the NUL is written, since in "</a>" the name ends at the very '>'
            // being searched for.
            char* close = FindByte(nameEnd, limit, '>');
            char* after = close < limit ? close + 1 : limit;
            if (nameEnd < limit) {
                *nameEnd = '\0';
            }
            p = after;
            // Only the innermost element can be closed. In "<a><b></a>" that is b, so "</a>" is
            // passed over and both elements run to the end of the text. The test against `this`
            // comes first because the document has no name to compare.
            if (current.node != this && std::strcmp(name, current.node->m_name) == 0) {
                current.node->m_end = after;
                open.pop_back();
            }
            continue;
        }
        if (*p == '<' && p + 1 < limit && (p[1] == '?' || p[1] == '!')) {
            char* close = FindByte(p + 2, limit, '>');
            p = close < limit ? close + 1 : limit;
            continue;
        }
        if (*p == '<') {
            char* close = FindByte(p + 1, limit, '>');
            char* nameEnd = p + 1;
            while (nameEnd < close && !EndsName(*nameEnd)) {
                ++nameEnd;
            }
            // Must be read before the name's NUL goes in: in "<b/>" that NUL replaces the very '/'
            // tested here.
            bool selfClosing = close < limit && close[-1] == '/' && close - 1 > p;
            auto child = std::make_unique<CMarkupNode>();
            CMarkupNode* node = child.get();
            node->m_name = p + 1;
            if (current.lastChild != nullptr) {
                current.lastChild->m_next = std::move(child);
            } else {
                current.node->m_firstChild = std::move(child);
            }
            current.lastChild = node;
            found = true;
            if (nameEnd < limit) {
                *nameEnd = '\0';
            }
            // No closing tag will follow, so the node is not put on `open`. Its m_start stays
            // null, which makes its GetInnerText return an empty text.
            if (selfClosing) {
                p = close + 1;
                continue;
            }
            node->m_start = p;
            p = close < limit ? close + 1 : limit;
            open.push_back({node, nullptr});
            continue;
        }
        // The parser only steps over an entity and leaves the decoding to GetInnerText. With no
        // ';' ahead, just the '&' is passed; inside "registrationweb" it is an ordinary character.
        if (*p == '&' && !current.node->IsRegistrationWeb()) {
            char* semicolon = FindByte(p + 1, limit, ';');
            p = semicolon < limit ? semicolon + 1 : p + 1;
            continue;
        }
        ++p;
    }
    // Elements whose closing tag never came end where the text ends.
    for (std::size_t i = 1; i < open.size(); ++i) {
        open[i].node->m_end = limit;
    }
    return found;
}

CMarkupNode* CMarkupNode::FindChild(const char* name) const {
    for (CMarkupNode* node = m_firstChild.get(); node != nullptr; node = node->m_next.get()) {
        if (node->m_name != nullptr && std::strcmp(node->m_name, name) == 0) {
            return node;
        }
    }
    return nullptr;
}

CMarkupNode* CMarkupNode::FindSibling(const char* name) const {
    for (CMarkupNode* node = m_next.get(); node != nullptr; node = node->m_next.get()) {
        if (node->m_name != nullptr && std::strcmp(node->m_name, name) == 0) {
            return node;
        }
    }
    return nullptr;
}

const std::string& CMarkupNode::GetInnerText() {
    if (!m_text.empty() || m_start == nullptr || m_end == nullptr) {
        return m_text;
    }
    // The text starts after the first '>' or NUL behind the start tag's '<' (the parser
    // ended the name with a NUL, so anything after the name up to '>' counts as text).
    char* p = m_start + 1;
    while (p < m_end && *p != '>' && *p != '\0') {
        ++p;
    }
    if (p < m_end) {
        ++p;
    }
    const bool keepAmpersand = IsRegistrationWeb();
    CMarkupNode* child = m_firstChild.get();
    while (p < m_end) {
        // Children stand in text order, so one pointer moving along with p is enough to spot where
        // the next one begins.
        while (child != nullptr && (child->m_start == nullptr || child->m_start < p)) {
            child = child->m_next.get();
        }
        if (child != nullptr && child->m_start == p) {
            p = child->m_end != nullptr ? child->m_end : m_end;
            child = child->m_next.get();
            continue;
        }
        char c = *p;
        // m_end lies behind the closing tag, so the '<' of that tag has to stop the loop.
        if (c == '<') {
            break;
        }
        if (c == '&' && !keepAmpersand) {
            char* semicolon = FindByte(p + 1, m_end, ';');
            if (semicolon == m_end) {
                m_text += '&'; // no entity without its ';'
                ++p;
                continue;
            }
            // The letter count keeps each comparison inside the entity, and only its first letters
            // are compared. "&lt;" has 2 letters and adds '<'; one that matches none of the three,
            // such as "&quot;", adds nothing.
            std::size_t letters = static_cast<std::size_t>(semicolon - (p + 1));
            if (letters >= 2 && std::strncmp(p + 1, "lt", 2) == 0) {
                m_text += '<';
            } else if (letters >= 2 && std::strncmp(p + 1, "gt", 2) == 0) {
                m_text += '>';
            } else if (letters >= 3 && std::strncmp(p + 1, "amp", 3) == 0) {
                m_text += '&';
            }
            p = semicolon + 1;
            continue;
        }
        if (c != '\n' && c != '\r' && c != '\0') {
            m_text += c;
        }
        ++p;
    }
    return m_text;
}
