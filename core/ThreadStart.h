// ThreadStart.h -- starting the game's helper threads (the sound loader,
// SPDX-License-Identifier: MIT
// start-up's tileset reader) so that a thread the machine cannot make is a
// plain false, never an exception that ends the process.
#pragma once

#include <functional>
#include <thread>

// Starts body on a new thread in out; false (and out untouched) when no thread
// can be made, or always on a seam that runs none (platformCanStartThreads). The caller then
// does the work itself or goes without it.
bool startThread(std::thread& out, std::function<void()> body);

// How startThread makes a thread: std::thread(body). Tests put in one that
// throws, as std::thread does when the machine has no room for a thread.
extern std::thread (*makeThread)(std::function<void()> body);
