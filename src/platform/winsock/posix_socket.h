// Thin POSIX socket calls behind the Winsock-shaped layer. Errors come back as Winsock codes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace winsock::posix {

// Each returns -1 on failure and stores the Winsock error code in *error.
int OpenTcp(int* error);
int SetNonBlocking(int fd, bool on, int* error);
int Connect(int fd, std::uint32_t addressNetOrder, std::uint16_t portNetOrder, int* error);
int Close(int fd, int* error);
long Send(int fd, const void* data, std::size_t length, int* error);
long Receive(int fd, void* data, std::size_t length, int* error);

// 1 ready, 0 not ready, -1 failure; zero time-out.
int PollOne(int fd, bool forWriting, int* error);

bool Resolve(const char* name, std::uint32_t* addressNetOrder);
bool ParseDotted(const char* text, std::uint32_t* addressNetOrder);
void FormatDotted(std::uint32_t addressNetOrder, char* out, std::size_t size);

} // namespace winsock::posix
