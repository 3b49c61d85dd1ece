#pragma once
#include <CLI/CLI.hpp>

namespace parvel {
// `parvel photo`: the camera solved from four marks on a photo of a house, and the product drawn
// on it.
void AddPhotoCommand(CLI::App& cli);
}  // namespace parvel
