#include "platform/ports/SocketCalls.h"
#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <mstcpip.h>
#include <mswsock.h>
#include <thread>
#include <windows.h>

namespace vandrel {

namespace {

// The receive stamps of Windows 11 and Server 2022 (mstcpip.h declares them only for builds
// that need those): the ioctl that turns them on, its setting, and the control message.
constexpr DWORD kStampingIoctl = _WSAIOW(IOC_VENDOR, 235);
struct StampingConfig {
    ULONG flags;
    USHORT sentStampsBuffered;
};
constexpr ULONG kStampReceived = 0x1;
constexpr int kStampMessage = 0x300A;

SOCKET handle(int fd) {
    return SOCKET(unsigned(fd));
}

// WSARecvMsg, which hands over the stamps: counts of the performance counter.
LPFN_WSARECVMSG receiveMessage(SOCKET s) {
    static LPFN_WSARECVMSG function = [s] {
        GUID id = WSAID_WSARECVMSG;
        LPFN_WSARECVMSG found = nullptr;
        DWORD bytes = 0;
        if (WSAIoctl(s, SIO_GET_EXTENSION_FUNCTION_POINTER, &id, sizeof id, &found, sizeof found,
                     &bytes, nullptr, nullptr) != 0)
            return LPFN_WSARECVMSG(nullptr);
        return found;
    }();
    return function;
}

// The clock the stamps are compared with.
int64_t wallNowNs() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

} // namespace

SocketLibrary::SocketLibrary() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
}

SocketLibrary::~SocketLibrary() {
    WSACleanup();
}

int openSocket(int type) {
    // The game that the program starts must not inherit the master connection.
    const SOCKET s = WSASocketW(AF_INET, type, 0, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (s == INVALID_SOCKET) return -1;
    if (type == SOCK_DGRAM) {
        // A probe to a server that is gone comes back as "port unreachable", which Windows
        // would report at the next receive as a reset of the whole socket.
        BOOL off = FALSE;
        DWORD bytes = 0;
        WSAIoctl(s, SIO_UDP_CONNRESET, &off, sizeof off, nullptr, 0, &bytes, nullptr, nullptr);
    }
    return int(s);
}

void closeSocket(int fd) {
    closesocket(handle(fd));
}

bool setNonBlocking(int fd) {
    u_long on = 1;
    return ioctlsocket(handle(fd), FIONBIO, &on) == 0;
}

int socketError() {
    return WSAGetLastError();
}

// Windows Sockets give their own numbers.
uint16_t wsaError(int error) {
    return uint16_t(error);
}

bool wouldBlock(int error) {
    return error == WSAEWOULDBLOCK || error == WSAEINTR;
}

bool connectGoesOn(int error) {
    return error == WSAEWOULDBLOCK || error == WSAEINPROGRESS;
}

bool setReceiveTimeout(int fd, int ms) {
    return setIntOption(fd, SOL_SOCKET, SO_RCVTIMEO, ms) == 0;
}

int pollSockets(pollfd* fds, size_t count, int timeoutMs) {
    if (count == 0) {
        if (timeoutMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return 0;
    }
    return WSAPoll(fds, ULONG(count), timeoutMs);
}

// Windows has no socket pair: two UDP sockets on the loopback, each connected to the other, so
// that neither takes a datagram from anybody else, and bound for themselves alone.
bool localSocketPair(int ends[2]) {
    int s[2] = {openSocket(SOCK_DGRAM), openSocket(SOCK_DGRAM)};
    sockaddr_in at[2]{};
    bool ok = s[0] >= 0 && s[1] >= 0;
    for (int i = 0; ok && i < 2; ++i) {
        setIntOption(s[i], SOL_SOCKET, SO_EXCLUSIVEADDRUSE, 1);
        at[i].sin_family = AF_INET;
        at[i].sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof at[i];
        ok = bind(handle(s[i]), reinterpret_cast<sockaddr*>(&at[i]), sizeof at[i]) == 0 &&
             getsockname(handle(s[i]), reinterpret_cast<sockaddr*>(&at[i]), &length) == 0;
    }
    for (int i = 0; ok && i < 2; ++i)
        ok = connect(handle(s[i]), reinterpret_cast<sockaddr*>(&at[1 - i]), sizeof at[1 - i]) == 0;
    if (!ok) {
        for (int fd : s)
            if (fd >= 0) closeSocket(fd);
        return false;
    }
    ends[0] = s[0];
    ends[1] = s[1];
    return true;
}

int duplicateSocket(int fd) {
    WSAPROTOCOL_INFOW info;
    if (WSADuplicateSocketW(handle(fd), GetCurrentProcessId(), &info) != 0) return -1;
    const SOCKET s = WSASocketW(FROM_PROTOCOL_INFO, FROM_PROTOCOL_INFO, FROM_PROTOCOL_INFO, &info,
                                0, WSA_FLAG_NO_HANDLE_INHERIT);
    return s == INVALID_SOCKET ? -1 : int(s);
}

bool enableReceiveStamps(int fd) {
    StampingConfig config{kStampReceived, 0};
    DWORD bytes = 0;
    return receiveMessage(handle(fd)) &&
           WSAIoctl(handle(fd), kStampingIoctl, &config, sizeof config, nullptr, 0, &bytes, nullptr,
                    nullptr) == 0;
}

long receiveStamped(int fd, char* buffer, size_t size, sockaddr_in& from,
                    std::optional<int64_t>& stampNs) {
    stampNs.reset();
    const LPFN_WSARECVMSG receive = receiveMessage(handle(fd));
    if (!receive) {
        int length = sizeof from;
        const int n =
            recvfrom(handle(fd), buffer, int(size), 0, reinterpret_cast<sockaddr*>(&from), &length);
        return n == SOCKET_ERROR ? -1 : long(n);
    }
    WSABUF payload{ULONG(size), buffer};
    alignas(WSACMSGHDR) char control[WSA_CMSG_SPACE(sizeof(UINT64))];
    WSAMSG msg{};
    msg.name = reinterpret_cast<sockaddr*>(&from);
    msg.namelen = sizeof from;
    msg.lpBuffers = &payload;
    msg.dwBufferCount = 1;
    msg.Control = {sizeof control, control};
    DWORD n = 0;
    if (receive(handle(fd), &msg, &n, nullptr, nullptr) != 0) return -1;
    for (WSACMSGHDR* c = WSA_CMSG_FIRSTHDR(&msg); c; c = WSA_CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != kStampMessage) continue;
        UINT64 stamp;
        std::memcpy(&stamp, WSA_CMSG_DATA(c), sizeof stamp);
        LARGE_INTEGER now, frequency;
        QueryPerformanceCounter(&now);
        QueryPerformanceFrequency(&frequency);
        // On the wall clock's scale: how long ago, by the counter, taken from the wall's now.
        const int64_t ago = int64_t(now.QuadPart) - int64_t(stamp);
        stampNs = wallNowNs() - int64_t(double(ago) * 1e9 / double(frequency.QuadPart));
    }
    return long(n);
}

void sendDatagrams(int fd, const sockaddr_in& to, const std::vector<std::string>& datagrams,
                   size_t maxBytes) {
    for (const std::string& text : datagrams)
        sendto(handle(fd), text.data(), int(std::min(text.size(), maxBytes)), 0,
               reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

} // namespace vandrel
