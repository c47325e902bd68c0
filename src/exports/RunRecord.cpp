// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "exports/RunRecord.hpp"

#include <cmath>
#include <cstdio>

#include "exports/ExportTimes.hpp"
#include "exports/Sha256.hpp"

namespace tavo {

namespace {

// The length of the well-formed UTF-8 sequence at text[k] (RFC 3629: no
// overlong forms, no surrogates, nothing above U+10FFFF); 0 when there is none.
std::size_t utf8SequenceAt(const std::string& text, std::size_t k) {
  // Past the end of the text this gives 0, which lies in no continuation range, so a sequence cut
  // off by the end fails without a bounds check of its own.
  const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
  const unsigned c = byte(k);
  auto follows = [&](std::size_t i, unsigned low = 0x80, unsigned high = 0xBF) {
    return byte(i) >= low && byte(i) <= high;
  };
  if (c >= 0xC2 && c <= 0xDF) return follows(k + 1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    // Below 0xA0 after 0xE0 the form would be overlong (under U+0800); above 0x9F after 0xED the
    // surrogates begin. So the bytes ED A0 80 (U+D800) give 0.
    const unsigned low = c == 0xE0 ? 0xA0 : 0x80, high = c == 0xED ? 0x9F : 0xBF;
    return follows(k + 1, low, high) && follows(k + 2) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    // The same at both ends of the four-byte range: F0 90 starts at U+10000, F4 8F ends at
    // U+10FFFF.
    const unsigned low = c == 0xF0 ? 0x90 : 0x80, high = c == 0xF4 ? 0x8F : 0xBF;
    return follows(k + 1, low, high) && follows(k + 2) && follows(k + 3) ? 4 : 0;
  }
  return 0;
}

// A JSON string. File names are bytes: one that is not UTF-8 is written as
// the surrogate escape \udcXX (as Python's os.fsdecode gives it back), so
// the record stays valid UTF-8 JSON and the bytes can be recovered.
std::string jsonString(const std::string& text) {
  std::string quoted = "\"";
  char escape[8];
  for (std::size_t k = 0; k < text.size(); ++k) {
    const unsigned char c = static_cast<unsigned char>(text[k]);
    // Each continue goes on with the for loop, so the code below sees only bytes that have no
    // short escape.
    switch (c) {
      case '"': quoted += "\\\""; continue;
      case '\\': quoted += "\\\\"; continue;
      case '\n': quoted += "\\n"; continue;
      case '\r': quoted += "\\r"; continue;
      case '\t': quoted += "\\t"; continue;
      default: break;
    }
    if (c < 0x20) {
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      quoted += escape;
    } else if (c < 0x80) {
      quoted += static_cast<char>(c);
    } else if (const std::size_t n = utf8SequenceAt(text, k); n > 0) {
      quoted.append(text, k, n);
      // The loop's own ++k takes the last byte: for a three-byte sequence k moves on by 2 here and
      // by 1 there.
      k += n - 1;
    } else {
      std::snprintf(escape, sizeof escape, "\\udc%02x", c);
      quoted += escape;
    }
  }
  return quoted + '"';
}

std::string jsonNumber(double value) {
  // JSON has no form for NaN or infinity.
  if (!std::isfinite(value)) return "null";
  char text[40];
  // 17 significant digits are enough to read the same double back; 0.1 is written as
  // 0.10000000000000001.
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string jsonBool(bool value) { return value ? "true" : "false"; }

std::string fileLine(const RecordedFile& file) {
  // The file is read at this moment, so an output must be closed or flushed before the record is
  // built, or its size and digest would be those of an unfinished file.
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
    // JSON allows no comma after the last entry, so that one gets the line end alone.
    list += "    " + fileLine(files[k]) + (k + 1 < files.size() ? ",\n" : "\n");
  }
  return list + "  ]";
}

std::string stringList(const std::vector<std::string>& texts) {
  std::string list = "[";
  for (std::size_t k = 0; k < texts.size(); ++k) list += (k > 0 ? ", " : "") + jsonString(texts[k]);
  return list + "]";
}

std::string timeOrNull(double julianDate0, std::optional<double> t) {
  // Both a time that is not set and one that runUtcText gives no text for end as null.
  const auto text = t ? runUtcText(julianDate0, *t, 3) : std::nullopt;
  return text ? jsonString(*text) : "null";
}

}  // namespace

// In event mode the epoch is no output row, so the count stays 0 and lastOutputTime empty until
// the first outputPoint.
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
  // There is no default case; a value without one leaves the switch and counts as "failed".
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
  // The value must be JSON text already: a string has to pass through jsonString first, or it
  // would stand there without quotes.
  auto field = [&j](const char* name, const std::string& value) {
    j += "  \"" + std::string(name) + "\": " + value + ",\n";
  };
  // Keys that apply to one mode only are null in the other.
  auto inMode = [&r](bool eventKey, const std::string& value) -> std::string {
    return eventKey == r.eventMode ? value : "null";
  };
  field("schema", std::to_string(runRecordSchema));
  field("program", jsonString("TAVO"));
  field("version", jsonString(r.version));
  field("mission", fileLine(r.mission));
  field("inputs", fileList(r.inputs));
  field("gravity_degree", std::to_string(r.geopotential ? r.gravityDegree : 0));
  field("gravity_order", std::to_string(r.geopotential ? r.gravityOrder : 0));
  field("integration_tolerance", jsonNumber(r.tolerance));
  field("mode", jsonString(r.eventMode ? "event" : "fixed-step"));
  field("event_code", inMode(true, std::to_string(r.eventCode)));
  field("root_tolerance_s", inMode(true, jsonNumber(r.rootTolerance)));
  // stepSeconds serves two keys: a step of 60 in event mode gives null here and 60 for
  // search_step_s.
  field("print_step_s", inMode(false, jsonNumber(r.stepSeconds)));
  field("search_step_s", inMode(true, jsonNumber(r.stepSeconds)));
  field("output_elements", jsonString(r.meanElements ? "mean" : "osculating"));
  field("models", jsonString(r.models));
  j += "  \"forces\": {\"geopotential\": " + jsonBool(r.geopotential) + ", \"drag\": " + jsonBool(r.drag) +
       ", \"atmosphere\": " + (r.drag ? jsonString(r.atmosphere) : "null") +
       ", \"radiation_pressure\": " + jsonBool(r.radiationPressure) + ", \"sun\": " + jsonBool(r.sunGravity) +
       ", \"moon\": " + jsonBool(r.moonGravity) + "},\n";
  field("warnings", stringList(r.warnings));
  field("start_utc", timeOrNull(r.julianDate0, r.epochTime));
  field("end_utc", timeOrNull(r.julianDate0, r.finalTime));
  field("duration_days", jsonNumber((r.finalTime - r.epochTime) / 86400.0));
  field("end_reason", jsonString(runEndWord(r.end)));
  // An empty message means there is none, and is written as null, not as an empty string.
  field("message", r.message.empty() ? "null" : jsonString(r.message));
  field("last_output_utc", timeOrNull(r.julianDate0, r.lastOutputTime));
  field("output_points", std::to_string(r.outputPoints));
  field("reported_events", inMode(true, std::to_string(r.reportedEvents)));
  field("derivative_evaluations", std::to_string(r.derivativeEvaluations));
  field("accepted_steps", std::to_string(r.acceptedSteps));
  field("rejected_steps", std::to_string(r.rejectedSteps));
  char wall[32];
  std::snprintf(wall, sizeof wall, "%.3f", r.wallSeconds);
  field("wall_time_s", wall);
  // This key must stay the last and is written without field(), whose comma before the closing
  // brace would make the JSON invalid.
  j += "  \"written\": " + fileList(r.written) + "\n}\n";
  return j;
}

}  // namespace tavo
