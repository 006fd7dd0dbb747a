// Documents saved in one step: over a file with a second link, over a
// read-only one, after a save that was killed half-way, and with a writer
// that gives up, which must leave the old file as it was.
#include "storage/DocumentSaver.h"

#include "storage/Entry.h"
#include "storage/EntryRef.h"

#include "platform/storage/StorageTestSupport.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

const std::string kOld = "x = 1, y = 1\no!\n";
const std::string kFresh = "x = 2, y = 1\n2o!\n";
const std::string kStale = ".pattern.rle.combrix-save-0a0b0c";

TEST(DocumentSaver, KeepsWhatTheFileHad) {
  const struct {
    const char* story;
    mode_t mode;
    bool secondLink;
    bool saved;
  } cases[] = {
      {"a second link", 0644, true, true},
      {"read-only", 0444, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    stest::TempDir folder;
    const std::string path = folder / "pattern.rle";
    stest::WriteFile(path, kOld, c.mode);
    if (c.secondLink) {
      ASSERT_EQ(link(path.c_str(), (folder / "other.rle").c_str()), 0);
    }
    // What a killed save of the same file left.
    stest::WriteFile(folder / kStale, "half");
    const status_t status =
        BDocumentSaver::Save(path.c_str(), kFresh.data(), kFresh.size(), "text/plain");
    EXPECT_EQ(status == B_OK, c.saved);
    EXPECT_EQ(stest::ReadFile(path), c.saved ? kFresh : kOld);
    if (c.secondLink) {
      EXPECT_EQ(stest::ReadFile(folder / "other.rle"), kFresh);
      struct stat st = {};
      stat(path.c_str(), &st);
      EXPECT_EQ(st.st_nlink, 2u);
    }
    EXPECT_EQ(stest::PathExists(folder / kStale), !c.saved);
  }
}

// The writer's own stream, by path and by ref: what it wrote is the file,
// typed; what it gave up on never reaches the file.
TEST(DocumentSaver, WritesWhatTheWriterGives) {
  const struct {
    const char* story;
    bool byRef;
    status_t writer;
  } cases[] = {
      {"by path", false, B_OK},
      {"by ref", true, B_OK},
      {"a writer that gives up", false, B_IO_ERROR},
      {"a writer that gives up, by ref", true, B_DEVICE_FULL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    stest::TempDir folder;
    const std::string path = folder / "pattern.rle";
    stest::WriteFile(path, kOld);
    const BDocumentSaver::Writer write = [&](BDataIO* out) -> status_t {
      const ssize_t half = static_cast<ssize_t>(kFresh.size() / 2);
      if (out->Write(kFresh.data(), half) != half) return B_IO_ERROR;
      if (c.writer != B_OK) return c.writer;
      const ssize_t rest = static_cast<ssize_t>(kFresh.size()) - half;
      return out->Write(kFresh.data() + half, rest) == rest ? B_OK : B_IO_ERROR;
    };
    entry_ref ref;
    ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
    const status_t status = c.byRef ? BDocumentSaver::Save(&ref, "text/x-pattern", write)
                                    : BDocumentSaver::Save(path.c_str(), "text/x-pattern", write);
    EXPECT_EQ(status, c.writer);
    EXPECT_EQ(stest::ReadFile(path), c.writer == B_OK ? kFresh : kOld);
    if (c.writer == B_OK) {
      EXPECT_EQ(stest::RawAttr(path, "user.mime_type"), "text/x-pattern");
    }
    EXPECT_EQ(stest::Listing(folder.Path()), (std::set<std::string>{"pattern.rle"}));
  }
}

TEST(DocumentSaver, RefusesWhatIsNoDocument) {
  stest::TempDir folder;
  EXPECT_EQ(BDocumentSaver::Save(static_cast<const char*>(nullptr), "a", 0, "text/plain"),
            B_BAD_VALUE);
  EXPECT_EQ(BDocumentSaver::Save((folder / "a").c_str(), nullptr, 3, "text/plain"), B_BAD_VALUE);
  EXPECT_EQ(BDocumentSaver::Save(static_cast<const entry_ref*>(nullptr), "text/plain",
                                 [](BDataIO*) { return B_OK; }),
            B_BAD_VALUE);
  EXPECT_NE(BDocumentSaver::Save(folder.Path().c_str(), kFresh.data(), kFresh.size(), "text/plain"),
            B_OK);
  EXPECT_FALSE(stest::PathExists(folder / "a"));
}

}  // namespace
