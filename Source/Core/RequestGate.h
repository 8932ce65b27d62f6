#pragma once

// Keeps a screen from sending a second request of one kind while the first is
// in flight (a double tap on a submit button). The request helper closes the
// gate when the request goes out and opens it again when the request settles:
// after its reply, a failure or the request time-out, so a gate never stays
// shut for longer than a request can take.
class RequestGate {
public:
    bool isOpen() const { return m_open; }

private:
    friend class ScreenRequest;
    void close() { m_open = false; }
    void open() { m_open = true; }

    bool m_open = true;
};
