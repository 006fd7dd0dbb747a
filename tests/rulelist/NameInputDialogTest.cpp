// The name dialog on its own: where it opens, what it sends on Enter and on
// "OK" (once), that Tab and "Cancel" send nothing, the 63-byte limit over
// multi-byte characters, and names that stay one line.
#include "Eventually.h"
#include "platform/interface/InterfaceTestSupport.h"

#include "app/Looper.h"
#include "app/Message.h"
#include "interface/Button.h"
#include "interface/TextControl.h"
#include "interface/TextView.h"
#include "rulelist/NameInputDialog.h"
#include "support/Autolock.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

// The centre of a view's bounds in its window's coordinates; window locked.
BPoint CentreInWindow(BView* view) {
  const BRect b = view->Bounds();
  return view->Window()->ConvertFromScreen(
      view->ConvertToScreen(BPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2)));
}

class Receiver : public BLooper {
 public:
  Receiver() : BLooper("name receiver") {}
  void MessageReceived(BMessage* message) override {
    std::lock_guard<std::mutex> lock(fMutex);
    fReceived.push_back(*message);
  }
  std::vector<BMessage> Received() {
    std::lock_guard<std::mutex> lock(fMutex);
    return fReceived;
  }

 private:
  std::mutex fMutex;
  std::vector<BMessage> fReceived;
};

class NameInputDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    itest::EnsureHeadless();
    receiver = new Receiver;
    receiver->Run();
  }
  void TearDown() override {
    if (alive.IsValid()) itest::Close(dialog);
    receiver->Lock();
    receiver->Quit();
  }
  void Show(const char* text) {
    BMessage* message = new BMessage('RlR6');
    message->AddInt32("rule", 42);
    dialog = new NameInputDialog(BPoint(100, 100), message, receiver, "Add current rule as:", text);
    alive = BMessenger(dialog);
    dialog->Show();
    ASSERT_TRUE(DisplayDriver::WaitForIdle(dialog));
  }
  std::string Text() {
    BAutolock lock(dialog);
    return dialog->TextControl()->Text();
  }
  BPoint Button(const char* name) {
    BAutolock lock(dialog);
    BView* button = dialog->FindView(name);
    return CentreInWindow(button);
  }
  // The names sent once the dialog has gone, or has not.
  std::vector<std::string> Sent(bool gone) {
    if (gone)
      EXPECT_TRUE(eventually([&] { return !alive.IsValid(); }));
    else
      EXPECT_TRUE(DisplayDriver::WaitForIdle(dialog));
    BMessage sync('sync');
    BMessenger(receiver).SendMessage(&sync, &sync);
    std::vector<std::string> names;
    for (const BMessage& m : receiver->Received()) {
      if (m.what != 'RlR6') continue;
      const char* name = nullptr;
      int32 rule = 0;
      EXPECT_EQ(m.FindInt32("rule", &rule), B_OK);
      EXPECT_EQ(rule, 42);
      if (m.FindString("name", &name) == B_OK) names.push_back(name);
    }
    return names;
  }

  Receiver* receiver = nullptr;
  NameInputDialog* dialog = nullptr;
  BMessenger alive;
};

TEST_F(NameInputDialogTest, OpensWhereAskedWithTheTextFocused) {
  Show("new rule");
  BAutolock lock(dialog);
  EXPECT_EQ(dialog->Frame().LeftTop(), BPoint(100, 100));
  EXPECT_STREQ(dialog->Title(), "Name Input");
  EXPECT_EQ(dialog->Look(), B_DOCUMENT_WINDOW_LOOK);
  EXPECT_EQ(dialog->Feel(), B_MODAL_SUBSET_WINDOW_FEEL);
  EXPECT_EQ(dialog->Flags(), 0x84048u);
  EXPECT_EQ(dialog->CurrentFocus(), dialog->TextControl()->TextView());
  EXPECT_STREQ(dialog->TextControl()->Text(), "new rule");
}

TEST_F(NameInputDialogTest, EnterAndOkConfirm) {
  for (const char* how : {"enter", "ok", "empty"}) {
    SCOPED_TRACE(how);
    Show("new rule");
    const size_t before = Sent(false).size();
    if (std::string(how) == "empty")
      DisplayDriver::TypeKey(dialog, "\b");
    else
      DisplayDriver::TypeKey(dialog, "z");
    if (std::string(how) == "ok")
      DisplayDriver::Click(dialog, Button("ok"));
    else
      DisplayDriver::TypeKey(dialog, "\n");
    const std::vector<std::string> names = Sent(true);
    ASSERT_EQ(names.size(), before + 1);
    EXPECT_EQ(names.back(), std::string(how) == "empty" ? "" : "z");
  }
}

TEST_F(NameInputDialogTest, CancelTabAndTheCloseBoxSendNothing) {
  Show("new rule");
  DisplayDriver::TypeKey(dialog, "q");
  DisplayDriver::TypeKey(dialog, "\t");  // on to the next control: no confirmation
  EXPECT_TRUE(Sent(false).empty());
  EXPECT_TRUE(alive.IsValid());
  DisplayDriver::Click(dialog, Button("cancel"));
  EXPECT_TRUE(Sent(true).empty());
  Show("x");
  DisplayDriver::CloseBox(dialog);
  EXPECT_TRUE(Sent(true).empty());
}

TEST_F(NameInputDialogTest, TypedNamesStayWithin63Bytes) {
  Show("");
  for (int i = 0; i < 40; i++)
    DisplayDriver::TypeKey(dialog, "\xc3\xa9");  // é, two bytes each
  ASSERT_TRUE(DisplayDriver::WaitForIdle(dialog));
  std::string expected;
  for (int i = 0; i < 31; i++)  // 62 bytes: a 32nd é would cut
    expected += "\xc3\xa9";
  EXPECT_EQ(Text(), expected);
}

// Tab, line feed and carriage return given as the first text or pasted
// from another program: the name sent is one line, each a blank.
TEST_F(NameInputDialogTest, LineBreaksGivenOrPastedAreSentAsBlanks) {
  struct Case {
    const char* given;
    const char* pasted;  // null: nothing
    std::string sent;
  };
  const Case cases[] = {
      {"a\tb\rc\nd", nullptr, "a b c d"},
      {"", "x\ty\r\nz", "x y  z"},
      {"", "\tlead\r", " lead "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    Show(c.given);
    const size_t before = Sent(false).size();
    if (c.pasted != nullptr) {
      DisplayDriver::SetDesktopClipboard(c.pasted);
      DisplayDriver::TypeKey(dialog, "v", B_COMMAND_KEY);
    }
    DisplayDriver::TypeKey(dialog, "\n");
    const std::vector<std::string> names = Sent(true);
    ASSERT_EQ(names.size(), before + 1);
    EXPECT_EQ(names.back(), c.sent);
  }
}

// A second Enter, or a click on "OK", queued behind the first confirmation
// while the dialog closes: the name is sent once.
TEST_F(NameInputDialogTest, ConfirmsOnce) {
  for (const char* second : {"enter", "ok"}) {
    SCOPED_TRACE(second);
    Show("once");
    const size_t before = Sent(false).size();
    const BPoint ok = Button("ok");
    {
      // Held until both are queued: the first may close the dialog, and
      // the driver names a window by its object.
      BAutolock hold(dialog);
      DisplayDriver::TypeKey(dialog, "\n");
      if (std::string(second) == "ok")
        DisplayDriver::Click(dialog, ok);
      else
        DisplayDriver::TypeKey(dialog, "\n");
    }
    const std::vector<std::string> names = Sent(true);
    EXPECT_EQ(names.size(), before + 1);
  }
}

}  // namespace
