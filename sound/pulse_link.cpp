/*
 * Connects the program to a PulseAudio server through a libpulse loaded at run time, and moves
 * samples between a stream and a Client. open() starts a threaded loop, connects a context and
 * waits; on the loop's thread contextChanged() opens the stream, and streamChanged() marks the
 * link as running. From then on writable() or readable() calls the client, while losses and device
 * changes are left as atomic flags and signalled through an eventfd, both collected by take(). The
 * window's side touches the context and stream only under the loop's lock. devices() shares just
 * the loaded library and makes its own connection.
 */
#include "sound/pulse_link.h"

#include <pulse/pulseaudio.h>

#include <dlfcn.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace tolvane::sound {

namespace {

// libpulse's functions, resolved when sound is first wanted (open() or
// devices()) rather than bound before main: the library and the dozen it
// brings (libpulsecommon, libsndfile and its codecs) cost the window's start
// and its memory, and a machine without PulseAudio still runs the program,
// without sound and saying why. Each pointer has the header's own type.
#define TOLVANE_PULSE_FUNCTIONS(X)                                                                 \
    X(pa_context_connect)                                                                          \
    X(pa_context_disconnect)                                                                       \
    X(pa_context_get_server_info)                                                                  \
    X(pa_context_get_sink_info_list)                                                               \
    X(pa_context_get_source_info_list)                                                             \
    X(pa_context_get_state)                                                                        \
    X(pa_context_new)                                                                              \
    X(pa_context_new_with_proplist)                                                                \
    X(pa_context_set_state_callback)                                                               \
    X(pa_context_set_subscribe_callback)                                                           \
    X(pa_context_subscribe)                                                                        \
    X(pa_context_unref)                                                                            \
    X(pa_mainloop_free)                                                                            \
    X(pa_mainloop_get_api)                                                                         \
    X(pa_mainloop_iterate)                                                                         \
    X(pa_mainloop_new)                                                                             \
    X(pa_operation_unref)                                                                          \
    X(pa_proplist_free)                                                                            \
    X(pa_proplist_new)                                                                             \
    X(pa_proplist_sets)                                                                            \
    X(pa_stream_begin_write)                                                                       \
    X(pa_stream_connect_playback)                                                                  \
    X(pa_stream_connect_record)                                                                    \
    X(pa_stream_disconnect)                                                                        \
    X(pa_stream_drop)                                                                              \
    X(pa_stream_get_state)                                                                         \
    X(pa_stream_new)                                                                               \
    X(pa_stream_peek)                                                                              \
    X(pa_stream_readable_size)                                                                     \
    X(pa_stream_set_read_callback)                                                                 \
    X(pa_stream_set_state_callback)                                                                \
    X(pa_stream_set_underflow_callback)                                                            \
    X(pa_stream_set_write_callback)                                                                \
    X(pa_stream_unref)                                                                             \
    X(pa_stream_write)                                                                             \
    X(pa_threaded_mainloop_free)                                                                   \
    X(pa_threaded_mainloop_get_api)                                                                \
    X(pa_threaded_mainloop_lock)                                                                   \
    X(pa_threaded_mainloop_new)                                                                    \
    X(pa_threaded_mainloop_set_name)                                                               \
    X(pa_threaded_mainloop_start)                                                                  \
    X(pa_threaded_mainloop_stop)                                                                   \
    X(pa_threaded_mainloop_unlock)                                                                 \
    X(pa_usec_to_bytes)

// One pointer for each name in the list, so that the table and the lookup in load() cannot drift
// apart. decltype only reads the header's declaration, so no link to the library arises from it.
struct Pulse {
#define TOLVANE_PULSE_POINTER(name) decltype(&::name) name = nullptr;
    TOLVANE_PULSE_FUNCTIONS(TOLVANE_PULSE_POINTER)
#undef TOLVANE_PULSE_POINTER
};

// Filled once by the window's thread, before any audio thread exists; only
// read after that.
Pulse pulse;

// Found as the dynamic loader finds any library, so a broken or foreign
// file of that name earlier in its search path is what is opened.
constexpr std::string_view LibraryFile = "libpulse.so.0";

// Returns an empty string on success, else the reason. The shared table is filled as a whole or
// not at all: the symbols are gathered in a local Pulse and copied over only when none is missing.
std::string load() {
    const std::string file(LibraryFile);
    const std::string named = "PulseAudio's library (" + file + ")";
    // Never closed once loaded: it is the program's for the rest of its life.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::string reason = dlerror();
        // The loader's message may open with the file name, which named already holds: from
        // "libpulse.so.0: cannot open" the first 15 characters go.
        if (reason.starts_with(file + ": "))
            reason.erase(0, file.size() + 2);
        return named + " could not be loaded: " + reason;
    }
    Pulse found;
    // Keeps the first missing name in the list's order; later ones are not reported.
    const char* missing = nullptr;
#define TOLVANE_PULSE_RESOLVE(name)                                                                \
    found.name = reinterpret_cast<decltype(found.name)>(dlsym(handle, #name));                     \
    if (!found.name && !missing)                                                                   \
        missing = #name;
    TOLVANE_PULSE_FUNCTIONS(TOLVANE_PULSE_RESOLVE)
#undef TOLVANE_PULSE_RESOLVE
    if (missing) {
        // No pointer has reached the shared table yet, so the library can be let go here. After
        // the copy below, closing it would leave the table dangling.
        dlclose(handle);
        return named + " has no " + missing + " (not libpulse, or too old a one)";
    }
    pulse = found;
    return {};
}

// Why libpulse cannot be used, in one line, or empty. The first call loads
// it; a failure stays the answer for the program's life.
const std::string& unusable() {
    static const std::string why = load();
    return why;
}

using Clock = std::chrono::steady_clock;
// How long open() waits for a server that accepted the connection to
// answer; a missing server answers at once.
constexpr auto AnswerTimeout = std::chrono::seconds(3);

// Mono, so a frame is a single 4-byte float. The callbacks rely on this when they turn bytes into
// frames by dividing by sizeof(float).
const pa_sample_spec Spec{PA_SAMPLE_FLOAT32LE, PulseLink::Rate, 1};

// Needs the library loaded. The time goes through whole microseconds: at a rate of 48000, 0.02 s
// would be 20000 microseconds, 960 frames, 3840 bytes.
std::uint32_t bytesFor(double seconds) {
    return static_cast<std::uint32_t>(
        pulse.pa_usec_to_bytes(static_cast<pa_usec_t>(seconds * 1e6), &Spec));
}

} // namespace

// Makes only the eventfd; the library, the loop and the connection wait for open(). It is
// non-blocking so that take() returns at once when nothing was signalled.
PulseLink::PulseLink(Direction direction, Client& client, double latencySeconds)
    : direction_(direction), client_(client), latency_(latencySeconds),
      event_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

// The order matters: close() needs the loop to drop the stream and context under its lock.
// Stopping the loop, which must be done without the lock, then ends its thread, so no callback can
// still write to event_ when it is closed.
PulseLink::~PulseLink() {
    close();
    if (loop_) {
        pulse.pa_threaded_mainloop_stop(loop_);
        pulse.pa_threaded_mainloop_free(loop_);
    }
    if (event_ >= 0)
        ::close(event_);
}

// Adds one to the eventfd's counter. A write refused because the counter is full loses nothing, as
// the descriptor is readable already.
void PulseLink::wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(event_, &one, sizeof one);
}

// Resets the eventfd before taking the flags. The callbacks raise a flag first and wake after, so
// an event that comes between the two steps is either taken now or wakes the window again. Reset
// last, the counter could swallow the wake of a flag not yet seen. Several events of one kind
// merge into one piece of news.
PulseLink::News PulseLink::take() {
    std::uint64_t count = 0;
    [[maybe_unused]] const auto read = ::read(event_, &count, sizeof count);
    News news;
    news.lost = lost_.exchange(false, std::memory_order_acq_rel);
    news.devices = devicesChanged_.exchange(false, std::memory_order_acq_rel);
    return news;
}

// Blocks until the stream runs, the link is lost or AnswerTimeout has passed, and returns an empty
// string or the reason. It must not be called from a Client's callback: it waits for callbacks
// made on that same thread.
std::string PulseLink::open(const std::string& device) {
    if (const std::string& why = unusable(); !why.empty())
        return why;
    close();
    device_ = device;
    if (!loop_) {
        loop_ = pulse.pa_threaded_mainloop_new();
        if (!loop_ || pulse.pa_threaded_mainloop_start(loop_) < 0)
            return "the audio thread could not be started";
        pulse.pa_threaded_mainloop_set_name(loop_, "tolvane-audio");
    }
    // The loop's thread is already running; the lock holds it off until the context has its
    // callback and its connection is under way.
    pulse.pa_threaded_mainloop_lock(loop_);
    pa_proplist* properties = pulse.pa_proplist_new();
    pulse.pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Tolvane");
    pulse.pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, "tolvane");
    context_ = pulse.pa_context_new_with_proplist(pulse.pa_threaded_mainloop_get_api(loop_),
                                                  "Tolvane", properties);
    pulse.pa_proplist_free(properties);
    // Both stores come before the callback is set, so Connecting cannot overwrite a state the new
    // connection reports, and a loss from an earlier connection does not pass for one of this.
    state_.store(State::Connecting, std::memory_order_release);
    lost_.store(false);
    pulse.pa_context_set_state_callback(context_, &PulseLink::contextChanged, this);
    // The null server name means the default server. NOAUTOSPAWN keeps libpulse from starting one
    // itself, so an absent server is reported instead of launched.
    if (pulse.pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        pulse.pa_threaded_mainloop_unlock(loop_);
        close();
        return "no sound server answers";
    }
    // The wait below is made without the lock, since the callbacks that move state_ on from
    // Connecting need the loop to run.
    pulse.pa_threaded_mainloop_unlock(loop_);

    const auto deadline = Clock::now() + AnswerTimeout;
    // Connecting covers both steps, the context's and the stream's, so they share the one timeout.
    while (state() == State::Connecting && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Read before close(), which sets Off and would hide the cause: still Connecting means the
    // time ran out, another state that the connection ended.
    const State reached = state();
    if (reached == State::Running)
        return {};
    close();
    return reached == State::Connecting ? "the sound server does not answer"
                                        : "no sound server answers";
}

// May be repeated: without a loop it returns at once, and a null stream or context is passed over.
// The loop's thread keeps running for the next open().
void PulseLink::close() {
    if (!loop_)
        return;
    pulse.pa_threaded_mainloop_lock(loop_);
    if (stream_) {
        // The callbacks come off before the disconnect; otherwise an ending asked for here would
        // reach streamChanged() as TERMINATED and count as a loss.
        pulse.pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pulse.pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pulse.pa_stream_set_read_callback(stream_, nullptr, nullptr);
        pulse.pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
        // Only a stream being created or ready can be disconnected; after a failure there is just
        // the reference to drop.
        if (PA_STREAM_IS_GOOD(pulse.pa_stream_get_state(stream_)))
            pulse.pa_stream_disconnect(stream_);
        pulse.pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    if (context_) {
        pulse.pa_context_set_state_callback(context_, nullptr, nullptr);
        pulse.pa_context_set_subscribe_callback(context_, nullptr, nullptr);
        if (PA_CONTEXT_IS_GOOD(pulse.pa_context_get_state(context_)))
            pulse.pa_context_disconnect(context_);
        pulse.pa_context_unref(context_);
        context_ = nullptr;
    }
    pulse.pa_threaded_mainloop_unlock(loop_);
    state_.store(State::Off, std::memory_order_release);
}

// Everything below runs on the audio thread, with libpulse's loop lock held.

void PulseLink::lose() {
    // The exchange tells which state was left, so a loss is news once even if the stream and the
    // context both fail. From Connecting no news is sent: open() is watching the state and returns
    // the failure itself.
    if (state_.exchange(State::Lost, std::memory_order_acq_rel) == State::Running) {
        lost_.store(true, std::memory_order_release);
        wake();
    }
}

void PulseLink::contextChanged(pa_context* context, void* self) {
    auto* link = static_cast<PulseLink*>(self);
    switch (pulse.pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        // The lambda captures nothing, as libpulse takes a plain C function; the link comes back
        // to it as l.
        pulse.pa_context_set_subscribe_callback(
            context,
            [](pa_context*, pa_subscription_event_type_t, std::uint32_t, void* l) {
                auto* me = static_cast<PulseLink*>(l);
                // Flag first, then the wake, the order take() relies on. The event's kind is not
                // kept, only that something changed.
                me->devicesChanged_.store(true, std::memory_order_release);
                me->wake();
            },
            link);
        // The answer is not waited for: dropping our reference leaves the request running. Server
        // events are asked for too, as a change of the default device is one.
        pulse.pa_operation_unref(pulse.pa_context_subscribe(
            context,
            static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK |
                                                PA_SUBSCRIPTION_MASK_SOURCE |
                                                PA_SUBSCRIPTION_MASK_SERVER),
            nullptr, nullptr));
        link->openStream();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        link->lose();
        break;
    default:
        break;
    }
}

// Called once the context is ready. A failure here goes through lose(), which turns Connecting
// into Lost and so ends the wait in open().
void PulseLink::openStream() {
    const char* name = direction_ == Direction::Output ? "Strings" : "Tuner";
    stream_ = pulse.pa_stream_new(context_, name, &Spec, nullptr);
    if (!stream_) {
        lose();
        return;
    }
    pulse.pa_stream_set_state_callback(stream_, &PulseLink::streamChanged, this);
    pa_buffer_attr attr{};
    // The largest unsigned value leaves a field for the server to choose. Only the one that
    // governs the latency is set below: tlength for playback, fragsize for recording.
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = static_cast<std::uint32_t>(-1);
    attr.tlength = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    // Asks the server to fit the device's own buffering as well, so that the latency as a whole
    // comes near the one wanted.
    const auto flags = PA_STREAM_ADJUST_LATENCY;
    // A null name lets the server pick its default device.
    const char* device = device_.empty() ? nullptr : device_.c_str();
    int result = 0;
    if (direction_ == Direction::Output) {
        attr.tlength = bytesFor(latency_);
        // The callbacks are set before connecting, so that the server's first request finds them
        // in place.
        pulse.pa_stream_set_write_callback(stream_, &PulseLink::writable, this);
        pulse.pa_stream_set_underflow_callback(stream_, &PulseLink::underflow, this);
        result = pulse.pa_stream_connect_playback(stream_, device, &attr, flags, nullptr, nullptr);
    } else {
        attr.fragsize = bytesFor(latency_);
        pulse.pa_stream_set_read_callback(stream_, &PulseLink::readable, this);
        result = pulse.pa_stream_connect_record(stream_, device, &attr, flags);
    }
    if (result < 0)
        lose();
}

void PulseLink::streamChanged(pa_stream* stream, void* self) {
    auto* link = static_cast<PulseLink*>(self);
    switch (pulse.pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        // Ends the wait in open() with success. A ready context alone is not enough for that.
        link->state_.store(State::Running, std::memory_order_release);
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        link->lose();
        break;
    default:
        break;
    }
}

void PulseLink::raisePriority() {
    if (raised_)
        return;
    // Set before the attempt, so that a refusal is not repeated at every callback. The loop's
    // thread survives close(), so one attempt serves later connections too.
    raised_ = true;
    // Best effort: without the right to it, the thread keeps its priority.
    sched_param param{};
    // Low within Linux's real-time range of 1 to 99, yet a SCHED_FIFO thread runs ahead of the
    // ordinary ones.
    param.sched_priority = 10;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}

// Goes on until the requested bytes are met, since one buffer may hold fewer. The client renders
// with the loop's lock held, so a slow render() also holds up open() and close().
void PulseLink::writable(pa_stream* stream, std::size_t bytes, void* self) {
    auto* link = static_cast<PulseLink*>(self);
    link->raisePriority();
    while (bytes >= sizeof(float)) {
        void* data = nullptr;
        // Goes in as the size wanted and comes out as the size the buffer has.
        std::size_t size = bytes;
        // The server's own shared buffer: nothing is allocated or copied.
        if (pulse.pa_stream_begin_write(stream, &data, &size) < 0 || !data || size < sizeof(float))
            return;
        // Rounds down to whole floats: 4098 bytes give 1024 frames, and 4096 bytes are written.
        const std::size_t frames = size / sizeof(float);
        link->client_.render(std::span<float>(static_cast<float*>(data), frames));
        pulse.pa_stream_write(stream, data, frames * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE);
        // The min keeps the unsigned count from wrapping when the buffer was larger than the rest:
        // 100 left and 128 written gives 0.
        bytes -= std::min(bytes, frames * sizeof(float));
    }
}

// Drains what has arrived one fragment at a time, as a peek shows only the first.
void PulseLink::readable(pa_stream* stream, std::size_t, void* self) {
    auto* link = static_cast<PulseLink*>(self);
    link->raisePriority();
    while (pulse.pa_stream_readable_size(stream) > 0) {
        const void* data = nullptr;
        std::size_t size = 0;
        // A size of 0 means the buffer is empty, so there is no fragment to drop.
        if (pulse.pa_stream_peek(stream, &data, &size) < 0 || size == 0)
            return;
        // A hole (data null) is nothing heard: skipped.
        if (data)
            link->client_.capture(
                std::span<const float>(static_cast<const float*>(data), size / sizeof(float)));
        // Needed for a hole too: until dropped, a fragment stays first, and the next peek would
        // show it again.
        pulse.pa_stream_drop(stream);
    }
}

void PulseLink::underflow(pa_stream*, void* self) {
    // Relaxed is enough, as the count guards no other data.
    static_cast<PulseLink*>(self)->underruns_.fetch_add(1, std::memory_order_relaxed);
}

// The window's thread, its own short-lived connection.
std::vector<PulseLink::Device> PulseLink::devices(Direction direction, std::string* why) {
    // Filled by the answers below, which reach it through q. It lives on this stack, which holds
    // because the loop is only turned inside this call. pending counts the answers still to come.
    struct Query {
        Direction direction;
        std::string preferred;
        std::vector<Device> found;
        int pending = 0;
    } query{direction, {}, {}, 0};
    std::vector<Device> result;
    if (const std::string& reason = unusable(); !reason.empty()) {
        if (why)
            *why = reason;
        return result;
    }
    // A plain loop without a thread: callbacks run inside pa_mainloop_iterate() on the calling
    // thread, so Query needs no lock.
    pa_mainloop* loop = pulse.pa_mainloop_new();
    pa_context* context = pulse.pa_context_new(pulse.pa_mainloop_get_api(loop), "Tolvane");
    const auto deadline = Clock::now() + AnswerTimeout;
    bool ok = pulse.pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
    // Turns the loop without blocking and sleeps between turns, so that the deadline is checked
    // even while the server stays silent.
    while (ok && pulse.pa_context_get_state(context) != PA_CONTEXT_READY) {
        ok = PA_CONTEXT_IS_GOOD(pulse.pa_context_get_state(context)) && Clock::now() < deadline &&
             pulse.pa_mainloop_iterate(loop, 0, nullptr) >= 0;
        if (ok && pulse.pa_context_get_state(context) != PA_CONTEXT_READY)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (ok) {
        // One for the server's defaults and one for the end of the device list.
        query.pending = 2;
        pulse.pa_operation_unref(pulse.pa_context_get_server_info(
            context,
            [](pa_context*, const pa_server_info* info, void* q) {
                auto* me = static_cast<Query*>(q);
                // info is null when the request failed. The answer still counts, so the wait below
                // can end, and with no preferred name the list keeps its order.
                if (info) {
                    const char* name = me->direction == Direction::Output
                                           ? info->default_sink_name
                                           : info->default_source_name;
                    me->preferred = name ? name : "";
                }
                --me->pending;
            },
            &query));
        if (direction == Direction::Output) {
            pulse.pa_operation_unref(pulse.pa_context_get_sink_info_list(
                context,
                [](pa_context*, const pa_sink_info* info, int eol, void* q) {
                    auto* me = static_cast<Query*>(q);
                    // Called once for each device with eol at 0, then a last time with eol set,
                    // also on an error; only that last call counts as the answer.
                    if (eol)
                        --me->pending;
                    else if (info)
                        me->found.push_back(
                            {info->name, info->description ? info->description : info->name});
                },
                &query));
        } else {
            pulse.pa_operation_unref(pulse.pa_context_get_source_info_list(
                context,
                [](pa_context*, const pa_source_info* info, int eol, void* q) {
                    auto* me = static_cast<Query*>(q);
                    // A source that monitors a sink carries what that sink plays, so only sources
                    // without one are listed as inputs.
                    if (eol)
                        --me->pending;
                    else if (info && info->monitor_of_sink == PA_INVALID_INDEX)
                        me->found.push_back(
                            {info->name, info->description ? info->description : info->name});
                },
                &query));
        }
        while (query.pending > 0 && Clock::now() < deadline &&
               PA_CONTEXT_IS_GOOD(pulse.pa_context_get_state(context)))
            pulse.pa_mainloop_iterate(loop, 1, nullptr);
        // Puts the default device first and keeps the order of the others: A, B, C with B
        // preferred becomes B, A, C.
        for (const Device& device : query.found) {
            if (device.id == query.preferred)
                result.insert(result.begin(), device);
            else
                result.push_back(device);
        }
    } else if (why) {
        *why = "no sound server answers";
    }
    // Reached whether or not the connection succeeded. The context goes before the loop whose API
    // it uses.
    pulse.pa_context_disconnect(context);
    pulse.pa_context_unref(context);
    pulse.pa_mainloop_free(loop);
    return result;
}

} // namespace tolvane::sound
