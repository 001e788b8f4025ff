/*
 * Checks the three tip functions against one table of operation, error kind and expected text.
 * Each row builds an error of its kind, calls the function through a pointer and compares the
 * whole string. The expected text goes through the same translation call as the real one, so the
 * rows hold in whichever language is active.
 */
#include "cloud/login_error_tips.h"

#include <gtest/gtest.h>

#include "app/shared/game_tools.h"

namespace leapgrid {
namespace {

using Kind = BackendErrorKind;
using TipOf = std::string (*)(const BackendError&);

// The message is filled in for every kind, including those whose tip must leave it out; an exact
// comparison then fails if it leaks into a specific tip.
BackendError Error(Kind kind) {
  BackendError error;
  error.kind = kind;
  error.code = static_cast<int>(kind);
  error.errorMessage = "Too many attempts, try again later.";
  return error;
}

TEST(LoginErrorTipsTest, EachOperationShowsItsTipByErrorKind) {
  struct Case {
    const char* operation;
    TipOf tip;
    Kind kind;
    const char* text;  // translated; the catch-all adds the service's message
    bool withMessage;
  };
  // Every kind named in the three tables has a row here, and TooManyRequests, which none of them
  // names, reaches the catch-all of each operation. A kind added to a table needs its row too, as
  // nothing here detects a missing one.
  const Case cases[] = {
      {"LoginWithEmail", LoginWithEmailErrorTip, Kind::InvalidParams, "邮箱或密码错误", false},
      {"LoginWithEmail", LoginWithEmailErrorTip, Kind::InvalidEmailOrPassword, "邮箱或密码错误", false},
      {"LoginWithEmail", LoginWithEmailErrorTip, Kind::AccountNotFound, "账号不存在", false},
      {"LoginWithEmail", LoginWithEmailErrorTip, Kind::ServiceUnavailable, "服务器连接失败", false},
      {"LoginWithEmail", LoginWithEmailErrorTip, Kind::TooManyRequests, "登录失败请重试", true},
      {"LoginWithEmail", LoginWithEmailErrorTip, Kind::Unknown, "登录失败请重试", true},
      {"AddPassword", AddPasswordErrorTip, Kind::InvalidParams, "邮箱或密码错误", false},
      {"AddPassword", AddPasswordErrorTip, Kind::InvalidPassword, "邮箱或密码错误", false},
      {"AddPassword", AddPasswordErrorTip, Kind::InvalidEmailOrPassword, "邮箱或密码错误", false},
      {"AddPassword", AddPasswordErrorTip, Kind::InvalidEmailAddress, "无法找到邮箱地址", false},
      {"AddPassword", AddPasswordErrorTip, Kind::EmailAddressNotAvailable, "该账号已存在", false},
      {"AddPassword", AddPasswordErrorTip, Kind::AccountAlreadyLinked, "邮箱已被注册", false},
      {"AddPassword", AddPasswordErrorTip, Kind::ServiceUnavailable, "服务器连接失败", false},
      {"AddPassword", AddPasswordErrorTip, Kind::TooManyRequests, "出现错误", true},
      {"SendAccountRecoveryEmail", SendAccountRecoveryEmailErrorTip, Kind::InvalidParams, "账号不存在", false},
      {"SendAccountRecoveryEmail", SendAccountRecoveryEmailErrorTip, Kind::InvalidAccount, "账号不存在", false},
      {"SendAccountRecoveryEmail", SendAccountRecoveryEmailErrorTip, Kind::InvalidEmailAddress, "无法找到邮箱地址",
       false},
      {"SendAccountRecoveryEmail", SendAccountRecoveryEmailErrorTip, Kind::ServiceUnavailable, "服务器连接失败",
       false},
      {"SendAccountRecoveryEmail", SendAccountRecoveryEmailErrorTip, Kind::TooManyRequests, "出现错误", true},
  };
  for (const Case& c : cases) {
    // Several rows share an operation or a text, so the trace names both operation and kind to
    // identify the one that failed.
    SCOPED_TRACE(std::string(c.operation) + " " + BackendErrorKindName(c.kind));
    const BackendError error = Error(c.kind);
    // With withMessage set, the expected text is the translation, a line break and the service's
    // message; otherwise it is the translation alone.
    const std::string expected =
        GameTools::GetTranslation(c.text) + (c.withMessage ? "\n" + error.errorMessage : std::string());
    EXPECT_EQ(c.tip(error), expected);
  }
}

}  // namespace
}  // namespace leapgrid
