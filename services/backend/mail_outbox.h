// The backend's outgoing mail. With no relay configured every mail is written
// as one file to the outbox folder (in the data folder), which the operator
// lists with `leapgrid-services outbox list`.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace leapgrid::services::backend {

struct Mail {
  std::string to;
  std::string subject;
  std::string body;
};

// Writes `mail` as "<time>-<random>.eml" (headers, a blank line, the body);
// returns the file.
std::filesystem::path WriteToOutbox(const std::filesystem::path& folder, const Mail& mail);

struct OutboxEntry {
  std::filesystem::path file;
  std::string to;
  std::string subject;
};

// The outbox's mails, oldest first.
std::vector<OutboxEntry> ListOutbox(const std::filesystem::path& folder);

}  // namespace leapgrid::services::backend
