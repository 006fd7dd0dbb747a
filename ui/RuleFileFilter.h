// What the open panel offers: folders, links and files whose type is text.
#pragma once

#include "storage/FilePanel.h"

class RuleFileFilter : public BRefFilter {
 public:
  bool Filter(const entry_ref* ref, BNode* node, struct stat* stat, const char* mimeType) override;
};
