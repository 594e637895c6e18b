// Key scripts from anywhere: the parser never fails badly, and a script it
// accepts plays exactly its keys.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  qavo::platform::ScriptParse parsed = qavo::platform::parse_key_script(text);
  if (!parsed.error.empty()) {
    // An error names where it is.
    if (parsed.error.find("line ") == std::string::npos) std::abort();
    return 0;
  }
  // Never more items than characters.
  if (parsed.items.size() > size) std::abort();
  std::size_t keys = 0;
  for (const auto& item : parsed.items) keys += item.snap ? 0 : 1;
  qavo::platform::ScriptKeySource source(std::move(parsed.items));
  qavo::platform::Screen screen;
  std::size_t played = 0;
  try {
    for (;;) {
      source.wait_key(screen);
      ++played;
    }
  } catch (const qavo::platform::PowerOff&) {
  }
  if (played != keys) std::abort();
  return 0;
}
