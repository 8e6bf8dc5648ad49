// The tag manager singleton: link and message tags in chat and message texts.
#pragma once

class CTagMgr {
public:
    CTagMgr();
    virtual ~CTagMgr();

    // False when the instance exists already (it is kept) or could not be made.
    static bool CreateInstance();
    // Deletes the instance.
    static void Release();
    static CTagMgr* GetInstance();

    bool IsOk() const { return m_flag != 0; }

private:
    int m_flag = 0;
};
