/*
 * Checks that modules link and include only what the layering allows. ReadModules collects the
 * modules and their links from the CMakeLists.txt files, and Tree answers which module owns a path
 * and what can be reached through links. CheckLayers first tests the links of each module for
 * cycles and forbidden layers, then compares the quoted includes of its sources with the modules
 * it reaches. The result is one text per offence, and an empty list when there is none.
 */
#include "tools/layers/module_layers.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string_view>

namespace leapgrid::layers {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives empty text, which then holds no module call and no includes.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Both tests look at the start of the name, so "build-debug" and ".git" are skipped alike.
bool Skipped(const fs::path& folder) {
  const std::string name = folder.filename().string();
  return name.rfind("build", 0) == 0 || name.rfind('.', 0) == 0;
}

// The words of a CMake call's arguments, comments dropped.
std::vector<std::string> Words(std::string_view body) {
  std::vector<std::string> words;
  std::string word;
  bool comment = false;
  for (const char c : body) {
    if (comment) {
      comment = c != '\n';
      continue;
    }
    // The hash also ends the word before it, because the next condition treats a comment as a
    // separator.
    if (c == '#') comment = true;
    if (comment || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has no certain content, so it must be cleared before the next word is
      // built.
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// The leapgrid_module call of a CMakeLists.txt, if it has one.
bool ParseModuleCall(const std::string& cmake, Module& module) {
  const std::string call = "leapgrid_module(";
  const size_t start = cmake.find(call);
  if (start == std::string::npos) return false;
  // The call ends at the first closing parenthesis, so its arguments must not contain one, even in
  // a comment.
  const size_t end = cmake.find(')', start);
  if (end == std::string::npos) return false;
  // Points to the set that the following words go into, and is null until a DEPS keyword is met.
  // NAME play DEPS leapgrid::level TEST_DEPS leapgrid::ui gives the name play, deps {level} and
  // testDeps {ui}.
  std::set<std::string>* into = nullptr;
  bool name = false;
  for (const std::string& word :
       Words(std::string_view(cmake).substr(start + call.size(), end - start - call.size()))) {
    if (word == "NAME") {
      name = true;
    } else if (name) {
      module.name = word;
      name = false;
    } else if (word == "DEPS") {
      into = &module.deps;
    } else if (word == "TEST_DEPS" || word == "BENCHMARK_DEPS") {
      into = &module.testDeps;
    } else if (into && word.rfind("leapgrid::", 0) == 0) {
      // 10 is the length of "leapgrid::", so the bare module name is stored and can be looked up
      // in the module map.
      into->insert(word.substr(10));
    }
  }
  if (module.name.empty()) return false;
  // Links added to the test program by hand count as its TEST_DEPS.
  const std::string testLinks = "target_link_libraries(" + module.name + "_tests";
  // There may be several such calls, so the search goes on after each one. Words without the
  // prefix, such as PRIVATE, are passed over.
  for (size_t at = cmake.find(testLinks); at != std::string::npos; at = cmake.find(testLinks, at + 1)) {
    const size_t close = cmake.find(')', at);
    if (close == std::string::npos) break;
    for (const std::string& word :
         Words(std::string_view(cmake).substr(at + testLinks.size(), close - at - testLinks.size()))) {
      if (word.rfind("leapgrid::", 0) == 0) module.testDeps.insert(word.substr(10));
    }
  }
  return true;
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The added slash keeps a folder such as "platformer" from counting as part of "platform".
bool InFolder(const std::string& folder, const std::string& parent) {
  return folder == parent || StartsWith(folder, parent + "/");
}

// Why `module` may not link `linked`, or empty when it may.
std::string Fence(const Module& module, const Module& linked) {
  if (InFolder(module.folder, "platform") && !InFolder(linked.folder, "platform")) {
    return "a platform module links only platform modules";
  }
  // True for a folder whose last part is sdl below another folder, such as "render/sdl". The
  // length test keeps the subtraction from wrapping round on short names.
  const bool sdl = linked.folder.size() >= 4 && linked.folder.compare(linked.folder.size() - 4, 4, "/sdl") == 0;
  if (InFolder(module.folder, "services") &&
      (InFolder(linked.folder, "ui") || InFolder(linked.folder, "audio") || sdl)) {
    return "the services link no UI, sound or SDL module";
  }
  return {};
}

// Finds includes in quotes with exactly one space after the directive, indented or not. Includes
// in angle brackets are left out.
std::vector<std::string> QuotedIncludes(const std::string& source) {
  std::vector<std::string> headers;
  std::istringstream lines(source);
  const std::string directive = "#include \"";
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line.compare(at, directive.size(), directive) != 0) continue;
    const size_t open = at + directive.size();
    const size_t close = line.find('"', open);
    if (close != std::string::npos) headers.push_back(line.substr(open, close - open));
  }
  return headers;
}

// Tests, benchmarks and the helpers only they include.
bool IsTestSide(const std::string& file) {
  // The marks match anywhere in the file name, so both fake_clock.h and clock_fake.h count.
  for (const char* mark : {"_test", "test_", "fixture", "fake", "_benchmark"}) {
    if (file.find(mark) != std::string::npos) return true;
  }
  return false;
}

// Holds the modules by name and an index of the same modules ordered by folder length. Both are
// filled in the constructor and not changed afterwards.
class Tree {
 public:
  explicit Tree(std::map<std::string, Module> modules) : modules_(std::move(modules)) {
    // The addresses must come from the member map, since the parameter has been moved from. Map
    // nodes stay in place, so the pointers remain good while the map lives.
    for (const auto& [name, module] : modules_) byFolder_.push_back(&module);
    // The deepest folder owns a path (play/sim/x.h is play_sim's, not play's).
    std::sort(byFolder_.begin(), byFolder_.end(),
              [](const Module* a, const Module* b) { return a->folder.size() > b->folder.size(); });
  }

  const Module* ModuleOf(const std::string& path) const {
    for (const Module* module : byFolder_) {
      // The length test makes the index of the slash valid. The slash itself keeps "play" from
      // owning "playground/x.h".
      if (path.size() > module->folder.size() && path.compare(0, module->folder.size(), module->folder) == 0 &&
          path[module->folder.size()] == '/') {
        return module;
      }
    }
    return nullptr;
  }

  // The modules linked from `starts` through DEPS, the starts included.
  std::set<std::string> Reach(const std::set<std::string>& starts) const {
    std::set<std::string> seen;
    std::vector<std::string> todo(starts.begin(), starts.end());
    while (!todo.empty()) {
      const std::string name = todo.back();
      todo.pop_back();
      auto it = modules_.find(name);
      // Names without a module are dropped, so every name in the result can be found in the map.
      // The insert fails for a name already seen, which ends the walk when modules link in a
      // circle.
      if (it == modules_.end() || !seen.insert(name).second) continue;
      todo.insert(todo.end(), it->second.deps.begin(), it->second.deps.end());
    }
    return seen;
  }

  const std::map<std::string, Module>& modules() const { return modules_; }

 private:
  std::map<std::string, Module> modules_;
  // These point into modules_ of the same object, so a copied Tree would still refer to the
  // modules of its source.
  std::vector<const Module*> byFolder_;
};

}  // namespace

std::map<std::string, Module> ReadModules(const fs::path& root) {
  std::map<std::string, Module> modules;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_directory() && Skipped(it->path())) {
      // Stops the iterator from entering the folder on its next step; continue alone would still
      // descend into it.
      it.disable_recursion_pending();
      continue;
    }
    // The file in the root folder describes no module of its own and is passed over.
    if (it->path().filename() != "CMakeLists.txt" || it->path().parent_path() == root) continue;
    Module module;
    if (!ParseModuleCall(ReadFile(it->path()), module)) continue;
    // Kept relative to the root and with forward slashes, the form in which includes are written,
    // so ModuleOf can compare the two directly.
    module.folder = it->path().parent_path().lexically_relative(root).generic_string();
    // A second module with the same name replaces the one found before it.
    modules[module.name] = module;
  }
  return modules;
}

std::vector<std::string> CheckLayers(const fs::path& root) {
  const Tree tree(ReadModules(root));
  std::vector<std::string> offences;
  for (const auto& [name, module] : tree.modules()) {
    // Starts from the DEPS and not from the module itself, so its own name appears only if a chain
    // leads back to it: with a linking b and b linking a, the reach of a is {a, b}.
    const std::set<std::string> reach = tree.Reach(module.deps);
    if (reach.count(name)) offences.push_back("link cycle: " + name + " links itself through its DEPS");
    for (const std::string& linked : reach) {
      // Indirect links are tested as well, so a forbidden module cannot come in through an allowed
      // one. The lookup cannot fail, because Reach returns known modules only.
      const std::string why = Fence(module, tree.modules().at(linked));
      if (!why.empty()) offences.push_back(name + " links " + linked + ": " + why);
    }
  }
  for (const auto& [name, module] : tree.modules()) {
    // Includes the module itself, so its own headers pass.
    const std::set<std::string> library = tree.Reach({name});
    std::set<std::string> programStarts = module.testDeps;
    programStarts.insert(name);
    // Test links are added for this module alone; from there on Reach follows the ordinary DEPS,
    // not the test links of other modules.
    const std::set<std::string> programs = tree.Reach(programStarts);
    std::vector<fs::path> files;
    // Lists the folder itself without its subfolders.
    for (const auto& entry : fs::directory_iterator(root / module.folder)) {
      const std::string extension = entry.path().extension().string();
      if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) files.push_back(entry.path());
    }
    // Directory order is not specified, so sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      const std::string fileName = file.filename().string();
      const std::set<std::string>& reach = IsTestSide(fileName) ? programs : library;
      for (const std::string& header : QuotedIncludes(ReadFile(file))) {
        const Module* owner = tree.ModuleOf(header);
        // A header that lies in no module's folder has no owner and is not judged.
        if (!owner || reach.count(owner->name)) continue;
        offences.push_back(module.folder + "/" + fileName + " includes " + header + " of " + owner->name + ", which " +
                           name + (IsTestSide(fileName) ? "'s programs do" : " does") + " not link");
      }
    }
  }
  return offences;
}

}  // namespace leapgrid::layers
