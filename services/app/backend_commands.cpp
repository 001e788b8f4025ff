// The operator's commands over the backend's tables: title data (remote
// settings, news, minimum version, video list), messages to one player (a
// tip or a console command), account look-up and the linking of one
// account's devices to another.
#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include "platform/base/date_time.h"
#include "services/app/commands.h"
#include "services/backend/backend_store.h"
#include "services/backend/mail_outbox.h"

namespace leapgrid::services::app {

namespace {

// Registers the operator's subcommands with CLI11 and carries them out on the backend's storage.
// Each command has its own BackendOptions: the parser fills the fields that command binds, the
// others keep their defaults, and the callback reads them once its subcommand has been parsed.
// Apart from the outbox list, which reads a folder, the callbacks open the storage, work through a
// BackendStore and print what they did. Failures such as an unknown account or key are thrown as
// runtime errors.
struct BackendOptions {
  StorageOptions storage;
  std::string key;
  std::string value;
  std::filesystem::path file;
  std::string account;
  std::string toAccount;
  std::string title;
  bool command = false;
};

// Binary mode keeps the bytes as they are, so the size printed after a set is the file's own. An
// empty file gives an empty string; one that cannot be opened throws.
std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Turns an empty look-up into an exception, so callers can use the account without a check. The
// commands that name an account go through here, which is why they accept the same forms of id.
backend::Account FindOrFail(backend::BackendStore& store, const std::string& id) {
  const std::optional<backend::Account> account = store.FindAccount(id);
  if (!account) throw std::runtime_error("no account with the id, player id, user name or address " + id);
  return *account;
}

}  // namespace

void AddBackendCommands(CLI::App& app) {
  CLI::App* title = app.add_subcommand("title-data", "The game's title data: set, remove, list");
  title->require_subcommand(1);

  // The callbacks run after this function has returned, and the parser writes into the fields by
  // reference. The shared pointer captured by each callback keeps those fields alive as long as
  // the command exists.
  auto set = std::make_shared<BackendOptions>();
  CLI::App* setCommand = title->add_subcommand(
      "set", "Set a key, e.g. OverrideGameData, MinVerson, NewVerson, Video, Email, CollectMassage (a channel variant "
             "adds _<channel>)");
  set->storage.AddTo(*setCommand);
  setCommand->add_option("key", set->key, "The key")->required();
  setCommand->add_option("value", set->value, "The value (text, often JSON)");
  setCommand->add_option("--file", set->file, "Read the value from this file instead");
  setCommand->callback([set] {
    // The file wins when both a file and a value are given; with neither, the key is set to empty
    // text. Reading comes before the storage is opened, so an unreadable file changes nothing.
    const std::string value = set->file.empty() ? set->value : ReadWholeFile(set->file);
    // The handle from Open() is a temporary that lives to the end of this full expression, long
    // enough for one call on the store. Callbacks that make several calls keep it in a variable
    // instead.
    backend::BackendStore(*set->storage.Open()).SetTitleData(set->key, value, DateTime::UtcNow());
    fmt::print("set {} ({} bytes)\n", set->key, value.size());
  });

  auto remove = std::make_shared<BackendOptions>();
  CLI::App* removeCommand = title->add_subcommand("remove", "Remove a key");
  remove->storage.AddTo(*removeCommand);
  removeCommand->add_option("key", remove->key, "The key")->required();
  removeCommand->callback([remove] {
    // A key that was not there is an error, so a mistyped name does not pass for a removal.
    if (!backend::BackendStore(*remove->storage.Open()).RemoveTitleData(remove->key)) {
      throw std::runtime_error("no title data key " + remove->key);
    }
    fmt::print("removed {}\n", remove->key);
  });

  auto list = std::make_shared<BackendOptions>();
  CLI::App* listCommand = title->add_subcommand("list", "List every key with its value, in the order players get them");
  list->storage.AddTo(*listCommand);
  listCommand->callback([list] {
    // The ordered JSON type keeps the order in which the store delivers the keys; the plain type
    // would sort them by name.
    const nlohmann::ordered_json titleData = backend::BackendStore(*list->storage.Open()).TitleData();
    for (const auto& [key, value] : titleData.items()) {
      fmt::print("{} = {}\n", key, value.get<std::string>());
    }
  });

  auto message = std::make_shared<BackendOptions>();
  CLI::App* messageCommand = app.add_subcommand(
      "message", "Send one player a message: a tip shown once, or (--command) a console command run once");
  message->storage.AddTo(*messageCommand);
  messageCommand->add_option("account", message->account, "Account id, player id (custom id), user name or address")
      ->required();
  messageCommand->add_option("text", message->value, "The tip's text or the console command")->required();
  messageCommand->add_option("--title", message->title, "The tip's title");
  messageCommand->add_flag("--command", message->command, "Run the text as a console command");
  messageCommand->callback([message] {
    // Declared before the store, which works on it, so that it is destroyed after the store.
    auto database = message->storage.Open();
    backend::BackendStore store(*database);
    const backend::Account account = FindOrFail(store, message->account);
    // One reading of the clock serves the key, the publishing time and the write, so the three
    // agree.
    const DateTime now = DateTime::UtcNow();
    // The prefix is the only mark that tells a tip from a command, as the value has no field for
    // it. The ticks give messages sent at different moments their own keys, so a later one does
    // not overwrite an earlier one.
    const std::string key = fmt::format("{}_{}", message->command ? "Command" : "Tip", now.Ticks());
    const nlohmann::json value = {{"title", message->title},
                                  {"text", message->value},
                                  {"isRecived", false},
                                  {"publishDateTime", now.ToString()},
                                  {"recivedDateTime", ""}};
    // Data sets hold text, so the message is stored as a string containing JSON. Text that is not
    // valid UTF-8 makes dump throw before anything is written.
    store.WriteData(backend::DataSet::Publisher, account.accountId, {{key, value.dump()}}, now);
    fmt::print("wrote {} for {}\n", key, account.accountId);
  });

  auto outbox = std::make_shared<BackendOptions>();
  CLI::App* outboxCommand = app.add_subcommand("outbox", "The mails written while no mail relay is configured");
  outboxCommand->require_subcommand(1);
  CLI::App* outboxList = outboxCommand->add_subcommand("list", "List the mails, oldest first (file, to, subject)");
  outbox->storage.AddTo(*outboxList);
  outboxList->callback([outbox] {
    for (const backend::OutboxEntry& mail : backend::ListOutbox(outbox->storage.DataFolder() / "outbox")) {
      fmt::print("{}  to {}  {}\n", mail.file.string(), mail.to, mail.subject);
    }
  });

  auto show = std::make_shared<BackendOptions>();
  CLI::App* accountCommand = app.add_subcommand("account", "Look up an account; link its devices to another");
  accountCommand->require_subcommand(1);
  CLI::App* showCommand = accountCommand->add_subcommand("show", "Show one account and its data keys");
  show->storage.AddTo(*showCommand);
  showCommand->add_option("id", show->account, "Account id, player id (custom id), user name or address")->required();
  showCommand->callback([show] {
    auto database = show->storage.Open();
    backend::BackendStore store(*database);
    const backend::Account account = FindOrFail(store, show->account);
    fmt::print("account {}\nplayer id {}\nuser name {}\naddress {}\ncontact {}\ndisplay name {}\npassword {}\n"
               "devices {}\n",
               account.accountId, account.customId, account.username, account.email, account.contactEmail,
               account.displayName, account.hasPassword ? "set" : "none", account.devices);
    // The empty key list asks for the whole set. Player data is printed by size only, while the
    // publisher data below is printed in full.
    const nlohmann::ordered_json playerData = store.ReadData(backend::DataSet::Player, account.accountId, {});
    for (const auto& [key, value] : playerData.items()) {
      fmt::print("player data {} ({} bytes)\n", key, value.get<std::string>().size());
    }
    const nlohmann::ordered_json publisherData = store.ReadData(backend::DataSet::Publisher, account.accountId, {});
    for (const auto& [key, value] : publisherData.items()) {
      fmt::print("publisher data {} = {}\n", key, value.get<std::string>());
    }
  });

  auto link = std::make_shared<BackendOptions>();
  CLI::App* linkCommand = accountCommand->add_subcommand(
      "link-devices",
      "Bind every device of one account to another too (before /ChangePlayerId_ID onto an existing account)");
  link->storage.AddTo(*linkCommand);
  linkCommand->add_option("--to", link->toAccount, "The account the devices may log in to next (any id as for show)")
      ->required();
  linkCommand->add_option("--from", link->account, "The account whose devices they are (any id as for show)")
      ->required();
  linkCommand->callback([link] {
    auto database = link->storage.Open();
    backend::BackendStore store(*database);
    // Both accounts are looked up before anything is linked, so an unknown id on either side
    // leaves the bindings as they were.
    const backend::Account from = FindOrFail(store, link->account);
    const backend::Account to = FindOrFail(store, link->toAccount);
    const int64_t copied = store.LinkDevices(from.accountId, to.accountId, DateTime::UtcNow());
    // The target is read again because its earlier copy still holds the device count from before
    // the linking.
    fmt::print("linked {} devices of {} to {}, which has {} devices now (at most {})\n", copied, from.accountId,
               to.accountId, FindOrFail(store, to.accountId).devices, backend::kMaxDevicesPerAccount);
  });
}

}  // namespace leapgrid::services::app
