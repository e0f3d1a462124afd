#pragma once

#include <fluidsynth.h>

// FluidSynth, loaded when the music is first switched on rather than at start: linked, it pulls
// some forty libraries of sound servers into every start of the game. Only its header is used
// at build time; the functions the player calls come from the library through this table.

// Every FluidSynth function the synthesizer, the music player and the sounds call, once each.
#define KAVOLI_FLUIDSYNTH_FUNCTIONS(X)                                                             \
    X(fluid_set_log_function)                                                                      \
    X(new_fluid_settings)                                                                          \
    X(delete_fluid_settings)                                                                       \
    X(fluid_settings_setstr)                                                                       \
    X(fluid_settings_setnum)                                                                       \
    X(fluid_settings_setint)                                                                       \
    X(fluid_settings_dupstr)                                                                       \
    X(fluid_free)                                                                                  \
    X(new_fluid_synth)                                                                             \
    X(delete_fluid_synth)                                                                          \
    X(fluid_is_soundfont)                                                                          \
    X(fluid_synth_sfload)                                                                          \
    X(fluid_synth_process)                                                                         \
    X(fluid_synth_write_float)                                                                     \
    X(fluid_synth_all_sounds_off)                                                                  \
    X(fluid_synth_handle_midi_event)                                                               \
    X(fluid_synth_program_change)                                                                  \
    X(fluid_synth_cc)                                                                              \
    X(fluid_synth_set_gen)                                                                         \
    X(fluid_synth_pin_preset)                                                                      \
    X(fluid_midi_event_get_type)                                                                   \
    X(fluid_midi_event_get_channel)                                                                \
    X(new_fluid_sequencer2)                                                                        \
    X(delete_fluid_sequencer)                                                                      \
    X(fluid_sequencer_register_fluidsynth)                                                         \
    X(fluid_sequencer_send_at)                                                                     \
    X(new_fluid_event)                                                                             \
    X(delete_fluid_event)                                                                          \
    X(fluid_event_set_source)                                                                      \
    X(fluid_event_set_dest)                                                                        \
    X(fluid_event_note)                                                                            \
    X(new_fluid_audio_driver2)                                                                     \
    X(delete_fluid_audio_driver)                                                                   \
    X(new_fluid_player)                                                                            \
    X(delete_fluid_player)                                                                         \
    X(fluid_player_add_mem)                                                                        \
    X(fluid_player_set_playback_callback)                                                          \
    X(fluid_player_set_tick_callback)                                                              \
    X(fluid_player_play)                                                                           \
    X(fluid_player_get_status)                                                                     \
    X(fluid_player_get_total_ticks)

struct FluidSynthApi {
#define KAVOLI_FLUIDSYNTH_POINTER(name) decltype(&::name) name = nullptr;
    KAVOLI_FLUIDSYNTH_FUNCTIONS(KAVOLI_FLUIDSYNTH_POINTER)
#undef KAVOLI_FLUIDSYNTH_POINTER
};

// The library the game plays its music with.
inline constexpr const char* kFluidSynthLibrary = "libfluidsynth.so.3";

// The functions of the FluidSynth library `library` (a name for dlopen), loaded at the first
// call and kept for the rest of the run; nullptr when the library or one of its functions is
// missing. FluidSynth's own messages are silenced: the player reports its errors itself.
const FluidSynthApi* LoadFluidSynth(const char* library = kFluidSynthLibrary);
