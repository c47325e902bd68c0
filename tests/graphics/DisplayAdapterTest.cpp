// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "graphics/DisplayAdapter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tavo {
namespace {

TEST(DisplayAdapter, NamesGiveTheAdapterAndItsMode) {
  const struct {
    const char* name;
    int mode;
  } cases[] = {{"vga", 12},  {"VGA", 12}, {"vga-mono", 11}, {"ega", 9},  {"Ega-Mono", 10}, {"hercules", 3},
               {"hgc", 3},   {"cga", 2},  {"mcga", 2},      {"other", 2}, {"12", 12},      {"3", 3},
               {"9", 9},    {"10", 10},  {"11", 11},       {"2", 2}};
  for (const auto& c : cases) {
    const auto adapter = parseDisplayAdapter(c.name);
    ASSERT_TRUE(adapter) << c.name;
    EXPECT_EQ(graphicsModeForAdapter(*adapter), graphicsModeOf(c.mode)) << c.name;
  }
  for (const char* bad : {"", "svga", "vga ", "13", "monochrome"}) EXPECT_FALSE(parseDisplayAdapter(bad)) << bad;
  EXPECT_EQ(graphicsModeForAdapter(DisplayAdapter{}), GraphicsMode::vga);  // the default setting is VGA colour
  for (const char* listed : {"vga", "vga-mono", "ega", "ega-mono", "cga", "hercules", "mcga"})
    EXPECT_NE(displayAdapterNames().find(listed), std::string_view::npos) << listed;
}

// The modes each adapter can show, which the picture display checks: a VGA
// its own modes, the EGA mode of its kind of display and the CGA mode; an
// EGA its own (a colour EGA also the CGA mode); Hercules its own only.
TEST(DisplayAdapter, ModesEachAdapterShows) {
  using M = GraphicsMode;
  const struct {
    DisplayAdapter adapter;
    std::vector<M> shown;
  } cases[] = {
      {DisplayAdapter::vgaColour, {M::vga, M::vgaMonochrome, M::ega, M::cga}},
      {DisplayAdapter::vgaMonochrome, {M::vga, M::vgaMonochrome, M::egaMonochrome, M::cga}},
      {DisplayAdapter::egaColour, {M::ega, M::cga}},
      {DisplayAdapter::egaMonochrome, {M::egaMonochrome}},
      {DisplayAdapter::hercules, {M::hercules}},
      {DisplayAdapter::cga, {M::cga}},
      {DisplayAdapter::other, {M::cga}},
  };
  for (const auto& c : cases) {
    for (int n = 0; n <= 13; ++n) {
      const M mode = graphicsModeOf(static_cast<std::int16_t>(n));
      const bool expected = std::find(c.shown.begin(), c.shown.end(), mode) != c.shown.end();
      EXPECT_EQ(adapterShowsMode(c.adapter, mode), expected)
          << "adapter " << static_cast<int>(c.adapter) << " mode " << n;
    }
  }
}

}  // namespace
}  // namespace tavo
