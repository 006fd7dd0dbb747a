#include "rulelist/RuleItem.h"

#include <atomic>

namespace {

std::atomic<uint64> gNextSerial{1};

}  // namespace

// Outline level 1, expanded: the rows stand a little in from the edge.
RuleItem::RuleItem(const char* name, uint32 rule)
    : BStringItem(name, 1, true), fRule(rule), fSerial(gNextSerial.fetch_add(1)) {}

RuleItem::~RuleItem() = default;
