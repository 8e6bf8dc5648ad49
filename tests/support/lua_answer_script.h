// Scripts for the data-file tests that report every answer of the callbacks: `note`
// collects each call's two results, and "main" answers false with all of them, one per
// line, so the loader's box shows them.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "support/message_box_recorder.h"

namespace testsupport {

inline const char* const kNoteAnswers =
    "answers = {}\n"
    "function note(ok, text) answers[#answers + 1] = tostring(ok) .. ' ' .. text end\n";
inline const char* const kReportAnswers = "function main() return false, table.concat(answers, '\\n') end\n";
inline const char* const kAcceptAll = "function main() return true, 'good' end\n";

// The answers from the one box that a load with kReportAnswers shows ("error : " form).
inline std::vector<std::string> ReportedAnswers(const MessageBoxRecorder& recorder, const std::string& caption) {
    std::vector<std::string> answers;
    const auto& boxes = recorder.Boxes();
    const std::string prefix = "error : ";
    if (boxes.size() != 1 || boxes[0].caption != caption || boxes[0].text.rfind(prefix, 0) != 0) {
        answers.push_back("<" + std::to_string(boxes.size()) + " boxes, last: " +
                          (boxes.empty() ? std::string() : boxes.back().caption + ": " + boxes.back().text) + ">");
        return answers;
    }
    const std::string text = boxes[0].text.substr(prefix.size());
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        answers.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return answers;
}

} // namespace testsupport
