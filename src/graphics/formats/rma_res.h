// Model action descriptions (".rma"): text lines that declare the actions of 3D
// models, the models they belong to, and interior and shadow settings.
#pragma once

#include <string>
#include <vector>

#include "foundation/res.h"

class CTokenizer;

struct CRmaAction {
    int first = -1; // -1 also marks an action number no line declared
    int second = -1;
    int third = 4;
    std::vector<int> values;
};

class CRmaRes : public CRes {
  public:
    // Highest action number a line may declare.
    static constexpr int kMaxAction = 9999;

    CRes* Clone() const override { return new CRmaRes(); }
    // Reads the lines of the file (a missing file reads as empty); always succeeds.
    bool Load(const char* path) override;
    // Empties the actions, the model names and the action-model list.
    void Reset() override;
    // Reads the lines of a text held in memory.
    void ReadText(const std::string& text);

    bool IsActionDeclared(int action) const;
    int GetFirstValue(int action) const;
    int GetSecondValue(int action) const;
    int GetThirdValue(int action) const;
    // The first element of the action's list, -1 when empty.
    int GetFirstListValue(int action) const;
    bool HasListValue(int action, int value) const;
    // The model name of the action, "" when none.
    const char* GetRsxName(int action) const;

    std::vector<CRmaAction> m_actions;
    std::vector<std::string> m_rsxNames;
    std::vector<int> m_actionRsx;
    float m_interiorZoom = 1.0f;
    float m_shadowZoom = 1.0f;
    int m_interiorOffsetX = 0;
    int m_interiorOffsetY = 0;
    int m_interiorFrames[2] = {0, 0};

  private:
    void ReadLine(const std::string& line);
    void ReadAction(const CTokenizer& tokens);
    const CRmaAction* FindAction(int action) const;

    int m_currentRsx = -1;
};
