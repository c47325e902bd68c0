// SPDX-FileCopyrightText: The TAVO authors
// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the program sets up in its process before anything else.

namespace tavo {

// A write past the file size limit (ulimit -f) fails with EFBIG, "File too
// large", like a full disk, instead of raising SIGXFSZ, which would end the
// program at once with a row cut in half and no word. Programs the program
// starts (the editor, a printer command) get the signal's default again.
void ignoreFileSizeLimitSignal();

}  // namespace tavo
