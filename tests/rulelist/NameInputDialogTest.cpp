// The name dialog on its own: where it opens, what it sends on Enter and on
// "OK", that Tab and "Cancel" send nothing, the 63-byte limit over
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

TEST_F(NameInputDialogTest, NamesStayOneLineAndWithin63Bytes) {
  struct Case {
    std::vector<const char*> keys;
    std::string text;
  };
  std::vector<const char*> many(40, "\xc3\xa9");  // é, two bytes each
  const Case cases[] = {
      {many, std::string(31 * 2, 'x')},  // 62 bytes: a 32nd é would cut
      {{"a", "\t", "b"}, "ab"},
      {{"a", "\r", "b"}, "ab"},
  };
  for (const Case& c : cases) {
    Show("");
    for (const char* key : c.keys) {
      if (std::string(key) == "\t") {
        // Tab moves the focus; typed into the editor directly it is refused.
        BAutolock lock(dialog);
        dialog->TextControl()->TextView()->KeyDown("\t", 1);
        continue;
      }
      DisplayDriver::TypeKey(dialog, key);
    }
    ASSERT_TRUE(DisplayDriver::WaitForIdle(dialog));
    std::string expected = c.text;
    if (c.keys.size() == 40) {
      expected.clear();
      for (int i = 0; i < 31; i++)
        expected += "\xc3\xa9";
    }
    EXPECT_EQ(Text(), expected);
    itest::Close(dialog);
  }
}

}  // namespace
