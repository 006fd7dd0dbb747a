// What BWindow's implementation files share.
#pragma once

namespace window_private {

// The longest side a window may have.
inline constexpr float kMaxSide = 16383;

}  // namespace window_private
