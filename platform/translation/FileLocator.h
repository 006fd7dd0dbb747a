// Where a picture named by a relative path is found: the first folder of a
// list that holds a regular file of that name.
#pragma once

#include <string>
#include <vector>

class FileLocator {
 public:
  // The working directory, the executable's folder, share/combrix beside
  // the executable's folder (an installed program's data) and the data
  // folder of the configured prefix, in that order; folders that cannot be
  // found are left out.
  static std::vector<std::string> SearchFolders();
  // Tests: SearchFolders() gives `folders` from now on, or again the usual
  // ones when null, so that no installed picture answers for a missing one.
  static void OverrideSearchFolders(const std::vector<std::string>* folders);

  // The installed data folder, fixed when the program is built.
  static std::string DataFolder();

  // An absolute name as it is when it names a regular file; a relative one
  // joined to the first folder where it does. Empty when nothing fits.
  static std::string Locate(const char* name, const std::vector<std::string>& folders);
};
