// Prints the rows of frame_hash_cases.h's table with the hashes the
// renderers paint now, in the table's own spelling, for replacing rows after
// an intended change of look.

#include <cstdio>

#include "tests/frame_hash_cases.h"

int main() {
  using namespace vitrel;
  using namespace vitrel::frame_hashes;
  Painter painter;
  const char* styleNames[] = {"S::XP_Button", "S::XP_ToolBarButton", "S::Crystal", "S::IceBlock"};
  const char* lookNames[] = {"L::kDefault", "L::kCustom", "L::kPicture"};
  for (const HashCase& c : kCases) {
    const StateHashes hashes = painter.HashAll(c);
    std::printf("    {%s, %g, %g, %s, {", styleNames[static_cast<int>(c.style)], static_cast<double>(c.width),
                static_cast<double>(c.height), lookNames[static_cast<int>(c.look)]);
    for (std::size_t s = 0; s < hashes.size(); ++s) {
      std::printf("%s0x%016llxull", s == 0 ? "" : ", ", static_cast<unsigned long long>(hashes[s]));
    }
    std::printf("}},\n");
  }
  return 0;
}
