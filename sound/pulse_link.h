// One stream to or from the PulseAudio server, driven from libpulse's
// threaded main loop: the real-time audio thread. Its callbacks only move
// samples between the server's buffers and a Client (render or capture),
// count underruns and, when something changes that the window must know
// (the server went away, a device came or went), write to an event
// descriptor the window watches. They allocate nothing in this program's
// code, take no lock of ours and log nothing.
//
// The window's thread opens and closes the stream; opening waits for the
// server's answer (immediate when none runs). A lost server leaves the link
// Lost: open() again, once it is back, starts afresh. No server is ever
// started on the program's behalf.
//
// libpulse itself is opened by the first open() or devices(), not linked:
// where it cannot be loaded, both say so in their one line, as for a
// missing server.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace tolvane::sound {

class PulseLink {
public:
    enum class Direction { Output, Input };
    enum class State { Off, Connecting, Running, Lost };

    // What the audio thread feeds or is fed by; an output's client renders,
    // an input's captures.
    class Client {
    public:
        virtual ~Client() = default;
        virtual void render(std::span<float> out) = 0;
        virtual void capture(std::span<const float> in) = 0;
    };

    struct Device {
        std::string id;
        std::string name;
    };

    static constexpr int Rate = 48000;

    // `latencySeconds`: what the server is asked to hold (an output's whole
    // buffer, an input's fragment).
    PulseLink(Direction direction, Client& client, double latencySeconds);
    ~PulseLink();
    PulseLink(const PulseLink&) = delete;
    PulseLink& operator=(const PulseLink&) = delete;

    // Connects and opens the stream on `device` (empty: the server's
    // default). Returns why it could not, in one line, or empty.
    std::string open(const std::string& device = {});
    void close();
    State state() const { return state_.load(std::memory_order_acquire); }

    // Readable whenever the audio thread has news; take() clears it.
    int eventDescriptor() const { return event_; }
    struct News {
        bool lost = false;
        bool devices = false;
    };
    News take();
    // Wakes the window's watcher from the audio thread (a client's news).
    void wake();

    std::uint32_t underruns() const { return underruns_.load(std::memory_order_relaxed); }

    // The server's devices of this direction, the default first (monitors
    // of outputs are left out of the inputs). Empty, with `why` set, when
    // no server answers.
    static std::vector<Device> devices(Direction direction, std::string* why = nullptr);

private:
    static void contextChanged(pa_context* context, void* self);
    static void streamChanged(pa_stream* stream, void* self);
    static void writable(pa_stream* stream, std::size_t bytes, void* self);
    static void readable(pa_stream* stream, std::size_t bytes, void* self);
    static void underflow(pa_stream* stream, void* self);
    void openStream();
    void lose();
    void raisePriority();

    Direction direction_;
    Client& client_;
    double latency_;
    std::string device_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    int event_ = -1;
    std::atomic<State> state_{State::Off};
    std::atomic<bool> lost_{false};
    std::atomic<bool> devicesChanged_{false};
    std::atomic<std::uint32_t> underruns_{0};
    bool raised_ = false; // touched by the audio thread only
};

} // namespace tolvane::sound
