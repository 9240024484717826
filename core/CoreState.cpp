// CoreState.cpp -- storage for the core's shared state.
#include "core/CoreState.h"

int32_t screenWidth = 0;
int32_t screenHeight = 0;
int32_t tickCount = 0;
std::vector<Game*> gameList;
int32_t endPhase = 0;
int32_t timelineStep = 0;
int32_t stepTicks = 0;
bool button0Held = false;
bool button1Held = false;
bool button2Held = false;
