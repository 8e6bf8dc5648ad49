// A small, forgiving reader of XML-like text: element names and their inner text only
// (no attributes, no validation). A document is a node that owns a copy of the text;
// names and positions point into that copy.
#pragma once

#include <memory>
#include <string>

class CMarkupNode {
public:
    CMarkupNode() = default;
    ~CMarkupNode();
    CMarkupNode(const CMarkupNode&) = delete;
    CMarkupNode& operator=(const CMarkupNode&) = delete;

    // On a document: drops the previous tree, copies [begin, end), parses it.
    // True when at least one element was found.
    bool Parse(const char* begin, const char* end);
    bool SetRawText(const char* begin, const char* end) { return Parse(begin, end); }

    // First child, or next following sibling, with exactly this name; null when none.
    CMarkupNode* FindChild(const char* name) const;
    CMarkupNode* FindSibling(const char* name) const;

    // The element's own text: children skipped, CR and LF dropped, entities decoded
    // (in "registrationweb" an '&' stays as it is). Cached while not empty.
    const std::string& GetInnerText();

    CMarkupNode* FirstChild() const { return m_firstChild.get(); }
    CMarkupNode* NextSibling() const { return m_next.get(); }
    const char* GetName() const { return m_name != nullptr ? m_name : ""; }

    // Destroys the following siblings and the children, clears start and end; a document
    // also frees its text.
    void Release();

private:
    static void DestroyChain(std::unique_ptr<CMarkupNode> head);
    bool IsRegistrationWeb() const;

    char* m_name = nullptr;
    char* m_start = nullptr; // '<' of the start tag; null when self-closing
    char* m_end = nullptr;   // just past the closing tag's '>'
    std::string m_text;
    std::unique_ptr<CMarkupNode> m_next;
    std::unique_ptr<CMarkupNode> m_firstChild;
    std::unique_ptr<char[]> m_buffer; // documents only
};
