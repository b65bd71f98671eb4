#include "platform/backends/sdl/SdlAudioOutput.hpp"

#include <gtest/gtest.h>

#include "platform/Log.hpp"
#include "platform/audio/AudioSystem.hpp"

using namespace engine;

// SDL's dummy driver stands in for a sound card: it opens without hardware and consumes its queue
// in real time, so a loop that feeds faster than that must not pile the queue up.
TEST(SdlAudioOutput, QueueStaysShortWhenTheGameRunsAhead) {
  SdlAudioOutput output;
  ASSERT_TRUE(output.Init("dummy"));
  AudioSystem audio;
  audio.AttachOutput();
  for (int i = 0; i < 200; ++i) {
    audio.Update(1.0f / 60.0f);
    output.Pump(audio);
    EXPECT_LE(output.QueuedFrames(), 735u * SdlAudioOutput::MAX_QUEUED_GAME_FRAMES);
  }
  EXPECT_GT(output.QueuedFrames(), 0u);
  std::vector<float> left;
  EXPECT_EQ(audio.TakeMixedSamples(left), 0u) << "the output took the mix";
  output.Shutdown();
  output.Shutdown();
  EXPECT_FALSE(output.IsOpen());
}

TEST(SdlAudioOutput, MissingDeviceWarnsAndStaysSilent) {
  LogCapture log;
  SdlAudioOutput output;
  EXPECT_FALSE(output.Init("no-such-driver"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "No audio"));
  AudioSystem audio;
  audio.Update(0.1f);
  output.Pump(audio);  // still drains, so nothing piles up
  std::vector<float> left;
  EXPECT_EQ(audio.TakeMixedSamples(left), 0u);
  EXPECT_EQ(output.QueuedFrames(), 0u);
}
