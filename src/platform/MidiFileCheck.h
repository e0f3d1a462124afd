#pragma once

#include "platform/MidiTiming.h"

#include <QByteArray>

#include <optional>

// FluidSynth's player takes any bytes and fails only later, on the audio thread and without a
// word: a file it cannot read never plays and never ends. So each track is read here first,
// with FluidSynth's own rules and the MIDI file standard's, whichever is stricter, and measured
// as it will play.

// The most tracks FluidSynth's player takes from one file.
inline constexpr int kMaxMidiTracks = 128;
// The most events read from one file: far above any song. FluidSynth reads a file on the audio
// thread, where nothing can cut it short, in about 20 ms for so many.
inline constexpr int kMaxMidiEvents = 100000;

// A track file that FluidSynth plays to its end.
struct PlayableMidi {
    // The file as FluidSynth is to get it: the header and the track chunks it names, without
    // the chunks of other kinds, which the standard tells readers to skip and FluidSynth does
    // not, and without anything after the last track.
    QByteArray bytes;
    MidiTiming timing;
};

// The Standard MIDI File `bytes` as FluidSynth plays it; nothing when the file is malformed or
// of a kind FluidSynth cannot play. Files of format 2 play as FluidSynth plays them: all their
// tracks at once.
std::optional<PlayableMidi> PlayableMidiFile(const QByteArray& bytes);
