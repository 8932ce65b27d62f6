#pragma once
#include <string>
#include <string_view>

// A plain TCP connection to a loopback port, for tests that write exactly the
// bytes they mean: a request cut short, a body in chunks, requests one after
// another without waiting. Blocking, with time-outs on every wait.
class RawConnection {
public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool isOpen() const { return m_socket >= 0; }
    // False when the server has closed the connection or its buffers stay full.
    bool send(std::string_view bytes);
    // One reply, any "100 Continue" before it included: its header and
    // Content-Length bytes of body. Empty when none came whole within `seconds`.
    std::string readReply(double seconds);
    // Whether the server closed the connection within `seconds` (what it sent
    // before is read and dropped).
    bool closedWithin(double seconds);
    // Whether bytes (or the end) are there to read within `seconds`.
    bool readableWithin(double seconds);

private:
    int m_socket = -1;
    std::string m_pending; // read past the last reply
};
