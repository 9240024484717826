// Audio.h -- what the core and the games ask of the audio side.
// SPDX-License-Identifier: MIT
//
// initAudio once at start-up, playSample / playGameSound / raiseMusicLevel
// from the games and the core, syncAudio once per main-loop pass, closeAudio
// at shutdown; mixAudio is the device's callback. Which thread calls what,
// and what guards the state they share: AudioThreads.h.
#pragma once

#include <cstdint>

// The two numbers that steer the music and gate the game sounds (main thread).
extern int32_t gameCount;   // games running; endBegunGameCount (core/CoreState.h) once
                            // the end began, 0 when it completed
extern int32_t musicLevel;  // how far the music has progressed, 0..19, only raised

// Resets the audio state, decodes the first three sounds, starts the background
// loader and opens the device (platformOpenAudio(mixAudio), then
// platformPauseAudio(0)). False when the device cannot be opened: the caller
// ends the process with status 1. Missing sound files are no failure.
bool initAudio();
// The same in two halves, so that start-up can decode the first sounds on a
// helper thread while the display comes up: prepareAudio resets the state and
// decodes the first three sounds (it touches no device); startAudio does the
// rest and gives initAudio's result.
void prepareAudio();
bool startAudio();
// platformPauseAudio(1), then platformCloseAudio(); the bank and a loader
// still running are left alone.
void closeAudio();

// Starts sample sampleId on a free voice at volume (1.0 as recorded) and pan
// (-1..1, positive louder on the right). Not played when the sample is not
// loaded yet or all 32 voices are taken.
void playSample(int sampleId, float volume, float pan);

// playSample while 1 <= gameCount <= 9, otherwise nothing: every game sound.
void playGameSound(int sampleId, float volume, float pan);

// musicLevel = max(musicLevel, level).
void raiseMusicLevel(int level);

// Hands newly claimed voices, gameCount and musicLevel to the mixer and takes
// back finished voices; skipped when the mixer holds the lock.
void syncAudio();

// The device callback: fills length bytes of interleaved 16-bit stereo.
void mixAudio(void* user, uint8_t* stream, int length);

// Blocks until the SampleLoader thread has stored all 46 samples (at once when
// no loader was started). Main thread; the headless run driver calls it right
// after start-up so that a replayed run hears the same sounds every time.
void waitForSampleLoader();
