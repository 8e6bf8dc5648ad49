// The program's one connection, with the drop flag of the replay menu.
#pragma once

#include "net/connection.h"

class CTesConnection : public CConnection {
public:
    CTesConnection() = default;
    ~CTesConnection() override = default;

    // While the drop flag is set every packet is discarded untouched (true).
    bool Send(int length, std::uint8_t* packet);

    void SetDropFlag(bool drop) { m_dropFlag = drop; }
    bool GetDropFlag() const { return m_dropFlag; }

private:
    bool m_dropFlag = false;
};

// The one connection, made on first use.
CTesConnection& GetConnection();

// Closes and deletes the connection; the next GetConnection makes a new one.
void DestroyConnection();
