#pragma once
// The designs of a data folder: "designs/ID.json", each written whole through a temporary file.
#include <filesystem>
#include <string>
#include <vector>

#include "designs/design.h"

namespace parvel {

class DesignStore {
 public:
  explicit DesignStore(std::filesystem::path dataFolder);
  const std::filesystem::path& folder() const { return folder_; }

  // Gives the design an id from its time made when it has none, and writes it atomically.
  void Save(Design& design) const;
  // DesignError when the id is no design of the folder, or its file cannot be read.
  Design Load(const std::string& id) const;
  void Rename(const std::string& id, const std::string& name) const;
  // Removes the document and its screenshot.
  void Remove(const std::string& id) const;

  struct Entry {
    std::string id;
    Design design;      // when readable
    std::string error;  // why not, otherwise
  };
  // Every document, newest first; a file that cannot be read is listed with its reason.
  std::vector<Entry> List() const;

  // Ids are file stems the store made: letters, digits and "-", nothing that leaves the folder.
  static bool IsDesignId(const std::string& id);

 private:
  std::filesystem::path File(const std::string& id) const;
  std::filesystem::path folder_;
};

}  // namespace parvel
