#pragma once

// Private to the rounded styles: the runs of each row of a rounded face,
// worked out once per size.

#include <cstdint>
#include <vector>

namespace vitrel::detail {

struct RoundedRows {};

}  // namespace vitrel::detail
