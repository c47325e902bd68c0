// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "console/ScreenPrint.hpp"

#include <cctype>
#include <string>

namespace tavo {

namespace {
constexpr int promptRow = 25;
constexpr int promptColumn = 25;
constexpr const char* promptText = "C)ontinue        P)rint screen";
constexpr int promptLength = 30;
constexpr double pollNapSeconds = 0.01;
bool sendScreen(Console& console, int port) {
  const TextScreen& s = console.screen;
  auto send = [&](std::uint8_t b) { return printerStatusOk(console.printers.sendByte(port, b)); };
  for (int r = 1; r <= s.rows; ++r) {
    for (int c = 1; c <= textColumns; ++c)
      if (!send(s.at(r, c).ch)) return false;
    if (!send(13) || !send(10)) return false;
  }
  return true;
}

}  // namespace

void printTextScreen(Console& console, int& port) {
  // The print is one job: a port that feeds a command hands it over here.
  const bool sent = sendScreen(console, port);
  const bool ended = printerStatusOk(console.printers.endJob(port));
  if (!sent || !ended) port = -1;
}

void continueOrPrint(Console& console, double pauseSeconds) {
  TextScreen& s = console.screen;
  auto showPrompt = [&] {
    locate(s, promptRow, promptColumn);
    printText(s, promptText);
  };
  showPrompt();
  const double t0 = console.clock.secondsSinceMidnight();
  for (;;) {
    if (auto key = pollKey(console)) {
      const int c = key->code > 0 ? std::toupper(key->code) : 0;
      if (c == 'P') {
        locate(s, promptRow, promptColumn);
        printText(s, std::string(promptLength, ' '));
        int port = 1;
        printTextScreen(console, port);
        showPrompt();
        continue;
      }
      if (c == 'C') return;
    }
    double elapsed = console.clock.secondsSinceMidnight() - t0;
    if (elapsed < 0) elapsed += secondsPerClockDay;
    if (elapsed >= pauseSeconds) return;
    if (!console.keys.moreKeysPossible()) {
      // A script that has run out: a pause meant to wait for C would wait
      // for ever, any other pause may as well pass at once.
      if (pauseSeconds - elapsed >= secondsPerClockDay) throw KeyScriptExhausted();
      console.clock.nap(pauseSeconds - elapsed);
      continue;
    }
    console.clock.nap(pollNapSeconds);
  }
}

}  // namespace tavo
