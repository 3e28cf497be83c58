// How long a test waits for something that is bound to happen: only a hang
// reaches it, however slow or loaded the machine is.
#pragma once

namespace TestSupport {

inline constexpr int kHangMs = 60000;

} // namespace TestSupport
