#include "app/shared/game_tools.h"
#include "app/shared/smtp_mail.h"
#include "build_settings.h"
#include "platform/base/log.h"

namespace leapgrid {

void GameTools::SendEmail(std::string_view host, std::string_view sender, std::string_view receiver,
                          std::string_view password, std::string_view title, std::string_view text,
                          const std::function<void()>& onSendSuccess) {
  smtp::Mail mail{std::string(sender), std::string(receiver), std::string(title), std::string(text)};
  smtp::Send(host, smtp::kPort, password, mail);
  log::Info("send email success");
  if (onSendSuccess) onSendSuccess();
}

void GameTools::SendEmail(std::string_view title, std::string_view text, const std::function<void()>& onSendSuccess) {
  SendEmail(build::kMailHost, build::kMailSender, build::kMailReceiver, build::kMailPassword, title, text,
            onSendSuccess);
}

}  // namespace leapgrid
