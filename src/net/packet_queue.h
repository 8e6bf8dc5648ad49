// First-in, first-out byte buffer behind the connection's send, receive and held-send queues.
// A linear buffer with a read and a write position: appends go behind the write position and
// the unread bytes move back to the front only when an append does not fit behind them.
// Taking operations are all-or-nothing. Negative lengths are refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CPacketQueue {
public:
    CPacketQueue() = default;

    // Empties the queue and sizes its storage to `capacity` bytes; a negative capacity is refused.
    void Init(int capacity);

    // Appends `length` bytes; false (and nothing written) for a negative length, a null source
    // or a queue that would hold more than the largest s32 count.
    bool Write(int length, const void* source);

    // Copies `length` bytes out and takes them; false and no change when fewer are unread.
    bool Read(int length, void* destination);
    // As Read without taking.
    bool Peek(int length, void* destination) const;
    // As Read without copying.
    bool Skip(int length);

    // Number of unread bytes.
    int GetSize() const { return static_cast<int>(m_writePos - m_readPos); }

    // Puts bytes in front of the unread bytes.
    void Prepend(int length, const void* source);

    // The first unread byte (valid until the next change of the queue).
    const std::uint8_t* GetReadPointer() const { return m_storage.data() + m_readPos; }

    // Current size of the storage.
    std::size_t GetCapacity() const { return m_storage.size(); }

private:
    bool CanTake(int length) const;

    std::vector<std::uint8_t> m_storage;
    std::size_t m_readPos = 0;
    std::size_t m_writePos = 0;
};
