/*
 * Keeps volume groups in a flat list linked by parent pointers, and multiplies levels up that
 * chain to get a group's gain. A parent must exist before its children are added, and group names
 * and non-empty parameter names stay unique because `AddGroup` refuses repeats.
 */
#include "platform/audio/AudioMixer.hpp"

#include <cmath>
#include <utility>

namespace engine {

AudioMixer::AudioMixer() {
  // Must come first: `Master()` returns the front of the list, and the groups below look it up as
  // their parent.
  groups_.push_back(AudioMixerGroup{"Master", nullptr, "MasterVolume", 0.0f});
  AddGroup("BGM", "Master", "BGMVolume");
  AddGroup("SFX", "Master", "SFXVolume");
  AddGroup("Ambient", "Master");
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
  AudioMixerGroup* group = FindByParameter(name);
  if (group == nullptr) return false;
  group->volumeDb = decibels;
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
  for (const AudioMixerGroup& g : groups_) {
    // Groups without an exposed parameter, such as "Ambient", are skipped, so an empty name does
    // not match them.
    if (!g.exposedParameter.empty() && g.exposedParameter == name) {
      decibels = g.volumeDb;
      return true;
    }
  }
  return false;
}

AudioMixerGroup* AudioMixer::AddGroup(std::string name, std::string_view parent, std::string exposedParameter) {
  const AudioMixerGroup* parentGroup = FindGroup(parent);
  if (parentGroup == nullptr || FindGroup(name) != nullptr) return nullptr;
  if (!exposedParameter.empty() && FindByParameter(exposedParameter) != nullptr) return nullptr;
  groups_.push_back(AudioMixerGroup{std::move(name), parentGroup, std::move(exposedParameter), 0.0f});
  return &groups_.back();
}

const AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  for (const AudioMixerGroup& g : groups_) {
    if (g.name == name) return &g;
  }
  return nullptr;
}

float AudioMixer::Gain(const AudioMixerGroup* group) const {
  float gain = 1.0f;
  // Gains multiply along the chain: a group at -20 dB under a master at -20 dB gives 0.1 x 0.1 =
  // 0.01. One silent ancestor makes the whole product 0.
  for (const AudioMixerGroup* g = group != nullptr ? group : &Master(); g != nullptr; g = g->parent) {
    gain *= DecibelsToGain(g->volumeDb);
  }
  return gain;
}

float AudioMixer::DecibelsToGain(float decibels) {
  // The formula alone would still give 0.0001 at -80 dB, so the cut-off is needed for true
  // silence.
  if (decibels <= SILENT_DB) return 0.0f;
  return std::pow(10.0f, decibels / 20.0f);
}

AudioMixerGroup* AudioMixer::FindByParameter(std::string_view name) {
  for (AudioMixerGroup& g : groups_) {
    if (!g.exposedParameter.empty() && g.exposedParameter == name) return &g;
  }
  return nullptr;
}

}  // namespace engine
