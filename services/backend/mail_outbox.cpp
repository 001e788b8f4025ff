/*
 * Keeps each mail as a file of its own, with a few header lines, a blank line and the body, and
 * lists the folder by reading those headers back. A mail is written under a temporary name and
 * renamed when complete, and the listing skips temporary names, so it does not show half-written
 * mails.
 */
#include "services/backend/mail_outbox.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "platform/base/date_time.h"
#include "platform/base/secure_random.h"

namespace leapgrid::services::backend {
namespace {

// Header values are one line: a line break in an address or subject could add headers.
std::string OneLine(const std::string& text) {
  std::string line = text;
  std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return line;
}

}  // namespace

std::filesystem::path WriteToOutbox(const std::filesystem::path& folder, const Mail& mail) {
  std::filesystem::create_directories(folder);
  const DateTime now = DateTime::UtcNow();
  // Padding to 20 digits makes name order equal time order (unpadded, 10 would sort before 9); the
  // random part separates mails made in the same tick.
  const std::filesystem::path file = folder / fmt::format("{:020}-{}.eml", now.Ticks(), SecureRandomHex(4));
  const std::filesystem::path partial = file.string() + ".part";
  {
    std::ofstream out(partial, std::ios::binary);
    out << "To: " << OneLine(mail.to) << "\r\nSubject: " << OneLine(mail.subject) << "\r\nDate: " << now.ToString()
        << " UTC\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
        << mail.body;
    if (!out) throw std::runtime_error("cannot write the mail to " + partial.string());
  }
  std::filesystem::rename(partial, file);
  return file;
}

std::vector<OutboxEntry> ListOutbox(const std::filesystem::path& folder) {
  std::vector<OutboxEntry> entries;
  // A folder not made yet counts as an empty outbox.
  if (!std::filesystem::is_directory(folder)) return entries;
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    if (item.path().extension() != ".eml") continue;
    OutboxEntry entry{item.path(), "", ""};
    std::ifstream in(item.path(), std::ios::binary);
    std::string line;
    // getline leaves the '\r', so the blank line after the headers reads as "\r". Stopping there
    // keeps a body line such as "To: x" from being taken for a header.
    while (std::getline(in, line) && line != "\r" && !line.empty()) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind("To: ", 0) == 0) entry.to = line.substr(4);
      if (line.rfind("Subject: ", 0) == 0) entry.subject = line.substr(9);
    }
    entries.push_back(std::move(entry));
  }
  // Directory iteration has no set order; sorting by path puts the oldest mail first.
  std::sort(entries.begin(), entries.end(), [](const OutboxEntry& a, const OutboxEntry& b) { return a.file < b.file; });
  return entries;
}

}  // namespace leapgrid::services::backend
