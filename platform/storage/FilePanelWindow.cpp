/*
 * Runs the window behind a file panel: it builds the controls, turns their messages into actions
 * and sends the user's choice to the target. Buttons, list, type finder and replace alert all
 * report through MessageReceived(), while the close box and Escape are caught earlier, in
 * DispatchMessage(). Messages to the target start from Prepared(), which copies the panel's own
 * message, and go to be_app_messenger if no target was set. A choice is sent first and then ends
 * in Done(), which may hide the panel and so send B_CANCEL as well.
 */
#include "storage/private/FilePanelWindow.h"

#include "app/Application.h"
#include "app/Message.h"
#include "interface/Alert.h"
#include "interface/Button.h"
#include "interface/ListView.h"
#include "interface/ScrollView.h"
#include "interface/StringItem.h"
#include "interface/TextControl.h"
#include "interface/private/WindowPrivate.h"
#include "storage/Entry.h"
#include "storage/Path.h"
#include "storage/private/FilePanelProtocol.h"
#include "storage/private/TypeFinder.h"
#include "support/Beep.h"

#include <cstdlib>
#include <cstring>

namespace {

using namespace file_panel_protocol;

constexpr float kWidth = 480;
constexpr float kHeight = 360;
constexpr float kButtonWidth = 80;
constexpr float kSpace = 8;

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  // An unset, empty or relative HOME gives the root folder, so the result is always an absolute
  // path.
  return home != nullptr && home[0] == '/' ? home : "/";
}

}  // namespace

// The caller's message is copied, while the filter is only pointed to and must stay alive as long
// as it is set. Flavours of 0 become B_FILE_NODE.
FilePanelWindow::FilePanelWindow(BFilePanel* panel, file_panel_mode mode, BMessenger* target,
                                 const entry_ref* directory, uint32 nodeFlavors, bool multiple,
                                 BMessage* message, BRefFilter* filter, bool modal,
                                 bool hideWhenDone)
    : BWindow(BRect(120, 120, 120 + kWidth, 120 + kHeight), mode == B_SAVE_PANEL ? "Save" : "Open",
              B_TITLED_WINDOW_LOOK, modal ? B_MODAL_APP_WINDOW_FEEL : B_NORMAL_WINDOW_FEEL, 0),
      fPanel(panel),
      fMode(mode),
      fHasTarget(target != nullptr),
      fMessage(message != nullptr ? new BMessage(*message) : nullptr),
      fFilter(filter),
      fFlavors(nodeFlavors != 0 ? nodeFlavors : static_cast<uint32>(B_FILE_NODE)),
      fHideWhenDone(hideWhenDone),
      fShowing(false),
      fRebuilding(false),
      fList(nullptr),
      fPathField(nullptr),
      fNameField(nullptr),
      fParentButton(nullptr),
      fHomeButton(nullptr),
      fCancelButton(nullptr),
      fDefaultButton(nullptr),
      fAlert(nullptr) {
  if (target != nullptr) fTarget = *target;
  SetSizeLimits(320, 4000, 240, 4000);
  // A save panel gets a single selection list whatever the caller asked for.
  BuildViews(multiple && mode == B_OPEN_PANEL);
  fFinder = std::make_unique<TypeFinder>(BMessenger(this), kTypes);
  // A starting folder that is missing or cannot be set falls back to the home folder.
  if (directory == nullptr || !SetDirectory(directory)) SetDirectory(HomeFolder());
}

FilePanelWindow::~FilePanelWindow() {
  // The finder's threads send to this window: they stop first.
  fFinder.reset();
  // This runs before the window's members and its child views are destroyed.
  if (fList != nullptr) fList->MakeEmpty();
}

void FilePanelWindow::BuildViews(bool multiple) {
  BView* back = new BView(Bounds(), "background", B_FOLLOW_ALL, B_WILL_DRAW);
  back->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
  AddChild(back);
  const float right = Bounds().Width();
  const float bottom = Bounds().Height();

  fParentButton = new BButton(BRect(kSpace, kSpace, kSpace + 60, kSpace + 24), "parent", "Parent",
                              new BMessage(kParent));
  fHomeButton = new BButton(BRect(kSpace + 66, kSpace, kSpace + 126, kSpace + 24), "home", "Home",
                            new BMessage(kHome));
  back->AddChild(fParentButton);
  back->AddChild(fHomeButton);
  fPathField = new BTextControl(BRect(kSpace + 134, kSpace + 2, right - kSpace, kSpace + 24),
                                "path", nullptr, "", nullptr, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
  fPathField->SetDivider(0);
  back->AddChild(fPathField);

  // The save panel gives up 32 more at the bottom for the name field. At the starting height of
  // 360 the list area ends at 284 instead of 316, the name field takes 292 to 314 and the buttons
  // 328 to 352.
  const float listBottom = bottom - (fMode == B_SAVE_PANEL ? 76 : 44);
  // The right edge leaves 14 free for the vertical scroll bar that the BScrollView adds.
  fList =
      new BListView(BRect(kSpace + 2, 42, right - kSpace - 2 - 14, listBottom - 2), "entries",
                    multiple ? B_MULTIPLE_SELECTION_LIST : B_SINGLE_SELECTION_LIST, B_FOLLOW_ALL);
  fList->SetInvocationMessage(new BMessage(kInvoked));
  fList->SetSelectionMessage(new BMessage(kSelected));
  back->AddChild(new BScrollView("scroller", fList, B_FOLLOW_ALL, 0, false, true));

  // In an open panel fNameField stays null, so code that uses it has to test it first.
  if (fMode == B_SAVE_PANEL) {
    fNameField =
        new BTextControl(BRect(kSpace, listBottom + 8, right - kSpace, listBottom + 30), "name",
                         "Name:", "", nullptr, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM);
    fNameField->SetDivider(50);
    back->AddChild(fNameField);
  }
  const BRect button(right - kSpace - kButtonWidth, bottom - kSpace - 24, right - kSpace,
                     bottom - kSpace);
  fDefaultButton = new BButton(button, "default", fMode == B_SAVE_PANEL ? "Save" : "Open",
                               new BMessage(kDefault), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
  // Cancel sits one button width and one gap to the left: at the starting width the default button
  // spans 392 to 472 and Cancel 304 to 384.
  fCancelButton = new BButton(button.OffsetByCopy(-kButtonWidth - kSpace, 0), "cancel", "Cancel",
                              new BMessage(kCancel), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
  back->AddChild(fCancelButton);
  back->AddChild(fDefaultButton);
  SetDefaultButton(fDefaultButton);
}

// ---- messages ----------------------------------------------------------------------------

void FilePanelWindow::DispatchMessage(BMessage* message, BHandler* handler) {
  // Returning without calling the base class is what keeps the window alive.
  if (message->what == B_QUIT_REQUESTED && handler == this) {
    HidePanel();  // the close box: the panel only goes away when deleted
    return;
  }
  if (message->what == B_KEY_DOWN) {
    const char* bytes = nullptr;
    int32 modifiers = 0;
    message->FindInt32("modifiers", &modifiers);
    // Escape is taken before the focused view sees it, so it also works while the user types in a
    // text field. With Command, Control or Option held it passes through as an ordinary key; Shift
    // makes no difference.
    if (message->FindString("bytes", &bytes) == B_OK && bytes != nullptr &&
        std::strcmp(bytes, "\x1b") == 0 &&
        (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) == 0) {
      HidePanel();
      return;
    }
  }
  BWindow::DispatchMessage(message, handler);
}

void FilePanelWindow::MessageReceived(BMessage* message) {
  switch (message->what) {
    case kParent: {
      BPath parent;
      BPath here(fDirectory.c_str());
      // At the root there is no parent, GetParent() fails and the folder stays as it is.
      if (here.GetParent(&parent) == B_OK) SetDirectory(parent.Path());
      break;
    }
    case kHome:
      SetDirectory(HomeFolder());
      break;
    case kDefault:
      DefaultAction();
      break;
    case kCancel:
      HidePanel();
      break;
    case kInvoked:
      Invoked();
      break;
    case kSelected:
      SelectionMoved();
      break;
    case kTypes:
      TakeTypes();
      break;
    // The alert's answer comes back as a message, so the window's thread does not wait for the
    // user.
    case kReplace:
      ReplaceAnswered(message);
      break;
    default:
      BWindow::MessageReceived(message);
  }
}

// A B_QUIT_REQUESTED for this window is caught in DispatchMessage() and does not lead here; a quit
// asked for in another way is allowed.
bool FilePanelWindow::QuitRequested() { return true; }

// ---- showing and hiding ------------------------------------------------------------------

void FilePanelWindow::ShowPanel() {
  // A second Show() only brings the window forward and leaves the listing and the focus alone.
  if (fShowing) {
    Activate();
    return;
  }
  fShowing = true;
  // A dialog of the window it serves: its target's, else the one the user
  // asked from.
  BLooper* looper = nullptr;
  // If the target has no looper here, or one that is not a window, the cast gives null and
  // OpenAsDialog() is called without a window to serve.
  if (fHasTarget) fTarget.Target(&looper);
  WindowPrivate::OpenAsDialog(this, dynamic_cast<BWindow*>(looper));
  Relist();  // what changed on disk while hidden shows now
  if (fNameField != nullptr)
    fNameField->MakeFocus();
  else
    fList->MakeFocus();
  Show();
}

void FilePanelWindow::HidePanel() {
  // This test makes B_CANCEL go out once for each showing, however many ways of closing come
  // together.
  if (!fShowing) return;
  // Cleared before WasHidden() is called, so a Hide() from inside that hook finds nothing left to
  // do.
  fShowing = false;
  Hide();
  BMessage cancel = Prepared(B_CANCEL);
  // Tells the target which request has ended. As a finished choice also hides the panel through
  // Done(), B_CANCEL alone does not mean that the user gave up.
  cancel.AddInt32("old_what", static_cast<int32>(PanelWhat()));
  cancel.AddPointer("source", fPanel);
  BMessenger target = fHasTarget ? fTarget : be_app_messenger;
  target.SendMessage(&cancel);
  fPanel->WasHidden();
}

void FilePanelWindow::Done() {
  // Otherwise the panel stays open for another choice and no B_CANCEL is sent.
  if (fHideWhenDone) HidePanel();
}

// ---- settings ----------------------------------------------------------------------------

void FilePanelWindow::SetTarget(BMessenger target) {
  fTarget = target;
  fHasTarget = true;
}

void FilePanelWindow::SetPanelMessage(BMessage* message) {
  // The window keeps its own copy, so the caller still owns the message. Null makes PanelWhat()
  // return the mode's default again.
  fMessage.reset(message != nullptr ? new BMessage(*message) : nullptr);
}

void FilePanelWindow::SetSaveText(const char* text) {
  // An open panel has no name field and ignores the text; null empties the field.
  if (fNameField != nullptr) fNameField->SetText(text != nullptr ? text : "");
}

void FilePanelWindow::SetButtonLabel(file_panel_button button, const char* label) {
  if (label == nullptr) return;
  (button == B_CANCEL_BUTTON ? fCancelButton : fDefaultButton)->SetLabel(label);
}

uint32 FilePanelWindow::PanelWhat() const {
  // A message supplied by the caller decides the what even if it was given only for its fields.
  if (fMessage != nullptr) return fMessage->what;
  return fMode == B_SAVE_PANEL ? B_SAVE_REQUESTED : B_REFS_RECEIVED;
}

// The panel's message with its fields, under another what.
BMessage FilePanelWindow::Prepared(uint32 what) const {
  BMessage message(what);
  if (fMessage != nullptr) {
    // The assignment also takes over the message's own what, so the wanted one has to be set again
    // afterwards.
    message = *fMessage;
    message.what = what;
  }
  return message;
}

// ---- sending -----------------------------------------------------------------------------

void FilePanelWindow::SendRefs(const std::vector<entry_ref>& refs) {
  BMessage message = Prepared(PanelWhat());
  // The panel's message may carry "refs" of its own; without this the target would receive them
  // mixed with the chosen entries.
  message.RemoveName("refs");
  for (const entry_ref& ref : refs)
    message.AddRef("refs", &ref);
  BMessenger target = fHasTarget ? fTarget : be_app_messenger;
  target.SendMessage(&message);
  // Comes after the sending, so the choice is sent before the B_CANCEL that hiding causes.
  Done();
}

void FilePanelWindow::SendSave(const std::string& name) {
  entry_ref directory;
  GetDirectory(&directory);
  BMessage message = Prepared(PanelWhat());
  // Both fields are cleared for the same reason as in SendRefs(): a reader that takes the first
  // value must find the folder and name chosen now.
  message.RemoveName("directory");
  message.RemoveName("name");
  message.AddRef("directory", &directory);
  message.AddString("name", name.c_str());
  BMessenger target = fHasTarget ? fTarget : be_app_messenger;
  target.SendMessage(&message);
  // As in SendRefs(), the panel hides only after the request has been sent.
  Done();
}
