// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/BatchArguments.hpp"

#include <charconv>
#include <cmath>
#include <string_view>

#include "exports/EphemerisRecorder.hpp"
#include "exports/OemExport.hpp"
#include "input/InputError.hpp"

namespace tavo {

// Turns the words after "run" into a BatchRequest by way of one table of options.
// parseBatchArguments walks the words in order; for an option, takeOption finds the row with
// matchOption, fetches a value from the next word where the form calls for it, checks the value
// against the form and calls the row's action, which writes into the request or returns why it
// refuses. Other words become missions. Rules that join several options wait until the last word
// has been read.
const char* const batchUsageText =
    "  tavo run [-j N] [--no-plots] [--adapter=NAME] [--models=SET] [--eop=FILE]\n"
    "           [--oem[=FILE]] [--events[=FILE]] [--record] [--] FILE.IN [FILE.IN ...]\n"
    "      Runs the missions without screens or keys and writes their output\n"
    "      files into the current folder, the same files as the interactive\n"
    "      program. -j N runs N missions at the same time (default: the number\n"
    "      of processor cores). A progress bar goes to stderr when it is a\n"
    "      terminal. Exit status 0 when every mission ran, 1 when a mission\n"
    "      could not be read or its run failed, 2 for bad arguments, two\n"
    "      missions writing the same output file or a table that would overwrite\n"
    "      a file the batch reads, 3 when every mission ran but the standard\n"
    "      output could not be written, 130 after SIGINT, SIGTERM or SIGHUP.\n"
    "      A mission with plots also writes its end-of-run plot as MISSION.PNG\n"
    "      and the picture pair MISSION.PIC, MISSION.PAR (MISSION: the mission\n"
    "      file's name without .IN), and each plot of a full plot log in the\n"
    "      middle of the run as MISSION_1.PNG, MISSION_1.PIC, ...\n"
    "  --no-plots\n"
    "      Writes no plot files.\n"
    "  --oem[=FILE]\n"
    "      Also writes the run's ephemeris as a CCSDS Orbit Ephemeris Message 2.0\n"
    "      (KVN) with UTC epochs (leap seconds as 23:59:60; the tables keep the\n"
    "      program's clock) and the Lagrange degree that interpolates it within\n"
    "      1 m: the epoch and every print time of a fixed-step run, or the grid\n"
    "      of --oem-step. Default name MISSION.oem; =FILE for one mission.\n"
    "  --oem-frame=GCRF|EME2000|TOD\n"
    "      Its frame (default GCRF); TOD is the run's own, the true equator and\n"
    "      equinox of 0 h UTC of the epoch date held fixed.\n"
    "  --oem-step=SECONDS\n"
    "      A state every SECONDS from the epoch, integrated from the run's output\n"
    "      points; the tables stay as they are. An event-mode run needs it.\n"
    "  --object-id=ID\n"
    "      Its OBJECT_ID, such as the international designator 1998-067A\n"
    "      (default the mission's name); printable ASCII.\n"
    "  --initial-state=FILE.oem\n"
    "      Every mission starts from the state this ephemeris gives at its epoch\n"
    "      (interpolated, turned from the file's frame into the run's) instead\n"
    "      of its initial elements.\n"
    "  --events[=FILE]\n"
    "      Also writes the event summaries of an event-mode run as CSV, one\n"
    "      row per pair of events (shadow entrance to exit with the umbra,\n"
    "      pass rise to set with its peak, ...). Default MISSION.events.csv.\n"
    "  --record\n"
    "      Also writes the run record MISSION.run.json: program version, the\n"
    "      files read and written with their SHA-256, the set-up, the end\n"
    "      reason, evaluations, accepted and rejected steps, wall time.\n"
    "      Exports and plot files are written whole into a temporary beside\n"
    "      them and take their name when the run is over.\n";

namespace {

// Has to stay the largest number of four digits: parseJobCount tests the count of digits and uses
// this constant only in its message, so the two change together.
constexpr int maxJobs = 9999;

// How an option is written.
enum class OptionForm {
  flag,     // --name
  file,     // --name or --name=FILE
  setting,  // --name=VALUE
  count,    // --name VALUE, --name=VALUE, or the short name with the value after it (-j 4, -j4)
};

// What an option sets: "" when the value is taken, else why not (said after
// the option as given).
using OptionAction = std::string (*)(BatchRequest& request, const std::optional<std::string>& value);

// One row of batchOptions. An action can rely on its form, which takeOption enforces first:
// settings and counts receive a value, flags receive none, and files receive none or one that is
// not empty. A setting's value may still be empty.
struct BatchOption {
  const char* name;
  const char* shortName;  // or null
  OptionForm form;
  OptionAction apply;
};

std::string parseOemStep(BatchRequest& request, const std::optional<std::string>& value) {
  const std::string& text = *value;
  double seconds = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // The whole text must be used up: for "10s" the conversion stops at the s, so end lies before
  // the end of the text and the step is refused. The finite test is needed because from_chars also
  // accepts "inf" and "nan".
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds)) {
    return "is not a number of seconds";
  }
  if (seconds < minimumEphemerisStep) return "needs a step of at least 0.001 s";
  request.exports.oemStep = seconds;
  return {};
}

std::string parseJobCount(BatchRequest& request, const std::optional<std::string>& value) {
  const std::string& text = *value;
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
    return "is not a number of jobs";
  }
  const std::size_t digits = text.find_first_not_of('0');
  if (digits == std::string::npos) return "needs a number of jobs of at least 1";
  // Leading zeros do not count: in "00012" the first other digit is at 3, so 5 - 3 = 2 digits
  // remain and the value is 12, while "10000" has five and is refused. The limit also keeps
  // std::stoi below from throwing on a number out of range.
  if (text.size() - digits > 4) return "is above the largest number of jobs, " + std::to_string(maxJobs);
  request.jobs = std::stoi(text);
  return {};
}

// The options of `tavo run`. An option is one row; an export with a file of
// its own is also a role of the output plan (BatchOutputPlan).
const BatchOption batchOptions[] = {
    {"--jobs", "-j", OptionForm::count, parseJobCount},
    {"--no-plots", nullptr, OptionForm::flag,
     [](BatchRequest& r, const std::optional<std::string>&) {
       r.writePlots = false;
       return std::string();
     }},
    {"--adapter", nullptr, OptionForm::setting,
     [](BatchRequest& r, const std::optional<std::string>& v) {
       r.adapterName = v;
       return std::string();
     }},
    {"--models", nullptr, OptionForm::setting,
     [](BatchRequest& r, const std::optional<std::string>& v) {
       r.modelsName = v;
       return std::string();
     }},
    {"--eop", nullptr, OptionForm::setting,
     [](BatchRequest& r, const std::optional<std::string>& v) {
       r.earthOrientationFile = v;
       return std::string();
     }},
    {"--oem", nullptr, OptionForm::file,
     [](BatchRequest& r, const std::optional<std::string>& v) {
       r.exports.oem = true;
       // A bare --oem after --oem=FILE keeps the file named before; a second --oem=FILE replaces
       // it.
       if (v) r.exports.oemFile = v;
       return std::string();
     }},
    {"--oem-frame", nullptr, OptionForm::setting,
     [](BatchRequest& r, const std::optional<std::string>& v) {
       r.exports.oemFrame = exchangeFrameNamed(*v);
       // An unknown name must be refused here, as the empty oemFrame it leaves would otherwise
       // read as the default frame.
       return r.exports.oemFrame ? std::string() : std::string("is not a frame: GCRF, EME2000 or TOD");
     }},
    {"--oem-step", nullptr, OptionForm::setting, parseOemStep},
    {"--object-id", nullptr, OptionForm::setting,
     [](BatchRequest& r, const std::optional<std::string>& v) {
       if (auto refusal = oemValueRefusal("OBJECT_ID", *v)) return "is refused: " + *refusal;
       r.exports.objectId = v;
       return std::string();
     }},
    {"--initial-state", nullptr, OptionForm::setting,
     [](BatchRequest& r, const std::optional<std::string>& v) {
       if (v->empty()) return std::string("needs a file name");
       r.initialState = v;
       return std::string();
     }},
    {"--events", nullptr, OptionForm::file,
     [](BatchRequest& r, const std::optional<std::string>& v) {
       r.exports.events = true;
       if (v) r.exports.eventsFile = v;
       return std::string();
     }},
    {"--record", nullptr, OptionForm::flag,
     [](BatchRequest& r, const std::optional<std::string>&) {
       r.exports.record = true;
       return std::string();
     }},
};

struct OptionMatch {
  const BatchOption* option = nullptr;
  std::optional<std::string> value;  // given in the same argument
  bool valueNext = false;            // the value is the next argument
};

OptionMatch matchOption(const std::string& a) {
  for (const BatchOption& o : batchOptions) {
    const std::string_view name = o.name;
    // Only a bare count option asks for the next argument. The other forms leave it alone, so in
    // "--oem A.IN" the second word is a mission, not the export's file.
    if (a == name) return {&o, std::nullopt, o.form == OptionForm::count};
    // The character after the name must be '=', because names may begin alike: "--oem-frame=TOD"
    // starts with "--oem", but a '-' follows, so the search goes on to the row of --oem-frame.
    // "--oem=" yields an empty value, which is distinct from none.
    if (a.size() > name.size() && a.compare(0, name.size(), name) == 0 && a[name.size()] == '=') {
      return {&o, a.substr(name.size() + 1), false};
    }
    if (o.shortName && a.rfind(o.shortName, 0) == 0) {
      const std::string rest = a.substr(std::string_view(o.shortName).size());
      // "-j4" gives the value "4", and "-j" alone asks for the next argument. "-j=4" gives "=4",
      // which parseJobCount refuses.
      return {&o, rest.empty() ? std::nullopt : std::optional(rest), rest.empty()};
    }
  }
  return {};
}

// Takes the option at arguments[k] (and its value after it): "" when taken.
std::string takeOption(const std::vector<std::string>& arguments, std::size_t& k, BatchRequest& request) {
  const std::string& a = arguments[k];
  OptionMatch m = matchOption(a);
  if (!m.option) return "unknown option " + a;
  const OptionForm form = m.option->form;
  std::string given = a;
  if (m.valueNext) {
    if (k + 1 >= arguments.size()) return a + " needs a number of jobs of at least 1";
    // Moves the caller's index onto the value, so that the loop in parseBatchArguments does not
    // read it again as a mission. The word is taken whatever it looks like: "-j --record" is
    // refused as a bad number of jobs.
    m.value = arguments[++k];
    given += " " + *m.value;
  }
  if (form == OptionForm::flag && m.value) return a + " takes no value";
  if (form == OptionForm::setting && !m.value) return a + " needs a value: " + a + "=VALUE";
  if (form == OptionForm::file && m.value && m.value->empty()) return a + " needs a file name";
  if (const std::string why = m.option->apply(request, m.value); !why.empty()) return given + " " + why;
  return {};
}

bool hasControlCharacter(const std::string& name) {
  for (char c : name) {
    // The cast matters where char is signed: a byte of a UTF-8 name such as 0xC3 would be -61
    // there, below 0x20, and the name would be refused.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
  }
  return false;
}

}  // namespace

// Fills the request as it goes, so after a false return it holds whatever was set before the fault
// and is not complete.
bool parseBatchArguments(const std::vector<std::string>& arguments, BatchRequest& request,
                         std::string& error) {
  bool optionsEnded = false;
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string& a = arguments[k];
    // Only the first "--" ends the options; after it, words that start with '-', even another
    // "--", are taken as mission names.
    if (!optionsEnded && a == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && a.size() > 1 && a[0] == '-') {
      if (const std::string why = takeOption(arguments, k, request); !why.empty()) {
        error = "tavo run: " + why;
        return false;
      }
    } else if (hasControlCharacter(a)) {
      error = "tavo run: expected a mission file name without control characters, found " + quotedForMessage(a, 100);
      return false;
    } else {
      // A lone "-" lands here too, since an option needs more than one character, and so does an
      // empty argument. A name given twice is kept twice.
      request.missions.push_back(a);
    }
  }
  if (request.missions.empty()) {
    error = "tavo run: no mission file given (tavo run [-j N] FILE.IN ...)";
    return false;
  }
  const ExportRequest& e = request.exports;
  // Checked after the loop because --oem may follow the options that shape it, as in
  // "--oem-step=60 --oem".
  if (!e.oem && (e.oemFrame || e.oemStep || e.objectId)) {
    error = "tavo run: --oem-frame, --oem-step and --object-id shape the ephemeris: give --oem too";
    return false;
  }
  if (request.missions.size() > 1 && (request.exports.oemFile || request.exports.eventsFile)) {
    const char* option = request.exports.oemFile ? "--oem" : "--events";
    error = std::string("tavo run: ") + option + "=FILE names the file of one mission; give " + option +
            " alone for several";
    return false;
  }
  return true;
}

}  // namespace tavo
