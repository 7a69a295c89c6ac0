// The candidates for the sound engine, each a bare output stream driven by
// its library's callback, timed from a request to the first sample of a
// burst at the sound server's monitor (bench/monitor.h): libpulse's
// asynchronous API with adjusted latency, PortAudio (through ALSA's pulse
// plugin, its only way to PulseAudio on Debian 12) and RtAudio's PulseAudio
// backend. Each asks for its smallest reasonable buffer. The figures chose
// the engine's library (bench/RESULTS.md).
//
// Needs a sound server (scripts/with-pulseaudio.sh); without one it says so.
#include "monitor.h"

#include <portaudio.h>
#include <pulse/pulseaudio.h>
#include <rtaudio/RtAudio.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

namespace {

using tolvane::bench::Monitor;
using Clock = Monitor::Clock;
// Requests timed for each candidate; measure() returns either this many waits or none.
constexpr int Runs = 60;

// What every candidate's callback renders: silence, or 10 ms of a burst
// from the first callback after a request.
struct Burst {
    // The one thing that crosses threads: measure() sets it and the library's callback takes it.
    std::atomic<bool> fire{false};
    // Samples of the burst still to write. Only render() touches it, so it needs no atomic.
    int left = 0;
    void render(float* out, std::size_t frames) {
        // The exchange takes each request once. A request that comes during a burst starts its
        // length afresh instead of adding to it.
        if (fire.exchange(false, std::memory_order_acquire))
            left = Monitor::Rate / 100;
        for (std::size_t i = 0; i < frames; ++i)
            out[i] = left-- > 0 ? 0.5F : 0.0F;
        // The loop counts on below zero once the burst ends: with 3 left and 5 frames it writes
        // three loud samples and two silent ones and leaves -2. Without this line the count would
        // keep falling through every silent callback until it overflowed.
        left = std::max(left, 0);
    }
};

std::vector<double> measure(Monitor& monitor, Burst& burst) {
    // Seeded anew in each call, so every candidate gets the same sequence of pauses.
    std::mt19937 random(7);
    // Uneven pauses spread the requests over the callback's period; a fixed pause could keep
    // hitting the same point of it.
    std::uniform_int_distribution<int> pause(20, 80);
    std::vector<double> waits;
    // A new stream starts moving a little after it opens.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    for (int run = 0; run < Runs; ++run) {
        // The last burst must have died away at the monitor, or its tail could be taken for the
        // answer to the next request.
        monitor.waitQuiet(std::chrono::milliseconds(50), std::chrono::seconds(2));
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        // Taken before the request is raised, so the wait for the next callback is part of the
        // figure.
        const Clock::time_point mark = Clock::now();
        burst.fire.store(true, std::memory_order_release);
        const auto heard = monitor.firstSoundAfter(mark, std::chrono::seconds(2));
        // One unheard burst drops the waits gathered so far; an empty result is how failure
        // reaches report().
        if (!heard)
            return {};
        waits.push_back(std::chrono::duration<double, std::milli>(*heard - mark).count());
    }
    return waits;
}

void report(const char* name, const std::vector<double>& waits) {
    // Also the outcome when a candidate could not connect or open its stream, as those paths
    // return no waits either.
    if (waits.empty()) {
        std::printf("%-40s no sound reached the monitor\n", name);
        return;
    }
    const auto s = tolvane::bench::spreadOf(waits);
    std::printf("%-40s median %5.1f ms  jitter (sd) %4.1f ms  5%%-95%% %5.1f-%5.1f ms\n", name,
                s.median, s.jitter, s.p5, s.p95);
}

// libpulse's asynchronous API: a write callback on the threaded main loop,
// the server asked for a total latency of `target` ms.
std::vector<double> pulse(Monitor& monitor, double target) {
    // The write callback keeps a pointer to this, so it must outlive the loop's thread, which is
    // stopped before the function returns.
    Burst burst;
    pa_threaded_mainloop* loop = pa_threaded_mainloop_new();
    pa_context* context = pa_context_new(pa_threaded_mainloop_get_api(loop), "bench");
    pa_threaded_mainloop_start(loop);
    // From here the loop's thread is running, and the context and stream may be touched only with
    // its lock held.
    pa_threaded_mainloop_lock(loop);
    pa_context_set_state_callback(
        context,
        [](pa_context*, void* l) {
            pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(l), 0);
        },
        loop);
    pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);
    // The wait gives up the lock while it sleeps and holds it again on return. Each state change
    // signals, including the steps before READY, so the state is tested again every time; a failed
    // or terminated context ends the loop too.
    while (pa_context_get_state(context) != PA_CONTEXT_READY &&
           PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
        pa_threaded_mainloop_wait(loop);
    std::vector<double> waits;
    if (pa_context_get_state(context) == PA_CONTEXT_READY) {
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, Monitor::Rate, 1};
        pa_stream* stream = pa_stream_new(context, "bare", &spec, nullptr);
        pa_stream_set_write_callback(
            stream,
            [](pa_stream* s, std::size_t bytes, void* b) {
                static thread_local std::vector<float> buffer(1 << 16);
                const std::size_t frames = std::min(bytes / sizeof(float), buffer.size());
                static_cast<Burst*>(b)->render(buffer.data(), frames);
                // With no free callback given, the library copies the samples, so the next call
                // can reuse the buffer.
                pa_stream_write(s, buffer.data(), frames * sizeof(float), nullptr, 0,
                                PA_SEEK_RELATIVE);
            },
            &burst);
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<std::uint32_t>(-1);
        // The target in ms becomes microseconds, then bytes of mono float: 5 gives 5000 us. With
        // PA_STREAM_ADJUST_LATENCY this length covers the sink's share as well, not just the
        // stream's own buffer. The fields set to -1 are left to the server.
        attr.tlength = static_cast<std::uint32_t>(
            pa_usec_to_bytes(static_cast<pa_usec_t>(target * 1000), &spec));
        attr.prebuf = static_cast<std::uint32_t>(-1);
        attr.minreq = static_cast<std::uint32_t>(-1);
        attr.fragsize = static_cast<std::uint32_t>(-1);
        pa_stream_connect_playback(stream, nullptr, &attr,
                                   static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY |
                                                                  PA_STREAM_AUTO_TIMING_UPDATE |
                                                                  PA_STREAM_INTERPOLATE_TIMING),
                                   nullptr, nullptr);
        // The write callback runs under this lock, so holding it through measure() would keep the
        // burst from ever being written.
        pa_threaded_mainloop_unlock(loop);
        waits = measure(monitor, burst);
        pa_threaded_mainloop_lock(loop);
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
    }
    pa_context_disconnect(context);
    pa_context_unref(context);
    // Stopping joins the loop's thread, which may need the lock to finish, so it has to be
    // released first.
    pa_threaded_mainloop_unlock(loop);
    pa_threaded_mainloop_stop(loop);
    pa_threaded_mainloop_free(loop);
    return waits;
}

std::vector<double> portaudio(Monitor& monitor, unsigned long frames) {
    Burst burst;
    std::vector<double> waits;
    if (Pa_Initialize() != paNoError)
        return waits;
    PaStreamParameters out{};
    out.device = Pa_GetDefaultOutputDevice();
    // Without a default device there is no device info to read the latency from.
    if (out.device != paNoDevice) {
        out.channelCount = 1;
        out.sampleFormat = paFloat32;
        out.suggestedLatency = Pa_GetDeviceInfo(out.device)->defaultLowOutputLatency;
        PaStream* stream = nullptr;
        // A lambda without captures converts to the C function pointer PortAudio takes; the burst
        // comes through the user data pointer instead.
        const auto callback = [](const void*, void* output, unsigned long count,
                                 const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags,
                                 void* b) -> int {
            static_cast<Burst*>(b)->render(static_cast<float*>(output), count);
            return paContinue;
        };
        if (Pa_OpenStream(&stream, nullptr, &out, Monitor::Rate, frames, paNoFlag, callback,
                          &burst) == paNoError &&
            Pa_StartStream(stream) == paNoError) {
            waits = measure(monitor, burst);
            Pa_StopStream(stream);
            Pa_CloseStream(stream);
        }
    }
    Pa_Terminate();
    return waits;
}

// frames is a copy of its own because openStream() takes its address and may write back the size
// it settled on.
std::vector<double> rtaudio(Monitor& monitor, unsigned int frames) {
    Burst burst;
    std::vector<double> waits;
    try {
        RtAudio audio(RtAudio::LINUX_PULSE);
        RtAudio::StreamParameters out;
        out.deviceId = audio.getDefaultOutputDevice();
        out.nChannels = 1;
        RtAudio::StreamOptions options;
        options.flags = RTAUDIO_MINIMIZE_LATENCY;
        const auto callback = [](void* output, void*, unsigned int count, double,
                                 RtAudioStreamStatus, void* b) -> int {
            static_cast<Burst*>(b)->render(static_cast<float*>(output), count);
            return 0;
        };
        audio.openStream(&out, nullptr, RTAUDIO_FLOAT32, Monitor::Rate, &frames, callback, &burst,
                         &options);
        audio.startStream();
        // An exception before this assignment leaves waits empty, so report() prints its line too;
        // one thrown while stopping keeps the figures.
        waits = measure(monitor, burst);
        audio.stopStream();
        audio.closeStream();
    } catch (const std::exception& e) {
        std::printf("rtaudio: %s\n", e.what());
    }
    return waits;
}

} // namespace

int main() {
    Monitor monitor;
    // A missing server counts as a skip, so the exit code stays 0.
    if (!monitor.ok()) {
        std::printf("sound backends: skipped, no sound server\n");
        return 0;
    }
    // The candidates run one after another on the same monitor, so no two bursts overlap.
    report("libpulse async, 5 ms target", pulse(monitor, 5));
    report("libpulse async, 10 ms target", pulse(monitor, 10));
    report("PortAudio (ALSA pulse plugin), 128", portaudio(monitor, 128));
    report("PortAudio (ALSA pulse plugin), 256", portaudio(monitor, 256));
    report("RtAudio (PulseAudio), 128 frames", rtaudio(monitor, 128));
    report("RtAudio (PulseAudio), 256 frames", rtaudio(monitor, 256));
    return 0;
}
