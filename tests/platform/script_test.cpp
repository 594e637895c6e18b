#include "platform/script.h"

#include <gtest/gtest.h>

#include <random>

namespace qavo::platform {
namespace {

std::vector<Key> keys_of(const std::string& script) {
  const ScriptParse parsed = parse_key_script(script);
  EXPECT_EQ(parsed.error, "") << script;
  std::vector<Key> keys;
  for (const auto& item : parsed.items)
    if (!item.snap) keys.push_back(item.key);
  return keys;
}

TEST(KeyScript, CharactersNamedKeysAndBraces) {
  EXPECT_EQ(keys_of("a1 "), (std::vector<Key>{Key::character('a'), Key::character('1'),
                                              Key::character(' ')}));
  EXPECT_EQ(keys_of("x\r\ny\n"), (std::vector<Key>{Key::character('x'), Key::character('y')}));
  EXPECT_EQ(keys_of("{{"), (std::vector<Key>{Key::character('{')}));
  EXPECT_EQ(keys_of("}"), (std::vector<Key>{Key::character('}')}));
  EXPECT_EQ(keys_of("{enter}{ESC}{Tab}{bs}"),
            (std::vector<Key>{Key::character(13), Key::character(27), Key::character(9),
                              Key::character(8)}));
  EXPECT_EQ(keys_of("{ENTER}{eNtEr}{PGDN}{F10}"),
            (std::vector<Key>{Key::character(13), Key::character(13), Key::ext(81), Key::ext(68)}));
  EXPECT_EQ(keys_of("{F1}{f10}{Up}{Down}{Left}{Right}{Del}{Ins}{Home}{End}{PgUp}{PgDn}"),
            (std::vector<Key>{Key::ext(59), Key::ext(68), Key::ext(72), Key::ext(80), Key::ext(75),
                              Key::ext(77), Key::ext(83), Key::ext(82), Key::ext(71), Key::ext(79),
                              Key::ext(73), Key::ext(81)}));
  const ScriptParse snaps = parse_key_script("{Snap}a{snap}");
  ASSERT_EQ(snaps.items.size(), 3u);
  EXPECT_TRUE(snaps.items[0].snap);
  EXPECT_FALSE(snaps.items[1].snap);
  EXPECT_TRUE(snaps.items[2].snap);
}

TEST(KeyScript, ErrorsNameThePositionAndRunNothing) {
  for (const auto& [script, error] : std::vector<std::pair<std::string, std::string>>{
           {"ab{F11}", "unknown key name {F11} at line 1, column 3"},
           {"\n\n  {Enter", "unclosed brace at line 3, column 3"},
           {"{Ent\ner}", "unclosed brace at line 1, column 1"},
           {"{}", "unknown key name {} at line 1, column 1"},
           // Names that start as a known one, or run long, are still none.
           {"{entera}", "unknown key name {entera} at line 1, column 1"},
           {"{EnterEnter}", "unknown key name {EnterEnter} at line 1, column 1"},
           {"x{snapshot}", "unknown key name {snapshot} at line 1, column 2"},
           {"{f1 }", "unknown key name {f1 } at line 1, column 1"},
           {"{" + std::string(300, 'e') + "}",
            "unknown key name {" + std::string(300, 'e') + "} at line 1, column 1"},
           {"{" + std::string(300, 'e') + "\r}", "unclosed brace at line 1, column 1"}}) {
    const ScriptParse parsed = parse_key_script(script);
    EXPECT_EQ(parsed.error, error);
    EXPECT_TRUE(parsed.items.empty());
  }
}

TEST(KeyScript, PlayingSnapshotsAndPowerOff) {
  ScriptKeySource source(parse_key_script("{Snap}a{Snap}{Snap}").items);
  Screen screen;
  screen.at(1, 1).ch = 'X';
  EXPECT_EQ(source.wait_key(screen), Key::character('a'));
  screen.at(1, 1).ch = 'Y';
  EXPECT_THROW(source.wait_key(screen), PowerOff);
  ASSERT_EQ(source.snapshots().size(), 3u);
  EXPECT_EQ(source.snapshots()[0].at(1, 1).ch, 'X');
  EXPECT_EQ(source.snapshots()[2].at(1, 1).ch, 'Y');
}

TEST(KeyScript, RandomBytesNeverCrashTheParser) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> byte(0, 255), length(0, 40);
  const std::string pieces[] = {"{", "}", "{{", "{Enter}", "{F1", "\n", "snap}"};
  for (int i = 0; i < 3000; ++i) {
    std::string script;
    for (int n = length(random); n > 0; --n)
      script += byte(random) < 40 ? pieces[static_cast<std::size_t>(byte(random) % 7)]
                                  : std::string(1, static_cast<char>(byte(random)));
    const ScriptParse parsed = parse_key_script(script);
    EXPECT_TRUE(parsed.error.empty() || parsed.items.empty());
  }
}

}  // namespace
}  // namespace qavo::platform
