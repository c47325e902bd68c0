// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/BatchPlots.hpp"

#include "graphics/PictureFile.hpp"
#include "graphics/RunPlot.hpp"
#include "platform/image/PngImage.hpp"

namespace tavo {

// The returned hook keeps this writer and the console by reference, so both must outlive it.
RunPlotHook BatchPlotWriter::hook(Console& console) {
  return [this, &console](const PlotLog& log) {
    // The counter rises before its value is taken, so the first full log gets 1 and the second 2;
    // a shorter log gets 0 and leaves the counter alone.
    const int number = log.plotPointCount == plotLogCapacity ? ++midRunPlots_ : 0;
    drawRunPlot(console, graphics_, plot_, forces_, log, [this, number](Console& shown, GraphicsState& state, std::string&) {
      const std::vector<std::uint8_t> png = encodePng(shown.framebuffer);
      const std::vector<std::uint8_t> picture = pictureFileBytes(shown.framebuffer, state);
      const std::string bytes[] = {std::string(png.begin(), png.end()), std::string(picture.begin(), picture.end()),
                                   parameterFileLine(state)};
      // The bytes above stand in the order of these files, PNG, picture, parameters, since the two
      // are paired by index.
      const std::vector<PlannedFile> files = plotFilesOf(missionName_, number);
      // The PNG alone may fail; the picture pair goes together.
      files_.writeWhole(files[0], bytes[0]);
      if (files_.writeWhole(files[1], bytes[1])) files_.writeWhole(files[2], bytes[2]);
    });
  };
}

}  // namespace tavo
