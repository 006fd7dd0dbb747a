// The bell: a short soft tone through the desktop's audio device. The device
// is opened only when there is one (asking for the default device where
// none exists makes ALSA print its errors), and closed again once the tone
// has played, so that the program holds no audio device while it is quiet.
#include "interface/private/SDLBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kRate = 22050;
constexpr int kToneSamples = kRate / 8;
// After the tone's end, the time the device gets to play what it buffered.
constexpr uint32 kBellLinger = 250;  // ms
// From the ring until the device may close.
constexpr uint32 kBellLength = 1000 * kToneSamples / kRate + kBellLinger;  // ms

const int16* Tone() {
  static int16 tone[kToneSamples];
  static const bool made = [] {
    for (int32 i = 0; i < kToneSamples; i++) {
      const double envelope = std::min(1.0, std::min(i, kToneSamples - i) / 200.0);
      tone[i] = static_cast<int16>(6000 * envelope * std::sin(2 * M_PI * 880.0 * i / kRate));
    }
    return true;
  }();
  (void)made;
  return tone;
}

}  // namespace

// A bell that cannot sound is silent.
void SDLBackend::Beep() {
  if (fAudioDevice == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    // -1: the driver cannot list its devices, but may still open one.
    if (SDL_GetNumAudioDevices(0) != 0) {
      SDL_AudioSpec want;
      std::memset(&want, 0, sizeof(want));
      want.freq = kRate;
      want.format = AUDIO_S16SYS;
      want.channels = 1;
      want.samples = 1024;
      fAudioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    }
    if (fAudioDevice == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
    SDL_PauseAudioDevice(fAudioDevice, 0);
  }
  SDL_ClearQueuedAudio(fAudioDevice);
  SDL_QueueAudio(fAudioDevice, Tone(), kToneSamples * sizeof(int16));
  fBellEnds = SDL_GetTicks64() + kBellLength;
  if (fBellTimer == 0) fBellTimer = SDL_AddTimer(kBellLength, BellTimer, this);
}

// On SDL's timer thread: the check itself runs on the server thread, which
// alone uses the device.
uint32 SDLBackend::BellTimer(uint32 /*interval*/, void* backend) {
  SDL_Event e;
  std::memset(&e, 0, sizeof(e));
  auto* self = static_cast<SDLBackend*>(backend);
  e.type = self->fWakeEvent;
  e.user.code = kBellCheck;
  self->Push(&e);
  return 0;
}

void SDLBackend::BellMayHaveEnded() {
  fBellTimer = 0;
  if (fAudioDevice == 0) return;
  const uint64 now = SDL_GetTicks64();
  if (now < fBellEnds || SDL_GetQueuedAudioSize(fAudioDevice) > 0) {
    // Rung again meanwhile, or still playing.
    const uint32 wait =
        static_cast<uint32>(std::max<uint64>(fBellEnds > now ? fBellEnds - now : 0, kBellLinger));
    fBellTimer = SDL_AddTimer(wait, BellTimer, this);
    return;
  }
  CloseBell();
}

void SDLBackend::CloseBell() {
  if (fBellTimer != 0) SDL_RemoveTimer(fBellTimer);
  fBellTimer = 0;
  if (fAudioDevice == 0) return;
  SDL_CloseAudioDevice(fAudioDevice);
  fAudioDevice = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
