/*
 * Reads a file into memory and hands its name and bytes to the script of the page. A file that
 * cannot be read is logged and does not reach the page.
 */
#include "platform/services/web/page_share_sheet.h"

#include <emscripten.h>

#include "platform/log/log.h"
#include "platform/storage/files.h"

namespace platform::web {

namespace {
// clang-format off
EM_JS(void, page_share, (const char* name, const char* bytes, int size), {
  const data = HEAPU8.slice(bytes, bytes + size);
  if (Module.parvelPage) Module.parvelPage.share(UTF8ToString(name), data);
});
// clang-format on
}  // namespace

void PageShareSheet::ShareFile(const std::filesystem::path& file) {
  try {
    const std::string bytes = ReadFileBytes(file);
    // The script gets pointers into program memory. Its slice copies the bytes during the call, so
    // they may be freed afterwards.
    page_share(file.filename().string().c_str(), bytes.data(), static_cast<int>(bytes.size()));
    LogLine("Shared " + file.string());
  } catch (const FileError& e) {
    LogLine(std::string("Share failed: ") + e.what());
  }
}

}  // namespace platform::web
