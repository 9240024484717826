// WebPlatform.cpp -- the platform seam of the page: Emscripten's SDL 1.2 and
// SPDX-License-Identifier: MIT
// WebGL with one small shader, one thread, and a main loop the browser paces.
// With WebMain.cpp, the test page's script player and the files it shares with
// the desktop's seam (GlTexture.cpp, SdlAudio.cpp), the only code of the page
// that includes SDL or OpenGL headers.
#include <SDL.h>
#include <GLES2/gl2.h>
#include <emscripten.h>

#include <ctime>
#include <vector>

#include "platform/PadKeys.h"
#include "platform/SdlAudio.h"
#include "platform/Seam.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebPlatform.h"

namespace {

// Emscripten's SDL 1.2 gives keys without a character the codes of the newer
// SDL (scan code + 1024); the games know the classic ones.
int classicKey(int key) {
  switch (key) {
    case 1103: return 275;  // right
    case 1104: return 276;  // left
    case 1105: return 274;  // down
    case 1106: return 273;  // up
    case 1081: return 301;  // caps lock
    case 1107: return 300;  // num lock
    case 1248: return 306;  // left ctrl
    case 1249: return 304;  // left shift
    case 1250: return 308;  // left alt
    case 1251: return 311;  // left super
    case 1252: return 305;  // right ctrl
    case 1253: return 303;  // right shift
    case 1254: return 307;  // right alt
    case 1255: return 312;  // right super
    default: return key;
  }
}

// The gamepad: the browser's first pad, through Emscripten's SDL joystick,
// which reads navigator.getGamepads on every poll. In the standard mapping
// the d-pad is buttons 12 to 15 and Start is button 9; the first stick is
// axes 0 and 1. The browser shows a pad only once it has been touched, so
// until one is open every poll looks for it.
constexpr int padStandardStart = 9;
constexpr int padFirstDpadButton = 12;
const int dpadBits[4] = {padHatUp, padHatDown, padHatLeft, padHatRight};  // buttons 12..15

PadKeys pad;
SDL_Joystick* joystick = nullptr;
int dpadHeld = 0;
PadEvents pending;  // what the translator made of the last SDL event

void openPad() {
  if (joystick || SDL_NumJoysticks() < 1) return;
  joystick = SDL_JoystickOpen(0);
  if (joystick) SDL_JoystickEventState(SDL_ENABLE);
}

PlatformEvent keyEvent(PlatformEvent::Type type, int key) {
  PlatformEvent event;
  event.type = type;
  event.key = key;
  return event;
}

// One SDL event as the games' events: keys and pad through the translator,
// which joins the keyboard's arrows with the pad's.
void translate(const SDL_Event& e, std::vector<PlatformEvent>& out) {
  switch (e.type) {
    case SDL_KEYDOWN: padKeyboard(pad, keyEvent(PlatformEvent::KeyDown, classicKey(e.key.keysym.sym)), out); break;
    case SDL_KEYUP: padKeyboard(pad, keyEvent(PlatformEvent::KeyUp, classicKey(e.key.keysym.sym)), out); break;
    case SDL_QUIT: out.push_back(keyEvent(PlatformEvent::Quit, 0)); break;
    case SDL_JOYAXISMOTION:
      if (e.jaxis.which == 0) padAxis(pad, e.jaxis.axis, e.jaxis.value, out);
      break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
      if (e.jbutton.which != 0) break;
      const bool down = e.type == SDL_JOYBUTTONDOWN;
      const int button = e.jbutton.button;
      if (button >= padFirstDpadButton && button < padFirstDpadButton + 4) {
        const int bit = dpadBits[button - padFirstDpadButton];
        dpadHeld = down ? dpadHeld | bit : dpadHeld & ~bit;
        padHat(pad, dpadHeld, out);
      } else {
        padButton(pad, button, down, out);
      }
      break;
    }
    default: out.push_back(keyEvent(PlatformEvent::Other, 0)); break;
  }
}

bool steady = false;
uint32_t steadyNow = 0;
bool firstFrameShown = false;

}  // namespace

// The data package is mounted at /dat by the page before the game starts.
std::string platformDataFolder() { return "/dat/"; }

// The page runs on the browser's main thread alone; WebMain.cpp's frame
// brings in the later sounds.
bool platformCanStartThreads() { return false; }

unsigned platformRandomSeed() { return static_cast<unsigned>(std::time(nullptr)); }

// The joystick starts with the video: Emscripten's SDL reads the pads only then.
int platformInitVideo() {
  pad.startButton = padStandardStart;
  return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
}

void platformRequestDoubleBuffer() { SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1); }

// The canvas's size, as the page set it before start-up.
void platformDesktopSize(int& width, int& height) {
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  width = info ? info->current_w : 0;
  height = info ? info->current_h : 0;
}

// Emscripten's SDL takes a context made before its video mode
// (Module.preinitializedWebGLContext, linked with GL_PREINITIALIZED_CONTEXT);
// the attributes are those it asks for: no alpha, antialiasing or stencil, a
// depth buffer. Without WebGL there is none, and SDL finds none either.
void webPrepareContext() {
  EM_ASM({
    Module['preinitializedWebGLContext'] =
        Module['canvas'].getContext('webgl', {alpha: false, antialias: false, depth: true, stencil: false});
  });
}

bool platformSetVideoMode(int& width, int& height) {
  SDL_Surface* surface = SDL_SetVideoMode(width, height, 32, SDL_OPENGL);
  // Without WebGL the surface comes back all the same, with no context behind it.
  const bool haveGl = EM_ASM_INT({ return Module['ctx'] ? 1 : 0; }) != 0;
  if (!surface || !haveGl || surface->w <= 0 || surface->h <= 0) return false;
  width = surface->w;
  height = surface->h;
  return true;
}

namespace {

// The desktop's fixed-function drawing in one program: the shared quad placed
// at a viewport of the 1024 x 768 virtual screen (stretched over the whole
// canvas, y upward), showing its texture's colours as they are.
const char* const vertexShader =
    "attribute vec2 corner;\n"
    "attribute vec2 texel;\n"
    "uniform vec4 place;\n"  // x0, y0, width, height in virtual-screen units
    "varying vec2 at;\n"
    "void main() {\n"
    "  vec2 p = place.xy + corner * place.zw;\n"
    "  gl_Position = vec4(p.x / 512.0 - 1.0, p.y / 384.0 - 1.0, 0.0, 1.0);\n"
    "  at = texel;\n"
    "}\n";
const char* const fragmentShader =
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
    "precision highp float;\n"
    "#else\n"
    "precision mediump float;\n"
    "#endif\n"
    "uniform sampler2D picture;\n"
    "varying vec2 at;\n"
    "void main() { gl_FragColor = vec4(texture2D(picture, at).rgb, 1.0); }\n";

GLint placeUniform = -1;

GLuint compile(GLenum type, const char* text) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  return shader;
}

// Attribute 0 the quad's corners, 1 its texture coordinates, each from a
// buffer filled once from the core's arrays (which never change).
void setUpQuad(const float* quadVertices, const float* quadTexCoords) {
  const GLuint program = glCreateProgram();
  glAttachShader(program, compile(GL_VERTEX_SHADER, vertexShader));
  glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragmentShader));
  glBindAttribLocation(program, 0, "corner");
  glBindAttribLocation(program, 1, "texel");
  glLinkProgram(program);
  glUseProgram(program);
  placeUniform = glGetUniformLocation(program, "place");
  glUniform1i(glGetUniformLocation(program, "picture"), 0);
  const float* arrays[2] = {quadVertices, quadTexCoords};
  for (GLuint k = 0; k < 2; ++k) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, 12 * sizeof(float), arrays[k], GL_STATIC_DRAW);
    glEnableVertexAttribArray(k);
    glVertexAttribPointer(k, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  }
}

}  // namespace

void platformSetupDisplay(int width, int height, const float* quadVertices,
                          const float* quadTexCoords) {
  glViewport(0, 0, width, height);
  SDL_WM_SetCaption("quorvel", "quorvel");
  SDL_EnableKeyRepeat(0, 0);
  SDL_ShowCursor(0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Rows of any width come tightly packed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  setUpQuad(quadVertices, quadTexCoords);
  // Additive blending: overlapping viewports add their colours.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
}

// platformCreateTexture: platform/GlTexture.cpp, shared with the other seam.

void platformClearScreen() { glClear(GL_COLOR_BUFFER_BIT); }

void platformPresentGame(unsigned texture, const uint8_t* rgb, int size, const Rect& viewport) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  glUniform4f(placeUniform, static_cast<float>(viewport.x0), static_cast<float>(viewport.y0),
              static_cast<float>(viewport.x1 - viewport.x0), static_cast<float>(viewport.y1 - viewport.y0));
  glDrawArrays(GL_TRIANGLES, 0, 6);
}

// The browser shows the canvas when the frame's work returns. The first
// frame's moment is left on the page (quorvelFirstFrameMs) for the benchmark,
// and the page is told (Module.quorvelFirstFrame), for the work it keeps
// until then.
void platformSwapBuffers() {
  SDL_GL_SwapBuffers();
  if (!firstFrameShown) {
    firstFrameShown = true;
    EM_ASM({
      globalThis.quorvelFirstFrameMs = performance.now();
      if (Module['quorvelFirstFrame']) Module['quorvelFirstFrame']();
    });
  }
}

bool platformPollEvent(PlatformEvent& event) {
  while (!pending.take(event)) {
    openPad();
    SDL_Event e;
    if (!SDL_PollEvent(&e)) {
      webFollowCanvas();  // the queue empties once a pass, before the pass draws
      return false;
    }
    translate(e, pending.events);  // an event the translator swallows gives none
  }
  return true;
}

bool webFirstFrameShown() { return firstFrameShown; }

void webUseSteadyClock() {
  steady = true;
  steadyNow = SDL_GetTicks();
}

void webStallSteadyClock(uint32_t ms) {
  if (steady) steadyNow += ms;
}

uint32_t platformTicks() { return steady ? steadyNow : SDL_GetTicks(); }

// One main-loop pass runs per animation frame, so there is nothing to sleep
// away (and sleeping on the browser's main thread is not possible). On the
// steady clock the nap is what moves time on.
void platformDelay(uint32_t ms) {
  if (steady) steadyNow += ms;
}

bool platformOpenAudio(PlatformAudioCallback callback) { return openSdlAudio(callback); }

void platformPauseAudio(int pause) { SDL_PauseAudio(pause); }

void platformCloseAudio() { SDL_CloseAudio(); }

void platformQuit() { SDL_Quit(); }
