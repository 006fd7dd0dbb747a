// Ctrl+X, C, V and A in text fields: between fields of two windows, and to
// and from the desktop's clipboard that other programs share.
#include "RecordingWindow.h"

#include "app/Clipboard.h"
#include "interface/TextControl.h"
#include "interface/TextView.h"
#include "support/Autolock.h"

#include <gtest/gtest.h>

#include <string>

using namespace itest;

namespace {

// Two windows with one text field each, so that a copy in one and a paste in the other must pass
// through the clipboard. Set and Text lock the window they touch. Chord holds no lock, because the
// window needs its own lock to handle the key while the test waits.
class TextClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureHeadless();
    fA = new BTextControl(BRect(10, 10, 209, 30), "a", nullptr, "", nullptr);
    fB = new BTextControl(BRect(10, 10, 209, 30), "b", nullptr, "", nullptr);
    fWindowA = OpenWith(Rect(100, 100, 319, 149), {fA});
    fWindowB = OpenWith(Rect(400, 100, 619, 149), {fB});
    // Each window has a focus view of its own, so both fields can hold the focus at once and a
    // chord sent to either window reaches its field.
    for (auto [w, c] : {std::pair{fWindowA, fA}, std::pair{fWindowB, fB}}) {
      BAutolock lock(w);
      c->MakeFocus(true);
    }
  }
  void TearDown() override {
    Close(fWindowA);
    Close(fWindowB);
  }
  // The text goes in before the selection, because the offsets are byte positions in the new text.
  void Set(BWindow* w, BTextControl* c, const char* text, int32 start, int32 end) {
    BAutolock lock(w);
    c->SetText(text);
    c->TextView()->Select(start, end);
  }
  // Returns a copy made under the lock, since the control's own buffer may change once the lock is
  // gone.
  std::string Text(BWindow* w, BTextControl* c) {
    BAutolock lock(w);
    return c->Text();
  }
  // A failed ASSERT returns from this helper only: the failure is recorded, but the calling test
  // runs on.
  void Chord(BWindow* w, const char* key) {
    DisplayDriver::TypeKey(w, key, B_COMMAND_KEY);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  }

  RecordingWindow* fWindowA = nullptr;
  RecordingWindow* fWindowB = nullptr;
  BTextControl* fA = nullptr;
  BTextControl* fB = nullptr;
};

TEST_F(TextClipboardTest, CopyInOneFieldPasteInAnother) {
  // "copy " takes five bytes and the euro sign three, so 5 to 8 selects exactly that character.
  Set(fWindowA, fA, "copy \xE2\x82\xAC this", 5, 8);
  Chord(fWindowA, "c");
  EXPECT_EQ(Text(fWindowA, fA), "copy \xE2\x82\xAC this") << "copying leaves the text";
  EXPECT_EQ(DisplayDriver::DesktopClipboard(), "\xE2\x82\xAC");
  Set(fWindowB, fB, "[]", 1, 1);
  Chord(fWindowB, "v");
  EXPECT_EQ(Text(fWindowB, fB), "[\xE2\x82\xAC]");
  // Cut takes it out; select all and paste replaces everything.
  Set(fWindowA, fA, "cut me", 0, 4);
  // Bytes 0 to 4 are "cut " with its blank, which is why "me" stays behind without one.
  Chord(fWindowA, "x");
  EXPECT_EQ(Text(fWindowA, fA), "me");
  EXPECT_EQ(DisplayDriver::DesktopClipboard(), "cut ");
  Chord(fWindowB, "a");
  Chord(fWindowB, "v");
  EXPECT_EQ(Text(fWindowB, fB), "cut ");
  // With nothing selected there is nothing to copy or cut: the clipboard keeps its text.
  Set(fWindowA, fA, "nothing", 3, 3);
  Chord(fWindowA, "c");
  Chord(fWindowA, "x");
  EXPECT_EQ(DisplayDriver::DesktopClipboard(), "cut ");
  EXPECT_EQ(Text(fWindowA, fA), "nothing");
}

TEST_F(TextClipboardTest, TextFromOtherProgramsArrivesOnOneLine) {
  // Each text is pasted between the angle brackets, which makes blanks at either end visible. Tab,
  // line feed and carriage return each become one blank, so "\r\n" gives two, and a stray byte
  // becomes the three-byte replacement character.
  struct Case {
    const char* desktop;
    const char* expected;
  } cases[] = {
      {"plain", "<plain>"},
      {"tab\there", "<tab here>"},
      {"two\nlines\r\n", "<two lines  >"},
      {"bad \xFF byte", "<bad \xEF\xBF\xBD byte>"},
      {"", "<>"},
  };
  for (const Case& c : cases) {
    DisplayDriver::SetDesktopClipboard(c.desktop);
    Set(fWindowB, fB, "<>", 1, 1);
    Chord(fWindowB, "v");
    EXPECT_EQ(Text(fWindowB, fB), c.expected) << c.desktop;
  }
}

TEST_F(TextClipboardTest, APasteThatDoesNotFitIsRefusedWhole) {
  {
    BAutolock lock(fWindowB);
    // The limit applies to the text as it would be after the paste, with the selected bytes
    // already gone. "12345" at the end of "ab" would make 7 bytes and is refused; over the
    // selected "ab" it makes 5 and goes in. The block ends here to release the lock before the
    // chords.
    fB->TextView()->SetMaxBytes(6);
  }
  struct Case {
    const char* desktop;
    const char* before;
    int32 start, end;
    const char* expected;
  } cases[] = {
      {"1234", "ab", 2, 2, "ab1234"},
      {"12345", "ab", 2, 2, "ab"},
      {"12345", "ab", 0, 2, "12345"},                // the selection makes room
      {"\xE2\x82\xAC\xE2\x82\xAC", "a", 1, 1, "a"},  // six bytes into five
      {"\xE2\x82\xAC\xE2\x82\xAC", "a", 0, 1, "\xE2\x82\xAC\xE2\x82\xAC"},
  };
  for (const Case& c : cases) {
    DisplayDriver::SetDesktopClipboard(c.desktop);
    Set(fWindowB, fB, c.before, c.start, c.end);
    Chord(fWindowB, "v");
    EXPECT_EQ(Text(fWindowB, fB), c.expected) << c.desktop << " into " << c.before;
  }
}

TEST_F(TextClipboardTest, TheApplicationClipboardSeesWhatTheFieldsCopied) {
  Set(fWindowA, fA, "shared", 0, 6);
  Chord(fWindowA, "c");
  ASSERT_TRUE(be_clipboard->Lock());
  const void* data = nullptr;
  ssize_t size = 0;
  // The pointer leads into the clipboard's message and the data carries no promise of a
  // terminator, so the string is built from pointer and size while the clipboard is still locked.
  ASSERT_EQ(be_clipboard->Data()->FindData("text/plain", B_MIME_TYPE, &data, &size), B_OK);
  EXPECT_EQ(std::string(static_cast<const char*>(data), static_cast<size_t>(size)), "shared");
  // A program's own commit reaches the fields and the desktop.
  be_clipboard->Clear();
  // The length of 3 leaves the terminating zero out of the data.
  be_clipboard->Data()->AddData("text/plain", B_MIME_TYPE, "own", 3);
  // Until the commit, the new text is only in the clipboard's message; the commit hands it on to
  // the desktop.
  be_clipboard->Commit();
  be_clipboard->Unlock();
  EXPECT_EQ(DisplayDriver::DesktopClipboard(), "own");
  Set(fWindowB, fB, "", 0, 0);
  Chord(fWindowB, "v");
  EXPECT_EQ(Text(fWindowB, fB), "own");
}

}  // namespace
