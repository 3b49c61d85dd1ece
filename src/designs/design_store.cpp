/*
 * Keeps each design as one JSON file in the "designs" folder and finds it again by its id, the
 * file's stem. An id given by a caller passes through File, which checks it before building a
 * path. The store holds nothing but the folder, so Load reads the disk each time, and Rename is a
 * Load followed by a Save to the same id.
 */
#include "designs/design_store.h"

#include <algorithm>

#include "platform/storage/data_folder.h"
#include "platform/storage/files.h"

namespace parvel {

namespace fs = std::filesystem;

DesignStore::DesignStore(fs::path dataFolder) : folder_(std::move(dataFolder) / "designs") {}

bool DesignStore::IsDesignId(const std::string& id) {
  if (id.empty() || id.size() > 64) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
  });
}

fs::path DesignStore::File(const std::string& id) const {
  if (!IsDesignId(id)) throw DesignError("no design \"" + id + "\"");
  return folder_ / (id + ".json");
}

void DesignStore::Save(Design& design) const {
  // A design that already has an id skips this and replaces its own file.
  if (design.id.empty()) {
    // "2025-07-15T10:30:00" gives "20250715-103000"; a second design of that second gets "-2".
    std::string stem;
    for (char c : design.made)
      if (c >= '0' && c <= '9')
        stem += c;
      else if ((c == 'T' || c == ' ') && !stem.empty())
        stem += '-';
    if (stem.empty()) stem = "design";
    std::string id = stem;
    for (int n = 2; fs::exists(folder_ / (id + ".json")); ++n) id = stem + "-" + std::to_string(n);
    // Set on the caller's design, so saving it again writes the same file.
    design.id = id;
  }
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) throw DesignError("cannot keep designs in " + folder_.string() + ": " + ec.message());
  try {
    platform::WriteFileAtomically(File(design.id), WriteDesignJson(design));
  } catch (const platform::FileError& e) {
    throw DesignError("cannot save design " + design.id + ": " + e.reason());
  }
}

Design DesignStore::Load(const std::string& id) const {
  const fs::path file = File(id);
  std::string bytes;
  try {
    bytes = platform::ReadFileBytes(file, kMaxDesignBytes);
  } catch (const platform::FileError& e) {
    throw DesignError("cannot read design " + id + ": " + e.reason());
  }
  Design d = ReadDesignJson(bytes);
  // The document does not hold its id, so it is put back from the file's name.
  d.id = id;
  return d;
}

void DesignStore::Rename(const std::string& id, const std::string& name) const {
  Design d = Load(id);
  d.name = name;
  Save(d);
}

void DesignStore::Remove(const std::string& id) const {
  const fs::path file = File(id);
  std::error_code ec;
  std::string screenshot, photo;
  try {
    // Read before the deletion, as only the document names its pictures.
    const Design d = Load(id);
    screenshot = d.screenshot;
    photo = d.photo;
  } catch (const DesignError&) {
    // An unreadable document goes all the same; it names no picture we could trust.
  }
  // Removing a file that does not exist returns false without setting an error, so both are
  // tested.
  if (!fs::remove(file, ec) || ec) throw DesignError("cannot delete design " + id);
  for (const std::string& f : {screenshot, photo})
    if (!f.empty()) fs::remove(folder_ / f, ec);
}

std::vector<DesignStore::Entry> DesignStore::List() const {
  std::vector<Entry> entries;
  std::error_code ec;
  // A folder that does not exist yet sets `ec` and yields no items, so the list is empty.
  for (const auto& item : fs::directory_iterator(folder_, ec)) {
    const fs::path& p = item.path();
    if (p.extension() != ".json") continue;
    const std::string id = p.stem().string();
    if (!IsDesignId(id)) continue;  // temporaries are hidden names
    Entry e{id, {}, {}};
    try {
      e.design = Load(id);
    } catch (const DesignError& err) {
      e.error = err.what();
    }
    entries.push_back(std::move(e));
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    // The time starts with the year, so comparing it as text puts the newest first. Unreadable
    // entries have an empty time and come last.
    if (a.design.made != b.design.made) return a.design.made > b.design.made;
    return a.id > b.id;
  });
  return entries;
}

}  // namespace parvel
