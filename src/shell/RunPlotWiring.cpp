#include "shell/RunPlotWiring.hpp"

#include <filesystem>
#include <string_view>

#include "console/KeyInput.hpp"
#include "graphics/GraphicsScreen.hpp"
#include "graphics/GraphicsSession.hpp"
#include "graphics/PictureFile.hpp"
#include "mission/MissionSetup.hpp"
#include "platform/image/PngImage.hpp"
#include "shell/FileIdentity.hpp"

namespace tavo {

void waitForEscapeOnPlot(Console& console, GraphicsState& state, std::string& /*pictureName*/) {
  constexpr std::string_view hint = "[Esc] = quit";
  writeGraphicsText(console, state, state.textRows, 40 - static_cast<int>(hint.size()) / 2, hint);
  while (readKeyCode(console) != keyEsc) {
  }
}

RunPlotSession programGraphicsSession(ProgramContext& context) {
  return [&context](Console& console, GraphicsState& graphics, std::string& pictureName) {
    GraphicsSessionContext session{console, graphics, context.printerConfig};
    graphicsSession(session, pictureName);
  };
}

RunPlotHook interactiveRunPlot(ProgramContext& context) {
  return interactiveRunPlot(context, programGraphicsSession(context));
}

RunPlotHook interactiveRunPlot(ProgramContext& context, RunPlotSession session) {
  return [&context, session = std::move(session)](const PlotLog& log) {
    drawRunPlot(context.console, context.graphics, plotPlanOf(context.settings),
                forceModelsOf(context.settings, context.gravity.j2), log, session);
  };
}

BatchPlotFiles batchPlotFiles(const std::string& missionName, int plotNumber) {
  std::string stem = std::filesystem::path(missionName).stem().string();
  if (plotNumber > 0) stem += "_" + std::to_string(plotNumber);
  return {stem + ".PNG", stem + ".PIC", stem + ".PAR"};
}

BatchPlotPlan planBatchPlots(const std::vector<BatchPlotMission>& missions) {
  BatchPlotPlan plan;
  for (const char* shared : {atmosphereTableFileName, printerConfigFileName}) plan.runFiles.insert(fileIdentity(shared));
  for (const BatchPlotMission& m : missions) {
    plan.runFiles.insert(fileIdentity(m.name));
    if (!m.settings->gravityFileName.empty()) plan.runFiles.insert(fileIdentity(m.settings->gravityFileName));
    for (const OutputFile& table : m.settings->outputFiles) {
      if (table.enabled) plan.runFiles.insert(fileIdentity(table.fileName));
    }
  }
  for (std::size_t i = 0; i < missions.size(); ++i) {
    const BatchPlotMission& m = missions[i];
    if (!m.settings->plotsEnabled) continue;
    const BatchPlotFiles files = batchPlotFiles(m.name, 0);
    for (const std::string* file : {&files.png, &files.picture, &files.parameters}) {
      const std::string identity = fileIdentity(*file);
      if (plan.runFiles.count(identity) != 0) {
        plan.collisions.push_back("tavo run: the plot of " + m.name + " would be written to " + *file +
                                  ", a file the batch reads or writes; nothing was run");
        continue;
      }
      const auto [owner, inserted] = plan.plotOwner.emplace(identity, i);
      if (!inserted && owner->second != i) {
        plan.collisions.push_back("tavo run: " + missions[owner->second].name + " and " + m.name +
                                  " would both write the plot file " + *file + "; nothing was run");
      }
    }
  }
  return plan;
}

RunPlotHook BatchPlotWriter::hook(ProgramContext& context) {
  return [this, &context](const PlotLog& log) {
    const int number = log.plotPointCount == plotLogCapacity ? ++midRunPlots_ : 0;
    const BatchPlotFiles files = batchPlotFiles(missionName_, number);
    drawRunPlot(context.console, context.graphics, plotPlanOf(context.settings),
                forceModelsOf(context.settings, context.gravity.j2), log,
                [this, &files](Console& console, GraphicsState& state, std::string&) {
                  writeFiles(console, state, files);
                });
  };
}

bool BatchPlotWriter::mayWrite(const std::string& file) {
  const std::string identity = fileIdentity(file);
  const auto owner = plan_.plotOwner.find(identity);
  if (plan_.runFiles.count(identity) == 0 && (owner == plan_.plotOwner.end() || owner->second == missionIndex_)) {
    return true;
  }
  failures_.push_back(file + " is a file the batch reads or writes; this plot was not written to it");
  return false;
}

void BatchPlotWriter::writeFiles(Console& console, GraphicsState& state, const BatchPlotFiles& files) {
  if (mayWrite(files.png)) {
    if (auto error = writePng(console.framebuffer, files.png)) {
      failures_.push_back(*error);
    } else {
      written_.push_back(files.png);
    }
  }
  if (mayWrite(files.picture) && mayWrite(files.parameters)) {
    if (auto error = writePicturePair(console.framebuffer, state, files.picture, files.parameters)) {
      failures_.push_back(*error);
    } else {
      written_.push_back(files.picture);
      written_.push_back(files.parameters);
    }
  }
}

}  // namespace tavo
