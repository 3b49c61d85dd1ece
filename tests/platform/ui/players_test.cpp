// Clip players (named clips with their own time and speed) and video players of image frames,
// advanced by the frame loop.
#include "platform/ui/clip_player.h"

#include "platform/ui/graphic.h"
#include "platform/ui/video_player.h"
#include "ui_fixture.h"

namespace {

using nlohmann::json;

class PlayersTest : public uitest::UiFixture {
 protected:
  // Ten frames a second make each step 0.1 s. Seconds() turns a time into a frame count, and its
  // added 0.5 rounds to the nearest whole frame, so 0.3 s runs 3 frames even if the product falls
  // slightly short.
  void SetUp() override { world.clock().targetFrameRate = 10; }
  // Frames after the first (which has no time step).
  void Seconds(double s) { world.RunFrames(static_cast<int>(s * 10 + 0.5)); }
};

TEST_F(PlayersTest, ClipPlaysForwardAndBackFromItsNormalizedTime) {
  // Each key starts with its time in seconds, followed by the values. Alpha runs from 0 to 1 over
  // the whole second, while the position arrives at (10, 20) halfway.
  auto* root = Build(uitest::CanvasWith(
      {{{"name", "Tab"},
        {"components",
         {{{"type", "RectTransform"}},
          {{"type", "Image"}},
          {{"type", "ClipPlayer"},
           {"clips",
            {{{"name", "Select"},
              {"length", 1.0},
              {"tracks",
               {{{"property", "alpha"}, {"keys", {{0, 0}, {1, 1}}}},
                {{"property", "anchoredPosition"}, {"keys", {{0, 0, 0}, {0.5, 10, 20}}}}}}}}}}}}}}));
  world.Step();  // first frame: no time passes
  auto* player = Get<platform::ClipPlayer>(root, "Tab");
  auto* image = Get<platform::Image>(root, "Tab");
  player->SetNormalizedTime("Select", 0);
  player->SetSpeed("Select", 1);
  player->Play("Select");
  Seconds(0.5);
  EXPECT_NEAR(image->color.w, 0.5f, 1e-4);
  EXPECT_NEAR(Get<platform::RectTransform>(root, "Tab")->anchoredPosition().y, 20.f, 1e-4);
  // This runs to 1.5 s, past the clip's end: the player stops by itself and holds the last pose.
  Seconds(1.0);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_NEAR(player->normalizedTime("Select"), 1.f, 1e-6);
  EXPECT_EQ(image->color.w, 1.f);
  // Backwards from the end.
  player->Stop();
  // Time counts down at speed -1, so the clip has to start from its end; 0.3 s later alpha is 0.7.
  player->SetNormalizedTime("Select", 1);
  player->SetSpeed("Select", -1);
  player->Play("Select");
  Seconds(0.3);
  EXPECT_NEAR(image->color.w, 0.7f, 1e-4);
  Seconds(1.0);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(image->color.w, 0.f);
  EXPECT_THROW(player->Play("Missing"), std::out_of_range);
}

TEST_F(PlayersTest, VideoShowsFramesByTimeAndLoops) {
  auto* root = Build(uitest::CanvasWith(
      {{{"name", "Video"},
        {"components", {{{"type", "RectTransform"}}, {{"type", "RawImage"}}, {{"type", "VideoPlayer"}}}}}}));
  std::vector<std::shared_ptr<platform::Texture>> frames;
  // The names only label the textures; the checks below compare the shared pointers.
  for (int i = 0; i < 4; ++i) {
    frames.push_back(std::make_shared<platform::Texture>());
    frames.back()->name = "f" + std::to_string(i);
  }
  auto clip = platform::VideoClip::FromTextures(frames, 5.f);  // 0.2 s a frame, 0.8 s long
  auto* player = Get<platform::VideoPlayer>(root, "Video");
  auto* image = Get<platform::RawImage>(root, "Video");
  world.Step();
  // Setting the clip shows frame 0 at once and starts playback, with no separate call to play.
  player->SetClip(clip.get());
  EXPECT_EQ(image->texture, frames[0]);
  // 0.5 s at 0.2 s a frame is 2.5 frames, so frame 2 is showing.
  Seconds(0.5);
  EXPECT_EQ(image->texture, frames[2]);
  Seconds(0.4);  // 0.9 s: looped into frame 0
  EXPECT_EQ(image->texture, frames[0]);
  // Without looping, the next second runs past the end, and the player stops on the last frame
  // instead of returning to the first.
  player->isLooping = false;
  Seconds(1.0);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(image->texture, frames[3]);
}

}  // namespace
