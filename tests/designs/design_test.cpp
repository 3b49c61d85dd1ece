// The design document: what it keeps, which files it refuses, the link's bound, a kill mid-save.
#include "designs/design.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "designs/design_store.h"
#include "platform/storage/data_folder.h"

namespace parvel {
namespace {

namespace fs = std::filesystem;

// A design with its fields set to telling values, so that one lost in writing or reading shows up
// when two designs are compared; a field added to Design needs a value here other than its
// default. The id stays empty, since DesignStore::Save fills it in.
Design Sample() {
  Design d;
  d.name = "Terrace";
  d.family = 1;
  d.model = "PRODUCT_TYPE_CASSETTE";
  d.size = {4.25f, 0.35f, 3.f};
  d.sizeTyped = {true, false, false};
  d.colors = {{"COLOR_SET_FRAME", "COLOR_RAL9016"}, {"COLOR_SET_FABRIC", "FABRIC_STRIPES"}};
  d.movements = {{"anim.Extend", 0.75f}, {"anim.Tilt", 0.25f}};
  d.sunDateTime = "2025-07-15 17:00:00";
  d.position = {0.5f, 2.5f, 7.75f};
  d.facingDegrees = 180.f;
  d.wallFirst = {-1.5f, 0.f, 7.75f};
  d.wallSecond = {1.5f, 0.f, 7.75f};
  d.photo = "photo.jpg";
  d.photoMarks = {{120.f, 900.f}, {880.f, 910.f}};
  d.photoWallWidth = 450.f;
  d.photoFacing = 135.f;
  d.screenshot = "20250715-103000.png";
  // Save derives the id from this time: 10:30:00 on 2025-07-15 becomes 20250715-103000, the file
  // name that the kill points further down spell out.
  d.made = "2025-07-15 10:30:00";
  return d;
}

TEST(DesignDocument, EveryFieldReadsBack) {
  const Design d = Sample();
  EXPECT_EQ(ReadDesignJson(WriteDesignJson(d)), d);
  // A link carries everything but the files.
  Design linked = d;
  linked.photo.clear();
  linked.photoMarks.clear();
  linked.photoWallWidth = 0.f;
  // A design read without a photo faces 180; Sample has 135, so a facing that slipped into the
  // link would be noticed.
  linked.photoFacing = 180.f;
  linked.screenshot.clear();
  const std::string link = EncodeDesignLink(d);
  EXPECT_EQ(link.substr(0, 2), "1.");
  // These characters stand in a URL without percent escapes.
  EXPECT_EQ(link.find_first_not_of("0123456789.ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_"),
            std::string::npos);
  EXPECT_EQ(DecodeDesignLink(link), linked);
}

TEST(DesignDocument, AnOlderVersionIsRead) {
  // Version 0 had no typed sizes, movements, facing or files.
  const Design d = ReadDesignJson(R"({"version": 0, "family": 2, "model": "PERGOLA", "size": [3, 2.5, 4],
      "colors": [{"set": "FRAME", "scheme": "WHITE"}], "position": [0, 0, 5]})");
  EXPECT_EQ(d.family, 2);
  EXPECT_EQ(d.model, "PERGOLA");
  EXPECT_EQ(d.size, platform::Vec3(3.f, 2.5f, 4.f));
  // Keys the old file lacks read as unset: no size counts as typed, the movements are empty and
  // there is no photo.
  EXPECT_EQ(d.sizeTyped, (std::array<bool, 3>{false, false, false}));
  ASSERT_EQ(d.colors.size(), 1u);
  EXPECT_TRUE(d.movements.empty());
  EXPECT_FALSE(d.isPhotoDesign());
}

TEST(DesignDocument, BrokenAndHostileFilesAreRefused) {
  const std::string whole = WriteDesignJson(Sample());
  nlohmann::json newer = nlohmann::json::parse(whole);
  newer["version"] = Design::kVersion + 1;
  // Replaces one key in a fresh copy of a good document, so the rest of the file gives no cause
  // for refusal.
  auto with = [&](const char* key, nlohmann::json value) {
    nlohmann::json j = nlohmann::json::parse(whole);
    j[key] = std::move(value);
    return j.dump();
  };
  struct Case {
    const char* what;
    std::string text;
    // Part of the message expected in the error, so that a file refused for some other reason
    // fails the test.
    const char* reason;
  };
  // The huge text is only spaces and so no JSON either; expecting "too large" means the size is
  // checked before parsing. 1e300 is a valid JSON number but does not fit a float.
  const Case cases[] = {
      {"newer", newer.dump(), "newer version"},
      {"truncated", whole.substr(0, whole.size() / 2), "not whole JSON"},
      {"empty", "", "not whole JSON"},
      {"array", "[1, 2]", "not a JSON object"},
      {"no version", R"({"family": 1})", "no \"version\""},
      {"huge", std::string(kMaxDesignBytes + 1, ' '), "too large"},
      {"photo leaves the folder", with("photo", "../../etc/passwd"), "not a file name"},
      {"screenshot in a folder", with("screenshot", "a/b.png"), "not a file name"},
      {"size not numbers", with("size", {"a", 1, 2}), "not a number"},
      {"size infinite", with("size", {1e300, 1, 2}), "out of range"},
      {"family out of range", with("family", 1000000), "not a product family"},
      {"long model", with("model", std::string(10000, 'x')), "too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      ReadDesignJson(c.text);
      ADD_FAILURE() << "read";
    } catch (const DesignError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
  // Each entry is well formed by itself; the list of 1000 is what gets refused.
  nlohmann::json many = nlohmann::json::parse(whole);
  many["colors"] = nlohmann::json::array();
  for (int i = 0; i < 1000; ++i) many["colors"].push_back({{"set", "S"}, {"scheme", "C"}});
  EXPECT_THROW(ReadDesignJson(many.dump()), DesignError);
}

TEST(DesignLink, BoundAndCheckedCharacters) {
  Design d = Sample();
  // Grow the design until its link sits exactly at the bound; a little more is refused.
  d.name.clear();
  std::string link = EncodeDesignLink(d);
  // Coarse steps first. The 400 characters left over must hold one more movement with its
  // 200-character name, or the encoding inside the loop would pass the bound and throw.
  while (link.size() < kMaxDesignLinkChars - 400) {
    d.movements.push_back({std::string(200, 'm'), 0.5f});
    link = EncodeDesignLink(d);
  }
  // Fine steps, one letter at a time, until the length equals the bound. A link of exactly that
  // length is still accepted in both directions.
  for (; link.size() < kMaxDesignLinkChars; link = EncodeDesignLink(d)) d.name += 'n';
  ASSERT_EQ(link.size(), kMaxDesignLinkChars);
  EXPECT_EQ(DecodeDesignLink(link).name, d.name);
  d.name += "nnn";
  EXPECT_THROW(EncodeDesignLink(d), DesignError);
  // Decoding checks the length itself: this input is twice the bound, and the added characters are
  // all legal ones.
  EXPECT_THROW(DecodeDesignLink(link + std::string(kMaxDesignLinkChars, 'A')), DesignError);

  const std::string good = EncodeDesignLink(Sample());
  // The last version number does not fit 32 bits; it too must end in DesignError and not in an
  // exception from number parsing.
  const std::string broken[] = {"",
                                "1.",
                                "garbage",
                                "9.eyJ2ZXJzaW9uIjo5fQ",  // a newer version
                                good.substr(0, good.size() / 2),
                                "1." + good.substr(2) + "%00",
                                "1.<script>",
                                "99999999999." + good.substr(2)};
  for (const std::string& value : broken) {
    SCOPED_TRACE(value);
    EXPECT_THROW(DecodeDesignLink(value), DesignError);
  }
}

class DesignFolder : public ::testing::Test {
 protected:
  void SetUp() override { dir = platform::DataFolder::MakeTemporary("parvel-designs"); }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(DesignFolder, SavedDesignsListNewestFirstRenameAndDelete) {
  DesignStore store(dir);
  Design older = Sample();
  older.made = "2025-07-14 09:00:00";
  Design newer = Sample();
  newer.made = "2025-07-15 10:30:00";
  // Copied before newer is saved, while its id is still empty; the equal time then makes Save
  // append -2.
  Design sameSecond = newer;
  store.Save(older);
  store.Save(newer);
  store.Save(sameSecond);
  EXPECT_EQ(older.id, "20250714-090000");
  EXPECT_EQ(newer.id, "20250715-103000");
  EXPECT_EQ(sameSecond.id, "20250715-103000-2");
  // A file that cannot be read stays in the list with its error, after the readable designs,
  // though its name is the latest.
  std::ofstream(store.folder() / "20990101-000000.json") << "{\"version\": 99}";
  const auto list = store.List();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].id, "20250715-103000-2");
  EXPECT_EQ(list[1].id, "20250715-103000");
  EXPECT_EQ(list[2].id, "20250714-090000");
  EXPECT_NE(list[3].error.find("newer version"), std::string::npos);

  store.Rename(older.id, "Back garden");
  EXPECT_EQ(store.Load(older.id).name, "Back garden");
  // The design's screenshot field names this picture, not its id, so Remove has to go by the field
  // to find it.
  std::ofstream(store.folder() / older.screenshot) << "png";
  store.Remove(older.id);
  EXPECT_FALSE(fs::exists(store.folder() / (older.id + ".json")));
  EXPECT_FALSE(fs::exists(store.folder() / older.screenshot));
  for (const char* id : {"../x", "", "a/b", ".hidden"}) EXPECT_THROW(store.Load(id), DesignError) << id;
}

TEST_F(DesignFolder, KillDuringSaveKeepsOldOrNew) {
  struct Case {
    const char* point;
    const char* name;
  };
  const Case cases[] = {{"write:20250715-103000.json:partial", "old"},
                        {"write:20250715-103000.json:written", "old"},
                        {"write:20250715-103000.json:renamed", "new"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    // A design left from the previous case would push the new id to 20250715-103000-2, and the
    // kill point's file name would no longer match.
    fs::remove_all(dir / "designs");
    DesignStore store(dir);
    Design d = Sample();
    d.name = "old";
    // Runs without a kill point and gives d its id, so the child's save replaces this file instead
    // of adding a second one.
    store.Save(d);
    // The variable is set in the child alone, so the parent lives on to read what the kill left
    // behind.
    const pid_t child = fork();
    if (child == 0) {
      ::setenv("PARVEL_KILL_AT", c.point, 1);
      d.name = "new";
      store.Save(d);
      // Reached only if the kill point did not fire; the parent then sees a normal exit and fails
      // the case.
      _exit(3);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    const auto list = store.List();
    // One entry also means that a half-written file is not listed as a design.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].error, "");
    EXPECT_EQ(list[0].design.name, c.name);
  }
}

}  // namespace
}  // namespace parvel
