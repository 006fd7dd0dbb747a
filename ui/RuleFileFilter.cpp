#include "ui/RuleFileFilter.h"

#include "storage/Node.h"

#include <sys/stat.h>

#include <cstring>

bool RuleFileFilter::Filter(const entry_ref* /*ref*/, BNode* node, struct stat* stat,
                            const char* mimeType) {
  if (node != nullptr && (node->IsDirectory() || node->IsSymLink())) return true;
  // The panel's stat record is the entry's own, so it still shows a link.
  if (stat != nullptr && (S_ISDIR(stat->st_mode) || S_ISLNK(stat->st_mode))) return true;
  return mimeType != nullptr && std::strncmp(mimeType, "text", 4) == 0;
}
