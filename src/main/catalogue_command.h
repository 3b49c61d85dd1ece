#pragma once
#include <CLI/CLI.hpp>

namespace parvel {

// `parvel catalogue`: the product families in order with their models, sizes, colours and movements.
void AddCatalogueCommand(CLI::App& cli);

}  // namespace parvel
