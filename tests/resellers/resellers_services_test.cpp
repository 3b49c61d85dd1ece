// The reseller services in a live scene: file provider, list model and location service wired
// through the group's container as the UI group's installer wires them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/content/asset_database.h"
#include "platform/device/location_service.h"
#include "platform/di/registry.h"
#include "platform/log/log.h"
#include "platform/net/http_client.h"
#include "platform/runtime/subscriptions.h"
#include "platform/runtime/world.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/deployment_settings.h"
#include "platform/storage/file_times.h"
#include "resellers/geo_location_service.h"
#include "resellers/reseller_file_provider.h"
#include "resellers/resellers_container_model.h"
#include "state/app_controller.h"
#include "state/app_state.h"
#include "support/loopback_http_server.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Three resellers in file order: far (Munich), none (no position), near (Cologne).
const std::string kList =
    "<channel>"
    "<item><company>Fern</company><latitude>48.1372</latitude><longitude>11.5756</longitude></item>"
    "<item><company>Ohne</company><latitude>50,9</latitude><longitude>6.9</longitude></item>"
    "<item><company>Nah</company><latitude>50.94</latitude><longitude>6.96</longitude></item>"
    "</channel>";

// A location service that never leaves Stopped (location refused).
class RefusedLocation : public platform::LocationService {
 public:
  bool isEnabledByUser() const override { return false; }
  platform::LocationServiceStatus status() const override { return platform::LocationServiceStatus::Stopped; }
  void Start(float, float) override {}
  void Stop() override {}
  platform::LocationInfo lastData() const override { return {}; }
};

class ResellerServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Registry::Get().Reset();
    folder_ = platform::DataFolder::MakeTemporary("resellers");
    data_ = std::make_unique<platform::DataFolder>(folder_);
    state_._stateName = "Resellers";
    other_._stateName = "Main";
    location_.Script(platform::SimulatedLocationService::Outcome::Fix, 2.0, {50.9375, 6.9603, 50, 20, 0});
  }
  void TearDown() override {
    world_.reset();
    platform::Registry::Get().Reset();
    fs::remove_all(folder_);
  }

  void WriteDownloaded(const std::string& text) {
    std::ofstream(data_->File("parvel_clients_download.xml")) << text;
  }

  // Builds the group; `locationService` defaults to the scripted simulated one.
  void StartScene(platform::LocationService* locationService = nullptr) {
    world_ = std::make_unique<platform::World>();
    world_->AddFrameHook(platform::FramePhase::Input,
                         [this] { location_.Advance(world_->clock().deltaTime); });
    auto& c = platform::Registry::Get().ContainerFor("UI");
    c.BindInstance(data_.get());
    c.BindInstance(&settings_);
    c.BindInstance<platform::LocationService>(locationService ? locationService : &location_);
    auto root = std::make_unique<platform::Node>("UI");
    app_ = root->AddComponent<parvel::AppController>();
    geo_ = root->AddComponent<parvel::GeoLocationService>();
    geo_->_activateInState = &state_;
    provider_ = root->AddComponent<parvel::ResellerFileProvider>();
    model_ = root->AddComponent<parvel::ResellersContainerModel>();
    c.BindInstance(app_);
    c.BindInstance(geo_);
    c.BindInstance(provider_);
    c.BindInstance(model_);
    subs += model_->didChangeResellersList.Subscribe([this] { changes_.push_back(Companies()); });
    world_->AttachGroup("UI", std::move(root));
    world_->Step();
  }

  std::vector<std::string> Companies() {
    std::vector<std::string> out;
    if (auto* list = model_->resellers())
      for (auto& r : *list) out.push_back(r.company);
    return out;
  }
  // Frames until the download has ended, in real time (the transfer runs on the wall clock).
  bool RunUntilDownloaded() {
    auto end = std::chrono::steady_clock::now() + 10s;
    while (provider_->downloading() && std::chrono::steady_clock::now() < end) {
      world_->Step();
      std::this_thread::sleep_for(1ms);
    }
    return !provider_->downloading();
  }
  bool RunSeconds(double s) {
    return world_->RunUntil([] { return false; }, static_cast<int>(s * 45) + 1);
  }

  fs::path folder_;
  std::unique_ptr<platform::DataFolder> data_;
  platform::DeploymentSettings settings_;
  platform::SimulatedLocationService location_;
  parvel::AppState state_, other_;
  std::unique_ptr<platform::World> world_;
  parvel::AppController* app_ = nullptr;
  parvel::GeoLocationService* geo_ = nullptr;
  parvel::ResellerFileProvider* provider_ = nullptr;
  parvel::ResellersContainerModel* model_ = nullptr;
  std::vector<std::vector<std::string>> changes_;
  platform::Subscriptions subs;  // last: goes first
};

TEST_F(ResellerServicesTest, PackagedListServesWhenNothingWasDownloaded) {
  platform::LogCapture log;
  StartScene();
  EXPECT_TRUE(log.Contains("Load fallback"));
  ASSERT_TRUE(model_->loaded());
  EXPECT_GE(model_->resellers()->size(), 30u);
  ASSERT_EQ(changes_.size(), 1u);
}

// The location arrives after the list: the list is re-ordered and the selection stays on its reseller.
TEST_F(ResellerServicesTest, PositionReordersAndSelectionFollows) {
  WriteDownloaded(kList);
  platform::LogCapture log;
  StartScene();
  EXPECT_TRUE(log.Contains("Load downloaded"));
  EXPECT_EQ(changes_, (std::vector<std::vector<std::string>>{{"Fern", "Ohne", "Nah"}}));
  model_->setSelectedResellerIdx(2);
  app_->ChangeState(&other_);
  EXPECT_FALSE(log.Contains("DidChangeState"));
  app_->ChangeState(&state_);
  EXPECT_TRUE(log.Contains("DidChangeStateResellers"));
  RunSeconds(3.5);
  ASSERT_TRUE(geo_->hasHereLocation());
  EXPECT_EQ(changes_.back(), (std::vector<std::string>{"Nah", "Fern", "Ohne"}));
  EXPECT_EQ(model_->selectedReseller()->company, "Nah");
  EXPECT_EQ(model_->selectedResellerIdx(), 0);
  EXPECT_NEAR((*model_->resellers())[1].distance, 457.f, 3.f);
  EXPECT_EQ((*model_->resellers())[2].distance, parvel::ResellerModel::kUnknownDistance);
  EXPECT_TRUE(log.Contains("Location: 50.9375 6.9603 50 20 2"));
  EXPECT_EQ(location_.status(), platform::LocationServiceStatus::Stopped);

  // A second search logs but keeps the first position and raises nothing.
  size_t before = changes_.size();
  location_.Script(platform::SimulatedLocationService::Outcome::Fix, 1.0, {10, 10, 0, 5, 0});
  app_->ChangeState(&state_);
  RunSeconds(2.5);
  EXPECT_EQ(changes_.size(), before);
  EXPECT_FLOAT_EQ(geo_->latitude(), 50.9375f);
  EXPECT_EQ(location_.startCount(), 2);
}

TEST_F(ResellerServicesTest, PositionKnownBeforeLoadGivesASortedFirstList) {
  WriteDownloaded(kList);
  StartScene();
  app_->ChangeState(&state_);
  RunSeconds(3.5);
  ASSERT_TRUE(geo_->hasHereLocation());
  changes_.clear();
  model_->_resellersContainer.reset();
  model_->Load();
  EXPECT_EQ(changes_, (std::vector<std::vector<std::string>>{{"Nah", "Fern", "Ohne"}}));
}

TEST_F(ResellerServicesTest, SelectionOutsideTheListIsNone) {
  WriteDownloaded(kList);
  StartScene();
  for (int idx : {-1, 3, 100}) {
    model_->setSelectedResellerIdx(idx);
    EXPECT_EQ(model_->selectedReseller(), nullptr) << idx;
  }
  model_->setSelectedResellerIdx(1);
  EXPECT_EQ(model_->selectedReseller()->company, "Ohne");
}

TEST_F(ResellerServicesTest, UnreadableDownloadedListStaysUnloadedWithOneLogLine) {
  WriteDownloaded("<channel><item><company>cut off");
  platform::LogCapture log;
  StartScene();
  EXPECT_FALSE(model_->loaded());
  EXPECT_EQ(model_->resellers(), nullptr);
  EXPECT_EQ(model_->resellers(), nullptr);
  int lines = 0;
  for (const auto& l : log.lines()) lines += l.find("Reseller list cannot be read") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(changes_.empty());
  // A list from outside that cannot be read is no fault of the app's content.
  EXPECT_EQ(platform::Registry::Get().setupFaults(), 0);
}

// The packaged list is content: one that cannot be read leaves the chooser empty, which a
// headless run reports as a fault of the content.
TEST_F(ResellerServicesTest, UnreadablePackagedListIsASetupFault) {
  const fs::path content = folder_ / "content";
  fs::create_directories(content / "resellers");
  std::ofstream(content / "resellers" / "parvel_clients.xml") << "<channel><item><company>cut off";
  platform::AssetDatabase db(content);
  platform::Registry::Get().ContainerFor("UI").BindInstance(&db);
  StartScene();
  EXPECT_FALSE(model_->loaded());
  EXPECT_EQ(platform::Registry::Get().setupFaults(), 1);
  EXPECT_NE(platform::Registry::Get().firstSetupFault().find("Reseller list cannot be read"),
            std::string::npos);
  world_.reset();
}

TEST_F(ResellerServicesTest, SearchOutcomesAreLogged) {
  struct Case {
    const char* name;
    platform::SimulatedLocationService::Outcome outcome;
    bool enabled;
    const char* line;
  };
  const Case cases[] = {
      {"failed", platform::SimulatedLocationService::Outcome::Fail, true,
       "Unable to determine device location"},
      {"disabled", platform::SimulatedLocationService::Outcome::Fix, false,
       "Unable to determine device location"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    location_.Script(c.outcome, 1.0);
    location_.SetEnabledByUser(c.enabled);
    platform::LogCapture log;
    StartScene();
    app_->ChangeState(&state_);
    RunSeconds(3);
    EXPECT_TRUE(log.Contains(c.line));
    EXPECT_FALSE(geo_->hasHereLocation());
    world_.reset();
    platform::Registry::Get().Reset();
  }
}

// Location refused: the status stays Stopped, 20 polls a second apart, then "Timed out".
TEST_F(ResellerServicesTest, StoppedThroughoutTimesOutAfterTwentyPolls) {
  RefusedLocation refused;
  platform::LogCapture log;
  StartScene(&refused);
  app_->ChangeState(&state_);
  RunSeconds(19.5);
  EXPECT_FALSE(log.Contains("Timed out"));
  RunSeconds(1.5);
  EXPECT_TRUE(log.Contains("Timed out"));
  int polls = 0;
  for (const auto& l : log.lines()) polls += l == "StatusStopped";
  EXPECT_EQ(polls, 20);
  EXPECT_TRUE(log.Contains("Status:Stopped"));
  EXPECT_FALSE(geo_->hasHereLocation());
}

// The downloaded list is fresh for `cacheResellersForDays` days after its last access.
TEST_F(ResellerServicesTest, CacheAgeDecidesTheDownload) {
  WriteDownloaded(kList);
  StartScene();
  const auto now = std::chrono::system_clock::now();
  provider_->now = [now] { return now; };
  const auto file = provider_->downloadedFilePath();
  struct Case {
    double days;
    bool download;
  };
  for (const Case c : {Case{4.9, false}, Case{5.0, true}, Case{0.0, false}, Case{30.0, true}}) {
    auto age = std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(c.days * 86400));
    ASSERT_TRUE(platform::SetLastAccessTime(file, now - age));
    EXPECT_EQ(provider_->NeedsDownload(), c.download) << c.days;
  }
  fs::remove(file);
  EXPECT_TRUE(provider_->NeedsDownload());
}

class ResellerDownloadTest : public ResellerServicesTest {
 protected:
  void SetUp() override {
    ResellerServicesTest::SetUp();
    auto& s = server_.server();
    s.Get("/list.xml",
          [](const httplib::Request&, httplib::Response& res) { res.set_content(kList, "application/xml"); });
    s.Get("/portal.xml", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html>Sign in</html>", "text/html");
    });
    // Well-formed lists that name nobody to choose.
    for (const auto& [path, body] : std::map<std::string, std::string>{
             {"/empty.xml", "<channel/>"},
             {"/declared.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<channel>\n</channel>\n"},
             {"/nameless.xml",
              "<channel><item/><item><company> </company><town>Bonn</town></item></channel>"}})
      s.Get(path, [body](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/xml");
      });
    s.Get("/cut.xml", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(kList.size() * 2, "application/xml",
                               [](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset > 0) return false;
                                 sink.write(kList.data(), kList.size() / 2);
                                 return true;
                               });
    });
    // Far more than the list may hold: the cap ends it early.
    s.Get("/huge.xml", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(size_t{64} << 20, "application/xml",
                               [](size_t offset, size_t length, httplib::DataSink& sink) {
                                 const std::string chunk(std::min<size_t>(length, 65536), ' ');
                                 if (offset == 0) return sink.write("<channel>", 9);
                                 return sink.write(chunk.data(), chunk.size());
                               });
    });
    server_.Start();
  }
  std::string ReadDownloaded() {
    std::ifstream in(data_->File("parvel_clients_download.xml"));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  testing_support::LoopbackHttpServer server_;
};

TEST_F(ResellerDownloadTest, CompleteDownloadReplacesTheCache) {
  settings_.Set("Resellers.resellerXmlURl", server_.Url("/list.xml"));
  platform::LogCapture log;
  StartScene();
  EXPECT_TRUE(RunUntilDownloaded());
  EXPECT_TRUE(log.Contains("Download saved to: " + provider_->downloadedFilePath().string()));
  EXPECT_EQ(ReadDownloaded(), kList);
  // The list loaded at start was the packaged one: a download is read at the next load.
  EXPECT_TRUE(log.Contains("Load fallback"));
}

// A failed or useless download is logged and never replaces or damages the cached list.
TEST_F(ResellerDownloadTest, FailedDownloadsKeepTheCachedList) {
  const std::string cached = "<channel><item><company>Alt</company></item></channel>";
  struct Case {
    const char* path;
    const char* line;
  };
  const Case cases[] = {{"/missing.xml", "404"},
                        {"/cut.xml", "transfer closed"},
                        {"/portal.xml", "not a reseller list"},
                        {"/empty.xml", "names no reseller"},
                        {"/declared.xml", "names no reseller"},
                        {"/nameless.xml", "names no reseller"},
                        {"/huge.xml", "is larger than 4096 bytes"}};
  settings_.Set("Resellers.maxDownloadBytes", "4096");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    WriteDownloaded(cached);
    ASSERT_TRUE(platform::SetLastAccessTime(data_->File("parvel_clients_download.xml"),
                                            std::chrono::system_clock::now() - std::chrono::hours(24 * 6)));
    settings_.Set("Resellers.resellerXmlURl", server_.Url(c.path));
    platform::LogCapture log;
    StartScene();
    // The model reads the stale list meanwhile, which refreshes its access time.
    ASSERT_TRUE(platform::SetLastAccessTime(data_->File("parvel_clients_download.xml"),
                                            std::chrono::system_clock::now()));
    ASSERT_TRUE(RunUntilDownloaded());
    world_->Step();
    EXPECT_TRUE(provider_->NeedsDownload());  // the next start tries again (checked before reading it)
    EXPECT_EQ(ReadDownloaded(), cached);
    EXPECT_FALSE(fs::exists(provider_->downloadedFilePath().string() + ".part"));
    EXPECT_FALSE(log.Contains("Download saved to: "));
    bool logged = false;
    for (const auto& l : log.lines()) logged |= l.find(c.line) != std::string::npos;
    EXPECT_TRUE(logged) << c.line;
    world_.reset();
    platform::Registry::Get().Reset();
  }
}

// The process killed while the list arrives and just before the finished list replaces the cached
// one: the next start finds the cached list whole, then downloads the new one.
TEST_F(ResellerDownloadTest, DownloadKilledMidwayKeepsTheCachedListWhole) {
  const std::string cached = "<channel><item><company>Alt</company></item></channel>";
  for (const char* point : {"download:parvel_clients_download.xml.part:partial",
                            "download:parvel_clients_download.xml.part:complete"}) {
    SCOPED_TRACE(point);
    WriteDownloaded(cached);
    ASSERT_TRUE(platform::SetLastAccessTime(data_->File("parvel_clients_download.xml"),
                                            std::chrono::system_clock::now() - std::chrono::hours(24 * 6)));
    // No other thread may hold a lock (the allocator's, say) when the process forks, or the child
    // can wait on it for ever: the server stops, and each side serves from a server of its own.
    server_.Stop();
    const pid_t child = fork();
    if (child == 0) {
      server_.Start();
      settings_.Set("Resellers.resellerXmlURl", server_.Url("/list.xml"));
      ::setenv("PARVEL_KILL_AT", point, 1);
      platform::Registry::Get().log().SetEcho(false);
      StartScene();
      RunUntilDownloaded();
      _exit(3);  // the point was not reached
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    server_.Start();
    settings_.Set("Resellers.resellerXmlURl", server_.Url("/list.xml"));
    EXPECT_EQ(ReadDownloaded(), cached);
    // The next start reads the cached list and replaces it with a complete download.
    ASSERT_TRUE(platform::SetLastAccessTime(data_->File("parvel_clients_download.xml"),
                                            std::chrono::system_clock::now() - std::chrono::hours(24 * 6)));
    StartScene();
    EXPECT_EQ(Companies(), std::vector<std::string>{"Alt"});
    ASSERT_TRUE(RunUntilDownloaded());
    EXPECT_EQ(ReadDownloaded(), kList);
    world_.reset();
    platform::Registry::Get().Reset();
  }
}

}  // namespace
