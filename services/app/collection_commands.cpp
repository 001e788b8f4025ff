/*
 * Registers the `collection` command group. Each subcommand binds its arguments to a shared
 * options struct that its callback also holds, so the parsed values outlive this registration.
 * Once parsing is done, the chosen callback opens the storage and passes the work to the level
 * administration functions. Adding and editing share their options and the conversion into an
 * edit.
 */
#include <fmt/format.h>

#include <cstdio>

#include "services/app/commands.h"
#include "services/levels/level_admin.h"

namespace leapgrid::services::app {

namespace {

struct CollectionOptions {
  StorageOptions storage;
  int64_t id = 0;
  std::string title;
  std::string titleEn;
  std::vector<int32_t> levels;
  int64_t position = 0;
};

// The options given on the command line, as an edit.
levels::CollectionEdit EditOf(const CLI::App& command, const CollectionOptions& options) {
  // Presence on the command line decides, not the value: `--position 0` counts as given although 0
  // is also the default. With `edit 1 --position 3` only the position is assigned, and the other
  // fields of the edit keep their initial state.
  levels::CollectionEdit edit;
  if (command.count("--title")) edit.title = options.title;
  if (command.count("--title-en")) edit.titleEn = options.titleEn;
  if (command.count("--levels")) edit.levelIds = options.levels;
  if (command.count("--position")) edit.position = options.position;
  return edit;
}

// CLI11 keeps references to these fields, so `options` must live until parsing is over.
void AddEditOptions(CLI::App& command, CollectionOptions& options) {
  options.storage.AddTo(command);
  command.add_option("--title", options.title, "Title (the game shows it in Chinese)");
  command.add_option("--title-en", options.titleEn, "English title");
  command.add_option("--levels", options.levels, "Level ids in order, comma-separated")->delimiter(',');
  command.add_option("--position", options.position, "Place among the collections (lowest first)");
}

}  // namespace

void AddCollectionCommands(CLI::App& app) {
  CLI::App* collection = app.add_subcommand("collection", "Add, edit, remove or list the server's collections");
  collection->require_subcommand(1);

  auto add = std::make_shared<CollectionOptions>();
  CLI::App* addCommand = collection->add_subcommand("add", "Add a collection; prints its id");
  AddEditOptions(*addCommand, *add);
  addCommand->callback([add, addCommand] {
    // The opened database is a temporary that lives to the end of this statement, so it stays open
    // for the whole call and closes before the id is printed.
    const int64_t id = levels::AddCollection(*add->storage.Open(), EditOf(*addCommand, *add));
    fmt::print("{}\n", id);
  });

  auto edit = std::make_shared<CollectionOptions>();
  CLI::App* editCommand = collection->add_subcommand("edit", "Change a collection's titles, levels or place");
  editCommand->add_option("id", edit->id, "Collection id")->required();
  AddEditOptions(*editCommand, *edit);
  editCommand->callback(
      [edit, editCommand] { levels::EditCollection(*edit->storage.Open(), edit->id, EditOf(*editCommand, *edit)); });

  auto remove = std::make_shared<CollectionOptions>();
  CLI::App* removeCommand = collection->add_subcommand("remove", "Remove a collection (its levels stay)");
  removeCommand->add_option("id", remove->id, "Collection id")->required();
  remove->storage.AddTo(*removeCommand);
  removeCommand->callback([remove] { levels::RemoveCollection(*remove->storage.Open(), remove->id); });

  auto list = std::make_shared<CollectionOptions>();
  CLI::App* listCommand = collection->add_subcommand("list", "Print every collection as JSON");
  list->storage.AddTo(*listCommand);
  listCommand->callback([list] { fmt::print("{}\n", levels::ListCollections(*list->storage.Open()).dump(2)); });
}

}  // namespace leapgrid::services::app
