// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "exports/OemReader.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "astro/Calendar.hpp"

namespace tavo {

namespace {

// Reads orbit ephemeris messages into segments of timed states and answers questions about them:
// the state, the segment, the useable span and the frame at an instant. readOemFile and
// readOemText both cut their input into numbered lines with splitLines and give these to a Parser,
// which returns either a whole ephemeris or the first error with its line. Every epoch is
// converted to TAI on reading, whatever time system the segment names, and the states count
// seconds from the first epoch of their segment. The query functions rely on what the Parser has
// checked: at least one state in each segment, in strictly increasing time.
constexpr std::size_t longestLine = 65536;
// GPS time runs behind TAI by this constant; it is added going from TAI to GPS and subtracted
// coming back.
constexpr double gpsMinusTaiSeconds = -19.0;
// s: a last state this far before STOP_TIME means the file was cut short
// (the epochs are written to the microsecond or coarser).
constexpr double spanSlack = 1e-3;

// Strips spaces and tabs only, so a carriage return has to be taken off before. A text of blanks
// alone gives an empty one.
std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Runs of blanks count as one separator, so no field is empty.
std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string f; in >> f;) fields.push_back(f);
  return fields;
}

// Reads exactly the given number of digits, with no sign or blank allowed. A text that is too
// short gives false, so callers may ask before they have checked the length. After a false, value
// may hold a part of the number.
bool wholeNumber(const std::string& text, std::size_t from, std::size_t digits, int& value) {
  if (from + digits > text.size()) return false;
  value = 0;
  for (std::size_t k = from; k < from + digits; ++k) {
    if (text[k] < '0' || text[k] > '9') return false;
    value = value * 10 + (text[k] - '0');
  }
  return true;
}

std::optional<double> finiteNumber(const std::string& text) {
  double value = 0.0;
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') ++first;  // from_chars takes no plus sign
  const auto [end, error] = std::from_chars(first, last, value);
  // The whole text must be the number: "1.5x" stops before its end and is refused. A value out of
  // range sets the error, and from_chars accepts "inf" and "nan", which isfinite turns away.
  if (error != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The calendar fields of "YYYY-MM-DDThh:mm:ss[.f]" or "YYYY-DDDThh:mm:ss[.f]" (a Z after it taken off).
std::optional<UtcDateTime> calendarOf(std::string text) {
  UtcDateTime c;
  // 17 characters is the length of the day-of-year form without a fraction, the shorter of the
  // two, so the fixed indices up to 10 below are inside the text.
  if (text.size() < 17 || !wholeNumber(text, 0, 4, c.year) || text[4] != '-') return std::nullopt;
  std::size_t clock = 0;
  // The eighth character tells the forms apart: the second hyphen of a month and day, or the last
  // digit of a day of the year.
  if (text[7] == '-') {
    if (!wholeNumber(text, 5, 2, c.month) || !wholeNumber(text, 8, 2, c.day) || text[10] != 'T') return std::nullopt;
    clock = 11;
  } else {
    int dayOfYear = 0;
    if (!wholeNumber(text, 5, 3, dayOfYear) || text[8] != 'T' || dayOfYear < 1 || dayOfYear > 366) return std::nullopt;
    // Day 1 is 1 January itself, hence the - 1: day 60 is 1 March in 2023 and 29 February in 2024.
    const CalendarDate date = calendarDate(julianDate(1, 1, static_cast<std::int16_t>(c.year), 0.0) + dayOfYear - 1);
    if (date.year != c.year) return std::nullopt;  // day 366 of a common year
    c.month = date.month;
    c.day = date.day;
    clock = 9;
  }
  // The length is tested before the colons are looked up; the month form needs 19 characters,
  // which the first test has not made sure of.
  if (!wholeNumber(text, clock, 2, c.hour) || text.size() < clock + 8 || text[clock + 2] != ':' ||
      !wholeNumber(text, clock + 3, 2, c.minute) || text[clock + 5] != ':') {
    return std::nullopt;
  }
  const std::string seconds = text.substr(clock + 6);
  // Two digits, then nothing or a point with something after it: "05" and "05.5" pass, "5.0" and
  // "05." do not.
  if (seconds.size() < 2 || seconds[0] < '0' || seconds[0] > '9' || seconds[1] < '0' || seconds[1] > '9' ||
      (seconds.size() > 2 && (seconds[2] != '.' || seconds.size() == 3))) {
    return std::nullopt;
  }
  const auto value = finiteNumber(seconds);
  // Only hour and minute are held to their range here. Month, day and a second of 60 or more go on
  // to the calendar conversions that oemInstant calls.
  if (!value || c.hour > 23 || c.minute > 59) return std::nullopt;
  c.second = *value;
  return c;
}

// Compares with the names oemTimeSystemName gives, so reading and writing share one spelling. Case
// counts: "utc" is not found.
std::optional<OemTimeSystem> timeSystemNamed(const std::string& name) {
  for (OemTimeSystem s : {OemTimeSystem::utc, OemTimeSystem::tai, OemTimeSystem::tt, OemTimeSystem::gps}) {
    if (name == oemTimeSystemName(s)) return s;
  }
  return std::nullopt;
}

// One line of the file with its number.
struct Line {
  int number = 0;
  std::string text;  // trimmed
  bool ended = true;  // it had its line end
};

// Walks the lines once with an index k that read() owns and passes by reference. header() leaves k
// on the first META_START, metadata() moves it past META_STOP, and states() leaves it on the next
// META_START or at the end. A step that fails has already stored its error, so its caller only has
// to return.
class Parser {
 public:
  Parser(std::vector<Line> lines, std::string fileName) : lines_(std::move(lines)), fileName_(std::move(fileName)) {}

  OemReadResult read() {
    OemEphemeris e;
    e.fileName = fileName_;
    std::size_t k = 0;
    if (!header(k, e)) return failed();
    while (k < lines_.size()) {
      if (skippable(lines_[k].text)) {
        ++k;
        continue;
      }
      if (lines_[k].text != "META_START") {
        return refuse(lines_[k].number, "expected META_START, a new segment, found " + quotedForMessage(lines_[k].text));
      }
      OemSegment segment;
      // The order matters: states() needs the time system and the START_TIME and STOP_TIME that
      // metadata() puts into the segment.
      if (!metadata(k, segment) || !states(k, segment)) return failed();
      e.segments.push_back(std::move(segment));
    }
    if (e.segments.empty()) return refuse(lastLine(), "the file ends before its first META_START: it has no states");
    OemReadResult result;
    result.ephemeris = std::move(e);
    return result;
  }

 private:
  // A comment is known by its prefix, so COMMENT with no text after it is skipped too.
  static bool skippable(const std::string& text) { return text.empty() || text.rfind("COMMENT", 0) == 0; }
  // 0 stands for the file as a whole when it has no lines.
  int lastLine() const { return lines_.empty() ? 0 : lines_.back().number; }

  OemReadResult refuse(int line, const std::string& problem) {
    // The first problem stays; a later one, often a consequence of it, does not replace it.
    if (!error_) error_ = InputError{fileName_, line, problem};
    return failed();
  }
  OemReadResult failed() {
    OemReadResult r;
    r.error = error_;
    return r;
  }
  // Returns false in every case, so that a checking method can report and leave in one statement.
  bool fail(int line, const std::string& problem) {
    refuse(line, problem);
    return false;
  }

  // "KEY = value" into key and value; false (with the refusal) for another line.
  bool keyValue(const Line& line, std::string& key, std::string& value) {
    // Splits at the first equals sign, so a value may hold more of them: "OBJECT_NAME = A=B" gives
    // the value "A=B".
    const auto equals = line.text.find('=');
    if (equals == std::string::npos) return fail(line.number, "expected KEYWORD = value, found " + quotedForMessage(line.text));
    key = trimmed(line.text.substr(0, equals));
    value = trimmed(line.text.substr(equals + 1));
    if (key.empty() || value.empty()) return fail(line.number, "expected KEYWORD = value, found " + quotedForMessage(line.text));
    return true;
  }

  bool header(std::size_t& k, OemEphemeris& e) {
    std::map<std::string, std::string> values;
    bool first = true;
    for (; k < lines_.size(); ++k) {
      const Line& line = lines_[k];
      if (skippable(line.text)) continue;
      // Tested on the raw line before it is split, so that a file of quite another kind is told
      // what it should begin with and not that a KEYWORD = value is missing.
      if (first && line.text.rfind("CCSDS_OEM_VERS", 0) != 0) {
        return fail(line.number, "expected CCSDS_OEM_VERS first, as an orbit ephemeris message begins, found " +
                                     quotedForMessage(line.text));
      }
      // k stays on META_START, because metadata() takes its line number from there.
      if (line.text == "META_START") break;
      std::string key, value;
      if (!keyValue(line, key, value)) return false;
      // The prefix test above lets a longer keyword through, such as CCSDS_OEM_VERSION; this one
      // compares the whole key.
      if (first && key != "CCSDS_OEM_VERS") {
        return fail(line.number, "expected CCSDS_OEM_VERS first, as an orbit ephemeris message begins, found " +
                                     quotedForMessage(line.text));
      }
      first = false;
      // emplace leaves an existing entry alone and reports it, which is how a repeated keyword is
      // noticed.
      if (!values.emplace(key, value).second) return fail(line.number, key + " is given twice");
      if (key == "CCSDS_OEM_VERS" && value != "1.0" && value != "2.0" && value != "3.0") {
        return fail(line.number, "expected version 1.0, 2.0 or 3.0, found " + quotedForMessage(value));
      }
    }
    // first is still true only when every line was blank or a comment.
    if (first) return fail(lastLine(), "the file ends before CCSDS_OEM_VERS: it is no orbit ephemeris message");
    for (const char* key : {"CREATION_DATE", "ORIGINATOR"}) {
      // A missing keyword has no line of its own, so the message points to the META_START that
      // ends the header, or to the last line. Other header keywords are accepted without being
      // kept.
      if (!values.count(key)) return fail(k < lines_.size() ? lines_[k].number : lastLine(), std::string("the header has no ") + key);
    }
    e.version = values["CCSDS_OEM_VERS"];
    return true;
  }

  // Turns an epoch into TAI and, when that fails, stores an error that names the keyword or field
  // by the text in what.
  std::optional<JulianDate2> instant(const Line& line, const std::string& text, OemTimeSystem system,
                                     const std::string& what) {
    auto i = oemInstant(text, system);
    if (!i) {
      fail(line.number, "expected " + what + " as YYYY-MM-DDThh:mm:ss or YYYY-DDDThh:mm:ss, a date that exists in " +
                            oemTimeSystemName(system) + ", found " + quotedForMessage(text, 40));
    }
    return i;
  }

  bool metadata(std::size_t& k, OemSegment& s) {
    s.metadataLine = lines_[k].number;
    // The line is kept beside each value because the checks run only after META_STOP, when k has
    // moved on, and must still point to the line at fault.
    std::map<std::string, std::pair<std::string, int>> values;  // value and line
    // The loop has no condition of its own: running out of lines is an error here, and only
    // META_STOP ends it well.
    for (++k;; ++k) {
      if (k >= lines_.size()) return fail(lastLine(), "the file ends inside the metadata that begins at line " +
                                                          std::to_string(s.metadataLine) + ": it ends early");
      const Line& line = lines_[k];
      if (skippable(line.text)) continue;
      if (line.text == "META_STOP") break;
      if (line.text == "META_START") return fail(line.number, "META_START inside the metadata: META_STOP is missing");
      std::string key, value;
      if (!keyValue(line, key, value)) return false;
      if (!values.emplace(key, std::make_pair(value, line.number)).second) return fail(line.number, key + " is given twice");
    }
    const int stopLine = lines_[k].number;
    ++k;
    // Once these are known to be there, values[key] below cannot add an empty entry for them.
    for (const char* key : {"OBJECT_NAME", "OBJECT_ID", "CENTER_NAME", "REF_FRAME", "TIME_SYSTEM", "START_TIME",
                            "STOP_TIME"}) {
      if (!values.count(key)) {
        return fail(stopLine, "the metadata that begins at line " + std::to_string(s.metadataLine) + " has no " + key);
      }
    }
    // Gives instant() a line that carries only the number and the value of a keyword.
    auto valueLine = [&](const char* key) { return Line{values[key].second, values[key].first}; };
    s.objectName = values["OBJECT_NAME"].first;
    s.objectId = values["OBJECT_ID"].first;
    if (values["CENTER_NAME"].first != "EARTH") {
      return fail(values["CENTER_NAME"].second,
                  "expected CENTER_NAME = EARTH, the only centre this program has, found " +
                      quotedForMessage(values["CENTER_NAME"].first));
    }
    const std::string& frameName = values["REF_FRAME"].first;
    // ICRF is read as GCRF; the other names go through exchangeFrameNamed.
    const auto frame = frameName == "ICRF" ? std::optional(ExchangeFrame::gcrf) : exchangeFrameNamed(frameName);
    if (!frame) {
      return fail(values["REF_FRAME"].second, "expected REF_FRAME GCRF, ICRF, EME2000 or TOD, the frames this "
                                              "program converts, found " + quotedForMessage(frameName));
    }
    s.frame = *frame;
    const auto system = timeSystemNamed(values["TIME_SYSTEM"].first);
    if (!system) {
      return fail(values["TIME_SYSTEM"].second, "expected TIME_SYSTEM UTC, TAI, TT or GPS, found " +
                                                    quotedForMessage(values["TIME_SYSTEM"].first));
    }
    s.timeSystem = *system;
    // Reads s.timeSystem at the time of the call, so it may be used only after the assignment
    // above.
    auto timeOf = [&](const char* key) { return instant(valueLine(key), values[key].first, s.timeSystem, key); };
    const auto start = timeOf("START_TIME"), stop = timeOf("STOP_TIME");
    // Both epochs have been tried by now; if both are wrong, the error kept is that of START_TIME.
    if (!start || !stop) return false;
    s.start = *start;
    s.stop = *stop;
    // Equal times pass, which allows a segment with a single state.
    if (secondsBetween(s.start, s.stop) < 0.0) return fail(values["STOP_TIME"].second, "STOP_TIME is before START_TIME");
    if (values.count("REF_FRAME_EPOCH")) {
      const auto epoch = timeOf("REF_FRAME_EPOCH");
      if (!epoch) return false;
      // The epoch must be readable in any frame, but only a true-of-date frame uses it. It is kept
      // in TT, the scale oemFrameToTrueOfDate compares it in.
      if (s.frame == ExchangeFrame::trueOfDate) s.frameEpochTt = ttFromTai(*epoch);
    }
    // count is 0 or 1 in a map, so a difference means that exactly one of the pair is given.
    if (values.count("USEABLE_START_TIME") != values.count("USEABLE_STOP_TIME")) {
      return fail(stopLine, "the metadata that begins at line " + std::to_string(s.metadataLine) +
                                " gives one of USEABLE_START_TIME and USEABLE_STOP_TIME without the other");
    }
    if (values.count("USEABLE_START_TIME")) {
      s.useableStart = timeOf("USEABLE_START_TIME");
      s.useableStop = timeOf("USEABLE_STOP_TIME");
      if (!s.useableStart || !s.useableStop) return false;
    }
    if (values.count("INTERPOLATION")) {
      const std::string& method = values["INTERPOLATION"].first;
      // LINEAR is Lagrange interpolation of degree 1. Without INTERPOLATION the segment keeps its
      // default method.
      if (method == "LAGRANGE" || method == "LINEAR") {
        s.method = InterpolationMethod::lagrange;
        if (method == "LINEAR") s.degree = 1;
      } else if (method == "HERMITE") {
        s.method = InterpolationMethod::hermite;
      } else {
        return fail(values["INTERPOLATION"].second,
                    "expected INTERPOLATION LAGRANGE, HERMITE or LINEAR, found " + quotedForMessage(method));
      }
    }
    if (values.count("INTERPOLATION_DEGREE")) {
      const std::string& text = values["INTERPOLATION_DEGREE"].first;
      int degree = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), degree);
      // The whole text must be an integer: "7.0" stops at the point and is refused.
      if (error != std::errc() || end != text.data() + text.size() || degree < 1 || degree > 32) {
        return fail(values["INTERPOLATION_DEGREE"].second,
                    "expected an INTERPOLATION_DEGREE from 1 to 32, found " + quotedForMessage(text));
      }
      // LINEAR keeps its degree 1 whatever is given here, though the number must still be valid. A
      // degree without INTERPOLATION is taken.
      if (values["INTERPOLATION"].first != "LINEAR") s.degree = degree;
    }
    return true;
  }

  // Reads the state lines of one segment from just after META_STOP and checks them against the
  // metadata. Covariance blocks are passed over unread.
  bool states(std::size_t& k, OemSegment& s) {
    bool inCovariance = false;
    for (; k < lines_.size(); ++k) {
      const Line& line = lines_[k];
      if (skippable(line.text)) continue;
      // Comes before the test for META_START, so a block that is never closed runs on to the end
      // of the file and is reported there.
      if (inCovariance) {
        if (line.text == "COVARIANCE_STOP") inCovariance = false;
        continue;
      }
      if (line.text == "COVARIANCE_START") {
        inCovariance = true;
        continue;
      }
      if (line.text == "META_START") break;
      const std::vector<std::string> f = fieldsOf(line.text);
      // Seven fields are an epoch with position and velocity; ten have three more numbers, which
      // must be readable but are dropped below.
      if (f.size() != 7 && f.size() != 10) {
        return fail(line.number, "expected a state: an epoch and six numbers (X Y Z X_DOT Y_DOT Z_DOT), found " +
                                     quotedForMessage(line.text, 40));
      }
      const auto epoch = instant(line, f[0], s.timeSystem, "an epoch");
      if (!epoch) return false;
      TimedState state;
      for (std::size_t i = 0; i < f.size() - 1; ++i) {
        const auto value = finiteNumber(f[i + 1]);
        if (!value) return fail(line.number, "expected a number, found " + quotedForMessage(f[i + 1]));
        if (i < 6) state.x[i] = *value;
      }
      // Only the last line of a file can lack its end. A number cut short there can still look
      // whole, as -7.5 from -7.5123 does, so the state is refused.
      if (!line.ended) {
        return fail(line.number, "the state ends without its line end: the file ends early, in the middle of a line");
      }
      // The first epoch becomes the zero of the segment's clock. It must be set before the next
      // line, which gives this state t = 0.
      if (s.states.empty()) s.origin = *epoch;
      state.t = secondsBetween(s.origin, *epoch);
      // Equal times are refused too: the interpolation divides by the difference of two times, and
      // the searches need the states in order.
      if (!s.states.empty() && state.t <= s.states.back().t) {
        return fail(line.number, "the epoch " + f[0] + " is not later than the state before it");
      }
      // The allowance of 1e-9 s takes up rounding, so that a first state at START_TIME or a last
      // one at STOP_TIME is not turned away.
      if (secondsBetween(s.start, *epoch) < -1e-9 || secondsBetween(*epoch, s.stop) < -1e-9) {
        return fail(line.number, "the epoch " + f[0] + " lies outside START_TIME .. STOP_TIME of its segment");
      }
      s.states.push_back(state);
      // Pushed together with the state, so stateLines[i] is the line of states[i].
      s.stateLines.push_back(line.number);
    }
    if (inCovariance) return fail(lastLine(), "the file ends inside a covariance block: it ends early");
    if (s.states.empty()) return fail(s.metadataLine, "the segment that begins here has no states");
    const JulianDate2 last = addSeconds(s.origin, s.states.back().t);
    // Catches a file cut off cleanly between two lines, which the test for a missing line end
    // cannot see. With states a minute apart, losing just the last one leaves a gap of 60 s, far
    // over the slack.
    if (secondsBetween(last, s.stop) > spanSlack) {
      return fail(s.stateLines.back(), "the states end before the STOP_TIME of their metadata (line " +
                                           std::to_string(s.metadataLine) + "): the file ends early");
    }
    return true;
  }

  std::vector<Line> lines_;
  std::string fileName_;
  // Empty until the first refusal; failed() copies it into the result.
  std::optional<InputError> error_;
};

// Reads character by character so that the length limit applies while a line grows: a file without
// line ends is refused after 65536 characters and not gathered whole in memory. Returns nothing
// when all went well.
std::optional<InputError> splitLines(std::istream& in, const std::string& fileName, std::vector<Line>& lines) {
  std::string text;
  int number = 0;
  while (true) {
    text.clear();
    bool ended = false;
    for (int c; (c = in.get()) != EOF;) {
      if (c == '\n') {
        ended = true;
        break;
      }
      if (text.size() >= longestLine) {
        return InputError{fileName, number + 1, "the line is longer than 65536 characters"};
      }
      text += static_cast<char>(c);
    }
    // Nothing after the last line end is no line: "a\n" gives one line, "a\nb" gives two, the
    // second with ended false.
    if (!ended && text.empty()) break;
    ++number;
    // Must come before trimmed(), which would leave the carriage return of a Windows line end in
    // the text.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    lines.push_back({number, trimmed(text), ended});
    if (!ended) break;
  }
  if (in.bad()) return InputError{fileName, 0, "the file cannot be read"};
  return std::nullopt;
}

}  // namespace

const char* oemTimeSystemName(OemTimeSystem system) {
  switch (system) {
    case OemTimeSystem::utc: return "UTC";
    case OemTimeSystem::tai: return "TAI";
    case OemTimeSystem::tt: return "TT";
    case OemTimeSystem::gps: return "GPS";
  }
  // Reached only by a value that is none of the enumerators.
  return "UTC";
}

// Gives the instant in TAI for an epoch written in any of the four systems, or nothing when the
// text or the date is not valid. oemEpochText goes the other way.
std::optional<JulianDate2> oemInstant(const std::string& given, OemTimeSystem system) {
  std::string text = given;
  if (!text.empty() && text.back() == 'Z') {
    if (system != OemTimeSystem::utc) return std::nullopt;  // Z names UTC
    text.pop_back();
  }
  const auto calendar = calendarOf(text);
  if (!calendar) return std::nullopt;
  // UTC has leap seconds and so takes its own conversion; the other three are uniform scales that
  // differ from TAI by a constant.
  if (system == OemTimeSystem::utc) {
    const auto utc = utcFromCalendar(*calendar);
    if (!utc) return std::nullopt;
    return taiFromUtc(*utc);
  }
  const auto uniform = uniformFromCalendar(*calendar);
  if (!uniform) return std::nullopt;
  switch (system) {
    case OemTimeSystem::tt: return taiFromTt(*uniform);
    // The minus turns -19 into +19: 00:00:00 in GPS time is 00:00:19 in TAI.
    case OemTimeSystem::gps: return addSeconds(*uniform, -gpsMinusTaiSeconds);
    default: return uniform;
  }
}

std::optional<std::string> oemEpochText(const JulianDate2& tai, OemTimeSystem system, int decimals) {
  std::optional<UtcDateTime> calendar;
  switch (system) {
    case OemTimeSystem::utc:
      if (const auto utc = utcFromTai(tai)) calendar = calendarFromUtc(*utc, decimals);
      break;
    case OemTimeSystem::tai: calendar = calendarFromUniform(tai, decimals); break;
    case OemTimeSystem::tt: calendar = calendarFromUniform(ttFromTai(tai), decimals); break;
    case OemTimeSystem::gps: calendar = calendarFromUniform(addSeconds(tai, gpsMinusTaiSeconds), decimals); break;
  }
  // The format has four digits for the year, so other years give nothing. An instant that
  // utcFromTai cannot convert ends here as well.
  if (!calendar || calendar->year < 0 || calendar->year > 9999) return std::nullopt;
  return isoUtcText(*calendar, decimals, false);
}

// Takes the same path as readOemFile from the splitting on; fileName only serves the messages and
// the ephemeris.
OemReadResult readOemText(const std::string& text, const std::string& fileName) {
  std::istringstream in(text);
  std::vector<Line> lines;
  if (auto error = splitLines(in, fileName, lines)) return OemReadResult{std::nullopt, error};
  return Parser(std::move(lines), fileName).read();
}

OemReadResult readOemFile(const std::string& fileName) {
  namespace fs = std::filesystem;
  std::error_code code;
  // The form with an error code does not throw; a file that is not there shows in the status.
  const fs::file_status status = fs::status(fileName, code);
  if (!fs::exists(status)) return {std::nullopt, InputError{fileName, 0, "the file is not there"}};
  // Asked before opening, since opening a named pipe, for one, can wait for a writer.
  if (!fs::is_regular_file(status)) {
    return {std::nullopt, InputError{fileName, 0, std::string("the file is ") +
                                                      (fs::is_directory(status) ? "a folder" : "no regular file") +
                                                      "; an ephemeris must be a regular file"}};
  }
  // Binary, so that line ends arrive unchanged on every platform and splitLines deals with them.
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return {std::nullopt, InputError{fileName, 0, "the file cannot be opened"}};
  std::vector<Line> lines;
  if (auto error = splitLines(in, fileName, lines)) return {std::nullopt, error};
  return Parser(std::move(lines), fileName).read();
}

// Lists the span the states really cover, from their first to their last epoch, and not the
// START_TIME and STOP_TIME of the metadata. An epoch that cannot be written shows as "?".
std::string oemSpansText(const OemEphemeris& ephemeris) {
  std::string spans;
  for (const OemSegment& s : ephemeris.segments) {
    const auto first = oemEpochText(s.origin, s.timeSystem, 3);
    const auto last = oemEpochText(addSeconds(s.origin, s.states.back().t), s.timeSystem, 3);
    spans += (spans.empty() ? "" : ", ") + first.value_or("?") + " to " + last.value_or("?") + " " +
             oemTimeSystemName(s.timeSystem);
  }
  return spans;
}

// The first segment in file order wins where two overlap or share an end. The pointer is into the
// given ephemeris and lasts no longer than its segments; it is null when no segment covers the
// instant.
const OemSegment* oemSegmentAt(const OemEphemeris& ephemeris, const JulianDate2& tai) {
  for (const OemSegment& s : ephemeris.segments) {
    const double t = secondsBetween(s.origin, tai);
    // Within a microsecond of the ends: the epochs' own resolution.
    if (t >= -1e-6 && t <= s.states.back().t + 1e-6) return &s;
  }
  return nullptr;
}

// Does not check the span: outside it the window at the nearer end is extrapolated, so callers
// should find the segment with oemSegmentAt first.
StateVector oemStateAt(const OemSegment& segment, const JulianDate2& tai) {
  const double t = secondsBetween(segment.origin, tai);
  // A state's own epoch gives that state as written.
  const auto at = std::lower_bound(segment.states.begin(), segment.states.end(), t - 1e-9,
                                   [](const TimedState& s, double time) { return s.t < time; });
  if (at != segment.states.end() && std::fabs(at->t - t) < 1e-9) return at->x;
  return interpolateStates(segment.states, t, segment.method, segment.degree);
}

bool oemUseableAt(const OemSegment& segment, const JulianDate2& tai) {
  // Without useable times in the metadata the whole span of the states counts as useable.
  const JulianDate2 first = segment.useableStart.value_or(segment.origin);
  const JulianDate2 last = segment.useableStop.value_or(addSeconds(segment.origin, segment.states.back().t));
  return secondsBetween(first, tai) >= -1e-6 && secondsBetween(tai, last) >= -1e-6;
}

// Gives the rotation from the segment's frame to the true-of-date frame of tt. The instant tai
// matters only for a true-of-date segment without a fixed epoch, whose axes are then those of the
// state's own date.
FrameRotation oemFrameToTrueOfDate(const OemSegment& segment, const JulianDate2& tai, const JulianDate2& tt) {
  if (segment.frame != ExchangeFrame::trueOfDate) return toTrueOfDate(segment.frame, tt);
  const JulianDate2 own = segment.frameEpochTt.value_or(ttFromTai(tai));
  // The same instant: the frame itself, not a rotation there and back.
  if (std::fabs(secondsBetween(own, tt)) < 1e-6) return FrameRotation{};
  // Two true-of-date frames of different dates are joined through GCRF: out of the segment's own
  // first, then into that of tt.
  return toTrueOfDate(ExchangeFrame::gcrf, tt).after(fromTrueOfDate(ExchangeFrame::gcrf, own));
}

}  // namespace tavo
