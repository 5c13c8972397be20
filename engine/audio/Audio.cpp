/*
 * Turns requests by clip name into OpenAL calls on a fixed set of cue sources and one looping
 * music source. Clips are copied into named buffers first; a play then looks up its buffer, takes
 * a voice and starts the source, and a regular update hands finished voices back. The device
 * exists only between a successful open and a close, while the settings, chosen music and history
 * live outside it and survive both. Pausing, switching off and replacing a clip all act on the
 * same sources, so each keeps the list of held voices and the music flag in step.
 */
#include "engine/audio/Audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <chrono>

#include "engine/audio/AlLibrary.h"
#include "engine/audio/DeviceClock.h"
#include "engine/core/Log.h"

namespace Engine {

struct Audio::Device {
  ALCdevice* Handle = nullptr;
  ALCcontext* Context = nullptr;
  // Indexed by the voice number that the voice pool hands out, so both must have CueVoices
  // entries.
  std::vector<ALuint> CueSources;
  ALuint MusicSource = 0;
  std::map<std::string, ALuint, std::less<>> Buffers;
  // The device's own clock, where the library has it (OpenAL Soft does).
  DeviceClock Clock;
  std::chrono::steady_clock::time_point OpenedAt;
  std::vector<int> PausedVoices;  // cue voices that were playing when the pause came
  // Also set when music is started during a pause, so that it begins once the pause ends.
  bool MusicWasPlaying = false;
};

Audio::Audio() = default;
Audio::~Audio() { Close(); }

bool Audio::Open(std::string* error) {
  if (_device) return true;
  if (!AlLibrary::Load(error)) return false;
  auto device = std::make_unique<Device>();
  device->Handle = alcOpenDevice(nullptr);
  if (device->Handle == nullptr) {
    if (error) *error = "no audio output device";
    return false;
  }
  device->Context = alcCreateContext(device->Handle, nullptr);
  if (device->Context == nullptr || alcMakeContextCurrent(device->Context) != ALC_TRUE) {
    if (device->Context) alcDestroyContext(device->Context);
    alcCloseDevice(device->Handle);
    if (error) *error = "the audio device gave no context";
    return false;
  }
  device->CueSources.resize(CueVoices);
  alGenSources(CueVoices, device->CueSources.data());
  alGenSources(1, &device->MusicSource);
  alSourcei(device->MusicSource, AL_LOOPING, AL_TRUE);
  // Sounds are not placed in space: every voice plays at the listener.
  for (ALuint source : device->CueSources) alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcei(device->MusicSource, AL_SOURCE_RELATIVE, AL_TRUE);
  // OpenAL holds the first error until it is read, so this one check covers all the source calls
  // above.
  if (alGetError() != AL_NO_ERROR) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(device->Context);
    alcCloseDevice(device->Handle);
    if (error) *error = "the audio device gave no voices";
    return false;
  }
  device->Clock = DeviceClock::Of(device->Handle);
  // Starting point for DeviceSeconds when the device has no clock of its own.
  device->OpenedAt = std::chrono::steady_clock::now();
  const ALCchar* name = alcGetString(device->Handle, ALC_DEVICE_SPECIFIER);
  Log::Info(std::string("Audio: playing on ") + (name ? name : "the default device"));
  // The member is set only after every step has succeeded, so a non-null device always has a
  // context and all its sources.
  _device = std::move(device);
  _voices = VoicePool(CueVoices);
  return true;
}

void Audio::Close() {
  if (!_device) return;
  Device& d = *_device;
  alSourceStopv(static_cast<ALsizei>(d.CueSources.size()), d.CueSources.data());
  alSourceStop(d.MusicSource);
  // Sources go before buffers, because OpenAL will not delete a buffer that is still attached to a
  // source. Both need the context, which is therefore destroyed after them and before the device
  // is closed.
  alDeleteSources(static_cast<ALsizei>(d.CueSources.size()), d.CueSources.data());
  alDeleteSources(1, &d.MusicSource);
  for (auto& [name, buffer] : d.Buffers) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(d.Context);
  alcCloseDevice(d.Handle);
  _device.reset();
  _voices = VoicePool(CueVoices);
}

bool Audio::IsOpen() const { return _device != nullptr; }

bool Audio::LoadClip(const std::string& name, const SoundClip& clip) {
  if (!_device) return false;
  if (clip.Samples.empty() || clip.Channels < 1 || clip.Channels > 2 || clip.SampleRate <= 0) {
    Log::Warning("Audio: the clip " + name + " is empty or of an unknown layout");
    return false;
  }
  ALuint buffer = 0;
  // Clears an error left by earlier calls, so the check below judges this clip alone.
  alGetError();
  alGenBuffers(1, &buffer);
  alBufferData(buffer, clip.Channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, clip.Samples.data(),
               static_cast<ALsizei>(clip.Samples.size() * sizeof(int16_t)), clip.SampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    Log::Warning("Audio: the device refused the clip " + name);
    return false;
  }
  auto found = _device->Buffers.find(name);
  if (found != _device->Buffers.end()) {
    // A voice still playing the old buffer would keep it alive: stop them first.
    StopCues();
    if (_music == name) alSourceStop(_device->MusicSource);
    alSourcei(_device->MusicSource, AL_BUFFER, 0);
    alDeleteBuffers(1, &found->second);
    found->second = buffer;
    // Begins the replaced track from its start with the new buffer; during a pause it is only
    // marked to start later.
    if (_music == name) StartMusic();
  } else {
    _device->Buffers.emplace(name, buffer);
  }
  return true;
}

bool Audio::HasClip(std::string_view name) const {
  return _device && _device->Buffers.find(name) != _device->Buffers.end();
}

void Audio::Play(std::string_view name, float gain, float pitch) {
  // The history gets the gain as asked and the pitch as clamped: a pitch of 3 is recorded and
  // played as 2. The play counts as silent until it reaches a source.
  SoundPlay play{std::string(name), gain, std::clamp(pitch, 0.5f, 2.0f), DeviceSeconds(), false};
  if (_device && _soundEnabled && !_paused) {
    auto found = _device->Buffers.find(name);
    if (found != _device->Buffers.end()) {
      const int voice = _voices.Take();
      const ALuint source = _device->CueSources[static_cast<size_t>(voice)];
      // OpenAL refuses to change the buffer of a source that is playing or paused, so the voice is
      // stopped first.
      alSourceStop(source);
      alSourcei(source, AL_BUFFER, static_cast<ALint>(found->second));
      alSourcef(source, AL_GAIN, std::max(0.0f, gain));
      alSourcef(source, AL_PITCH, play.Pitch);
      alSourcePlay(source);
      play.Audible = true;
    }
  }
  ++_counts[play.Name];
  // Dropping half at once keeps the costly shift rare: at 4096 entries the oldest 2048 go, and the
  // new play makes 2049.
  if (_history.size() >= MaxHistory) _history.erase(_history.begin(), _history.begin() + MaxHistory / 2);
  _history.push_back(std::move(play));
}

void Audio::PlayMusic(std::string_view name, float gain) {
  // The same track at a new gain is adjusted in place, without going back to its start.
  if (_music == name && MusicPlaying()) {
    _musicGain = gain;
    if (_device) alSourcef(_device->MusicSource, AL_GAIN, gain);
    return;
  }
  _music = std::string(name);
  _musicGain = gain;
  StartMusic();
}

// Brings the music source in line with the chosen name, the music switch and the pause. It stops
// and detaches first, so an empty name, music switched off or a clip not loaded leaves the source
// silent while the name stays remembered.
void Audio::StartMusic() {
  if (!_device) return;
  alSourceStop(_device->MusicSource);
  alSourcei(_device->MusicSource, AL_BUFFER, 0);
  _device->MusicWasPlaying = false;
  if (_music.empty() || !_musicEnabled) return;
  auto found = _device->Buffers.find(_music);
  if (found == _device->Buffers.end()) return;
  alSourcei(_device->MusicSource, AL_BUFFER, static_cast<ALint>(found->second));
  alSourcef(_device->MusicSource, AL_GAIN, _musicGain);
  if (_paused) {
    _device->MusicWasPlaying = true;  // starts when the pause ends
  } else {
    alSourcePlay(_device->MusicSource);
  }
}

bool Audio::MusicPlaying() const {
  if (!_device) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(_device->MusicSource, AL_SOURCE_STATE, &state);
  // Music held by a pause still counts as playing, whether its source was paused midway or has yet
  // to start. Asking for the same track during a pause therefore does not restart it.
  return state == AL_PLAYING || (state == AL_PAUSED && _paused) || (_paused && _device->MusicWasPlaying);
}

void Audio::SetSoundEnabled(bool enabled) {
  _soundEnabled = enabled;
  if (!enabled) StopCues();
}

void Audio::SetMusicEnabled(bool enabled) {
  // Without this return, switching on music that is already on would restart the track.
  if (_musicEnabled == enabled) return;
  _musicEnabled = enabled;
  StartMusic();  // stops it when off
}

void Audio::SetPaused(bool paused) {
  if (_paused == paused) return;
  _paused = paused;
  if (!_device) return;
  Device& d = *_device;
  if (paused) {
    d.PausedVoices.clear();
    for (int v = 0; v < CueVoices; ++v) {
      ALint state = AL_STOPPED;
      alGetSourcei(d.CueSources[static_cast<size_t>(v)], AL_SOURCE_STATE, &state);
      if (state == AL_PLAYING) {
        alSourcePause(d.CueSources[static_cast<size_t>(v)]);
        d.PausedVoices.push_back(v);
      }
    }
    ALint state = AL_STOPPED;
    alGetSourcei(d.MusicSource, AL_SOURCE_STATE, &state);
    d.MusicWasPlaying = d.MusicWasPlaying || state == AL_PLAYING;
    if (state == AL_PLAYING) alSourcePause(d.MusicSource);
  } else {
    // Playing a paused source resumes it where it stopped. Only voices recorded at the pause are
    // resumed, so finished ones stay quiet.
    for (int v : d.PausedVoices) alSourcePlay(d.CueSources[static_cast<size_t>(v)]);
    d.PausedVoices.clear();
    if (d.MusicWasPlaying && _musicEnabled) alSourcePlay(d.MusicSource);
    d.MusicWasPlaying = false;
  }
}

void Audio::Update() {
  if (!_device || _paused) return;
  for (int v = 0; v < CueVoices; ++v) {
    if (!_voices.Busy(v)) continue;
    ALint state = AL_STOPPED;
    alGetSourcei(_device->CueSources[static_cast<size_t>(v)], AL_SOURCE_STATE, &state);
    // Releasing only marks the voice as free; its source keeps the old buffer until the next play
    // or StopCues.
    if (state == AL_STOPPED || state == AL_INITIAL) _voices.Release(v);
  }
}

void Audio::StopCues() {
  if (!_device) return;
  alSourceStopv(static_cast<ALsizei>(_device->CueSources.size()), _device->CueSources.data());
  // Detaching lets LoadClip delete a buffer that these sources were using.
  for (ALuint source : _device->CueSources) alSourcei(source, AL_BUFFER, 0);
  // Otherwise the end of a pause would play voices that have just been stopped.
  _device->PausedVoices.clear();
  for (int v = 0; v < CueVoices; ++v) _voices.Release(v);
}

double Audio::DeviceSeconds() const {
  if (!_device) return 0.0;
  // The device clock is preferred, and 1500000000 nanoseconds become 1.5 seconds; without one,
  // wall time since opening stands in.
  if (const auto nanoseconds = _device->Clock.Nanoseconds(_device->Handle))
    return static_cast<double>(*nanoseconds) * 1e-9;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - _device->OpenedAt).count();
}

Audio& MainAudio() {
  static Audio audio;
  return audio;
}

}  // namespace Engine
