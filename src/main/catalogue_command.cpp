/*
 * Prints the product families with their models, size limits, colours and movements as the
 * `catalogue` subcommand. PrintCatalogue loads the catalogue's asset files and then the texts, and
 * walks from family to product to colour sets and movements. AddCatalogueCommand ties the options
 * to it and turns an exception into one line on stderr and exit code 1.
 */
#include "main/catalogue_command.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "main/commands.h"
#include "platform/content/asset_database.h"
#include "platform/log/terminal.h"
#include "platform/services/localization.h"
#include "product/animation_identifier.h"
#include "product/color_scheme.h"
#include "product/product.h"
#include "product/product_family.h"
#include "product/product_types.h"

namespace parvel {

namespace {

namespace fs = std::filesystem;

// Rounded before formatting, because the format alone takes an exact half to the even number:
// 0.125 m is 12.5, printed as "13 cm" and not "12 cm".
std::string Centimetres(float metres) {
  return fmt::format("{:.0f} cm", std::round(metres * 100.f));
}

void PrintCatalogue(const std::string& contentDir, const std::string& language, std::ostream& out) {
  platform::AssetDatabase db(contentDir);
  // Must come before the files are loaded, since their contents name these types.
  RegisterProductTypes(db);
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(fs::path(contentDir) / "catalogue"))
    if (e.is_regular_file() && e.path().filename().string().ends_with(".assets.json"))
      files.push_back(e.path());
  // Colours and movements before the families that name them.
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    const bool fa = a.filename() == "families.assets.json", fb = b.filename() == "families.assets.json";
    // When just one of the two is the families file, the result is true only if that is `b`, which
    // moves it to the end. The others go by path, so the load order does not depend on how the
    // file system lists them.
    return fa != fb ? fb : a < b;
  });
  for (const auto& f : files) db.LoadAssetFile(f);
  platform::Localization loc(fs::path(contentDir) / "localization", language);
  // Settled before the first line is printed, so a wrong language leaves no partial listing.
  if (loc.language() != language) {
    // The tables fall back to English; a language asked for by name should not.
    std::string known;
    for (const auto& l : loc.Languages()) known += (known.empty() ? "" : ", ") + l;
    throw std::invalid_argument("no texts in the language '" + language + "' (known: " + known + ")");
  }
  auto t = [&loc](const std::string& term) { return term.empty() ? std::string() : loc.Translate(term); };

  const auto families = db.All<ProductFamily>();
  // Titles and names are the content's: each printed line stays one line.
  const auto print = [&out](const std::string& line) { platform::PrintLine(out, line); };
  for (size_t fi = 0; fi < families.size(); ++fi) {
    const ProductFamily& family = *families[fi];
    print(std::to_string(fi) + ". " + t(family.title()) + " (" + family.familyName() + ")");
    for (int i = 0; i < family.productsCount(); ++i) {
      const Product& p = *family.GetProduct(i);
      print("   - " + t(family.GetTitle(i)) + ": " + t(family.GetType(i)));
      // The limits are passed by name, so the text of each language can put them in its own order.
      // The product gives them in metres.
      print("     " + loc.Format("CATALOGUE_SIZE_LIMITS", {{"minWidth", Centimetres(p.MinSize().x)},
                                                           {"maxWidth", Centimetres(p.MaxSize().x)},
                                                           {"minHeight", Centimetres(p.MinSize().y)},
                                                           {"maxHeight", Centimetres(p.MaxSize().y)},
                                                           {"minDepth", Centimetres(p.MinSize().z)},
                                                           {"maxDepth", Centimetres(p.MaxSize().z)}}));
      for (int s = 0; s < p.colorSchemesSetsCount(); ++s) {
        std::string line = "     " + t(p.GetColorSchemesSetName(s)) + ":";
        const auto& schemes = p.GetColorSchemes(s);
        // The first name follows the colon after a space, later ones after a comma; a set without
        // schemes ends at its colon.
        for (size_t k = 0; k < schemes.size(); ++k) line += (k ? ", " : " ") + t(schemes[k]->schemeName());
        print(line);
      }
      std::string line = "     " + loc.Translate("CATALOGUE_MOVEMENTS") + ":";
      for (size_t k = 0; k < p.animationIdentifiers().size(); ++k)
        line += (k ? ", " : " ") + t(p.animationIdentifiers()[k]->title());
      print(line);
    }
  }
}

}  // namespace

void AddCatalogueCommand(CLI::App& cli) {
  auto* cmd =
      cli.add_subcommand("catalogue", "List the product families, models, sizes, colours and movements");
  AddLogOptions(*cmd);
  // Shared with the callback, because the parser writes into these strings and calls back after
  // this function has returned; locals would be gone by then. The values given here stand when an
  // option is not used.
  auto content = std::make_shared<std::string>(PARVEL_CONTENT_DIR);
  auto language = std::make_shared<std::string>("en");
  cmd->add_option("--content", *content, "Content folder");
  cmd->add_option("--lang", *language, "Language of the texts (en, de)");
  cmd->callback([content, language] {
    try {
      PrintCatalogue(*content, *language, std::cout);
      // Only recorded, not an exit: FinalExitCode may still turn 0 into 1 when a log file the user
      // named could not be written.
      SetExitCode(0);
    } catch (const std::exception& e) {
      std::cerr << "parvel catalogue: " << platform::OneLine(e.what()) << "\n";
      SetExitCode(1);
    }
  });
}

}  // namespace parvel
