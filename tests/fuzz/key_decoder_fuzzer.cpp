// Raw terminal bytes, curses key codes and characters: the decoder always
// makes progress and never reads past what it was given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qavo::platform;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    const ByteDecode decoded = decode_bytes(rest);
    if (decoded.status == ByteDecode::Status::kIncomplete) break;
    if (decoded.length == 0 || decoded.length > rest.size()) std::abort();
    rest.remove_prefix(decoded.length);
  }
  // The same bytes in pieces of the first byte's size, as a slow line brings them.
  KeyAssembler assembler;
  const std::size_t piece = size > 0 ? data[0] % 7 + 1 : 1;
  for (std::size_t at = 1; at < size; at += piece) {
    assembler.feed(std::string_view(reinterpret_cast<const char*>(data) + at, std::min(piece, size - at)));
    if (!assembler.wants_rest()) assembler.pause();
    (void)assembler.take_keys();
  }
  assembler.pause();
  (void)assembler.take_keys();
  // Every 4 bytes as a curses code and as a character.
  for (std::size_t at = 0; at + 4 <= size; at += 4) {
    const std::uint32_t v = static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8 |
                            static_cast<std::uint32_t>(data[at + 2]) << 16 |
                            static_cast<std::uint32_t>(data[at + 3]) << 24;
    (void)decode_curses_key(static_cast<int>(v));
    (void)decode_character(static_cast<char32_t>(v));
    if (const auto key = decode_curses_key(static_cast<int>(v & 0xFFFF))) (void)curses_code_for(*key);
  }
  return 0;
}
