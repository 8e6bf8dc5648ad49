/*
 * Keeps the unread bytes of m_storage between m_readPos and m_writePos, with m_readPos <=
 * m_writePos <= storage size after every operation. Write compacts or grows the storage, while
 * Read and Skip advance the read position once CanTake has accepted the length. Prepend builds a
 * new storage and swaps it in.
 */
#include "net/packet_queue.h"

#include <climits>
#include <cstring>

void CPacketQueue::Init(int capacity) {
    if (capacity < 0) {
        return;
    }
    m_readPos = 0;
    m_writePos = 0;
    m_storage.resize(static_cast<std::size_t>(capacity));
}

bool CPacketQueue::Write(int length, const void* source) {
    if (length < 0 || (length > 0 && source == nullptr)) {
        return false;
    }
    const std::size_t count = static_cast<std::size_t>(length);
    const std::size_t unread = m_writePos - m_readPos;
    // This limit keeps the int cast in GetSize from overflowing.
    if (unread + count > static_cast<std::size_t>(INT_MAX)) {
        return false;
    }
    if (count == 0) {
        return true;
    }
    const std::size_t capacity = m_storage.size();
    if (m_writePos + count > capacity) {
        if (unread + count > capacity) {
            // Doubles until everything fits: capacity 16 with 10 unread and 30 new bytes goes to
            // 32, then 64. Starting from 1 keeps an empty storage from looping forever at 0.
            std::size_t grown = capacity > 0 ? capacity : 1;
            while (grown < unread + count) {
                grown *= 2;
            }
            // Resizing keeps the bytes at their old offsets, so m_readPos is still right for the
            // move below.
            m_storage.resize(grown);
        }
        if (unread > 0 && m_readPos > 0) {
            // The old and new ranges can overlap, which memcpy does not allow.
            std::memmove(m_storage.data(), m_storage.data() + m_readPos, unread);
        }
        m_readPos = 0;
        m_writePos = unread;
    }
    std::memcpy(m_storage.data() + m_writePos, source, count);
    m_writePos += count;
    return true;
}

bool CPacketQueue::CanTake(int length) const {
    return length >= 0 && static_cast<std::size_t>(length) <= m_writePos - m_readPos;
}

bool CPacketQueue::Read(int length, void* destination) {
    if (!Peek(length, destination)) {
        return false;
    }
    m_readPos += static_cast<std::size_t>(length);
    return true;
}

bool CPacketQueue::Peek(int length, void* destination) const {
    if (!CanTake(length) || (length > 0 && destination == nullptr)) {
        return false;
    }
    if (length > 0) {
        std::memcpy(destination, m_storage.data() + m_readPos, static_cast<std::size_t>(length));
    }
    return true;
}

bool CPacketQueue::Skip(int length) {
    if (!CanTake(length)) {
        return false;
    }
    m_readPos += static_cast<std::size_t>(length);
    return true;
}

void CPacketQueue::Prepend(int length, const void* source) {
    if (length <= 0 || source == nullptr) {
        return;
    }
    const std::size_t count = static_cast<std::size_t>(length);
    const std::size_t unread = m_writePos - m_readPos;
    if (unread + count > static_cast<std::size_t>(INT_MAX)) {
        return;
    }
    // Sized exactly, so no free space remains behind the unread bytes for the next Write.
    std::vector<std::uint8_t> storage(count + unread);
    std::memcpy(storage.data(), source, count);
    if (unread > 0) {
        std::memcpy(storage.data() + count, m_storage.data() + m_readPos, unread);
    }
    m_storage.swap(storage);
    m_readPos = 0;
    m_writePos = count + unread;
}
