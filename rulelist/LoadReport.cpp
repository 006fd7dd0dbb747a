#include "rulelist/LoadReport.h"

#include "core/RuleListLines.h"
#include "core/RuleName.h"
#include "rulelist/RuleListView.h"
#include "support/Errors.h"

#include <cerrno>
#include <cstring>

namespace {

void Line(BString* text, int32 count, const char* one, const char* many) {
  *text << "\n" << count << (count == 1 ? one : many);
}

// The errno whose text the system gives for a status of the storage kit.
int ErrnoFor(status_t status) {
  switch (status) {
    case B_ENTRY_NOT_FOUND:
      return ENOENT;
    case B_PERMISSION_DENIED:
      return EACCES;
    case B_NOT_A_DIRECTORY:
      return ENOTDIR;
    case B_IS_A_DIRECTORY:
      return EISDIR;
    case B_NAME_TOO_LONG:
      return ENAMETOOLONG;
    case B_LINK_LIMIT:
      return ELOOP;
    case B_NO_MORE_FDS:
      return EMFILE;
    case B_NO_MEMORY:
      return ENOMEM;
    case B_IO_ERROR:
      return EIO;
    case B_BUSY:
      return EBUSY;
    case B_FILE_ERROR:
      return EBADF;
    case B_BAD_VALUE:
      return EINVAL;
    case B_INTERRUPTED:
      return EINTR;
    case B_WOULD_BLOCK:
      return EAGAIN;
    default:
      return 0;
  }
}

}  // namespace

bool LoadReport::LeftSomethingOut() const {
  return readCut > 0 || rulesLeftOut > 0 || namesCut > 0 || ruleTextsCut > 0;
}

BString LoadReport::LeftOutText() const {
  if (!LeftSomethingOut()) return BString();
  BString text("Not all of the file could be loaded:");
  if (readCut > 0) {
    BString limit;
    if (readCut % (1 << 20) == 0)
      limit << readCut / (1 << 20) << " MiB";
    else
      limit << readCut << " bytes";
    text << "\nThe file is longer than " << limit << ": all after its first " << limit
         << " was left out.";
  }
  if (rulesLeftOut > 0) {
    Line(&text, rulesLeftOut, " rule was left out", " rules were left out");
    text << ": a list holds at most " << RuleListView::kMaxRules << " rules.";
  }
  if (namesCut > 0) {
    Line(&text, namesCut, " name was", " names were");
    text << " shortened to at most " << RuleName::kMaxBytes << " bytes.";
  }
  if (ruleTextsCut > 0) {
    Line(&text, ruleTextsCut, " rule text was", " rule texts were");
    text << " shortened to at most " << kRuleTextLimit << " bytes.";
  }
  text << "\nSaving replaces the file with what the list holds.";
  return text;
}

BString LoadReport::FailureText(status_t status) {
  BString text("Failed to load");
  // The kit refuses pipes and sockets, and the window anything else that
  // is no regular file, with this status.
  if (status == B_NOT_ALLOWED) return text << "\nIt is not a regular file.";
  const int error = ErrnoFor(status);
  if (error != 0)
    text << "\n" << std::strerror(error) << ".";
  else
    text << "\nError " << status << ".";
  return text;
}
