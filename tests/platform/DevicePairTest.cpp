// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#include "platform/DevicePair.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tavo {
namespace {

TEST(MergedKeySource, KeysComeFromEitherSourceWithTheirModifiers) {
  ScriptedKeySource window, terminal;
  int idleCalls = 0;
  MergedKeySource keys(window, terminal, [&] { ++idleCalls; });
  window.add(keyRight, true, false);
  terminal.add('x');
  EXPECT_EQ(keys.pollKey(), (KeyEvent{keyRight, true, false}));
  EXPECT_TRUE(keys.shiftHeld());
  EXPECT_EQ(keys.pollKey(), KeyEvent{'x'});
  EXPECT_FALSE(keys.shiftHeld());  // the state of the terminal's key
  EXPECT_EQ(keys.pollKey(), std::nullopt);

  window.add(keyF1);
  EXPECT_EQ(keys.waitKey(), KeyEvent{keyF1});
  ASSERT_FALSE(keys.moreKeysPossible());
  EXPECT_THROW(keys.waitKey(), KeyScriptExhausted);  // no key can ever come: no endless wait
  EXPECT_EQ(idleCalls, 0);

  window.add(keyF2, false, true);
  EXPECT_EQ(keys.waitKey().code, keyF2);
  EXPECT_TRUE(keys.ctrlHeld());

  window.addText("ab", true);
  terminal.addText("c", true);
  keys.discardWaiting();
  EXPECT_EQ(keys.pollKey(), std::nullopt);
}

// A key source that never has a key until the idle wait brings one.
TEST(MergedKeySource, WaitingGoesThroughTheIdleWait) {
  struct Silent : ScriptedKeySource {
    bool moreKeysPossible() const override { return true; }
  } window;
  ScriptedKeySource terminal;
  int idleCalls = 0;
  MergedKeySource keys(window, terminal, [&] {
    if (++idleCalls == 3) terminal.add(keyEsc);  // typed into the terminal while the program waits
  });
  EXPECT_EQ(keys.waitKey(), KeyEvent{keyEsc});
  EXPECT_EQ(idleCalls, 3);
}

TEST(PresenterPair, ShowsAndHandsOverOnBoth) {
  struct Recorder : Presenter {
    std::string calls;
    void present(const TextScreen&, const Framebuffer&, bool force) override { calls += force ? "P" : "p"; }
    void suspend() override { calls += "s"; }
    void resume() override { calls += "r"; }
  } a, b;
  PresenterPair pair(a, b);
  TextScreen screen;
  Framebuffer fb;
  pair.present(screen, fb, false);
  pair.present(screen, fb, true);
  pair.suspend();
  pair.resume();
  EXPECT_EQ(a.calls, "pPsr");
  EXPECT_EQ(b.calls, "pPsr");
}

}  // namespace
}  // namespace tavo
