#pragma once

namespace vandrel {

// Holds the system's socket library for as long as it lives: WSAStartup and WSACleanup on
// Windows, nothing on POSIX. Made before the first socket of its owner.
class SocketLibrary {
  public:
    SocketLibrary();
    ~SocketLibrary();
    SocketLibrary(const SocketLibrary&) = delete;
    SocketLibrary& operator=(const SocketLibrary&) = delete;
};

} // namespace vandrel
