// AudioThreads.h -- which thread does what on the audio side, and which lock
// SPDX-License-Identifier: MIT
// guards which state. The other audio headers refer here instead of
// repeating it. (No declarations: this header is its own documentation.)
//
// Three threads touch the audio side:
//
//   main thread    -- initAudio and closeAudio (audio start-up and shutdown),
//                     playSample, playGameSound, raiseMusicLevel and syncAudio
//                     (SoundRequests.cpp: it only chooses what is to sound),
//                     waitForSampleLoader, and resetAudioState while no mixer
//                     runs. It owns claimed, lastVoice, gameCount, musicLevel
//                     and voices[v] while v is not claimed (playSample fills
//                     the voice, then claims it).
//   device thread  -- mixAudio, the callback platformOpenAudio registers
//                     (Mixer.cpp: it only paints). It owns playing, the position of each
//                     voice it plays, mixerGameCount, mixerMusicLevel, the
//                     music layers, the level sequence, the limiter and the layer
//                     generator. It never blocks
//                     and never allocates: both locks are only tried, and a
//                     callback that finds one taken goes on with what it had.
//   SampleLoader   -- started by initAudio (startSampleLoader), decodes
//                     samples 3..45 into SampleBank in order and ends.
//
// The locks and what they guard:
//
//   voiceLock  -- granted, finished, handOffSeen, sharedGameCount and
//                 sharedMusicLevel. syncAudio (main) grants claimed voices
//                 and hands over the counts; the mixer's hand-over at the
//                 start of each callback takes them and marks voices at
//                 their end finished. Both sides only try it: a pass that
//                 finds it taken is skipped and the next one catches up.
//   loaderLock -- loaderCount. The loader raises it under the lock after
//                 storing each sample (waiting for the lock); the mixer,
//                 trying the lock, copies it into loadedCount.
//
// Without a lock:
//
//   loadedCount  -- atomic; written by the mixer (and by initAudio before
//                   the device opens), read by playSample, so that no voice
//                   starts on a sample still being decoded.
//   playing      -- atomic; written by the mixer, others may look.
//   SampleBank[id], sampleMayClip[id] -- written once by the thread that
//                   loads the entry, before loaderCount passes id; read by
//                   the mixer only below loadedCount.
//
// resetAudioState and the tests that set the mixer's state
// directly do so only while no callback can run: before the device is
// opened, or with the test's device thread stopped.
#pragma once
