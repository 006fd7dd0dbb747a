#include "engine/GenerationHandler.h"

#include "app/Message.h"
#include "core/CellBlock.h"
#include "core/Combrix.h"
#include "core/EngineProtocol.h"
#include "core/PatternReader.h"
#include "core/RlePattern.h"
#include "engine/CellEditor.h"
#include "engine/LifeDaemon.h"
#include "support/TypeConstants.h"

namespace ep = engine_protocol;

namespace {
constexpr int32 kInitialSize = 512;
constexpr int32 kSeedPatch = 31;
}  // namespace

GenerationHandler::GenerationHandler(LifeDaemon* daemon)
    : BHandler("GenerationHandler"),
      fField(std::make_unique<Combrix>()),
      fDaemon(daemon),
      fEditor(std::make_unique<CellEditor>(daemon, fField.get())) {
  fField->SetSize(kInitialSize, kInitialSize);
  // A field that could not be sized is attached all the same: it generates
  // nothing and describes itself as empty.
  AttachField(fField.get());
}

GenerationHandler::~GenerationHandler() { AttachField(nullptr); }

// Outside a dispatch (construction, destruction) the lock is taken here; it
// is recursive, so a caller that holds it already is fine. A closed lock
// means the daemon's thread has ended and nobody else looks at the field.
void GenerationHandler::AttachField(Combrix* field) {
  if (fDaemon == nullptr) return;
  LifeDaemon::Exclusive exclusive(fDaemon);
  fDaemon->SetField(field);
}

void GenerationHandler::MessageReceived(BMessage* message) {
  switch (message->what) {
    case ep::kRandomize:
      if (!message->HasBool(ep::kStartUpField)) fEditor->RecordUserChange();
      fField->Randomize();
      MarkChange(PopulationHistory::kRandomized);
      break;
    case ep::kSetRule: {
      int32 rule;
      if (message->FindInt32(ep::kRuleField, &rule) != B_OK) break;
      fField->SetRule(static_cast<uint32>(rule));
      MarkChange(PopulationHistory::kNewRule);
      fField->RandomizeLocal(kSeedPatch);  // something for the new rule to work on
      break;
    }
    case ep::kGetRule: {
      BMessage reply(ep::kGetRule);
      reply.AddInt32(ep::kRuleField, static_cast<int32>(fField->Rule()));
      message->SendReply(&reply, static_cast<BHandler*>(nullptr), B_INFINITE_TIMEOUT);
      break;
    }
    case ep::kResizeField:
      Resize(message);
      break;
    case ep::kSetActivity: {
      int32 value = 0;
      if (message->FindInt32(ep::kValueField, &value) == B_OK) fField->SetCounting(value != 0);
      break;
    }
    case ep::kGetActivity:
      ReplyActivity(message);
      break;
    case ep::kExportPattern:
      Export(message);
      break;
    case ep::kImportPattern:
      Import(message);
      break;
    case ep::kDrawCells:
      fEditor->Draw(message);
      break;
    case ep::kEndStroke:
      fEditor->EndStroke();
      break;
    case ep::kUndo:
      fEditor->Undo();
      break;
    case ep::kRedo:
      fEditor->Redo();
      break;
    case ep::kGetHistory:
      ReplyHistory(message);
      break;
    default:
      BHandler::MessageReceived(message);
      break;
  }
}

// Counting off, the reply says so by carrying nothing.
void GenerationHandler::ReplyActivity(BMessage* message) {
  BMessage reply(ep::kGetActivity);
  if (fField->IsCounting()) {
    fField->CountLastGeneration();
    const RuleActivity& activity = fField->Activity();
    for (int bit = 0; bit < 32; bit++)
      reply.AddInt64(ep::kCountsField, static_cast<int64>(activity.Count(bit)));
    reply.AddInt32(ep::kQuietField, static_cast<int32>(activity.QuietMask()));
  }
  message->SendReply(&reply, static_cast<BHandler*>(nullptr), B_INFINITE_TIMEOUT);
}

// The daemon keeps the field only while it is ready, so a refused resize
// leaves the daemon idle until a later one succeeds.
void GenerationHandler::Resize(BMessage* message) {
  int16 width, height;
  if (message->FindInt16(ep::kWidthField, &width) == B_OK &&
      message->FindInt16(ep::kHeightField, &height) == B_OK)
    fField->SetSize(width, height);
  // Steps of another size cannot be put back.
  fEditor->Forget();
  if (fDaemon == nullptr) return;
  fDaemon->AssumeExclusive();
  fDaemon->SetField(fField->InitCheck() ? fField.get() : nullptr);
}

// The reply carries the request's path back, so that the window writing
// the file need not keep it meanwhile.
void GenerationHandler::Export(BMessage* message) {
  BMessage reply(ep::kExportPattern);
  const BString text = RlePattern::Write(*fField);
  if (text.Length() == 0)
    reply.AddString(ep::kErrorField, "The field is not ready.");
  else
    reply.AddData(ep::kTextField, B_RAW_TYPE, text.String(), text.Length());
  BString path;
  if (message->FindString(ep::kPathField, &path) == B_OK) reply.AddString(ep::kPathField, path);
  message->SendReply(&reply, static_cast<BHandler*>(nullptr), B_INFINITE_TIMEOUT);
}

// A text that does not read leaves the field as it was; the reader's own
// message goes back to be shown.
void GenerationHandler::Import(BMessage* message) {
  const void* data = nullptr;
  ssize_t size = 0;
  if (message->FindData(ep::kTextField, B_RAW_TYPE, &data, &size) != B_OK) return;
  BMessage reply(ep::kImportPattern);
  PatternReader pattern;
  if (!pattern.Read(static_cast<const char*>(data), size)) {
    reply.AddString(ep::kErrorField, pattern.Error());
  } else {
    fEditor->RecordUserChange();
    const int64 lost = PlaceInMiddle(pattern);
    if (lost < 0) {
      reply.AddString(ep::kErrorField, "The field is not ready for a pattern.");
    } else {
      reply.AddInt32(ep::kRuleField, static_cast<int32>(fField->Rule()));
      reply.AddInt64(ep::kLostField, lost);
      MarkChange(PopulationHistory::kImported);
    }
  }
  message->SendReply(&reply, static_cast<BHandler*>(nullptr), B_INFINITE_TIMEOUT);
}

// A pattern lands in the middle of what the display shows now, whatever the
// dot size. One as wide or as tall as the field fills it as it was written.
int64 GenerationHandler::PlaceInMiddle(const CellPattern& pattern) {
  int32 width = 0;
  int32 height = 0;
  fField->GetSize(&width, &height);
  if (fDaemon == nullptr || pattern.Width() >= width || pattern.Height() >= height)
    return pattern.PlaceInto(fField.get());
  fDaemon->AssumeExclusive();
  int32 row = 0;
  int32 column = 0;
  fDaemon->Geometry().MiddleCell(&row, &column);
  CellBlock::Whole(*fField).Clear(fField.get());
  return pattern.PlaceAt(fField.get(), row - pattern.Height() / 2, column - pattern.Width() / 2);
}

void GenerationHandler::MarkChange(PopulationHistory::MarkKind kind) {
  if (fDaemon == nullptr) return;
  fDaemon->AssumeExclusive();
  fDaemon->Population()->MarkChange(kind);
}

void GenerationHandler::ReplyHistory(BMessage* message) {
  BMessage reply(ep::kGetHistory);
  reply.AddInt32(ep::kUndoField, fEditor->History().CountUndo());
  reply.AddInt32(ep::kRedoField, fEditor->History().CountRedo());
  message->SendReply(&reply, static_cast<BHandler*>(nullptr), B_INFINITE_TIMEOUT);
}
