// A shared library found under libpulse's name that is not libpulse: it
// holds none of PulseAudio's functions.
extern "C" int tolvane_not_pulse() {
    return 0;
}
