#pragma once
#include <deque>
#include <string>
#include <string_view>

#include "platform/audio/AudioMixerGroup.hpp"

namespace engine {

/// Mixer groups in a tree under "Master", with levels in decibels reached by exposed parameter
/// names. Built with "Master" ("MasterVolume") > "BGM" ("BGMVolume"), "SFX" ("SFXVolume") and
/// "Ambient".
class AudioMixer {
 public:
  static constexpr float SILENT_DB = -80.0f;

  AudioMixer();

  /// Sets an exposed parameter in decibels; false (and nothing changes) for an unknown name.
  bool SetFloat(std::string_view name, float decibels);
  /// Reads an exposed parameter in decibels; false (and `decibels` untouched) for an unknown name.
  bool GetFloat(std::string_view name, float& decibels) const;

  /// Adds a group under `parent` (an existing group's name); null when the name is taken or the
  /// parent is unknown.
  AudioMixerGroup* AddGroup(std::string name, std::string_view parent, std::string exposedParameter = {});
  /// The group of that name, or null.
  const AudioMixerGroup* FindGroup(std::string_view name) const;
  const AudioMixerGroup& Master() const { return groups_.front(); }

  /// Linear gain of a group and all its parents; the master's when `group` is null.
  float Gain(const AudioMixerGroup* group) const;
  /// 10^(dB/20), and exactly 0 at SILENT_DB and below.
  static float DecibelsToGain(float decibels);

 private:
  AudioMixerGroup* FindByParameter(std::string_view name);
  // A deque keeps group addresses stable while groups are added.
  std::deque<AudioMixerGroup> groups_;
};

}  // namespace engine
