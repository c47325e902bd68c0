// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "shell/MissionOutputFiles.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <tuple>

#include "input/InputError.hpp"

namespace tavo {

namespace {

bool isPlotFile(OutputRole role) {
  return role == OutputRole::plotImage || role == OutputRole::picture || role == OutputRole::pictureParameters;
}

// The order of the report: the plots in the order they were drawn (the
// end-of-run plot last), each PNG, picture, parameters; then the exports.
std::tuple<int, int, int> reportOrder(const PlannedFile& file) {
  if (isPlotFile(file.role)) {
    // Number 0 is the end-of-run plot, and INT_MAX moves it behind the numbered ones: 0, 1, 2 are
    // reported as 1, 2, 0. Within a plot the order is that of the OutputRole enumerators, so
    // rearranging them changes the report.
    return {0, file.number == 0 ? INT_MAX : file.number, static_cast<int>(file.role)};
  }
  return {1, 0, static_cast<int>(file.role)};
}

ReplacementFault writeFault() {
  // Callers set errno to 0 before writing, so a value found here belongs to that write. A short
  // write that leaves it at 0 is reported as EIO.
  return ReplacementFault{ReplacementFault::What::system, FileKind::missing, errno != 0 ? errno : EIO, "written"};
}

}  // namespace

MissionOutputFiles::MissionOutputFiles(const MissionPlan& plan, std::vector<FileKey> filesRead)
    : filesRead_(std::move(filesRead)) {
  for (const PlannedFile& f : plan.files) {
    // Table files get no entry, so the other methods neither open nor discard them.
    if (f.role == OutputRole::table) continue;
    Entry e;
    e.file = f;
    e.replacement = std::make_unique<ReplacedFile>(f.path);
    e.replacement->refuseFiles(filesRead_);
    entries_.push_back(std::move(e));
  }
}

std::string MissionOutputFiles::failure(const PlannedFile& file, const ReplacementFault& fault) const {
  std::string subject = roleSubject(file);
  // toupper is undefined for negative values, hence the cast to unsigned char. The subject must
  // not be empty.
  subject[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(subject[0])));
  std::string line = subject + " \"" + shownFileName(file.name) + "\" " + replacementFaultText(fault);
  if (fault.what == ReplacementFault::What::notWritable) {
    line += isPlotFile(file.role) ? "; plot files are written into regular files (or /dev/null)"
                                  : "; exports are written into regular files (or /dev/null)";
  }
  return line;
}

// All or nothing: the first file that cannot be held or opened discards the entries, earlier ones
// included, and its fault alone is returned. Nothing returned means that every entry is open.
std::optional<std::string> MissionOutputFiles::prepare() {
  for (Entry& e : entries_) {
    ReplacementFault fault = e.replacement->hold();
    if (!fault) fault = e.replacement->open();
    if (fault) {
      discardAll();
      return failure(e.file, fault);
    }
  }
  return std::nullopt;
}

MissionOutputFiles::Entry* MissionOutputFiles::entry(OutputRole role) {
  for (Entry& e : entries_) {
    // Numbered plots are skipped, so a role finds its end-of-run file or the single file of its
    // kind.
    if (e.file.role == role && e.file.number == 0) return &e;
  }
  return nullptr;
}

std::FILE* MissionOutputFiles::stream(OutputRole role) {
  Entry* e = entry(role);
  return e ? e->replacement->stream() : nullptr;
}

void MissionOutputFiles::markWhole(OutputRole role) {
  // Whoever writes through stream must call this once the content is complete; putInPlace discards
  // an entry that is not marked.
  if (Entry* e = entry(role)) e->whole = true;
}

bool MissionOutputFiles::writeWhole(const PlannedFile& file, const std::string& bytes) {
  // A numbered plot, or a file that was not planned, gets a new entry here, under the same refusal
  // of the files read. From then on both kinds take the same path.
  Entry* e = file.number == 0 ? entry(file.role) : nullptr;
  if (!e) {
    Entry made;
    made.file = file;
    made.replacement = std::make_unique<ReplacedFile>(file.path);
    made.replacement->refuseFiles(filesRead_);
    entries_.push_back(std::move(made));
    e = &entries_.back();
  }
  ReplacedFile& r = *e->replacement;
  ReplacementFault fault = r.open();
  // Cleared after open, so that writeFault does not pick up an older error.
  errno = 0;
  if (!fault && std::fwrite(bytes.data(), 1, bytes.size(), r.stream()) != bytes.size()) {
    fault = writeFault();
  }
  if (!fault) fault = r.finish();
  // The failure is stored for takeFailures, and whole stays unset, so putInPlace will not commit
  // the file.
  if (fault) {
    r.discard();
    failures_.push_back(failure(file, fault));
    return false;
  }
  e->whole = true;
  return true;
}

void MissionOutputFiles::takeFailures(std::vector<std::string>& failures) {
  failures.insert(failures.end(), failures_.begin(), failures_.end());
  // Emptied after copying, so that a later call does not report the same failure twice.
  failures_.clear();
}

void MissionOutputFiles::putInPlace(std::vector<PlannedFile>& written, std::vector<std::string>& failures) {
  std::vector<Entry*> order;
  for (Entry& e : entries_) {
    // The run record is left to putRecordInPlace. Sorting pointers leaves the entries themselves
    // where they are.
    if (e.file.role != OutputRole::runRecord) order.push_back(&e);
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const Entry* a, const Entry* b) { return reportOrder(a->file) < reportOrder(b->file); });
  for (Entry* e : order) {
    if (!e->whole) {
      e->replacement->discard();
      continue;
    }
    // A failed commit does not stop the loop; the remaining files are still put in place, and
    // written lists those that succeeded.
    if (const ReplacementFault fault = e->replacement->commit()) {
      e->replacement->discard();
      failures_.push_back(failure(e->file, fault));
    } else {
      written.push_back(e->file);
    }
  }
  takeFailures(failures);
}

std::optional<std::string> MissionOutputFiles::putRecordInPlace(const std::string& text) {
  Entry* e = entry(OutputRole::runRecord);
  // A plan without a run record gives the same empty result as a record that was put in place.
  if (!e) return std::nullopt;
  ReplacedFile& r = *e->replacement;
  ReplacementFault fault;
  errno = 0;
  // A record without an open stream counts as a failed write.
  if (!r.stream() || std::fwrite(text.data(), 1, text.size(), r.stream()) != text.size()) {
    fault = writeFault();
  }
  if (!fault) fault = r.commit();
  if (!fault) return std::nullopt;
  r.discard();
  return failure(e->file, fault);
}

void MissionOutputFiles::discardAll() {
  for (Entry& e : entries_) e.replacement->discard();
}

}  // namespace tavo
