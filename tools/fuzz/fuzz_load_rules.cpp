// Whole documents through RuleListView::LoadRules, with the header line put
// in front or not; the question asked of a file without it is answered by
// the fuzzer's bytes. Whatever loads must be at most 1000 rules with names
// of at most 63 bytes and no spare bits, and must save and load back the
// same.
#include "rulelist/ForeignFileQuestion.h"
#include "rulelist/RuleListView.h"
#include "support/DataIO.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int32 gAnswer = 0;

}  // namespace

// This target's own answer to the "File Alert": no display here.
int32 AskToLoadForeignFile() { return gAnswer; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1 << 21)) return 0;
  // The first byte: bit 0 puts the header in front, bit 1 declines.
  const uint8_t control = data[0];
  gAnswer = (control & 2) != 0 ? 1 : 0;
  std::string document;
  if ((control & 1) != 0) document = std::string(RuleListView::DATA_HEADER) + "\n";
  document.append(reinterpret_cast<const char*>(data + 1), size - 1);

  static RuleListView list(BRect(0, 0, 99, 99));
  list.RemoveAll();
  list.AddRule("before", 1, -1);
  BMemoryIO source(document.data(), document.size());
  if (list.LoadRules(&source) != B_OK) abort();
  if (list.CountItems() > 1000) abort();
  for (int32 i = 0; i < list.CountItems(); i++) {
    const char* name = list.RuleName(i);
    if (name == nullptr || std::strlen(name) > 63 || (list.RuleData(i) & 0xE000E000) != 0) abort();
  }

  // What was loaded saves as a document that loads back the same.
  BMallocIO saved;
  if (list.SaveRules(&saved) < 0) abort();
  saved.Seek(0, SEEK_FROM_START);
  RuleListView again(BRect(0, 0, 99, 99));
  if (again.LoadRules(&saved) != B_OK || again.CountItems() != list.CountItems()) abort();
  for (int32 i = 0; i < list.CountItems(); i++) {
    if (std::strcmp(again.RuleName(i), list.RuleName(i)) != 0 ||
        again.RuleData(i) != list.RuleData(i))
      abort();
  }
  return 0;
}
