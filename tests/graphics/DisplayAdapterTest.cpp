/*
 * Checks that adapter names, in either case, or mode numbers as text parse to an adapter with the
 * expected graphics mode, and that other text is refused.
 */
#include "graphics/DisplayAdapter.hpp"

#include <gtest/gtest.h>

namespace tavo {
namespace {

TEST(DisplayAdapter, NamesGiveTheAdapterAndItsMode) {
  const struct {
    const char* name;
    int mode;
  } cases[] = {{"vga", 12},  {"VGA", 12}, {"vga-mono", 11}, {"ega", 9},  {"Ega-Mono", 10}, {"hercules", 3},
               {"hgc", 3},   {"cga", 2},  {"mcga", 2},      {"other", 2}, {"12", 12},      {"3", 3}};
  for (const auto& c : cases) {
    const auto adapter = parseDisplayAdapter(c.name);
    // Must stop the test here, because the next line dereferences the result.
    ASSERT_TRUE(adapter) << c.name;
    EXPECT_EQ(graphicsModeForAdapter(*adapter), c.mode) << c.name;
  }
  // Near misses: a trailing blank is not trimmed, and "13" fails although "12" and "3" parse.
  for (const char* bad : {"", "svga", "vga ", "13", "monochrome"}) EXPECT_FALSE(parseDisplayAdapter(bad)) << bad;
  EXPECT_EQ(graphicsModeForAdapter(DisplayAdapter{}), 12);  // the default setting is VGA colour
  for (const char* listed : {"vga", "vga-mono", "ega", "ega-mono", "cga", "hercules", "mcga"})
    EXPECT_NE(displayAdapterNames().find(listed), std::string_view::npos) << listed;
}

}  // namespace
}  // namespace tavo
