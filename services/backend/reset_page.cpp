/*
 * Builds the reset mail and answers the requests its link leads to. The link carries the token in
 * its query; ShowResetForm moves it into a hidden field, and the form posts it back with the
 * password typed twice. ShowResetResult then turns the outcome into a page, and each page goes out
 * through Page, which sets the same protective headers.
 */
#include "services/backend/reset_page.h"

#include <fmt/format.h>

namespace leapgrid::services::backend {
namespace {

// Only a token of hex digits is ever written into the page.
std::string SafeToken(const std::string& token) {
  // The conditional applies to both tests together: 128 lower-case hex digits pass, while 129
  // digits or a single "A" give the empty string.
  return token.find_first_not_of("0123456789abcdef") == std::string::npos && token.size() <= 128 ? token : "";
}

// `body` goes into the page unescaped, so callers must pass finished markup and no raw request
// text.
void Page(httplib::Response& response, int status, const std::string& body) {
  response.status = status;
  // The token travels in the address: no caching, no referrer, nothing loaded from elsewhere.
  response.set_header("Cache-Control", "no-store");
  response.set_header("Referrer-Policy", "no-referrer");
  // Blocks scripts, images and other loads; the inline style block needs its exception, and the
  // form may post only to this origin.
  response.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'");
  // Doubled braces in the style rules are fmt's escape for literal ones; the single {} takes the
  // body.
  response.set_content(fmt::format(R"(<!DOCTYPE html>
<html lang="zh"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>Leapgrid</title><style>body{{font-family:sans-serif;max-width:24em;margin:3em auto;padding:0 1em}}
input{{display:block;width:100%;margin:.5em 0 1em;padding:.4em;font-size:1em}}</style></head>
<body><h1>Leapgrid</h1>{}</body></html>
)",
                                   body),
                       "text/html; charset=utf-8");
}

// `note` is inserted as markup. The length limits in the fields are only the browser's check and
// match the range named in the BadPassword text.
std::string Form(const std::string& token, const std::string& note) {
  return fmt::format(R"({}<form method="post" action="/v1/reset-password">
<input type="hidden" name="token" value="{}">
<label>新密码 New password<input type="password" name="password" minlength="6" maxlength="100" required></label>
<label>再输入一次 Repeat it<input type="password" name="repeat" minlength="6" maxlength="100" required></label>
<input type="submit" value="设置密码 Set password"></form>)",
                     note, SafeToken(token));
}

}  // namespace

// `publicUrl` is joined directly to a path that begins with a slash, so it should not end in one.
Mail ResetMail(const std::string& to, const std::string& titleId, const std::string& publicUrl, const std::string& token) {
  return {to, "Leapgrid: reset your password",
          fmt::format("A new password was asked for the {} account of this address.\r\n\r\n"
                      "Open this link within 30 minutes to set it (it works once):\r\n{}/v1/reset-password?token={}\r\n\r\n"
                      "If you did not ask for it, ignore this mail; your password stays as it is.\r\n",
                      titleId, publicUrl, token)};
}

void ShowResetForm(const std::string& token, httplib::Response& response) {
  // SafeToken returns an empty string for a missing token as well as a malformed one, so both get
  // the 400 page and no form.
  if (SafeToken(token).empty()) return Page(response, 400, "<p>这个链接无效。 This link is not valid.</p>");
  Page(response, 200, Form(token, "<p>请设置新密码。 Choose a new password.</p>"));
}

void ShowResetResult(ResetResult result, const std::string& token, httplib::Response& response) {
  switch (result) {
    case ResetResult::Done:
      return Page(response, 200, "<p>密码已修改，请在游戏中登录。 Your password is set; log in from the game.</p>");
    case ResetResult::BadToken:
      return Page(response, 400,
                  "<p>这个链接已失效，请在游戏中重新发送邮件。 This link has expired or was used; ask the game for a "
                  "new mail.</p>");
    case ResetResult::BadPassword:
      // The form is shown again with the same token, so the user can correct the password without
      // reopening the mail.
      return Page(response, 400, Form(token, "<p>密码需要 6 到 100 个字符。 The password must be 6 to 100 characters.</p>"));
    case ResetResult::Mismatch:
      return Page(response, 400, Form(token, "<p>两次输入的密码不一致。 The two passwords differ.</p>"));
  }
}

}  // namespace leapgrid::services::backend
