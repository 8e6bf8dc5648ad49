/*
 * Load gathers lower-cased words; IsClean and MaskText walk a lower-cased copy of a text and ask
 * MatchAt at each character whether a word stands there. IsClean steps over item links and stops
 * at the first hit, while MaskText looks inside links too and goes on behind each masked word.
 * With no words loaded both leave at once.
 */
#include "gamedata/forbidden_word_filter.h"

#include <cstring>

#include "foundation/text_utils.h"
#include "platform/win32/char_step.h"
#include "platform/win32/code_page.h"

CForbiddenWordFilter g_forbiddenWordFilter;

namespace {

constexpr const char* kLinkOpen = "<iteml>";
constexpr const char* kLinkClose = "</iteml>";

// One character on in the service code page; a zero byte inside the text counts as one.
std::size_t NextCharacter(const std::string& text, std::size_t position) {
    const char* start = text.c_str();
    const auto next = static_cast<std::size_t>(CharNextExA(CP_ACP, start + position, 0) - start);
    // CharNextExA does not move past a zero byte; the forced step of one keeps the scanning loops
    // from standing still.
    return next > position ? next : position + 1;
}

std::string Lowered(std::string text) {
    MakeLowerDBCS(text, CP_ACP);
    return text;
}

// The position after the item links that start at `position` (lower-cased text).
std::size_t SkipItemLinks(const std::string& lowered, std::size_t position) {
    // The loop takes links that follow each other directly. A link that closes the text leaves
    // position equal to the size, which compare still accepts.
    while (lowered.compare(position, std::strlen(kLinkOpen), kLinkOpen) == 0) {
        std::size_t close = lowered.find(kLinkClose, position);
        if (close == std::string::npos) {
            // Without a closing tag nothing is skipped, so the opening tag and what follows are
            // examined as plain text.
            break;
        }
        position = close + std::strlen(kLinkClose);
    }
    return position;
}

} // namespace

bool CForbiddenWordFilter::Load(const char* fileName) {
    std::vector<char*> fields;
    if (!m_reader.ReadFields(fields, fileName, 1)) {
        return false;
    }
    for (const char* field : fields) {
        if (field == nullptr) {
            continue;
        }
        field += std::strspn(field, " \t");
        std::string word = field;
        // For a field of blanks find_last_not_of gives npos, and npos + 1 is 0, so the whole word
        // goes and is not stored.
        word.erase(word.find_last_not_of(' ') + 1);
        if (!word.empty()) {
            m_words.push_back(Lowered(std::move(word)));
        }
    }
    // The words are copies; the file's text is not needed any more.
    m_reader.ReleaseBuffers();
    return true;
}

const std::string* CForbiddenWordFilter::MatchAt(const std::string& lowered, std::size_t position,
                                                 std::size_t& characters) const {
    for (const std::string& word : m_words) {
        // Near the end of the text compare sees fewer bytes than the word has, which counts as
        // different. List order decides when several words fit.
        if (lowered.compare(position, word.size(), word) != 0) {
            continue;
        }
        const std::size_t end = position + word.size();
        std::size_t count = 0;
        std::size_t p = position;
        while (p < end) {
            p = NextCharacter(lowered, p);
            ++count;
        }
        // If the word's last byte is the first half of a double-byte character in the text, the
        // step lands on end + 1; that is no match and the next word is tried.
        if (p == end) {
            characters = count;
            return &word;
        }
    }
    return nullptr;
}

bool CForbiddenWordFilter::IsClean(const char* text) const {
    if (text == nullptr || m_words.empty()) {
        return true;
    }
    const std::string lowered = Lowered(text);
    std::size_t position = 0;
    while (position < lowered.size()) {
        position = SkipItemLinks(lowered, position);
        if (position >= lowered.size()) {
            break;
        }
        std::size_t characters = 0;
        if (MatchAt(lowered, position, characters) != nullptr) {
            return false;
        }
        position = NextCharacter(lowered, position);
    }
    return true;
}

void CForbiddenWordFilter::MaskText(std::string& text) const {
    if (m_words.empty()) {
        return;
    }
    std::string lowered = Lowered(text);
    std::size_t position = 0;
    while (position < lowered.size()) {
        std::size_t characters = 0;
        const std::string* word = MatchAt(lowered, position, characters);
        if (word == nullptr) {
            position = NextCharacter(lowered, position);
            continue;
        }
        // Both texts change alike, so positions in one stay positions in the other.
        text.replace(position, word->size(), characters, '*');
        lowered.replace(position, word->size(), characters, '*');
        // Scanning resumes behind the stars. A word of two double-byte characters at position 3
        // takes 4 bytes, becomes two stars, and the next look is at position 5.
        position += characters;
    }
}

void CForbiddenWordFilter::Reset() {
    m_words.clear();
    m_reader.ReleaseBuffers();
}
