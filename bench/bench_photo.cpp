/*
 * Times the way from a JPEG on disk to a drawn frame. Before the timing, a yard view is rendered
 * with known camera and marks and saved as a JPEG in a temporary folder. Each iteration then reads
 * that file, solves the camera from the marks, hands the pixels over as the camera image, moves
 * the scene camera to the solved pose and draws. One backend both shoots the input and draws the
 * result.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "../tests/support/yard_photo.h"
#include "composition/photo_preview.h"
#include "platform/di/registry.h"
#include "platform/photo/photo_file.h"
#include "platform/photo/photo_writer.h"
#include "platform/render/camera_image.h"
#include "platform/render/gles/gles_backend.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/files.h"

// Goal: a phone's 12 MP JPEG from its file to the first frame drawn on it in at most 1 s: read,
// shrunk to 2048 pixels on its long side while decoded, camera solved from the marks, uploaded
// and drawn behind the scene. Counters: decode_ms (read and shrink), solve_ms.

namespace {

// Members are initialised in the order declared, so folder has to stay ahead of file, which is
// built from it.
struct TwelveMegapixels {
  std::filesystem::path folder = platform::DataFolder::MakeTemporary("parvel-bench-photo");
  std::filesystem::path file = folder / "house.jpg";
  parvel::testing::YardCamera camera =
      parvel::testing::AimedAtWall({{-3.f, 1.6f, 2.5f}, 0, 0, 0.f, 60.f, 4000, 3000, -3.f, 5.f, 5.f});
  std::array<glm::dvec2, 4> marks{};

  // Renders and encodes the 4000 x 3000 picture, so it is costly and belongs outside the timed
  // loop. The marks come from the same shot and therefore fit the saved pixels.
  explicit TwelveMegapixels(platform::RenderBackend& backend) {
    const auto shot = parvel::testing::ShootYard(backend, camera);
    marks = shot.marks;
    platform::PhotoExif exif;
    exif.focal35 = 24.f;
    platform::WriteFileBytes(file, platform::EncodeJpeg(shot.image, 90, platform::MakeExifBlock(exif)));
  }
  ~TwelveMegapixels() {
    // The error_code overload reports a failed removal without throwing, which in a destructor
    // would end the process.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

void BM_PhotoToFirstFrame(benchmark::State& state) {
  platform::Registry::Get().Reset();
  platform::gles::GlesBackend backend;
  const TwelveMegapixels input(backend);
  platform::World world;
  platform::Camera* camera = parvel::testing::PlaceYardCamera(world, input.camera);
  platform::RenderSettings settings;
  platform::RenderSystem system(world, backend, settings);
  platform::TextureCameraImage image(nullptr);
  system.SetCamera(camera);
  system.SetCameraImage(&image);
  world.Step();
  parvel::PhotoPreviewRequest q;
  q.photo = input.file;
  q.marks = input.marks;
  q.wallWidth = input.camera.wallWidth;
  q.facing = 180.f;
  double decodeMs = 0, solveMs = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const platform::Photo photo = platform::ReadPhotoFile(input.file, parvel::PictureTarget(0, 0));
    const auto t1 = std::chrono::steady_clock::now();
    const parvel::PhotoPreviewResult r = parvel::SolvePhotoPreview(q, photo);
    const auto t2 = std::chrono::steady_clock::now();
    // A new texture in each iteration, as for a photo just opened; it has the full-size level
    // only.
    auto texture = std::make_shared<platform::Texture>();
    texture->width = photo.width;
    texture->height = photo.height;
    texture->rgba = photo.rgba;
    texture->mipLevels = 1;
    image.SetFrame(texture);
    // The camera takes the photo's reduced size along with the solved field of view, so that scene
    // and picture share one aspect ratio.
    camera->pixelWidth = photo.width;
    camera->pixelHeight = photo.height;
    camera->fieldOfView = static_cast<float>(r.solve.verticalFov);
    camera->node()->SetPosition(r.solve.cameraPosition);
    camera->node()->SetRotation(r.solve.cameraRotation);
    system.RenderNow();
    // Reading the pixels back brings the GPU's work into the iteration; drawing commands alone may
    // only be queued.
    benchmark::DoNotOptimize(system.Capture());
    decodeMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    solveMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  // Means per iteration. What the total has beyond these two is texture setup, drawing and
  // read-back.
  state.counters["decode_ms"] = decodeMs / static_cast<double>(state.iterations());
  state.counters["solve_ms"] = solveMs / static_cast<double>(state.iterations());
}
// Wall time, because waiting for the GPU hardly shows in CPU time.
BENCHMARK(BM_PhotoToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
