// Includes point down the layer order: each folder includes only the folders beneath it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace lumora {
namespace {

struct Layer {
  std::string folder;
  std::set<std::string> mayInclude;  // folders of the project, itself included
};

// The folder of an include "a/b/c.h" is "a/b" when it is a layer of its own, else "a".
std::string IncludedFolder(const std::string& header) {
  for (const char* nested : {"platform/headless/", "platform/sdl/", "platform/web/"}) {
    if (header.starts_with(nested)) return std::string(nested, std::string(nested).size() - 1);
  }
  return header.substr(0, header.find('/'));
}

TEST(Layers, EveryIncludePointsDownTheLayerOrder) {
  const Layer layers[] = {
      {"base", {"base"}},
      {"resources", {"base", "resources"}},
      {"history", {"base", "resources", "history"}},
      {"platform", {"base", "platform"}},
      {"platform/headless", {"base", "platform", "platform/headless"}},
      {"platform/sdl", {"base", "platform", "platform/sdl"}},
      {"platform/web", {"base", "platform", "platform/web"}},
      {"analyses", {"base", "history", "platform", "analyses"}},
      {"shell",
       {"base", "resources", "history", "platform", "platform/headless", "analyses", "shell"}},
  };
  const std::filesystem::path root = LUMORA_SOURCE_DIR;
  int files = 0;
  for (const Layer& layer : layers) {
    const std::filesystem::path folder = root / layer.folder;
    if (!std::filesystem::is_directory(folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      ++files;
      std::ifstream in(entry.path());
      std::string line;
      while (std::getline(in, line)) {
        if (!line.starts_with("#include \"")) continue;
        const std::string header = line.substr(10, line.find('"', 10) - 10);
        EXPECT_TRUE(layer.mayInclude.contains(IncludedFolder(header)))
            << entry.path().lexically_relative(root).string() << " includes " << header;
      }
    }
  }
  EXPECT_GT(files, 0) << "no source found under " << root;
}

}  // namespace
}  // namespace lumora
