// The real program under a window manager, handed rule lists on its command
// line: they open one right after another, before the manager has told the
// program where any of them went, and still cascade apart, as the X server
// has them.
#include "SdlProgramTest.h"

#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using uitest::PollFor;

class SdlCascadeStoryTest : public uitest::SdlProgramTest {
 protected:
  // Where the window's content lies on the screen; false while unmapped.
  bool Origin(Window window, std::pair<int, int>* origin) {
    XWindowAttributes attributes;
    Window child = 0;
    if (XGetWindowAttributes(display, window, &attributes) == 0 ||
        attributes.map_state != IsViewable)
      return false;
    return XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &origin->first,
                                 &origin->second, &child);
  }

  TempFolder files{"combrix-cascade"};
};

TEST_F(SdlCascadeStoryTest, ListsFromTheCommandLineOpenApart) {
  const std::vector<std::string> names = {"a.rules", "b.rules", "c.rules"};
  std::vector<std::string> paths;
  for (const std::string& name : names) {
    paths.push_back(files / name);
    std::ofstream(paths.back()) << "%Combrix vers.1.0\n" << name << "\ta3\n";
  }
  StartProgram(paths);
  std::vector<Window> lists;
  for (const std::string& name : names) {
    lists.push_back(FindWindow(name.c_str()));
    ASSERT_NE(lists.back(), 0u) << name;
  }
  std::vector<std::pair<int, int>> origins(lists.size());
  const bool settled = PollFor(30, [&] {
    for (size_t i = 0; i < lists.size(); i++)
      if (!Origin(lists[i], &origins[i])) return false;
    return std::set(origins.begin(), origins.end()).size() == origins.size();
  });
  for (size_t i = 0; i < lists.size(); i++)
    std::printf("%s at (%d, %d)\n", names[i].c_str(), origins[i].first, origins[i].second);
  EXPECT_TRUE(settled) << "two lists open at one place";
}

}  // namespace
