/*
 * Moves patterns and pictures between files and the engine, as a handler in a window's thread. A
 * menu command shows a file panel, the panel's choice comes back as a message, and that turns into
 * a request to the engine with this handler as the place for the reply. The reply arrives under
 * the same code as its request and is finished by ExportDone, ImportDone or PictureDone. The
 * handler must belong to a running looper before its first message, since both panels and replies
 * address it there.
 */
#include "ui/PatternFiles.h"

#include "app/AppDefs.h"
#include "app/Message.h"
#include "core/EngineProtocol.h"
#include "interface/Alert.h"
#include "storage/DocumentSaver.h"
#include "storage/EntryRef.h"
#include "storage/FailureText.h"
#include "storage/FilePanel.h"
#include "storage/Path.h"
#include "support/String.h"
#include "support/TypeConstants.h"
#include "translation/PngEncoder.h"
#include "ui/ControlProtocol.h"
#include "ui/DocumentFile.h"

namespace {

using namespace control_protocol;
using namespace engine_protocol;

// Alerts go without waiting, so that the window keeps taking the engine's
// answers while one is up.
void Tell(const char* title, const char* text) {
  BAlert* alert = new BAlert(title, text, "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
  alert->Go(nullptr);
}

void Error(const char* text) { Tell("Error", text); }

}  // namespace

PatternFiles::PatternFiles(const BMessenger& engine) : BHandler("pattern files"), fEngine(engine) {}

PatternFiles::~PatternFiles() = default;

void PatternFiles::SetRuleTarget(const BMessenger& target) { fRuleTarget = target; }

void PatternFiles::MessageReceived(BMessage* message) {
  std::string path;
  switch (message->what) {
    case kExportItem:
      ShowPanel(&fExportPanel, B_SAVE_PANEL, kExportChosen);
      break;
    case kImportItem:
      ShowPanel(&fImportPanel, B_OPEN_PANEL, kImportChosen);
      break;
    case kPictureItem:
      ShowPanel(&fPicturePanel, B_SAVE_PANEL, kPictureChosen);
      break;
    case kExportChosen:
    case kPictureChosen:
      // The engine answers with the field or the picture, and the path with
      // it; the file is written here, off the engine's thread.
      if (SavePath(message, &path)) {
        BMessage request(message->what == kExportChosen ? kExportPattern : kCopyPicture);
        // The path travels with the request instead of being kept in a member, so two saves under
        // way at once do not mix up their files.
        request.AddString(kPathField, path.c_str());
        fEngine.SendMessage(&request, this);
      }
      break;
    case kImportChosen:
      ImportChosen(message, true);
      break;
    case kImportDropped:
      ImportChosen(message, false);
      break;
    case kExportPattern:
      ExportDone(message);
      break;
    case kImportPattern:
    case kPasteCells:  // a paste from the Edit menu, placed as an import is
      ImportDone(message);
      break;
    case kCopyPicture:
      PictureDone(message);
      break;
    case B_CANCEL:
      // A panel went away; it keeps its folder for the next time.
      break;
    default:
      BHandler::MessageReceived(message);
      break;
  }
}

// Each panel is made on first use and then kept, hidden between uses.
void PatternFiles::ShowPanel(std::unique_ptr<BFilePanel>* panel, int32 mode, uint32 what) {
  // The mode and the message code count only on the call that makes the panel; later calls just
  // show the same one again.
  if (*panel == nullptr) {
    BMessenger self(this);
    BMessage chosen(what);
    *panel = std::make_unique<BFilePanel>(static_cast<file_panel_mode>(mode), &self, nullptr, 0,
                                          false, &chosen, nullptr, false, true);
  }
  // One folder serves all three panels, so an import opens where the last export was saved. Until
  // a first choice sets it, the panel picks its own starting folder.
  if (!fFolder.empty()) (*panel)->SetPanelDirectory(fFolder.c_str());
  (*panel)->Show();
}

// Joins the save panel's folder and file name: "/tmp/cells" and "glider.txt" give
// "/tmp/cells/glider.txt". On false, `path` is left as it was and the caller sends no request.
bool PatternFiles::SavePath(BMessage* message, std::string* path) {
  entry_ref directory;
  const char* name = nullptr;
  if (message->FindRef("directory", &directory) != B_OK ||
      message->FindString("name", &name) != B_OK)
    return false;
  BPath folder(&directory);
  if (folder.InitCheck() != B_OK) return false;
  // Must come before Append(), which turns `folder` from the directory into the file's own path.
  fFolder = folder.Path();
  if (folder.Append(name) != B_OK) return false;
  *path = folder.Path();
  return true;
}

// Takes the first file of the message only. A dropped file passes false for `rememberFolder`, so
// that a drop does not change where the panels open next.
void PatternFiles::ImportChosen(BMessage* message, bool rememberFolder) {
  entry_ref ref;
  if (message->FindRef("refs", &ref) != B_OK) return;
  BPath path(&ref);
  if (path.InitCheck() != B_OK) {
    Error(FailureText("Failed to load", ref.name, path.InitCheck()).String());
    return;
  }
  BPath parent;
  if (rememberFolder && path.GetParent(&parent) == B_OK) fFolder = parent.Path();
  Import(path.Path());
}

void PatternFiles::Import(const char* path) {
  std::string text;
  const status_t status = DocumentFile::Load(path, &text);
  if (status == DocumentFile::kTooLarge) {
    Error("The file is too large for a pattern.");
    return;
  }
  if (status != B_OK) {
    Error(FailureText("Failed to load", path, status).String());
    return;
  }
  BMessage request(kImportPattern);
  // Sent as raw data with its length, not as a string, so that a zero byte in the file does not
  // cut the text short before the engine reads it.
  request.AddData(kTextField, B_RAW_TYPE, text.data(), static_cast<ssize_t>(text.size()), false);
  fEngine.SendMessage(&request, this);
}

// Without a path in the reply there is no file to write or to name in an alert, so it ends
// quietly. The text found below lies inside the reply and is written out before this returns.
void PatternFiles::ExportDone(BMessage* reply) {
  BString path;
  if (reply->FindString(kPathField, &path) != B_OK) return;
  const void* text = nullptr;
  ssize_t size = 0;
  BString error;
  // A missing text is what marks a failed export; the engine's own error is shown if it sent one,
  // else a general sentence.
  if (reply->FindData(kTextField, B_RAW_TYPE, &text, &size) != B_OK) {
    if (reply->FindString(kErrorField, &error) != B_OK) error = "The field gave no pattern.";
    Error(FailureText("Failed to save", path.String(), error.String()).String());
    return;
  }
  const status_t status =
      BDocumentSaver::Save(path.String(), text, static_cast<size_t>(size), "text/plain");
  if (status != B_OK) Error(FailureText("Failed to save", path.String(), status).String());
}

// An error ends the matter before any rule is passed on. Otherwise the rule and the count of lost
// cells are each optional, and a reply with neither is a plain success that shows nothing.
void PatternFiles::ImportDone(BMessage* reply) {
  BString error;
  if (reply->FindString(kErrorField, &error) == B_OK) {
    Error(error.String());
    return;
  }
  int32 rule = 0;
  if (reply->FindInt32(kRuleField, &rule) == B_OK && fRuleTarget.IsValid()) {
    // The rule comes from the engine's own answer, so the rule panel is asked to show it, not to
    // set it.
    BMessage news(kShowRule);
    news.AddInt32(kRuleField, rule);
    fRuleTarget.SendMessage(&news);
  }
  int64 lost = 0;
  if (reply->FindInt64(kLostField, &lost) == B_OK && lost > 0) {
    const char* const rest = lost == 1 ? " live cell did not fit in the field and was left out."
                                       : " live cells did not fit in the field and were left out.";
    const std::string text = std::to_string(lost) + rest;
    Tell("Import Pattern", text.c_str());
  }
}

void PatternFiles::PictureDone(BMessage* reply) {
  BString path;
  if (reply->FindString(kPathField, &path) != B_OK) return;
  const void* pixels = nullptr;
  ssize_t size = 0;
  int32 width = 0;
  int32 height = 0;
  std::string png;
  // The encoder is given only a pointer and the two sides, so the byte count must match them
  // exactly: 640 by 480 needs 1228800 bytes. The product is taken in 64 bits because 30000 by
  // 20000 pixels, at 4 bytes each, would overflow 32.
  if (reply->FindData(kPixelsField, B_RAW_TYPE, &pixels, &size) != B_OK ||
      reply->FindInt32(kWidthField, &width) != B_OK ||
      reply->FindInt32(kHeightField, &height) != B_OK || width <= 0 || height <= 0 ||
      static_cast<int64>(size) != static_cast<int64>(width) * height * 4) {
    Error(FailureText("Failed to save", path.String(), "The display gave no picture.").String());
    return;
  }
  // The whole picture is encoded in memory before the file is touched, so a failure here leaves an
  // existing file of that name as it was.
  if (!PngEncoder::Encode(static_cast<const uint32*>(pixels), width, height, &png)) {
    Error(
        FailureText("Failed to save", path.String(), "The picture could not be encoded.").String());
    return;
  }
  const status_t status = BDocumentSaver::Save(path.String(), png.data(), png.size(), "image/png");
  if (status != B_OK) Error(FailureText("Failed to save", path.String(), status).String());
}
