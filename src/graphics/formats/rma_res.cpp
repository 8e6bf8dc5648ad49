/*
 * Turns text lines into a table of actions indexed by action number, a list of model names and a
 * few interior and shadow settings. Load hands the file's text to ReadText, which cuts it into
 * lines for ReadLine to dispatch on the first token. Line order matters: an action belongs to the
 * latest "#rsxname" line before it, tracked in m_currentRsx. The action list and the
 * action-to-model list grow together and share the same index. Getters answer a default for
 * numbers outside the lists.
 */
#include "graphics/formats/rma_res.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/error_msg.h"
#include "foundation/file.h"
#include "foundation/res_mgr.h"
#include "foundation/tokenizer.h"

namespace {

CRmaRes s_rmaPrototype;
CResTypeRegistration s_rmaType("rma", &s_rmaPrototype);

constexpr std::size_t kMaxLine = 1023;
// "중복되는 액션이 있음" in code page 949.
constexpr const char* kDuplicateAction = "\xC1\xDF\xBA\xB9\xB5\xC7\xB4\xC2 \xBE\xD7\xBC\xC7\xC0\xCC \xC0\xD6\xC0\xBD";
constexpr const char* kSyntaxError = "Syntax Error in Rma";

} // namespace

bool CRmaRes::Load(const char* path) {
    CFile file;
    std::string text;
    if (file.Open(path, 0, true, false)) {
        // The text is a copy, so parsing does not depend on the file's buffer.
        text.assign(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
    }
    ReadText(text);
    return true;
}

void CRmaRes::Reset() {
    m_actions.clear();
    m_rsxNames.clear();
    m_actionRsx.clear();
    m_currentRsx = -1;
}

void CRmaRes::ReadText(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        // Only the first 1023 bytes of a line are kept. The search for the next line starts after
        // the newline, so the rest of a long line is dropped, not read as a line of its own.
        std::string line = text.substr(start, std::min(end - start, kMaxLine));
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        ReadLine(line);
        // For a last line without a newline this steps past the end of the text, which ends the
        // loop.
        start = end + 1;
    }
}

void CRmaRes::ReadLine(const std::string& line) {
    // An empty line splits into one empty token; it is skipped like a line of blanks.
    if (line.empty()) {
        return;
    }
    CTokenizer tokens;
    tokens.Split(line);
    if (tokens.GetCount() == 0) {
        return;
    }
    const std::string& keyword = tokens[0];
    if (keyword == "#rsxname") {
        // Starts at -1, so the first name gets index 0. Actions declared before any name keep -1
        // and have no model name.
        ++m_currentRsx;
        m_rsxNames.resize(static_cast<std::size_t>(m_currentRsx) + 1);
        m_rsxNames[static_cast<std::size_t>(m_currentRsx)] = tokens[1];
    } else if (keyword == "#action") {
        ReadAction(tokens);
    } else if (keyword == "#interiorzoom") {
        // atof and atoi give 0 for text that is not a number; no error is reported.
        m_interiorZoom = static_cast<float>(std::atof(tokens[1].c_str()));
    } else if (keyword == "#interioroffsetx") {
        m_interiorOffsetX = std::atoi(tokens[1].c_str());
    } else if (keyword == "#interioroffsety") {
        m_interiorOffsetY = std::atoi(tokens[1].c_str());
    } else if (keyword == "#interiorframes") {
        m_interiorFrames[0] = std::atoi(tokens[1].c_str());
        m_interiorFrames[1] = std::atoi(tokens[2].c_str());
    } else if (keyword == "#shadowzoom") {
        m_shadowZoom = static_cast<float>(std::atof(tokens[1].c_str()));
    } else {
        // Keywords must match exactly, including case. An unknown one is reported and reading goes
        // on with the next line.
        ErrorMsg(kSyntaxError);
    }
}

void CRmaRes::ReadAction(const CTokenizer& tokens) {
    // A negative or huge action number would size the lists from outside input.
    const long number = std::strtol(tokens[1].c_str(), nullptr, 10);
    // strtol clamps numbers too large for a long, so they fail this test too; 9999 passes and
    // 10000 does not.
    if (number < 0 || number > kMaxAction) {
        ErrorMsg(kSyntaxError);
        return;
    }
    const std::size_t n = static_cast<std::size_t>(number);
    if (n >= m_actions.size()) {
        // Fills gaps with defaults: action 7 as the first declaration makes eight entries, of
        // which 0 to 6 count as undeclared.
        m_actions.resize(n + 1);
        m_actionRsx.resize(n + 1, -1);
    }
    CRmaAction& action = m_actions[n];
    if (action.first != -1) {
        // Only a message: the later line still replaces the earlier values and model.
        ErrorMsg(kDuplicateAction);
    }
    // The third value comes first in the line. Tokens "#action", 3, 4, 10, 20, 7, 8 give action 3
    // third = 4, first = 10, second = 20 and the list 7, 8.
    action.third = std::atoi(tokens[2].c_str());
    action.first = std::atoi(tokens[3].c_str());
    action.second = std::atoi(tokens[4].c_str());
    action.values.clear();
    for (std::size_t i = 5; i < tokens.GetCount(); ++i) {
        action.values.push_back(std::atoi(tokens[static_cast<int>(i)].c_str()));
    }
    m_actionRsx[n] = m_currentRsx;
}

const CRmaAction* CRmaRes::FindAction(int action) const {
    if (action < 0 || static_cast<std::size_t>(action) >= m_actions.size()) {
        return nullptr;
    }
    return &m_actions[static_cast<std::size_t>(action)];
}

bool CRmaRes::IsActionDeclared(int action) const {
    const CRmaAction* found = FindAction(action);
    return found != nullptr && found->first != -1;
}

int CRmaRes::GetFirstValue(int action) const {
    const CRmaAction* found = FindAction(action);
    return found != nullptr ? found->first : -1;
}

int CRmaRes::GetSecondValue(int action) const {
    const CRmaAction* found = FindAction(action);
    return found != nullptr ? found->second : -1;
}

int CRmaRes::GetThirdValue(int action) const {
    const CRmaAction* found = FindAction(action);
    // Outside the list the answer is 4, the same default a gap entry holds.
    return found != nullptr ? found->third : 4;
}

int CRmaRes::GetFirstListValue(int action) const {
    const CRmaAction* found = FindAction(action);
    return found != nullptr && !found->values.empty() ? found->values.front() : -1;
}

bool CRmaRes::HasListValue(int action, int value) const {
    const CRmaAction* found = FindAction(action);
    return found != nullptr && std::find(found->values.begin(), found->values.end(), value) != found->values.end();
}

// Goes from action to model index to name. The result is never null, and it points into
// m_rsxNames, so it must not be kept across changes to that list.
const char* CRmaRes::GetRsxName(int action) const {
    if (action < 0 || static_cast<std::size_t>(action) >= m_actionRsx.size()) {
        return "";
    }
    const int rsx = m_actionRsx[static_cast<std::size_t>(action)];
    if (rsx < 0 || static_cast<std::size_t>(rsx) >= m_rsxNames.size()) {
        return "";
    }
    return m_rsxNames[static_cast<std::size_t>(rsx)].c_str();
}
