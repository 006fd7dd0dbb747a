#include "ui/NeighbourRules.h"

#include "core/CommunityRuleFormats.h"

#include <string>

namespace {

// The one transition a single-bit rule holds, as the slash form writes it:
// "B2o/SH" gives "B2o", "B/S4pH" gives "S4p".
std::string Transition(int32 bit) {
  const std::string text = RuleToSlashText(1u << bit).String();
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return text;
  if (slash > 1) return text.substr(0, slash);
  return "S" + text.substr(slash + 2, text.size() - slash - 3);
}

}  // namespace

std::vector<NeighbourRule> NeighbourRules(uint32 rule) {
  std::vector<NeighbourRule> neighbours;
  for (int32 half : {0, 16}) {
    for (int32 k = 0; k < 13; k++) {
      const int32 bit = half + k;
      const bool adds = (rule & (1u << bit)) == 0;
      neighbours.push_back(
          NeighbourRule{rule ^ (1u << bit), bit, (adds ? "+" : "\u2212") + Transition(bit)});
    }
  }
  return neighbours;
}
