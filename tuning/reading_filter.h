// What the tuner may show of the detector's frames: a reading only while a
// note sounds steadily, damped, and the last steady one held when the note
// fades. The detector's frames arrive one a hop (a frequency, or nothing for
// no clear pitch, with the frame's level); this decides which of them a
// player should see. Naming the string and drawing the reading are the
// caller's.
//
// A frame counts only when the detector heard a pitch, the level is above
// the noise floor, and the pitch agrees with the frame before and the level
// has not fallen fast (a frame that straddles the note's end loses level
// quickly, and its pitch wanders). The first frames of a note, its attack,
// read sharp and are skipped; a note begins after silence, with a pitch far
// from the one before, or with a jump of the level (a new pluck). The shown pitch is smoothed with
// a time constant long enough to still a 5 Hz vibrato and short enough to follow a tuning peg. When
// the note ends, the reading held is the one shown a few frames before the first frame that did not
// count, so that no frame of the fading tail reaches it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace tolvane::tuning {

class ReadingFilter {
public:
    struct Settings {
        double framePeriod = 2048.0 / 48000.0; // seconds between frames (a quarter frame hop)
        double noiseFloor = -50.0;             // dBFS: quieter frames are silence
        double attack = 0.04;                  // seconds of a note skipped after its onset
        double steadyCents = 10.0;             // most a pitch may move from one frame to the next
        double steadyFall = 1.5;               // most the level may fall from one frame, in dB
        double pluck = 6.0;                    // a rise of the level this large is a new pluck
        double smoothing = 0.25;               // seconds: the damping's time constant
        std::size_t heldBack = 2;              // frames between the held reading and the note's end
    };

    enum class State {
        None, // nothing to show: silence, noise, or cleared
        Live, // a note sounds steadily now
        Held, // the note faded; its last steady reading stays
    };

    ReadingFilter() : ReadingFilter(Settings{}) {}
    explicit ReadingFilter(Settings settings);

    // One frame of the detector: the frequency it heard (nothing for no
    // clear pitch) and the frame's RMS level in dBFS.
    void take(std::optional<double> hertz, double levelDb);
    // Forgets the reading: after Stop, a copedent loaded, the tuning changed.
    void clear();

    State state() const { return state_; }
    // The pitch to show, in hertz, Live or Held; nothing in None.
    std::optional<double> hertz() const;
    // The last frame's level, dBFS (-inf before any).
    double level() const { return level_; }
    const Settings& settings() const { return settings_; }

private:
    void end();

    Settings settings_;
    State state_ = State::None;
    double level_;
    // The frame before, while a pitch sounds.
    struct Frame {
        double cents; // from A4 at 440 Hz
        double level;
    };
    std::optional<Frame> previous_;
    double sinceOnset_ = 0.0;
    double shown_ = 0.0; // cents from A4 at 440 Hz
    int liveFrames_ = 0;
    // The shown values of the last frames, newest last, for the hold.
    std::array<double, 8> recent_{};
    std::size_t recentCount_ = 0;
};

} // namespace tolvane::tuning
