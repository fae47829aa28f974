#pragma once
// The BSD socket calls from the system's headers: POSIX's, or those of Windows Sockets 2, which
// has them under the same names. The few that differ are declared here; platform/posix/ and
// platform/win32/ each implement them. Sockets are ints on both: a Windows socket is a handle,
// and handles keep to 32 bits so that 32- and 64-bit programs can share them.
#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#endif
#include "platform/ports/SocketLibrary.h"
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vandrel {

#ifdef _WIN32
// Windows Sockets raise no signal and take no per-call non-blocking flag (the sockets the
// program reads are non-blocking).
inline constexpr int kNoSignal = 0;
inline constexpr int kDontWait = 0;
inline constexpr int kNotConnected = WSAENOTCONN;
inline constexpr int kMessageTooLong = WSAEMSGSIZE;
#else
inline constexpr int kNoSignal = MSG_NOSIGNAL;
inline constexpr int kDontWait = MSG_DONTWAIT;
inline constexpr int kNotConnected = ENOTCONN;
inline constexpr int kMessageTooLong = EMSGSIZE;
#endif

// A socket of AF_INET and `type` that the programs this one starts do not inherit; -1 when
// none could be made.
int openSocket(int type);
void closeSocket(int fd);
bool setNonBlocking(int fd);

// The error of the last failed socket call of this thread (its text: systemErrorText).
int socketError();
// The error as the Windows Sockets number users know (10061 refused, 10060 timed out, ...).
uint16_t wsaError(int error);
// The call would have had to wait: try again at the next readiness.
bool wouldBlock(int error);
// A connect of a non-blocking socket that goes on in the background.
bool connectGoesOn(int error);

// An option of type int.
inline int setIntOption(int fd, int level, int name, int value) {
    return setsockopt(fd, level, name, reinterpret_cast<const char*>(&value), sizeof value);
}
inline int getIntOption(int fd, int level, int name, int& value) {
    socklen_t length = sizeof value;
    return getsockopt(fd, level, name, reinterpret_cast<char*>(&value), &length);
}

// Receives on a blocking socket give up after `ms`.
bool setReceiveTimeout(int fd, int ms);

// poll() over sockets; with none it only waits (WSAPoll takes no empty set).
int pollSockets(pollfd* fds, size_t count, int timeoutMs);
inline pollfd pollEntry(int fd, short events) {
    pollfd entry{};
    entry.fd = fd;
    entry.events = events;
    return entry;
}

// Two connected datagram sockets of this process, for a thread's wake-up of the other: each
// takes datagrams only from the other. False when none could be made.
bool localSocketPair(int ends[2]);
// Another socket for the same endpoint, -1 when none.
int duplicateSocket(int fd);

// Asks the system to stamp the datagrams it receives on fd; false where it cannot.
bool enableReceiveStamps(int fd);
// One datagram into `buffer`, its sender in `from` and, when the system stamped it, when it
// arrived in nanoseconds of the wall clock (CLOCK_REALTIME's scale). The datagram's size, or
// -1 on an error.
long receiveStamped(int fd, char* buffer, size_t size, sockaddr_in& from,
                    std::optional<int64_t>& stampNs);
// Sends each of `datagrams`, cut to `maxBytes`, to `to`, in as few calls as the system allows;
// one the system refuses (its buffer full) is dropped.
void sendDatagrams(int fd, const sockaddr_in& to, const std::vector<std::string>& datagrams,
                   size_t maxBytes);

} // namespace vandrel
