#include "exports/EventSummary.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "astro/Calendar.hpp"
#include "dynamics/Integrator.hpp"
#include "events/ShadowGeometry.hpp"
#include "events/SiteGeometry.hpp"
#include "exports/ExportTimes.hpp"

namespace tavo {

const char* const eventSummaryHeader =
    "event,start_utc,start_days,end_utc,end_days,duration_s,peak_elevation_deg,peak_utc,peak_range_km,"
    "umbra_start_utc,umbra_end_utc,umbra_duration_s,note";

namespace {

constexpr double degreesPerRadian = 57.29577951308238;
constexpr int timeDecimals = 3;  // ms in the ISO texts; the days columns carry the full time

// The UTC text of a time of the run (inside its span, which openingOutputs
// found to have UTC).
std::string utcText(double julianDate0, double t) { return runUtcText(julianDate0, t, timeDecimals).value_or(""); }

enum class Pairing {
  interval,  // a start event, then an end event
  cycle,     // every crossing ends one row and starts the next
  none,      // a code without an event function: nothing is ever found
};

struct CodeSummary {
  const char* name;
  Pairing pairing;
  bool startsFalling;  // interval codes: the start is the crossing where g falls
};

CodeSummary summaryOf(EventCode code) {
  switch (code) {
    case EventCode::trueAnomaly: return {"true anomaly passes threshold", Pairing::cycle, false};
    // g = threshold - value: the value rises through the threshold as g falls.
    case EventCode::geodeticAltitude: return {"altitude above threshold", Pairing::interval, true};
    case EventCode::declination: return {"declination above threshold", Pairing::interval, true};
    case EventCode::flightPathAngle: return {"flight-path angle above threshold", Pairing::interval, true};
    case EventCode::argumentOfLatitude: return {"argument of latitude passes threshold", Pairing::cycle, false};
    case EventCode::eastLongitude: return {"east longitude passes threshold", Pairing::cycle, false};
    // g = value - threshold.
    case EventCode::geodeticLatitude: return {"latitude above threshold", Pairing::interval, false};
    case EventCode::ascendingNode: return {"ascending node to ascending node", Pairing::cycle, false};
    case EventCode::descendingNode: return {"descending node to descending node", Pairing::cycle, false};
    case EventCode::speed: return {"speed above threshold", Pairing::interval, false};
    // The shadow event value is negative inside the penumbra: entrance as it falls.
    case EventCode::earthShadow: return {"Earth shadow", Pairing::interval, true};
    case EventCode::moonShadow: return {"Moon shadow", Pairing::interval, true};
    // Rise as the elevation grows; the limb codes rise as their value grows.
    case EventCode::siteElevation: return {"ground-site pass", Pairing::interval, false};
    case EventCode::moonLimb: return {"Moon above the limb", Pairing::interval, false};
    case EventCode::sunLimb: return {"Sun above the limb", Pairing::interval, false};
  }
  return {"no event", Pairing::none, false};
}

std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string number(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The orbit integrated again from one state: the state at any later time,
// each from the same start so that it is a smooth function of the time.
class OrbitFrom {
 public:
  OrbitFrom(ForceModel forces, const IntegratorSettings& settings, double t0, const StateVector& x0)
      : forces_(std::move(forces)), settings_(settings), t0_(t0), x0_(x0) {}
  StateVector at(double t) {
    StateVector x = x0_;
    double s = t0_;
    integrate(forces_, settings_, IntegratorHooks{}, s, t, x);
    return x;
  }

 private:
  ForceModel forces_;
  IntegratorSettings settings_;
  double t0_;
  StateVector x0_;
};

constexpr int searchIterations = 200;  // a safety bound; the tolerance ends the searches first

// The time of the least value of f on [a, b] (golden-section search), f
// taken to have a single minimum there.
double minimumOf(const std::function<double(double)>& f, double a, double b, double tolerance) {
  const double ratio = 0.5 * (std::sqrt(5.0) - 1.0);
  double c = b - ratio * (b - a), d = a + ratio * (b - a);
  double fc = f(c), fd = f(d);
  for (int k = 0; k < searchIterations && b - a > tolerance; ++k) {
    if (fc < fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - ratio * (b - a);
      fc = f(c);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + ratio * (b - a);
      fd = f(d);
    }
  }
  return 0.5 * (a + b);
}

// A zero of f between a and b, where f changes sign (bisection).
double zeroOf(const std::function<double(double)>& f, double a, double b, double tolerance) {
  double fa = f(a);
  for (int k = 0; k < searchIterations && std::fabs(b - a) > tolerance; ++k) {
    const double m = 0.5 * (a + b);
    const double fm = f(m);
    if ((fm < 0.0) == (fa < 0.0)) {
      a = m;
      fa = fm;
    } else {
      b = m;
    }
  }
  return 0.5 * (a + b);
}

}  // namespace

EventSummaryExport::EventSummaryExport(std::string path, const RunModels& models)
    : file_(std::move(path), "The event summary file"), models_(models) {}

std::optional<std::string> EventSummaryExport::openingOutputs(const RunPoint&) {
  const OutputPlan& plan = models_.output;
  if (!runUtcText(plan.julianDate0, plan.epochTime, timeDecimals) ||
      !runUtcText(plan.julianDate0, plan.finalTime, timeDecimals)) {
    failure_ = "The event summary file \"" + file_.path() +
               "\" needs UTC dates, from 1960 to the year 9999, and this run leaves them.";
    return failure_;
  }
  if (auto error = file_.open()) return failure_ = *error;
  opened_ = true;
  if (auto error = file_.write(std::string(eventSummaryHeader) + "\n")) return failure_ = *error;
  return std::nullopt;
}

std::optional<std::string> EventSummaryExport::outputPoint(const RunPoint& point, bool) {
  if (models_.events.eventMode) last_ = Event{point.t, point.state, point.osculating, point.forces};
  return std::nullopt;
}

void EventSummaryExport::eventFound(double tEvent, const std::string&, bool falling) {
  if (!last_ || last_->t != tEvent) return;
  const CodeSummary summary = summaryOf(models_.events.code);
  Event event = std::move(*last_);
  last_.reset();
  const bool first = !anyEvent_;
  anyEvent_ = true;
  if (summary.pairing == Pairing::cycle) {
    if (open_) writeRow(&*open_, &event, "");
    open_ = std::move(event);
    return;
  }
  if (summary.pairing != Pairing::interval) return;
  if (falling == summary.startsFalling) {
    if (open_) writeRow(&*open_, nullptr, "its end was not reported");
    open_ = std::move(event);
  } else if (open_) {
    writeRow(&*open_, &event, "");
    open_.reset();
  } else {
    writeRow(nullptr, &event, first ? "began before the run" : "its start was not reported");
  }
}

void EventSummaryExport::runEnded(RunEnd end, const std::string&) {
  if (!opened_) return;
  if (open_) {
    const bool cycle = summaryOf(models_.events.code).pairing == Pairing::cycle;
    const char* note = end == RunEnd::finalTime ? (cycle ? "the next crossing lies beyond the run"
                                                         : "still going on at the end of the run")
                       : end == RunEnd::failed ? "the run failed before its end"
                                               : "the run was stopped before its end";
    writeRow(&*open_, nullptr, note);
    open_.reset();
  }
  if (auto error = file_.close(); error && failure_.empty()) failure_ = *error;
}

std::string EventSummaryExport::refinedColumns(const Event& start, const Event& end) const {
  // peak_elevation_deg,peak_utc,peak_range_km,umbra_start_utc,umbra_end_utc,umbra_duration_s
  const EventCode code = models_.events.code;
  const double tolerance = std::max(models_.events.rootTolerance, 1e-4);
  const EarthModel& earth = models_.forces.earth;
  const double jd0 = models_.output.julianDate0;
  OrbitFrom orbit(start.forces, models_.integrator, start.t, start.state);
  if (code == EventCode::siteElevation) {
    SiteGeometry site;
    auto minusElevation = [&](double t) {
      siteGeometry(t, orbit.at(t), earth, models_.site, site);
      return -site.elevation;
    };
    const double tPeak = minimumOf(minusElevation, start.t, end.t, tolerance);
    const double elevation = -minusElevation(tPeak);
    return number("%.6f", elevation * degreesPerRadian) + "," + utcText(jd0, tPeak) + "," +
           number("%.3f", site.range) + ",,,";
  }
  if (code == EventCode::earthShadow || code == EventCode::moonShadow) {
    // Negative inside the umbra: the spacecraft's angle from the shadow's
    // axis less the umbra's half-width.
    ShadowGeometry shadow;
    auto umbra = [&](double t) {
      const double penumbraValue = shadowGeometry(t, orbit.at(t), start.elements, code, earth, shadow);
      return penumbraValue + shadow.penumbraAngle - shadow.umbraAngle;
    };
    const double tDeepest = minimumOf(umbra, start.t, end.t, tolerance);
    if (!(umbra(tDeepest) < 0.0)) return ",,,,,";
    const double entrance = zeroOf(umbra, start.t, tDeepest, tolerance);
    const double exit = zeroOf(umbra, tDeepest, end.t, tolerance);
    return ",,," + utcText(jd0, entrance) + "," + utcText(jd0, exit) + "," +
           number("%.3f", exit - entrance);
  }
  return ",,,,,";
}

void EventSummaryExport::writeRow(const Event* start, const Event* end, const std::string& note) {
  if (!failure_.empty()) return;
  const OutputPlan& plan = models_.output;
  const EventCode code = models_.events.code;
  auto times = [&](const Event* e) {
    if (!e) return std::string(",");
    return utcText(plan.julianDate0, e->t) + "," +
           number("%.9f", daysSinceEpoch(e->t, plan.epochTime));
  };
  std::string row = csvField(summaryOf(code).name) + "," + times(start) + "," + times(end) + ",";
  std::string refined = ",,,,,";
  if (start && end) {
    row += number("%.3f", end->t - start->t);
    refined = refinedColumns(*start, *end);
  }
  std::string finalNote = note;
  const bool shadow = code == EventCode::earthShadow || code == EventCode::moonShadow;
  if (shadow && start && end && refined == ",,,,,") finalNote = "penumbra only";
  row += "," + refined + "," + csvField(finalNote) + "\n";
  if (auto error = file_.write(row)) {
    failure_ = *error;
    return;
  }
  ++rows_;
}

}  // namespace tavo
