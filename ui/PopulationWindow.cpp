/*
 * Drives the plot by polling: a timer message makes Poll send the engine the last generation seen,
 * and the answer returns under the same code to Received, which feeds the plot and moves fSeen on.
 * fAsking lets one request out at a time. The constructor switches the engine's counting on before
 * the timer starts, and closing stops the timer before switching it off. Menu commands arrive in
 * the same MessageReceived and change the scale, copy the series or save the plot's pixels.
 */
#include "ui/PopulationWindow.h"

#include "app/Clipboard.h"
#include "app/Message.h"
#include "app/MessageRunner.h"
#include "core/EngineProtocol.h"
#include "interface/Alert.h"
#include "interface/Menu.h"
#include "interface/MenuBar.h"
#include "interface/MenuItem.h"
#include "interface/StringView.h"
#include "storage/EntryRef.h"
#include "storage/FailureText.h"
#include "storage/FilePanel.h"
#include "storage/Path.h"
#include "support/TypeConstants.h"
#include "translation/PngEncoder.h"
#include "ui/ControlProtocol.h"
#include "ui/PopulationView.h"

#include <vector>

namespace ep = engine_protocol;
using namespace control_protocol;

namespace {

// Ten looks a second keep the plot live without costing the engine.
constexpr bigtime_t kPollInterval = 100000;
constexpr float kBarHeight = 20;
constexpr float kStatusHeight = 18;

BMenuItem* Item(const char* label, uint32 command, char shortcut = 0) {
  return new BMenuItem(label, new BMessage(command), shortcut, 0);
}

void SetRecording(const BMessenger& engine, bool on) {
  BMessage record(ep::kRecordPopulation);
  record.AddInt32(ep::kValueField, on ? 1 : 0);
  engine.SendMessage(&record);
}

}  // namespace

PopulationWindow::PopulationWindow(BRect frame, const BMessenger& engine)
    : BWindow(frame, "Population", B_TITLED_WINDOW, 0), fEngine(engine) {
  const BRect bounds = Bounds();
  // Rectangles include their last pixel, so the bar takes rows 0 to 19, the plot starts at row 20
  // and ends just above the 18 status rows.
  BMenuBar* bar = new BMenuBar(BRect(0, 0, bounds.right, kBarHeight - 1), "population mbar");
  BMenu* file = new BMenu("File");
  file->AddItem(Item("Save Picture...", kPopulationPicture));
  bar->AddItem(file);
  BMenu* edit = new BMenu("Edit");
  edit->AddItem(Item("Copy", kPopulationCopy, 'C'));
  bar->AddItem(edit);
  BMenu* scale = new BMenu("Scale");
  scale->SetRadioMode(true);
  BMenuItem* linear = Item("Linear", kPopulationLinear);
  scale->AddItem(linear);
  scale->AddItem(Item("Logarithmic", kPopulationLogarithmic));
  linear->SetMarked(true);
  bar->AddItem(scale);
  AddChild(bar);

  fStatus =
      new BStringView(BRect(4, bounds.bottom - kStatusHeight + 1, bounds.right - 4, bounds.bottom),
                      "population status", "", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM);
  fPlot = new PopulationView(BRect(0, kBarHeight, bounds.right, bounds.bottom - kStatusHeight),
                             fStatus);
  AddChild(fPlot);
  AddChild(fStatus);
  SetSizeLimits(160, 4000, 120, 4000);

  SetRecording(fEngine, true);
  const BMessage poll(kPopulationPoll);
  fPoller = std::make_unique<BMessageRunner>(BMessenger(this), &poll, kPollInterval);
}

PopulationWindow::~PopulationWindow() = default;

// Closed, it is gone: the engine stops counting, and the next Play >
// Population starts a plot of its own.
bool PopulationWindow::QuitRequested() {
  fPoller.reset();
  SetRecording(fEngine, false);
  return true;
}

void PopulationWindow::MessageReceived(BMessage* message) {
  switch (message->what) {
    case kPopulationPoll:
      Poll();
      break;
    case ep::kGetPopulation:
      Received(message);
      break;
    case kPopulationCopy:
      BClipboard::PutText(fPlot->Csv());
      break;
    case kPopulationLinear:
      fPlot->SetScale(PopulationView::kLinear);
      break;
    case kPopulationLogarithmic:
      fPlot->SetScale(PopulationView::kLogarithmic);
      break;
    case kPopulationPicture: {
      // Made on first use and kept; it hides itself after a choice, and its answer comes back here
      // as kPopulationPictureChosen.
      if (fPicturePanel == nullptr) {
        BMessenger self(this);
        BMessage chosen(kPopulationPictureChosen);
        fPicturePanel = std::make_unique<BFilePanel>(B_SAVE_PANEL, &self, nullptr, 0, false,
                                                     &chosen, nullptr, false, true);
      }
      fPicturePanel->Show();
      break;
    }
    case kPopulationPictureChosen:
      SavePicture(message);
      break;
    default:
      BWindow::MessageReceived(message);
      break;
  }
}

// One request at a time: a slow engine gets no pile of them.
void PopulationWindow::Poll() {
  if (fAsking) return;
  BMessage request(ep::kGetPopulation);
  request.AddInt64(ep::kGenerationField, fSeen);
  // A failed send leaves fAsking false, so the next tick tries again.
  fAsking = fEngine.SendMessage(&request, this) == B_OK;
}

void PopulationWindow::Received(BMessage* reply) {
  // Cleared before the reply is checked; otherwise one bad reply would end the polling for good.
  fAsking = false;
  int64 first = 0;
  const void* data = nullptr;
  ssize_t size = 0;
  if (reply->FindInt64(ep::kGenerationField, &first) != B_OK ||
      reply->FindData(ep::kCountsField, B_RAW_TYPE, &data, &size) != B_OK)
    return;
  const int64* counts = static_cast<const int64*>(data);
  // Whole values only: 24 bytes make 3 counts. They are copied out here, before data and size are
  // used again for the marks.
  const std::vector<int64> series(counts, counts + size / static_cast<ssize_t>(sizeof(int64)));
  fPlot->Append(first, series);
  // Ten counts from generation 101 on make fSeen 110; an empty reply leaves it, so the next
  // request names the same generation.
  if (!series.empty()) fSeen = first + static_cast<int64>(series.size()) - 1;
  if (reply->FindData(ep::kMarksField, B_RAW_TYPE, &data, &size) == B_OK) {
    const int64* marks = static_cast<const int64*>(data);
    // Marks come in pairs of generation and kind; the i + 1 keeps an odd last value from being
    // read as half a pair.
    for (ssize_t i = 0; i + 1 < size / static_cast<ssize_t>(sizeof(int64)); i += 2)
      fPlot->AddMark(marks[i], static_cast<int32>(marks[i + 1]));
  }
}

// The plot's own pixels, as the window shows them.
void PopulationWindow::SavePicture(BMessage* chosen) {
  entry_ref directory;
  const char* name = nullptr;
  if (chosen->FindRef("directory", &directory) != B_OK || chosen->FindString("name", &name) != B_OK)
    return;
  BPath path(&directory);
  if (path.InitCheck() != B_OK || path.Append(name) != B_OK) return;
  // Draws what is still pending first, or the copy could show the plot as it was before the last
  // change.
  UpdateIfNeeded();
  std::vector<uint32> pixels;
  int32 width = 0;
  int32 height = 0;
  status_t status = CopyPixels(&pixels, &width, &height);
  const BRect frame = fPlot->Frame();
  const int32 left = static_cast<int32>(frame.left);
  const int32 top = static_cast<int32>(frame.top);
  // The copy is of the whole window, so the plot is cut out of it, clipped at the copy's right and
  // bottom edges.
  const int32 w = std::min(static_cast<int32>(frame.Width()) + 1, width - left);
  const int32 h = std::min(static_cast<int32>(frame.Height()) + 1, height - top);
  std::vector<uint32> plot;
  // Row y starts at (top + y) * width + left: in a copy 400 pixels wide, with top 20 and left 0,
  // row 2 starts at 8800. After a failed copy nothing is read.
  for (int32 y = 0; status == B_OK && y < h; y++)
    plot.insert(plot.end(), pixels.begin() + (top + y) * width + left,
                pixels.begin() + (top + y) * width + left + w);
  if (status == B_OK) status = PngEncoder::WriteFile(path.Path(), plot.data(), w, h);
  if (status != B_OK) {
    BAlert* alert = new BAlert("Error", FailureText("Failed to save", path.Path(), status).String(),
                               "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
    // Go with a null invoker returns at once, so the window keeps handling messages while the
    // alert is up.
    alert->Go(nullptr);
  }
}
