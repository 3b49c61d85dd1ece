#pragma once
#include <CLI/CLI.hpp>

namespace parvel {
// `parvel render`: a preview picture of a product on the facade of the default yard.
void AddRenderCommand(CLI::App& cli);
}  // namespace parvel
