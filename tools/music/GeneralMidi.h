#pragma once

// General MIDI instrument (program) numbers, counted from 0, and percussion keys of channel 10.
namespace gm {

enum Program : int {
    Piano = 0,
    Celesta = 8,
    Glockenspiel = 9,
    MusicBox = 10,
    Vibraphone = 11,
    Marimba = 12,
    Xylophone = 13,
    NylonGuitar = 24,
    AcousticBass = 32,
    Cello = 42,
    PizzicatoStrings = 45,
    Harp = 46,
    Strings = 48,
    SlowStrings = 49,
    Oboe = 68,
    Bassoon = 70,
    Clarinet = 71,
    Flute = 73,
    Recorder = 74,
};

enum Drum : int {
    BassDrum = 36,
    SideStick = 37,
    ClosedHiHat = 42,
    Tambourine = 54,
    Cabasa = 69,
    HighWoodBlock = 76,
    LowWoodBlock = 77,
    OpenTriangle = 81,
};

} // namespace gm
