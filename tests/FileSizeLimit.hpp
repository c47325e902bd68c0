// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// A disk that fills up at a chosen byte, for any user and without mounting
// anything: the largest file size this process may write is cut to `bytes`
// while the record lives. Writes past it fail with EFBIG, "File too large",
// because the test program sets up its process as the program does
// (ignoreFileSizeLimitSignal); that the program itself does so is shown by
// running it under a limit (tests/shell/FileSizeLimitTest.cpp,
// tests/e2e/file_size_limit_tmux.sh).

#include <sys/resource.h>

#include "platform/ProcessSignals.hpp"

namespace tavo::testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ignoreFileSizeLimitSignal();
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    ok_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &previous_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool ok() const { return ok_; }

 private:
  rlimit previous_{};
  bool ok_ = false;
};

}  // namespace tavo::testing
