#include "exports/RunRecord.hpp"

#include <cstdio>

#include "exports/ExportFile.hpp"
#include "exports/ExportTimes.hpp"
#include "exports/Sha256.hpp"

namespace tavo {

namespace {

std::string jsonString(const std::string& text) {
  std::string quoted = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': quoted += "\\\""; break;
      case '\\': quoted += "\\\\"; break;
      case '\n': quoted += "\\n"; break;
      case '\r': quoted += "\\r"; break;
      case '\t': quoted += "\\t"; break;
      default:
        if (c < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", c);
          quoted += escape;
        } else {
          quoted += static_cast<char>(c);
        }
    }
  }
  return quoted + '"';
}

std::string jsonNumber(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string jsonBool(bool value) { return value ? "true" : "false"; }

std::string fileLine(const RecordedFile& file) {
  const auto digest = fileDigest(file.path);
  std::string line = "{\"role\": " + jsonString(file.role) + ", \"name\": " + jsonString(file.name) + ", \"bytes\": ";
  line += digest ? std::to_string(digest->bytes) : "null";
  line += ", \"sha256\": ";
  line += digest ? jsonString(digest->sha256) : "null";
  return line + "}";
}

std::string fileList(const std::vector<RecordedFile>& files) {
  if (files.empty()) return "[]";
  std::string list = "[\n";
  for (std::size_t k = 0; k < files.size(); ++k) {
    list += "    " + fileLine(files[k]) + (k + 1 < files.size() ? ",\n" : "\n");
  }
  return list + "  ]";
}

std::string timeOrNull(const RunRecord& r, std::optional<double> t) {
  OutputPlan plan;
  plan.julianDate0 = r.julianDate0;
  plan.celestial = r.celestial;
  if (!t || !hasIsoYear(plan, *t)) return "null";
  return jsonString(isoTimeText(plan, *t, 3));
}

}  // namespace

std::optional<std::string> RunTally::openingOutputs(const RunPoint& epoch) {
  if (!eventMode_) {
    ++outputPoints;
    lastOutputTime = epoch.t;
  }
  return std::nullopt;
}

std::optional<std::string> RunTally::outputPoint(const RunPoint& point, bool) {
  ++outputPoints;
  lastOutputTime = point.t;
  return std::nullopt;
}

const char* runEndWord(RunEnd end) {
  switch (end) {
    case RunEnd::finalTime: return "final time";
    case RunEnd::aborted: return "stopped";
    case RunEnd::notStarted: return "not started";
    case RunEnd::reachedGround: return "reached the ground";
    case RunEnd::failed: return "failed";
  }
  return "failed";
}

std::string runRecordJson(const RunRecord& r) {
  std::string j = "{\n";
  auto field = [&j](const char* name, const std::string& value) {
    j += "  \"" + std::string(name) + "\": " + value + ",\n";
  };
  field("program", jsonString("TAVO"));
  field("version", jsonString(r.version));
  field("mission", fileLine(r.mission));
  field("inputs", fileList(r.inputs));
  field("gravity_degree", std::to_string(r.gravityDegree));
  field("gravity_order", std::to_string(r.gravityOrder));
  field("integration_tolerance", jsonNumber(r.tolerance));
  field("mode", jsonString(r.eventMode ? "event" : "fixed-step"));
  if (r.eventMode) {
    field("event_code", std::to_string(r.eventCode));
    field("root_tolerance_s", jsonNumber(r.rootTolerance));
  }
  field(r.eventMode ? "search_step_s" : "print_step_s", jsonNumber(r.stepSeconds));
  field("output_elements", jsonString(r.meanElements ? "mean" : "osculating"));
  field("models", jsonString(r.models));
  j += "  \"forces\": {\"geopotential\": true, \"drag\": " + jsonBool(r.drag);
  if (r.drag) j += ", \"atmosphere\": " + jsonString(r.atmosphereModel == 1 ? "US1976" : "Jacchia1970");
  j += ", \"radiation_pressure\": " + jsonBool(r.radiationPressure) + ", \"sun\": " + jsonBool(r.sunGravity) +
       ", \"moon\": " + jsonBool(r.moonGravity) + "},\n";
  field("start_utc", timeOrNull(r, r.epochTime));
  field("end_utc", timeOrNull(r, r.finalTime));
  field("duration_days", jsonNumber((r.finalTime - r.epochTime) / 86400.0));
  field("end_reason", jsonString(runEndWord(r.end)));
  if (!r.message.empty()) field("message", jsonString(r.message));
  field("last_output_utc", timeOrNull(r, r.lastOutputTime));
  field("output_points", std::to_string(r.outputPoints));
  if (r.eventMode) field("reported_events", std::to_string(r.reportedEvents));
  field("derivative_evaluations", std::to_string(r.derivativeEvaluations));
  field("accepted_steps", std::to_string(r.acceptedSteps));
  field("rejected_steps", std::to_string(r.rejectedSteps));
  char wall[32];
  std::snprintf(wall, sizeof wall, "%.3f", r.wallSeconds);
  field("wall_time_s", wall);
  j += "  \"written\": " + fileList(r.written) + "\n}\n";
  return j;
}

std::optional<std::string> writeRunRecord(const std::string& path, const RunRecord& record) {
  ExportFile file(path, "The run record");
  if (auto error = file.open()) return error;
  if (auto error = file.write(runRecordJson(record))) return error;
  return file.close();
}

}  // namespace tavo
