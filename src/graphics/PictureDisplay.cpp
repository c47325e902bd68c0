// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "graphics/PictureDisplay.hpp"

#include <filesystem>
#include <optional>
#include <vector>

#include "console/FileSelection.hpp"
#include "graphics/DisplayAdapter.hpp"
#include "graphics/GraphicsScreen.hpp"
#include "graphics/GraphicsText.hpp"
#include "graphics/PictureFile.hpp"
#include "dosfiles/DosFiles.hpp"

namespace tavo {

namespace {

// The parameter values when they are sound for this adapter, else the notice.
std::optional<std::string> parameterFault(const PictureParameters& p, DisplayAdapter adapter,
                                          const std::string& file) {
  // The mode is checked first because the cell size test below reads its entry. Only the first
  // fault found is reported.
  const auto mode = graphicsModeInfo(p.screenMode);
  if (!mode || !adapterShowsMode(adapter, p.screenMode))
    return file + " names graphics mode " + std::to_string(graphicsModeNumber(p.screenMode)) + ", which this display cannot show";
  if (p.charHeight != mode->charHeight || p.charWidth != mode->charWidth)
    return file + " gives a text cell of " + std::to_string(p.charWidth) + " x " + std::to_string(p.charHeight) +
           ", not that of mode " + std::to_string(graphicsModeNumber(p.screenMode));
  return std::nullopt;
}

// The image bytes to copy into display memory, and what was wrong with them.
std::vector<std::uint8_t> soundImage(const std::string& name, std::size_t displayBytes,
                                     std::vector<std::string>& notices) {
  // A name that matches no file and a file that cannot be read end in the same notice.
  const auto path = findDosFile(name);
  const std::optional<PictureFileContents> picture = path ? readPictureFile(*path) : std::nullopt;
  if (!picture) {
    notices.push_back(name + " cannot be read");
    return {};
  }
  std::vector<std::uint8_t> image = picture->image;
  // No image bytes and no declared length mean that the header itself is incomplete. A file that
  // declares a length but holds no bytes gets the notice further down instead.
  if (picture->truncated && image.empty() && picture->declaredLength == 0) {
    notices.push_back(name + " is too short to be a picture");
    return {};
  }
  // If 20000 bytes meet a screen of 16000, the first 16000 are kept. With a displayBytes of 0 the
  // result is empty and nothing is loaded.
  if (image.size() > displayBytes) {
    notices.push_back(name + ": " + std::to_string(picture->declaredLength) + " picture bytes, more than the " +
                      std::to_string(displayBytes) + " of this screen; shown cut");
    image.resize(displayBytes);
  }
  // Counts the bytes read from the file, not the cut copy, so one picture can get both notices.
  if (picture->truncated)
    notices.push_back(name + " ends after " + std::to_string(picture->image.size()) + " of its " +
                      std::to_string(picture->declaredLength) + " picture bytes");
  return image;
}

}  // namespace

std::string parameterFileName(const std::string& pictureName) {
  std::filesystem::path p(trimFileName(pictureName));
  // Only the file name is searched for a dot, so one in a directory name does not count as an
  // extension.
  if (p.filename().string().find('.') != std::string::npos) p.replace_extension(".PAR");
  else p += ".PAR";
  return p.string();
}

void showPicture(GraphicsSessionContext& s, const std::string& pictureName) {
  Console& console = s.console;
  GraphicsState& g = s.graphics;
  if (g.graphicsOpen != -1 || console.screen.graphicsMode == GraphicsMode::none || console.framebuffer.mode == GraphicsMode::none)
    openGraphics(console, g);
  const std::string name = trimFileName(pictureName);
  std::vector<std::string> notices;

  const std::string parFile = parameterFileName(name);
  if (fileExists(parFile)) {
    const auto path = findDosFile(parFile);
    const std::optional<PictureParameters> p = path ? readPictureParameters(*path) : std::nullopt;
    // The values are taken all or none: both checks come before the first assignment, so a faulty
    // file leaves the state of the last plot whole.
    if (!p) {
      notices.push_back(parFile + " does not hold seven plot values; values ignored");
    } else if (auto fault = parameterFault(*p, console.adapter, parFile)) {
      notices.push_back(*fault + "; values ignored");
    } else {
      // These change only the state; the framebuffer stays in the mode it was opened in.
      g.xMin = p->xMin;
      g.xMax = p->xMax;
      g.yMin = p->yMin;
      g.yMax = p->yMax;
      g.charHeight = p->charHeight;
      g.charWidth = p->charWidth;
      g.screenMode = p->screenMode;
    }
  }

  // The size limit comes from the framebuffer's own mode, not from g.screenMode, which the
  // parameter file may just have changed.
  const auto open = graphicsModeInfo(console.framebuffer.mode);
  const std::vector<std::uint8_t> image = soundImage(name, open ? static_cast<std::size_t>(open->displayBytes) : 0, notices);
  if (!image.empty()) loadDisplayMemoryImage(console.framebuffer, image);

  // Notices wait until the image is loaded, which would otherwise overwrite them; each leaves the
  // last row blank.
  for (const std::string& notice : notices) showGraphicsNotice(console, g, notice);

  // The session changes this name on a save, so it works on a copy and the caller's name stays as
  // it was.
  std::string defaultName = name;
  graphicsSession(s, defaultName);
}

}  // namespace tavo
