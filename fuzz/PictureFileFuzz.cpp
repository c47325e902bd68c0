// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
// Fuzz target: showing a picture file and its parameter file (menu action 1),
// on a headless screen with a display adapter chosen by the input.
//
// Input: one byte choosing the adapter, two bytes (little-endian) giving the
// length of the parameter file's text, that text, then the picture file's
// bytes. A length of FFFFh means no parameter file.
//
// Promises checked: whatever the files hold, the picture is shown and the
// session reached (its keys are all read), the screen is in a graphics mode
// the adapter shows, and the axis values in the graphics state are finite.

#include <cmath>
#include <filesystem>
#include <string>

#include "FuzzScratch.hpp"
#include "console/PrinterConfig.hpp"
#include "graphics/DisplayAdapter.hpp"
#include "graphics/PictureDisplay.hpp"
#include "platform/Console.hpp"

namespace {

constexpr tavo::DisplayAdapter adapters[] = {
    tavo::DisplayAdapter::vgaColour, tavo::DisplayAdapter::vgaMonochrome, tavo::DisplayAdapter::egaColour,
    tavo::DisplayAdapter::egaMonochrome, tavo::DisplayAdapter::cga, tavo::DisplayAdapter::hercules,
    tavo::DisplayAdapter::other};
constexpr std::size_t noParameterFile = 0xFFFF;

// The files are named by their full path, so that the current folder (where
// libFuzzer reads its corpus) stays as it is.
struct Setup {
  tavo::testing::ScratchFolder folder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavo;
  static const Setup setup;
  if (size < 3) return 0;
  const DisplayAdapter adapter = adapters[data[0] % std::size(adapters)];
  const std::size_t parLength = data[1] | (data[2] << 8);
  const std::string_view rest = fuzz::asText(data + 3, size - 3);
  std::filesystem::remove(setup.folder.path() / "FUZZ.PAR");
  std::string_view picture = rest;
  if (parLength != noParameterFile) {
    const std::string_view par = rest.substr(0, parLength);
    setup.folder.write("FUZZ.PAR", par);
    picture = rest.substr(par.size());
  }
  setup.folder.write("FUZZ.PIC", picture);

  // Keys for up to three notices, then Esc in the session.
  HeadlessConsole hc("   \x1b");
  hc.console.adapter = adapter;
  GraphicsState graphics;
  const PrinterConfig printer;
  GraphicsSessionContext session{hc.console, graphics, printer};
  showPicture(session, (setup.folder.path() / "FUZZ.PIC").string());
  fuzz::require(hc.keys.remaining() == 0, "the session was reached and ended with Esc");
  fuzz::require(adapterShowsMode(adapter, hc.console.framebuffer.mode) ||
                    hc.console.framebuffer.mode == graphicsModeForAdapter(adapter),
                "the screen is in a mode of the adapter");
  fuzz::require(std::isfinite(graphics.xMin) && std::isfinite(graphics.xMax) && std::isfinite(graphics.yMin) &&
                    std::isfinite(graphics.yMax),
                "the axis values are finite");
  return 0;
}
