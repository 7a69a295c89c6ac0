/*
 * Carries the window's commands to the synthesiser on the audio thread. The window's methods only
 * queue a Command; render() drains the queue, applies what follows the last Silence, then makes
 * the sound and scales it by the gain. Per-string counts of plucks sent and rendered, with a mask
 * of the strings that sound, let sounding() answer across the two threads without a lock.
 */
#include "sound/player.h"

#include <array>
#include <cmath>

namespace tolvane::sound {

// gainStep_ is the share of the remaining gap that the gain closes per sample: at 48000 Hz about
// 1/480, so 10 ms after a change some 37% of it is left.
Player::Player(int sampleRate)
    : synth_(sampleRate), dc_(sampleRate),
      gainStep_(static_cast<float>(1.0 - std::exp(-1.0 / (GainSeconds * sampleRate)))) {}

bool Player::send(const Command& command) {
    return commands_.push(command);
}

bool Player::pluck(int string, double hertz, double delaySeconds) {
    if (string < 0 || string >= audio::Synth::Strings)
        return false;
    // Counted first, so that the count sent is never behind the count
    // rendered.
    auto& sent = sent_[static_cast<std::size_t>(string)];
    sent.fetch_add(1, std::memory_order_relaxed);
    if (send({Command::Kind::Pluck, string, hertz, delaySeconds}))
        return true;
    // The queue refused the pluck, so it will not be rendered; left counted, it would make the
    // string seem to sound for good.
    sent.fetch_sub(1, std::memory_order_relaxed);
    return false;
}

bool Player::glide(int string, double hertz) {
    return send({Command::Kind::Glide, string, hertz, 0});
}

bool Player::releaseAll() {
    return send({Command::Kind::Release, 0, 0, 0});
}

bool Player::setGain(double gain) {
    return send({Command::Kind::Gain, 0, gain, 0});
}

bool Player::silence() {
    return send({Command::Kind::Silence, 0, 0, 0});
}

bool Player::sounding(int string) const {
    if (string < 0 || string >= audio::Synth::Strings)
        return false;
    const auto i = static_cast<std::size_t>(string);
    // The counts are read before the mask: once rendered_ matches, its acquire also makes visible
    // the mask stored before that count.
    return sent_[i].load(std::memory_order_relaxed) !=
               rendered_[i].load(std::memory_order_acquire) ||
           (sounding_.load(std::memory_order_acquire) >> string & 1U) != 0;
}

void Player::apply(const Command& command) {
    switch (command.kind) {
    case Command::Kind::Pluck:
        synth_.pluck(command.string, command.value, command.delaySeconds);
        break;
    case Command::Kind::Glide:
        synth_.glide(command.string, command.value);
        break;
    case Command::Kind::Release:
        synth_.releaseAll();
        break;
    case Command::Kind::Gain:
        gainTarget_ = static_cast<float>(command.value);
        break;
    case Command::Kind::Silence:
        break;
    }
}

void Player::render(std::span<float> out) {
    // Everything before the latest Silence is dropped unheard: the device
    // it was meant for is gone, and a new one starts from nothing.
    std::size_t count = 0;
    std::size_t from = 0;
    std::array<std::uint32_t, audio::Synth::Strings> plucks{};
    while (count < pending_.size() && commands_.pop(pending_[count])) {
        const Command& command = pending_[count++];
        // Pluck, Silence, Glide leaves from at 2, so only the glide is applied. The dropped pluck
        // is still counted, or rendered_ would stay behind sent_.
        if (command.kind == Command::Kind::Silence)
            from = count;
        else if (command.kind == Command::Kind::Pluck)
            ++plucks[static_cast<std::size_t>(command.string)];
    }
    if (from > 0)
        synth_.stopAll();
    for (std::size_t i = from; i < count; ++i)
        apply(pending_[i]);
    synth_.process(out);
    dc_.process(out);
    for (float& sample : out) {
        gain_ += gainStep_ * (gainTarget_ - gain_);
        sample *= gain_;
    }
    std::uint32_t sounding = 0;
    for (int s = 0; s < audio::Synth::Strings; ++s)
        sounding |= synth_.sounding(s) ? 1U << s : 0U;
    sounding_.store(sounding, std::memory_order_release);
    // Only now are the plucks taken: until the strings they rang are stored
    // above, a pluck still counts as sent and not yet heard.
    for (std::size_t s = 0; s < plucks.size(); ++s) {
        if (plucks[s] != 0)
            rendered_[s].fetch_add(plucks[s], std::memory_order_release);
    }
}

} // namespace tolvane::sound
