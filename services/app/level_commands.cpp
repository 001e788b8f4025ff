/*
 * Registers the operator commands for single levels and comments, plus the bulk fill for load
 * tests. Most are built by a helper that adds the id and storage options and returns the command,
 * so the caller can attach more arguments and the callback. Each callback shares ownership of its
 * options and opens the storage only when it runs.
 */
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "platform/services/content_root.h"
#include "services/app/commands.h"
#include "services/levels/level_admin.h"

namespace leapgrid::services::app {

namespace {

struct IdOptions {
  StorageOptions storage;
  // Shared by all commands here: `value` is the weight for `weight` and the number of levels for
  // `fill`, and the others leave it alone.
  int64_t id = 0;
  int64_t value = 0;
};

CLI::App* IdCommand(CLI::App& parent, const char* name, const char* help, IdOptions& options) {
  CLI::App* command = parent.add_subcommand(name, help);
  command->add_option("id", options.id, "Id")->required();
  options.storage.AddTo(*command);
  return command;
}

}  // namespace

void AddLevelCommands(CLI::App& app) {
  CLI::App* level = app.add_subcommand("level", "Show or remove a level, set its weight, or fill the store for a load test");
  level->require_subcommand(1);
  auto show = std::make_shared<IdOptions>();
  IdCommand(*level, "show", "Print a level's stored columns and grid as JSON", *show)->callback([show] {
    fmt::print("{}\n", levels::ShowLevel(*show->storage.Open(), show->id).dump(2));
  });
  auto remove = std::make_shared<IdOptions>();
  IdCommand(*level, "remove", "Remove a level with its votes, plays and comments", *remove)->callback([remove] {
    levels::RemoveLevel(*remove->storage.Open(), remove->id);
  });
  auto weight = std::make_shared<IdOptions>();
  CLI::App* weightCommand = IdCommand(*level, "weight", "Set a level's weight (get_levels_of_creator?weight=N)", *weight);
  // Positional arguments fill in the order they were added, and the helper has already added the
  // id: `level weight 7 3` gives level 7 the weight 3.
  weightCommand->add_option("weight", weight->value, "Weight")->required();
  weightCommand->callback([weight] { levels::SetLevelWeight(*weight->storage.Open(), weight->id, weight->value); });

  auto fill = std::make_shared<IdOptions>();
  CLI::App* fillCommand =
      level->add_subcommand("fill", "Add COUNT synthetic copies of a test level (for load tests and benchmarks)");
  // The check turns away zero and negative counts during parsing, before any storage is opened.
  fillCommand->add_option("count", fill->value, "How many levels")->required()->check(CLI::PositiveNumber);
  fill->storage.AddTo(*fillCommand);
  fillCommand->callback([fill] {
    std::ifstream in(ContentPath("levels/test/hazards.json"));
    // A missing or malformed file makes the parse throw here, so nothing is written to the
    // storage.
    const nlohmann::json golden = nlohmann::json::parse(in);
    levels::FillSyntheticLevels(*fill->storage.Open(), fill->value, golden.at("levelStr"), golden.at("record"));
  });

  CLI::App* comment = app.add_subcommand("comment", "Remove a comment");
  comment->require_subcommand(1);
  auto removeComment = std::make_shared<IdOptions>();
  IdCommand(*comment, "remove", "Remove a comment by its id", *removeComment)->callback([removeComment] {
    levels::RemoveComment(*removeComment->storage.Open(), removeComment->id);
  });
}

}  // namespace leapgrid::services::app
