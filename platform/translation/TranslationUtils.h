// Loading pictures from files. TGA, PNG and BMP files become B_RGBA32
// bitmaps; anything that is missing, cut short, damaged or too large to be
// a sensible picture gives null.
#pragma once

class BBitmap;
class BTranslatorRoster;

class BTranslationUtils {
 public:
  // A new bitmap the caller deletes, or null. A relative name is looked for
  // in the working directory, then beside the executable, then in the
  // installed data folder. The roster is accepted for compatibility; the
  // decoders are built in.
  static BBitmap* GetBitmapFile(const char* name, BTranslatorRoster* roster = nullptr);

 private:
  BTranslationUtils() = delete;
};
