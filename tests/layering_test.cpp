// The layers of the source tree and the only directions their includes may
// point. The build already keeps a library from finding the headers of a
// library it does not link; this test also catches an include that points up
// through a link that should not exist.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each layer and the layers it may include (itself always). A path belongs to
// the layer with the longest matching folder prefix.
const std::map<std::string, std::set<std::string>>& Layers() {
  static const std::map<std::string, std::set<std::string>> layers = {
      // Writing files all or nothing: below both the program's layers and
      // the platform's, and knows neither.
      {"fileio", {}},
      {"core", {}},
      {"expr", {"core"}},
      {"methodio", {"fileio", "core", "expr"}},
      {"methods", {"fileio", "core", "expr", "methodio"}},
      {"platform/host", {"fileio"}},
      {"platform/terminal", {"fileio", "platform/host"}},
      {"platform/gfx", {"fileio", "platform/terminal", "platform/host"}},
      {"platform/tui", {"fileio", "platform/terminal", "platform/host"}},
      // The graphs draw what the methods computed: a floor above them.
      {"graph",
       {"fileio", "core", "expr", "methodio", "methods", "platform/gfx", "platform/terminal",
        "platform/host"}},
      {"desktop",
       {"fileio", "core", "expr", "methodio", "methods", "graph", "platform/gfx",
        "platform/terminal", "platform/tui", "platform/host"}},
      {"resources",
       {"fileio", "core", "expr", "methodio", "desktop", "methods", "graph", "platform/gfx",
        "platform/terminal", "platform/tui", "platform/host"}},
      {"app",
       {"fileio", "core", "expr", "methodio", "desktop", "methods", "graph", "resources",
        "platform/gfx", "platform/terminal", "platform/tui", "platform/host"}},
      // The yes/no prompt shares no code with the rest.
      {"askyn", {}},
  };
  return layers;
}

// The layer a repository path lies in, or "" for none (tests, tools, ...).
std::string LayerOf(const std::string& path) {
  std::string best;
  for (const auto& [layer, allowed] : Layers()) {
    if ((path == layer || path.rfind(layer + "/", 0) == 0) && layer.size() > best.size()) {
      best = layer;
    }
  }
  return best;
}

struct Violation {
  std::string file;
  int line;
  std::string include;
};

std::vector<Violation> FindViolations(const fs::path& root) {
  static const std::regex include_re(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<Violation> found;
  for (const auto& [layer, unused] : Layers()) {
    if (!fs::is_directory(root / layer)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      const std::string own = LayerOf(file);
      if (own != layer) continue;  // visited under its own, deeper layer
      const auto& allowed = Layers().at(own);
      std::ifstream in(entry.path());
      std::string text;
      int line = 0;
      while (std::getline(in, text)) {
        ++line;
        std::smatch m;
        if (!std::regex_search(text, m, include_re)) continue;
        const std::string target = LayerOf(m[1].str());
        const bool project_header = fs::exists(root / m[1].str());
        if (!project_header) continue;
        if (target.empty() || (target != own && !allowed.count(target))) {
          found.push_back({file, line, m[1].str()});
        }
      }
    }
  }
  return found;
}

TEST(Layering, NoFolderIncludesALayerAboveIt) {
  const fs::path root = SUMVELTA_SOURCE_DIR;
  std::string report;
  for (const Violation& v : FindViolations(root)) {
    report += v.file + ":" + std::to_string(v.line) + " includes " + v.include + "\n";
  }
  EXPECT_EQ(report, "");
}

TEST(Layering, TheCheckSeesAnUpwardInclude) {
  const fs::path root = fs::temp_directory_path() / ("layering_" + std::to_string(::getpid()));
  fs::create_directories(root / "methods");
  fs::create_directories(root / "app");
  fs::create_directories(root / "desktop");
  fs::create_directories(root / "methodio");
  std::ofstream(root / "app/main_app.h") << "#pragma once\n";
  std::ofstream(root / "desktop/form.h") << "#pragma once\n";
  std::ofstream(root / "methods/x.cpp") << "#include <vector>\n#include \"app/main_app.h\"\n";
  std::ofstream(root / "methodio/y.cpp") << "#include \"desktop/form.h\"\n";
  std::vector<Violation> found = FindViolations(root);
  fs::remove_all(root);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].file + ":" + std::to_string(found[0].line), "methodio/y.cpp:1");
  EXPECT_EQ(found[1].file + ":" + std::to_string(found[1].line), "methods/x.cpp:2");
}

}  // namespace
